#pragma once
// The end-of-game screen: a victory presentation for a complete run, or two circles that
// compare the final score with the record while the score counts up, with a headline and the
// buttons that fit the result.

#include <string_view>

#include "engine/core/Connections.h"
#include "engine/core/Routine.h"
#include "engine/core/Wired.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/ResultScreen.h"
#include "localisation/MultiLanguageText.h"

namespace UITemplate {

// What the scene builds for an EndGameManager and binds to it.
struct EndGameManagerParts {
    engine::Ref<engine::GameObject> _victoryAnimation;
    engine::Ref<engine::GameObject> _scoreCircles;
    engine::Ref<engine::Image> _recordScoreCircle;
    engine::Ref<engine::Image> _currentScoreCircle;
    engine::Ref<engine::GameObject> _storeButton;
    engine::Ref<engine::GameObject> _restartButton;
    engine::Ref<engine::GameObject> _rateButton;
    engine::Ref<engine::GameObject> _shareButton;
    engine::Ref<engine::Text> _currentScoreText;
    engine::Ref<engine::Text> _endGameText;
    // A short notice of what the share did with the text and the picture.
    engine::Ref<engine::GameObject> _shareNotice;
    engine::Ref<MultiLanguage::MultiLanguageText> _shareNoticeText;
    float ShareNoticeSeconds = 3.5f;
    engine::Color _gameOverColor{1, 0, 0, 1};
    engine::Color _victoryColor{0, 1, 0, 1};
};

class EndGameManager : public ResultScreen, public engine::Wired<EndGameManagerParts> {
public:
    EndGameManager();

    // The count-up lasts this long, in seconds.
    static constexpr float COUNT_SECONDS = 0.7f;

    // The key of the headline shown ("Game Over", "New Best"); empty before the first result.
    std::string_view HeadlineKey() const { return _headlineKey; }
    // Results whose headline has been shown, counted.
    int HeadlinesShown() const { return _headlinesShown; }
    // The share guard: true while a share is being made.
    bool _block = false;

    // Presents the result of the game that just ended; returns at once.
    void ShowCircles(int currentScore, int recordScore) override;
    void Restart();
    // The share button: a picture of this screen and the store links; a press while a share is
    // under way does nothing.
    void Share();
    engine::Routine MakeScreenshotAndShare();
    void OpenStore();

    // Follows shares and language changes while the screen is shown.
    void OnEnable() override;
    void OnDisable() override;

    // Tells the player what became of the share.
    void ScreenshotShareOnShared(engine::ShareResult result);
    void HideShareNotice();
    // Writes the headline again in the new language.
    void MultiLanguageManagerOnLanguageChange();

    // The dictionary key of the notice for what a share did.
    static std::string_view ShareNoticeKey(engine::ShareResult result);

    // What the screen was last asked to present.
    int LastScore = 0;
    int LastRecord = 0;
    int Presentations = 0;

private:
    engine::Routine Circles(int currentScore, int recordScore);
    void ShowHeadline();

    engine::Connections _subscriptions;  // the events this component listens to while enabled
    int _headlinesShown = 0;
    std::string_view _headlineKey;  // the key of the headline shown, empty before a result
};

}  // namespace UITemplate
