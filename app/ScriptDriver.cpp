/*
 * Runs the game from text commands, one per line. Handlers are kept in a map by name: RunLine
 * splits a line into words, finds the handler and calls it with the remaining words, and Run
 * repeats this until the input ends, a quit is requested or a line returns false. A false result
 * stops the script and, except for `quit`, makes the exit code 1. The driver advances the game
 * only inside commands that call RunFrame, so a script decides how many frames pass between its
 * actions.
 */
#include "app/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/text/TextFitCheck.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"

namespace app {
namespace {

// A finite number; "nan" and "inf" are refused.
bool ToDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    double value = 0;
    auto [ptr, ec] = engine::ParseNumber(s.data(), end, value);
    // The whole word must be a number, so "5s" is refused. `out` is written only on success, which
    // lets callers preset a default.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// A count from 0 to INT_MAX, written as a number (a fraction is cut off).
bool ToCount(const std::string& s, int& out) {
    double value = 0;
    // "2.9" gives 2, "0.5" gives 0 and "-0.5" is refused. The upper test comes before the cast
    // because converting a double too large for an int is undefined.
    if (!ToDouble(s, value) || value < 0 || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

// A word of the script for an error line: long words are cut.
std::string Shown(const std::string& word) {
    constexpr size_t SHOWN = 64;
    return word.size() <= SHOWN ? word : word.substr(0, SHOWN) + "...";
}

// A label's text on one line, quoted: line breaks, quotes and backslashes escaped.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            // Backslashes are escaped too, so that a typed backslash and n in a label cannot be
            // mistaken for a line break.
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The class name without its namespaces, as a dump shows it.
std::string ComponentName(const engine::Component& c) {
    const std::string name = engine::TypeName(c);
    // The last "::" counts, so "engine::Text" becomes "Text" however deep the namespaces go.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

// Quotes keep blanks inside a word: click "Main Menu/Play" gives two words. They may also open in
// mid-word, and ab"c d" becomes the one word abc d. There is no escape for a quote character, and
// an unclosed quote runs to the end of the line.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false, any = false;
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            // Marks a word as begun even if nothing follows, so "" yields an empty word, while a
            // run of blanks yields none.
            any = true;
        } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r')) {
            if (any) words.push_back(current);
            current.clear();
            any = false;
        } else {
            current += ch;
            any = true;
        }
    }
    if (any) words.push_back(current);
    return words;
}

// The handlers capture `this`, so the driver must stay in place for as long as its commands can be
// called.
ScriptDriver::ScriptDriver(engine::Engine& engine, std::ostream& out) : _engine(engine), _out(out) {
    AddCommand("frames", [this](const auto& args, std::ostream& o) {
        int n = 1;
        if (args.size() > 1 || (args.size() == 1 && !ToCount(args[0], n))) {
            o << "error: frames N\n";
            return false;
        }
        // A quit requested during a frame ends the loop early and still counts as success.
        // "frames" alone runs one frame and "frames 0" runs none.
        for (int i = 0; i < n && !_engine.QuitRequested(); ++i) _engine.RunFrame();
        return true;
    });
    AddCommand("wait", [this](const auto& args, std::ostream& o) {
        double seconds = 0;
        if (args.size() != 1 || !ToDouble(args[0], seconds) || seconds < 0) {
            o << "error: wait SECONDS\n";
            return false;
        }
        // Real time, read from the back end: it goes on in the background, where game time
        // stands still.
        engine::Backend& clock = _engine.GetBackend();
        // The small allowance absorbs rounding: where the clock adds up steps of 1/60 s, sixty of
        // them may land a hair below 1, and "wait 1" would then run one frame too many. "wait 0"
        // runs no frame.
        const double until = clock.RealTime() + seconds - 1e-9;
        while (clock.RealTime() < until && !_engine.QuitRequested()) _engine.RunFrame();
        return true;
    });
    AddCommand("key", [](const auto& args, std::ostream& o) {
        static const std::map<std::string, engine::KeyCode> keys = {
            {"back", engine::KeyCode::Escape}, {"escape", engine::KeyCode::Escape},
            {"enter", engine::KeyCode::Enter}, {"space", engine::KeyCode::Space},
            {"tab", engine::KeyCode::Tab},     {"up", engine::KeyCode::Up},
            {"down", engine::KeyCode::Down},   {"left", engine::KeyCode::Left},
            {"right", engine::KeyCode::Right}, {"f9", engine::KeyCode::F9}};
        // A wrong number of arguments is turned into "not found", so one test below covers both
        // errors.
        auto it = args.size() == 1 ? keys.find(args[0]) : keys.end();
        if (it == keys.end()) {
            o << "error: key back|enter|space|tab|up|down|left|right|f9\n";
            return false;
        }
        // Press and release are both queued before any frame runs, and this command runs none;
        // follow it with `frames` to let the game go on.
        engine::Input::KeyDown(it->second);
        engine::Input::KeyUp(it->second);
        return true;
    });
    AddCommand("touches", [](const auto& args, std::ostream& o) {
        int n = 0;
        if (args.size() != 1 || !ToCount(args[0], n)) {
            o << "error: touches N\n";
            return false;
        }
        engine::Input::SetTouches(n);
        return true;
    });
    // The window resized to W x H pixels, as a desktop window manager (or a turned phone) does.
    AddCommand("resize", [this](const auto& args, std::ostream& o) {
        double w = 0, h = 0;
        // The bounds are checked before the fraction is cut, so 0.5 is refused instead of becoming
        // a window of 0 pixels, and 800.9 becomes 800.
        if (args.size() != 2 || !ToDouble(args[0], w) || !ToDouble(args[1], h) || w < 1 || h < 1 ||
            w > 16384 || h > 16384) {
            o << "error: resize WIDTH HEIGHT\n";
            return false;
        }
        // The order matters: the canvases take their root rects after the new size is set, and the
        // frame runs last, so the next command meets the scene after a frame at that size.
        engine::Screen::SetSize(static_cast<int>(w), static_cast<int>(h));
        for (engine::Canvas* canvas : engine::Canvas::All()) canvas->UpdateRootRect();
        _engine.GetScene().MarkChanged();
        _engine.RunFrame();
        return true;
    });
    AddCommand("background", [this](const auto&, std::ostream&) {
        _engine.SetBackground(true);
        return true;
    });
    AddCommand("foreground", [this](const auto&, std::ostream&) {
        _engine.SetBackground(false);
        return true;
    });
    AddCommand("dump", [this](const auto& args, std::ostream& o) {
        if (args.empty()) {
            // Without a path the whole scene is printed, root by root; with one, only that object
            // and what is below it.
            for (const auto& root : _engine.GetScene().Roots()) Dump(*root, o);
            return true;
        }
        const engine::GameObject* go = _engine.GetScene().FindByPath(args[0]);
        if (!go) {
            o << "error: no object " << args[0] << "\n";
            return false;
        }
        Dump(*go, o);
        return true;
    });
    AddCommand("click", [this](const auto& args, std::ostream& o) {
        // A path with blanks needs quotes in the script, or it arrives as several words and ends
        // here.
        if (args.size() != 1) {
            o << "error: click OBJECT-PATH\n";
            return false;
        }
        if (!engine::UiDriver::Click(_engine.GetScene(), args[0])) {
            o << "error: cannot click " << args[0] << "\n";
            return false;
        }
        _engine.RunFrame();  // the event system delivers the click on this frame
        return true;
    });
    AddCommand("prefs", [](const auto&, std::ostream& o) {
        if (!engine::PlayerPrefs::HasCurrent()) {
            o << "error: no preference store\n";
            return false;
        }
        o << engine::PlayerPrefs::Current().ToJson() << "\n";
        return true;
    });
    AddCommand("screenshot", [this](const auto& args, std::ostream& o) {
        if (args.size() != 1) {
            o << "error: screenshot FILE\n";
            return false;
        }
        // No frame is run first: the picture is of the scene as the previous command left it.
        if (!engine::SoftwareTarget::CaptureScene(_engine.GetScene(), args[0])) {
            o << "error: cannot write " << Shown(args[0]) << "\n";
            return false;
        }
        o << "screenshot " << args[0] << "\n";
        return true;
    });
    // Every label on screen whose text does not fit its rect, one "misfit" line each, then
    // "fit N" with their count.
    AddCommand("fit", [this](const auto& args, std::ostream& o) {
        if (!args.empty()) {
            o << "error: fit takes no arguments\n";
            return false;
        }
        const auto misfits = engine::FindMisfits(_engine.GetScene());
        for (const auto& m : misfits) o << "misfit " << engine::Describe(m) << "\n";
        o << "fit " << misfits.size() << "\n";
        // Misfits are a finding, not a failure: the script goes on and the exit code is unchanged,
        // so the caller must read the count.
        return true;
    });
    AddCommand("quit", [this](const auto&, std::ostream&) {
        // The engine gets the code collected so far. It can be 1 here when a caller of RunLine
        // went on after a failed line. Returning false is what ends Run, and RunLine does not
        // count it as an error.
        _engine.RequestQuit(_exitCode);
        return false;
    });
}

void ScriptDriver::AddCommand(const std::string& name, Command command) {
    // A name already in use is replaced, so a later caller can override a built-in command.
    _commands[name] = std::move(command);
}

bool ScriptDriver::RunLine(const std::string& line) {
    std::vector<std::string> words = SplitWords(line);
    // Blank lines and comments succeed without doing anything. A '#' is a comment only at the
    // start of the first word: "frames 5 # pause" passes three arguments and fails.
    if (words.empty() || words[0][0] == '#') return true;
    auto it = _commands.find(words[0]);
    if (it == _commands.end()) {
        _out << "error: unknown command '" << Shown(words[0]) << "'\n";
        engine::Log::Error("Script: unknown command '", Shown(words[0]), "'");
        _exitCode = 1;
        return false;
    }
    // Copied before the erase, which moves the first argument into words[0]; the test for "quit"
    // below would otherwise look at the wrong word.
    const std::string name = words[0];
    words.erase(words.begin());
    const bool ok = it->second(words, _out);
    if (!ok && name != "quit") _exitCode = 1;
    return ok;
}

int ScriptDriver::Run(std::istream& script) {
    std::string line;
    // The quit test comes first, so no further line is read once the game has asked to stop; on
    // standard input that read could block.
    while (!_engine.QuitRequested() && std::getline(script, line)) {
        if (!RunLine(line)) break;
    }
    _out.flush();
    return _exitCode;
}

void ScriptDriver::Dump(const engine::GameObject& root, std::ostream& out, int depth) {
    // Only the object's own switch is shown: a child of an inactive parent is not marked itself. A
    // line at depth 1 may read, after two spaces, Play [Image, Button] "Start".
    out << std::string(depth * 2, ' ') << root.GetName()
        << (root.ActiveSelf() ? "" : " (inactive)");
    const auto& components = root.Components();
    // Starts at 1: the first component is left out, and an object that has no other gets no
    // brackets.
    for (size_t i = 1; i < components.size(); ++i)
        out << (i == 1 ? " [" : ", ") << ComponentName(*components[i]);
    if (components.size() > 1) out << "]";
    if (const auto* label = root.GetComponent<engine::Text>())
        out << " " << Quote(label->GetText());
    out << "\n";
    for (size_t i = 0; i < root.ChildCount(); ++i) Dump(*root.GetChild(i), out, depth + 1);
}

}  // namespace app
