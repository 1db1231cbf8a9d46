// The menus around the game in the real scene: statistics and rank, the prize wheel, settings,
// the language list, the rate screen and the tuning panel, pressed through the input path.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/anim/Motion.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/random/Random.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "gameplay/Scores.h"
#include "gameplay/SoundSwitches.h"
#include "gameplay/TestPanelScript.h"
#include "gameplay/TimeManager.h"
#include "localisation/LanguageButton.h"
#include "localisation/MultiLanguageManager.h"
#include "screens/FeedbackMail.h"
#include "screens/LevelController.h"
#include "screens/MyToggle.h"
#include "screens/RankDisplayer.h"
#include "screens/RateManager.h"
#include "screens/SettingsManager.h"
#include "screens/StatisticController.h"
#include "screens/WheelManager.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Fixture for the menu tests. Open jumps straight to a state, while Press sends a click through
// the UI driver, and both advance the world before returning, so the checks that follow see the
// effect. The component lookups return pointers owned by the scene.
class MenusTest : public ::testing::Test {
protected:
    // The world has already run for 2.5 seconds when a test body begins. Preferences written in a
    // body therefore arrive after start-up, and a panel has to read them when it is shown.
    void SetUp() override { game.StepSeconds(2.5); }
    void Open(GameState state) {
        GameManager::SetGameState(state);
        game.StepSeconds(0.6);
    }
    // Takes a path below Canvas/Panels and returns whether the click was delivered. The two frames
    // run in either case. A press that changes panels needs a further wait, which callers add with
    // StepSeconds(0.6).
    bool Press(const std::string& path) {
        const bool ok = engine::UiDriver::Click(game.World().GetScene(), "Canvas/Panels/" + path);
        game.Step(2);
        return ok;
    }
    template <typename T>
    std::vector<T*> Shown() {
        return game.Scene().Root->GetComponentsInChildren<T>();
    }
    template <typename T>
    T* Only() {
        auto all = Shown<T>();
        return all.size() == 1 ? all[0] : nullptr;
    }
    engine::PlayerPrefs& Prefs() { return game.World().Prefs(); }
    // Compares object identity with the current selection, and is false while there is no current
    // event system.
    bool IsSelected(const std::string& path) {
        auto* system = engine::EventSystem::Current();
        return system && system->CurrentSelected() == game.World().GetScene().FindByPath(path);
    }
    GameWorld game;
};

// ---------------------------------------------------------------- statistics and rank

TEST_F(MenusTest, StatisticsRowsShowTheRecordedStagesAndAverageTimePerDifficulty) {
    // The keys for the third difficulty begin with StatsAdvance although its row is titled
    // Advanced. Normal gets no figures at all, which covers a row without any recorded board.
    Prefs().SetInt("StatsEasyStages", 3);
    Prefs().SetInt("StatsEasyBoards", 4);
    Prefs().SetInt("StatsEasySeconds", 250);   // 62.5 s a board
    Prefs().SetInt("StatsAdvanceStages", 99);  // more than the table has
    Prefs().SetInt("StatsAdvanceBoards", 2);
    Prefs().SetInt("StatsAdvanceSeconds", 7500);  // over an hour: minutes within the hour
    Open(GameState::Statistics);
    const auto rows = Shown<UITemplate::StatisticController>();
    ASSERT_EQ(rows.size(), 3u);
    struct Row {
        const char* Name;
        const char* Levels;
        const char* Time;
    };
    // Easy is 250 / 4 = 62.5 s, shown as 1:02 with the half second dropped. Advanced is 7500 / 2 =
    // 3750 s, or 62 min 30 s, shown as 2:30, and its 99 stages are capped at 11. Normal has no
    // boards to divide by and shows 0:00.
    const Row expected[] = {
        {"Easy", "3/8", "1:02"}, {"Normal", "0/11", "0:00"}, {"Advanced", "11/11", "2:30"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->_difficultyText->GetText(), expected[i].Name);
        EXPECT_EQ(rows[i]->_levelsText->GetText(), expected[i].Levels) << expected[i].Name;
        EXPECT_EQ(rows[i]->_timeText->GetText(), expected[i].Time) << expected[i].Name;
        EXPECT_EQ(rows[i]->_difficultyImage->GetColor(),
                  game.Scene().Presets->Difficulties[i].MainColor);
    }
}

