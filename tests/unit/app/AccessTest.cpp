// The page's accessible mirror and its announcements, on the real game screen: what a player
// who hears the game is told, and that pressing and focusing through the mirror reach the same
// controls and cards as a tap and the keyboard.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/access/Announcer.h"
#include "app/access/ScreenMirror.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "localisation/AccessibleName.h"
#include "localisation/MultiLanguageManager.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// The game with the mirror and the announcer listening, as the web page has them.
class Listened {
public:
    Listened() {
        app::ScreenMirror::Publish = [this](const std::string& json) {
            Last = nlohmann::json::parse(json);
            ++Published;
        };
        app::Announcer::Speak = [this](const std::string& line) { Said.push_back(line); };
        Game.Scene().Root->AddComponent<app::ScreenMirror>();
        Game.Scene().Root->AddComponent<app::Announcer>();
    }
    ~Listened() {
        app::ScreenMirror::Publish = nullptr;
        app::Announcer::Speak = nullptr;
    }

    std::vector<std::string> ControlNames() const {
        std::vector<std::string> names;
        for (const auto& c : Last["controls"]) names.push_back(c["name"]);
        return names;
    }
    const nlohmann::json* Cell(const std::string& path) const {
        if (Last["board"].is_null()) return nullptr;
        for (const auto& c : Last["board"]["cells"])
            if (c["path"] == path) return &c;
        return nullptr;
    }
    bool SaidLine(const std::string& line) const {
        return std::find(Said.begin(), Said.end(), line) != Said.end();
    }

    GameWorld Game;
    nlohmann::json Last;
    int Published = 0;
    std::vector<std::string> Said;
};

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

TEST(AccessibleMirror, NamesEveryReachableControlByItsWordsOrItsIconAndReadsTheScreensTexts) {
    Listened page;
    page.Game.StepSeconds(4);
    ASSERT_EQ(GameManager::GetGameState(), GameState::Home);
    const auto names = page.ControlNames();
    for (const char* name : {"New Game", "Settings", "Statistics", "Prize wheel", "Rate us"})
        EXPECT_TRUE(Contains(names, name)) << name << " in " << page.Last.dump();
    EXPECT_TRUE(page.Last["board"].is_null());
    std::vector<std::string> texts = page.Last["texts"];
    EXPECT_TRUE(Contains(texts, "GHOST PAIRS")) << page.Last.dump();
    // A control without words or a name (the ghost's tap area) is not offered.
    for (const auto& c : page.Last["controls"]) EXPECT_NE(c["name"], "TapArea");

    EXPECT_TRUE(Contains(texts, "Best score 0")) << page.Last.dump();

    // Rows made from one template are told apart, and a press reaches the one it names.
    GameManager::SetGameState(GameState::Packages);
    page.Game.StepSeconds(1);
    std::string normal;
    for (const auto& c : page.Last["controls"])
        if (c["name"].get<std::string>().rfind("Normal", 0) == 0) normal = c["path"];
    ASSERT_FALSE(normal.empty()) << page.Last.dump();
    EXPECT_EQ(normal.substr(normal.size() - 3), "[1]");
    ASSERT_TRUE(app::ScreenMirror::Press(*page.Game.Scene().Root->GetScene(), normal));
    page.Game.StepSeconds(1);
    EXPECT_EQ(page.Game.Controller().CurrentDifficulty(), 1);
    GameManager::SetGameState(GameState::Home);
    page.Game.StepSeconds(3);

    // A panel on top hides what lies beneath it: the home screen's buttons are gone.
    GameManager::SetGameState(GameState::Settings);
    page.Game.StepSeconds(1);
    EXPECT_FALSE(Contains(page.ControlNames(), "New Game")) << page.Last.dump();
    EXPECT_TRUE(Contains(page.ControlNames(), "Back")) << page.Last.dump();
    // A switch row says whether it is on.
    bool music = false;
    for (const auto& c : page.Last["controls"]) {
        if (c["name"] != "Music") continue;
        music = true;
        EXPECT_TRUE(c.contains("pressed")) << c.dump();
    }
    EXPECT_TRUE(music) << page.Last.dump();

    // The words follow the language.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("de");
    page.Game.StepSeconds(1);
    EXPECT_EQ(page.Last["language"], "de");
    EXPECT_TRUE(Contains(page.ControlNames(), "Zurück")) << page.Last.dump();
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("en");
}

