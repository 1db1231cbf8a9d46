/*
 * Checks that a saved game survives the trip to JSON text and back, and that the score code
 * writes, deletes and reloads it in the store at the right moments. The JSON tests compare
 * Sample's text key by key, then feed FromJson good, malformed and badly encoded input. The
 * ScoresTest cases work on static and singleton state shared by the whole process, so the fixture
 * resets it before each test. Saving follows a fixed order: fill SavedGame, call MarkCaptured,
 * then Save; without the mark Save writes nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/GameSave.h"
#include "gameplay/Scores.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// Later tests depend on these values, above all the 28 points. The two places differ on purpose:
// the first has quotes in its sprite name to force escaping, the second has no sprite name, so it
// must come out as null, and is Disabled.
GameSave Sample() {
    GameSave s;
    s.CurrentPoints = 28;
    s.CurrentGameBoard = std::make_shared<BoardList>();
    auto a = std::make_shared<MatrixBoardPlace>();
    a->MIndex = {0, 1};
    a->MTransform = {-247.5f, 0.1f};
    a->SpriteName = "ghost \"one\"";
    auto b = std::make_shared<MatrixBoardPlace>();
    b->MIndex = {2, 2};
    b->MTransform = {330, 330};
    b->Disabled = true;
    s.CurrentGameBoard->push_back(a);
    s.CurrentGameBoard->push_back(b);
    s.CurrentTime = 30;
    s.CurrentDifficultyIndex = 1;
    s.CurrentStage = 3;
    s.SeenAds = true;
    s.StartedFromEasy = true;
    s.CurrentLevelsForGrow = 1;
    return s;
}

// The whole text is compared, so a reordered or renamed field fails here. Whole numbers in float
// fields keep a decimal point: an MIndex of {0, 1} is written as 0.0 and 1.0, while integer fields
// such as CurrentPoints stay bare.
TEST(GameSaveJson, WritesKeysInFieldOrderAndFloatsWithADecimalPoint) {
    EXPECT_EQ(Sample().ToJson(),
              "{\"CurrentPoints\":28,\"CurrentGameBoard\":["
              "{\"MIndex\":{\"x\":0.0,\"y\":1.0},\"MTransform\":{\"x\":-247.5,\"y\":0.1},"
              "\"SpriteName\":\"ghost \\\"one\\\"\",\"Disabled\":false},"
              "{\"MIndex\":{\"x\":2.0,\"y\":2.0},\"MTransform\":{\"x\":330.0,\"y\":330.0},"
              "\"SpriteName\":null,\"Disabled\":true}],"
              "\"CurrentTime\":30.0,\"CurrentDifficultyIndex\":1,\"CurrentStage\":3,"
              "\"SeenAds\":true,\"StartedFromEasy\":true,\"CurrentLevelsForGrow\":1}");
}

// A missing board is written as null, not as an empty list.
TEST(GameSaveJson, ARecordThatNeverHadABoardWritesNull) {
    EXPECT_EQ(GameSave{}.ToJson(),
              "{\"CurrentPoints\":0,\"CurrentGameBoard\":null,\"CurrentTime\":0.0,"
              "\"CurrentDifficultyIndex\":0,\"CurrentStage\":0,\"SeenAds\":false,"
              "\"StartedFromEasy\":false,\"CurrentLevelsForGrow\":0}");
}

TEST(GameSaveJson, AStandardParserReadsTheTextWithItsTypesAndOrder) {
    // ordered_json keeps the keys in the order of the text; the plain json type would sort them by
    // name and hide a wrong order.
    const auto doc = nlohmann::ordered_json::parse(Sample().ToJson());
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"CurrentPoints", "CurrentGameBoard", "CurrentTime",
                                              "CurrentDifficultyIndex", "CurrentStage", "SeenAds",
                                              "StartedFromEasy", "CurrentLevelsForGrow"}));
    EXPECT_TRUE(doc["CurrentPoints"].is_number_integer());
    EXPECT_TRUE(doc["CurrentTime"].is_number_float());
    EXPECT_TRUE(doc["CurrentGameBoard"][0]["MIndex"]["x"].is_number_float());
    EXPECT_EQ(doc["CurrentGameBoard"][0]["SpriteName"], "ghost \"one\"");
    EXPECT_TRUE(doc["CurrentGameBoard"][1]["SpriteName"].is_null());
    EXPECT_FLOAT_EQ(doc["CurrentGameBoard"][0]["MTransform"]["y"].get<float>(), 0.1f);
}

TEST(GameSaveJson, ReadsBackWhatItWrote) {
    const GameSave original = Sample();
    GameSave back;
    std::string error;
    ASSERT_TRUE(GameSave::FromJson(original.ToJson(), back, error)) << error;
    // The records are compared through their text, which covers the places inside the board list
    // as well as the plain fields.
    EXPECT_EQ(back.ToJson(), original.ToJson());
    EXPECT_NE(back.CurrentGameBoard, original.CurrentGameBoard);  // a fresh list
}

TEST(GameSaveJson, FloatsAreWrittenInTheirShortestRoundTripForm) {
    // The values cover the awkward ends: negative zero, a tiny number that tends to be printed
    // with an exponent, and 3.4e38, just under the largest float. Each text must hold a point and
    // parse back to an equal float.
    for (float f : {0.1f, 27.6f, -0.0f, 1e-7f, 3.4e38f, 12345.678f}) {
        const std::string text = JsonFloat(f);
        EXPECT_NE(text.find('.'), std::string::npos) << text;
        EXPECT_EQ(std::stof(text), f) << text;
    }
    // Shortest means as a float: widened to double first, 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(JsonFloat(0.1f), "0.1");
    EXPECT_EQ(JsonFloat(27.6f), "27.6");
}

struct BadText {
    const char* Text;
    const char* Reason;
};

TEST(GameSaveJson, TextsThatAreNotARecordAreRefusedWithTheReason) {
    // Each reason names the offending key or shape. The range cases are valid JSON numbers that
    // don't fit the field: 99999999999 is beyond a 32-bit integer, and 1e300 fits a double but not
    // a float.
    const std::vector<BadText> cases = {
        {"", "not JSON"},
        {"{\"CurrentPoints\":", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"{\"CurrentPoints\":\"many\"}", "\"CurrentPoints\" is not an integer"},
        {"{\"CurrentPoints\":1.5}", "\"CurrentPoints\" is not an integer"},
        {"{\"CurrentStage\":99999999999}", "\"CurrentStage\" is out of range"},
        {"{\"CurrentTime\":1e300}", "\"CurrentTime\" is out of range"},
        {"{\"SeenAds\":1}", "\"SeenAds\" is not true or false"},
        {"{\"CurrentGameBoard\":{}}", "\"CurrentGameBoard\" is not a list"},
        {"{\"CurrentGameBoard\":[3]}", "a board place is not an object"},
        {"{\"CurrentGameBoard\":[{\"SpriteName\":4}]}", "\"SpriteName\" is not a string"},
        {"{\"CurrentGameBoard\":[{\"MIndex\":{\"x\":\"a\"}}]}", "\"x\" is not a number"},
    };
    for (const auto& c : cases) {
        GameSave out;
        // Differs from the default of 0, so a FromJson that resets or half fills the record before
        // failing is noticed.
        out.CurrentPoints = 7;
        std::string error;
        EXPECT_FALSE(GameSave::FromJson(c.Text, out, error)) << c.Text;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Text << " -> " << error;
        EXPECT_EQ(out.CurrentPoints, 7) << "the record is left as it was";
    }
}

// A NUL byte ends the text for the JSON library, which would read the record before it and drop
// the rest: such a text is not one the game wrote, and is refused like any other that is not JSON.
TEST(GameSaveJson, ATextWithANulByteIsRefused) {
    // The lengths are given because a std::string built from a bare literal stops at the first
    // NUL. The record is 19 characters, so 20 takes in the NUL and 24 also the four letters after
    // it.
    for (const std::string& text : {std::string("{\"CurrentPoints\":5}\0junk", 24),
                                    std::string("{\"CurrentPoints\":5}\0", 20)}) {
        GameSave out;
        std::string error;
        EXPECT_FALSE(GameSave::FromJson(text, out, error));
        EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
        EXPECT_EQ(out.CurrentPoints, 0);
    }
}

// A sprite name that is not UTF-8 is mended as the store mends it, so that the text is JSON and
// the game continues from it in the same session, not only after the store was written and read.
TEST(GameSaveJson, ASpriteNameThatIsNotUtf8IsWrittenAsTextThatReadsBack) {
    // 0xff can't occur in UTF-8 and 0xc3 is a lead byte with nothing after it, so both are
    // invalid.
    GameSave original = Sample();
    (*original.CurrentGameBoard)[0]->SpriteName = std::string("ghost\xff\xc3", 7);
    GameSave back;
    std::string error;
    ASSERT_TRUE(GameSave::FromJson(original.ToJson(), back, error)) << error;
    // One U+FFFD, the bytes EF BF BD, stands for each bad byte, so two bad bytes give two of them.
    EXPECT_EQ((*back.CurrentGameBoard)[0]->SpriteName, "ghost\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(back.CurrentPoints, 28);
}

class ScoresTest : public testing::Test {
protected:
    // The world is a member, so it is already built when SetUp runs the reset.
    void SetUp() override { testing_support::ResetProcessState(); }
    testing_support::TestWorld world;
};

TEST_F(ScoresTest, DifficultyByIndexGivesTheDefaultRecordOfThatType) {
    // Indexes outside 0 to 4 fall back to Easy, as 5 and -1 show.
    const std::vector<std::pair<int, DifficultyType>> cases = {
        {0, DifficultyType::Easy}, {1, DifficultyType::Medium}, {2, DifficultyType::Advance},
        {3, DifficultyType::Hard}, {4, DifficultyType::Expert}, {5, DifficultyType::Easy},
        {-1, DifficultyType::Easy}};
    for (auto [index, type] : cases) {
        const LevelDifficulty d = Scores::GetDifficultyByIndex(index);
        EXPECT_EQ(d.DifficultyType, type) << index;
        EXPECT_EQ(d.DifficultyName, "Default");
        EXPECT_EQ(d.MainColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
        EXPECT_EQ(d.SecondColor, engine::Color::White());
        EXPECT_EQ(d.Emoji, nullptr);
    }
}

TEST_F(ScoresTest, TheCurrentPresetGivesTheDifficultyIndex) {
    // This is not the inverse of GetDifficultyByIndex: index 3 gives Hard, but Hard gives index 0.
    const std::vector<std::pair<DifficultyType, int>> cases = {{DifficultyType::Easy, 0},
                                                               {DifficultyType::Medium, 1},
                                                               {DifficultyType::Advance, 2},
                                                               {DifficultyType::Hard, 0},
                                                               {DifficultyType::Expert, 0}};
    for (auto [type, index] : cases) {
        Scores::Instance().CurrentDifficulty.DifficultyType = type;
        EXPECT_EQ(Scores::GetCurrentDifficulty(), index);
    }
}

// The initial choice is an empty record, unlike the one GetDifficultyByIndex returns, which is
// named "Default" and has a grey main colour.
TEST_F(ScoresTest, TheChoiceStartsAsTheAllDefaultRecord) {
    const LevelDifficulty& d = Scores::Instance().CurrentDifficulty;
    EXPECT_TRUE(d.DifficultyName.empty());
    EXPECT_EQ(d.MainColor, engine::Color::Clear());
    EXPECT_EQ(d.DifficultyType, DifficultyType::Easy);
}

TEST_F(ScoresTest, SaveBeforeAnyCaptureWritesNothing) {
    Scores::Save();
    EXPECT_FALSE(Scores::HasSave());
    EXPECT_FALSE(engine::PlayerPrefs::Current().HasKey(Scores::SAVE_KEY));
}

// DeleteSave removes the stored record and also withdraws the capture mark, but leaves SavedGame
// in memory. A later Save therefore can't bring a finished game back until MarkCaptured is called
// again.
TEST_F(ScoresTest, SaveAfterDeleteWritesNothingUntilTheNextCapture) {
    Scores::SavedGame = Sample();
    Scores::MarkCaptured();
    Scores::Save();
    ASSERT_TRUE(Scores::HasSave());
    Scores::DeleteSave();
    EXPECT_FALSE(Scores::HasSave());
    EXPECT_EQ(Scores::SavedGame.CurrentPoints, 28) << "memory keeps the last capture";
    EXPECT_TRUE(Scores::SavedGame.StartedFromEasy);
    Scores::Save();  // e.g. the app goes to the background after the game ended
    EXPECT_FALSE(Scores::HasSave());
    Scores::MarkCaptured();
    Scores::Save();
    EXPECT_TRUE(Scores::HasSave());
}

TEST_F(ScoresTest, SaveAndDeleteReachTheStoreFile) {
    // Declared before the store so that it is destroyed after it, since the store's file lies in
    // this folder.
    testing_support::TempFolder folder;
    // Synchronous flushing lets the test read the file straight after Save and DeleteSave.
    engine::PlayerPrefs store(folder / "prefs.json", {engine::FlushMode::Synchronous});
    engine::PlayerPrefs* previous = engine::PlayerPrefs::SetCurrent(&store);
    Scores::SavedGame = Sample();
    Scores::MarkCaptured();
    Scores::Save();
    EXPECT_NE(testing_support::TempFolder::ReadFile(folder / "prefs.json").find("CurrentPoints"),
              std::string::npos);
    Scores::DeleteSave();
    EXPECT_EQ(testing_support::TempFolder::ReadFile(folder / "prefs.json").find("CurrentPoints"),
              std::string::npos);
    // The store is a local, so the earlier one must be current again before it is destroyed. The
    // checks above use EXPECT because a failed ASSERT would return before this line.
    engine::PlayerPrefs::SetCurrent(previous);
}

TEST_F(ScoresTest, LoadReadsTheStoredRecordAndRefusesAnUnreadableOne) {
    Scores::SavedGame = Sample();
    Scores::MarkCaptured();
    Scores::Save();
    // Emptied so that the values compared below can only come from Load.
    Scores::SavedGame = GameSave{};
    ASSERT_TRUE(Scores::Load());
    EXPECT_EQ(Scores::SavedGame.ToJson(), Sample().ToJson());

    engine::PlayerPrefs::Current().SetString(Scores::SAVE_KEY, "{broken");
    std::string error;
    EXPECT_FALSE(Scores::Load(&error));
    EXPECT_FALSE(error.empty());
    // A failed Load leaves the record read earlier in place.
    EXPECT_EQ(Scores::SavedGame.CurrentPoints, 28);
}

}  // namespace
