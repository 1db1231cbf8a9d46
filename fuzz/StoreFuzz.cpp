// The preference store's loader, on a real file: a file it reads is written back as a store that
// reads back the same; a file it refuses is moved aside with its bytes kept.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One folder per process, removed at exit; kept for the whole run, never destroyed before that.
std::filesystem::path* g_folder = nullptr;

const std::filesystem::path& Folder() {
    if (g_folder == nullptr) {
        g_folder =
            new std::filesystem::path(std::filesystem::temp_directory_path() /
                                      ("ghost-pairs-store-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*g_folder);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(*g_folder, error);
        });
    }
    return *g_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto file = Folder() / "prefs.json";
    const auto aside = Folder() / "prefs.json.corrupt-1";
    std::filesystem::remove(aside);
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
    const engine::PlayerPrefsOptions options{engine::FlushMode::Synchronous,
                                             engine::Durability::NoFsync};
    std::string loaded;
    {
        engine::PlayerPrefs prefs(file, options);
        loaded = prefs.ToJson();
        if (std::filesystem::exists(aside)) {
            // Refused: nothing of the player's file is lost, and the store starts empty.
            FUZZ_CHECK(ReadAll(aside) == bytes);
            FUZZ_CHECK(!std::filesystem::exists(file));
            FUZZ_CHECK(loaded == engine::PlayerPrefs().ToJson());
            return 0;
        }
        prefs.Save();
        FUZZ_CHECK(prefs.LastFlushSucceeded());
    }
    engine::PlayerPrefs reread(file, options);
    FUZZ_CHECK(!std::filesystem::exists(aside));
    FUZZ_CHECK(reread.ToJson() == loaded);
    return 0;
}
