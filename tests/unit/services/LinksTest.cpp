#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/PlatformServices.h"
#include "services/Utilities.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using UITemplate::Utilities;
using engine::RuntimePlatform;

namespace {

// A device that records what it is asked to open, and an assets folder whose AppInfo the test
// writes.
class LinksTest : public testing::Test {
protected:
    LinksTest() {
        Write(R"({"AppName": "Ghost Pairs", "BundleId": "x.y", "PlayStorePublisherName": "P",
                  "AppStoreId": "123", "AppStoreHomepage": "https://apps.example/dev/{0}",
                  "SupportEmail": "help+me@pairs.example", "PrivacyPolicy": "https://pairs.example/privacy",
                  "FacebookId": "pairsfb", "TwitterName": "pairstw",
                  "PlayStoreHost": "play.example", "AppStoreHost": "apple.example",
                  "FacebookHost": "fb.example", "TwitterHost": "tw.example"})");
        engine::PlatformSetup setup;
        setup.DataFolder = _data.Path();
        setup.AssetsFolder = _assets.Path();
        setup.Prefs.Mode = engine::FlushMode::Synchronous;
        setup.Urls = engine::UrlOpening::Record;
        _platform = std::make_unique<engine::PlatformServices>(setup);
        Utilities::UnloadAppInfo();
    }
    ~LinksTest() override { Utilities::UnloadAppInfo(); }

    void Write(const std::string& json) { testing_support::TempFolder::WriteFile(_assets / "AppInfo.json", json); }
    engine::Device& Device() { return _platform->GetDevice(); }

    testing_support::LogCapture _log;
    testing_support::TempFolder _assets;
    testing_support::TempFolder _data;
    std::unique_ptr<engine::PlatformServices> _platform;
};

TEST_F(LinksTest, EachLinkOpensItsAddressOnEachPlatform) {
    struct Case {
        const char* What;
        std::function<void()> Open;
        RuntimePlatform Platform;
        std::vector<std::string> Opened;
    };
    const Case cases[] = {
        {"store", Utilities::OpenStore, RuntimePlatform::Android, {"market://details?id=x.y"}},
        {"store", Utilities::OpenStore, RuntimePlatform::IPhonePlayer, {"itms-apps://apple.example/app/id123"}},
        {"store", Utilities::OpenStore, RuntimePlatform::Other, {}},
        {"more games", Utilities::ShowMoreGames, RuntimePlatform::Android,
         {"https://play.example/store/apps/dev?id==P"}},
        // The App Store homepage is opened as written, with nothing substituted.
        {"more games", Utilities::ShowMoreGames, RuntimePlatform::IPhonePlayer, {"https://apps.example/dev/{0}"}},
        {"more games", Utilities::ShowMoreGames, RuntimePlatform::Other, {}},
        {"facebook", Utilities::OpenFacebookPage, RuntimePlatform::Other, {"https://fb.example/pairsfb"}},
        {"twitter", Utilities::OpenTwitterPage, RuntimePlatform::Android, {"https://tw.example/pairstw"}},
        {"privacy", Utilities::OpenPrivacyPolicy, RuntimePlatform::IPhonePlayer, {"https://pairs.example/privacy"}},
        // The address is not escaped; an empty subject and body leave nothing after either part.
        {"mail, empty", [] { Utilities::ContactUs(); }, RuntimePlatform::Other,
         {"mailto:help+me@pairs.example?subject=&body="}},
        {"mail", [] { Utilities::ContactUs("Ghost Pairs [1.0.0] Support", "a+b & c=d\n\xC3\xA9"); },
         RuntimePlatform::Other,
         {"mailto:help+me@pairs.example?subject=Ghost%20Pairs%20%5B1.0.0%5D%20Support"
          "&body=a%2Bb%20%26%20c%3Dd%0A%C3%A9"}},
    };
    for (const Case& c : cases) {
        engine::Device device(engine::UrlOpening::Record);
        device.SetPlatform(c.Platform);
        engine::Device* previous = engine::Device::SetCurrent(&device);
        c.Open();
        engine::Device::SetCurrent(previous);
        EXPECT_EQ(device.OpenedUrls(), c.Opened) << c.What << " on " << engine::ToString(c.Platform);
    }
    EXPECT_TRUE(_log.Lines().empty()) << _log.All();
}

