#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Runs per-frame updates and timed callbacks, keyed by target and name, on the game's clock.
///
/// In a frame, per-frame updates run in ascending priority (the action manager first), then the due
/// callbacks: earliest due first, equal due times in the order they were scheduled. Anything scheduled
/// during a frame starts counting from the next one. Time of a paused target does not count.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    /// Repeat count meaning "until unscheduled".
    static constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;
    /// Priority of the action manager's update: before everything else.
    static constexpr int PRIORITY_SYSTEM = -2147483647 - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `callback` after `delay` (or one `interval` when `delay` is 0), then every `interval`
    /// (0: every frame), `repeat` more times. A key already scheduled on the target adds nothing and keeps
    /// its first time. `paused` sets the target's paused state.
    void schedule(Callback callback, const void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    /// Every `interval` seconds until unscheduled.
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key);
    /// Cancels one callback; harmless when none is scheduled (also from inside that callback).
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    /// Calls `callback(dt)` once every frame; lower priorities first. A target has one update at most.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    /// Cancels the target's callbacks and its update.
    void unscheduleAllForTarget(const void* target);
    /// Cancels everything but the system-priority updates.
    void unscheduleAll();

    /// Holds the target's callbacks and update; their time stops counting.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Queues a function from any thread; it runs on the main thread at the start of the next update.
    void performFunctionInMainThread(std::function<void()> function);

    /// Runs the functions queued from other threads (the update does this first).
    void runQueuedFunctions();
    /// Advances the clock by `dt` seconds and runs what is due.
    void update(float dt);

    /// Callbacks scheduled and not yet finished or cancelled (updates not included).
    std::size_t getScheduledCount() const;

private:
    struct TargetState {
        bool paused = false;
        int users = 0;
    };
    struct Timer {
        Callback callback;
        const void* target = nullptr;
        std::string key;
        TargetState* state = nullptr;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned int repeat = 0;
        unsigned int timesExecuted = 0;
        bool useDelay = false;
        bool dead = false;
        std::uint64_t order = 0;
    };
    struct UpdateEntry {
        Callback callback;
        const void* target = nullptr;
        TargetState* state = nullptr;
        int priority = 0;
        bool dead = false;
        std::uint64_t order = 0;
    };
    /// A timer that falls due in this frame, and how long before the frame's end it did (microseconds).
    struct Due {
        Timer* timer = nullptr;
        long long dueMicros = 0;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<const void*, std::string>& key) const;
    };

    TargetState* acquireState(const void* target, bool paused);
    void releaseState(const void* target);
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void collectGarbage();
    void runTimers(float dt);

    std::unordered_map<const void*, TargetState> m_targets;
    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<std::unique_ptr<Timer>> m_addedTimers;
    std::unordered_map<std::pair<const void*, std::string>, Timer*, KeyHash> m_timerByKey;
    std::vector<std::unique_ptr<UpdateEntry>> m_updates;
    std::vector<std::unique_ptr<UpdateEntry>> m_addedUpdates;
    std::unordered_map<const void*, UpdateEntry*> m_updateByTarget;
    std::vector<Due> m_due;  ///< reused every frame
    std::uint64_t m_nextOrder = 0;
    bool m_updating = false;
    bool m_garbage = false;

    std::mutex m_mainThreadMutex;
    std::vector<std::function<void()>> m_mainThreadFunctions;
};

}  // namespace engine
