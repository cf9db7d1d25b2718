// PCG32 (O'Neill's minimal generator: 64-bit LCG state, XSH-RR output) and the shared source.
#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;

struct SharedSource {
    std::mutex mutex;
    Pcg32 generator{0x5EED};
};

SharedSource& Shared() {
    static SharedSource source;
    return source;
}

uint32_t NextShared() {
    SharedSource& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.generator.NextUInt();
}

}  // namespace

Pcg32::Pcg32(uint64_t seed, uint64_t stream) : increment_((stream << 1u) | 1u) {
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t Pcg32::NextUInt() {
    uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((-rotation) & 31u));
}

uint32_t Pcg32::NextBounded(uint32_t bound) {
    if (bound == 0) return 0;
    // Rejecting the lowest (2^32 mod bound) values leaves a whole number of copies of the range.
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t value = NextUInt();
        if (value >= threshold) return value % bound;
    }
}

void Random::InitState(uint32_t seed) {
    SharedSource& s = Shared();
    std::lock_guard lock(s.mutex);
    s.generator = Pcg32(seed);
}

float Random::Value() {
    // The top 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(NextShared() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint32_t offset;
    {
        SharedSource& s = Shared();
        std::lock_guard lock(s.mutex);
        offset = s.generator.NextBounded(span);
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + offset);
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return min;
    // 24 bits over 2^24 - 1 steps reach both ends exactly.
    float t = static_cast<float>(NextShared() >> 8) * (1.0f / 16777215.0f);
    double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    auto result = static_cast<float>(value);
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

}  // namespace engine
