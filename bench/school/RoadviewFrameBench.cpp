// The costliest drawn frame of the day, next to its floor: the bus ride to school as the player sees it
// 50 s after the road opens (the bus boarded at 7 s), the faded bus and school over the road's full-screen
// pictures. SDL alone blends a faded picture one pixel at a time.
#include <benchmark/benchmark.h>

#include "school/Roadview.h"
#include "support/DrawnFrame.h"
#include "support/GameHarness.h"

namespace {

void RoadviewFrame(benchmark::State& state) {
    harness::GameHarness game;
    if (!game.launch()) {
        state.SkipWithError("the game did not launch");
        return;
    }
    game.step();
    game.director()->replaceScene(Roadview::createScene());
    game.advance(7.0);
    game.tap({480, 300});
    game.advance(43.0);
    bench::drawnFrameBesideFloor(state, *game.director());
}

}  // namespace

BENCHMARK(RoadviewFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
