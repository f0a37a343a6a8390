/*
 * Restarts one retained inner action each time it finishes, handing leftover time to the next
 * round so that the rhythm does not drift with the frame rate. A long frame may complete several
 * rounds within one step.
 */
#include "engine/actions/RepeatForever.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
namespace engine {

namespace {
constexpr int kMaxRoundsPerFrame = 100000;
}  // namespace

RepeatForever::~RepeatForever() {
    safeRelease(m_inner);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (action == nullptr) {
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    action->retain();
    repeat->m_inner = action;
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    retain();
    m_elapsed += dt;
    m_inner->step(dt);
    int rounds = 0;
    // The cap bounds the rounds run in one step when they are tiny compared with dt.
    while (m_inner->isDone() && m_target && rounds++ < kMaxRoundsPerFrame) {
        // Carry the time past the end of the round into the next one.
        const double over = m_inner->getExactElapsed() - m_inner->getExactDuration();
        const ActionManager::MomentInFrame moment(m_target, over);
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A round of no length would be done again at once, so it runs once per step.
        if (m_inner->getExactDuration() <= 0.0) {
            m_inner->step(0.0f);
            break;
        }
        // If 1.3 s have elapsed in a 0.5 s round, over is 0.8 and goes into the restarted round.
        // With nothing left over, the new round is only started at zero.
        m_inner->step(static_cast<float>(over > 0.0 ? over : 0.0));
        if (!(over > 0.0)) {
            break;
        }
    }
    release();
}

bool RepeatForever::isDone() const {
    return false;
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* inner = m_inner->clone();
    return inner ? create(inner) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = m_inner->reverse();
    return inner ? create(inner) : nullptr;
}

}  // namespace engine
