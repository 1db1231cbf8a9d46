// The sound loader's headers: any bytes give either no clip or a clip of finite, non-negative
// length, with no device open (as in a headless run).

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // No device, so the clip's length comes from the game's own header readers.
    static const int noDevice = ::setenv("SDL_AUDIODRIVER", "none", 1);
    (void)noDevice;
    const auto clip = engine::AudioClip::LoadFromMemory(data, size, "fuzz", "fuzz input");
    if (clip) FUZZ_CHECK(std::isfinite(clip->Length()) && clip->Length() >= 0);
    return 0;
}