// The snapshot is written as JSON text by hand: whatever a label holds reads back as written.
TEST(AccessibleMirror, QuotesBackslashesAndControlCharactersInALabelReadBackAsTheyAre) {
    Listened page;
    page.Game.StepSeconds(4);
    engine::Scene& scene = *page.Game.Scene().Root->GetScene();
    // The best score's figure, read after its accessible name (the title would be upper-cased).
    engine::Text* label = nullptr;
    for (engine::Text* t : scene.FindByPath("Canvas")->GetComponentsInChildren<engine::Text>())
        if (t->GetGameObject()->GetComponent<MultiLanguage::AccessibleName>()) label = t;
    ASSERT_TRUE(label);
    const std::string odd = "Say \"hi\" \\ back\tnow\x01 \xC3\xA9t\xC3\xA9 \\u0041";
    label->SetText(odd);
    const nlohmann::json read = nlohmann::json::parse(app::ScreenMirror::Snapshot(scene));
    std::vector<std::string> texts = read["texts"];
    EXPECT_TRUE(Contains(texts, "Best score " + odd)) << read.dump();
}

TEST(AccessibleMirror, TheBoardIsAGridOfCellsByRowAndColumnThatPressLikeATap) {
    Listened page;
    page.Game.ChooseDifficulty(DifficultyType::Easy);
    // While every card shows its face at the deal, no cell can be turned yet.
    page.Game.StepSeconds(1);
    ASSERT_FALSE(page.Last["board"].is_null()) << page.Last.dump();
    EXPECT_EQ(page.Last["board"]["cells"][0]["ready"], false);
    ASSERT_TRUE(page.Game.WaitUntilPlaying());
    page.Game.StepSeconds(1);
    const nlohmann::json& board = page.Last["board"];
    EXPECT_EQ(board["cells"][0]["ready"], true) << page.Last.dump();
    ASSERT_FALSE(board.is_null()) << page.Last.dump();
    const int rows = board["rows"], columns = board["columns"];
    ASSERT_EQ(board["cells"].size(), static_cast<size_t>(rows * columns));
    EXPECT_EQ(board["cells"][0]["name"], "Row 1, column 1: face down");
    EXPECT_EQ(board["cells"][0]["row"], 1);
    EXPECT_EQ(board["cells"][1]["column"], 2);
    // Bottom bar buttons by their icons' names; the timer and the best score say what they are.
    for (const char* name : {"Pause", "Peek", "Restart"})
        EXPECT_TRUE(Contains(page.ControlNames(), name)) << name;
    std::vector<std::string> texts = page.Last["texts"];
    EXPECT_TRUE(Contains(texts, "Stage 1")) << page.Last.dump();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("Time ", 0) == 0;
    })) << page.Last.dump();

    // Pressing a cell turns its card through the pointer, and the cell then names its picture.
    CardBehavior* card = page.Game.Cards().front();
    const std::string path = card->GetGameObject()->GetPath();
    ASSERT_TRUE(app::ScreenMirror::Press(*card->GetScene(), path));
    ASSERT_TRUE(page.Game.StepUntil([&] { return card->IsFaceUp() && !card->IsNotReady(); }, 3));
    page.Game.StepSeconds(0.1);
    std::string picture;
    ASSERT_TRUE(MultiLanguage::MultiLanguageManager::GetTranslateString(
        "Card " + *card->MyMatrixBoardPlace->SpriteName, picture));
    const nlohmann::json* cell = page.Cell(path);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ((*cell)["state"], "up");
    EXPECT_NE((*cell)["name"].get<std::string>().find(": " + picture), std::string::npos)
        << (*cell)["name"];
    EXPECT_TRUE(page.SaidLine(picture)) << testing::PrintToString(page.Said);
}

