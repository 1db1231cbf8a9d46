/*
 * Runs the tools/check-layering script as a child process, on small source trees written to a
 * temporary folder and on the game's own sources, and checks its exit status and report.
 * CheckLayering handles the process; the tests write files, call it and search the output for
 * entries of the form path:line includes target. The temporary trees repeat the game's folder
 * names, since those decide which layer a file belongs to.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

using testing_support::TempFolder;

namespace {

// A Status of -1 means there was no exit code: the pipe could not be opened or the process did not
// exit normally.
struct Result {
    int Status = -1;
    std::string Output;
};

// Runs tools/check-layering on `root` and keeps its exit status and everything it printed.
Result CheckLayering(const std::filesystem::path& root) {
    // The single quotes keep a path with spaces in one argument. popen reads only standard output,
    // so 2>&1 sends the error output down the same pipe.
    const std::string command =
        std::string("'") + GP_SOURCE_DIR + "/tools/check-layering' '" + root.string() + "' 2>&1";
    Result run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> chunk{};
    // fread returns 0 at the end of the output, which ends the loop. The buffer is not terminated,
    // so each chunk is appended by its length n.
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        run.Output.append(chunk.data(), n);
    }
    // pclose waits for the child and returns a wait status, not the exit code; WEXITSTATUS may
    // unpack it only after WIFEXITED has confirmed a normal exit.
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CheckLayering, NamesEveryIncludeThatCrossesALayerEdgeAndFails) {
    TempFolder tree;
    std::filesystem::create_directories(tree / "engine/core");
    std::filesystem::create_directories(tree / "screens");
    TempFolder::WriteFile(tree / "engine/core/AEmpty.h", "int nothingIncludedHere;\n");
    TempFolder::WriteFile(tree / "engine/core/Loop.cpp",
                          "#include \"engine/core/Loop.h\"\n"
                          "#include <vector>\n"
                          "#include <SDL.h>\n"
                          "#include \"SDL_ttf.h\"\n"
                          "// #include \"shell/GameEvents.h\"\n"
                          "#include \"gameplay/GameController.h\"\n"
                          "  #  include <services/SoundManager.h>\n"
                          "#include \"../app/GameApp.h\"\n");
    // Scores.h and BoardDeal.h lie in the same folder, yet only the second is reported, so the
    // permission is given by header and not by folder.
    TempFolder::WriteFile(tree / "screens/EndGameManager.cpp",
                          "#include \"engine/core/Component.h\"\n"
                          "#include \"shell/GameEvents.h\"\n"
                          "#include \"gameplay/Scores.h\"\n"
                          "#include \"gameplay/BoardDeal.h\"\n");
    const Result run = CheckLayering(tree.Path());
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find("engine/core/Loop.cpp:6 includes gameplay/GameController.h"),
              std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("engine/core/Loop.cpp:7 includes services/SoundManager.h"),
              std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("engine/core/Loop.cpp:8 includes ../app/GameApp.h"),
              std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("screens/EndGameManager.cpp:4 includes gameplay/BoardDeal.h"),
              std::string::npos)
        << run.Output;
    EXPECT_EQ(run.Output.find("includes gameplay/Scores.h"), std::string::npos)
        << "a screen reads the chosen difficulty\n"
        << run.Output;
    // Three from Loop.cpp and one from EndGameManager.cpp. The total also shows that no accepted
    // include was counted.
    EXPECT_NE(run.Output.find("4 include(s) cross a layer edge"), std::string::npos) << run.Output;
}

TEST(CheckLayering, PassesTheEngineOnSystemHeadersAndTheGameItself) {
    TempFolder tree;
    std::filesystem::create_directories(tree / "engine");
    TempFolder::WriteFile(tree / "engine/Event.h",
                          "#include <atomic>\n#include \"engine/Log.h\"\n");
    const Result clean = CheckLayering(tree.Path());
    EXPECT_EQ(clean.Status, 0) << clean.Output;
    EXPECT_EQ(clean.Output, "");
    // This run guards the real tree: a new include that the script rejects fails the test, with
    // the report in the failure message.
    const Result source = CheckLayering(GP_SOURCE_DIR);
    EXPECT_EQ(source.Status, 0) << source.Output;
}

}  // namespace
