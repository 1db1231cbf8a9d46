// The game installed to a prefix of its own, as a package or `cmake --install` would put it,
// and the console messages of a start that cannot go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Outcome = testing_support::CommandRun;

// Standard output and standard error together.
Outcome Shell(const std::string& command) { return testing_support::RunCommand(command + " 2>&1"); }

// Single quotes make the shell take the path as one word, spaces and `$` included. The path itself
// must hold no single quote, which would end the word early.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The install runs once for the whole suite and the tests share its prefix, so they must only read
// from it. `data` is a plain member, and since each test gets a fixture object of its own, nothing
// a game saves reaches the next test.
class Installed : public testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix = new testing_support::TempFolder();
        // Copies from the build folder, which must already be built. The exit status alone
        // decides, and the merged output explains a failure.
        const Outcome install =
            Shell(std::string(GP_CMAKE_COMMAND) + " --install " + Quoted(GP_BINARY_DIR) +
                  " --prefix " + Quoted(prefix->Path()));
        ASSERT_EQ(install.Exit, 0) << install.Out;
    }
    static void TearDownTestSuite() {
        delete prefix;
        prefix = nullptr;
    }

    // The installed game, headless, on a data folder of this test.
    Outcome Game(const std::string& arguments, const std::string& script = "") {
        // The script is written even when empty, but then `--script` is left out and the game runs
        // without one.
        const fs::path scriptFile = data / "script.txt";
        testing_support::TempFolder::WriteFile(scriptFile, script);
        // `arguments` goes to the shell unquoted so that it splits into options; callers must
        // quote the paths inside it themselves.
        return Shell(Quoted(prefix->Path() / "bin" / "ghost-pairs") + " " + arguments +
                     (script.empty() ? "" : " --script " + Quoted(scriptFile)));
    }

    // A pointer rather than a static object, so the folder ends with the suite instead of at
    // process exit.
    static inline testing_support::TempFolder* prefix = nullptr;
    testing_support::TempFolder data;
};

TEST_F(Installed, EverythingADesktopNeedsIsInPlace) {
    const fs::path share = prefix->Path() / "share";
    // `is_regular_file` is false for a missing path and for a folder alike, so `LICENSES` has to
    // be a file here. EXPECT lets one run name all the files that are absent.
    for (const fs::path& file : {
             share / "applications" / "com.ghostpairs.game.desktop",
             share / "metainfo" / "com.ghostpairs.game.metainfo.xml",
             share / "icons" / "hicolor" / "48x48" / "apps" / "com.ghostpairs.game.png",
             share / "icons" / "hicolor" / "256x256" / "apps" / "com.ghostpairs.game.png",
             share / "icons" / "hicolor" / "scalable" / "apps" / "com.ghostpairs.game.svg",
             share / "doc" / "ghost-pairs" / "LICENSE",
             share / "ghost-pairs" / "assets" / "LICENSES",
             share / "ghost-pairs" / "assets" / "icons" / "pictures.txt",
         }) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
}

TEST_F(Installed, TheInstalledGameFindsItsAssetsBesideItselfAndDealsABoard) {
    // No `--assets` is passed, so the game has to find its pictures by itself before it can deal.
    // The fixed seed repeats the same deal on each run.
    const Outcome run =
        Game("--headless --seed 3 --data-dir " + Quoted(data.Path()),
             "frames 1\nwait 2.5\nclick Canvas/Panels/Home/StartButtons/NewGame\nwait 0.6\n"
             "click Canvas/Panels/Packages/List/Package\nwait 1\nboard\nquit\n");
    ASSERT_EQ(run.Exit, 0) << run.Out;
    EXPECT_NE(run.Out.find("board difficulty 0 stage 0 cards 4"), std::string::npos) << run.Out;
    // Shell merges both streams, so this catches the message wherever the game writes it.
    EXPECT_EQ(run.Out.find("Resource missing"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("(empty)"), std::string::npos) << run.Out;
}

TEST_F(Installed, AStartThatCannotGoOnSaysWhyInOneLineAndFails) {
    const fs::path file = data / "not-a-folder";
    testing_support::TempFolder::WriteFile(file, "x");
    // Exit 1 stands for a start that its surroundings prevent, 2 for options that are wrong in
    // themselves. `Says` is matched as a part of the output, not as the whole of it.
    struct Case {
        std::string Arguments;
        int Exit;
        std::string Says;
    };
    // `file / "inside"` cannot be created because its parent is a regular file. The display case
    // leaves out `--headless` so that the start gets as far as the window. In the last case
    // nothing follows `--frames`: the `2>&1` that Shell appends is taken by the shell and never
    // reaches the game.
    const Case cases[] = {
        {"--headless --frames 1 --assets " + Quoted(data / "nowhere") + " --data-dir " +
             Quoted(data.Path()),
         1, "ghost-pairs: no assets found (looked in " + (data / "nowhere").string() + ")"},
        {"--headless --frames 1 --data-dir " + Quoted(file), 1,
         "ghost-pairs: the data folder " + file.string() + " is a file, not a folder"},
        {"--headless --frames 1 --data-dir " + Quoted(file / "inside"), 1,
         "ghost-pairs: cannot make the data folder " + (file / "inside").string()},
        {"--frames 1 --data-dir " + Quoted(data.Path()), 1, "No display to open the window on"},
        {"--fullscreen", 2, "ghost-pairs: unknown option '--fullscreen'; try --help"},
        {"--frames", 2, "ghost-pairs: --frames needs a value; try --help"},
    };
    for (const Case& c : cases) {
        // No display, and no driver chosen for SDL: as on a console or over plain ssh.
        const Outcome run =
            Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                  Quoted(prefix->Path() / "bin" / "ghost-pairs") + " " + c.Arguments);
        EXPECT_EQ(run.Exit, c.Exit) << c.Arguments << "\n" << run.Out;
        EXPECT_NE(run.Out.find(c.Says), std::string::npos) << c.Arguments << "\n" << run.Out;
        // One message ended by a newline counts 1. A second line would give 2, and a message
        // without its newline 0, so both fail.
        EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1) << c.Arguments << "\n"
                                                                       << run.Out;
    }
}

TEST_F(Installed, TheConsoleStaysQuiet) {
    // Sound through ALSA, which on a machine without a sound card has much to say; and the
    // history of states, which only --verbose shows.
    const std::string run = "env SDL_AUDIODRIVER=alsa " +
                            Quoted(prefix->Path() / "bin" / "ghost-pairs") +
                            " --headless --frames 30 --data-dir " + Quoted(data.Path());
    // Both runs use the same command and data folder, so `--verbose` is the only option that
    // differs.
    const Outcome quiet = Shell(run);
    ASSERT_EQ(quiet.Exit, 0) << quiet.Out;
    EXPECT_EQ(quiet.Out.find("ALSA lib"), std::string::npos) << quiet.Out;
    // The first change of state logs the history before it: "None ".
    EXPECT_EQ(quiet.Out.find("None \n"), std::string::npos) << quiet.Out;
    // Shows that the check above can fail: the history line really is written once the option asks
    // for it.
    const Outcome verbose = Shell(run + " --verbose");
    EXPECT_NE(verbose.Out.find("[debug] None \n"), std::string::npos) << verbose.Out;
}

}  // namespace
