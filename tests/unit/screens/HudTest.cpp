/*
 * Plays the game in a simulated world and checks the texts, colours and sounds around the board:
 * score, timer, top bar, home record and the announcements of difficulties and stages. Tests that
 * need a running board choose a difficulty and wait until it can be played, then change the state
 * through the game's own managers and read the result from the scene. The score, the timer, the
 * saved scores and the language are reached through shared instances, so they have to be changed
 * only once a world is there. Many checks depend on how many seconds were stepped, as
 * announcements and counts run on the game's clock.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/Scores.h"
#include "gameplay/TimeManager.h"
#include "localisation/MultiLanguageManager.h"
#include "screens/GamePlayManager.h"
#include "screens/StageAnnouncer.h"
#include "screens/UiPelquin.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

using testing_support::GameWorld;

namespace {

// The path starts below the scene's root, so it begins with Panels and not with Canvas. A missing
// object gives a text that names the path, so the comparison fails with a useful message. An
// object that is found has to carry a Text.
std::string TextAt(GameWorld& game, const char* path) {
    auto* t = game.Scene().Root->GetTransform()->Find(path);
    return t ? t->GetGameObject()->GetComponent<engine::Text>()->GetText()
             : "(missing " + std::string(path) + ")";
}

TEST(Hud, TheScoreCarriesItsWordAndALanguageChangeRetranslatesTheWordsOnly) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();
    UITemplate::UiPelquin& hud = *game.Scene().Hud;
    ScoreManager::Instance->AddScore(7);
    // The number is read back and not written down, because the match before it has already earned
    // points. The same number then has to survive each change of language.
    const std::string number = std::to_string(ScoreManager::Instance->Score);
    EXPECT_EQ(hud.ScoreText->GetText(), number + " points");
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Stage"), "Stage 1");

    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("de");
    EXPECT_EQ(hud.ScoreText->GetText(), number + " Punkte");
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Difficulty"), "Leicht");
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Stage"), "Stufe 1");
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/BestWord"), "Rekord");

    // Japanese words are set in the Japanese face of the CJK font, numbers and all.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("ja");
    EXPECT_EQ(hud.ScoreText->GetText(), number + " 点");
    EXPECT_EQ(hud.ScoreText->GetFont(), engine::FontAsset::NotoSansCjk(0));
    auto* stage = game.Scene().Root->GetTransform()->Find("Panels/Game/TopBar/Stage");
    EXPECT_EQ(stage->GetGameObject()->GetComponent<engine::Text>()->GetFont(),
              engine::FontAsset::NotoSansCjk(0));
    // Going back matters as much: the font has to return to the Latin one and not stay with the
    // last language.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("en");
    EXPECT_EQ(hud.ScoreText->GetFont(), engine::FontAsset::NotoSans());
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Difficulty"), "Easy");
}

TEST(Hud, ALanguageChosenWhileTheBoardIsHiddenIsShownOnReturn) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    GameManager::SetGameState(GameState::Settings);
    game.StepSeconds(0.6);
    ASSERT_FALSE(game.Scene().GamePanel->ActiveInHierarchy());
    // Changed while the panel is inactive, so this catches labels that take a new language only
    // while they are on the screen.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("ru");
    GameManager::SetGameState(GameState::GamePlay);
    game.StepSeconds(0.6);
    ASSERT_TRUE(game.Scene().GamePanel->ActiveInHierarchy());
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Stage"), "Этап 1");
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Difficulty"), "Лёгкий");
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/BestWord"), "Рекорд");
}

// No game is started: the points go straight to the score manager, and passing the old record has
// to reach both screens from there.
TEST(Hud, ANewBestIsShownOnTheGameAndHomeScreensAlike) {
    GameWorld game;
    ScoreManager::Instance->AddScore(42);
    UITemplate::UiPelquin& hud = *game.Scene().Hud;
    ASSERT_EQ(ScoreManager::Instance->HighScore, 42);
    EXPECT_EQ(hud.HighscoreText->GetText(), "42");
    EXPECT_EQ(hud.HomeHighscoreText->GetText(), "42");
    EXPECT_EQ(TextAt(game, "Panels/Home/Best/Score"), "42");
}

// The top bar names the difficulty and stage and wears the preset's colours on its badge.
void ExpectHeader(GameWorld& game, size_t preset, const char* name, const char* stage) {
    // The preset is an index into the difficulties: 0 is Easy and 1 is Normal. The expected
    // colours come from the preset itself, so recolouring a difficulty does not break the test.
    const LevelDifficulty& d = game.Scene().Presets->Difficulties[preset];
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Difficulty"), name);
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Stage"), stage);
    auto* disc = game.Scene().Root->GetTransform()->Find("Panels/Game/TopBar/LevelBadge/Disc");
    EXPECT_EQ(disc->GetGameObject()->GetComponent<engine::Image>()->GetColor(), d.MainColor);
    // The ring is the badge object itself and the disc its child, so each has its own image and
    // colour.
    auto* ring = game.Scene().Root->GetTransform()->Find("Panels/Game/TopBar/LevelBadge");
    EXPECT_EQ(ring->GetGameObject()->GetComponent<engine::Image>()->GetColor(), d.SecondColor);
}

// Seconds left on the clock and the whole number the timer shows for them.
struct TimerCase {
    float Remaining;
    int Shown;
};

class HudTimer : public ::testing::TestWithParam<TimerCase> {};

TEST_P(HudTimer, ShowsTheSecondsLeftRoundedUp) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // Paused before the time is loaded, because the step below would otherwise use some of it up:
    // 12.01 less one frame of 1/60 s is about 11.99 and would show 12, not 13.
    GameEvents::PauseAction();  // the countdown stands still
    TimeManager::Instance->LoadTimer(GetParam().Remaining);
    game.Step();
    EXPECT_EQ(game.Scene().Hud->TimerText->GetText(), std::to_string(GetParam().Shown));
}

// Rounding up means 0 is shown only when no time is left: 0.2 still shows 1, while an exact 3
// stays 3. A float beyond the int range has no defined conversion in C++, so the limit has to be
// applied before the cast.
INSTANTIATE_TEST_SUITE_P(Table, HudTimer,
                         ::testing::Values(TimerCase{12.01f, 13}, TimerCase{0.2f, 1},
                                           TimerCase{3.0f, 3}, TimerCase{0, 0},
                                           // beyond the int range: the largest number, not a wrap
                                           TimerCase{1e10f, 2147483647}));

TEST(Hud, TheHeaderShowsTheDifficultyItsColoursAndTheLevelCountedFromOne) {
    GameWorld game;
    // The level is stored from 0 and shown from 1, so 0 here has to appear as "1" on the badge.
    Scores::Instance().CurrentLevel = 0;
    game.ChooseDifficulty(DifficultyType::Medium);
    ASSERT_TRUE(game.WaitUntilPlaying());
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/LevelBadge/Disc/Level"), "1");
    ExpectHeader(game, 1, "Normal", "Stage 1");
}

TEST(Hud, TheHintAndNextLevelButtonsChangeNothingInTheGame) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // No frame is stepped between this reading and the last check, so the time can be compared
    // exactly.
    const float left = TimeManager::Instance->TimerDuration();
    game.Scene().GamePanel->GetComponent<UITemplate::GamePlayManager>()->Hint();
    GameEvents::NextLevel();
    EXPECT_TRUE(game.Controller().GameStarted());
    // Easy begins with four cards, two pairs. Another number would mean that a new board had been
    // dealt.
    EXPECT_EQ(game.Controller().CardsAmount, 4);
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_EQ(TimeManager::Instance->TimerDuration(), left);
}

// Goes through three difficulties in one world, so it also shows that an announcement comes back
// after an earlier one has gone.
TEST(DifficultyAnnouncement, ANewDifficultyIsAnnouncedWithItsNumberOfEqualCards) {
    GameWorld game;
    auto* announcer = game.Scene().GamePanel->GetComponent<UITemplate::StageAnnouncer>();
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    EXPECT_FALSE(announcer->_announcement->ActiveSelf()) << "pairs need no announcement";

    game.ChooseDifficulty(DifficultyType::Medium);
    // Checked soon after the choice, while the announcement is still up. The three seconds further
    // down take it past its end.
    game.StepSeconds(0.6);
    EXPECT_TRUE(announcer->_announcement->ActiveSelf());
    EXPECT_EQ(announcer->_announcementText->GetText(), "Now three equal cards make a match!");
    game.StepSeconds(3);
    EXPECT_FALSE(announcer->_announcement->ActiveSelf()) << "it goes after a moment";
    ASSERT_TRUE(game.WaitUntilPlaying());
    // Clearing one board stays within Normal, so the board that follows must not bring the
    // announcement back.
    game.ClearBoard();
    game.StepSeconds(1.6);
    EXPECT_FALSE(announcer->_announcement->ActiveSelf())
        << "the next board of the same difficulty is not announced";

    game.ChooseDifficulty(DifficultyType::Advance);
    game.StepSeconds(0.6);
    EXPECT_EQ(announcer->_announcementText->GetText(), "Now four equal cards make a match!");
}

}  // namespace

namespace {

TEST(DifficultyAnnouncement, ReachingNormalInTheMiddleOfAGameIsAnnounced) {
    GameWorld game;
    auto* announcer = game.Scene().GamePanel->GetComponent<UITemplate::StageAnnouncer>();
    game.ChooseDifficulty(DifficultyType::Easy);
    // Clears board after board until the difficulty rises. The limit of 40 turns keeps a game that
    // never gets there from running forever, and the check after the loop then fails.
    for (int guard = 0; guard < 40 && game.Controller().CurrentDifficulty() == 0; ++guard) {
        ASSERT_TRUE(game.WaitUntilPlaying());
        // Refilled on every turn, so the clock cannot end the game before Normal is reached.
        TimeManager::Instance->LoadTimer(500);
        game.ClearBoard();
        game.StepSeconds(1.6);
    }
    ASSERT_EQ(game.Controller().CurrentDifficulty(), 1);
    EXPECT_TRUE(announcer->_announcement->ActiveSelf());
    EXPECT_EQ(announcer->_announcementText->GetText(), "Now three equal cards make a match!");
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Difficulty"), "Normal");
    // The stages start again with each difficulty, so the last stage of Easy is followed by stage
    // 1 of Normal.
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Stage"), "Stage 1");
}

}  // namespace

namespace {

// Easy, one pair cleared, the app closed; started again and continued from the home screen.
TEST(Hud, AContinuedGameShowsItsDifficultyColoursAndStageAsAFreshOneDoes) {
    // Declared before both worlds, so the folder outlives them. Sharing this one setup is what
    // lets the second world find the save of the first.
    testing_support::TempFolder folder;
    testing_support::WorldSetup setup;
    setup.DataFolder = folder.Path();
    {
        // Lives only inside this block: its end stands for closing the app, and the second world
        // starts after it.
        GameWorld first(setup);
        first.ChooseDifficulty(DifficultyType::Easy);
        ASSERT_TRUE(first.WaitUntilPlaying());
        first.PlayMatch();
        first.StepSeconds(0.5);  // the save after the cleared pair
        ASSERT_TRUE(Scores::HasSave());
    }
    // A new world on the same data folder, so what it knows about the earlier game has to come
    // from the saved files.
    GameWorld game(setup);
    game.StepSeconds(2.5);
    ASSERT_EQ(GameManager::GetGameState(), GameState::Home);
    GameEvents::ContinueAction();
    // From the panel's first frame, before the board is shown again.
    ASSERT_TRUE(game.StepUntil([&] { return game.Scene().GamePanel->ActiveInHierarchy(); }, 1));
    // Read in the first frame in which the panel is active, so a stage name left from the scene's
    // start would be caught.
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Stage"), "Stage 1");
    game.StepSeconds(0.6);
    ExpectHeader(game, 0, "Easy", "Stage 1");
    EXPECT_EQ(Scores::Instance().CurrentDifficulty.DifficultyName, "Easy");
}

}  // namespace

namespace {

TEST(GameScreenKeyboard, TheFirstKeyPressOnTheGameScreenSelectsACardOfTheBoard) {
    for (engine::KeyCode key : {engine::KeyCode::Tab, engine::KeyCode::Down, engine::KeyCode::Up,
                                engine::KeyCode::Right}) {
        // A new world for every key, so nothing is selected yet and each key really is the first
        // one.
        GameWorld game;
        game.StepSeconds(2.5);
        game.ChooseDifficulty(DifficultyType::Easy);
        ASSERT_TRUE(game.WaitUntilPlaying());
        engine::UiDriver::PressKey(key);
        game.Step();
        engine::EventSystem* system = engine::EventSystem::Current();
        ASSERT_NE(system, nullptr);
        engine::GameObject* selected = system->CurrentSelected();
        ASSERT_NE(selected, nullptr) << static_cast<int>(key);
        // Checking for the card's component, and not just for any selection, catches a button of
        // the top bar that takes the first key press.
        EXPECT_NE(selected->GetComponent<CardBehavior>(), nullptr)
            << selected->GetPath() << " took the first key press " << static_cast<int>(key);
    }
}

}  // namespace

namespace {

// stoi reads the leading digits and stops at the space, so "17 points" gives 17. It throws if the
// text does not begin with a number.
int ShownScore(GameWorld& game) { return std::stoi(game.Scene().Hud->ScoreText->GetText()); }

// Counts since the world began, so a later result includes any earlier sound. The comparison adds
// 1 for a match and 0 otherwise.
int NextStageSounds(GameWorld& game) {
    int n = 0;
    for (const engine::AudioPlay& play : game.World().Sounds()) n += play.clip == "nextlevel";
    return n;
}

TEST(ClearedBoard, ItsPointsCountOntoTheScoreAndANewStageIsNamedAndSounded) {
    GameWorld game;
    auto* announcer = game.Scene().GamePanel->GetComponent<UITemplate::StageAnnouncer>();
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.ClearBoard();  // the first round of stage 1: the stage repeats
    const int score = ScoreManager::Instance->Score;
    // The score has to be large enough for the count to be caught on its way. With only a few
    // points it could be over before the next check.
    ASSERT_GT(score, 10);
    EXPECT_LT(ShownScore(game), score) << "the points count up";
    EXPECT_FALSE(announcer->Pulsing());
    game.StepSeconds(0.7);
    EXPECT_EQ(ShownScore(game), score);
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Stage"), "Stage 1");
    // Together with the 0.7 s above this makes 1.1 s, the same wait after which the new stage has
    // sounded further down.
    game.StepSeconds(0.4);
    EXPECT_EQ(NextStageSounds(game), 0) << "the same stage again";

    ASSERT_TRUE(game.WaitUntilPlaying());
    // Noted before the pulse begins, since the highlight replaces this colour until the pulse is
    // over.
    const engine::Color normal = announcer->_stageText->GetColor();
    game.ClearBoard();  // the second round: stage 2 follows
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Stage"), "Stage 2") << "named before the deal";
    EXPECT_TRUE(announcer->Pulsing());
    EXPECT_EQ(announcer->_stageText->GetColor(), announcer->StageHighlight);
    // The controller counts stages from 0, so it still says 0 for stage 1 while the top bar
    // already names stage 2. The two agree again once the new board is dealt.
    EXPECT_EQ(game.Controller().CurrentStage(), 0) << "the board has not grown yet";
    game.StepSeconds(1.1);
    EXPECT_EQ(game.Controller().CurrentStage(), 1);
    // Exactly one sound over both clearings: none for the repeated stage and one for the new one.
    EXPECT_EQ(NextStageSounds(game), 1) << "the new stage begins with its sound";
    EXPECT_FALSE(announcer->Pulsing());
    EXPECT_EQ(announcer->_stageText->GetColor(), normal);
    EXPECT_EQ(TextAt(game, "Panels/Game/TopBar/Stage"), "Stage 2");
}

}  // namespace
