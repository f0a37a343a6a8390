/*
 * Steps the running actions of nodes frame by frame. A target has one live entry with its actions,
 * kept in m_entries for the stepping order and in m_byTarget for lookup. During a pass, removals
 * only empty slots or mark entries dead and set m_garbage, so the indices and entry pointers
 * `update` is using stay valid; `compact` clears them away once the pass is over. Outside a pass,
 * removals compact at once. m_timeLeft passes the time left in the frame from `update` to actions
 * that are run by other actions.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/nodes/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    for (Entry* entry : m_entries) {
        for (Action* action : entry->actions) {
            safeRelease(action);
        }
        delete entry;
    }
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        return;
    }
    Entry* entry = findEntry(target);
    if (entry == nullptr) {
        entry = new Entry();
        entry->target = target;
        // The paused argument counts only when the entry is made; later actions take on the
        // entry's current state.
        entry->paused = paused;
        m_entries.push_back(entry);
        m_byTarget[target] = entry;
    }
    ENGINE_ASSERT(std::find(entry->actions.begin(), entry->actions.end(), action) == entry->actions.end(),
                  "action already running on this node");
    // The manager holds one reference for as long as the action has a slot.
    action->retain();
    entry->actions.push_back(action);
    ++entry->live;
    // The start hook waits for the first step, so an action run while its scene is being built starts
    // (and captures its start values) when the scene starts running.
    action->m_target = target;
    action->m_originalTarget = target;
    action->m_startPending = true;
    // Passes are numbered from 1, so 0 marks an action run outside a pass and never equals the
    // current pass.
    action->m_runInPass = m_updating ? m_pass : 0;
    action->m_timeLeftWhenRun = m_updating ? m_timeLeft : 0.0;
}

void ActionManager::dropEntry(Entry* entry) {
    for (Action*& action : entry->actions) {
        if (action) {
            // The slot is emptied before the release, so code run by the release finds no action
            // there.
            Action* dropped = action;
            action = nullptr;
            dropped->release();
        }
    }
    entry->live = 0;
    entry->dead = true;
    // Leaving the map at once gives the target a fresh entry if an action is run on it later in
    // the same pass.
    m_byTarget.erase(entry->target);
    m_garbage = true;
    if (!m_updating) {
        compact();
    }
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    Entry* entry = findEntry(action->getOriginalTarget());
    if (entry == nullptr) {
        return;
    }
    for (Action*& slot : entry->actions) {
        if (slot == action) {
            // The slot is emptied, not erased, because `update` may be walking this vector by
            // index.
            slot = nullptr;
            --entry->live;
            m_garbage = true;
            action->release();
            break;
        }
    }
    if (!m_updating) {
        compact();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Entry* entry = findEntry(target)) {
        dropEntry(entry);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) {
        return;
    }
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) {
            removeAction(action);
            // The removal may have compacted and deleted this entry, so the loop must not go on.
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) {
        return;
    }
    for (Action*& slot : entry->actions) {
        if (slot && slot->getTag() == tag) {
            Action* dropped = slot;
            slot = nullptr;
            --entry->live;
            m_garbage = true;
            dropped->release();
        }
    }
    if (!m_updating) {
        compact();
    }
}

void ActionManager::removeAllActions() {
    // Walks a copy, because outside a pass `dropEntry` compacts m_entries while this loop runs.
    for (Entry* entry : std::vector<Entry*>(m_entries)) {
        if (!entry->dead) {
            dropEntry(entry);
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = findEntry(target);
    if (entry == nullptr) {
        return nullptr;
    }
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = findEntry(target);
    return entry ? entry->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    Entry* entry = findEntry(target);
    if (entry == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [tag](const Action* a) { return a && a->getTag() == tag; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const Entry* entry : m_entries) {
        count += entry->live;
    }
    return count;
}

// A target without actions has no entry, so nothing is remembered for it; its first action brings
// its own paused state.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = findEntry(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = findEntry(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = findEntry(target);
    return entry && entry->paused;
}

// Must not run while `update` is walking the entries, since it shifts slots and deletes entries.
void ActionManager::compact() {
    if (!m_garbage) {
        return;
    }
    m_garbage = false;
    auto end = std::remove_if(m_entries.begin(), m_entries.end(), [this](Entry* entry) {
        if (!entry->dead) {
            entry->actions.erase(std::remove(entry->actions.begin(), entry->actions.end(), nullptr),
                                 entry->actions.end());
            if (!entry->actions.empty()) {
                return false;
            }
            // Only an emptied entry is erased from the map here. A dead one left it in
            // `dropEntry`, and its target may have a newer entry there that must stay.
            m_byTarget.erase(entry->target);
        }
        delete entry;
        return true;
    });
    m_entries.erase(end, m_entries.end());
}

ActionManager::MomentInFrame::MomentInFrame(const Node* target, double timeLeft) {
    if (target == nullptr) {
        return;
    }
    m_manager = target->getActionManager();
    m_saved = m_manager->m_timeLeft;
    // With 0.016 s left, asking for 0.02 keeps 0.016 and asking for -1 gives 0. Nested scopes
    // restore in reverse order, each to the value it found.
    m_manager->m_timeLeft = std::clamp(timeLeft, 0.0, m_saved);
}

ActionManager::MomentInFrame::~MomentInFrame() {
    if (m_manager) {
        m_manager->m_timeLeft = m_saved;
    }
}

void ActionManager::update(float dt) {
    m_updating = true;
    ++m_pass;
    // Entries and actions added during the pass are appended and stepped in this pass too, by the time
    // left after the moment they were run; those it does not reach add that time to their first step.
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        Entry* entry = m_entries[e];
        if (entry->dead || entry->paused) {
            continue;
        }
        // The size and flags are read again on each turn, since a step may add actions to this
        // entry, drop it or pause it.
        for (std::size_t i = 0; i < entry->actions.size() && !entry->dead && !entry->paused; ++i) {
            Action* action = entry->actions[i];
            if (action == nullptr) {
                continue;
            }
            // This extra reference keeps the action usable below even if its own hooks take it off
            // the node.
            action->retain();
            const bool starting = action->m_startPending;
            // An action run with 0.01 s left steps by 0.01 if this pass still reaches it. If its
            // entry was already passed, the next pass with a `dt` of 0.016 steps it by 0.026.
            const double stepTime =
                starting ? action->m_timeLeftWhenRun + (action->m_runInPass == m_pass ? 0.0 : dt) : dt;
            // Set before the start hook, so actions run from that hook or from the step inherit
            // this moment.
            m_timeLeft = stepTime;
            if (starting) {
                action->m_startPending = false;
                action->startWithTarget(entry->target);
            }
            action->step(static_cast<float>(stepTime));
            // The step may have taken the action off, or dropped the whole entry.
            if (!entry->dead && i < entry->actions.size() && entry->actions[i] == action &&
                action->isDone()) {
                action->stop();
                // The stop hook may take the action off as well; without this second check, its
                // slot would be counted down and released twice.
                if (!entry->dead && i < entry->actions.size() && entry->actions[i] == action) {
                    entry->actions[i] = nullptr;
                    --entry->live;
                    m_garbage = true;
                    action->release();
                }
            }
            action->release();
        }
    }
    m_timeLeft = 0.0;
    m_updating = false;
    // Every slot emptied in the pass marked garbage, so emptied entries go too and a target's next
    // action starts a fresh entry.
    compact();
}

}  // namespace engine
