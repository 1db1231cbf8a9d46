/*
 * Runs the end screen inside a whole simulated game and checks what the player sees for a given
 * result. Most tests follow one path: switch the state to EndGame, step while the screen comes up,
 * call ShowCircles with a chosen score and record, and step again until the count has finished.
 * The flags in Scores::SavedGame are shared state that decides between a complete run and an
 * ordinary game, so they have to be set before ShowCircles. Shares, opened pages and the language
 * go through the same services as in the game, with a recording device at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/theme/GameTheme.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/GameController.h"
#include "gameplay/Scores.h"
#include "localisation/MultiLanguageManager.h"
#include "screens/EndGameManager.h"
#include "services/ScreenshotShare.h"
#include "services/SoundManager.h"
#include "services/Utilities.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Wins the run by clearing the last Hard board, without playing the boards before it, and
// waits until the end screen has presented that result.
void WinTheRun(GameWorld& game) {
    GameController& controller = game.Controller();
    // The stage is an index, so the last Hard one is the size less one. The place has to be set
    // before PrepareGameboard, which deals the board from it.
    controller.SetNextRoundAt(2, static_cast<int>(controller.HardStages.size()) - 1,
                              controller.NeedLevelsForGrow);
    controller.PrepareGameboard();
    game.StepSeconds(2.0);
    // An ASSERT inside a helper leaves only the helper. The calling test goes on after a failure
    // here, and its own checks then fail too.
    ASSERT_TRUE(controller.Win());
}

// One row of the table. Current, Record and Victory are what goes in, the rest is what the screen
// has to show for it.
struct Presentation {
    const char* Name;
    int Current;
    int Record;
    bool Victory;  // a complete run: started on Easy, no video, won
    const char* Headline;
    bool NewBestColour;
    bool ExtraButtons;  // store, rate and share
    // Both fills are shares of the same full circle. For records of 300 and 900 the full circle is
    // the record plus 50, so 150 against 300 gives 150 / 350. A record of 100 fills exactly half,
    // a full circle of 200, and a record of 0 fills nothing.
    float RecordFill;
    float CurrentFill;
};

class EndScreen : public ::testing::TestWithParam<Presentation> {};

TEST_P(EndScreen, PresentsTheResultWithItsHeadlineCirclesAndButtons) {
    const Presentation& p = GetParam();
    GameWorld game;
    if (p.Victory) WinTheRun(game);
    std::vector<float> volumes;
    // Subscribed after the winning game, so only the end screen's own volume changes are noted.
    // The address of the list is the key for unsubscribing, which has to happen before the list
    // goes out of scope because the callback writes to it.
    UITemplate::SoundManager::OnSetMusicVolumeAction.Subscribe(
        &volumes, [&](float v) { volumes.push_back(v); });
    Scores::SavedGame.StartedFromEasy = p.Victory;
    Scores::SavedGame.SeenAds = false;
    GameManager::SetGameState(GameState::EndGame);
    game.StepSeconds(0.6);
    UITemplate::EndGameManager& end = *game.Scene().EndGame;
    // Called directly with the table's numbers, so no game with exactly that score has to be
    // played.
    end.ShowCircles(p.Current, p.Record);
    game.StepSeconds(1.0);
    UITemplate::SoundManager::OnSetMusicVolumeAction.Unsubscribe(&volumes);

    EXPECT_EQ(end._endGameText->GetText(), p.Headline);
    EXPECT_EQ(end._endGameText->GetColor(),
              p.NewBestColour ? app::theme::Victory() : app::theme::GameOver());
    EXPECT_EQ(end._storeButton->ActiveSelf(), p.ExtraButtons);
    EXPECT_EQ(end._rateButton->ActiveSelf(), p.ExtraButtons);
    EXPECT_EQ(end._shareButton->ActiveSelf(), p.ExtraButtons);
    // The restart button and the circles give way to the victory animation after a complete run. A
    // new best without a victory keeps them and only adds the extra buttons.
    EXPECT_EQ(end._restartButton->ActiveSelf(), !p.Victory);
    EXPECT_EQ(end._scoreCircles->ActiveSelf(), !p.Victory);
    EXPECT_EQ(end._victoryAnimation->ActiveSelf(), p.Victory);
    EXPECT_NEAR(end._recordScoreCircle->FillAmount(), p.RecordFill, 1e-4);
    EXPECT_NEAR(end._currentScoreCircle->FillAmount(), p.CurrentFill, 0.01);
    EXPECT_EQ(end._currentScoreText->GetText(), std::to_string(p.Current));
    // The whole list is compared: one step down to 0.3 and one back to full. A repeated or missing
    // change fails as well.
    EXPECT_EQ(volumes, (std::vector<float>{0.3f, 1.0f})) << "the music is lowered during the count";
}

// The last argument names each case after its row. GoogleTest accepts no spaces or punctuation in
// these names and no name twice, so a new row needs a plain, unique Name.
INSTANTIATE_TEST_SUITE_P(
    Table, EndScreen,
    ::testing::Values(Presentation{"BelowTheRecord", 150, 300, false, "GAME OVER", false, false,
                                   300.0f / 350, 150.0f / 350},
                      Presentation{"EqualToTheRecord", 300, 300, false, "NEW BEST!", true, true,
                                   300.0f / 350, 300.0f / 350},
                      // A score of 0 is never a new best, not even the first game's.
                      Presentation{"NothingAtAll", 0, 0, false, "GAME OVER", false, false, 0, 0},
                      Presentation{"NothingAgainstARecord", 0, 100, false, "GAME OVER", false,
                                   false, 0.5f, 0},
                      Presentation{"CompleteRun", 900, 900, true, "UNBELIEVABLE!", true, true,
                                   900.0f / 950, 900.0f / 950}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(EndScreenCount, TheScoreCountsUpFastFirstAndSlowerTowardTheEnd) {
    GameWorld game;
    GameManager::SetGameState(GameState::EndGame);
    game.StepSeconds(0.6);
    UITemplate::EndGameManager& end = *game.Scene().EndGame;
    end.ShowCircles(1000, 0);
    std::vector<int> shown;
    // The text is read after every frame. At 60 frames a second the 50 frames are about 0.83 s, by
    // which time the full score has to stand there.
    for (int i = 0; i < 50; ++i) {
        game.Step();
        shown.push_back(std::stoi(end._currentScoreText->GetText()));
    }
    EXPECT_EQ(shown.back(), 1000);
    // Equal neighbours count as sorted, so the number may stand still during the wait but may
    // never fall.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // A quarter sine: after the first 0.1 s wait and a third of a second of counting, more
    // than three fifths of the score are shown.
    EXPECT_GT(shown[6 + 20], 600);
    // The upper bound catches a score that jumps to its end at once, which the lower bound alone
    // would let through.
    EXPECT_LT(shown[6 + 20], 1000);
}

TEST(EndScreenLanguage, TheHeadlineFollowsALanguageChange) {
    GameWorld game;
    GameManager::SetGameState(GameState::EndGame);
    game.StepSeconds(0.6);
    UITemplate::EndGameManager& end = *game.Scene().EndGame;
    end.ShowCircles(150, 300);
    game.StepSeconds(1.0);
    ASSERT_EQ(end._endGameText->GetText(), "GAME OVER");
    // No frame is stepped between the change and the check, so the headline has to be translated
    // within this call.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("de");
    EXPECT_EQ(end._endGameText->GetText(), "SPIEL VORBEI");
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("ru");
    EXPECT_EQ(end._endGameText->GetText(), "ИГРА ОКОНЧЕНА");
}

// In Result the first flag is the text on the clipboard and the second the picture opened. The
// optional third value says how a browser offered them and changes the wording.
struct ShareNoticeCase {
    engine::ShareResult Result;
    const char* Shown;
};

TEST(EndScreenShare, AShareTellsThePlayerWhatBecameOfTheTextAndThePicture) {
    GameWorld game;
    GameManager::SetGameState(GameState::EndGame);
    game.StepSeconds(0.6);
    UITemplate::EndGameManager& end = *game.Scene().EndGame;
    end.ShowCircles(300, 300);
    game.StepSeconds(1.0);
    EXPECT_FALSE(end._shareNotice->ActiveSelf());

    // Through the real share: the recording device copies and opens both.
    end.Share();
    // A little longer than the share's own wait, so the result has arrived when it is checked.
    game.StepSeconds(UITemplate::ScreenshotShare::WRITE_WAIT + 0.1);
    ASSERT_EQ(game.World().Device().Shares().size(), 1u);
    ASSERT_TRUE(end._shareNotice->ActiveInHierarchy());
    EXPECT_EQ(end._shareNoticeText->GetText(),
              "The share text is on your clipboard and the picture is open in your image viewer.");
    // The notice is changed while it is up: both its words and its font have to follow the
    // language.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("ja");
    EXPECT_EQ(end._shareNoticeText->GetText(),
              "シェア用の文章をクリップボードにコピーし、画像をビューアーで開きました。");
    EXPECT_EQ(end._shareNoticeText->GetFont(), engine::FontAsset::NotoSansCjk(0));
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage("en");
    // The notice was already up before this wait began, so its full time again is sure to reach
    // past its end.
    game.StepSeconds(end.ShareNoticeSeconds);
    EXPECT_FALSE(end._shareNotice->ActiveSelf()) << "the notice goes after a moment";

    // A share that did not do everything never claims it did.
    const ShareNoticeCase cases[] = {
        {{true, false}, "The share text is on your clipboard."},
        {{false, true}, "The picture is open in your image viewer."},
        {{false, false}, "Sharing did not work this time."},
        // In a browser: its share sheet, or a download with the text copied.
        {{true, true, engine::ShareResult::Offer::ShareSheet},
         "The picture and the share text are ready in your share sheet."},
        {{true, true, engine::ShareResult::Offer::Download},
         "The picture is in your downloads and the share text is on your clipboard."},
    };
    // The results are raised by hand, because the recording device reports only full success. No
    // time passes between the cases, so each result has to replace the words of a notice that is
    // still showing.
    for (const ShareNoticeCase& c : cases) {
        UITemplate::ScreenshotShare::Shared.Raise(c.Result);
        EXPECT_TRUE(end._shareNotice->ActiveSelf()) << c.Shown;
        EXPECT_EQ(end._shareNoticeText->GetText(), c.Shown);
    }

    // Leaving the screen takes the notice with it and stops listening.
    GameManager::SetGameState(GameState::Home);
    game.StepSeconds(0.6);
    EXPECT_FALSE(end._shareNotice->ActiveSelf());
    // A full success is raised on purpose: a screen still listening would bring the notice up
    // again.
    UITemplate::ScreenshotShare::Shared.Raise({true, true});
    EXPECT_FALSE(end._shareNotice->ActiveSelf());
}

}  // namespace

namespace {

// Measured in world coordinates, so a button and the row that holds it can be compared. The object
// has to carry a RectTransform, since the cast does not check it.
float CentreX(const engine::Ref<engine::GameObject>& go) {
    return static_cast<engine::RectTransform*>(go->GetTransform())->WorldRect().center().x;
}

// ShowCircles is called three times without leaving the screen, so each call has to clear away
// what the one before it put up.
TEST(EndScreenSequence, ALostGameAfterAVictoryShowsOnlyItsOwnPresentationWithCentredButtons) {
    GameWorld game;
    WinTheRun(game);
    GameManager::SetGameState(GameState::EndGame);
    game.StepSeconds(0.6);
    UITemplate::EndGameManager& end = *game.Scene().EndGame;
    Scores::SavedGame.StartedFromEasy = true;
    Scores::SavedGame.SeenAds = false;
    end.ShowCircles(900, 900);
    game.StepSeconds(1.0);
    ASSERT_TRUE(end._victoryAnimation->ActiveSelf());

    // The next game started on Normal and was lost below the record.
    Scores::SavedGame.StartedFromEasy = false;
    end.ShowCircles(150, 900);
    game.StepSeconds(1.0);
    EXPECT_FALSE(end._victoryAnimation->ActiveSelf()) << "no ghost over the score";
    EXPECT_TRUE(end._scoreCircles->ActiveSelf());

    // Only Home shows in the row of round buttons: in the middle of the card.
    auto* row = game.World().GetScene().FindByPath("Canvas/Panels/EndGame/Card/Buttons");
    auto* home = game.World().GetScene().FindByPath("Canvas/Panels/EndGame/Card/Buttons/Home");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(home, nullptr);
    // Makes sure the extra buttons are hidden, otherwise Home could not be expected in the middle.
    ASSERT_FALSE(end._storeButton->ActiveSelf());
    EXPECT_NEAR(CentreX(home), CentreX(row), 0.5f);
    // All four, after a new best: side by side, the middle of the row between the second and
    // the third.
    end.ShowCircles(1000, 1000);
    game.StepSeconds(1.0);
    ASSERT_TRUE(end._storeButton->ActiveSelf());
    EXPECT_LT(CentreX(home), CentreX(end._shareButton));
    // With centres at 100, 200, 300 and 400 the row's middle is 250: Share and Store average 250,
    // and Home and Rate both lie 150 away from it.
    EXPECT_NEAR((CentreX(end._shareButton) + CentreX(end._storeButton)) / 2, CentreX(row), 0.5f);
    EXPECT_NEAR(CentreX(row) - CentreX(home), CentreX(end._rateButton) - CentreX(row), 0.5f);
}

TEST(EndScreenStore, TheBagButtonOpensThePublishersPageOnTheWebWhereThereIsNoStore) {
    GameWorld game;
    GameManager::SetGameState(GameState::EndGame);
    game.StepSeconds(0.6);
    game.Scene().EndGame->ShowCircles(300, 300);
    game.StepSeconds(1.0);
    // The click goes through the button's path in the scene and not through the handler, so a
    // button that is hidden or not wired up fails too.
    ASSERT_TRUE(engine::UiDriver::Click(game.World().GetScene(),
                                        "Canvas/Panels/EndGame/Card/Buttons/Store"));
    game.Step(2);
    const auto& opened = game.World().Device().OpenedUrls();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], UITemplate::Utilities::AppInfo().PlayStoreHomepage());
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the address begins with the secure web scheme.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
}

}  // namespace
