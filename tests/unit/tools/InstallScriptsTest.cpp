// The install scripts' shared steps (tools/lib/packages.bash), run in bash as the scripts run
// them: what a user without root or sudo is told, and two builds of one cache taking turns.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// `script` run by bash after sourcing the shared steps; standard error goes with the output.
testing_support::CommandRun Bash(const std::string& script, const fs::path& folder) {
    const fs::path file = folder / "run.bash";
    testing_support::TempFolder::WriteFile(file, "set -euo pipefail\n. '" +
                                                     std::string(GP_SOURCE_DIR) +
                                                     "/tools/lib/packages.bash'\n" + script + "\n");
    return testing_support::RunCommand("bash '" + file.string() + "' 2>&1");
}

TEST(InstallScripts, WithoutRootOrSudoTheyNameTheCommandToRunAsRootAndFail) {
    testing_support::TempFolder folder;
    // A user who is not root, on a PATH with no sudo (only what the step itself calls).
    fs::create_directories(folder / "bin");
    for (const char* tool : {"dpkg-query", "grep"}) {
        for (const char* dir : {"/usr/bin", "/bin"}) {
            if (fs::exists(fs::path(dir) / tool)) {
                fs::create_symlink(fs::path(dir) / tool, folder / "bin" / tool);
                break;
            }
        }
    }
    const std::string asUser = "id() { echo 1000; }\nPATH='" + (folder / "bin").string() + "'\n";
    struct Case {
        std::string Packages;
        int Exit;
        std::string Says;
    };
    const Case cases[] = {
        // dpkg is on every Debian system: nothing to install, nothing said.
        {"dpkg", 0, ""},
        {"dpkg gp-no-such-package gp-nor-this", 1,
         "install-deps: missing packages; as root run: apt-get install --no-install-recommends "
         "gp-no-such-package gp-nor-this\n"},
    };
    for (const Case& c : cases) {
        const auto run =
            Bash(asUser + "install_missing_packages install-deps " + c.Packages, folder.Path());
        EXPECT_EQ(run.Exit, c.Exit) << c.Packages << "\n" << run.Out;
        EXPECT_EQ(run.Out, c.Says) << c.Packages;
    }
}

TEST(InstallScripts, ASecondBuildOfOneCacheSaysItWaitsAndGoesOnOnceTheFirstIsDone) {
    testing_support::TempFolder folder;
    const std::string cache = (folder / "cache").string();
    // The first build holds the lock for a moment; the second starts while it does.
    const auto run = Bash("mkdir -p '" + cache +
                              "'\n"
                              "( exec 9>'" +
                              cache + "/.lock'; flock 9; touch '" + cache +
                              "/held'; sleep 1; echo first-done ) &\n"
                              "until [ -f '" +
                              cache +
                              "/held' ]; do sleep 0.02; done\n"
                              "lock_cache install-web-deps '" +
                              cache +
                              "' \"the web build's libraries\"\n"
                              "echo second-has-it\n"
                              "wait",
                          folder.Path());
    ASSERT_EQ(run.Exit, 0) << run.Out;
    EXPECT_EQ(run.Out,
              "install-web-deps: waiting for another build of the web build's libraries in " +
                  cache + "\nfirst-done\nsecond-has-it\n");

    // Alone, it takes the lock and says nothing.
    const auto alone =
        Bash("lock_cache install-desktop-deps '" + cache + "' lean\necho has-it", folder.Path());
    EXPECT_EQ(alone.Exit, 0) << alone.Out;
    EXPECT_EQ(alone.Out, "has-it\n");
}

}  // namespace
