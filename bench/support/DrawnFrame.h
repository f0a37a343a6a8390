// One drawn frame of what the director runs, through the engine with SDL's software renderer at 1024x768
// as a headless run of the program draws it, next to its floor: the same textures drawn straight with
// SDL's rectangle copies in the same order.
#pragma once

#include <benchmark/benchmark.h>

#include "desktop/SdlDisplay.h"
#include "desktop/SdlRenderer.h"
#include "engine/Director.h"
#include "support/BareSdl.h"
#include "support/SideBySide.h"

namespace bench {

inline void drawnFrameBesideFloor(benchmark::State& state, engine::Director& director) {
    constexpr int width = 1024;
    constexpr int height = 768;
    auto display = desktop::SdlDisplay::createOffscreen(width, height);
    desktop::SdlRenderer renderer(display->renderer());
    renderer.setPresents(false);
    renderer.setCanvas(display->surface());

    FrameRecorder recorder(width, height);
    director.setRenderer(&recorder);
    director.drawScene();
    const BareFrame floor(display->renderer(), recorder.batches());
    director.setRenderer(&renderer);
    director.drawScene();  // uploads every texture once, as the floor did
    director.drawScene();  // and keeps the stretches a steady frame finds

    sideBySide(
        state, [&] { director.drawScene(); }, [&] { floor.draw(); });
    const desktop::SdlRenderer::DrawCounts& drawn = renderer.drawCounts();
    state.counters["batches"] = static_cast<double>(recorder.batches().size());
    state.counters["copies"] = static_cast<double>(drawn.copies);
    state.counters["parallelograms"] = static_cast<double>(drawn.parallelograms);
    state.counters["triangles"] = static_cast<double>(drawn.triangles);
    state.counters["floor_copies"] = static_cast<double>(floor.counts().copies);
    state.counters["floor_turned"] = static_cast<double>(floor.counts().turnedCopies);
    state.counters["floor_triangles"] = static_cast<double>(floor.counts().triangles);
    director.setRenderer(nullptr);
}

}  // namespace bench
