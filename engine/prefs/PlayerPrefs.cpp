/*
 * Keeps integers and strings by key in memory and saves them whole as one JSON file. The
 * constructor reads and checks the file, and the entries are taken over only once the whole
 * document has passed; a file that fails is moved aside or left where it is. Setters touch only
 * the map and mark it changed, while Save turns the map into text and hands it to the worker or
 * writes it on the calling thread. An empty _file is the shared sign that nothing may be written.
 * Close makes the last save and ends the worker.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/FrameActivity.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/json/Writer.h"
#include "engine/prefs/FlushWorker.h"

namespace engine {
namespace {

// Not owned: SetCurrent only swaps the pointer, and the destructor of the store it points to sets
// it back to null.
PlayerPrefs* g_current = nullptr;

// What reading the store file found.
struct ReadResult {
    // Zero together with an empty Problem means the whole file was read.
    int Errno = 0;        // of the open or read that failed
    std::string Problem;  // why the file is not read as a store at all
};

// The whole file, when it is a regular file no larger than MAX_FILE_BYTES. A FIFO is opened
// without waiting for a writer, and a device (a link to /dev/zero) is never read from.
ReadResult ReadFile(const std::filesystem::path& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {errno, {}};
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read below.
    if (::fstat(fd, &info) != 0) {
        // Kept before close, which may set errno itself.
        const int statErrno = errno;
        ::close(fd);
        return {statErrno, {}};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {0, "is not a regular file"};
    }
    const auto tooLarge = [] {
        return "is larger than " + std::to_string(PlayerPrefs::MAX_FILE_BYTES) + " bytes";
    };
    if (info.st_size > static_cast<off_t>(PlayerPrefs::MAX_FILE_BYTES)) {
        ::close(fd);
        return {0, tooLarge()};
    }
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal came before any byte was read; the same read is simply made again.
            if (errno == EINTR) continue;
            const int readErrno = errno;
            ::close(fd);
            return {readErrno, {}};
        }
        bytes.append(buffer, static_cast<size_t>(n));
        // The file may grow while it is read.
        if (bytes.size() > PlayerPrefs::MAX_FILE_BYTES) {
            ::close(fd);
            return {0, tooLarge()};
        }
    }
    ::close(fd);
    return {};
}

// Why `document` is not a store, or empty when it is one; fills `entries` as it goes.
template <typename Entries>
std::string ReadStore(const json::SortedValue& document, Entries& entries) {
    if (!document.is_object()) return "the top level is not a JSON object";
    for (const auto& [section, members] : document.items()) {
        // An unknown section refuses the whole store: ToJson writes only these two, so the next
        // save would silently drop anything else.
        if (section != "ints" && section != "strings") return "unknown member \"" + section + "\"";
        if (!members.is_object()) return "\"" + section + "\" is not an object";
    }
    if (const auto ints = document.find("ints"); ints != document.end()) {
        for (const auto& [key, value] : ints->items()) {
            int n = 0;
            if (!json::AsInt(value, n)) return "ints \"" + key + "\" is not a 32-bit integer";
            entries[key] = n;
        }
    }
    if (const auto strings = document.find("strings"); strings != document.end()) {
        for (const auto& [key, value] : strings->items()) {
            std::string text;
            if (!json::AsString(value, text)) return "strings \"" + key + "\" is not a string";
            // The integers are already in the map, so a clash shows up here:
            // {"ints":{"a":1},"strings":{"a":"x"}} is refused, as the map can hold only one value
            // for "a".
            if (entries.contains(key)) return "\"" + key + "\" is both an integer and a string";
            entries[key] = std::move(text);
        }
    }
    return {};
}

}  // namespace

PlayerPrefs::PlayerPrefs() = default;

PlayerPrefs::PlayerPrefs(std::filesystem::path file, PlayerPrefsOptions options)
    : _file(std::move(file)), _options(options) {
    Load();
    // Load needs the path, so it is forgotten only now; from here on Save finds no file and
    // returns. The worker comes last because Load may also have cleared the path.
    if (_options.ReadOnly && !_file.empty()) {
        _file.clear();
        _savesNothing = true;
    }
    if (!_file.empty() && _options.Mode == FlushMode::Background) {
        _worker = std::make_unique<FlushWorker>(_file, _options.Durability, Files());
    }
}

PlayerPrefs::~PlayerPrefs() {
    Close();
    if (g_current == this) g_current = nullptr;
}

PlayerPrefs& PlayerPrefs::Current() {
    if (g_current == nullptr) {
        Log::Error("PlayerPrefs::Current() used before a preference store was opened");
        std::abort();
    }
    return *g_current;
}

bool PlayerPrefs::HasCurrent() { return g_current != nullptr; }

// Hands back the store that was current, so that a caller can put it back later.
PlayerPrefs* PlayerPrefs::SetCurrent(PlayerPrefs* store) {
    PlayerPrefs* previous = g_current;
    g_current = store;
    return previous;
}

void PlayerPrefs::Load() {
    if (_file.empty()) return;

    std::string bytes;
    const ReadResult read = ReadFile(_file, bytes);
    // The path stays set, so the first Save can create the file.
    if (read.Errno == ENOENT) return;  // a first start
    if (read.Errno == EACCES || read.Errno == EPERM) {
        // The player's data may well be fine; it is only out of reach. Writing over it would lose
        // it, so it stays where it is and this session keeps its changes in memory.
        Log::Error("Preference store ", _file.string(),
                   " cannot be read: ", std::strerror(read.Errno),
                   "; it is left in place, starting from defaults and not saving this session");
        _file.clear();
        _savesNothing = true;
        return;
    }
    if (read.Errno != 0) {
        MoveAside(std::string("cannot be read: ") + std::strerror(read.Errno));
        return;
    }
    if (!read.Problem.empty()) {
        MoveAside(read.Problem);
        return;
    }
    std::string parseError;
    std::vector<std::string> duplicates;
    const std::optional<json::SortedValue> document =
        json::ParseSorted(bytes, &parseError, duplicates);
    if (!document) {
        MoveAside("is not JSON: " + parseError);
        return;
    }
    // Filled apart from _entries, because ReadStore may fail halfway and leave part of the store
    // in it.
    std::map<std::string, Entry, std::less<>> entries;
    const std::string shapeError = ReadStore(*document, entries);
    if (!shapeError.empty()) {
        MoveAside("is not a preference store: " + shapeError);
        return;
    }
    if (!duplicates.empty()) {
        std::string names;
        for (size_t i = 0; i < duplicates.size() && i < 3; ++i) {
            // Names at most three keys, each cut to 64 bytes: five duplicates a to e read "a",
            // "b", "c" and 2 more.
            names += (i > 0 ? ", \"" : "\"") + duplicates[i].substr(0, 64) + "\"";
        }
        if (duplicates.size() > 3)
            names += " and " + std::to_string(duplicates.size() - 3) + " more";
        Log::Warning("Preference store ", _file.string(), ": ", names,
                     duplicates.size() == 1 ? " appears" : " appear",
                     " more than once; the later value is kept");
    }
    _entries = std::move(entries);
}

void PlayerPrefs::MoveAside(const std::string& reason) {
    // The path is not cleared here; the constructor does that for a read-only store once Load
    // returns.
    if (_options.ReadOnly) {
        Log::Error("Preference store ", _file.string(), " ", reason,
                   "; it is left in place, starting from defaults");
        return;
    }
    std::error_code error;
    // Takes the first free number, so earlier copies are kept: with .corrupt-1 present the file
    // becomes .corrupt-2. A failed rename ends the search at once, and after 999 taken names error
    // is empty, which picks the other message below.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = _file;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(_file, aside, error);
        // The path stays set after a successful move, so the next save starts a fresh file under
        // the old name.
        if (!error) {
            Log::Error("Preference store ", _file.string(), " ", reason, "; moved aside to ",
                       aside.string(), ", starting from defaults");
            return;
        }
        break;
    }
    // The unreadable file cannot be kept aside: leave it where it is and never write over it.
    Log::Error("Preference store ", _file.string(), " ", reason, "; could not move it aside (",
               error ? error.message() : std::string("too many moved-aside files"),
               "), starting from defaults and not saving this session");
    _file.clear();
    _savesNothing = true;
}

// A key that holds a string gives the default, just like a missing key; nothing is converted.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
    const auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _entries.find(key);
    if (it == _entries.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

// Replaces a string under the same key too, so a key never ends up in both sections of the file.
// Setting an equal value still counts as a change.
void PlayerPrefs::SetInt(std::string_view key, int value) {
    _entries.insert_or_assign(std::string(key), value);
    _changedSinceSave = true;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    _entries.insert_or_assign(std::string(key), std::string(value));
    _changedSinceSave = true;
}

bool PlayerPrefs::HasKey(std::string_view key) const { return _entries.contains(key); }

// Deleting a missing key does not mark the store as changed.
void PlayerPrefs::DeleteKey(std::string_view key) {
    const auto it = _entries.find(key);
    if (it == _entries.end()) return;
    _entries.erase(it);
    _changedSinceSave = true;
}

void PlayerPrefs::DeleteAll() {
    _entries.clear();
    _changedSinceSave = true;
}

std::string PlayerPrefs::ToJson() const {
    std::string text;
    json::Writer out(text, 2);
    out.BeginObject();
    // One pass over the map for each section, and both are written even when empty. With a = 1 and
    // b = "x" the first pass writes a under ints and skips b, the second does the reverse.
    for (const bool ints : {true, false}) {
        out.Key(ints ? "ints" : "strings");
        out.BeginObject();
        for (const auto& [key, entry] : _entries) {
            if (std::holds_alternative<int>(entry) != ints) continue;
            out.Key(key);
            if (ints) {
                out.Int(std::get<int>(entry));
            } else {
                out.String(std::get<std::string>(entry));
            }
        }
        out.EndObject();
    }
    out.EndObject();
    text += '\n';
    return text;
}

void PlayerPrefs::Save() {
    // Cleared before the outcome is known; a failed write is remembered by the flush result
    // instead, which Close looks at.
    _changedSinceSave = false;
    if (_file.empty()) return;
    if (_worker) {
        // The text is made on the calling thread, so the worker gets its own content and never
        // reads _entries.
        _worker->Submit(ToJson());
    } else {
        ++FrameActivity::Current().SavesWritten;
        WriteNow(ToJson());
    }
}

void PlayerPrefs::WriteNow(const std::string& bytes) {
    const WriteResult result = DurableFile::Replace(_file, bytes, _options.Durability, Files());
    if (!result.Ok) Log::Error("Preference store not saved: ", result.Describe());
    _lastSyncSucceeded = result.Ok;
    // Runs only after a write that worked, on the thread that called Save.
    if (result.Ok && _options.AfterWrite) _options.AfterWrite();
}

// Without a worker the write was over when Save returned, so there is nothing to wait for.
bool PlayerPrefs::WaitForFlush() { return _worker ? _worker->Wait() : _lastSyncSucceeded; }

bool PlayerPrefs::LastFlushSucceeded() const {
    return _worker ? _worker->LastSucceeded() : _lastSyncSucceeded;
}

void PlayerPrefs::Close() {
    if (_closed) return;
    _closed = true;
    // With unsaved changes it saves without waiting first; otherwise it waits, and a last write
    // that failed gets one more try. When _file is empty, Save returns without writing.
    if (_changedSinceSave || !WaitForFlush()) Save();
    if (_worker) {
        // The result is kept before the worker goes, since WaitForFlush and LastFlushSucceeded
        // answer from this field once there is no worker.
        _lastSyncSucceeded = _worker->Wait();
        _worker.reset();
    }
}

}  // namespace engine
