#pragma once

#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs its steps one after the other. It holds the very step objects it was given (no copies): each
/// step's start hook runs when the sequence reaches it and its stop hook when the sequence moves past it
/// (the last one's when the sequence ends). Zero-duration steps act in the frame they are reached, and
/// consecutive ones in order within that frame.
class Sequence : public ActionInterval {
public:
    /// `Sequence::create(a, b, c)`; a trailing nullptr is accepted and ignored. Null when a step is null
    /// or there are none.
    template <class... Steps>
    static Sequence* create(Steps... steps);
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(double seconds) override;
    /// A copy of every step (null when a step cannot be copied).
    Sequence* clone() const override;
    /// The reversed steps in reverse order (null when a step cannot be reversed).
    Sequence* reverse() const override;

    const std::vector<FiniteTimeAction*>& getSteps() const { return m_steps; }

protected:
    Sequence() = default;
    ~Sequence() override;

private:
    bool initWithSteps(const std::vector<FiniteTimeAction*>& steps);

    std::vector<FiniteTimeAction*> m_steps;
    std::vector<double> m_ends;
    int m_current = -1;
    bool m_currentFinished = false;
    bool m_stopped = false;
};

template <class... Steps>
Sequence* Sequence::create(Steps... steps) {
    std::vector<FiniteTimeAction*> list;
    list.reserve(sizeof...(steps));
    bool sawTrailingNull = false;
    bool broken = false;
    auto add = [&](auto step) {
        if constexpr (std::is_same_v<decltype(step), std::nullptr_t>) {
            sawTrailingNull = true;
        } else {
            static_assert(std::is_convertible_v<decltype(step), FiniteTimeAction*>, "steps must be actions");
            if (step == nullptr || sawTrailingNull) {
                broken = true;
            }
            list.push_back(step);
        }
    };
    (add(steps), ...);
    if (broken) {
        return nullptr;
    }
    return create(list);
}

}  // namespace engine
