#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

uint32_t ReadLE(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Why a file is refused before SDL reads it, or empty. Only WAV and Ogg Vorbis are handed over:
// a mixer built with more decoders would try any other format on its own. SDL allocates what a
// WAV chunk's header claims, so an 86-byte file that claims a 4 GB data chunk would take 4 GB:
// each chunk must fit in the bytes there are. SDL reads a WAV that begins with "RIFF", its
// chunks after the form type "WAVE", and also one that begins with "WAVE" itself, its chunks
// right after it.
std::string SoundHeaderProblem(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto startsWith = [&](const char* magic) {
        return size >= 4 && std::memcmp(bytes, magic, 4) == 0;
    };
    size_t at = 0;
    if (startsWith("RIFF")) {
        at = 12;
    } else if (startsWith("WAVE")) {
        at = 4;
    } else if (startsWith("OggS")) {
        return {};
    } else {
        return "neither WAV nor Ogg Vorbis";
    }
    while (at + 8 <= size) {
        const uint64_t length = ReadLE(bytes + at + 4, 4);
        if (length > size - at - 8) {
            return "its '" + std::string(reinterpret_cast<const char*>(bytes + at), 4) +
                   "' chunk claims " + std::to_string(length) + " bytes and " +
                   std::to_string(size - at - 8) + " follow";
        }
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return {};
}

// Length of a WAV file from its header (SDL reads it without a device).
std::optional<float> WavLength(const void* data, size_t size) {
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) return std::nullopt;
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    if (frameBytes <= 0 || wavFormat.freq <= 0) return std::nullopt;
    return static_cast<float>(length / frameBytes) / static_cast<float>(wavFormat.freq);
}

// Length of an Ogg Vorbis file: the last page's sample position over the sample rate.
std::optional<float> OggLength(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size < 64 || std::memcmp(bytes, "OggS", 4) != 0) return std::nullopt;
    // The identification header: "\x01vorbis", version (4), channels (1), rate (4).
    const size_t searchEnd = std::min<size_t>(size - 16, 512);
    uint32_t rate = 0;
    for (size_t i = 0; i < searchEnd; ++i) {
        if (std::memcmp(bytes + i, "\x01vorbis", 7) == 0) {
            rate = ReadLE(bytes + i + 12, 4);
            break;
        }
    }
    if (rate == 0) return std::nullopt;
    for (size_t i = size - 27; i > 0; --i) {
        if (std::memcmp(bytes + i, "OggS", 4) == 0) {
            const uint64_t granule =
                ReadLE(bytes + i + 6, 4) | (static_cast<uint64_t>(ReadLE(bytes + i + 10, 4)) << 32);
            return static_cast<float>(static_cast<double>(granule) / rate);
        }
    }
    return std::nullopt;
}

float ChunkLength(const Mix_Chunk* chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0) return 0;
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return frameBytes > 0 ? static_cast<float>(chunk->alen / frameBytes) / frequency : 0;
}

}  // namespace

AudioClip::AudioClip(std::string name, float length, Mix_Chunk* chunk, uint64_t generation)
    : _name(std::move(name)), _length(length), _chunk(chunk), _generation(generation) {}

AudioClip::~AudioClip() {
    if (_chunk) Mix_FreeChunk(_chunk);
    if (_music) Mix_FreeMusic(_music);
}

Mix_Chunk* AudioClip::Chunk() const {
    return AudioDevice::IsOpen() && _generation == AudioDevice::Generation() ? _chunk : nullptr;
}

_Mix_Music* AudioClip::Music() const {
    return AudioDevice::IsOpen() && _generation == AudioDevice::Generation() ? _music : nullptr;
}

namespace {

// The whole file, through SDL's file layer (which also reads from an app bundle on phones); to
// be freed with SDL_free. Null, with one line naming the file, when it cannot be read.
void* ReadSoundFile(const std::filesystem::path& file, size_t& size) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        Log::Error("Cannot open sound ", file.string(), ": ", SDL_GetError());
        return nullptr;
    }
    void* data = SDL_LoadFile_RW(rw, &size, 1);
    if (!data) Log::Error("Cannot read sound ", file.string(), ": ", SDL_GetError());
    return data;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::StreamFromFile(const std::filesystem::path& file) {
    // The whole file is read once to check it and learn its length, then let go.
    std::optional<float> length;
    {
        size_t size = 0;
        void* data = ReadSoundFile(file, size);
        if (!data) return nullptr;
        if (const std::string problem = SoundHeaderProblem(data, size); !problem.empty()) {
            Log::Error("Bad sound ", file.string(), ": ", problem);
            SDL_free(data);
            return nullptr;
        }
        length = WavLength(data, size);
        if (!length) length = OggLength(data, size);
        SDL_free(data);
    }
    if (!length) {
        Log::Error("Bad sound ", file.string(), ": neither WAV nor Ogg Vorbis");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(file.stem().string(), *length, nullptr, 0));
    clip->_streamed = true;
    if (AudioDevice::EnsureOpen()) {
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        clip->_music = rw ? Mix_LoadMUS_RW(rw, /*freesrc=*/1) : nullptr;
        if (!clip->_music) {
            Log::Error("Bad sound ", file.string(), ": ", rw ? Mix_GetError() : SDL_GetError());
            return nullptr;
        }
        clip->_generation = AudioDevice::Generation();
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& file) {
    size_t size = 0;
    void* data = ReadSoundFile(file, size);
    if (!data) return nullptr;
    auto clip = LoadFromMemory(data, size, file.stem().string(), file.string());
    SDL_free(data);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(const void* data, size_t size,
                                                     std::string name, std::string_view origin) {
    if (const std::string problem = SoundHeaderProblem(data, size); !problem.empty()) {
        Log::Error("Bad sound ", origin, ": ", problem);
        return nullptr;
    }
    if (AudioDevice::EnsureOpen()) {
        Mix_Chunk* chunk =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), /*freesrc=*/1);
        if (!chunk) {
            Log::Error("Bad sound ", origin, ": ", Mix_GetError());
            return nullptr;
        }
        const float length = ChunkLength(chunk);
        return std::shared_ptr<AudioClip>(
            new AudioClip(std::move(name), length, chunk, AudioDevice::Generation()));
    }
    std::optional<float> length = WavLength(data, size);
    if (!length) length = OggLength(data, size);
    if (!length) {
        Log::Error("Bad sound ", origin, ": neither WAV nor Ogg Vorbis");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), *length, nullptr, 0));
}

}  // namespace engine
