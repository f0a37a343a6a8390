/*
 * Plays one retained inner action a fixed number of times by turning total elapsed seconds into a
 * round number and a time within that round. An update first completes and restarts the inner
 * action for each round that has passed, then moves the current round to its local time. The last
 * round is not stopped there: its stop hook comes from stop().
 */
#include "engine/actions/Repeat.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// A round of no duration would spin forever on a huge count; this many rounds per frame is plenty.
constexpr unsigned long long kMaxRoundsPerFrame = 100000;
}  // namespace

Repeat::~Repeat() {
    safeRelease(m_inner);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (action == nullptr) {
        return nullptr;
    }
    auto* repeat = new Repeat();
    action->retain();
    repeat->m_inner = action;
    repeat->m_times = times;
    repeat->m_duration = action->getExactDuration() * static_cast<double>(times);
    repeat->autorelease();
    return repeat;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_round = 0;
    m_finished = m_times == 0;
    m_stopped = false;
    if (!m_finished) {
        m_inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    // With a count of 0 the inner action was never started, so it gets no stop. Setting the flag
    // first keeps a nested stop from reaching it twice.
    if (!m_stopped && m_times > 0) {
        m_stopped = true;
        m_inner->stop();
    }
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    return m_finished || ActionInterval::isDone();
}

void Repeat::update(float t) {
    updateTime(static_cast<double>(t) * m_duration);
}

void Repeat::updateTime(double seconds) {
    if (m_finished || m_stopped) {
        return;
    }
    // Inner actions can run code that drops this one, and members are still read after those
    // calls.
    retain();
    const double length = m_inner->getExactDuration();
    // A count of 0 is marked finished at the start, so this does not wrap below zero in a started
    // run.
    const unsigned long long last = static_cast<unsigned long long>(m_times) - 1;
    unsigned long long target = last;
    if (length > 0.0) {
        // With 5 rounds of 0.5 s, 1.2 s gives target 2 and a local time of 0.2 s. An inner action
        // of no length skips the division and heads straight for the last round.
        const double rounds = std::floor((seconds + kTimeEpsilon) / length);
        target = rounds < static_cast<double>(last) ? static_cast<unsigned long long>(rounds) : last;
    }
    unsigned long long spins = 0;
    while (m_round < target && !m_stopped) {
        // Finish this round, then restart the same object for the next.
        m_inner->updateTime(length);
        ++m_round;
        const ActionManager::MomentInFrame moment(m_target, seconds - static_cast<double>(m_round) * length);
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        if (++spins >= kMaxRoundsPerFrame) {
            log(LogLevel::Warning, "engine", "Repeat: too many rounds in one frame");
            break;
        }
    }
    if (!m_stopped) {
        const double local = seconds - static_cast<double>(m_round) * length;
        const ActionManager::MomentInFrame moment(m_target, local);
        // The epsilon can count a round slightly early, which makes local a little negative; after
        // the round cap it can exceed the length.
        m_inner->updateTime(local < 0.0 ? 0.0 : (local > length ? length : local));
        if (m_round == last && seconds + kTimeEpsilon >= m_duration) {
            m_finished = true;
        }
    }
    release();
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* inner = m_inner->clone();
    return inner ? create(inner, m_times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = m_inner->reverse();
    return inner ? create(inner, m_times) : nullptr;
}

}  // namespace engine
