// A full disk or a read-only data folder in the middle of a game: play goes on, the player is
// told once, and what was saved before stays as it was.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/prefs/FileOps.h"
#include "engine/ui/Text.h"
#include "gameplay/GameController.h"
#include "gameplay/Scores.h"
#include "screens/SaveTroubleNotice.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::GameWorld;
using testing_support::TempFolder;

// Real calls until `Broken` is set; then creating a file fails with `OpenErrno` (a read-only
// folder) or every write fails with `WriteErrno` (a full disk).
class BreakingFiles : public engine::FileOps {
public:
    bool Broken = false;
    int OpenErrno = 0;
    int WriteErrno = 0;

    int Open(const char* path, int flags, mode_t mode) override {
        if (Broken && OpenErrno && (flags & O_CREAT)) {
            errno = OpenErrno;
            return -1;
        }
        return FileOps::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (Broken && WriteErrno) {
            errno = WriteErrno;
            return -1;
        }
        return FileOps::Write(fd, data, size);
    }
};

TEST(SaveTrouble, PlayGoesOnThePlayerIsToldOnceAndNothingSavedIsLost) {
    struct Case {
        const char* Name;
        int OpenErrno;
        int WriteErrno;
    };
    for (const Case& c : {Case{"full disk", 0, ENOSPC}, Case{"read-only folder", EROFS, 0}}) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        BreakingFiles files;
        files.OpenErrno = c.OpenErrno;
        files.WriteErrno = c.WriteErrno;
        testing_support::WorldSetup setup;
        setup.DataFolder = folder.Path();
        setup.Files = &files;
        GameWorld game(setup);
        UITemplate::SaveTroubleNotice& notice = *game.Scene().SaveNotice;
        game.ChooseDifficulty(DifficultyType::Easy);
        ASSERT_TRUE(game.WaitUntilPlaying());
        game.PlayMatch();
        game.StepSeconds(0.5);
        ASSERT_TRUE(Scores::HasSave());
        const std::string saved = TempFolder::ReadFile(folder / "prefs.json");
        EXPECT_FALSE(notice.Shown());

        files.Broken = true;
        game.PlayMatch();  // the board is cleared: the points and the next board want saving
        game.StepSeconds(0.5);
        EXPECT_TRUE(notice.Shown());
        ASSERT_TRUE(notice._notice);
        EXPECT_TRUE(notice._notice->ActiveInHierarchy());
        const auto* label = notice._notice->GetComponentInChildren<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->GetText().find("cannot be saved"), std::string::npos) << label->GetText();
        EXPECT_EQ(TempFolder::ReadFile(folder / "prefs.json"), saved)
            << "the last good store is kept";

        // The game goes on; the notice leaves and does not come back at the next failure.
        ASSERT_TRUE(game.WaitUntilPlaying());
        game.StepSeconds(notice.NoticeSeconds);
        EXPECT_FALSE(notice._notice->ActiveInHierarchy());
        game.PlayMatch();
        game.StepSeconds(0.5);
        EXPECT_FALSE(notice._notice->ActiveInHierarchy());
        EXPECT_EQ(TempFolder::ReadFile(folder / "prefs.json"), saved);

        // Room again: the next save writes everything, the game as it now stands.
        files.Broken = false;
        game.PlayMatch();
        game.StepSeconds(0.5);
        EXPECT_NE(TempFolder::ReadFile(folder / "prefs.json"), saved);
        EXPECT_EQ(game.World().Prefs().GetString(Scores::SAVE_KEY, ""),
                  engine::PlayerPrefs(folder / "prefs.json").GetString(Scores::SAVE_KEY, ""));
        EXPECT_TRUE(game.WaitUntilPlaying()) << "the next board comes";
    }
}

// A store that decided at the start to write nothing this session is told on the home screen,
// before any save is tried: the player sees no Continue and best 0 for a reason. Play goes on
// and the file on disk stays as it was.
TEST(SaveTrouble, ASessionThatSavesNothingFromTheStartSaysSoOnTheFirstScreen) {
    struct Case {
        const char* Name;
        std::function<void(const TempFolder&)> Prepare;
        bool Lock;  // the world claims its data folder, with no second lock folder
    };
    const Case cases[] = {
        {"a damaged store that cannot be moved aside",
         [](const TempFolder& folder) {
             TempFolder::WriteFile(folder / "prefs.json", "{\"ints\": {\"HIGH");
             for (int n = 1; n < 1000; ++n) {
                 TempFolder::WriteFile(folder / ("prefs.json.corrupt-" + std::to_string(n)), "");
             }
         },
         false},
        {"a data folder whose lock cannot be taken",
         [](const TempFolder& folder) {
             TempFolder::WriteFile(folder / "prefs.json",
                                   R"({"ints": {"HIGHSCORE": 777}, "strings": {}})");
             std::filesystem::create_symlink("/nonexistent/ghost-pairs.lock",
                                             folder / "ghost-pairs.lock");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        c.Prepare(folder);
        const std::string stored = TempFolder::ReadFile(folder / "prefs.json");
        testing_support::WorldSetup setup;
        setup.DataFolder = folder.Path();
        if (c.Lock) setup.LockFolder = std::filesystem::path();
        GameWorld game(setup);
        EXPECT_TRUE(game.World().Prefs().SavesNothing());
        // Without a lock the store is still read: only writing could harm another copy.
        if (c.Lock) {
            EXPECT_EQ(game.World().Prefs().GetInt("HIGHSCORE"), 777);
        }
        UITemplate::SaveTroubleNotice& notice = *game.Scene().SaveNotice;
        game.StepSeconds(0.1);
        EXPECT_TRUE(notice.Shown());
        ASSERT_TRUE(notice._notice);
        EXPECT_TRUE(notice._notice->ActiveInHierarchy());

        game.ChooseDifficulty(DifficultyType::Easy);
        ASSERT_TRUE(game.WaitUntilPlaying());
        game.PlayMatch();
        game.StepSeconds(0.5);
        EXPECT_EQ(TempFolder::ReadFile(folder / "prefs.json"), stored);
    }
}

}  // namespace
