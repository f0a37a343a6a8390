// One frame of 40 sprites in the sizes of the game's pictures (full-screen backgrounds, cards, buttons,
// labels, skeleton-sized parts), some scaled and some partly off the screen, through the engine with
// SDL's software renderer at 1024x768, and in turns with it in the same run the same pictures drawn as a
// bare SDL program would: one SDL_RenderCopyF each, blended.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/OffscreenStage.h"
#include "support/SideBySide.h"

namespace {

constexpr int width = bench::OffscreenStage::width;
constexpr int height = bench::OffscreenStage::height;

// The size is the picture's own, before scaling. The opaque flag changes only the alpha bytes; the
// bare side blends both kinds.
struct Placement {
    int wide;
    int high;
    float x;  // centre, design units (y up)
    float y;
    float scale;
    bool opaque;
};

// Where the main screen and character selection put pictures of these sizes, roughly.
const std::vector<Placement>& mix() {
    // Built on the first call and kept, so the returned reference stays valid. List order is the
    // bare side's drawing order, backgrounds first: 14 listed entries, loops of 6, 8 and 10, and
    // two more make 40.
    static const std::vector<Placement> placements = [] {
        std::vector<Placement> all = {
            {1024, 768, 512, 384, 1.0f, true},  {1024, 768, 512, 384, 1.0f, false},
            {276, 250, 199, 522, 0.75f, false}, {276, 250, 450, 522, 0.75f, false},
            {276, 250, 199, 252, 0.75f, false}, {276, 250, 450, 252, 0.75f, false},
            {276, 250, 1000, 300, 1.0f, false}, {500, 150, 100, 660, 1.0f, false},
            {220, 200, 700, 40, 1.0f, false},   {440, 66, 550, 700, 1.0f, false},
            {160, 158, 330, 420, 0.87f, false}, {160, 158, 620, 420, 0.87f, false},
            {150, 96, 830, 709, 0.75f, false},  {150, 50, 900, 120, 1.0f, false},
        };
        for (int i = 0; i < 6; ++i) {
            all.push_back({96, 96, 58.0f, 100.0f + 97.0f * static_cast<float>(i), 0.75f, false});
        }
        for (int i = 0; i < 8; ++i) {
            all.push_back(
                {200, 50, 150.0f + 100.0f * static_cast<float>(i), 30.0f, i % 2 ? 0.7f : 1.0f, false});
        }
        // Centres are 30 apart and the scaled widths are 65.4 and 31.2, so neighbours overlap and
        // blend over one another.
        for (int i = 0; i < 10; ++i) {
            all.push_back(
                {i % 2 ? 52 : 109, 160, 700.0f + 30.0f * static_cast<float>(i), 450.0f, 0.6f, false});
        }
        // Spans x 990 to 1050 and y 730 to 790, past the right and top edges. The next one spans x
        // -92 to 32, leaving 32 columns in view.
        all.push_back({60, 60, 1020, 760, 1.0f, false});
        all.push_back({124, 160, -30, 400, 1.0f, false});
        return all;
    }();
    return placements;
}

// A rounded card with soft edges, or an opaque background.
std::vector<std::uint8_t> picture(const Placement& p) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(p.wide) * p.high * 4);
    const float radius = std::min(p.wide, p.high) / 5.0f;
    for (int y = 0; y < p.high; ++y) {
        for (int x = 0; x < p.wide; ++x) {
            // Distance to an inner rectangle inset by the radius, zero within it. For 96x96 the
            // radius is 19.2: the corner pixel is about 27.2 away, so outside is 8 and alpha 0,
            // while the middle of the left edge is 19.2 away, giving outside 0 and alpha 0.5.
            const float dx = std::max({radius - x, 0.0f, x - (p.wide - 1 - radius)});
            const float dy = std::max({radius - y, 0.0f, y - (p.high - 1 - radius)});
            const float outside = std::sqrt(dx * dx + dy * dy) - radius;
            const float alpha = p.opaque ? 1.0f : std::clamp(0.5f - outside, 0.0f, 1.0f);
            std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * p.wide + x) * 4];
            // Colours are not multiplied by alpha, which is the form SDL_BLENDMODE_BLEND expects.
            px[0] = static_cast<std::uint8_t>(x * 255 / p.wide);
            px[1] = static_cast<std::uint8_t>(y * 255 / p.high);
            px[2] = 160;
            px[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    return rgba;
}

void SpriteMixFrame(benchmark::State& state) {
    bench::OffscreenStage stage;
    SDL_Renderer* sdl = stage.sdl();
    struct Bare {
        SDL_Texture* texture;
        SDL_FRect destination;
    };
    std::vector<Bare> bare;
    auto* scene = engine::Scene::create();
    int scaled = 0;
    int cut = 0;
    for (const Placement& p : mix()) {
        std::vector<std::uint8_t> pixels = picture(p);
        SDL_Texture* texture =
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.wide, p.high);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), p.wide * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const float w = p.wide * p.scale;
        const float h = p.high * p.scale;
        // Turns a centre with y up into a top-left corner with y down: 276x250 at (199, 522)
        // scaled by 0.75 becomes 207x187.5 at (95.5, 152.25).
        bare.push_back({texture, {p.x - w / 2.0f, height - p.y - h / 2.0f, w, h}});
        auto* sprite =
            engine::Sprite::createWithTexture(engine::Texture2D::createWithPixels(p.wide, p.high, pixels));
        sprite->setPosition(engine::Vec2(p.x, p.y));
        sprite->setScale(p.scale);
        scene->addChild(sprite);
        scaled += p.scale != 1.0f ? 1 : 0;
        const SDL_FRect& d = bare.back().destination;
        // Touching an edge does not count: a background ending exactly at 1024 is whole, while the
        // 500-wide picture centred at x 100 starts at -150 and is cut.
        cut += d.x < 0 || d.y < 0 || d.x + d.w > width || d.y + d.h > height ? 1 : 0;
    }
    stage.show(scene);

    bench::sideBySide(
        state, [&] { stage.director->drawScene(); },
        [&] {
            // Both sides draw through the same SDL_Renderer, so the clear colour is set on each
            // run instead of being relied upon.
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            for (const Bare& b : bare) {
                SDL_RenderCopyF(sdl, b.texture, nullptr, &b.destination);
            }
        });
    state.counters["sprites"] = static_cast<double>(bare.size());
    state.counters["scaled"] = scaled;
    state.counters["partly_off"] = cut;
    state.counters["copies"] = static_cast<double>(stage.renderer.drawCounts().copies);
    // Freed while the stage that supplies their renderer still exists.
    for (const Bare& b : bare) {
        SDL_DestroyTexture(b.texture);
    }
}

}  // namespace

// sideBySide reports only the engine's time through SetIterationTime, so manual time is required.
// The two seconds count that time alone; the run itself lasts longer.
BENCHMARK(SpriteMixFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
