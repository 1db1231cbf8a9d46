#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if GP_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Every clip is mono at 22050 Hz and nothing is panned, so the mixer works in that format: the
// music streams without a channel conversion, effects load at half the size stereo would take,
// and the mixing is half the work. Where the sound card wants stereo, SDL spreads the one
// channel over both.
constexpr int FREQUENCY = 22050;
constexpr int OUTPUT_CHANNELS = 1;
// 2048 samples are 93 ms: the mixing thread wakes about 11 times a second instead of 22, which
// halves what the playing music costs while nothing else happens. The price is up to 46 ms more
// before a sound is heard, under half of a card's 0.16 s turn.
constexpr int BUFFER_SAMPLES = 2048;
constexpr int MIXER_CHANNELS = 32;

struct DeviceState {
    bool tried = false;
    bool open = false;
    uint64_t generation = 0;
    uint64_t nextToken = 1;
    std::vector<uint64_t> owners;  // token of the sound each channel was last given
    uint64_t streamOwner = 0;      // token of the sound the music stream was last given
    AudioDevice::Recorder recorder;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

bool Owns(AudioHandle h) {
    const DeviceState& s = State();
    if (h.music) return s.open && h.token != 0 && s.streamOwner == h.token;
    return s.open && h.channel >= 0 && h.channel < static_cast<int>(s.owners.size()) &&
           s.owners[h.channel] == h.token;
}

int ToMixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

#if GP_ALSA
// ALSA writes its complaints straight to standard error (a machine without a sound card gets
// a dozen lines on every start); they go to the debug log instead, and the one line below says
// what matters.
void AlsaToDebugLog(const char* file, int line, const char* function, int error, const char* format,
                    ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    Log::Debug("ALSA ", file, ":", line, " (", function, ") ", message, error ? ": " : "",
               error ? snd_strerror(error) : "");
}
#endif

}  // namespace

bool AudioDevice::EnsureOpen() {
    DeviceState& s = State();
    if (s.tried) return s.open;
    s.tried = true;
#if GP_ALSA
    snd_lib_error_set_handler(AlsaToDebugLog);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound device (", SDL_GetError(), "): the game plays silently");
        return false;
    }
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, OUTPUT_CHANNELS, BUFFER_SAMPLES) != 0) {
        Log::Warning("No sound device (", Mix_GetError(), "): the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    const int channels = Mix_AllocateChannels(MIXER_CHANNELS);
    s.owners.assign(static_cast<size_t>(std::max(channels, 0)), 0);
    s.open = true;
    ++s.generation;
    return true;
}

bool AudioDevice::IsOpen() { return State().open; }

void AudioDevice::Close() {
    DeviceState& s = State();
    if (s.open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.tried = false;
    s.owners.clear();
    s.streamOwner = 0;
}

uint64_t AudioDevice::Generation() { return State().generation; }

AudioDevice::Recorder AudioDevice::SetRecorder(Recorder recorder) {
    Recorder previous = std::move(State().recorder);
    State().recorder = std::move(recorder);
    return previous;
}

void AudioDevice::Record(const AudioPlay& play) {
    // Copied: the recorder may replace itself.
    if (Recorder r = State().recorder) r(play);
}

AudioHandle AudioDevice::Play(Mix_Chunk* chunk, float volume, bool loop) {
    DeviceState& s = State();
    if (!chunk || !s.open) return {};
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        // Every channel is busy: the oldest sound makes room.
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return {};
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Sound not played: ", Mix_GetError());
        return {};
    }
    const uint64_t token = s.nextToken++;
    if (channel < static_cast<int>(s.owners.size())) s.owners[channel] = token;
    return {channel, token, false};
}

AudioHandle AudioDevice::PlayStream(_Mix_Music* music, float volume, bool loop) {
    DeviceState& s = State();
    if (!music || !s.open) return {};
    Mix_HaltMusic();
    Mix_VolumeMusic(ToMixVolume(volume));
    if (Mix_PlayMusic(music, loop ? -1 : 1) < 0) {
        Log::Warning("Music not played: ", Mix_GetError());
        return {};
    }
    Mix_VolumeMusic(ToMixVolume(volume));
    s.streamOwner = s.nextToken++;
    return {-1, s.streamOwner, true};
}

void AudioDevice::Stop(AudioHandle handle) {
    if (!Owns(handle)) return;
    if (handle.music) {
        Mix_HaltMusic();
        State().streamOwner = 0;
    } else {
        Mix_HaltChannel(handle.channel);
    }
}

void AudioDevice::SetVolume(AudioHandle handle, float volume) {
    if (!Owns(handle)) return;
    if (handle.music) {
        Mix_VolumeMusic(ToMixVolume(volume));
    } else {
        Mix_Volume(handle.channel, ToMixVolume(volume));
    }
}

void AudioDevice::Pause(AudioHandle handle, bool paused) {
    if (!Owns(handle)) return;
    if (handle.music) {
        if (paused) {
            Mix_PauseMusic();
        } else {
            Mix_ResumeMusic();
        }
    } else if (paused) {
        Mix_Pause(handle.channel);
    } else {
        Mix_Resume(handle.channel);
    }
}

bool AudioDevice::IsActive(AudioHandle handle) {
    if (!Owns(handle)) return false;
    return handle.music ? Mix_PlayingMusic() != 0 : Mix_Playing(handle.channel) != 0;
}

}  // namespace engine
