// One drawn frame of the main screen, as the player sees it 6 s after the launch, through the engine
// with SDL's software renderer at 1024x768, next to its floor: the same textures drawn straight with
// SDL's rectangle copies in the same order.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "desktop/SdlDisplay.h"
#include "desktop/SdlRenderer.h"
#include "engine/Director.h"
#include "support/BareSdl.h"
#include "support/GameHarness.h"
#include "support/SideBySide.h"

namespace {

constexpr int width = 1024;
constexpr int height = 768;

void MainscreenFrame(benchmark::State& state) {
    harness::GameHarness game;
    if (!game.launch()) {
        state.SkipWithError("the game did not launch");
        return;
    }
    game.advance(6.3);
    engine::Director* director = engine::Director::getInstance();
    auto display = desktop::SdlDisplay::createOffscreen(width, height);
    desktop::SdlRenderer renderer(display->renderer());
    renderer.setPresents(false);

    bench::FrameRecorder recorder(width, height);
    director->setRenderer(&recorder);
    director->drawScene();
    const bench::BareFrame floor(display->renderer(), recorder.batches());
    director->setRenderer(&renderer);
    director->drawScene();  // uploads every texture once, as the floor did

    bench::sideBySide(
        state, [&] { director->drawScene(); }, [&] { floor.draw(); });
    const desktop::SdlRenderer::DrawCounts& drawn = renderer.drawCounts();
    state.counters["batches"] = static_cast<double>(recorder.batches().size());
    state.counters["copies"] = static_cast<double>(drawn.copies);
    state.counters["triangles"] = static_cast<double>(drawn.triangles);
    state.counters["floor_copies"] = static_cast<double>(floor.counts().copies);
    state.counters["floor_turned"] = static_cast<double>(floor.counts().turnedCopies);
    state.counters["floor_triangles"] = static_cast<double>(floor.counts().triangles);
    director->setRenderer(nullptr);
}

}  // namespace

BENCHMARK(MainscreenFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
