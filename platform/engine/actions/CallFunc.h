/*
 * Wraps a stored function as an instant action; clone and reverse both give a new action with the
 * same function.
 */
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Calls a function when reached.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    std::function<void()> m_function;
};

}  // namespace engine
