/*
 * Checks how ad unit ids are read from JSON: a unit that is missing, empty or of the wrong type
 * falls back to its built-in id, and text that isn't a JSON object gives the whole built-in set.
 * Complaints are seen through the log that a TestWorld captures. The last two tests read through
 * the engine's resources, with the asset present and absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/resources/Resources.h"
#include "services/AdUnitIds.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using UITemplate::AdUnitIds;

namespace {

struct ParseCase {
    const char* Name;
    const char* Json;
    AdUnitIds Expected;
    // Counts lines that name the file: two bad units in one file still make one line.
    int LogLines;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.Name; }

class AdUnitIdsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(AdUnitIdsParse, KeepsGoodUnitsAndNamesWhatIsWrong) {
    // Made before the parse, so that its log capture is in place.
    testing_support::TestWorld world;
    const ParseCase& c = GetParam();
    EXPECT_EQ(AdUnitIds::Parse(c.Json, "assets/AdsConfig.json"), c.Expected);
    EXPECT_EQ(world.Log().Count("assets/AdsConfig.json"), c.LogLines) << world.Log().All();
}

// Stands above the table that copies it, because globals in one file are initialised from top to
// bottom.
const AdUnitIds BUILTIN = AdUnitIds::Builtin();

INSTANTIATE_TEST_SUITE_P(
    Files, AdUnitIdsParse,
    testing::Values(
        ParseCase{"AllThree",
                  R"({"InterstitialUnitId":"i","BannerUnitId":"b","NonSkippableUnitId":"v"})",
                  {"i", "b", "v"},
                  0},
        ParseCase{"OneMissing",
                  R"({"InterstitialUnitId":"i","NonSkippableUnitId":"v"})",
                  {"i", BUILTIN.Banner, "v"},
                  1},
        ParseCase{"EmptyAndWrongType",
                  R"({"InterstitialUnitId":"","BannerUnitId":7,"NonSkippableUnitId":"v"})",
                  {BUILTIN.Interstitial, BUILTIN.Banner, "v"},
                  1},
        ParseCase{"NotJson", "{\"BannerUnitId\": ", BUILTIN, 1},
        ParseCase{"NotAnObject", R"(["i","b","v"])", BUILTIN, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AdUnitIds, LoadsTheShippedAsset) {
    testing_support::TestWorld world;
    const AdUnitIds ids = AdUnitIds::Load();
    EXPECT_EQ(ids, (AdUnitIds{"ghost-pairs/interstitial", "ghost-pairs/banner",
                              "ghost-pairs/reveal-video"}));
    // A quiet log shows that no fallback was needed.
    EXPECT_TRUE(world.Log().Lines().empty()) << world.Log().All();
}

TEST(AdUnitIds, MissingAssetFallsBackToTheBuiltInUnitsWithOneLine) {
    testing_support::TestWorld world;
    testing_support::TempFolder empty;
    engine::Resources resources(empty.Path());
    // Redirects the lookup to an empty folder.
    engine::Resources* previous = engine::Resources::SetCurrent(&resources);
    EXPECT_EQ(AdUnitIds::Load(), AdUnitIds::Builtin());
    // Put back before the local it points to is destroyed; the check above doesn't stop the test
    // on failure, so this line still runs.
    engine::Resources::SetCurrent(previous);
    EXPECT_EQ(world.Log().Lines().size(), 1u) << world.Log().All();
    EXPECT_EQ(world.Log().Count("AdsConfig"), 1);
}

}  // namespace
