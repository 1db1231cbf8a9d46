/*
 * Opens the package list and the level list by setting the global game state, lets simulated time
 * pass, then reads the row and cell components found under the scene root. GoogleTest builds a new
 * fixture, and with it a new GameWorld, for each test. Difficulty, level, game state and language
 * are reached through static accessors, so the tests set what a panel should show before opening
 * it. Choices go in either as a click on a scene path or as a direct call on a cell, and the
 * result is read back from the game state and the scores.
 */
#include <gtest/gtest.h>

#include "app/theme/GameTheme.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "gameplay/Scores.h"
#include "localisation/MultiLanguageManager.h"
#include "screens/LevelController.h"
#include "screens/PackageController.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

class ListsTest : public ::testing::Test {
protected:
    // Setting the state only starts the visit. The 0.6 simulated seconds let the panel change run
    // before a test looks at its rows, cells or texts.
    void Open(GameState state) {
        GameManager::SetGameState(state);
        game.StepSeconds(0.6);
    }
    // The pointers do not own the rows. Rows are destroyed when the package list is left, so fetch
    // them again after another Open.
    std::vector<UITemplate::PackageController*> Rows() {
        return game.Scene().Root->GetComponentsInChildren<UITemplate::PackageController>();
    }
    // The path is relative to Panels. An absent object gives the text "(missing)", so a comparison
    // fails with a readable value; an object that is found has to carry a Text component.
    std::string TextAt(const char* path) {
        auto* t = game.Scene().Root->GetTransform()->Find(std::string("Panels/") + path);
        return t ? t->GetGameObject()->GetComponent<engine::Text>()->GetText()
                 : std::string("(missing)");
    }
    std::vector<UITemplate::LevelController*> Cells() {
        return game.Scene().Root->GetComponentsInChildren<UITemplate::LevelController>();
    }
    GameWorld game;
};

TEST_F(ListsTest, PackagesListOneRowPerPresetWithItsNameColourAndCompletedMark) {
    // Both marks are stored before the panel opens. Easy holds 1 and counts as completed, Normal
    // holds 2 and does not, and Advanced has no value written here.
    game.World().Prefs().SetInt("EasyCompleted", 1);
    game.World().Prefs().SetInt("NormalCompleted", 2);  // only exactly 1 counts
    Open(GameState::Packages);
    const auto rows = Rows();
    // This has to stop the test on a mismatch, because the loop below uses the row index on the
    // presets and on two local arrays of three entries.
    ASSERT_EQ(rows.size(), game.Scene().Presets->Difficulties.size());
    const char* names[] = {"Easy", "Normal", "Advanced"};
    const bool completed[] = {true, false, false};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->_difficultyText->GetText(), names[i]);
        EXPECT_EQ(rows[i]->_difficultyImage->GetColor(),
                  game.Scene().Presets->Difficulties[i].MainColor);
        EXPECT_EQ(rows[i]->_completedImage->ActiveSelf(), completed[i]) << names[i];
        EXPECT_TRUE(rows[i]->_emojiImage->GetSprite()) << names[i];
    }
}

TEST_F(ListsTest, ListsAreRebuiltOnEveryVisitWithoutDuplicates) {
    // Repeating the visits exposes a list that appends instead of rebuilding: the second round
    // would then find 6 rows and 60 cells.
    for (int visit = 0; visit < 3; ++visit) {
        Open(GameState::Packages);
        EXPECT_EQ(Rows().size(), 3u);
        Open(GameState::Levels);
        EXPECT_EQ(Cells().size(), 30u);
        EXPECT_TRUE(Rows().empty()) << "rows are destroyed when the package list is left";
    }
    Open(GameState::Home);
    EXPECT_TRUE(Cells().empty());
}

