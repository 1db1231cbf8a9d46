#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "gameplay/CardBehavior.h"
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

// Building the game decodes no card picture; each new board lets go of the pictures it does
// not show and decodes those it does with the deal (nothing is drawn here, so only the deal
// can have decoded them).
TEST(CardPictures, ABoardDecodesThePicturesItShowsAndLetsGoOfTheRest) {
    // Decoding ahead is for a game that draws: a renderer's presence stands for one here.
    const engine::Texture::RendererPresence drawing;
    testing_support::GameWorld game;
    const auto& sprites = game.Controller().CardSprites;
    ASSERT_FALSE(sprites.empty());
    for (const auto& sprite : sprites)
        EXPECT_FALSE(sprite->GetTexture()->Resident()) << sprite->Name();

    game.ChooseDifficulty(DifficultyType::Easy);
    for (int board = 0; board < 3; ++board) {
        ASSERT_TRUE(game.WaitUntilPlaying());
        std::map<const engine::Sprite*, uint64_t> before;
        for (const auto& sprite : sprites)
            before[sprite.get()] = sprite->GetTexture()->Generation();
        game.ClearBoard();
        ASSERT_TRUE(game.WaitUntilPlaying());
        std::set<const engine::Sprite*> shown;
        for (CardBehavior* card : game.AllCards()) {
            if (card->Picture) shown.insert(card->Picture.get());
        }
        ASSERT_FALSE(shown.empty());
        for (const auto& sprite : sprites) {
            const bool letGo = sprite->GetTexture()->Generation() != before[sprite.get()];
            EXPECT_EQ(letGo, !shown.contains(sprite.get())) << sprite->Name() << " board " << board;
            // Decoded, or being decoded beside the frames.
            const engine::Texture& texture = *sprite->GetTexture();
            EXPECT_EQ(texture.Resident() || texture.Decoding(), shown.contains(sprite.get()))
                << sprite->Name() << " board " << board;
        }
    }
}

// With nothing drawing (the headless simulation), a deal decodes nothing: the pictures wait to
// be drawn.
TEST(CardPictures, NothingIsDecodedAheadWhileNothingDraws) {
    testing_support::GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.ClearBoard();
    ASSERT_TRUE(game.WaitUntilPlaying());
    for (const auto& sprite : game.Controller().CardSprites)
        EXPECT_FALSE(sprite->GetTexture()->Resident()) << sprite->Name();
}

}  // namespace