TEST_F(MenusTest, ARowFormatsItsFiguresAsWritten) {
    Open(GameState::Statistics);
    auto* row = Shown<UITemplate::StatisticController>().at(0);
    const LevelDifficulty easy = game.Scene().Presets->Difficulties[0];
    struct Case {
        float Seconds;
        const char* Time;
    };
    // The cases cover dropped fractions (59.9 gives 0:59), padded seconds (4 gives 0:04) and the
    // wrap at the hour (3600 s is 60 minutes, shown as 0:00). Negative and NaN times also read
    // 0:00.
    for (const Case& c : {Case{30, "0:30"}, Case{59.9f, "0:59"}, Case{4, "0:04"}, Case{65, "1:05"},
                          Case{61, "1:01"}, Case{600, "10:00"}, Case{3600, "0:00"},
                          Case{-5, "0:00"}, Case{NAN, "0:00"}}) {
        // The total comes before the completed count in the arguments but after it in the text: 30
        // and 3 give "3/30".
        row->SetDifficulty(easy, 30, 3, c.Seconds);
        EXPECT_EQ(row->_levelsText->GetText(), "3/30");
        EXPECT_EQ(row->_timeText->GetText(), c.Time) << c.Seconds;
    }
}

TEST_F(MenusTest, AClearedBoardIsRecordedForTheStatistics) {
    game.ChooseDifficulty(DifficultyType::Easy);
    // Time is only measured once play has begun, so the three seconds below start after this wait.
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.StepSeconds(3);
    game.ClearBoard();
    // One cleared board raises both the stage count and the board count of its own difficulty.
    EXPECT_EQ(Prefs().GetInt("StatsEasyStages"), 1);
    EXPECT_EQ(Prefs().GetInt("StatsEasyBoards"), 1);
    // The countdown ran for the three seconds waited and the time the matches took.
    EXPECT_GE(Prefs().GetInt("StatsEasySeconds"), 3);
    EXPECT_LT(Prefs().GetInt("StatsEasySeconds"), 30);
    // The absent key shows that nothing was written for another difficulty, not even a zero.
    EXPECT_FALSE(Prefs().HasKey("StatsNormalBoards"));
}

TEST_F(MenusTest, ChoosingAStatisticsRowLeadsToItsLevelListAndALevelStartsAGame) {
    Open(GameState::Statistics);
    ASSERT_TRUE(Press("Statistics/List/Normal")) << game.World().Log().All();
    game.StepSeconds(0.6);
    EXPECT_EQ(GameManager::GetGameState(), GameState::Levels);
    // The same difficulty goes by three names: Normal in the scene and in its title, Medium in the
    // enum, and index 1 in the controller.
    EXPECT_EQ(Scores::Instance().CurrentDifficulty.DifficultyType, DifficultyType::Medium);
    // No board is in play yet: the level starts a game of that difficulty instead of an empty
    // screen.
    ASSERT_FALSE(game.Controller().HaveBoard());
    // The path resolves to the first cell of the grid, hence level 0 below.
    ASSERT_TRUE(Press("Levels/Grid/Level")) << game.World().Log().All();
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_TRUE(game.Controller().HaveBoard());
    EXPECT_EQ(game.Controller().CurrentDifficulty(), 1);
    EXPECT_EQ(Scores::Instance().CurrentLevel, 0);
    EXPECT_FALSE(game.Cards().empty());
}

TEST_F(MenusTest, ALevelChosenWhileAPausedGameIsHeldStartsThatLevelsGameInPlay) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // The number identifies the paused game. Comparing it later tells a newly started game from
    // the old one being resumed, which the game state alone could not show.
    const uint64_t number = game.Controller().GameNumber();
    // Pause, Home, Statistics, the Normal row, a level.
    ASSERT_TRUE(Press("Game/BottomBar/Pause"));
    // The waits between the presses let each panel change finish, so that the next button can be
    // clicked.
    game.StepSeconds(0.6);
    ASSERT_EQ(GameManager::GetGameState(), GameState::Pause);
    ASSERT_TRUE(Press("Pause/Dialog/Home"));
    game.StepSeconds(0.6);
    ASSERT_EQ(GameManager::GetGameState(), GameState::Home);
    Open(GameState::Statistics);
    ASSERT_TRUE(Press("Statistics/List/Normal"));
    game.StepSeconds(0.6);
    ASSERT_TRUE(Press("Levels/Grid/Level"));
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_NE(game.Controller().GameNumber(), number) << "a game of its own";
    EXPECT_EQ(game.Controller().CurrentDifficulty(), 1);
    // The earlier game was left paused, so the new one has to show that it really runs: the timer
    // must fall within a second and a card must react.
    ASSERT_TRUE(game.WaitUntilPlaying()) << "the countdown runs";
    const float left = TimeManager::Instance->TimerDuration();
    game.StepSeconds(1);
    EXPECT_LT(TimeManager::Instance->TimerDuration(), left);
    // The card is fetched after the new game has started, so it belongs to the new board and not
    // to the one that was paused.
    CardBehavior* card = game.Cards()[0];
    game.Click(card);
    game.StepSeconds(0.5);
    EXPECT_TRUE(card->IsFaceUp()) << "a tapped card turns";
}