TEST(AccessibleMirror, FocusMovesInStepBothWays) {
    Listened page;
    page.Game.StepSeconds(4);
    engine::Scene& scene = *page.Game.Scene().Root->GetScene();
    const std::string newGame = "Canvas/Panels/Home/StartButtons/NewGame";
    // The page's focus: the game's keyboard selection (and its ring) follows.
    ASSERT_TRUE(app::ScreenMirror::Focus(scene, newGame));
    engine::EventSystem* events = engine::EventSystem::Current();
    ASSERT_NE(events->CurrentSelected(), nullptr);
    EXPECT_EQ(events->CurrentSelected()->GetPath(), newGame);
    EXPECT_TRUE(events->KeyboardFocus());
    page.Game.Step(2);
    EXPECT_EQ(page.Last["focus"], newGame);
    // The game's keyboard moves the selection: the snapshot names the new one for the page.
    engine::UiDriver::PressKey(engine::KeyCode::Tab);
    page.Game.Step(3);
    EXPECT_NE(page.Last["focus"], newGame);
    EXPECT_EQ(page.Last["focus"], events->CurrentSelected()->GetPath());
}

TEST(AccessibleMirror, ASettledScreenSendsNothingMore) {
    Listened page;
    page.Game.StepSeconds(4);
    const int before = page.Published;
    EXPECT_GT(before, 0);
    page.Game.StepSeconds(3);
    EXPECT_EQ(page.Published, before);
}

TEST(Announcer, SaysWhatHappensOnTheBoardAndWhichPanelOpens) {
    Listened page;
    page.Game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(page.Game.WaitUntilPlaying());
    EXPECT_TRUE(page.SaidLine("Stage 1")) << testing::PrintToString(page.Said);

    // A mismatch: two cards of different pictures.
    auto groups = page.Game.Groups();
    ASSERT_GE(groups.size(), 2u);
    auto first = groups.begin();
    auto second = std::next(first);
    page.Game.Turn({first->second[0], second->second[0]});
    ASSERT_TRUE(page.Game.StepUntil([&] { return page.SaidLine("No match"); }, 3))
        << testing::PrintToString(page.Said);
    EXPECT_TRUE(page.Game.WaitUntilCardsReady());

    // A match says its bonus, in the plural form its number takes.
    page.Said.clear();
    page.Game.PlayMatch();
    ASSERT_FALSE(page.Said.empty());
    const bool match = std::any_of(page.Said.begin(), page.Said.end(), [](const std::string& s) {
        return s.rfind("Match, plus ", 0) == 0 && s.find(" seconds") != std::string::npos;
    });
    EXPECT_TRUE(match) << testing::PrintToString(page.Said);

    // The cleared board and the next stage.
    page.Said.clear();
    page.Game.ClearBoard();
    page.Game.StepSeconds(2);
    const auto cleared = std::find(page.Said.begin(), page.Said.end(), "Board cleared!");
    ASSERT_NE(cleared, page.Said.end()) << testing::PrintToString(page.Said);
    ASSERT_NE(std::next(cleared), page.Said.end()) << testing::PrintToString(page.Said);
    EXPECT_EQ(*std::next(cleared),
              "Stage " + std::to_string(page.Game.Controller().CurrentStage() + 1));

    // A panel that opens says its title.
    page.Said.clear();
    GameManager::SetGameState(GameState::Pause);
    page.Game.Step();
    EXPECT_TRUE(page.SaidLine("Paused")) << testing::PrintToString(page.Said);
}

TEST(Announcer, SaysTheLastSecondsAndTheEndWithItsHeadlineAndScore) {
    Listened page;
    page.Game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(page.Game.WaitUntilPlaying());
    ASSERT_TRUE(page.Game.StepUntil(
        [&] { return GameManager::GetGameState() == GameState::EndGame; }, 120));
    page.Game.StepSeconds(1);
    EXPECT_TRUE(page.SaidLine("10 seconds left")) << testing::PrintToString(page.Said);
    EXPECT_TRUE(page.SaidLine("5 seconds left")) << testing::PrintToString(page.Said);
    const bool end = std::any_of(page.Said.begin(), page.Said.end(), [](const std::string& s) {
        return (s.rfind("Game Over\n", 0) == 0 || s.rfind("New Best!\n", 0) == 0) &&
               s.find("Your score: 0 points") != std::string::npos;
    });
    EXPECT_TRUE(end) << testing::PrintToString(page.Said);
    // The end screen's figure is read with what it is, not as a bare number.
    const nlohmann::json read =
        nlohmann::json::parse(app::ScreenMirror::Snapshot(*page.Game.Scene().Root->GetScene()));
    std::vector<std::string> texts = read["texts"];
    EXPECT_TRUE(Contains(texts, "Your score 0")) << read.dump();
}
