#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Sprite.h"
#include "gameplay/GameController.h"
#include "gameplay/GameServices.h"
#include "tests/support/GameWorld.h"

namespace {

// The shipped picture set: every listed card picture loads, there are enough of them for
// variety on the largest boards, and the best-score icon and the mascot are not among them.
TEST(CardPictures, TheGameLoadsEveryListedPictureAndKeepsItsIconsApart) {
    testing_support::GameWorld game;
    EXPECT_FALSE(game.World().Log().Contains("Card picture")) << game.World().Log().All();
    const auto& sprites = game.Controller().CardSprites;
    EXPECT_GE(sprites.size(), 30u);
    std::set<std::string> names;
    for (const auto& sprite : sprites) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_GE(sprite->Size().x, 128) << sprite->Name();
        names.insert(sprite->Name());
    }
    EXPECT_EQ(names.size(), sprites.size()) << "each picture once";
    for (const char* sprite : {"sprites/trophy", "sprites/ghost"}) {
        const auto loaded = game_services::LoadSprite(sprite);
        ASSERT_NE(loaded, nullptr) << sprite;
        EXPECT_FALSE(names.contains(loaded->Name())) << sprite;
    }
}

}  // namespace
