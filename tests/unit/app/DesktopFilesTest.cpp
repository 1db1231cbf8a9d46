// The files the desktop reads about the game (dist/linux): the menu entry agrees with the
// window and speaks every language the game does, and the manual page knows every option.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "app/AppName.h"
#include "app/Options.h"

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE = GP_SOURCE_DIR;

// A file that can't be opened yields an empty string rather than an error, so a missing file shows
// up later, in the callers: no keys, a JSON parse exception, or no .TH line.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The [Desktop Entry] group's keys, localised ones as "Name[de]".
std::map<std::string, std::string> DesktopEntry() {
    std::map<std::string, std::string> keys;
    std::istringstream in(
        ReadFile(SOURCE / "dist" / "linux" / (std::string(app::DESKTOP_ID) + ".desktop")));
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        // Splitting at the first = keeps any later = in the value, and group headers, having none,
        // drop out. The search comes first, so line[0] is read only on a line that has characters.
        if (eq != std::string::npos && line[0] != '#')
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// The desktop's locale name of a language code of the game: zh-cn is zh_CN.
std::string DesktopLocale(const std::string& code) {
    const size_t dash = code.find('-');
    if (dash == std::string::npos) return code;
    std::string region = code.substr(dash + 1);
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code.substr(0, dash) + "_" + region;
}

TEST(DesktopEntry, ItsWindowClassIsTheEntrysOwnId) {
    const auto keys = DesktopEntry();
    ASSERT_TRUE(keys.contains("StartupWMClass"));
    EXPECT_EQ(keys.at("StartupWMClass"), app::DESKTOP_ID);
    EXPECT_EQ(keys.at("Icon"), app::DESKTOP_ID);
    // The whole value is compared, so an argument added after the command in Exec fails here.
    EXPECT_EQ(keys.at("Exec"), app::GAME_FOLDER);
}

TEST(DesktopEntry, NamesTheGameInEveryLanguageAsTheGameDoes) {
    const auto keys = DesktopEntry();
    const auto list = nlohmann::json::parse(ReadFile(SOURCE / "assets" / "Languages.json"));
    // The count is fixed: adding a language to the list means changing this number as well as the
    // desktop entry.
    ASSERT_EQ(list.at("LanguageList").size(), 12u);
    for (const auto& language : list.at("LanguageList")) {
        const std::string code = language.at("LanguageCode");
        const auto strings =
            nlohmann::json::parse(ReadFile(SOURCE / "assets" / "Languages" / (code + ".json")));
        const std::string title = strings.at("Ghost Pairs");
        // English is the entry's fallback, held by the plain Name key, so no Name[en] is looked
        // for.
        if (code == "en") {
            EXPECT_EQ(keys.at("Name"), title);
            continue;
        }
        const std::string locale = DesktopLocale(code);
        ASSERT_TRUE(keys.contains("Name[" + locale + "]")) << locale;
        EXPECT_EQ(keys.at("Name[" + locale + "]"), title) << locale;
        for (const char* key : {"Comment", "GenericName"}) {
            const std::string localised = std::string(key) + "[" + locale + "]";
            ASSERT_TRUE(keys.contains(localised)) << localised;
            // Only a difference from the unlocalised text is checked, so a translation spelled
            // exactly like it fails too.
            EXPECT_NE(keys.at(localised), keys.at(key)) << localised << " is not translated";
        }
    }
}

TEST(ManualPage, DescribesEveryOptionOfTheHelpText) {
    const std::string page = ReadFile(SOURCE / "dist" / "linux" / "ghost-pairs.6");
    ASSERT_NE(page.find(".TH GHOST-PAIRS 6"), std::string::npos);
    const std::string usage = app::Usage();
    // The regex iterators point into this string and the pattern below, so both need names that
    // outlive the loop.
    const std::regex option(R"(^  --([a-z-]+))", std::regex::multiline);
    int options = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        // groff writes each hyphen of an option as \-.
        std::string escaped = R"(\-\-)";
        // A name such as "full-screen" becomes \-\-full\-screen.
        for (char c : name) escaped += c == '-' ? std::string(R"(\-)") : std::string(1, c);
        // The closing \fR straight after the name stops a longer option with the same beginning
        // from matching.
        EXPECT_NE(page.find(R"(\fB)" + escaped + R"(\fR)"), std::string::npos)
            << "the manual page lacks --" << name;
        ++options;
    }
    // If the help text's layout changed and the pattern matched nothing, the loop would pass
    // without checking anything; this count catches that.
    EXPECT_GT(options, 10);
}

}  // namespace
