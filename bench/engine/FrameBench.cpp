/*
 * Times Director::mainLoop at a fixed step of 1/60 s over a scene built beforehand. The Director
 * and TextureCache singletons are destroyed before and after, so each run builds on fresh ones.
 */
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

// One frame of a busy scene: 1,000 pictures each running a move, a scale and a delay in sequence,
// and 100 one-shot timers waiting, drawn through the null renderer.
void BM_FrameWithThousandSprites(benchmark::State& state) {
    Director::destroyInstance();
    TextureCache::destroyInstance();
    Director* director = Director::getInstance();
    NullRenderer renderer;
    director->setRenderer(&renderer);
    TextureCache::getInstance()->addTexture("bench.png", Texture2D::create(32, 32));

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < 1000; ++i) {
        Sprite* sprite = Sprite::create("bench.png");
        sprite->setPosition(static_cast<float>(i % 40) * 25.0f, static_cast<float>(i / 40) * 30.0f);
        layer->addChild(sprite, i % 7);
        // One round lasts 2 s. The closing zero-length move takes back the (10, 5) offset, so
        // sprites do not drift over a long run.
        sprite->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1.0f, Vec2{10, 5}), ScaleTo::create(0.5f, 1.2f),
                             DelayTime::create(0.5f), MoveBy::create(0.0f, Vec2{-10, -5}))));
    }
    for (int i = 0; i < 100; ++i) {
        // Due only after a million seconds of stepped time, so the timers keep waiting.
        layer->scheduleOnce([](float) {}, 1.0e6f + static_cast<float>(i), "timer" + std::to_string(i));
    }
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);

    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    state.counters["draws"] = static_cast<double>(renderer.getDrawCallCount());
    // The renderer is a local the director was pointed at, so the director goes first.
    Director::destroyInstance();
    TextureCache::destroyInstance();
}
BENCHMARK(BM_FrameWithThousandSprites)->Unit(benchmark::kMillisecond);

}  // namespace