TEST_F(LinksTest, LinkPropertiesFollowTheirFields) {
    UITemplate::AppInfo info;
    info.BundleId = "x.y";
    info.PlayStorePublisherName = "P";
    EXPECT_EQ(info.PlayStoreLink(), "market://details?id=x.y");
    EXPECT_EQ(info.PlayStoreShareLink(), "https://play.google.com/store/apps/details?id=x.y");
    EXPECT_EQ(info.PlayStoreHomepage(), "https://play.google.com/store/apps/dev?id==P");
    // Placeholders left in the record go into the addresses unchanged.
    EXPECT_EQ(info.AppStoreShareLink(), "https://apps.apple.com/app/id[YOUR_APPSTORE_ID]");
}

TEST_F(LinksTest, EscapeUrlWritesSpacesAsPercent20AndKeepsPlusSigns) {
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, ""}, {"", ""}, {"a b", "a%20b"}, {"1+1", "1%2B1"}, {"a-b_c.d~e", "a-b_c.d~e"},
        {"50% off?", "50%25%20off%3F"}, {"\xE2\x82\xAC", "%E2%82%AC"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(Utilities::EscapeURL(text), escaped) << (text ? text : "(null)");
    }
}

TEST_F(LinksTest, AddressesOfOtherSchemesAreRefusedWithOneLine) {
    const char* refused[] = {"http://pairs.example/privacy", "file:///etc/passwd", "javascript:alert(1)",
                             "[YOUR_PRIVACY_POLICY_LINK]", "-n https://x", ""};
    for (const char* url : refused) {
        Write(std::string(R"({"PrivacyPolicy": ")") + url + "\"}");
        engine::Resources fresh(_assets.Path());
        engine::Resources* previous = engine::Resources::SetCurrent(&fresh);
        Utilities::UnloadAppInfo();
        _log.Clear();
        Utilities::OpenPrivacyPolicy();
        engine::Resources::SetCurrent(previous);
        EXPECT_EQ(_log.Count("Link not opened"), 1) << url << "\n" << _log.All();
    }
    EXPECT_TRUE(Device().OpenedUrls().empty());
    EXPECT_TRUE(Utilities::IsOpenableUrl("HTTPS://pairs.example"));
}

TEST_F(LinksTest, TheAssetIsReadOnFirstUseOnly) {
    EXPECT_EQ(Utilities::AppInfo().BundleId, "x.y");
    Write(R"({"BundleId": "changed"})");
    engine::Resources other(_assets.Path());
    engine::Resources* previous = engine::Resources::SetCurrent(&other);
    EXPECT_EQ(&Utilities::AppInfo(), &Utilities::AppInfo());
    EXPECT_EQ(Utilities::AppInfo().BundleId, "x.y");
    Utilities::UnloadAppInfo();
    EXPECT_EQ(Utilities::AppInfo().BundleId, "changed");
    engine::Resources::SetCurrent(previous);
}

TEST_F(LinksTest, ABrokenOrMissingAssetKeepsTheDefaultsAndSaysWhere) {
    Write(R"({"AppName": 7, "BundleId": "x.y"})");
    EXPECT_EQ(Utilities::AppInfo().AppName, "[YOUR_APP_NAME]");
    EXPECT_EQ(Utilities::AppInfo().BundleId, "x.y");
    EXPECT_TRUE(_log.Contains("AppName")) << _log.All();
    EXPECT_TRUE(_log.Contains((_assets / "AppInfo.json").string())) << _log.All();

    std::filesystem::remove(_assets / "AppInfo.json");
    engine::Resources empty(_assets.Path());
    engine::Resources* previous = engine::Resources::SetCurrent(&empty);
    Utilities::UnloadAppInfo();
    EXPECT_EQ(Utilities::AppInfo().SupportEmail, "[YOUR_SUPPORT_EMAIL]");
    EXPECT_TRUE(_log.Contains("Resource missing: AppInfo")) << _log.All();
    engine::Resources::SetCurrent(previous);
}

TEST(AppInfoAsset, TheGameShipsItsOwnValues) {
    engine::Resources resources(std::filesystem::path(GP_SOURCE_DIR) / "assets");
    engine::Resources* previous = engine::Resources::SetCurrent(&resources);
    testing_support::LogCapture log;
    const UITemplate::AppInfo info = UITemplate::AppInfo::Load();
    engine::Resources::SetCurrent(previous);
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    EXPECT_EQ(info.AppName, "Ghost Pairs");
    for (const std::string* field : {&info.BundleId, &info.AppStoreId, &info.SupportEmail,
                                     &info.PrivacyPolicy, &info.TwitterName}) {
        EXPECT_EQ(field->find("[YOUR_"), std::string::npos) << *field;
    }
    EXPECT_TRUE(Utilities::IsOpenableUrl(info.PrivacyPolicy)) << info.PrivacyPolicy;
}

}  // namespace
