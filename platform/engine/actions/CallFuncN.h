#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Calls a function with the target node when reached.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

private:
    std::function<void(Node*)> m_function;
};

}  // namespace engine
