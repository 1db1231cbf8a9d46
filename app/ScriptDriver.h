#pragma once
// Drives a running game from text commands, one per line, for end-to-end tests, benchmarks,
// soak runs and bug reports:
//   frames N | wait SECONDS | key back | touches N | background | foreground | dump [PATH]
//   | click PATH | prefs | screenshot FILE | fit | quit, plus the commands the game adds
//   (state, board…).
// Blank lines and lines starting with '#' are skipped.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace app {

class ScriptDriver {
public:
    // A command gets its arguments and writes its answer to `out`; false stops the script.
    using Command = std::function<bool(const std::vector<std::string>& args, std::ostream& out)>;

    ScriptDriver(engine::Engine& engine, std::ostream& out);

    void AddCommand(const std::string& name, Command command);
    // Runs every line; returns the exit code (0, or 1 after a failed command).
    int Run(std::istream& script);
    // Runs one line; false when the script should stop.
    bool RunLine(const std::string& line);

    // The objects under `root` (or the whole scene), one per line, indented by depth, with their
    // components and, for a label, its text in quotes.
    static void Dump(const engine::GameObject& root, std::ostream& out, int depth = 0);

private:
    engine::Engine& _engine;
    std::ostream& _out;
    std::map<std::string, Command> _commands;
    int _exitCode = 0;
};

// Splits a line into words; double quotes keep spaces inside one word.
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace app
