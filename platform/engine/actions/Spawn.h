#pragma once

#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs its members side by side (no copies); it lasts as long as the longest. Each member gets its stop
/// hook when it has run its course; an instant member acts at the start.
class Spawn : public ActionInterval {
public:
    /// `Spawn::create(a, b)`; a trailing nullptr is accepted and ignored. Null when a member is null or
    /// there are none.
    template <class... Members>
    static Spawn* create(Members... members);
    static Spawn* create(const std::vector<FiniteTimeAction*>& members);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(double seconds) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    Spawn() = default;
    ~Spawn() override;

private:
    bool initWithMembers(const std::vector<FiniteTimeAction*>& members);

    std::vector<FiniteTimeAction*> m_members;
    std::vector<bool> m_finished;
    bool m_stopped = false;
};

template <class... Members>
Spawn* Spawn::create(Members... members) {
    std::vector<FiniteTimeAction*> list;
    list.reserve(sizeof...(members));
    bool sawTrailingNull = false;
    bool broken = false;
    auto add = [&](auto member) {
        if constexpr (std::is_same_v<decltype(member), std::nullptr_t>) {
            sawTrailingNull = true;
        } else {
            static_assert(std::is_convertible_v<decltype(member), FiniteTimeAction*>,
                          "members must be actions");
            if (member == nullptr || sawTrailingNull) {
                broken = true;
            }
            list.push_back(member);
        }
    };
    (add(members), ...);
    if (broken) {
        return nullptr;
    }
    return create(list);
}

}  // namespace engine
