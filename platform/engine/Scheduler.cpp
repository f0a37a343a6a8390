/*
 * Drives per-frame updates and timers from update(dt). Each entry is owned by a list and found
 * through a lookup map, and all entries of a target share one counted TargetState that holds the
 * pause flag. Cancelling marks an entry dead and removes it from its map at once, while the object
 * stays until collectGarbage, so callbacks may cancel anything, themselves included. Entries added
 * during a pass wait in separate lists and join the live ones when the pass ends.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInterval.h"

namespace engine {

std::size_t Scheduler::KeyHash::operator()(const std::pair<const void*, std::string>& key) const {
    return std::hash<const void*>()(key.first) * 31u ^ std::hash<std::string>()(key.second);
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

// The returned pointer stays valid while other targets come and go, because unordered_map never
// moves its elements. Each call must be matched by one releaseState.
Scheduler::TargetState* Scheduler::acquireState(const void* target, bool paused) {
    // The caller knows whether the target runs now, so its word replaces an older state.
    TargetState& state = m_targets[target];
    state.paused = paused;
    ++state.users;
    return &state;
}

void Scheduler::releaseState(const void* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end() && --it->second.users <= 0) {
        m_targets.erase(it);
    }
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) {
        return;
    }
    // Cancelled keys have already left the map, so a key can be scheduled again before its dead
    // timer is swept.
    if (m_timerByKey.count({target, key}) != 0) {
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    // Without a delay the first wait is one interval. With delay 1 and interval 0.5 the calls fall
    // due at 1, 1.5 and 2 seconds.
    timer->useDelay = delay > 0.0f;
    timer->repeat = repeat;
    timer->order = m_nextOrder++;
    timer->state = acquireState(target, paused);
    m_timerByKey[{target, key}] = timer.get();
    // Appending to m_timers during a pass could reallocate the list while it is being walked.
    if (m_updating) {
        m_addedTimers.push_back(std::move(timer));
    } else {
        m_timers.push_back(std::move(timer));
    }
}

void Scheduler::schedule(Callback callback, const void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = m_timerByKey.find({target, key});
    if (it == m_timerByKey.end()) {
        return;
    }
    // The timer may be the one now running, so it is only marked; freeing it here would destroy
    // the callback during its own call.
    it->second->dead = true;
    m_timerByKey.erase(it);
    m_garbage = true;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return m_timerByKey.count({target, key}) != 0;
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    // upper_bound puts an entry after those of equal priority, so equal priorities run in the
    // order they were inserted.
    auto position =
        std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                         [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                             return a->priority < b->priority;
                         });
    m_updates.insert(position, std::move(entry));
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    if (!callback || m_updateByTarget.count(target) != 0) {
        return;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    entry->order = m_nextOrder++;
    entry->state = acquireState(target, paused);
    m_updateByTarget[target] = entry.get();
    if (m_updating) {
        m_addedUpdates.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = m_updateByTarget.find(target);
    if (it == m_updateByTarget.end()) {
        return;
    }
    it->second->dead = true;
    m_updateByTarget.erase(it);
    m_garbage = true;
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return m_updateByTarget.count(target) != 0;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // Dead entries still count as users until the sweep, so a missing state proves that the target
    // has no entries in the lists.
    if (m_targets.count(target) == 0) {
        return;
    }
    for (auto* list : {&m_timers, &m_addedTimers}) {
        for (auto& timer : *list) {
            if (timer->target == target && !timer->dead) {
                timer->dead = true;
                m_timerByKey.erase({target, timer->key});
                m_garbage = true;
            }
        }
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&m_timers, &m_addedTimers}) {
        for (auto& timer : *list) {
            timer->dead = true;
        }
    }
    m_timerByKey.clear();
    for (auto* list : {&m_updates, &m_addedUpdates}) {
        for (auto& entry : *list) {
            if (entry->priority != PRIORITY_SYSTEM && !entry->dead) {
                entry->dead = true;
                m_updateByTarget.erase(entry->target);
            }
        }
    }
    m_garbage = true;
    // During a pass the sweep is left to update, which still holds pointers to these entries.
    if (!m_updating) {
        collectGarbage();
    }
}

// A target with nothing scheduled has no state, so the pause is not remembered for later; schedule
// sets it through its own argument.
void Scheduler::pauseTarget(const void* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end()) {
        it->second.paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end()) {
        it->second.paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

// The mutex guards only this queue; the timers and updates have no lock and belong to the main
// thread.
void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(m_mainThreadMutex);
    m_mainThreadFunctions.push_back(std::move(function));
}

std::size_t Scheduler::getScheduledCount() const {
    return m_timerByKey.size();
}

void Scheduler::collectGarbage() {
    if (!m_garbage) {
        return;
    }
    m_garbage = false;
    // Timers and updates alike: drop the dead ones and their hold on the target's state.
    auto sweep = [this](auto& list) {
        auto end = std::remove_if(list.begin(), list.end(), [this](const auto& item) {
            if (item->dead) {
                // Releasing the last user erases the shared state, so this happens just once per
                // entry, as the entry itself is dropped.
                releaseState(item->target);
                return true;
            }
            return false;
        });
        list.erase(end, list.end());
    };
    sweep(m_timers);
    sweep(m_addedTimers);
    sweep(m_updates);
    sweep(m_addedUpdates);
}

void Scheduler::runTimers(float dt) {
    // Gather what falls due in this frame, earliest due first, equal times in scheduling order.
    std::vector<Due>& due = m_due;
    due.clear();
    for (auto& owned : m_timers) {
        Timer* timer = owned.get();
        if (timer->dead || timer->state->paused) {
            continue;
        }
        // Paused timers are skipped above, which is what stops their time.
        timer->elapsed += dt;
        const double wait = timer->useDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kTimeEpsilon >= wait) {
            // How long before the end of the frame it fell due, in whole microseconds so that equal
            // delays compare equal despite rounding.
            due.push_back({timer, std::llround((timer->elapsed - wait) * 1e6)});
        }
    }
    if (due.empty()) {
        return;
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        // A larger value means due earlier: with 0.25 s elapsed, a wait of 0.1 gives 150000 and
        // runs before a wait of 0.2 with 50000.
        if (a.dueMicros != b.dueMicros) {
            return a.dueMicros > b.dueMicros;
        }
        return a.timer->order < b.timer->order;
    });
    for (const Due& entry : due) {
        Timer* timer = entry.timer;
        // A callback earlier in this frame may have cancelled or paused it.
        int guard = 0;
        // Catches up after a long frame: interval 0.1 and 0.35 s elapsed give three calls and
        // leave 0.05. The guard ends the loop after 1000 calls in one frame, and the remaining
        // time carries over.
        while (!timer->dead && !timer->state->paused && guard++ < 1000) {
            const double wait = timer->useDelay ? timer->delay : timer->interval;
            if (timer->elapsed + kTimeEpsilon < wait) {
                break;
            }
            // Keeping the remainder prevents drift. The clamp is needed because the epsilon lets a
            // timer fire slightly before its full wait.
            timer->elapsed = std::max(0.0, timer->elapsed - wait);
            timer->useDelay = false;
            // The count is tested before it is raised, so repeat 2 gives three calls: the first
            // one and two repeats.
            const bool last = timer->repeat != REPEAT_FOREVER && timer->timesExecuted >= timer->repeat;
            ++timer->timesExecuted;
            if (last) {
                // Finished before the call, so the callback may schedule the same key anew.
                timer->dead = true;
                m_timerByKey.erase({timer->target, timer->key});
                m_garbage = true;
            }
            // The timer object stays alive until the sweep after this pass, even if the call cancels it.
            timer->callback(static_cast<float>(wait > 0.0 ? wait : dt));
            if (timer->interval <= 0.0) {
                break;  // every-frame callbacks run once per frame
            }
        }
    }
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> functions;
    {
        // The lock covers only the swap. A queued function can therefore queue another without
        // deadlock, and that one waits for the next run.
        std::lock_guard<std::mutex> lock(m_mainThreadMutex);
        functions.swap(m_mainThreadFunctions);
    }
    for (auto& function : functions) {
        function();
    }
}

void Scheduler::update(float dt) {
    // Comes before the flag is set, so a timer scheduled by a queued function enters m_timers
    // directly and already counts this frame's dt.
    runQueuedFunctions();

    m_updating = true;
    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry* entry = m_updates[i].get();
        if (!entry->dead && !entry->state->paused) {
            entry->callback(dt);
        }
    }
    runTimers(dt);
    m_updating = false;

    // Sweeping before the merge drops entries that were both added and cancelled in this pass, so
    // they never reach the live lists.
    collectGarbage();
    for (auto& timer : m_addedTimers) {
        m_timers.push_back(std::move(timer));
    }
    m_addedTimers.clear();
    for (auto& entry : m_addedUpdates) {
        insertUpdate(std::move(entry));
    }
    m_addedUpdates.clear();
}

}  // namespace engine
