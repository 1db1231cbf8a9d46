#pragma once
// The few platform services the gameplay core uses (preference store, random numbers, input,
// network reachability), reached through one narrow place so the core never cares which engine
// module answers them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace seams {

// ---- preference store ----
int PrefsGetInt(std::string_view key, int fallback);
void PrefsSetInt(std::string_view key, int value);
std::string PrefsGetString(std::string_view key, std::string_view fallback);
void PrefsSetString(std::string_view key, std::string_view value);
bool PrefsHasKey(std::string_view key);
void PrefsDeleteKey(std::string_view key);
// Makes every write so far durable.
void PrefsSave();

// ---- random numbers ----
// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int RandomRange(int minInclusive, int maxExclusive);
// A fresh random 128-bit key, for shuffling by sorting.
std::array<uint64_t, 2> RandomKey128();

// ---- input and device ----
bool BackKeyReleasedThisFrame();
int TouchCount();
bool NetworkReachable();

}  // namespace seams
