#pragma once
// A shell command run to its end, for the tests that start the game or a tool as a process.

#include <string>

namespace testing_support {

struct CommandRun {
    int Exit = -1;    // the exit status, or -1 when it could not start or did not exit
    std::string Out;  // what it wrote on standard output
};

CommandRun RunCommand(const std::string& command);

}  // namespace testing_support
