#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>
#if GP_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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

// A device that has played nothing for this long is closed: an open one keeps a mixing thread
// waking some 11 times a second and, with PulseAudio, a stream the server serves as busily,
// even when all it mixes is silence. Card turns come closer than this in play, so it stays
// open there; it closes on a still screen.
constexpr double HOLD_SECONDS = 2.0;

struct DeviceState {
    bool tried = false;
    bool open = false;  // the game has a device: clips are decoded for it
    bool wanted = true;
    bool running = false;  // the device is open now, not closed while nothing plays
    double hold = HOLD_SECONDS;
    SDL_AudioSpec opened{};  // the format the mixer got when it first opened
    double heardAt = 0;      // SDL ticks (seconds) when a sound was last playing or started
    uint64_t reopenings = 0;
    // The music stream while it is silent (volume 0): it stops with the device and starts
    // again where it was when it is turned up.
    _Mix_Music* quietMusic = nullptr;
    bool quietLoop = false;
    double quietPosition = 0;
    int musicVolume = 0;
    bool musicLoop = false;
    _Mix_Music* music = nullptr;
    // Closing waits for SDL's mixing thread to drain (twice its buffer, and with PulseAudio up
    // to the server's next request: 0.26 s and 2 s here), so it is done on a thread of its
    // own. Meanwhile nothing here calls the mixer: what is asked for waits in `waiting` (and
    // music turned up in `musicWanted`) and starts once it has closed, the device opened again.
    struct Closer {
        std::thread thread;
        ~Closer() {
            if (thread.joinable()) thread.join();
        }
    } closer;
    std::atomic<bool> closing{false};
    struct Waiting {
        Mix_Chunk* chunk;
        int volume;
        bool loop;
    };
    std::vector<Waiting> waiting;
    bool musicWanted = false;
    uint64_t generation = 0;
    AudioDevice::Platform platform;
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
    if (!s.running) return false;
    return s.open && h.channel >= 0 && h.channel < static_cast<int>(s.owners.size()) &&
           s.owners[h.channel] == h.token;
}

double Now() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

// Opens SDL's device under the mixer; false, with SDL's reason left in Mix_GetError, if it fails.
bool OpenMixer() {
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, OUTPUT_CHANNELS, BUFFER_SAMPLES) != 0) return false;
    const int channels = Mix_AllocateChannels(MIXER_CHANNELS);
    State().owners.assign(static_cast<size_t>(std::max(channels, 0)), 0);
    State().running = true;
    State().heardAt = Now();
    return true;
}

SDL_AudioSpec MixerFormat() {
    SDL_AudioSpec got{};
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        got.freq = frequency;
        got.format = format;
        got.channels = static_cast<Uint8>(channels);
    }
    return got;
}

// The device closed while nothing played is opened again for a sound. Clips decoded for it
// stay good as long as the mixer gets the same format again; otherwise they go silent.
bool ResumeDevice() {
    DeviceState& s = State();
    if (!s.open) return false;
    if (s.running) return true;
    if (!OpenMixer()) {
        Log::Warning("Sound device not opened again (", Mix_GetError(),
                     "): the game plays silently");
        s.open = false;
        return false;
    }
    ++s.reopenings;
    const SDL_AudioSpec now = MixerFormat();
    if (now.freq != s.opened.freq || now.format != s.opened.format ||
        now.channels != s.opened.channels) {
        Log::Warning(
            "The sound device opened again in another format: sounds loaded before stay "
            "silent");
        ++s.generation;
        s.opened = now;
        s.quietMusic = nullptr;
    }
    return true;
}

int ToMixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Starts a chunk on a free channel of the open device.
AudioHandle StartChunk(Mix_Chunk* chunk, int volume, bool loop) {
    DeviceState& s = State();
    s.heardAt = Now();
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        // Every channel is busy: the oldest sound makes room.
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return {};
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Sound not played: ", Mix_GetError());
        return {};
    }
    const uint64_t token = s.nextToken++;
    if (channel < static_cast<int>(s.owners.size())) s.owners[channel] = token;
    return {channel, token, false};
}

void WakeQuietMusic();

