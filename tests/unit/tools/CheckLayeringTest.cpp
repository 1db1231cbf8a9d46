/*
 * Runs the layering checker as a separate process and judges it by its exit status and printed
 * text: 0 for a clean tree, 1 for one with problems. Most tests write a small tree into a
 * temporary folder, with a layers table, a page that repeats it and sometimes sources, and point
 * the checker at it. The last one points it at the project's own sources.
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

struct Result {
    // Stays -1 when the shell cannot be started or the process does not exit normally, so such a
    // run matches neither 0 nor 1.
    int Status = -1;
    std::string Output;
};

// Runs tools/check-layering on `root` and keeps its exit status and everything it printed.
Result CheckLayering(const std::filesystem::path& root) {
    // The single quotes keep paths with spaces in one piece. popen passes on standard output
    // alone, so standard error is joined to it to reach Output as well.
    const std::string command =
        std::string("'") + GP_SOURCE_DIR + "/tools/check-layering' '" + root.string() + "' 2>&1";
    Result run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> chunk{};
    // fread returns 0 at the end of the output, which ends the loop. The chunk has no terminating
    // zero, hence the append with a length. Reading comes before pclose, which closes the pipe and
    // waits for the process.
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        run.Output.append(chunk.data(), n);
    }
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be taken out with the
    // macros.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The rows of the table below as the page shows them.
const std::string TABLE_ROWS =
    "@engine = engine/core engine/ui\nengine/ui: engine/core\nscreens: @engine | "
    "gameplay/Scores.h\n";

// A tree with a table of two rooms and a page that shows `shown` as its table.
void WriteTableAndPage(const TempFolder& tree, const std::string& shown) {
    std::filesystem::create_directories(tree / "cmake");
    std::filesystem::create_directories(tree / "docs");
    // The file carries comments, a blank line and extra spaces that TABLE_ROWS lacks. A page with
    // TABLE_ROWS must still count as the same table.
    TempFolder::WriteFile(tree / "cmake/Layers.txt",
                          "# which room may include which\n"
                          "@engine = engine/core engine/ui\n"
                          "\n"
                          "engine/ui:   engine/core   # the widgets\n"
                          "screens:     @engine | gameplay/Scores.h\n");
    // The rows go between the two markers, inside a code fence. An empty `shown` leaves the fence
    // with no rows, which the checker reports as no table.
    TempFolder::WriteFile(tree / "docs/ARCHITECTURE.md",
                          "# Layers\n\n<!-- layers-table -->\n```\n" + shown +
                              "```\n<!-- /layers-table -->\n\nMore text.\n");
}

TEST(CheckLayering, NamesEveryIncludeThatClimbsOutOfTheRoomsAndFails) {
    TempFolder tree;
    // The page agrees with the table, so the problems counted below come from the includes alone.
    WriteTableAndPage(tree, TABLE_ROWS);
    for (const char* room : {"engine/core", "screens"})
        std::filesystem::create_directories(tree / room);
    TempFolder::WriteFile(tree / "engine/core/Loop.cpp",
                          "#include \"engine/core/Loop.h\"\n"
                          "#include <vector>\n"
                          "// #include \"../shell/GameEvents.h\"\n"
                          "#include \"../app/GameApp.h\"\n"
                          "  #  include \"/usr/include/stdio.h\"\n");
    // The first include is allowed by name in the row for screens. The second begins inside the
    // room but climbs out through `..`, which makes it the third problem.
    TempFolder::WriteFile(tree / "screens/EndGameManager.cpp",
                          "#include \"gameplay/Scores.h\"\n"
                          "#include \"screens/../gameplay/BoardDeal.h\"\n");
    const Result run = CheckLayering(tree.Path());
    EXPECT_EQ(run.Status, 1) << run.Output;
    for (const char* named :
         {"engine/core/Loop.cpp:4 includes ../app/GameApp.h",
          "engine/core/Loop.cpp:5 includes /usr/include/stdio.h",
          "screens/EndGameManager.cpp:2 includes screens/../gameplay/BoardDeal.h"}) {
        EXPECT_NE(run.Output.find(named), std::string::npos) << named << "\n" << run.Output;
    }
    EXPECT_EQ(run.Output.find("GameEvents"), std::string::npos) << "a comment\n" << run.Output;
    EXPECT_NE(run.Output.find("3 problem(s)"), std::string::npos) << run.Output;
}

TEST(CheckLayering, FailsWhenThePageShowsAnotherTableThanTheBuildReads) {
    struct Case {
        const char* Name;
        std::string Shown;
        bool Passes;
        const char* Named;  // a line of the output, when it fails
    };
    // Named lines carry the marks of a diff: `<` for a row found in the table but not on the page,
    // `>` for one found on the page alone.
    const Case cases[] = {
        {"the same rows, spaced otherwise",
         "@engine =  engine/core engine/ui\n  engine/ui: engine/core\nscreens: @engine | "
         "gameplay/Scores.h\n",
         true, ""},
        {"a row left out", "@engine = engine/core engine/ui\nengine/ui: engine/core\n", false,
         "< screens: @engine | gameplay/Scores.h"},
        {"a room the table does not allow",
         "@engine = engine/core engine/ui\nengine/ui: engine/core\n"
         "screens: @engine gameplay | gameplay/Scores.h\n",
         false, "> screens: @engine gameplay | gameplay/Scores.h"},
        {"no table at all", "", false, "shows no layers table"},
    };
    for (const Case& c : cases) {
        TempFolder tree;
        WriteTableAndPage(tree, c.Shown);
        const Result run = CheckLayering(tree.Path());
        EXPECT_EQ(run.Status, c.Passes ? 0 : 1) << c.Name << "\n" << run.Output;
        if (c.Passes) {
            // A passing run must print nothing at all, not merely exit with 0.
            EXPECT_EQ(run.Output, "") << c.Name;
        } else {
            EXPECT_NE(run.Output.find(c.Named), std::string::npos) << c.Name << "\n" << run.Output;
        }
    }
}

TEST(CheckLayering, PassesTheGameItself) {
    const Result source = CheckLayering(GP_SOURCE_DIR);
    EXPECT_EQ(source.Status, 0) << source.Output;
}

}  // namespace
