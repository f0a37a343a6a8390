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
        const auto index = static_cast<std::size_t>(std::max(1.0, std::ceil(fraction * n))) - 1;
        return rounded(samples[std::min(index, samples.size() - 1)]);
    };
    return {{"median", rank(0.5)}, {"p95", rank(0.95)}, {"p99", rank(0.99)}, {"max", rank(1.0)}};
}

}  // namespace

void FrameStats::addFrame(double milliseconds) {
    ++m_frames;
    m_slowFrames += milliseconds > slowFrameMs ? 1 : 0;
    m_frozenFrames += milliseconds > frozenFrameMs ? 1 : 0;
}

std::string FrameStats::toJson() const {
    const nlohmann::ordered_json stats = {
        {"frames", m_frames},        {"drawnFrames", m_draws.size()}, {"updateMs", spread(m_updates)},
        {"drawMs", spread(m_draws)}, {"slowFrames", m_slowFrames},    {"frozenFrames", m_frozenFrames},
    };
    return stats.dump();
}

}  // namespace desktop
