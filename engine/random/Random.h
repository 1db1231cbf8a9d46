#pragma once
// Seedable random numbers: the game's shared generator (seeded once per run, or from --seed so a
// run can be replayed) and independent generators for tools and tests. The same seed gives the
// same sequence on every machine (xoshiro256** with our own range mapping, no std distributions).

#include <array>
#include <cstdint>

#include "engine/random/Key128.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed);

    // The generator game code draws from; main thread only.
    static Random& Shared();
    // Reseeds the shared generator, so everything drawn after is reproducible.
    static void SetSeed(std::uint64_t seed);

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty (max <= min).
    int Range(int minInclusive, int maxExclusive);
    // Uniform float between the two bounds, both included (either order).
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both included.
    float Value();
    // A fresh 128-bit key.
    Key128 NewKey();

private:
    std::array<std::uint64_t, 4> _state{};
};

}  // namespace engine
