/*
 * Checks how a board is dealt: InputFor turns one entry of a stage table into a request,
 * BoardDeal::Deal answers with places, a deck and a card size, and the tests compare these with
 * sizes and counts worked out by hand. A stage plays stage + 2 groups, and the difficulty sets how
 * many equal cards form a group. Places are created column by column from the lowest row, so
 * surplus places fall at the end of that order. Both fixtures reset the process state before each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "gameplay/BoardDeal.h"
#include "gameplay/StageTables.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestWorld.h"

namespace {

std::vector<std::string> Names(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("pic" + std::to_string(i));
    return names;
}

// The stage fixes both the number of groups (stage 0 has two) and the layout, where x counts
// columns and y counts rows. It must be a valid index of the table passed in.
BoardDeal::Input InputFor(const StageTable& table, int stage, int cardsForMatch, float width,
                          int pictures = 24) {
    BoardDeal::Input in;
    in.PictureCount = pictures;
    in.CurrentStage = stage;
    in.CardMatches = stage + 2;
    in.CardsForMatch = cardsForMatch;
    in.CardLayout = table[static_cast<size_t>(stage)];
    in.BoardWidth = width;
    in.SpaceBetweenCards = 10;
    return in;
}

class BoardDealTest : public testing::Test {
protected:
    // GoogleTest calls this after the fixture's members are built, so the world already exists
    // when the process state is reset.
    void SetUp() override { testing_support::ResetProcessState(); }
    testing_support::TestWorld world;
};

TEST_F(BoardDealTest, EasyStageZeroMatchesTheWorkedSizes) {
    auto r = BoardDeal::Deal(InputFor(stage_defaults::EasyStages(), 0, 2, 1000), Names(24));
    EXPECT_EQ(r.CardsAmount, 4);
    // Two columns on a board 1000 wide: (1000 - 10 - 2 * 10) / 2 = 485. With the gap of 10 the
    // centres lie 495 apart, which puts them 247.5 either side of the middle.
    EXPECT_FLOAT_EQ(r.CardWidthHeight, 485);
    ASSERT_EQ(r.Places.size(), 4u);
    // Column by column, row 0 (lowest y) first.
    const std::vector<engine::Vector2> expected = {
        {-247.5f, -247.5f}, {-247.5f, 247.5f}, {247.5f, -247.5f}, {247.5f, 247.5f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.Places[i].Place->MTransform, expected[i]) << i;
        EXPECT_FALSE(r.Places[i].Place->Disabled);
    }
    EXPECT_EQ(r.Places[1].Place->MIndex, engine::Vector2(0, 1));
}

TEST_F(BoardDealTest, BoardWidthIsRoundedHalfToEvenBeforeSizing) {
    // 1000.5 rounds to 1000 and 1001.5 to 1002: (1000-30)/2 = 485, (1002-30)/2 = 486.
    EXPECT_FLOAT_EQ(BoardDeal::CardSide(1000.5f, 10, 2), 485);
    EXPECT_FLOAT_EQ(BoardDeal::CardSide(1001.5f, 10, 2), 486);
    EXPECT_FLOAT_EQ(BoardDeal::CardSide(1001, 10, 3), 320);  // floor((1001 - 10 - 30) / 3)
    // Zero columns must give a side of 0, not a division by zero.
    EXPECT_FLOAT_EQ(BoardDeal::CardSide(1000, 10, 0), 0);
}

// EmptyAt holds the expected empty indices as (column, row) in creation order. The test compares
// whole vectors, so the order matters as well as the content.
struct EmptyPlaceCase {
    const char* Name;
    StageTable Table;
    int Stage;
    int CardsForMatch;
    std::vector<engine::Vector2> EmptyAt;
};

class EmptyPlaces : public testing::TestWithParam<EmptyPlaceCase> {
protected:
    void SetUp() override { testing_support::ResetProcessState(); }
    testing_support::TestWorld world;
};

TEST_P(EmptyPlaces, EmptyPlacesAreTheLastOnesAtTheTopOfTheLastColumn) {
    const auto& c = GetParam();
    // Empty places are what the layout has beyond the cards: Normal stage 4 has 5 x 4 = 20 places
    // for 6 * 3 = 18 cards, which leaves (4, 2) and (4, 3). Advance stage 9 has 7 x 7 = 49 places
    // for 11 * 4 = 44 cards, which leaves five.
    auto r = BoardDeal::Deal(InputFor(c.Table, c.Stage, c.CardsForMatch, 1080), Names(24));
    std::vector<engine::Vector2> empty;
    for (const auto& d : r.Places) {
        if (d.Place->Disabled) {
            empty.push_back(d.Place->MIndex);
            EXPECT_FALSE(d.Place->SpriteName.has_value());
            EXPECT_EQ(d.Picture, -1);
        }
    }
    EXPECT_EQ(empty, c.EmptyAt);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, EmptyPlaces,
    testing::Values(EmptyPlaceCase{"EasyStage2", stage_defaults::EasyStages(), 2, 2, {{2, 2}}},
                    EmptyPlaceCase{"NormalStage3", stage_defaults::NormalStages(), 3, 3, {{3, 3}}},
                    EmptyPlaceCase{
                        "NormalStage4", stage_defaults::NormalStages(), 4, 3, {{4, 2}, {4, 3}}},
                    EmptyPlaceCase{"AdvanceStage9",
                                   stage_defaults::HardStages(),
                                   9,
                                   4,
                                   {{6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}}},
                    EmptyPlaceCase{"EasyStage0Full", stage_defaults::EasyStages(), 0, 2, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Every stage of every difficulty: the right number of cards, each picture exactly
// CardsForMatch times, the empty places last in creation order.
TEST_F(BoardDealTest, EveryStageDealsCompleteGroupsOntoTheFirstPlaces) {
    const std::vector<StageTable> tables = {
        stage_defaults::EasyStages(), stage_defaults::NormalStages(), stage_defaults::HardStages()};
    for (int d = 0; d < 3; ++d) {
        for (int stage = 0; stage < static_cast<int>(tables[d].size()); ++stage) {
            // The position in the list of tables gives the group size: pairs for Easy, threes for
            // Normal, fours for Hard.
            const int forMatch = d + 2;
            auto r = BoardDeal::Deal(InputFor(tables[d], stage, forMatch, 1080), Names(24));
            SCOPED_TRACE(testing::Message() << "difficulty " << d << " stage " << stage);
            EXPECT_EQ(r.CardsAmount, forMatch * (stage + 2));
            const auto layout = tables[d][static_cast<size_t>(stage)];
            ASSERT_EQ(r.Places.size(), static_cast<size_t>(layout.x * layout.y));
            std::map<std::string, int> copies;
            bool seenEmpty = false;
            for (const auto& p : r.Places) {
                if (p.Place->Disabled) {
                    seenEmpty = true;
                    continue;
                }
                EXPECT_FALSE(seenEmpty) << "a card after an empty place";
                ASSERT_TRUE(p.Place->SpriteName);
                ++copies[*p.Place->SpriteName];
            }
            EXPECT_EQ(copies.size(), static_cast<size_t>(stage + 2));
            for (const auto& [name, n] : copies) EXPECT_EQ(n, forMatch) << name;
        }
    }
}

TEST_F(BoardDealTest, BelowStageSevenTheFirstPicturesArePlayedFromItOnTheyVary) {
    const auto easy = stage_defaults::EasyStages();
    std::set<std::set<std::string>> below, from;
    for (int round = 0; round < 20; ++round) {
        // Stage 6 needs 6 + 2 = 8 pictures and must use the same set in all twenty rounds. Stage 7
        // is the first where the set may change from round to round.
        for (int stage : {6, 7}) {
            auto r = BoardDeal::Deal(InputFor(easy, stage, 2, 1080), Names(24));
            std::set<std::string> used;
            for (const auto& p : r.Places)
                if (p.Place->SpriteName) used.insert(*p.Place->SpriteName);
            (stage < 7 ? below : from).insert(used);
        }
    }
    ASSERT_EQ(below.size(), 1u);
    std::set<std::string> first8;
    for (int i = 0; i < 8; ++i) first8.insert("pic" + std::to_string(i));
    EXPECT_EQ(*below.begin(), first8);
    // Two different sets in twenty deals are enough to show that the choice varies; no particular
    // set is required.
    EXPECT_GT(from.size(), 1u);
}

TEST_F(BoardDealTest, AShortPictureListIsReusedFromItsStart) {
    // Advance stage 10: 12 groups of four from only 5 pictures.
    auto r = BoardDeal::Deal(InputFor(stage_defaults::HardStages(), 10, 4, 1080, 5), Names(5));
    EXPECT_EQ(r.Deck.size(), 48u);
    std::map<int, int> copies;
    for (int p : r.Deck) ++copies[p];
    ASSERT_EQ(copies.size(), 5u);
    int total = 0;
    for (auto [p, n] : copies) {
        // A reused picture brings a whole group of four, so its count stays a multiple of four and
        // each of its cards still has partners.
        EXPECT_EQ(n % 4, 0);
        total += n;
    }
    EXPECT_EQ(total, 48);
}

TEST_F(BoardDealTest, ZeroColumnsGiveNoPlaces) {
    auto in = InputFor(stage_defaults::EasyStages(), 0, 2, 1000);
    in.CardLayout = {0, 3};
    EXPECT_TRUE(BoardDeal::Deal(in, Names(4)).Places.empty());
}

TEST_F(BoardDealTest, ShuffleKeepsTheInputAndEveryElement) {
    std::vector<int> items(50);
    for (int i = 0; i < 50; ++i) items[i] = i;
    const auto before = items;
    auto shuffled = ShuffledCopy(items);
    EXPECT_EQ(items, before);
    // With fifty distinct items an unchanged order is too unlikely to count, so equality here
    // would mean that nothing was shuffled.
    EXPECT_NE(shuffled, before);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, before);
}

}  // namespace
