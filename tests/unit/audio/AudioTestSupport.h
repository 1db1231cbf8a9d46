#pragma once
// Helpers for the audio tests: WAV files written on the spot, a recorder of played sounds, and
// a scratch folder.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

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

class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        _path = std::filesystem::temp_directory_path() / ("gp-audio-" + tag);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() { std::filesystem::remove_all(_path); }
    std::filesystem::path Write(const std::string& name, const std::vector<char>& bytes) const {
        std::ofstream(_path / name, std::ios::binary).write(bytes.data(), bytes.size());
        return _path / name;
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Collects every sound request while it lives.
class PlayRecorder {
public:
    PlayRecorder() {
        _previous = engine::AudioDevice::SetRecorder(
            [this](const engine::AudioPlay& play) { Plays.push_back(play); });
    }
    ~PlayRecorder() { engine::AudioDevice::SetRecorder(std::move(_previous)); }
    std::vector<engine::AudioPlay> Plays;

private:
    engine::AudioDevice::Recorder _previous;
};

}  // namespace audio_test
