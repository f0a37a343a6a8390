// One frame of the round fade's picture (1024x768, a small hole in black) at scales 17, 9 and 1 in
// SDL's software renderer at 1024x768, through the engine and, as its floor, one SDL_RenderCopy of the
// texels that show, cut to the screen by hand.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "support/OffscreenStage.h"
#include "support/SideBySide.h"

namespace {

constexpr int width = bench::OffscreenStage::width;
constexpr int height = bench::OffscreenStage::height;

void RoundFadeFrame(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0));
    engine::FileUtils::getInstance()->setSearchPaths({PEBBLE_GENERATED_ASSETS});
    engine::Texture2D* picture = engine::TextureCache::getInstance()->addImage("TransitionRoundFade.png");
    // A file that cannot be loaded yields a placeholder, and timing that would give figures for
    // the wrong picture.
    if (engine::TextureCache::isPlaceholder(picture)) {
        state.SkipWithError("TransitionRoundFade.png is not generated");
        return;
    }
    bench::OffscreenStage stage;
    auto* scene = engine::Scene::create();
    auto* sprite = engine::Sprite::createWithTexture(picture);
    sprite->setPosition(engine::Vec2(width / 2.0f, height / 2.0f));
    sprite->setScale(scale);
    scene->addChild(sprite);
    stage.show(scene);

    // The floor: the texels under the screen, whole, where they land.
    SDL_Renderer* sdl = stage.sdl();
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             picture->getPixelsWide(), picture->getPixelsHigh());
    // The row pitch is in bytes, four to each RGBA pixel.
    SDL_UpdateTexture(texture, nullptr, picture->getPixels().data(), picture->getPixelsWide() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The scaled picture is centred, so its corner lies off screen above scale 1: at scale 17 a
    // picture of 1024x768 starts at -8192, -6144.
    const float left = width / 2.0f - picture->getPixelsWide() * scale / 2.0f;
    const float top = height / 2.0f - picture->getPixelsHigh() * scale / 2.0f;
    // The first texel is rounded down and the last rounded up, so texels cut by the screen edge
    // are kept whole. At scale 17 this gives columns 481 to 542 and rows 361 to 406, a source of
    // 62 by 46 texels that lands at -15, -7. At scale 1 the limits take in the whole picture.
    const int firstX = std::max(0, static_cast<int>(std::floor(-left / scale)));
    const int firstY = std::max(0, static_cast<int>(std::floor(-top / scale)));
    const int lastX = std::min(picture->getPixelsWide(), static_cast<int>(std::ceil((width - left) / scale)));
    const int lastY = std::min(picture->getPixelsHigh(), static_cast<int>(std::ceil((height - top) / scale)));
    const SDL_Rect source{firstX, firstY, lastX - firstX, lastY - firstY};
    const SDL_FRect destination{left + firstX * scale, top + firstY * scale, source.w * scale,
                                source.h * scale};

    bench::sideBySide(
        state, [&] { stage.director->drawScene(); },
        [&] {
            // The copy blends, so without this clear each frame would be drawn over the one
            // before.
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            SDL_RenderCopyF(sdl, texture, &source, &destination);
        });
    state.counters["copies"] = static_cast<double>(stage.renderer.drawCounts().copies);
    state.counters["triangles"] = static_cast<double>(stage.renderer.drawCounts().triangles);
    // At scale 17 this is 62 * 46 = 2852 texels.
    state.counters["texels_shown"] = static_cast<double>(source.w) * source.h;
    // The texture goes while the stage, whose renderer it was created on, still exists.
    SDL_DestroyTexture(texture);
}

}  // namespace

// The scales are the open picture, the midpoint (17 + 1) / 2 = 9, and the closed picture.
BENCHMARK(RoundFadeFrame)
    ->Arg(17)
    ->Arg(9)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