TEST_F(MenusTest, TheRankPanelShowsEveryRankImageFilledOnEveryVisit) {
    Open(GameState::Rank);
    auto* rank = Only<UITemplate::RankDisplayer>();
    ASSERT_NE(rank, nullptr);
    ASSERT_EQ(rank->_rankImages.size(), 3u);
    ASSERT_TRUE(rank->_rankText);
    for (auto& image : rank->_rankImages) {
        EXPECT_EQ(image->FillAmount(), 1.0f);
        // The fill is spoiled on purpose. Without this the second visit would pass even if the
        // panel filled its images only once.
        image->SetFillAmount(0.25f);
    }
    // The rank pointer is used again after leaving and returning, so the component has to outlive
    // a visit.
    Open(GameState::Home);
    Open(GameState::Rank);
    for (auto& image : rank->_rankImages) EXPECT_EQ(image->FillAmount(), 1.0f);
}

// ---------------------------------------------------------------- wheel

TEST_F(MenusTest, TheWheelSettlesOnTheLowerEdgeOfTheSectorItStoppedIn) {
    Open(GameState::Wheel);
    auto* wheel = Only<UITemplate::WheelManager>();
    ASSERT_NE(wheel, nullptr);
    const engine::Vector3 speed = wheel->_rotateSpeed;
    // With no rotation speed the wheel stays at the angle the test gives it, which makes the
    // sector it stops in predictable. The saved speed is put back for the real spin below.
    wheel->_rotateSpeed = {};
    struct Stop {
        float Angle;
        int Sector;
        float Rest;
        int Prize;
    };
    // A sector spans 45 degrees and the wheel rests on its lower edge: 100 / 45 lies between 2 and
    // 3, so sector 2 and a rest at 90. Exactly 45 already belongs to sector 1, and -10 is the same
    // as 350, which is sector 7 with its rest at 315.
    for (const Stop& s : {Stop{100, 2, 90, 20}, Stop{359.9f, 7, 315, 50}, Stop{45, 1, 45, 10},
                          Stop{0, 0, 0, 5}, Stop{-10, 7, 315, 50}}) {
        // The log is emptied before each spin because the count below expects exactly one sector
        // line.
        game.World().Log().Clear();
        wheel->_wheelTransform->SetLocalEulerAngles({0, 0, s.Angle});
        ASSERT_TRUE(Press("Wheel/Spin"));
        game.StepSeconds(3);
        EXPECT_TRUE(game.World().Log().Contains("Sector " + std::to_string(s.Sector))) << s.Angle;
        EXPECT_EQ(game.World().Log().Count("Sector "), 1);
        EXPECT_NEAR(wheel->_wheelTransform->LocalEulerAngles().z, s.Rest, 1e-3) << s.Angle;
        const auto& lines = game.World().Log().Lines();
        ASSERT_FALSE(lines.empty());
        bool prizeLogged = false;
        // The whole line is compared, since a search for "5" would also match a prize of 50.
        for (const auto& line : lines) prizeLogged |= line.Text == std::to_string(s.Prize);
        EXPECT_TRUE(prizeLogged) << s.Angle << "\n" << game.World().Log().All();
        EXPECT_EQ(wheel->_prizeText->GetText(), "You won " + std::to_string(s.Prize) + " coins!");
    }

    // Spinning: the wheel turns, then rests on a sector edge with no tilt.
    wheel->_rotateSpeed = speed;
    // Starting from 10 gives the check after ten frames a known angle that the turning wheel must
    // have passed.
    wheel->_wheelTransform->SetLocalEulerAngles({0, 0, 10});
    ASSERT_TRUE(Press("Wheel/Spin"));
    game.Step(10);
    EXPECT_GT(wheel->_wheelTransform->LocalEulerAngles().z, 10.0f);
    game.StepSeconds(3);
    const engine::Vector3 rest = wheel->_wheelTransform->LocalEulerAngles();
    // The stopping sector is not fixed here, so the test only asks for a multiple of 45.
    EXPECT_NEAR(std::fmod(rest.z, 45.0f), 0.0f, 1e-3);
    EXPECT_EQ(rest.x, 0.0f);
    EXPECT_EQ(rest.y, 0.0f);
}

