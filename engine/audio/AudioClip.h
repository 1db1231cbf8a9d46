#pragma once
// A sound decoded from a WAV or OGG file for the sound device, with its name and length.
// Without a device the clip still knows its name and length, and plays silently.
// A streamed clip (long music) is not decoded up front: the mixer reads it from its file as it
// plays, and only one streamed clip is heard at a time.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class AudioClip {
public:
    // Null (and one log line naming the file) when the file is missing or not a sound.
    // The clip is named after the file without its extension.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& file);
    // The same checks, but the sound stays in its file and is decoded while it plays.
    static std::shared_ptr<AudioClip> StreamFromFile(const std::filesystem::path& file);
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
    bool Streamed() const { return _streamed; }
    // The stream of a streamed clip, or null when it cannot be heard.
    _Mix_Music* Music() const;

private:
    AudioClip(std::string name, float length, Mix_Chunk* chunk, uint64_t generation);

    std::string _name;
    float _length;
    Mix_Chunk* _chunk;
    uint64_t _generation;
    bool _streamed = false;
    _Mix_Music* _music = nullptr;
};

}  // namespace engine
