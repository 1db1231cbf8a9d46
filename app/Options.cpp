/*
 * Turns the command-line arguments into an Options record and holds the help text. ParseOptions
 * walks the arguments once from left to right: flags set a bool, while options with a separate
 * value go through two lambdas that take the following argument and step the shared index past it.
 * The first bad argument ends the walk with a message in `error`, and `out` then keeps whatever
 * was set up to that point. When an option is repeated, the last one wins.
 */
#include "app/Options.h"

#include <charconv>

namespace app {
namespace {

// std::from_chars accepts no leading space or plus sign, and for an unsigned type no minus sign
// either. Requiring `ptr == end` makes the whole text count: "120" gives 120, while "12x" stops at
// the x and is refused. A number too large for uint64_t fails through `ec`.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// An argument as an error message shows it: long ones are cut.
std::string Shown(const std::string& argument) {
    // Exactly 64 characters still pass uncut; an argument of 70 becomes its first 64 plus the
    // dots, 67 in all.
    constexpr size_t SHOWN = 64;
    return argument.size() <= SHOWN ? argument : argument.substr(0, SHOWN) + "...";
}

}  // namespace

std::string Usage() {
    return "Usage: ghost-pairs [options]\n"
           "\n"
           "A card-matching game of pairs: turn the cards, find the equal ones before the\n"
           "countdown runs out.\n"
           "\n"
           "Options:\n"
           "  --help                  show this text and exit\n"
           "  --version               show the version and exit\n"
           "  --headless              run without a window (fixed 1/60 s step)\n"
           "  --frames N              stop after N frames\n"
           "  --script FILE           run driver commands from FILE ('-' for standard input)\n"
           "  --screenshot FILE       write the last frame as a PNG before quitting\n"
           "  --autoplay=MODE         let the bot play whole games: memory (knows only the faces\n"
           "                          it has seen) or perfect (knows the board)\n"
           "  --games N               games the bot plays (default 1)\n"
           "  --gallery               show the widget gallery instead of the game\n"
           "  --seed N                seed the random numbers (repeatable runs)\n"
           "  --data-dir DIR          keep preferences and saves in DIR\n"
           "  --assets DIR            read the game's assets from DIR\n"
           "  --system-language CODE  act as if the system language were CODE (e.g. de, zh-TW)\n"
           "  --offline               act as if the network were unreachable\n"
           "  --platform NAME         act as platform android, ios or desktop\n"
           "  --ads-fail              make every demo ad fail to load\n"
           "  --tuning                open the tuning panel (F9 opens and closes it)\n"
           "  --verbose               also log debug lines\n"
           "  --report-startup        print the time to the first window and to the first\n"
           "                          drawn screen\n"
           "  --frame-times N         print the median and worst time of the next N frames\n"
           "  --report-frames         at the end, print how many frames the window drew and\n"
           "                          the worst and median time of one\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so that "-" can reach --script as its
        // value. Moving `i` on here keeps the loop from reading that value as an option of its
        // own.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = Shown(a) + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        // Assigns `into` only after the whole text has parsed, so a bad number leaves the optional
        // as it was.
        auto number = [&](std::optional<uint64_t>& into) {
            std::string text;
            if (!value(text)) return false;
            uint64_t n = 0;
            if (!ParseUnsigned(text, n)) {
                // `a` was bound before `value` moved `i` on, so it still names the option while
                // `text` holds its value, as in: --seed needs a whole number, not 'abc'.
                error = Shown(a) + " needs a whole number, not '" + Shown(text) + "'";
                return false;
            }
            into = n;
            return true;
        };
        bool ok = true;
        if (a == "--help" || a == "-h") {
            out.Help = true;
        } else if (a == "--version") {
            out.Version = true;
        } else if (a == "--headless") {
            out.Headless = true;
        } else if (a == "--gallery") {
            out.Gallery = true;
        } else if (a == "--offline") {
            out.Offline = true;
        } else if (a == "--ads-fail") {
            out.AdsFail = true;
        } else if (a == "--tuning") {
            out.Tuning = true;
        } else if (a == "--verbose") {
            out.Verbose = true;
        } else if (a == "--report-startup") {
            out.ReportStartup = true;
        } else if (a == "--report-frames") {
            out.ReportFrames = true;
        } else if (a == "--frames") {
            ok = number(out.Frames);
        } else if (a == "--seed") {
            ok = number(out.Seed);
        } else if (a == "--data-dir") {
            ok = value(out.DataDir);
        } else if (a == "--assets") {
            ok = value(out.AssetsDir);
        } else if (a == "--system-language") {
            ok = value(out.SystemLanguage);
        } else if (a == "--platform") {
            ok = value(out.Platform);
            // `ok` is tested first so that a missing value keeps its own message instead of being
            // reported as a wrong platform.
            if (ok && out.Platform != "android" && out.Platform != "ios" &&
                out.Platform != "desktop") {
                error =
                    "--platform must be android, ios or desktop, not '" + Shown(out.Platform) + "'";
                ok = false;
            }
        } else if (a.rfind("--autoplay=", 0) == 0 || a == "--autoplay") {
            // The mode is part of the same argument: "--autoplay=" is 11 characters long, so
            // "--autoplay=memory" leaves "memory". A bare "--autoplay" becomes an empty mode,
            // which the check below refuses; "--autoplay memory" therefore fails before its second
            // word is looked at.
            out.AutoPlay = a == "--autoplay" ? "" : a.substr(11);
            if (out.AutoPlay != "memory" && out.AutoPlay != "perfect") {
                error = "--autoplay must be memory or perfect, not '" + Shown(out.AutoPlay) + "'";
                ok = false;
            }
        } else if (a == "--frame-times") {
            ok = number(out.FrameTimes);
            // Zero parses as a number but would leave no frame to take a median or a worst time
            // from.
            if (ok && *out.FrameTimes == 0) {
                error = "--frame-times needs at least one frame";
                ok = false;
            }
        } else if (a == "--games") {
            ok = number(out.Games);
        } else if (a == "--script") {
            ok = value(out.Script);
        } else if (a == "--screenshot") {
            ok = value(out.Screenshot);
        } else {
            error = "unknown option '" + Shown(a) + "'";
            ok = false;
        }
        // Each failing branch has filled in `error` by now, so the caller can print it as it
        // stands.
        if (!ok) return false;
    }
    return true;
}

}  // namespace app
