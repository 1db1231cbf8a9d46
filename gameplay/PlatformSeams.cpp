/*
 * Answers the gameplay core's platform calls by handing each one to the engine's preference store,
 * random generator, input or device, and keeps no state of its own, so the store or device that is
 * current at the moment of the call is the one that answers.
 */
#include "gameplay/PlatformSeams.h"

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/random/Random.h"

namespace seams {

int PrefsGetInt(std::string_view key, int fallback) {
    return engine::PlayerPrefs::Current().GetInt(key, fallback);
}
void PrefsSetInt(std::string_view key, int value) {
    engine::PlayerPrefs::Current().SetInt(key, value);
}
std::string PrefsGetString(std::string_view key, std::string_view fallback) {
    return engine::PlayerPrefs::Current().GetString(key, fallback);
}
void PrefsSetString(std::string_view key, std::string_view value) {
    engine::PlayerPrefs::Current().SetString(key, value);
}
bool PrefsHasKey(std::string_view key) { return engine::PlayerPrefs::Current().HasKey(key); }
void PrefsDeleteKey(std::string_view key) { engine::PlayerPrefs::Current().DeleteKey(key); }
void PrefsSave() { engine::PlayerPrefs::Current().Save(); }

int RandomRange(int minInclusive, int maxExclusive) {
    return engine::Random::Shared().Range(minInclusive, maxExclusive);
}
std::array<uint64_t, 2> RandomKey128() {
    const engine::Key128 k = engine::Random::Shared().NewKey();
    // The high half comes first because std::array compares element by element, which orders the
    // keys as 128-bit numbers: {1, 0} sorts after {0, 5}.
    return {k.High, k.Low};
}

bool BackKeyReleasedThisFrame() { return engine::Input::BackReleased(); }
int TouchCount() { return engine::Input::TouchCount(); }
bool NetworkReachable() {
    // Only NotReachable counts as offline; every other answer of the device counts as reachable.
    return engine::Device::Current().GetInternetReachability() !=
           engine::NetworkReachability::NotReachable;
}

}  // namespace seams
