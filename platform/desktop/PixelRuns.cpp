#include "desktop/PixelRuns.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace desktop {

namespace {

// Runs shorter than this are blended with their neighbours: a run of its own costs more than it saves.
constexpr int shortestRun = 8;

// Plain vector moves: glibc's memcpy (rep movsb) of rows set apart by an odd offset was twice as slow.
void copyTexels(std::uint8_t* destination, const std::uint8_t* source, int count) {
    std::size_t bytes = static_cast<std::size_t>(count) * 4;
#if defined(__SSE2__)
    for (; bytes >= 64; bytes -= 64, source += 64, destination += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 48), d);
    }
#endif
    std::memcpy(destination, source, bytes);
}

}  // namespace

void blendPlain(const std::uint8_t* source, std::uint8_t* destination, int count) {
    for (int i = 0; i < count; ++i, source += 4, destination += 4) {
        blendPlainPixel(source, destination);
    }
}

PixelRuns::PixelRuns(const std::uint8_t* rgba, int wide, int high) {
    m_rowStarts.reserve(static_cast<std::size_t>(high) + 1);
    for (int y = 0; y < high; ++y) {
        m_rowStarts.push_back(static_cast<std::uint32_t>(m_runs.size()));
        const std::uint8_t* alpha = rgba + static_cast<std::ptrdiff_t>(y) * wide * 4 + 3;
        const auto kindAt = [&](int x) {
            const std::uint8_t a = alpha[static_cast<std::ptrdiff_t>(x) * 4];
            return a == 0 ? Transparent : a == 255 ? Opaque : Mixed;
        };
        int x = 0;
        while (x < wide) {
            const Kind kind = kindAt(x);
            int end = x + 1;
            while (end < wide && kindAt(end) == kind) {
                ++end;
            }
            const Kind kept = kind != Mixed && end - x < shortestRun ? Mixed : kind;
            if (kept == Mixed && !m_runs.empty() && m_runs.size() > m_rowStarts.back() &&
                m_runs.back().kind == Mixed) {
                m_runs.back().end = end;
            } else {
                m_runs.push_back({end, kept});
            }
            x = end;
        }
    }
    m_rowStarts.push_back(static_cast<std::uint32_t>(m_runs.size()));
}

void PixelRuns::blend(const std::uint8_t* picture, int pitch, int x, int y, int wide, int high,
                      std::uint8_t* destination, int destinationPitch) const {
    const int right = x + wide;
    for (int row = 0; row < high; ++row) {
        const std::uint8_t* from = picture + static_cast<std::ptrdiff_t>(y + row) * pitch;
        std::uint8_t* to = destination + static_cast<std::ptrdiff_t>(row) * destinationPitch;
        const auto first = m_runs.begin() + m_rowStarts[static_cast<std::size_t>(y + row)];
        const auto last = m_runs.begin() + m_rowStarts[static_cast<std::size_t>(y + row) + 1];
        auto run = std::upper_bound(first, last, x, [](int column, const Run& r) { return column < r.end; });
        for (int start = x; run != last && start < right; start = run->end, ++run) {
            const int stop = std::min(run->end, right);
            const std::uint8_t* texels = from + static_cast<std::ptrdiff_t>(start) * 4;
            std::uint8_t* pixels = to + static_cast<std::ptrdiff_t>(start - x) * 4;
            if (run->kind == Opaque) {
                copyTexels(pixels, texels, stop - start);
            } else if (run->kind == Mixed) {
                blendPlain(texels, pixels, stop - start);
            }
        }
    }
}

}  // namespace desktop
