/*
 * Measures two costs: advancing and drawing 40 skeletons per frame, and reading a large skeleton
 * from JSON. Both work on text generated here, so no asset files are needed. The atlas text names
 * its regions r0, r1 and so on, and the skeleton text refers to them by those names, so the atlas
 * needs at least as many regions as the skeleton has slots. The text is parsed into shared data,
 * from which the frame benchmark makes its nodes.
 */
#include <benchmark/benchmark.h>

#include <sstream>

#include "engine/render/NullRenderer.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonNode.h"

namespace {

std::string makeAtlas(int regions) {
    std::ostringstream out;
    out << "bench.png\nsize: 2048, 2048\npma: true\n";
    for (int i = 0; i < regions; ++i) {
        // Sixteen regions to a row in steps of 120, so r17 sits at (120, 120). The 2048 page has
        // room for 17 such rows, or 272 regions.
        out << "r" << i << "\n  bounds: " << (i % 16) * 120 << ", " << (i / 16) * 120 << ", 100, 100\n";
    }
    return out.str();
}

// A character-sized skeleton: a tree of bones, region and weighted-mesh slots, and animations that key
// every bone with bezier curves (as exported characters do).
std::string makeSkeleton(int bones, int slots, int animations, int keys) {
    std::ostringstream out;
    out << R"({"skeleton":{"spine":"4.1.24"},"bones":[{"name":"b0"})";
    for (int i = 1; i < bones; ++i) {
        // Bone i hangs from bone (i - 1) / 2, a binary tree: bone 5 hangs from bone 2. A parent's
        // number is always lower, so parents are listed before their children.
        out << R"(,{"name":"b)" << i << R"(","parent":"b)" << (i - 1) / 2
            << R"(","x":12.5,"y":20.25,"rotation":)" << (i * 7) % 90 << R"(,"length":30})";
    }
    out << R"(],"slots":[)";
    for (int i = 0; i < slots; ++i) {
        out << (i ? "," : "") << R"({"name":"s)" << i << R"(","bone":"b)" << (i * 3) % bones
            << R"(","attachment":"a)" << i << R"("})";
    }
    out << R"(],"skins":[{"name":"default","attachments":{)";
    for (int i = 0; i < slots; ++i) {
        out << (i ? "," : "") << R"("s)" << i << R"(":{"a)" << i << R"(":)";
        // Slots 2, 5, 8 and so on get a mesh weighted to two neighbouring bones; the others get a
        // plain region.
        if (i % 3 == 2) {
            const int b1 = (i * 3) % bones, b2 = (b1 + 1) % bones;
            out << R"({"type":"mesh","path":"r)" << i
                << R"(","uvs":[0,1,1,1,1,0,0,0,0.5,0.5],"triangles":[0,1,4,1,2,4,2,3,4,3,0,4],"vertices":[)";
            // Each vertex is a bone count of 2, then bone, x, y and weight twice, with weights
            // adding up to 1. Five vertices match the five uv pairs, the last being the centre
            // that all four triangles share.
            for (int v = 0; v < 5; ++v) {
                out << (v ? "," : "") << "2," << b1 << "," << v * 10 << ",-10,0.6," << b2 << "," << v * 5
                    << ",10,0.4";
            }
            out << R"(],"hull":4,"width":100,"height":100})";
        } else {
            out << R"({"path":"r)" << i << R"(","x":5,"y":3,"rotation":15,"width":100,"height":100})";
        }
        out << "}";
    }
    out << R"(}}],"animations":{)";
    for (int a = 0; a < animations; ++a) {
        out << (a ? "," : "") << R"("anim)" << a << R"(":{"bones":{)";
        for (int b = 0; b < bones; ++b) {
            out << (b ? "," : "") << R"("b)" << b << R"(":{"rotate":[)";
            for (int k = 0; k < keys; ++k) {
                // Spreads the keys over 0 to 1 s, so five keys fall at 0, 0.25, 0.5, 0.75 and 1.
                // At least two keys are needed, or this divides by zero.
                const float t = static_cast<float>(k) / (keys - 1);
                out << (k ? "," : "") << R"({"time":)" << t << R"(,"value":)" << (k % 2 ? 15.5 : -12.25);
                // The last key has no following one to curve towards. Control points lie at one
                // and two thirds of the gap: about 0.083 and 0.167 between 0 and 0.25.
                if (k + 1 < keys) {
                    const float t2 = static_cast<float>(k + 1) / (keys - 1);
                    out << R"(,"curve":[)" << t + (t2 - t) / 3 << ",0," << t + 2 * (t2 - t) / 3 << ",5]";
                }
                out << "}";
            }
            // The curve holds four numbers for x and four for y. The last key returns to the first
            // one's position, so looping does not jump.
            out << R"(],"translate":[{"x":0,"y":0,"curve":[0.2,0,0.4,3,0.2,0,0.4,2]},{"time":0.6,"x":4.5,"y":3},{"time":1,"x":0,"y":0}])";
            out << "}";
        }
        out << "}}";
    }
    out << "}}";
    return out.str();
}