TEST_F(ListsTest, ALanguageChangeRetranslatesTheShownRowsAndTheLevelsTitle) {
    Open(GameState::Packages);
    // The language changes while the panel is open, without another Open, so the rows already
    // shown have to update themselves.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("ru");
    EXPECT_EQ(Rows()[0]->_difficultyText->GetText(), "Лёгкий");
    EXPECT_EQ(Rows()[2]->_difficultyText->GetText(), "Сложный");
    EXPECT_EQ(TextAt("Packages/Header/Title"), "Выберите сложность");

    // The levels title takes its text from the current difficulty, so that is set before the panel
    // opens.
    Scores::Instance().CurrentDifficulty = game.Scene().Presets->Difficulties[1];
    Open(GameState::Levels);
    EXPECT_EQ(TextAt("Levels/Header/Title"), "Средний");
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("fr");
    EXPECT_EQ(TextAt("Levels/Header/Title"), "Normal")
        << "the title names the difficulty, not the panel";
    // The language is selected through a static call, so English is put back rather than leaving
    // French selected at the end.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("en");
}

TEST_F(ListsTest, ChoosingAPackageStartsANewGameOfItsDifficulty) {
    Open(GameState::Packages);
    ASSERT_TRUE(
        engine::UiDriver::Click(game.World().GetScene(), "Canvas/Panels/Packages/List/Package"));
    // Two frames are enough here because only the state and the new game's data are read, not a
    // finished panel change.
    game.Step(2);
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_EQ(Scores::Instance().CurrentDifficulty.DifficultyType, DifficultyType::Easy);
    EXPECT_EQ(game.Controller().CardsAmount, 4);
}

TEST_F(ListsTest, TheLevelListHasThirtyCellsOfWhichTheFirstThreeCanBeChosen) {
    Scores::Instance().CurrentDifficulty = game.Scene().Presets->Difficulties[1];
    const LevelDifficulty& normal = Scores::Instance().CurrentDifficulty;
    Open(GameState::Levels);
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 30u);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->_levelText->GetText(), std::to_string(i + 1));
        // Indices 0 to 2, shown as 1 to 3, are open. Index 3, shown as 4, is the first locked cell
        // and swaps both its disc and its text colour.
        const bool available = i < 3;
        EXPECT_EQ(cells[i]->Available(), available);
        EXPECT_EQ(cells[i]->_levelImage->GetColor(),
                  available ? engine::Color::White() : normal.SecondColor);
        EXPECT_EQ(cells[i]->_levelText->GetColor(),
                  available ? normal.MainColor : app::theme::TextOnPanel());
        ASSERT_TRUE(cells[i]->_lockMark);
        EXPECT_EQ(cells[i]->_lockMark->ActiveInHierarchy(), !available) << "cell " << i;
    }
    // A locked number reads as body text on its pale disc, in every difficulty.
    for (const LevelDifficulty& d : game.Scene().Presets->Difficulties) {
        SCOPED_TRACE(d.DifficultyName);
        // The last cell is redrawn as locked for each preset in turn, so one cell covers the
        // colours of every difficulty.
        cells.back()->SetLevelInfo(29, false, d);
        EXPECT_GE(app::theme::ContrastRatio(cells.back()->_levelText->GetColor(),
                                            cells.back()->_levelImage->GetColor()),
                  4.5f);
    }
    auto* header = game.Scene().Root->GetTransform()->Find("Panels/Levels/Header/Title");
    EXPECT_EQ(header->GetGameObject()->GetComponent<engine::Text>()->GetText(), "Normal");
    auto* counter = game.Scene().Root->GetTransform()->Find("Panels/Levels/Badge/Completed");
    EXPECT_EQ(counter->GetGameObject()->GetComponent<engine::Text>()->GetText(), "0/0");

    // LoadLevel is called directly, so the cell itself must refuse. Index 10 is locked and leaves
    // the state alone; index 2 is the last open one and is stored as level 2, although it is
    // labelled 3.
    cells[10]->LoadLevel();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Levels) << "a locked level ignores taps";
    cells[2]->LoadLevel();
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_EQ(Scores::Instance().CurrentLevel, 2);
}

}  // namespace
