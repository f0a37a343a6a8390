// One frame of 200 full-size sprites in SDL's software renderer: through the engine (scene walk,
// transforms, the SDL renderer behind the engine's interface) and straight through SDL with the same
// triangles. The difference is what the engine costs on top of the drawing itself.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "desktop/SdlDisplay.h"
#include "desktop/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int width = 1024;
constexpr int height = 768;
constexpr int spriteCount = 200;

// Red repeats every 251 pixels, which does not divide the width, so each row starts 20 further on
// than the one above; green is the row number modulo 256. The pixel at column 5 of row 2 is number
// 2053 and gets red 45, green 2. A shifted or flipped picture therefore fails the comparison.
std::vector<std::uint8_t> picturePixels() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const std::size_t pixel = i / 4;
        rgba[i] = static_cast<std::uint8_t>(pixel % 251);
        rgba[i + 1] = static_cast<std::uint8_t>(pixel / width);
        rgba[i + 2] = 128;
        // Full opacity lets the topmost sprite hide the others, so the finished frame can equal
        // the picture exactly.
        rgba[i + 3] = 255;
    }
    return rgba;
}

// Both ways must show the picture itself, or the figures compare different work.
template <class ReadPixels>
void checkPicture(benchmark::State& state, ReadPixels read) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // The read has to come first, as it fills in the size and the pixels that the other tests look
    // at.
    if (!read(w, h, rgba) || w != width || h != height || rgba != picturePixels()) {
        state.SkipWithError("the frame does not show the picture");
    }
}

void engineFrame(benchmark::State& state) {
    auto display = desktop::SdlDisplay::createOffscreen(width, height);
    desktop::SdlRenderer renderer(display->renderer());
    renderer.setPresents(false);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::create("bench"));
    // The design size equals the display size, so one unit is one pixel and the picture is not
    // resampled.
    director->getOpenGLView()->setDesignResolutionSize(width, height, engine::ResolutionPolicy::ExactFit);
    director->setRenderer(&renderer);

    engine::Texture2D* texture = engine::Texture2D::createWithPixels(width, height, picturePixels());
    auto* scene = engine::Scene::create();
    auto* layer = engine::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < spriteCount; ++i) {
        auto* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(engine::Vec2(width / 2.0f, height / 2.0f));
        layer->addChild(sprite);
    }
    director->runWithScene(scene);
    // This pass runs before the timing, so the cost of entering the scene stays out of the
    // figures.
    director->mainLoop(1.0f / 60.0f);  // the scene enters

    for (auto _ : state) {
        director->drawScene();
    }
    // Reading back after the loop keeps the check out of the measured time.
    checkPicture(state, [&](int& w, int& h, std::vector<std::uint8_t>& rgba) {
        return renderer.readPixels(w, h, rgba);
    });
    // The renderer is a local object, so the director must let go of it before it is destroyed.
    // Google Benchmark may call this function several times, and destroying the director and
    // emptying the pool let each call build its own scene.
    director->setRenderer(nullptr);
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
}

void bareSdlFrame(benchmark::State& state) {
    auto display = desktop::SdlDisplay::createOffscreen(width, height);
    SDL_Renderer* renderer = display->renderer();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    const std::vector<std::uint8_t> pixels = picturePixels();
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Color white{255, 255, 255, 255};
    // The corners run bottom left, bottom right, top left, top right, with y pointing down and
    // texture row 0 at the top. The indices make two triangles, 0-1-2 and 2-1-3, that share the
    // diagonal between corners 1 and 2.
    const SDL_Vertex quad[4] = {{{0, height}, white, {0, 1}},
                                {{width, height}, white, {1, 1}},
                                {{0, 0}, white, {0, 0}},
                                {{width, 0}, white, {1, 0}}};
    const int indices[6] = {0, 1, 2, 2, 1, 3};

    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < spriteCount; ++i) {
            SDL_RenderGeometry(renderer, texture, quad, 4, indices, 6);
        }
    }
    checkPicture(state, [&](int& w, int& h, std::vector<std::uint8_t>& rgba) {
        w = width;
        h = height;
        rgba.resize(static_cast<std::size_t>(w) * h * 4);
        // SDL returns 0 on success, which the comparison turns into the true that checkPicture
        // expects.
        return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    });
    // The texture is destroyed before the display that owns its renderer goes out of scope.
    SDL_DestroyTexture(texture);
}

}  // namespace

BENCHMARK(engineFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(bareSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
