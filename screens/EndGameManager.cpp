/*
 * Runs the end-of-game screen. ShowCircles notes the two scores and starts the Circles routine,
 * which lowers the music, chooses between the victory and the score presentation, writes the
 * headline and counts the score up. The headline is kept as a dictionary key, so a language change
 * can write it again through ShowHeadline. While the component is enabled it also listens for
 * finished shares and turns each result into a notice that hides itself after a delay.
 */
#include "screens/EndGameManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "gameplay/GameController.h"
#include "gameplay/Scores.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/TranslationKeys.h"
#include "services/ScreenshotShare.h"
#include "services/SoundManager.h"
#include "services/Utilities.h"
#include "shell/GameEvents.h"

namespace UITemplate {
namespace {

// An unbound reference is skipped, so a scene may leave out a part.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

EndGameManager::EndGameManager() {
    DefineOperation("Restart", &EndGameManager::Restart);
    DefineOperation("Share", &EndGameManager::Share);
    DefineOperation("OpenStore", &EndGameManager::OpenStore);
}

void EndGameManager::OnEnable() {
    _subscriptions +=
        ScreenshotShare::Shared.Connect(this, &EndGameManager::ScreenshotShareOnShared);
    _subscriptions += MultiLanguage::MultiLanguageManager::OnLanguageChange.Connect(
        this, &EndGameManager::MultiLanguageManagerOnLanguageChange);
}

// The pending hide is cancelled and done at once, so the notice isn't still up when the screen is
// enabled again.
void EndGameManager::OnDisable() {
    _subscriptions.Clear();
    CancelInvoke(&EndGameManager::HideShareNotice);
    HideShareNotice();
}

// The first match wins, so the order matters: text and picture together must be tested before
// either alone, or a share that did both would be reported as text only.
std::string_view EndGameManager::ShareNoticeKey(engine::ShareResult result) {
    using Offer = engine::ShareResult::Offer;
    if (result.BrowserOffer == Offer::ShareSheet) return MultiLanguage::Keys::SHARE_SHEET_SHOWN;
    if (result.BrowserOffer == Offer::Download) return MultiLanguage::Keys::SHARE_DOWNLOADED;
    if (result.TextOnClipboard && result.PictureOpened) return MultiLanguage::Keys::SHARE_COPIED;
    if (result.TextOnClipboard) return MultiLanguage::Keys::SHARE_TEXT_COPIED;
    if (result.PictureOpened) return MultiLanguage::Keys::SHARE_PICTURE_OPENED;
    return MultiLanguage::Keys::SHARE_FAILED;
}

void EndGameManager::ScreenshotShareOnShared(engine::ShareResult result) {
    if (!_shareNotice) return;
    // The label translates its id itself, now and at every language change.
    if (_shareNoticeText) _shareNoticeText->SetTranslateId(std::string(ShareNoticeKey(result)));
    _shareNotice->SetActive(true);
    // Drops the hide left by an earlier share. With the default 3.5 seconds, a second share 2
    // seconds after the first would otherwise lose its notice after 1.5 seconds.
    CancelInvoke(&EndGameManager::HideShareNotice);
    Invoke(&EndGameManager::HideShareNotice, ShareNoticeSeconds);
}

void EndGameManager::HideShareNotice() {
    if (_shareNotice) _shareNotice->SetActive(false);
}

void EndGameManager::MultiLanguageManagerOnLanguageChange() { ShowHeadline(); }

void EndGameManager::ShowHeadline() {
    std::string headline;
    // A language change can arrive before the first result, when there is no key yet; the label
    // then keeps its text, as it does when the lookup below fails.
    if (!_endGameText || _headlineKey.empty()) return;
    if (MultiLanguage::MultiLanguageManager::GetTranslateString(_headlineKey, headline)) {
        _endGameText->SetText(headline);
    }
}

void EndGameManager::ShowCircles(int currentScore, int recordScore) {
    LastScore = currentScore;
    LastRecord = recordScore;
    // Counted at the request, while _headlinesShown rises only after the routine's opening wait,
    // so the two differ by one in between.
    ++Presentations;
    StartCoroutine(Circles(currentScore, recordScore));
}

void EndGameManager::Restart() { GameEvents::RestartAction(); }

void EndGameManager::Share() { StartCoroutine(MakeScreenshotAndShare()); }

engine::Routine EndGameManager::MakeScreenshotAndShare() {
    return ScreenshotShare::MakeScreenshotAndShare(_block);
}

void EndGameManager::OpenStore() { Utilities::ShowMoreGames(); }

engine::Routine EndGameManager::Circles(int currentScore, int recordScore) {
    SoundManager::SetMusicVolume(0.3f);
    co_await engine::WaitForSeconds{0.1f};

    const GameController* controller = GameController::Instance;
    const bool victory = Scores::SavedGame.StartedFromEasy && !Scores::SavedGame.SeenAds &&
                         controller && controller->Win();
    if (victory) {
        Show(_scoreCircles, false);
        Show(_victoryAnimation, true);
        Show(_restartButton, false);
        Show(_rateButton, true);
        Show(_shareButton, true);
        Show(_storeButton, true);
        _headlineKey = MultiLanguage::Keys::UNBELIVABLE;
        if (_endGameText) _endGameText->SetColor(_victoryColor);
    } else {
        // A game that scored nothing beats nothing, not even a record of 0.
        const bool newBest = currentScore > 0 && currentScore >= recordScore;
        Show(_victoryAnimation, false);
        Show(_scoreCircles, true);
        Show(_restartButton, true);
        Show(_storeButton, newBest);
        Show(_rateButton, newBest);
        Show(_shareButton, newBest);
        _headlineKey = newBest ? MultiLanguage::Keys::NEW_BEST : MultiLanguage::Keys::GAME_OVER;
        if (_endGameText) _endGameText->SetColor(newBest ? _victoryColor : _gameOverColor);
    }
    // Needs _headlineKey, which both branches above have set.
    ShowHeadline();
    ++_headlinesShown;

    float elapsed = 0;
    // Both circles share this scale. It is at least 200, so a record of 0 causes no division by
    // zero, and the record's circle stays short of full: a record of 300 gives 350, filling about
    // 0.86, and a score of 175 fills 0.5.
    const int scale = std::max(200, recordScore + 50);
    const float ratio = static_cast<float>(currentScore) / static_cast<float>(scale);
    if (_recordScoreCircle) {
        _recordScoreCircle->SetFillAmount(static_cast<float>(recordScore) /
                                          static_cast<float>(scale));
    }
    while (true) {
        if (elapsed >= COUNT_SECONDS) {
            SoundManager::SetMusicVolume(1.0f);
            // Writes the exact score, since the eased steps below are cut to whole numbers and may
            // stop short of it.
            if (_currentScoreText) _currentScoreText->SetText(std::to_string(currentScore));
            co_return;
        }
        elapsed += engine::Time::DeltaTime();
        // A quarter sine wave, fast at first and slowing towards the end: halfway, at 0.35
        // seconds, it is about 0.71, so a score of 200 reads 141.
        const float eased = std::sin(elapsed / COUNT_SECONDS * std::numbers::pi_v<float> * 0.5f);
        if (_currentScoreCircle) _currentScoreCircle->SetFillAmount(eased * ratio);
        // A long frame can carry elapsed well past COUNT_SECONDS, where the sine turns negative;
        // the clamp keeps the shown number from dropping below 0.
        const float t = std::clamp(eased, 0.0f, 1.0f);
        if (_currentScoreText) {
            _currentScoreText->SetText(
                std::to_string(static_cast<int>(t * static_cast<float>(currentScore))));
        }
        co_await engine::WaitForSeconds{engine::Time::DeltaTime()};
    }
}

}  // namespace UITemplate
