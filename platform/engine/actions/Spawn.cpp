/*
 * Runs retained members side by side on the same target, all started together, and lasts as long
 * as the longest. Each update gives the same elapsed seconds to the members still running; one
 * that reaches its own length is completed and stopped while the others go on. The flags in
 * m_finished are shared by updateTime and stop, so that a member already stopped is left alone.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn::~Spawn() {
    for (FiniteTimeAction* member : m_members) {
        member->release();
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& members) {
    auto* spawn = new Spawn();
    if (!spawn->initWithMembers(members)) {
        delete spawn;
        return nullptr;
    }
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        return nullptr;
    }
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::initWithMembers(const std::vector<FiniteTimeAction*>& members) {
    // Refuses the whole list before anything is retained, so create can delete the object with no
    // members to release.
    if (members.empty() || std::find(members.begin(), members.end(), nullptr) != members.end()) {
        return false;
    }
    double longest = 0.0;
    for (FiniteTimeAction* member : members) {
        member->retain();
        m_members.push_back(member);
        longest = std::max(longest, member->getExactDuration());
    }
    m_duration = longest;
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clears the flags of an earlier run, so the same object can be started again.
    m_finished.assign(m_members.size(), false);
    m_stopped = false;
    for (FiniteTimeAction* member : m_members) {
        member->startWithTarget(target);
    }
}

void Spawn::stop() {
    if (!m_stopped) {
        m_stopped = true;
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            if (!m_finished[i]) {
                // Marked before the call, so a nested stop does not reach this member again.
                m_finished[i] = true;
                m_members[i]->stop();
            }
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // Back to seconds, because each member measures time against its own length.
    updateTime(static_cast<double>(t) * m_duration);
}

void Spawn::updateTime(double seconds) {
    // A member may drop this spawn from its node while the loop still reads its fields.
    retain();
    for (std::size_t i = 0; i < m_members.size() && !m_stopped; ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* member = m_members[i];
        const double length = member->getExactDuration();
        // With members of 1 and 3 s, an update at 1.4 s gives the first exactly 1 s and stops it,
        // and gives the second 1.4 s. Later updates skip the first.
        if (seconds + kTimeEpsilon >= length) {
            member->updateTime(length);
            m_finished[i] = true;
            member->stop();
        } else {
            member->updateTime(seconds);
        }
    }
    release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* member : m_members) {
        FiniteTimeAction* copy = member->clone();
        if (copy == nullptr) {
            return nullptr;
        }
        copies.push_back(copy);
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // The reversed members also start together: one of 1 s beside one of 3 s still runs in the
    // first second, not the last.
    for (FiniteTimeAction* member : m_members) {
        FiniteTimeAction* copy = member->reverse();
        if (copy == nullptr) {
            return nullptr;
        }
        reversed.push_back(copy);
    }
    return create(reversed);
}

}  // namespace engine
