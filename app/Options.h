#pragma once
// The command line of ghost-pairs.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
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

// One option of the command line. The parser, the usage text and the README's table of options
// all come from OptionTable(); tests/unit/app/OptionsTest.cpp holds the README to it.
struct OptionInfo {
    // Where the option's value goes: a flag sets a bool, a number an optional, a value a string.
    using Field =
        std::variant<bool Options::*, std::optional<uint64_t> Options::*, std::string Options::*>;
    std::string_view Name;   // "--frames"
    std::string_view Value;  // what the value is called in the usage ("N", "FILE"); empty: a flag
    std::string_view Help;   // the usage's text; each '\n' starts a line under the first
    Field Into;
    bool Joined = false;            // the value comes after '=' ("--autoplay=MODE"), not apart
    std::string_view Choices = {};  // the only values taken, '|' between them
    bool AtLeastOne = false;        // a number that must not be 0
    std::string_view Alias = {};    // another name for it ("-h")
};
std::span<const OptionInfo> OptionTable();
// "--frames N", "--autoplay=MODE", "--help": the option as the usage and the README write it.
std::string OptionSynopsis(const OptionInfo& option);

// Fills `out` from argv; on a bad argument returns false and says why in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string Usage();

}  // namespace app
