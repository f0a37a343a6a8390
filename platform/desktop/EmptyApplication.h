#pragma once

#include "engine/Application.h"

namespace desktop {

/// Stands in for the game until it is linked: a 1024x768 design space stretched over the window and an
/// empty first scene.
class EmptyApplication final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace desktop
