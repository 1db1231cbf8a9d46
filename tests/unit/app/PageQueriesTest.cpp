// The answers the web page's script gets (window.ghostPairs), read from a real game.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PageQueries.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/Scores.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

nlohmann::json Board(GameWorld& game, float ratio) {
    return nlohmann::json::parse(app::page::Board(game.World().GetScene(), ratio));
}

TEST(PageQueries, StateBoardRectsAndTheSavedGameFollowPlay) {
    GameWorld game;
    game.Step(3);
    EXPECT_EQ(app::page::State(), "\"Home\"");
    EXPECT_EQ(app::page::Rect(game.World().GetScene(), "Canvas/No/Such/Thing", 1.0f), "null");

    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    EXPECT_EQ(app::page::State(), "\"GamePlay\"");

    // Every playable card, face down, its rect in CSS pixels: at a pixel ratio of 2 the centre
    // doubled and turned to y up is where the driver would click it.
    constexpr float RATIO = 2.0f;
    nlohmann::json cards = Board(game, RATIO);
    ASSERT_EQ(cards.size(), game.AllCards().size());
    std::map<std::string, int> faces;
    int down = 0;
    for (const auto& card : cards) {
        if (card["state"] == "cleared") continue;
        EXPECT_EQ(card["state"], "down");
        EXPECT_EQ(card["ready"], true);
        ++down;
        ++faces[card["face"].get<std::string>()];
        const auto& r = card["rect"];
        EXPECT_EQ(nlohmann::json::parse(app::page::Rect(game.World().GetScene(),
                                                        card["path"].get<std::string>(), RATIO)),
                  r);
        engine::Vector2 centre;
        ASSERT_TRUE(engine::UiDriver::ScreenPointOf(game.World().GetScene(),
                                                    card["path"].get<std::string>(), centre));
        const float x = (r["x"].get<float>() + r["width"].get<float>() / 2) * RATIO;
        const float y = (r["y"].get<float>() + r["height"].get<float>() / 2) * RATIO;
        EXPECT_NEAR(x, centre.x, 1.0f);
        EXPECT_NEAR(static_cast<float>(engine::Screen::Height()) - y, centre.y, 1.0f);
        EXPECT_GT(r["width"].get<float>(), 10.0f);
    }
    EXPECT_EQ(down, static_cast<int>(game.Cards().size()));
    for (const auto& [face, count] : faces) EXPECT_EQ(count, 2) << face << " on Easy is a pair";

    // A pair found: those two are cleared (while they shrink) and then gone from the list, and
    // the store's saved game says so.
    const std::vector<CardBehavior*> pair = game.Groups().begin()->second;
    const std::string firstPath = pair[0]->GetGameObject()->GetPath();
    game.Click(pair[0]);
    // A card that is turning takes no tap.
    for (const auto& card : Board(game, RATIO)) {
        if (card["path"] == firstPath) {
            EXPECT_EQ(card["ready"], false) << card;
        }
    }
    game.Turn({pair[1]});
    ASSERT_TRUE(
        game.StepUntil([&] { return game.Cards().size() == static_cast<size_t>(down - 2); }));
    game.Step(2);
    int left = 0;
    for (const auto& card : Board(game, RATIO)) left += card["state"] != "cleared";
    EXPECT_EQ(left, down - 2);
    // The game saves a moment after the match.
    ASSERT_TRUE(game.StepUntil([] { return Scores::HasSave(); }, 5));
    const nlohmann::json saved = nlohmann::json::parse(app::page::Saved());
    ASSERT_EQ(saved["exists"], true) << saved;
    EXPECT_EQ(saved["points"], ScoreManager::Instance->Score);
    EXPECT_EQ(saved["difficulty"], 0);
    EXPECT_GT(saved["time"].get<float>(), 0.0f);
    EXPECT_EQ(saved["cards"], static_cast<int>(game.Cards().size()));

    Scores::DeleteSave();
    EXPECT_EQ(app::page::Saved(), "{\"exists\":false}");
}

}  // namespace
