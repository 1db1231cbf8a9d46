#pragma once
// The command line of ghost-pairs.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool Help = false;
    bool Version = false;
    bool Headless = false;
    bool Gallery = false;
    bool Offline = false;
    bool AdsFail = false;
    bool Verbose = false;
    bool Tuning = false;  // open the tuning panel at start
    bool ReportStartup = false;
    bool ReportFrames = false;  // print the drawn frames' times at the end
    std::optional<uint64_t> Frames;
    std::optional<uint64_t> Seed;
    std::optional<uint64_t> Games;       // whole games the autoplay bot plays (1 when not given)
    std::optional<uint64_t> FrameTimes;  // print the time per frame over this many frames
    std::string DataDir;
    std::string AssetsDir;
    std::string SystemLanguage;
    std::string Platform;
    std::string Script;
    std::string Screenshot;
    std::string AutoPlay;  // "memory" or "perfect": the bot plays
    // When main began, for the start-up figures.
    std::chrono::steady_clock::time_point StartedAt = std::chrono::steady_clock::now();
};

// Fills `out` from argv; on a bad argument returns false and says why in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string Usage();

}  // namespace app
