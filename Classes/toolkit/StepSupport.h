#pragma once

#include <new>
#include <utility>

#include "engine/base/Assert.h"

// Shared by the game's own sequence steps: how they are created, and their refusal to be copied.

/// Allocates a step, initialises it with `args` and hands it to the release pool; null when out of memory.
template <class Step, class... Args>
Step* createStep(Args&&... args) {
    auto* step = new (std::nothrow) Step();
    if (step == nullptr) {
        return nullptr;
    }
    step->init(std::forward<Args>(args)...);
    step->autorelease();
    return step;
}

/// The same with an initialiser of another name.
template <class Step, class Init, class... Args>
Step* createStepWith(Init init, Args&&... args) {
    auto* step = new (std::nothrow) Step();
    if (step == nullptr) {
        return nullptr;
    }
    (step->*init)(std::forward<Args>(args)...);
    step->autorelease();
    return step;
}

/// What a step gives for a copy or a reverse: nothing, after a logged assertion naming `what`.
template <class Step>
Step* refuseCopy(const char* what) {
    ENGINE_ASSERT(false, what);
    return nullptr;
}
