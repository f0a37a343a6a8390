/*
 * Plays retained steps in order on one timeline, using the cumulative end times in m_ends to find
 * each step's share of the elapsed seconds. An update may finish several steps, and it starts each
 * one only after the one before has finished and stopped. m_current and m_currentFinished carry
 * the position from one update to the next, so time is expected to move forward.
 */
#include "engine/actions/Sequence.h"

#include "engine/actions/ActionManager.h"

namespace engine {

Sequence::~Sequence() {
    // Matches the one retain per entry in initWithSteps, also for an object listed twice.
    for (FiniteTimeAction* step : m_steps) {
        step->release();
    }
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    auto* sequence = new Sequence();
    if (!sequence->initWithSteps(steps)) {
        delete sequence;
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        return nullptr;
    }
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithSteps(const std::vector<FiniteTimeAction*>& steps) {
    if (steps.empty()) {
        return false;
    }
    // All steps are checked before any is retained, so a failed init leaves nothing to release.
    for (FiniteTimeAction* step : steps) {
        if (step == nullptr) {
            return false;
        }
    }
    double total = 0.0;
    for (FiniteTimeAction* step : steps) {
        step->retain();
        m_steps.push_back(step);
        total += step->getExactDuration();
        // Steps of 1, 0 and 2 s give ends of 1, 1 and 3.
        m_ends.push_back(total);
    }
    m_duration = total;
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = -1;
    m_currentFinished = false;
    m_stopped = false;
}

void Sequence::stop() {
    // Steps already passed were stopped by updateTime and later ones have not started, so only the
    // current one is due a stop.
    if (!m_stopped && m_current >= 0) {
        m_stopped = true;
        m_steps[static_cast<std::size_t>(m_current)]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    updateTime(static_cast<double>(t) * m_duration);
}

void Sequence::updateTime(double seconds) {
    const int count = static_cast<int>(m_steps.size());
    // Hold a reference: a step (a call, a removal) may drop this sequence from its node.
    retain();
    // Checked again after each finished step, so a step that stops the sequence keeps the next one
    // from starting.
    while (!m_stopped) {
        // True before the first step, or when the current step is finished and another follows.
        const bool reached = m_current < 0 || (m_currentFinished && m_current + 1 < count);
        if (reached) {
            ++m_current;
            m_currentFinished = false;
        } else if (m_currentFinished) {
            break;  // the last step has run its course; its stop hook comes with the sequence's
        }
        FiniteTimeAction* step = m_steps[static_cast<std::size_t>(m_current)];
        const double begin = m_current == 0 ? 0.0 : m_ends[static_cast<std::size_t>(m_current - 1)];
        const double end = m_ends[static_cast<std::size_t>(m_current)];
        // Whatever the step runs counts from the step's own moment in this frame.
        const ActionManager::MomentInFrame moment(m_target, seconds - begin);
        if (reached) {
            step->startWithTarget(m_target);
        }
        // With steps of 1, 0 and 2 s, an update at 1.5 s finishes the first, starts and finishes
        // the second, then starts the third and gives it 0.5 s.
        if (seconds + kTimeEpsilon >= end) {
            // The step gets its exact length, however far the frame went past its end.
            step->updateTime(end - begin);
            m_currentFinished = true;
            if (m_current + 1 < count) {
                const ActionManager::MomentInFrame stopMoment(m_target, seconds - end);
                step->stop();
                continue;
            }
            break;
        }
        step->updateTime(seconds - begin);
        break;
    }
    release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* step : m_steps) {
        FiniteTimeAction* copy = step->clone();
        if (copy == nullptr) {
            return nullptr;
        }
        copies.push_back(copy);
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // Walks backwards, so the reverse of the last step plays first.
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        FiniteTimeAction* step = (*it)->reverse();
        if (step == nullptr) {
            return nullptr;
        }
        reversed.push_back(step);
    }
    return create(reversed);
}

}  // namespace engine
