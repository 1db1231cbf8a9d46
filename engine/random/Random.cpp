/*
 * Spreads one 64-bit seed over four state words and derives every draw from NextU64, so the number
 * and order of draws decide what follows. Value and the float Range draw once and NewKey twice,
 * while the integer Range draws again whenever it rejects. Shared seeds itself from random_device
 * on first use, and SetSeed then replaces that state.
 */
#include "engine/random/Random.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

Random& Random::Shared() {
    static Random shared(FreshSeed());
    return shared;
}

void Random::SetSeed(std::uint64_t seed) { Shared().Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    // SplitMix64 advances seed through its reference, so each word gets a different value.
    for (auto& word : _state) word = SplitMix64(seed);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as the span from INT_MIN to INT_MAX does not fit an int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-and-shift with rejection of the few low products that would bias the result.
    const std::uint64_t threshold = (0 - span) % span;
    for (;;) {
        const unsigned __int128 product = static_cast<unsigned __int128>(NextU64()) * span;
        // The threshold is 2^64 mod span. For a span of 6 it is 4: a product whose low half is 0
        // to 3 is drawn again, otherwise the high half is the offset, 0 to 5.
        if (static_cast<std::uint64_t>(product) >= threshold) {
            return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 64));
        }
    }
}

float Random::Value() {
    // A float holds 24-bit integers exactly, so the largest draw, 16777215, divides to exactly 1.
    constexpr float STEPS = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(NextU64() >> 40) / STEPS;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float low = std::min(minInclusive, maxInclusive);
    const float high = std::max(minInclusive, maxInclusive);
    const float u = Value();
    // Weighted this way so that even the widest range cannot overflow.
    return std::clamp(low * (1.0f - u) + high * u, low, high);
}

Key128 Random::NewKey() {
    const std::uint64_t high = NextU64();
    return Key128{high, NextU64()};
}

}  // namespace engine