TEST_F(MenusTest, WithLessMotionTheWheelStandsAtOnceWhereItsSpinWouldStop) {
    Open(GameState::Wheel);
    auto* wheel = Only<UITemplate::WheelManager>();
    ASSERT_NE(wheel, nullptr);
    // The same spin twice, from the same angle and the same random numbers: with motion, and
    // with less of it.
    float rests[2] = {};
    for (const bool reduced : {false, true}) {
        engine::Motion::SetReduced(reduced);
        // Seeding again on both passes makes them draw the same random numbers, so any difference
        // in the resting angle comes from the motion setting.
        engine::Random::SetSeed(5);
        wheel->_wheelTransform->SetLocalEulerAngles({0, 0, 10});
        ASSERT_TRUE(Press("Wheel/Spin"));
        // Together with the two frames in Press this is five frames, far less than the three
        // seconds the animated spin is given.
        game.Step(3);
        if (reduced) {
            // Already at rest on its sector's edge, with the prize said.
            EXPECT_NEAR(std::fmod(wheel->_wheelTransform->LocalEulerAngles().z, 45.0f), 0.0f, 1e-3);
            EXPECT_FALSE(wheel->_prizeText->GetText().empty());
        }
        game.StepSeconds(3);
        // The flag doubles as the index: entry 0 holds the animated result and entry 1 the one
        // with reduced motion.
        rests[reduced] = wheel->_wheelTransform->LocalEulerAngles().z;
        // Clearing the text means that the prize found on the second pass must come from that
        // pass's own spin.
        wheel->_prizeText->SetText("");
    }
    // The setting is changed through a static call, so it is switched back before the test ends.
    engine::Motion::SetReduced(false);
    EXPECT_NEAR(rests[0], rests[1], 1e-3);
}

// SectorOf is static and needs no world, hence a plain test. The lower edge is inclusive, so
// 44.999 gives 0 and 45 gives 1. Full turns drop out: 900 is 180 and gives 4, while -0.01 wraps to
// just under 360 and gives 7. An infinite angle falls back to sector 0.
TEST(WheelSectors, AngleToSector) {
    EXPECT_EQ(UITemplate::WheelManager::SectorOf(44.999f), 0);
    EXPECT_EQ(UITemplate::WheelManager::SectorOf(45), 1);
    EXPECT_EQ(UITemplate::WheelManager::SectorOf(720 + 180), 4);
    EXPECT_EQ(UITemplate::WheelManager::SectorOf(-0.01f), 7);
    EXPECT_EQ(UITemplate::WheelManager::SectorOf(INFINITY), 0);
}

// ---------------------------------------------------------------- settings

TEST_F(MenusTest, TheMusicSwitchShowsTheStoredStateAndOnePressFlipsItOnce) {
    Prefs().SetInt("IsMusic", 0);
    // Collecting the values, not just a count, lets one comparison catch a wrong value as well as
    // a second notification.
    std::vector<bool> raised;
    engine::Connection hear =
        SoundSwitches::OnToggleMusic.Connect([&](bool on) { raised.push_back(on); });
    Open(GameState::Settings);
    auto* settings = Only<UITemplate::SettingsManager>();
    ASSERT_NE(settings, nullptr);
    auto* look = settings->_musicToggle->GetGameObject()->GetComponent<UITemplate::MyToggle>();
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(settings->_musicToggle->IsOn());
    EXPECT_EQ(look->_iconText->GetColor(), look->_disableColor);
    EXPECT_FALSE(look->_activeStateImage->IsEnabled());
    EXPECT_TRUE(look->_disableStateImage->IsEnabled());
    EXPECT_TRUE(settings->_effectsToggle->IsOn());
    // Bringing the switch to its stored state is not a change by the player, so it must not raise
    // the event.
    EXPECT_TRUE(raised.empty());

    // One press has to reach the toggle, its look, the stored preference and the audio source; the
    // checks below follow that chain.
    ASSERT_TRUE(Press("Settings/Rows/Music"));
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_TRUE(settings->_musicToggle->IsOn());
    EXPECT_EQ(look->_iconText->GetColor(), look->_activeColor);
    EXPECT_TRUE(look->_activeStateImage->IsEnabled());
    EXPECT_FALSE(look->_disableStateImage->IsEnabled());
    EXPECT_EQ(Prefs().GetInt("IsMusic"), 1) << "the game stores the switch";
    EXPECT_FALSE(game.Controller().MusicSource->IsMuted());

    ASSERT_TRUE(Press("Settings/Rows/Effects"));
    EXPECT_EQ(Prefs().GetInt("IsSound"), 0);
    EXPECT_TRUE(game.Controller().SoundSource->IsMuted());
}

