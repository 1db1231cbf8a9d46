/*
 * Runs Resources against a small assets tree and checks both what it returns and what it logs. The
 * fixture gives each test a new folder and loader, so neither cached records nor remembered
 * failures pass from one test to the next. The cases cover lookup by extension, caching, reporting
 * and the refusal of paths that leave the folder. The last test swaps the process-wide current
 * loader and puts the old one back.
 */
#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::Resources;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        std::filesystem::create_directories(_assets / "Languages");
        std::filesystem::create_directories(_assets / "icons");
        TempFolder::WriteFile(_assets / "Languages" / "en.json", R"({"Play": "Play"})");
        TempFolder::WriteFile(_assets / "Languages" / "de.txt", "Spielen");
        TempFolder::WriteFile(_assets / "AppInfo.json", R"({"StoreId": "ghost.pairs"})");
        // Cut off after the colon, so the file is found but does not parse.
        TempFolder::WriteFile(_assets / "broken.json", R"({"StoreId": )");
        TempFolder::WriteFile(_assets / "icons" / "cat.png", "png");
        // Lies beside the assets folder and holds valid JSON, so a load that escaped the folder
        // would succeed and be noticed.
        TempFolder::WriteFile(_root / "secret.json", R"({"key": "outside"})");
    }

    // The order of these members matters, since each is built from the one before. All three exist
    // before the constructor body runs, so the loader is created while its folder is still
    // missing.
    TempFolder _root;
    std::filesystem::path _assets = _root / "assets";
    Resources _resources{_assets};
};

TEST_F(ResourcesTest, TextsAreFoundByPathWithTheirExtensionTriedInTurn) {
    const struct {
        const char* Path;
        const char* Text;
    } cases[] = {
        {"Languages/en", R"({"Play": "Play"})"},
        {"Languages/de", "Spielen"},
        {"Languages/en.json", R"({"Play": "Play"})"},
        {"./Languages/de", "Spielen"},
    };
    LogCapture log;
    for (const auto& c : cases) {
        const auto text = _resources.LoadText(c.Path);
        ASSERT_TRUE(text) << c.Path;
        EXPECT_EQ(*text, c.Text);
    }
    // Languages/de exists only as .txt, so an extension that was tried in vain must not be
    // reported when a later one matches.
    EXPECT_TRUE(log.Lines().empty()) << log.All();
}

TEST_F(ResourcesTest, RecordsAreParsedOnceAndServedFromTheCache) {
    const auto first = _resources.LoadJson("AppInfo");
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["StoreId"], "ghost.pairs");
    // With the file gone, the second load can only succeed from the cache.
    std::filesystem::remove(_assets / "AppInfo.json");
    EXPECT_EQ(_resources.LoadJson("AppInfo"), first);
}

TEST_F(ResourcesTest, AMissingOrBrokenResourceIsEmptyAndLoggedOncePerPath) {
    LogCapture log;
    for (int call = 0; call < 3; ++call) {
        EXPECT_FALSE(_resources.LoadText("Languages/xx"));
        EXPECT_FALSE(_resources.LoadJson("Languages/xx"));
        EXPECT_FALSE(_resources.LoadJson("broken"));
        EXPECT_FALSE(_resources.ResolvePath("icons/dog", {".png"}));
    }
    // Twelve failed calls leave three lines: the text and JSON loads of Languages/xx share one,
    // and broken and icons/dog add one each.
    ASSERT_EQ(log.Lines().size(), 3u) << log.All();
    EXPECT_EQ(log.Count("Languages/xx"), 1) << log.All();
    EXPECT_EQ(log.Count("broken is not valid JSON"), 1) << log.All();
    EXPECT_EQ(log.Count("icons/dog"), 1) << log.All();
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    // Shows that the target is really there, so that ../secret fails because of its path and not
    // for want of a file.
    ASSERT_TRUE(std::filesystem::exists(_assets / ".." / "secret.json"));
    const std::string absolute = (_root / "secret").string();
    // Paths may climb out directly or through a subfolder, or be absolute. Empty paths, doubled
    // slashes and trailing slashes are refused too, even where they would stay inside the folder.
    for (const std::string path : {"../secret", "Languages/../../secret", "..", absolute.c_str(),
                                   "", "Languages//en", "Languages/en/"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(_resources.LoadJson(path));
        EXPECT_FALSE(_resources.LoadText(path));
        // Both loads of a path are refused, but only one line is written for the two.
        ASSERT_EQ(log.Lines().size(), 1u) << log.All();
        EXPECT_TRUE(log.Contains("refused")) << log.All();
    }
}

TEST_F(ResourcesTest, OtherLoadersResolveTheirFilesThroughTheSameRules) {
    // There is no cat.svg, so the search has to go on to the second extension.
    const auto path = _resources.ResolvePath("icons/cat", {".svg", ".png"});
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, _assets / "icons" / "cat.png");
    // A folder is not a resource.
    LogCapture log;
    // An empty extension leaves the name as it is, so the lookup meets an existing folder and must
    // still report it as missing.
    EXPECT_FALSE(_resources.ResolvePath("icons", {""}));
    EXPECT_EQ(log.Count("Resource missing: icons"), 1);
}

TEST(Resources, CurrentIsTheInstalledLoader) {
    TempFolder folder;
    Resources mine(folder.Path());
    Resources* const before = Resources::SetCurrent(&mine);
    EXPECT_EQ(&Resources::Current(), &mine);
    // Has to happen before mine is destroyed, because Current would otherwise refer to a dead
    // object.
    Resources::SetCurrent(before);
    LogCapture log;  // the default loader may report that this build has no assets folder
    EXPECT_NE(&Resources::Current(), &mine);
}

}  // namespace