// Parsed once, on the first call, and shared afterwards. The result is null if reading failed,
// which the caller has to check.
std::shared_ptr<const skeleton::SkeletonData> characterData() {
    static const auto data = [] {
        auto atlas = skeleton::Atlas::parse(makeAtlas(40)).value;
        return skeleton::SkeletonJson::read(makeSkeleton(40, 30, 4, 5), atlas).value;
    }();
    return data;
}

void AdvanceAndDraw40Skeletons(benchmark::State& state) {
    const auto data = characterData();
    if (!data) {
        state.SkipWithError("the bench skeleton does not read");
        return;
    }
    std::vector<skeleton::SkeletonNode*> nodes;
    for (int i = 0; i < 40; ++i) {
        auto* node = skeleton::SkeletonNode::createWithData(data);
        // A plain vector does not own the nodes, so each is retained here and released after the
        // loop.
        node->retain();
        node->setAnimation(0, "anim" + std::to_string(i % 4), true);
        node->setAnimation(1, "anim" + std::to_string((i + 1) % 4), true);
        // Start offsets from 0 to 2.22 s put the nodes at different points of their animations, so
        // they do not all share one pose.
        node->update(0.37f * static_cast<float>(i % 7));
        nodes.push_back(node);
    }
    engine::NullRenderer renderer;
    const engine::AffineTransform world{0.5f, 0.0f, 0.0f, 0.5f, 512.0f, 100.0f};
    for (auto _ : state) {
        renderer.beginFrame({1024, 768});
        for (skeleton::SkeletonNode* node : nodes) {
            node->update(1.0f / 60.0f);
            node->draw(renderer, world, 255);
        }
        renderer.endFrame();
        benchmark::DoNotOptimize(renderer.getTriangleCount());
    }
    state.counters["triangles"] = static_cast<double>(renderer.getTriangleCount());
    for (skeleton::SkeletonNode* node : nodes) {
        node->release();
    }
}
BENCHMARK(AdvanceAndDraw40Skeletons)->Unit(benchmark::kMillisecond);

void Parse200KBSkeleton(benchmark::State& state) {
    // Atlas and text are made outside the loop, so only the JSON reading is timed.
    const auto atlas = skeleton::Atlas::parse(makeAtlas(40)).value;
    const std::string json = makeSkeleton(40, 30, 13, 5);
    for (auto _ : state) {
        auto result = skeleton::SkeletonJson::read(json, atlas);
        if (!result) {
            state.SkipWithError(result.error.c_str());
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(result.value.get());
    }
    state.counters["kilobytes"] = static_cast<double>(json.size()) / 1024.0;
}
BENCHMARK(Parse200KBSkeleton)->Unit(benchmark::kMillisecond);

}  // namespace
