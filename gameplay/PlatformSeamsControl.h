#pragma once
// Lets tests and the scripted driver set what the platform reports (network, random seed).

#include <cstdint>

namespace seams::control {

// Forgets every stored preference and restores the default answers.
void Reset();
void SetNetworkReachable(bool reachable);
void Seed(uint64_t seed);
// How many times the preference store was flushed.
int FlushCount();

}  // namespace seams::control
