#include "gameplay/PlatformSeams.h"

#include <map>
#include <random>

#include "engine/input/Input.h"
#include "gameplay/PlatformSeamsControl.h"

// Interim answers until the engine's preference store, random source, input and device
// modules are in; kept in memory for the life of the process.
namespace seams {

namespace {
struct State {
    std::map<std::string, int, std::less<>> Ints;
    std::map<std::string, std::string, std::less<>> Strings;
    std::mt19937_64 Rng{20261222};
    bool Network = true;
    int Flushes = 0;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

int PrefsGetInt(std::string_view key, int fallback) {
    auto it = S().Ints.find(key);
    return it == S().Ints.end() ? fallback : it->second;
}
void PrefsSetInt(std::string_view key, int value) {
    S().Strings.erase(std::string(key));
    S().Ints[std::string(key)] = value;
}
std::string PrefsGetString(std::string_view key, std::string_view fallback) {
    auto it = S().Strings.find(key);
    return it == S().Strings.end() ? std::string(fallback) : it->second;
}
void PrefsSetString(std::string_view key, std::string_view value) {
    S().Ints.erase(std::string(key));
    S().Strings[std::string(key)] = std::string(value);
}
bool PrefsHasKey(std::string_view key) {
    return S().Ints.count(key) > 0 || S().Strings.count(key) > 0;
}
void PrefsDeleteKey(std::string_view key) {
    S().Ints.erase(std::string(key));
    S().Strings.erase(std::string(key));
}
void PrefsSave() { ++S().Flushes; }

int RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(S().Rng);
}
std::array<uint64_t, 2> RandomKey128() { return {S().Rng(), S().Rng()}; }

bool BackKeyReleasedThisFrame() { return engine::Input::BackReleased(); }
int TouchCount() { return engine::Input::TouchCount(); }
bool NetworkReachable() { return S().Network; }

namespace control {
void Reset() {
    S() = State{};
}
void SetNetworkReachable(bool reachable) { S().Network = reachable; }
void Seed(uint64_t seed) { S().Rng.seed(seed); }
int FlushCount() { return S().Flushes; }
}  // namespace control

}  // namespace seams