TEST_F(MenusTest, ShowingTheSettingsWithMatchingStatesNotifiesNoSwitch) {
    Open(GameState::Settings);
    auto* settings = Only<UITemplate::SettingsManager>();
    ASSERT_NE(settings, nullptr);
    int changes = 0;
    engine::Connections hear;
    for (engine::Toggle* t : {settings->_musicToggle.Get(), settings->_effectsToggle.Get(),
                              settings->_gdprToggle.Get()}) {
        // The listeners are added after the first showing, so only changes made by later visits
        // are counted.
        hear += t->OnValueChanged.Connect([&](bool) { ++changes; });
    }
    Open(GameState::Home);
    Open(GameState::Settings);
    EXPECT_EQ(changes, 0);
    // The preference changes behind the panel's back. The next showing must move the effects
    // toggle to match and leave the other two untouched, which makes exactly one change.
    Prefs().SetInt("IsSound", 0);
    Open(GameState::Home);
    Open(GameState::Settings);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(settings->_effectsToggle->IsOn());
}

TEST_F(MenusTest, EachSwitchDrawsOneKnobAtTheEndOfItsState) {
    Open(GameState::Settings);
    for (const char* row : {"Music", "Effects", "PersonalisedAds"}) {
        const std::string path = std::string("Canvas/Panels/Settings/Rows/") + row + "/Switch";
        auto* knobArea = game.World().GetScene().FindByPath(path);
        ASSERT_NE(knobArea, nullptr) << path;
        auto* toggle = knobArea->GetComponent<engine::Toggle>();
        // Two flips cover both positions, whichever one the switch starts in, and return it to
        // that start.
        for (int flip = 0; flip < 2; ++flip) {
            ASSERT_TRUE(Press(std::string("Settings/Rows/") + row));
            std::vector<engine::Image*> drawn;
            for (engine::Image* image : knobArea->GetComponentsInChildren<engine::Image>()) {
                // Images named Knob are counted only while active and enabled, so a knob that is
                // hidden for the other state does not count as drawn.
                if (image->GetGameObject()->GetName() == "Knob" && image->IsActiveAndEnabled())
                    drawn.push_back(image);
            }
            ASSERT_EQ(drawn.size(), 1u) << row << (toggle->IsOn() ? " on" : " off");
            const float knob = drawn[0]->GetRectTransform()->WorldRect().center().x;
            const float middle = static_cast<engine::RectTransform*>(knobArea->GetTransform())
                                     ->WorldRect()
                                     .center()
                                     .x;
            // Comparing the centres needs no pixel values: the knob lies right of the middle
            // exactly when the toggle is on.
            EXPECT_EQ(knob > middle, toggle->IsOn()) << row << ": the knob sits at the on end";
        }
    }
}

TEST_F(MenusTest, TheKeyboardReachesTheSwitchRowsAndEnterFlipsOnce) {
    Prefs().SetInt("IsMusic", 1);
    int raised = 0;
    engine::Connection hear = SoundSwitches::OnToggleMusic.Connect([&](bool) { ++raised; });
    Open(GameState::Settings);
    auto* settings = Only<UITemplate::SettingsManager>();
    ASSERT_NE(settings, nullptr);
    // Tab walks the selection from the header's back button down to the music row.
    for (int i = 0; i < 8 && !IsSelected("Canvas/Panels/Settings/Rows/Music"); ++i) {
        engine::UiDriver::PressKey(engine::KeyCode::Tab);
        game.Step();
    }
    ASSERT_TRUE(IsSelected("Canvas/Panels/Settings/Rows/Music"));
    engine::UiDriver::PressKey(engine::KeyCode::Enter);
    game.Step(2);
    // If Enter were handled twice, the switch would flip back and raise two events, so both the
    // count and the final state are checked.
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(settings->_musicToggle->IsOn());
}

TEST_F(MenusTest, TheConsentSwitchIsOffUntilThePlayerSaysYesAndStoresItsChange) {
    Open(GameState::Settings);
    auto* settings = Only<UITemplate::SettingsManager>();
    ASSERT_NE(settings, nullptr);
    // Never asked: nothing is personalised and the switch says so.
    EXPECT_FALSE(Prefs().HasKey("result_gdpr_sdk"));
    EXPECT_FALSE(settings->_gdprToggle->IsOn());
    auto* banner = game.World().Ads().Banner();
    ASSERT_NE(banner, nullptr);
    // The banner may have loaded before the test body began, so requests are compared with this
    // starting count.
    const int loads = banner->LoadRequests;
    EXPECT_TRUE(banner->LastRequest.NonPersonalized);

    ASSERT_TRUE(Press("Settings/Rows/PersonalisedAds"));
    EXPECT_TRUE(settings->_gdprToggle->IsOn());
    // The default of -1 tells an absent key from a stored refusal, which is 0.
    EXPECT_EQ(Prefs().GetInt("result_gdpr_sdk", -1), 1);
    // Giving consent must fetch a new ad at once. The request flag is the inverse of the switch:
    // on means NonPersonalized is false.
    EXPECT_EQ(banner->LoadRequests, loads + 1);
    EXPECT_FALSE(banner->LastRequest.NonPersonalized);

    ASSERT_TRUE(Press("Settings/Rows/PersonalisedAds"));
    EXPECT_FALSE(settings->_gdprToggle->IsOn());
    EXPECT_EQ(Prefs().GetInt("result_gdpr_sdk", -1), 0);
    EXPECT_TRUE(banner->LastRequest.NonPersonalized);
}