// False while the device is still being closed (and `wait` is false). Once it has closed, the
// closer is joined and what was asked for meanwhile starts, on the device opened again.
bool ClosingDone(bool wait) {
    DeviceState& s = State();
    if (!s.closer.thread.joinable()) return true;
    if (!wait && s.closing.load()) return false;
    s.closer.thread.join();
    std::vector<DeviceState::Waiting> waiting;
    waiting.swap(s.waiting);
    const bool music = std::exchange(s.musicWanted, false);
    if (waiting.empty() && !music) return true;
    const uint64_t generation = s.generation;
    if (!ResumeDevice() || s.generation != generation) return true;
    for (const DeviceState::Waiting& w : waiting) StartChunk(w.chunk, w.volume, w.loop);
    if (music) WakeQuietMusic();
    return true;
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

// SDL tries PulseAudio first, and ALSA's default device leads there too (through ALSA's
// PulseAudio plugin), as does sndio with no sndiod to serve it (it falls back to ALSA). Where no
// server can answer, those are left out of the drivers SDL tries (unless the player named drivers
// with SDL_AUDIODRIVER): a failed try keeps libpulse and the dozen libraries it brings (sndfile and
// its codecs, dbus, systemd) mapped, some 2.7 MB. The hint holds only for this opening (it is reset
// after it): a server started later is tried at the next. False when no driver is left to try.
bool LeaveOutAnUnreachablePulse() {
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER)) return true;  // named by the player
    const auto env = [](const char* name) -> const char* { return SDL_getenv(name); };
    const auto exists = [](const std::string& path) { return access(path.c_str(), F_OK) == 0; };
    const bool pulse = PulseServerMayAnswer(env, exists);
    std::vector<std::string> devSnd;
    if (!pulse) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error))
            devSnd.push_back(entry.path().filename().string());
    }
    std::vector<std::string> compiled;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) compiled.emplace_back(SDL_GetAudioDriver(i));
    const std::optional<std::string> drivers =
        AudioDriversToTry(compiled, pulse, pulse || SoundCardPresent(devSnd),
                          pulse || PipeWireServerMayAnswer(env, exists));
    if (!drivers) return true;
    if (drivers->empty()) return false;
    Log::Debug("No PulseAudio server to reach: the sound drivers tried are ", *drivers);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers->c_str());
    return true;
}

}  // namespace

bool PulseServerMayAnswer(const std::function<const char*(const char*)>& env,
                          const std::function<bool(const std::string&)>& exists) {
    if (const char* servers = env("PULSE_SERVER"); servers && *servers) {
        // Servers separated by spaces, each perhaps behind a "{machine}" prefix: a local socket
        // answers when it exists; anything else (tcp:, a host name) may.
        std::istringstream list(servers);
        for (std::string server; list >> server;) {
            if (server.front() == '{') {
                const size_t close = server.find('}');
                server = close == std::string::npos ? std::string() : server.substr(close + 1);
            }
            if (server.empty()) continue;
            if (server.rfind("unix:", 0) == 0) server = server.substr(5);
            if (server.front() != '/' || exists(server)) return true;
        }
        return false;
    }
    std::vector<std::string> sockets;
    if (const char* runtime = env("PULSE_RUNTIME_PATH"); runtime && *runtime)
        sockets.push_back(std::string(runtime) + "/native");
    if (const char* xdg = env("XDG_RUNTIME_DIR"); xdg && *xdg)
        sockets.push_back(std::string(xdg) + "/pulse/native");
    sockets.push_back("/run/user/" + std::to_string(getuid()) + "/pulse/native");
    sockets.push_back("/run/pulse/native");  // a server for the whole system
    for (const std::string& socket : sockets) {
        if (exists(socket)) return true;
    }
    // With no socket the client library starts a daemon of its own where one is installed.
    return exists("/usr/bin/pulseaudio") || exists("/usr/local/bin/pulseaudio");
}

bool PipeWireServerMayAnswer(const std::function<const char*(const char*)>& env,
                             const std::function<bool(const std::string&)>& exists) {
    const char* remote = env("PIPEWIRE_REMOTE");
    const std::string name = remote && *remote ? remote : "pipewire-0";
    if (name.front() == '/') return exists(name);
    std::vector<std::string> folders;
    for (const char* variable : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
        if (const char* folder = env(variable); folder && *folder) folders.emplace_back(folder);
    }
    folders.push_back("/run/user/" + std::to_string(getuid()));
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return exists(folder + "/" + name); });
}

