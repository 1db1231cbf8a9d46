#pragma once
// The player's preference store: integers and strings by key, kept in memory and written to one
// JSON file by Save(). A save is atomic and durable and, by default, runs on the store's own
// writer thread so that it never stalls a frame. Game code uses it from the main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/DurableFile.h"
#include "engine/prefs/FileOps.h"

namespace engine {

class FlushWorker;

// Background: Save() hands a snapshot to the writer thread and returns at once.
// Synchronous: Save() writes before it returns (tests, tools, a child process without threads).
enum class FlushMode { Background, Synchronous };

struct PlayerPrefsOptions {
    FlushMode Mode = FlushMode::Background;
    engine::Durability Durability = engine::Durability::Fsync;
    // The file-system calls of a save; nullptr is the real ones. Not owned; must outlive the store.
    FileOps* Files = nullptr;
    // Called on the main thread after each synchronous write that worked (in the browser: the
    // data folder goes back to the page's lasting storage).
    std::function<void()> AfterWrite = nullptr;
    // Reads the file and writes nothing to it, nor moves it aside (the data folder is not this
    // process's to write).
    bool ReadOnly = false;
};

class PlayerPrefs {
public:
    // A store that lives in memory only; Save() keeps nothing.
    PlayerPrefs();
    // Opens the store kept in `file`. A missing file is an empty store; a file that cannot be read
    // as a store (not JSON, not a regular file, larger than MAX_FILE_BYTES) is renamed to
    // "<file>.corrupt-<n>", reported in one log line, and the store starts empty. A file the
    // player may not read is left in place, reported in one log line, and nothing is saved
    // this session.
    explicit PlayerPrefs(std::filesystem::path file, PlayerPrefsOptions options = {});
    // Close(): unsaved changes are saved and the last save is waited for.
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // Larger store files are not read.
    static constexpr size_t MAX_FILE_BYTES = 16 * 1024 * 1024;

    // The store the game uses. Calling it before one is installed is a programming error.
    static PlayerPrefs& Current();
    static bool HasCurrent();
    // Installs `store` (not owned; nullptr uninstalls) and returns the previous one.
    static PlayerPrefs* SetCurrent(PlayerPrefs* store);

    // A key holds either an integer or a string; reading it as the other type gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the whole store (the flush). In background mode a later Save() supersedes one that
    // has not started yet. A failed write keeps the old file, logs one line, and the next Save()
    // or Close() writes everything again.
    void Save();
    // Waits for the writer to finish what was handed to it; true when the last write worked.
    bool WaitForFlush();
    bool LastFlushSucceeded() const;
    // Opened on a file, this store writes nothing this session: the file may not be read, or
    // could not be moved aside, or the store was opened read-only.
    bool SavesNothing() const { return _savesNothing; }
    // Saves unsaved changes (or retries a failed save), waits, and stops the writer thread.
    // The store stays usable; later saves are written synchronously.
    void Close();

    const std::filesystem::path& FilePath() const { return _file; }
    // The text Save() writes: {"ints": {...}, "strings": {...}}, keys sorted.
    std::string ToJson() const;

private:
    using Entry = std::variant<int, std::string>;

    void Load();
    void MoveAside(const std::string& reason);
    void WriteNow(const std::string& bytes);

    std::filesystem::path _file;
    PlayerPrefsOptions _options;
    std::map<std::string, Entry, std::less<>> _entries;
    FileOps& Files() const { return _options.Files ? *_options.Files : FileOps::System(); }

    std::unique_ptr<FlushWorker> _worker;
    bool _changedSinceSave = false;
    bool _lastSyncSucceeded = true;
    bool _closed = false;
    bool _savesNothing = false;
};

}  // namespace engine
