#pragma once
// The sound output shared by every audio source: opened once, on first use. With no device
// (none present, or a driver that fails) the game plays on silently after one log line.
// A recorder can watch every sound requested, audible or not (tests, the scripted driver).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// One request to play a sound, as a source received it.
struct AudioPlay {
    std::string clip;    // the clip's name
    float volume = 1;    // the source's volume times the request's scale
    std::string source;  // path of the source's object
    bool muted = false;  // the source was muted: nothing was heard
    bool loop = false;
    bool oneShot = false;   // PlayOneShot rather than Play
    bool streamed = false;  // read from its file as it plays, not decoded up front
};

// A sound playing on a mixer channel (or the mixer's one music stream); stale once the channel
// plays something else.
struct AudioHandle {
    int channel = -1;
    uint64_t token = 0;
    bool music = false;
};

// Whether a PulseAudio server may answer, from what a client would look for: PULSE_SERVER's
// servers (a socket path that does not exist answers no; a network address may), else the
// usual sockets, else a daemon that the client library would start. `env` reads a variable
// (nullptr when unset), `exists` a path. libpulse cannot be unloaded once loaded: a driver
// tried where no server answers leaves it and the libraries it brings mapped for good.
bool PulseServerMayAnswer(const std::function<const char*(const char*)>& env,
                          const std::function<bool(const std::string&)>& exists);
// Whether a PipeWire server may answer: its socket (PIPEWIRE_REMOTE, else pipewire-0) in
// PIPEWIRE_RUNTIME_DIR, XDG_RUNTIME_DIR or the user's runtime folder.
bool PipeWireServerMayAnswer(const std::function<const char*(const char*)>& env,
                             const std::function<bool(const std::string&)>& exists);
// Whether the names in /dev/snd include a playback device of a sound card (pcmC0D0p, ...).
bool SoundCardPresent(const std::vector<std::string>& devSndNames);
// The audio drivers SDL is to try, in its order, as a comma-separated list: none named
// (nullopt, SDL tries its own order) while a PulseAudio server may answer; otherwise without
// PulseAudio, without ALSA and sndio when there is no sound card either (ALSA's default device
// then leads to PulseAudio too, through its plugin, and sndio with no card falls back to ALSA),
// without PipeWire where its server cannot answer, and without the drivers SDL only takes when
// named (dummy, disk). An empty list: nothing is left to try.
std::optional<std::string> AudioDriversToTry(const std::vector<std::string>& compiled,
                                             bool pulseMayAnswer, bool soundCard,
                                             bool pipeWireMayAnswer);

class AudioDevice {
public:
    // How the platform's sound output is reached, set at its start (before the first sound).
    struct Platform {
        // Prepares SDL's choice of driver before the device opens; false: no driver to try.
        // Empty: the desktop's, which leaves out a sound server that cannot answer.
        std::function<bool()> ChooseDriver;
        // The output drains and closes on a thread of its own; without threads, at once.
        bool CloseOnThread = true;
    };
    static void SetPlatform(Platform platform);

    // Opens the device the first time; false when there is none (reported once).
    static bool EnsureOpen();
    static bool IsOpen();
    // Off: no device is opened at all (a run that wants no sound, such as a simulation without
    // a window), and nothing is logged for it; the clips still know their lengths. On again:
    // the next use opens the device.
    static void SetWanted(bool wanted);
    // Stops every sound and closes the device; the next use opens it again.
    static void Close();
    // Closes the device once nothing has been heard for a while (music at volume 0 counts as
    // nothing), keeping what it needs to open it again for the next sound; to be called now and
    // then (after each frame). Returns the seconds after which it wants to be asked again
    // (infinity when the device is closed).
    static double CloseWhenSilent();
    // The device is open now (not closed for the silence).
    static bool IsRunning();
    // Being closed, on a thread of its own (SDL waits there for its mixing thread to drain):
    // a sound asked for meanwhile starts once it has closed and opened again, at the next
    // CloseWhenSilent or use of the device.
    static bool IsClosing();
    // How long a silence lasts before the device closes (2 s; a negative value restores that).
    static void SetHoldSeconds(double seconds);
    // How many times the device was opened again after a silence.
    static uint64_t Reopenings();
    // Bumped by every opening: clips decoded for an earlier device are silent.
    static uint64_t Generation();

    using Recorder = std::function<void(const AudioPlay&)>;
    // Installs the recorder (an empty one removes it); returns the previous one.
    static Recorder SetRecorder(Recorder recorder);
    static void Record(const AudioPlay& play);

    // Starts a decoded chunk at a volume in [0, 1]; an empty handle without a device.
    static AudioHandle Play(Mix_Chunk* chunk, float volume, bool loop);
    // Starts a streamed sound on the music stream, in place of the one there.
    static AudioHandle PlayStream(_Mix_Music* music, float volume, bool loop);
    static void Stop(AudioHandle handle);
    static void SetVolume(AudioHandle handle, float volume);
    static void Pause(AudioHandle handle, bool paused);
    // The channel still plays this sound.
    static bool IsActive(AudioHandle handle);
};

}  // namespace engine