TEST_F(MenusTest, FeedbackMailsSupportWithTheVersionInTheSubjectAndLinksOpen) {
    // The subject is first checked as plain text; further down the same form appears
    // percent-encoded inside the mail link.
    EXPECT_EQ(UITemplate::SupportMailSubject("Example", "1.4"), "Example [1.4] Support");
    Open(GameState::Settings);
    ASSERT_TRUE(Press("Settings/Rows/Feedback"));
    ASSERT_TRUE(Press("Settings/Rows/Follow"));
    ASSERT_TRUE(Press("Settings/Rows/Privacy"));
    // The order follows the three presses. In the subject %20 is a space and %5B and %5D are the
    // square brackets around the version, which comes from the GP_VERSION macro.
    const std::vector<std::string> expected = {
        "mailto:support@ghostpairs.example?subject=Ghost%20Pairs%20%5B" + std::string(GP_VERSION) +
            "%5D%20Support&body=",
        "https://twitter.com/GhostPairsGame", "https://ghostpairs.example/privacy"};
    EXPECT_EQ(game.World().Device().OpenedUrls(), expected);
}

TEST_F(MenusTest, TheLanguageRowShowsTheCurrentLanguageAndFollowsAChange) {
    Open(GameState::Settings);
    auto* settings = Only<UITemplate::SettingsManager>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->_languageText->GetText(), "English");
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("de");
    EXPECT_EQ(settings->_languageText->GetText(), "Deutsch");
    // A language the list does not offer leaves the name as it was.
    auto languages = std::make_shared<MultiLanguage::Languages>(*settings->_languages);
    std::erase_if(languages->LanguageList, [](const auto& l) { return l.LanguageCode == "fr"; });
    settings->_languages = languages;
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("fr");
    EXPECT_EQ(settings->_languageText->GetText(), "Deutsch");
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("en");
}

// ---------------------------------------------------------------- language list

TEST_F(MenusTest, TheLanguageListOffersEveryLanguageOfTheAssetWithTheCurrentOneMarked) {
    // German is chosen before the list opens, so the mark has to be right from the first showing
    // and not only after a tap.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("de");
    Open(GameState::Settings);
    ASSERT_TRUE(Press("Settings/Rows/Language"));
    game.StepSeconds(0.6);
    EXPECT_EQ(GameManager::GetGameState(), GameState::Languages);
    const auto buttons = Shown<LanguageButton>();
    const auto asset = MultiLanguage::Languages::Load();
    ASSERT_EQ(buttons.size(), asset->LanguageList.size());
    ASSERT_EQ(buttons.size(), 12u);
    // In list order, the first one moved behind the others (the container started empty).
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The offset follows the moved entry: button 0 shows language 1, and the last button, 11,
        // shows (11 + 1) % 12 = 0, the first language.
        const auto& language = asset->LanguageList[(i + 1) % buttons.size()];
        EXPECT_EQ(buttons[i]->_languageText->GetText(), language.LanguageString);
        EXPECT_EQ(buttons[i]->_languageImage->IsEnabled(), language.LanguageCode == "de") << i;
    }
    // Choosing Japanese: stored, marked, and back to the settings with the name shown.
    size_t ja = 0;
    while (buttons[ja]->GetGameObject()->GetName() != "ja") ++ja;
    ASSERT_TRUE(engine::UiDriver::Click(game.World().GetScene(),
                                        "Canvas/Panels/Languages/List/LanguageList/Languages/ja"));
    game.StepSeconds(0.6);
    EXPECT_EQ(Prefs().GetString("Language"), "ja");
    EXPECT_EQ(GameManager::GetGameState(), GameState::Settings);
    EXPECT_EQ(Only<UITemplate::SettingsManager>()->_languageText->GetText(), "日本語");
    // The same button pointers are read after the panel has been left, so these buttons must
    // survive leaving, unlike the package rows.
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->_languageImage->IsEnabled(), i == ja);
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("en");
}

// ---------------------------------------------------------------- rate

