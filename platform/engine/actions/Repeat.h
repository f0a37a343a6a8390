#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs its inner action `times` times (up to 4294967295), restarting the same object each round: its
/// start hook runs again and it captures its start values afresh. Time is kept in double, so hours of
/// rounds keep their timing.
class Repeat : public ActionInterval {
public:
    /// Null when `action` is null.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(double seconds) override;
    bool isDone() const override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return m_inner; }
    unsigned int getTimes() const { return m_times; }

protected:
    Repeat() = default;
    ~Repeat() override;

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned int m_times = 1;
    unsigned long long m_round = 0;
    bool m_finished = false;
    bool m_stopped = false;
};

}  // namespace engine
