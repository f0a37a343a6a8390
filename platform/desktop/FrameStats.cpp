/*
 * Gathers frame times as they come and turns them into one JSON object at the end. Each sample
 * goes into a list of all frames and, depending on whether the frame built a scene, into a
 * narrower one as well. Percentiles are worked out only in toJson(), on sorted copies, so it can
 * be called during a run without disturbing the samples.
 */
#include "desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace desktop {

namespace {

// Milliseconds to the microsecond, so the file stays readable.
double rounded(double milliseconds) {
    return std::round(milliseconds * 1000.0) / 1000.0;
}

// The nearest-rank percentiles of the samples (all 0 without any).
nlohmann::ordered_json spread(std::vector<float> samples) {
    std::sort(samples.begin(), samples.end());
    const auto rank = [&samples](double fraction) {
        if (samples.empty()) {
            return 0.0;
        }
        const auto n = static_cast<double>(samples.size());
        // The rank counts from 1 and the index from 0: of 10 samples the median is the 5th (index
        // 4) and p95 is rank ceil(9.5) = 10 (index 9). The bounds on both sides keep the index
        // inside the list.
        const auto index = static_cast<std::size_t>(std::max(1.0, std::ceil(fraction * n))) - 1;
        return rounded(samples[std::min(index, samples.size() - 1)]);
    };
    return {{"median", rank(0.5)}, {"p95", rank(0.95)}, {"p99", rank(0.99)}, {"max", rank(1.0)}};
}

}  // namespace

void FrameStats::addUpdate(double milliseconds, bool buildsScene) {
    const auto sample = static_cast<float>(milliseconds);
    m_updates.push_back(sample);
    (buildsScene ? m_sceneUpdates : m_steadyUpdates).push_back(sample);
}

void FrameStats::addDraw(double milliseconds, bool buildsScene) {
    const auto sample = static_cast<float>(milliseconds);
    m_draws.push_back(sample);
    if (!buildsScene) {
        m_steadyDraws.push_back(sample);
    }
}

void FrameStats::addFrame(double milliseconds, bool buildsScene, std::size_t frame, double gameTime,
                          const std::function<std::string()>& scene) {
    const auto sample = static_cast<float>(milliseconds);
    m_wholeFrames.push_back(sample);
    if (!buildsScene) {
        m_steadyWholeFrames.push_back(sample);
        // The list is sorted, so its last entry is the one to beat. A frame that only equals it is
        // not taken once the list is full.
        if (m_slowest.size() < slowestNamed || sample > m_slowest.back().milliseconds) {
            if (m_slowest.size() == slowestNamed) {
                m_slowest.pop_back();
            }
            // Goes before the first strictly shorter frame, so among equal times the earlier frame
            // stays ahead.
            const auto at = std::find_if(m_slowest.begin(), m_slowest.end(),
                                         [sample](const NamedFrame& f) { return f.milliseconds < sample; });
            // `scene` is called only here, after the frame has earned its place; without a
            // function the name stays empty.
            m_slowest.insert(at, {frame, gameTime, scene ? scene() : std::string(), sample});
        }
    }
    // The limits are compared with the full double, not the float sample. A frozen frame is a slow
    // one too: 800 ms raises both counts.
    const bool slow = milliseconds > slowFrameMs;
    ++m_frames;
    m_sceneFrames += buildsScene ? 1 : 0;
    m_slowFrames += slow ? 1 : 0;
    m_steadySlowFrames += slow && !buildsScene ? 1 : 0;
    m_frozenFrames += milliseconds > frozenFrameMs ? 1 : 0;
}

std::string FrameStats::toJson() const {
    nlohmann::ordered_json stats = {
        {"frames", m_frames},
        {"drawnFrames", m_draws.size()},
        {"updateMs", spread(m_updates)},
        {"drawMs", spread(m_draws)},
        {"slowFrames", m_slowFrames},
        {"frozenFrames", m_frozenFrames},
        {"sceneFrames", m_sceneFrames},
        {"sceneUpdateMs", spread(m_sceneUpdates)},
        {"steadyUpdateMs", spread(m_steadyUpdates)},
        {"steadySlowFrames", m_steadySlowFrames},
        {"frameMs", spread(m_wholeFrames)},
        {"steadyFrameMs", spread(m_steadyWholeFrames)},
        {"steadyDrawMs", spread(m_steadyDraws)},
        {"slowestSteadyFrames", nlohmann::ordered_json::array()},
    };
    for (const NamedFrame& named : m_slowest) {
        stats["slowestSteadyFrames"].push_back({{"frame", named.frame},
                                                {"time", std::round(named.gameTime * 1000.0) / 1000.0},
                                                {"scene", named.scene},
                                                {"ms", rounded(named.milliseconds)}});
    }
    return stats.dump();
}

}  // namespace desktop
