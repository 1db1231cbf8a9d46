// What the game stores, byte for byte: each file below was written by the game before its JSON
// writing changed hands, and each is written again here and compared with it. The preference
// store's file is the one the player keeps across versions, with the saved game as one of its
// strings; a changed byte is a changed file on the player's disk.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/GameSave.h"
#include "gameplay/Scores.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::PlayerPrefs;
using testing_support::TempFolder;

const std::filesystem::path FIXTURES =
    std::filesystem::path(GP_SOURCE_DIR) / "tests/fixtures/stored";

std::string EveryControlCharacter() {
    std::string text;
    for (int c = 0; c < 0x20; ++c) text += static_cast<char>(c);
    return text + "\x7f \" \\ / end";
}

// Broken UTF-8 of each kind: a stray byte, a sequence cut short (at the end and before another
// character), an overlong form, a surrogate, beyond U+10FFFF.
const std::string BROKEN_UTF8(
    "\xff|\xc3|\xc3\xc3\xa9|\xc0\xaf|\xed\xa0\x80|\xf4\x90\x80\x80|\xe2\x82");

std::shared_ptr<MatrixBoardPlace> Place(engine::Vector2 index, engine::Vector2 at,
                                        std::optional<std::string> sprite, bool disabled) {
    auto place = std::make_shared<MatrixBoardPlace>();
    place->MIndex = index;
    place->MTransform = at;
    place->SpriteName = std::move(sprite);
    place->Disabled = disabled;
    return place;
}

GameSave BoardOfFour() {
    GameSave save;
    save.CurrentPoints = 120;
    save.CurrentGameBoard = std::make_shared<BoardList>(BoardList{
        Place({0, 0}, {-150, 150}, "ghost", false), Place({1, 0}, {150, 150}, "pumpkin", false),
        Place({0, 1}, {-150, -150}, std::nullopt, true), nullptr,
        Place({1, 1}, {150, -150}, "ghost", false)});
    save.CurrentTime = 27.6f;
    save.CurrentStage = 1;
    save.StartedFromEasy = true;
    save.CurrentLevelsForGrow = 1;
    return save;
}

// Every float and integer at its edges, and sprite names that need escaping.
GameSave EdgesOfEveryField() {
    const float inf = std::numeric_limits<float>::infinity();
    GameSave save;
    save.CurrentPoints = std::numeric_limits<int>::max();
    save.CurrentGameBoard = std::make_shared<BoardList>(BoardList{
        Place({-0.0f, 1e-7f}, {3.4028235e38f, -3.4028235e38f}, EveryControlCharacter(), true),
        Place({1e-45f, 16777216.0f}, {1.0f / 3.0f, 0.1f}, "幽霊 👻 é", false),
        Place({std::nanf(""), inf}, {-inf, 12345.678f}, "", false),
    });
    save.CurrentTime = 1e20f;
    save.CurrentDifficultyIndex = std::numeric_limits<int>::min();
    save.CurrentStage = -1;
    save.SeenAds = true;
    save.StartedFromEasy = false;
    save.CurrentLevelsForGrow = 48;
    return save;
}

// The store as the game writes it to its file.
std::string StoreFile(const std::function<void(PlayerPrefs&)>& fill) {
    TempFolder folder;
    {
        PlayerPrefs prefs(folder / "prefs.json",
                          {engine::FlushMode::Synchronous, engine::Durability::NoFsync});
        fill(prefs);
        prefs.Save();
    }
    return TempFolder::ReadFile(folder / "prefs.json");
}

struct StoredFile {
    const char* Fixture;
    std::function<std::string()> Write;
};

const std::vector<StoredFile>& Files() {
    static const std::vector<StoredFile> files = {
        {"store-empty.json", [] { return StoreFile([](PlayerPrefs&) {}); }},
        {"store-ints-only.json",
         [] {
             return StoreFile([](PlayerPrefs& p) {
                 p.SetInt("HIGHSCORE", 4120);
                 p.SetInt("A", std::numeric_limits<int>::min());
                 p.SetInt("z", std::numeric_limits<int>::max());
             });
         }},
        {"store-strings-only.json",
         [] {
             return StoreFile([](PlayerPrefs& p) {
                 p.SetString("Language", "de");
                 p.SetString("empty", "");
             });
         }},
        {"store-a-game-in-play.json",
         [] {
             return StoreFile([](PlayerPrefs& p) {
                 p.SetInt("EasyCompleted", 1);
                 p.SetInt("HIGHSCORE", 4120);
                 p.SetInt("IsMusic", 1);
                 p.SetInt("IsSound", 0);
                 p.SetString("Language", "de");
                 p.SetString(Scores::SAVE_KEY, BoardOfFour().ToJson());
             });
         }},
        {"store-escapes.json",
         [] {
             return StoreFile([](PlayerPrefs& p) {
                 p.SetInt("tab\there", 1);
                 p.SetString("quote\"key\\", EveryControlCharacter());
                 p.SetString(Scores::SAVE_KEY, EdgesOfEveryField().ToJson());
             });
         }},
        {"store-beyond-ascii.json",
         [] {
             return StoreFile([](PlayerPrefs& p) {
                 p.SetInt("幽霊", 1);
                 p.SetString("name", "Zoë 👻");
                 p.SetString("broken", BROKEN_UTF8);
                 p.SetString(BROKEN_UTF8, "a key that is not UTF-8");
             });
         }},
        {"store-a-saved-sprite-name-not-utf8.json",
         [] {
             GameSave save = BoardOfFour();
             (*save.CurrentGameBoard)[0]->SpriteName = BROKEN_UTF8;
             return StoreFile(
                 [&](PlayerPrefs& p) { p.SetString(Scores::SAVE_KEY, save.ToJson()); });
         }},
        {"save-no-board.json", [] { return GameSave{}.ToJson(); }},
        {"save-empty-board.json",
         [] {
             GameSave save;
             save.CurrentGameBoard = std::make_shared<BoardList>();
             return save.ToJson();
         }},
        {"save-board-of-four.json", [] { return BoardOfFour().ToJson(); }},
        {"save-edges.json", [] { return EdgesOfEveryField().ToJson(); }},
    };
    return files;
}

TEST(StoredBytes, EachStoredFileIsWrittenByteForByteAsBefore) {
    for (const StoredFile& file : Files()) {
        SCOPED_TRACE(file.Fixture);
        const std::string before = TempFolder::ReadFile(FIXTURES / file.Fixture);
        ASSERT_FALSE(before.empty()) << "no fixture " << (FIXTURES / file.Fixture);
        EXPECT_EQ(file.Write(), before);
    }
}

}  // namespace
