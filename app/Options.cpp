/*
 * Turns the command-line words into an Options record, driven by one constant table. Find looks a
 * word up there, ParseOptions fetches and checks its value and stores it through the member
 * pointer in the entry's Into, and Usage prints the same entries. A new option therefore needs a
 * field and a table entry, but no new parsing code as long as it is a flag, a number or a string.
 * Parsing stops at the first bad argument, with a message for the user.
 */
#include "app/Options.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace app {
namespace {

// Takes decimal digits only: for an unsigned number from_chars accepts no sign and no leading
// space, and it reports an overflow as an error. The ptr test refuses leftovers such as the x of
// "12x"; `out` is already 12 by then, so use it only when the result is true.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// An argument as an error message shows it: long ones are cut.
std::string Shown(const std::string& argument) {
    constexpr size_t SHOWN = 64;
    return argument.size() <= SHOWN ? argument : argument.substr(0, SHOWN) + "...";
}

using O = Options;

// In the order the usage and the README list them.
constexpr std::array OPTIONS = {
    OptionInfo{"--help", "", "show this text and exit", &O::Help, false, {}, false, "-h"},
    OptionInfo{"--version", "", "show the version and exit", &O::Version},
    OptionInfo{"--headless", "", "run without a window (fixed 1/60 s step)", &O::Headless},
    OptionInfo{"--frames", "N", "stop after N frames", &O::Frames},
    OptionInfo{"--script", "FILE", "run driver commands from FILE ('-' for standard input)",
               &O::Script},
    OptionInfo{"--screenshot", "FILE", "write the last frame as a PNG before quitting",
               &O::Screenshot},
    OptionInfo{"--autoplay", "MODE",
               "let the bot play whole games: memory (knows only the faces\n"
               "it has seen) or perfect (knows the board)",
               &O::AutoPlay, true, "memory|perfect"},
    OptionInfo{"--games", "N", "games the bot plays (default 1)", &O::Games},
    OptionInfo{"--gallery", "", "show the widget gallery instead of the game", &O::Gallery},
    OptionInfo{"--seed", "N", "seed the random numbers (repeatable runs)", &O::Seed},
    OptionInfo{"--data-dir", "DIR", "keep preferences and saves in DIR", &O::DataDir},
    OptionInfo{"--assets", "DIR", "read the game's assets from DIR", &O::AssetsDir},
    OptionInfo{"--system-language", "CODE",
               "act as if the system language were CODE (e.g. de, zh-TW)", &O::SystemLanguage},
    OptionInfo{"--offline", "", "act as if the network were unreachable", &O::Offline},
    OptionInfo{"--platform", "NAME", "act as platform android, ios or desktop", &O::Platform, false,
               "android|ios|desktop"},
    OptionInfo{"--ads-fail", "", "make every demo ad fail to load", &O::AdsFail},
    OptionInfo{"--tuning", "", "open the tuning panel (F9 opens and closes it)", &O::Tuning},
    OptionInfo{"--verbose", "", "also log debug lines", &O::Verbose},
    OptionInfo{"--report-startup", "",
               "print the time to the first window and to the first\n"
               "drawn screen",
               &O::ReportStartup},
    OptionInfo{"--frame-times",
               "N",
               "print the median and worst time of the next N frames",
               &O::FrameTimes,
               false,
               {},
               true},
    OptionInfo{"--report-frames", "",
               "at the end, print how many frames the window drew and\n"
               "the worst and median time of one",
               &O::ReportFrames},
};

// "memory|perfect": {"memory", "perfect"}.
std::vector<std::string_view> ChoiceList(std::string_view choices) {
    std::vector<std::string_view> list;
    // For "memory|perfect" (14 characters) the bar is at 6, so the first piece is 0 to 6 and start
    // becomes 7. No further bar is found, min turns npos into 14, and start ends at 15. An empty
    // text would still give one empty choice, so callers test for that first. The pieces are views
    // into `choices`, not copies.
    for (size_t start = 0; start <= choices.size();) {
        const size_t bar = std::min(choices.find('|', start), choices.size());
        list.push_back(choices.substr(start, bar - start));
        start = bar + 1;
    }
    return list;
}

// The choices as a sentence: "memory or perfect", "android, ios or desktop".
std::string ChoicesInWords(const std::vector<std::string_view>& list) {
    std::string words;
    for (size_t k = 0; k < list.size(); ++k) {
        // With three choices, k = 1 gets a comma and k = 2, the last, gets " or ".
        if (k > 0) words += k + 1 == list.size() ? " or " : ", ";
        words += list[k];
    }
    return words;
}

// The option `argument` names (with its value when it is joined to it); nullptr for none.
const OptionInfo* Find(const std::string& argument, std::string& joinedValue) {
    for (const OptionInfo& option : OPTIONS) {
        // A joined option without its '=' matches here too: a bare "--autoplay" is found with an
        // empty value, so the user is told which values it takes instead of "unknown option".
        if (argument == option.Name || (!option.Alias.empty() && argument == option.Alias)) {
            joinedValue.clear();
            return &option;
        }
        // The character after the name must be '=', so "--autoplay=memory" yields "memory" while
        // "--autoplayer=x" does not match. An option that is not Joined never matches this way:
        // "--help=1" is unknown.
        if (option.Joined && argument.size() > option.Name.size() &&
            argument.starts_with(option.Name) && argument[option.Name.size()] == '=') {
            joinedValue = argument.substr(option.Name.size() + 1);
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

// The span points into the constant table, which lives as long as the program, so it may be kept.
std::span<const OptionInfo> OptionTable() { return OPTIONS; }

std::string OptionSynopsis(const OptionInfo& option) {
    std::string synopsis(option.Name);
    if (!option.Value.empty()) {
        synopsis += option.Joined ? "=" : " ";
        synopsis += option.Value;
    }
    return synopsis;
}

std::string Usage() {
    std::string usage =
        "Usage: ghost-pairs [options]\n"
        "\n"
        "A card-matching game of pairs: turn the cards, find the equal ones before the\n"
        "countdown runs out.\n"
        "\n"
        "Options:\n";
    constexpr size_t COLUMN = 22;  // where the help starts, after two spaces each side
    for (const OptionInfo& option : OPTIONS) {
        std::string synopsis = OptionSynopsis(option);
        // "--system-language CODE" is exactly 22 characters and fills the column. A longer
        // synopsis would not be cut; it would push its own help text to the right.
        if (synopsis.size() < COLUMN) synopsis.resize(COLUMN, ' ');
        usage += "  " + synopsis + "  ";
        for (char c : option.Help) {
            usage += c;
            // Two spaces, the column and two more make 26, so a continued line starts right under
            // the first one.
            if (c == '\n') usage += std::string(COLUMN + 4, ' ');
        }
        usage += '\n';
    }
    return usage;
}

// Arguments are applied in order, so the last of a repeated option wins. On false, `out` keeps
// what the arguments before the bad one have set.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        const OptionInfo* option = Find(a, value);
        if (!option) {
            error = "unknown option '" + Shown(a) + "'";
            return false;
        }
        const std::string name(option->Name);
        const bool takesValue = !option->Value.empty();
        if (takesValue && !option->Joined) {
            if (i + 1 >= args.size()) {
                error = Shown(a) + " needs a value";
                return false;
            }
            // The next word is taken whatever it looks like: "--script --help" reads a script
            // named "--help". `a` still refers to the option itself, which the messages below rely
            // on.
            value = args[++i];
        }
        if (!option->Choices.empty()) {
            const auto choices = ChoiceList(option->Choices);
            if (std::find(choices.begin(), choices.end(), value) == choices.end()) {
                error =
                    name + " must be " + ChoicesInWords(choices) + ", not '" + Shown(value) + "'";
                return false;
            }
        }
        // The type of the member pointer decides how the value is stored, so a number must be
        // declared as an optional and a text as a string in Options.
        if (auto* flag = std::get_if<bool Options::*>(&option->Into)) {
            out.*(*flag) = true;
        } else if (auto* text = std::get_if<std::string Options::*>(&option->Into)) {
            out.*(*text) = value;
        } else {
            // Parsed into a local, so that a bad number never reaches `out`.
            uint64_t n = 0;
            if (!ParseUnsigned(value, n)) {
                error = Shown(a) + " needs a whole number, not '" + Shown(value) + "'";
                return false;
            }
            // Without AtLeastOne a 0 is kept: "--frames 0" stores a set optional holding 0, which
            // differs from no --frames at all.
            if (option->AtLeastOne && n == 0) {
                error = name + " needs at least 1";
                return false;
            }
            out.*std::get<std::optional<uint64_t> Options::*>(option->Into) = n;
        }
    }
    return true;
}

}  // namespace app
