// The cost of saving the preference store: a durable flush with and without fsync, and what a
// background save costs the frame that asks for it; and the cost of reading its text at start.
// The store looks like a real one: about 20 integer switches and scores plus a 4 KB saved game.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

class Folder {
public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ghost-pairs-bench-XXXXXX").string();
        _path = ::mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(_path); }
    std::filesystem::path File() const { return _path / "prefs.json"; }

private:
    std::filesystem::path _path;
};

void Fill(engine::PlayerPrefs& prefs) {
    for (int key = 0; key < 19; ++key) prefs.SetInt("Setting" + std::to_string(key), key);
    prefs.SetString("Language", "en");
    prefs.SetString("KavendorPelquinSave", std::string(4096, 's'));
}

void Flush(benchmark::State& state, engine::Durability durability) {
    Folder folder;
    engine::PlayerPrefs prefs(folder.File(), {engine::FlushMode::Synchronous, durability});
    Fill(prefs);
    int score = 0;
    for (auto _ : state) {
        prefs.SetInt("HIGHSCORE", ++score);
        prefs.Save();
    }
    if (!prefs.LastFlushSucceeded()) state.SkipWithError("the flush failed");
}

void BM_FlushWithFsync(benchmark::State& state) { Flush(state, engine::Durability::Fsync); }
void BM_FlushWithoutFsync(benchmark::State& state) { Flush(state, engine::Durability::NoFsync); }

// What the main thread pays for Save() when the writer thread does the durable write.
void BM_BackgroundSaveCall(benchmark::State& state) {
    Folder folder;
    engine::PlayerPrefs prefs(folder.File(), {engine::FlushMode::Background});
    Fill(prefs);
    int score = 0;
    for (auto _ : state) {
        prefs.SetInt("HIGHSCORE", ++score);
        prefs.Save();
    }
    if (!prefs.WaitForFlush()) state.SkipWithError("the flush failed");
}

// The window a kill can hit: from Save() on the main thread until the writer thread has renamed
// the new file into place (from then on a killed process has kept the save). The folder's fsync
// that follows the rename is waited for outside the timing.
void BM_BackgroundSaveUntilRenamed(benchmark::State& state) {
    Folder folder;
    const std::filesystem::path file = folder.File();
    engine::PlayerPrefs prefs(file, {engine::FlushMode::Background});
    Fill(prefs);
    prefs.Save();
    prefs.WaitForFlush();
    int score = 0;
    struct stat before {};
    for (auto _ : state) {
        state.PauseTiming();
        prefs.SetInt("HIGHSCORE", ++score);
        ::stat(file.c_str(), &before);
        state.ResumeTiming();
        prefs.Save();
        struct stat now {};
        while (::stat(file.c_str(), &now) == 0 && now.st_ino == before.st_ino) {
        }
        state.PauseTiming();
        prefs.WaitForFlush();
        state.ResumeTiming();
    }
    if (!prefs.WaitForFlush()) state.SkipWithError("the flush failed");
}

// The snapshot every save makes on the calling thread.
void BM_Serialise(benchmark::State& state) {
    engine::PlayerPrefs prefs;
    Fill(prefs);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.ToJson());
}

// Reading the store's text at start: the plain parse, and the parse that also lists duplicate
// keys, which is what opening a store does.
void BM_ParseStore(benchmark::State& state) {
    engine::PlayerPrefs prefs;
    Fill(prefs);
    const std::string text = prefs.ToJson();
    for (auto _ : state) benchmark::DoNotOptimize(engine::json::ParseSorted(text));
}
void BM_ParseStoreListingDuplicates(benchmark::State& state) {
    engine::PlayerPrefs prefs;
    Fill(prefs);
    const std::string text = prefs.ToJson();
    for (auto _ : state) {
        std::vector<std::string> duplicates;
        benchmark::DoNotOptimize(engine::json::ParseSorted(text, nullptr, duplicates));
    }
}

BENCHMARK(BM_FlushWithFsync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushWithoutFsync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundSaveCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundSaveUntilRenamed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Serialise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseStoreListingDuplicates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
