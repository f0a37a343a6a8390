/*
 * Times the making of a skeleton node in two states of the cache: emptied before each pass, and
 * already warmed by one earlier call. Both benchmarks take their file names from prepare(), which
 * has to run first because it also sets the writable folder and the search paths. Each clears the
 * pool and the table when it ends, so the next one does not begin with its leftovers.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/SkeletonDataCache.h"

namespace {

struct Skeleton {
    std::string json;
    std::string atlas;
};

// A store in a fresh folder, the assets on the search path, and a quiet log; the player's front view
// when the generated assets exist.
Skeleton prepare() {
    static std::string folder;
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pebble-cache-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside `pattern` itself, so the string holds the real folder
        // name once the call succeeds. After a failure `folder` stays empty and the next call
        // tries again.
        folder = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
        engine::setLogSink([](const engine::LogLine&) {});
    }
    engine::FileUtils::getInstance()->setWritablePath(folder);
    engine::FileUtils::getInstance()->setSearchPaths({PEBBLE_GENERATED_ASSETS, PEBBLE_TOOLKIT_FIXTURES});
    if (engine::FileUtils::getInstance()->isFileExist("Front_Boy_1.atlas")) {
        return {"Front_Boy_1.json", "Front_Boy_1.atlas"};
    }
    return {"Kid.json", "Kid.atlas"};
}

// What a launch leaves: an empty table and no cached atlas on record.
void newRun() {
    SkeletonDataCache::clearTable();
    SkeletonDataCache::clearRecords();
}

void BM_FirstSkeletonOfAnAtlas(benchmark::State& state) {
    const Skeleton skeleton = prepare();
    for (auto _ : state) {
        state.PauseTiming();
        newRun();
        // Emptied while the clock is stopped, so what the previous pass left in the pool is not
        // charged to this one.
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(SkeletonDataCache::createSkeletonNode(skeleton.json, skeleton.atlas, 1.0f));
    }
    state.SetLabel(skeleton.json);
    engine::AutoreleasePool::getInstance().clear();
    SkeletonDataCache::clearTable();
}
BENCHMARK(BM_FirstSkeletonOfAnAtlas)->Unit(benchmark::kMicrosecond);

void BM_LaterSkeletonOfACachedAtlas(benchmark::State& state) {
    const Skeleton skeleton = prepare();
    newRun();
    // This untimed call bears the cost of the first use, so the loop meets only a cached atlas.
    SkeletonDataCache::createSkeletonNode(skeleton.json, skeleton.atlas, 1.0f);
    int made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SkeletonDataCache::createSkeletonNode(skeleton.json, skeleton.atlas, 1.0f));
        // Emptying the pool after every 256th node keeps it from growing without bound, while the
        // clock is seldom stopped and started.
        if (++made % 256 == 0) {
            state.PauseTiming();
            engine::AutoreleasePool::getInstance().clear();
            state.ResumeTiming();
        }
    }
    state.SetLabel(skeleton.json);
    engine::AutoreleasePool::getInstance().clear();
    SkeletonDataCache::clearTable();
}
BENCHMARK(BM_LaterSkeletonOfACachedAtlas)->Unit(benchmark::kMicrosecond);

}  // namespace
