/*
 * Hands out 32-bit random numbers from one process-wide generator guarded by a mutex. Each draw
 * asks the installed override first, then seeds the generator from the system if nothing has
 * seeded it yet, then steps it. The C function at the end takes the same path, so a fixed seed
 * governs its callers too.
 */
#include "engine/services/Random.h"

#include <sys/random.h>

#include <mutex>

namespace engine {

namespace {

// PCG32: small, fast and the same on every platform, so a seed replays a run exactly.
class Pcg32 {
public:
    void seed(uint64_t seed) {
        m_state = 0;
        next();
        m_state += seed;
        next();
    }
    uint32_t next() {
        const uint64_t old = m_state;
        m_state = old * 6364136223846793005ull + m_increment;
        const uint32_t shifted = uint32_t(((old >> 18) ^ old) >> 27);
        const uint32_t rotation = uint32_t(old >> 59);
        // Rotates right by 0 to 31. The mask turns a left shift of 32, which would be undefined,
        // into 0 when the rotation is 0.
        return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
    }

private:
    uint64_t m_state = 0;
    uint64_t m_increment = 1442695040888963407ull;
};

struct Source {
    std::mutex mutex;
    Pcg32 generator;
    bool seeded = false;
    std::function<uint32_t()> override;
};

Source& source() {
    static Source instance;
    return instance;
}

}  // namespace

uint32_t random32() {
    auto& s = source();
    std::lock_guard lock(s.mutex);
    // The override runs with the mutex held, so it must not call back into these functions.
    if (s.override) {
        return s.override();
    }
    if (!s.seeded) {
        uint64_t entropy = 0;
        if (::getrandom(&entropy, sizeof entropy, 0) != sizeof entropy) {
            entropy = uint64_t(reinterpret_cast<uintptr_t>(&entropy));
        }
        s.generator.seed(entropy);
        s.seeded = true;
    }
    return s.generator.next();
}

void seedRandom(uint64_t seed) {
    auto& s = source();
    std::lock_guard lock(s.mutex);
    s.generator.seed(seed);
    s.seeded = true;
}

void setRandomSource(std::function<uint32_t()> override) {
    auto& s = source();
    std::lock_guard lock(s.mutex);
    s.override = std::move(override);
}

}  // namespace engine

extern "C" uint32_t arc4random(void) noexcept {
    return engine::random32();
}
