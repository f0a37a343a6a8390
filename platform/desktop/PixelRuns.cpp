/*
 * Draws RGBA pictures quickly by knowing beforehand which stretches of each row are clear, solid
 * or mixed. The constructor scans the alphas once and keeps the runs of all rows in one list, with
 * m_rowStarts telling where each row begins. blend() then skips clear runs, copies solid ones and
 * sends only mixed ones through blendPlain(). The runs hold no pixels, so blend() has to be given
 * the picture that was scanned, and a rectangle that lies within it, since rows are not clipped.
 */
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
    // Sixteen texels a turn; memcpy takes the rest. Of 19 texels (76 bytes), 64 bytes go here and
    // 12 there.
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
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in 16 bits, to blendPlainPixel's very values: the alpha channel
    // as a colour of 255, and the fully clear and fully solid texels chosen afterwards.
    const __m128i zero = _mm_setzero_si128();
    const __m128i solidAlpha = _mm_set1_epi64x(static_cast<long long>(0x00ff000000000000ull));
    const __m128i full = _mm_set1_epi16(255);
    // Two pixels' channels in 16 bits: the texels (their alpha as a colour of 255) weighed by the alpha
    // each has, over the pixels weighed by the rest, each product truncated on its own.
    const auto blendTwo = [&](__m128i texels, __m128i pixels) {
        // Spreads each pixel's alpha over all four of its channels, so that one multiplication
        // weighs them together.
        __m128i alpha = _mm_shufflelo_epi16(texels, _MM_SHUFFLE(3, 3, 3, 3));
        alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i weighed = _mm_or_si128(texels, solidAlpha);
        // A product is at most 255 * 255 = 65025, which still fits 16 unsigned bits. With alpha
        // 128, a texel of 200 over a pixel of 100 gives 25600 >> 8 = 100 plus 12700 >> 8 = 49, so
        // 149.
        const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(pixels, _mm_sub_epi16(full, alpha)), 8);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(weighed, alpha), 8), kept);
    };
    for (; i + 4 <= count; i += 4, source += 16, destination += 16) {
        const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<__m128i*>(destination));
        const __m128i alphas = _mm_srli_epi32(texels, 24);
        const __m128i clear = _mm_cmpeq_epi32(alphas, zero);
        const __m128i solid = _mm_cmpeq_epi32(alphas, _mm_set1_epi32(255));
        // Four clear texels leave the destination as it is, so nothing is written.
        if (_mm_movemask_epi8(clear) == 0xffff) {
            continue;
        }
        const __m128i low = blendTwo(_mm_unpacklo_epi8(texels, zero), _mm_unpacklo_epi8(pixels, zero));
        const __m128i high = blendTwo(_mm_unpackhi_epi8(texels, zero), _mm_unpackhi_epi8(pixels, zero));
        __m128i blended = _mm_packus_epi16(low, high);
        // The shift by 8 turns a solid 255 into 254, and would likewise darken the pixel under a
        // clear texel. Solid texels are therefore taken as they are, and clear ones keep the old
        // pixel.
        blended = _mm_or_si128(_mm_and_si128(solid, texels), _mm_andnot_si128(solid, blended));
        blended = _mm_or_si128(_mm_and_si128(clear, pixels), _mm_andnot_si128(clear, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), blended);
    }
#endif
    // The last one to three pixels, or all of them without SSE2.
    for (; i < count; ++i, source += 4, destination += 4) {
        blendPlainPixel(source, destination);
    }
}

PixelRuns::PixelRuns(const std::uint8_t* rgba, int wide, int high) {
    m_rowStarts.reserve(static_cast<std::size_t>(high) + 1);
    for (int y = 0; y < high; ++y) {
        m_rowStarts.push_back(static_cast<std::uint32_t>(m_runs.size()));
        // Points at the alpha of the row's first texel; rows are taken to follow each other
        // without padding.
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
            // Widths of 3 solid, 5 clear and 12 solid texels become one mixed run ending at 8 and
            // a solid one ending at 20.
            const Kind kept = kind != Mixed && end - x < shortestRun ? Mixed : kind;
            // The size check makes sure that the last run belongs to this row; without it a mixed
            // start would stretch the previous row's run.
            if (kept == Mixed && !m_runs.empty() && m_runs.size() > m_rowStarts.back() &&
                m_runs.back().kind == Mixed) {
                m_runs.back().end = end;
            } else {
                m_runs.push_back({end, kept});
            }
            x = end;
        }
    }
    // One closing entry, so that the last row too ends where the next would start.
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
        // A run stores only its end, which is exclusive, so the first end greater than x marks the
        // run holding column x. With ends 8 and 20, x = 8 finds the second.
        auto run = std::upper_bound(first, last, x, [](int column, const Run& r) { return column < r.end; });
        // The first run may be entered midway, at x; each later one starts where the one before
        // ended, so `start` must be set before `run` moves on.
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
