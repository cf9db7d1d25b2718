// The game's random numbers. Random is one shared, seeded source: the same seed replays the
// same run, on any machine and standard library, because the generator (PCG32, XSH-RR
// output) is implemented here rather than taken from <random>. Pcg32 is the generator itself,
// for systems that want a stream of their own.
#pragma once

#include <cstdint>

namespace engine {

class Pcg32 {
public:
    // Streams with different numbers never overlap, whatever the seeds.
    explicit Pcg32(uint64_t seed = 0x5EED, uint64_t stream = 54);
    uint32_t NextUInt();
    // Uniform in [0, bound); 0 when bound is 0. Unbiased.
    uint32_t NextBounded(uint32_t bound);

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

class Random {
public:
    // Restarts the shared sequence; the default seed is 0x5EED.
    static void InitState(uint32_t seed);
    // Uniform in [0, 1).
    static float Value();
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform between min and max, both ends included (the order of the two does not matter);
    // min when either is not finite.
    static float Range(float min, float max);
};

}  // namespace engine