TEST_F(MenusTest, RateStarsLightUpToTheTapAndAnswerHalfASecondLater) {
    // The platform is set before any rating because the store link expected below uses the Android
    // market scheme.
    game.World().Device().SetPlatform(engine::RuntimePlatform::Android);
    Open(GameState::Rate);
    auto* rate = Only<UITemplate::RateManager>();
    ASSERT_NE(rate, nullptr);
    ASSERT_EQ(rate->_stars.size(), 5u);
    // Reads the stars from left to right: alpha 1 is a lit star and 0.5 an unlit one.
    auto alphas = [&] {
        std::vector<float> a;
        for (auto& star : rate->_stars) a.push_back(star->GetColor().a);
        return a;
    };
    EXPECT_EQ(alphas(), std::vector<float>(5, 0.5f));
    // This is a reference to the device's own list, so it grows as links are opened and needs no
    // second fetch.
    const auto& urls = game.World().Device().OpenedUrls();

    ASSERT_TRUE(
        engine::UiDriver::Click(game.World().GetScene(), "Canvas/Panels/Rate/Dialog/Stars/Star4"));
    game.Step();
    EXPECT_EQ(alphas(), (std::vector<float>{1, 1, 1, 1, 0.5f}));
    // A second tap within the half second is ignored, also on another star.
    ASSERT_TRUE(Press("Rate/Dialog/Stars/Star2"));
    EXPECT_EQ(alphas(), (std::vector<float>{1, 1, 1, 1, 0.5f}));
    EXPECT_TRUE(urls.empty());
    // The frames stepped since the first tap add to this half second, so the pending answer is due
    // by the end of it.
    game.StepSeconds(0.5);
    ASSERT_EQ(urls.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest of the link open.
    EXPECT_EQ(urls[0].rfind("market://details?id=com.ghostpairs.game", 0), 0u) << urls[0];
    EXPECT_FALSE(rate->Blocked());

    // Four stars led to the store, three lead to a mail whose body already asks for ideas. The lit
    // stars also fall back from four to three.
    ASSERT_TRUE(Press("Rate/Dialog/Stars/Star3"));
    EXPECT_EQ(alphas(), (std::vector<float>{1, 1, 1, 0.5f, 0.5f}));
    game.StepSeconds(0.6);
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[1],
              "mailto:support@ghostpairs.example?subject=Ghost%20Pairs%20%5B" +
                  std::string(GP_VERSION) +
                  "%5D%20Support&body=My%20ideas%20for%20making%20the%20game%20better%3A%20");

    Open(GameState::Home);
    Open(GameState::Rate);
    EXPECT_EQ(alphas(), std::vector<float>(5, 0.5f));

    // Leaving within the half second drops that rating; the stars answer on the next visit.
    ASSERT_TRUE(
        engine::UiDriver::Click(game.World().GetScene(), "Canvas/Panels/Rate/Dialog/Stars/Star5"));
    // The state is set directly after the click with no frame between, so the rating is still
    // pending when the panel goes. The full second that follows is longer than its delay.
    GameManager::SetGameState(GameState::Home);
    game.StepSeconds(1);
    EXPECT_EQ(urls.size(), 2u) << "the rating was dropped with the panel";
    Open(GameState::Rate);
    // This tap would be ignored if the dropped rating had left the panel blocked.
    ASSERT_TRUE(Press("Rate/Dialog/Stars/Star5"));
    EXPECT_EQ(alphas(), std::vector<float>(5, 1.0f));
    game.StepSeconds(0.6);
    EXPECT_EQ(urls.size(), 3u);
}

// ---------------------------------------------------------------- tuning