bool SoundCardPresent(const std::vector<std::string>& devSndNames) {
    return std::any_of(devSndNames.begin(), devSndNames.end(), [](const std::string& name) {
        return name.rfind("pcmC", 0) == 0 && name.size() > 4 && name.back() == 'p';
    });
}

std::optional<std::string> AudioDriversToTry(const std::vector<std::string>& compiled,
                                             bool pulseMayAnswer, bool soundCard,
                                             bool pipeWireMayAnswer) {
    if (pulseMayAnswer) return std::nullopt;
    std::string list;
    for (const std::string& name : compiled) {
        if (name == "pulseaudio" || name == "dummy" || name == "disk") continue;
        if ((name == "alsa" || name == "sndio") && !soundCard) continue;
        if (name == "pipewire" && !pipeWireMayAnswer) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

bool AudioDevice::EnsureOpen() {
    DeviceState& s = State();
    // A device closed while nothing played opens again: decoding a clip needs it.
    if (s.tried || !s.wanted) return s.open && ClosingDone(true) && ResumeDevice();
    s.tried = true;
#if GP_ALSA
    snd_lib_error_set_handler(AlsaToDebugLog);
#endif
    const bool chosen =
        s.platform.ChooseDriver ? s.platform.ChooseDriver() : LeaveOutAnUnreachablePulse();
    if (!chosen) {
        Log::Warning(
            "No sound device (no PulseAudio server, and no other driver): the game "
            "plays silently");
        return false;
    }
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        Log::Warning("No sound device (", SDL_GetError(), "): the game plays silently");
        return false;
    }
    if (!OpenMixer()) {
        Log::Warning("No sound device (", Mix_GetError(), "): the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    s.opened = MixerFormat();
    s.open = true;
    ++s.generation;
    return true;
}

void AudioDevice::SetPlatform(Platform platform) { State().platform = std::move(platform); }

bool AudioDevice::IsOpen() { return State().open; }

void AudioDevice::SetWanted(bool wanted) {
    if (!wanted) Close();
    State().wanted = wanted;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    // What waited for a device being closed is not wanted any more.
    s.waiting.clear();
    s.musicWanted = false;
    ClosingDone(true);
    if (s.open || s.running) {
        if (s.running) {
            Mix_HaltMusic();
            Mix_HaltChannel(-1);
            Mix_CloseAudio();
        }
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.running = false;
    s.tried = false;
    s.owners.clear();
    s.streamOwner = 0;
    s.quietMusic = nullptr;
    s.music = nullptr;
}

bool AudioDevice::IsRunning() { return State().running; }

bool AudioDevice::IsClosing() { return State().closing.load(); }

void AudioDevice::SetHoldSeconds(double seconds) {
    State().hold = seconds >= 0 ? seconds : HOLD_SECONDS;
}

uint64_t AudioDevice::Reopenings() { return State().reopenings; }

double AudioDevice::CloseWhenSilent() {
    DeviceState& s = State();
    // A sound asked for while the device closes starts as soon as it has: looked at again soon.
    constexpr double CLOSING_CHECK_SECONDS = 0.01;
    if (!ClosingDone(false)) {
        return s.waiting.empty() && !s.musicWanted ? std::numeric_limits<double>::infinity()
                                                   : CLOSING_CHECK_SECONDS;
    }
    if (!s.running) return std::numeric_limits<double>::infinity();
    const double now = Now();
    const bool music = Mix_PlayingMusic() != 0;
    const bool effects = Mix_Playing(-1) > 0;
    if (effects || (music && s.musicVolume > 0)) {
        s.heardAt = now;
        // Only music played over and over: nothing falls silent by itself, only when the game
        // stops or turns down the music, in a frame that asks again. Asked again within the
        // hold, a still screen with music on ran three frames a second for it.
        if (!effects && s.musicLoop) return std::numeric_limits<double>::infinity();
        return s.hold;
    }
    if (now - s.heardAt < s.hold) return s.hold - (now - s.heardAt);
    if (music && s.streamOwner != 0) {
        // Playing at volume 0 (music switched off): kept where it is, started again when heard.
        s.quietMusic = s.music;
        s.quietLoop = s.musicLoop;
        const double at = Mix_GetMusicPosition(s.music);
        s.quietPosition = at > 0 ? at : 0;
    }
    const uint64_t quietOwner = s.quietMusic ? s.streamOwner : 0;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    s.running = false;
    s.owners.assign(s.owners.size(), 0);
    s.streamOwner = quietOwner;  // its handle still stands for it
    if (!s.platform.CloseOnThread) {
        // No threads (the web page), and no mixing thread to drain: the output closes at once.
        Mix_CloseAudio();
        return std::numeric_limits<double>::infinity();
    }
    s.closing = true;
    s.closer.thread = std::thread([] {
        Mix_CloseAudio();
        State().closing = false;
    });
    return std::numeric_limits<double>::infinity();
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
    if (!ClosingDone(false)) {
        // Heard once the device has closed and opened again, a few frames from now.
        s.waiting.push_back({chunk, ToMixVolume(volume), loop});
        return {};
    }
    if (!ResumeDevice()) return {};
    return StartChunk(chunk, ToMixVolume(volume), loop);
}

AudioHandle AudioDevice::PlayStream(_Mix_Music* music, float volume, bool loop) {
    DeviceState& s = State();
    if (!music || !s.open) return {};
    s.quietMusic = nullptr;
    s.music = music;
    s.musicLoop = loop;
    s.musicVolume = ToMixVolume(volume);
    // Music at volume 0 need not wake a closed device: it starts when it is turned up. Music
    // asked for while the device closes starts once it has.
    const bool closing = !ClosingDone(false);
    if ((s.musicVolume == 0 && !s.running) || closing) {
        s.quietMusic = music;
        s.quietLoop = loop;
        s.quietPosition = 0;
        s.musicWanted = closing && s.musicVolume > 0;
        s.streamOwner = s.nextToken++;
        return {-1, s.streamOwner, true};
    }
    if (!ResumeDevice()) return {};
    s.heardAt = Now();
    Mix_HaltMusic();
    Mix_VolumeMusic(s.musicVolume);
    if (Mix_PlayMusic(music, loop ? -1 : 1) < 0) {
        Log::Warning("Music not played: ", Mix_GetError());
        return {};
    }
    Mix_VolumeMusic(s.musicVolume);
    s.streamOwner = s.nextToken++;
    return {-1, s.streamOwner, true};
}

namespace {

// The music stream kept quiet while the device was closed starts again, where it was.
void WakeQuietMusic() {
    DeviceState& s = State();
    _Mix_Music* music = s.quietMusic;
    if (!music) return;
    if (s.closing.load()) {
        s.musicWanted = true;
        return;
    }
    const uint64_t owner = s.streamOwner;
    const double position = s.quietPosition;
    const uint64_t generation = s.generation;
    s.quietMusic = nullptr;
    if (!ResumeDevice() || s.generation != generation) return;
    s.heardAt = Now();
    Mix_VolumeMusic(s.musicVolume);
    if (Mix_PlayMusic(music, s.quietLoop ? -1 : 1) < 0) {
        Log::Warning("Music not played: ", Mix_GetError());
        return;
    }
    if (position > 0) Mix_SetMusicPosition(position);
    s.streamOwner = owner;
}

}  // namespace

void AudioDevice::Stop(AudioHandle handle) {
    if (!Owns(handle)) return;
    if (handle.music) {
        if (State().running) Mix_HaltMusic();
        State().streamOwner = 0;
        State().quietMusic = nullptr;
        State().musicWanted = false;
    } else {
        Mix_HaltChannel(handle.channel);
    }
}

void AudioDevice::SetVolume(AudioHandle handle, float volume) {
    if (!Owns(handle)) return;
    if (handle.music) {
        DeviceState& s = State();
        s.musicVolume = ToMixVolume(volume);
        if (s.quietMusic) {
            if (s.musicVolume > 0) WakeQuietMusic();
        } else {
            Mix_VolumeMusic(s.musicVolume);
        }
    } else {
        Mix_Volume(handle.channel, ToMixVolume(volume));
    }
}

void AudioDevice::Pause(AudioHandle handle, bool paused) {
    if (!Owns(handle)) return;
    if (handle.music) {
        if (State().quietMusic) return;  // not playing now: nothing to pause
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
    if (handle.music && State().quietMusic) return true;
    return handle.music ? Mix_PlayingMusic() != 0 : Mix_Playing(handle.channel) != 0;
}

}  // namespace engine
