/*
 * Runs a command through the shell, reading its output to the end before it collects the exit
 * status.
 */
#include "tests/support/Command.h"

#include <sys/wait.h>

#include <cstdio>

namespace testing_support {

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Out.append(buffer, n);
    const int status = ::pclose(pipe);
    // A command killed by a signal gives -1.
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testing_support
