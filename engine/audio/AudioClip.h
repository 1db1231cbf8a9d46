#pragma once
// A sound decoded from a WAV or OGG file for the sound device, with its name and length.
// Without a device the clip still knows its name and length, and plays silently.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // Null (and one log line naming the file) when the file is missing or not a sound.
    // The clip is named after the file without its extension.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& file);
    // `origin` names where the bytes came from, for the log.
    static std::shared_ptr<AudioClip> LoadFromMemory(const void* data, size_t size,
                                                     std::string name, std::string_view origin);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Seconds.
    float Length() const { return _length; }
    // The decoded sound, or null when it cannot be heard (no device, or an older one).
    Mix_Chunk* Chunk() const;

private:
    AudioClip(std::string name, float length, Mix_Chunk* chunk, uint64_t generation);

    std::string _name;
    float _length;
    Mix_Chunk* _chunk;
    uint64_t _generation;
};

}  // namespace engine