TEST_F(MenusTest, TheTuningPanelOpensWithF9AndEditsTheLiveTablesRounded) {
    auto* panel = game.Scene().Tuning;
    EXPECT_FALSE(panel->ActiveSelf());
    // Key down and key up both arrive before the next frame, so a tap shorter than a frame must
    // still open the panel.
    engine::Input::KeyDown(engine::KeyCode::F9);
    engine::Input::KeyUp(engine::KeyCode::F9);
    game.Step(2);
    ASSERT_TRUE(panel->ActiveSelf());
    auto* tuning = panel->GetComponent<TestPanelScript>();
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->CurrentDifficulty(), 0);
    // The button of the difficulty being edited cannot be pressed, which is how the panel marks
    // the selection.
    EXPECT_FALSE(tuning->Easy->Interactable());
    EXPECT_EQ(tuning->StimeSliderHandlerText->GetText(), "30");

    // The tables are changed before the difficulty is selected, since selecting loads the sliders.
    // The halves show the rounding, which goes to the even number: 10.5 reads 10 and 11.5 reads
    // 12.
    game.Controller().TimeForMatch[2] = 10.5f;
    TimeManager::Instance->TimerValues[2] = 11.5f;
    // Out-of-range choices are clamped to the three difficulties: 5 becomes 2, and -3 further down
    // becomes 0.
    tuning->SetDifficulty(5);
    EXPECT_EQ(tuning->CurrentDifficulty(), 2);
    EXPECT_FALSE(tuning->Advance->Interactable());
    EXPECT_TRUE(tuning->Easy->Interactable());
    EXPECT_TRUE(tuning->Medium->Interactable());
    EXPECT_EQ(tuning->TPMSliderHandlerText->GetText(), "10");
    EXPECT_EQ(tuning->StimeSliderHandlerText->GetText(), "12");
    tuning->SetDifficulty(-3);
    EXPECT_EQ(tuning->CurrentDifficulty(), 0);

    // The start time from the slider counts from the next board on.
    tuning->StimeSlider->SetValue(44.6f);
    EXPECT_EQ(tuning->StimeSliderHandlerText->GetText(), "45");
    ASSERT_TRUE(Press("Tuning/Apply"));
    EXPECT_EQ(TimeManager::Instance->TimerValues[0], 45.0f);
    EXPECT_EQ(game.Controller().TimeForMatch[0], 10.0f);

    engine::Input::KeyDown(engine::KeyCode::F9);
    engine::Input::KeyUp(engine::KeyCode::F9);
    game.Step(2);
    EXPECT_FALSE(panel->ActiveSelf());
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // The countdown is already running when the wait returns, so up to half a second may be gone
    // from the 45.
    EXPECT_NEAR(TimeManager::Instance->TimerDuration(), 45.0f, 0.5f);
}

// ---------------------------------------------------------------- keyboard

struct KeyboardTour {
    // The panel to open, and also the state that Escape must have left by the end.
    GameState State;
    std::vector<const char*> Controls;  // each must take the selection on the way round with Tab
};

// Adds a parameter to the menu fixture, so the same keyboard test runs once for each panel below
// with the same start-up wait.
class MenusByKeyboard : public MenusTest, public ::testing::WithParamInterface<KeyboardTour> {};

TEST_P(MenusByKeyboard, TabReachesEveryControlOfThePanelAndBackLeavesIt) {
    Open(GetParam().State);
    std::set<engine::GameObject*> seen;
    // Forty presses are well above the number of controls listed for a panel. The set ignores
    // repeats, so going round several times does no harm and the order of the controls is not
    // tested.
    for (int i = 0; i < 40; ++i) {
        engine::UiDriver::PressKey(engine::KeyCode::Tab);
        game.Step();
        if (auto* system = engine::EventSystem::Current(); system && system->CurrentSelected()) {
            seen.insert(system->CurrentSelected());
        }
    }
    for (const char* control : GetParam().Controls) {
        auto* go = game.World().GetScene().FindByPath(std::string("Canvas/Panels/") + control);
        // A wrong path stops the test here, which keeps it apart from a control that exists but is
        // never selected.
        ASSERT_NE(go, nullptr) << control;
        EXPECT_TRUE(seen.count(go)) << control << " is never selected";
    }
    engine::UiDriver::PressKey(engine::KeyCode::Escape);
    game.StepSeconds(0.6);
    // Only leaving is checked, not the destination, so one test can serve panels that go back to
    // different places.
    EXPECT_NE(GameManager::GetGameState(), GetParam().State);
}

// The last argument names each case after its state. GoogleTest needs unique names within a suite,
// so a state can be listed only once.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenusByKeyboard,
    ::testing::Values(
        KeyboardTour{GameState::Statistics,
                     {"Statistics/Header/Back", "Statistics/List/Easy", "Statistics/List/Advance",
                      "Statistics/Rank"}},
        KeyboardTour{GameState::Rank, {"Rank/Header/Back"}},
        KeyboardTour{GameState::Wheel, {"Wheel/Header/Back", "Wheel/Spin"}},
        KeyboardTour{GameState::Settings,
                     {"Settings/Rows/Music", "Settings/Rows/Effects", "Settings/Rows/Language",
                      "Settings/Rows/PersonalisedAds", "Settings/Rows/Feedback",
                      "Settings/Rows/Follow", "Settings/Rows/Privacy"}},
        KeyboardTour{GameState::Languages,
                     {"Languages/Header/Back", "Languages/List/LanguageList/Languages/ja",
                      "Languages/List/LanguageList/Languages/en"}},
        KeyboardTour{GameState::Rate,
                     {"Rate/Dialog/Stars/Star1", "Rate/Dialog/Stars/Star5", "Rate/Dialog/NotNow"}}),
    [](const auto& info) { return std::string(ToString(info.param.State)); });

}  // namespace
