// Every label on every screen fits its rect in each of the twelve languages: the real executable
// walks the screens a player reaches and runs the text-fit check on each.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace {

// The walk: one "fit" per screen, after the screen's show animation.
struct Stop {
    const char* Screen;
    // Script lines that lead there from the previous stop; PAIR turns a pair of the board.
    const char* Steps;
};

const std::vector<Stop>& Walk() {
    static const std::vector<Stop> walk = {
        {"home", "frames 1\nwait 2.6\n"},
        {"packages", "click Canvas/Panels/Home/StartButtons/NewGame\nwait 0.6\n"},
        {"game", "click Canvas/Panels/Packages/List/Package\nwait 3.6\n"},
        {"pause", "PAIR\nclick Canvas/Panels/Game/BottomBar/Pause\nwait 0.6\n"},
        {"level clear", "goto LevelClear\nwait 0.6\n"},
        {"home with a saved game", "goto Home\nwait 0.6\n"},
        {"game over", "click Canvas/Panels/Home/StartButtons/Continue\nwait 90\n"},
        {"levels", "goto Levels\nwait 0.6\n"},
        {"statistics", "goto Home\nwait 0.6\nclick Canvas/Panels/Home/Menu/Statistics\nwait 0.6\n"},
        {"rank", "click Canvas/Panels/Statistics/Rank\nwait 0.6\n"},
        {"settings", "goto Home\nwait 0.6\nclick Canvas/Panels/Home/Menu/Settings\nwait 0.6\n"},
        {"languages", "click Canvas/Panels/Settings/Rows/Language\nwait 0.6\n"},
        {"rate",
         "click Canvas/Panels/Languages/Header/Back\nwait 0.6\ngoto Home\nwait 0.6\n"
         "click Canvas/Panels/Home/Menu/Rate\nwait 0.6\n"},
        {"wheel", "goto Home\nwait 0.6\nclick Canvas/Panels/Home/Menu/Wheel\nwait 0.6\n"},
        {"wheel's prize", "click Canvas/Panels/Wheel/Spin\nwait 4\n"},
        {"tuning", "key f9\nwait 0.3\n"},
    };
    return walk;
}

std::string RunGame(const std::string& language, const std::string& script) {
    testing_support::TempFolder data, scratch;
    const auto scriptFile = scratch / "script.txt";
    testing_support::TempFolder::WriteFile(scriptFile, script);
    const std::string command = std::string("'") + GP_BINARY_DIR +
                                "/ghost-pairs' --headless --seed 3 --system-language " + language +
                                " --data-dir '" + data.Path().string() + "' --script '" +
                                scriptFile.string() + "' 2>/dev/null";
    return testing_support::RunCommand(command).Out;
}

// Clicks on the two cards of one picture of the board the seed deals, read by a first run.
std::string TurnAPair(const std::string& language) {
    std::string reach;
    for (size_t i = 0; i < 3; ++i) reach += Walk()[i].Steps;
    std::istringstream in(RunGame(language, reach + "board\nquit\n"));
    std::map<std::string, std::vector<std::string>> byPicture;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string path, place, picture;
        if ((words >> path >> place >> picture) && path.rfind("Canvas/", 0) == 0 &&
            picture != "(empty)")
            byPicture[picture].push_back(path);
    }
    for (const auto& [picture, cards] : byPicture) {
        if (cards.size() != 2) continue;
        return "click " + cards[0] + "\nwait 0.4\nclick " + cards[1] + "\nwait 1";
    }
    return "# no pair on the board";
}

class TextFit : public ::testing::TestWithParam<const char*> {};

TEST_P(TextFit, EveryLabelOnEveryScreenFitsItsRect) {
    const std::string pair = TurnAPair(GetParam());
    std::string script;
    for (const Stop& stop : Walk()) {
        std::string steps = stop.Steps;
        if (const size_t at = steps.find("PAIR"); at != std::string::npos)
            steps.replace(at, 4, pair);
        script += steps + "fit\n";
    }
    const std::string out = RunGame(GetParam(), script + "quit\n");

    // Each "fit N" closes a screen; the misfits before it belong to that screen.
    std::istringstream in(out);
    std::string line;
    size_t screen = 0;
    while (std::getline(in, line)) {
        ASSERT_EQ(line.rfind("error", 0), std::string::npos) << line << "\n" << out;
        if (line.rfind("misfit ", 0) == 0) {
            ADD_FAILURE() << "on the " << (screen < Walk().size() ? Walk()[screen].Screen : "?")
                          << " screen: " << line.substr(7);
        } else if (line.rfind("fit ", 0) == 0) {
            ++screen;
        }
    }
    EXPECT_EQ(screen, Walk().size()) << "the walk stopped early:\n" << out;
}

INSTANTIATE_TEST_SUITE_P(TwelveLanguages, TextFit,
                         ::testing::Values("en", "de", "es", "fr", "pt", "ru", "vi", "id", "ja",
                                           "ko", "zh-cn", "zh-tw"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
