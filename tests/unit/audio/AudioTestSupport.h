#pragma once
// Helpers for the audio tests: WAV files written on the spot.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace audio_test {

// A mono 16-bit WAV of a 440 Hz tone.
inline std::vector<char> WavBytes(int rate, int frames) {
    std::vector<char> out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 2;
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        const int v = (i * 440 * 2 / rate) % 2 ? 8000 : -8000;  // a square wave
        put(static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF, 2);
    }
    return out;
}

// Writes a WAV of `frames` samples at `rate` into `folder` and returns its path.
inline std::filesystem::path WriteWav(const testing_support::TempFolder& folder,
                                      const std::string& name, int rate, int frames) {
    const std::vector<char> bytes = WavBytes(rate, frames);
    testing_support::TempFolder::WriteFile(folder / name, std::string(bytes.begin(), bytes.end()));
    return folder / name;
}

}  // namespace audio_test
