// One drawn frame of the main screen, as the player sees it 6 s after the launch, next to its floor.
#include <benchmark/benchmark.h>

#include "support/DrawnFrame.h"
#include "support/GameHarness.h"

namespace {

void MainscreenFrame(benchmark::State& state) {
    harness::GameHarness game;
    if (!game.launch()) {
        state.SkipWithError("the game did not launch");
        return;
    }
    game.advance(6.3);
    bench::drawnFrameBesideFloor(state, *game.director());
}

}  // namespace

BENCHMARK(MainscreenFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
