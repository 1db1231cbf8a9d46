#pragma once
// Tells the player where the game stands at every new board: the difficulty's name and colours
// and the stage in the HUD, the next stage as soon as a cleared board leads to it, and, when a
// difficulty begins that needs more than two equal cards, a short announcement over the board
// of how many now make a match.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/core/Wired.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UITemplate {

// What the scene builds for a StageAnnouncer and binds to it.
struct StageAnnouncerParts {
    engine::Ref<engine::Text> _stageText;
    engine::Ref<engine::Text> _difficultyText;
    engine::Ref<engine::Image> _mainImage;
    engine::Ref<engine::Image> _secondImage;
    engine::Ref<engine::GameObject> _announcement;
    engine::Ref<engine::Text> _announcementText;
};

class StageAnnouncer : public engine::Component, public engine::Wired<StageAnnouncerParts> {
public:
    float AnnouncementSeconds = 2.4f;
    // When a cleared board leads to a new stage, the stage line names it at once and stands
    // out in this colour, swelling and settling, for a moment.
    engine::Color StageHighlight = engine::Color::White();
    float StagePulseSeconds = 1.0f;
    float StagePulseScale = 1.3f;

    // Listens to the new boards and language changes while the game panel is shown, and
    // catches up with a language change it missed.
    void OnEnable() override;
    void OnDisable() override;

    void GameControllerOnNewGame();
    void GameControllerOnShowCards();
    void GameControllerOnNextLevel();
    // Plays the stage line's moment after a cleared board.
    void Update() override;
    void HideAnnouncement();
    // Writes the stage, the difficulty and the announcement again in the new language.
    void MultiLanguageManagerOnLanguageChange();
    // What it may write, in the current language, for the glyphs to be rendered ahead: every
    // difficulty's name, the stage line with each digit and the announcements.
    struct Written {
        engine::Ref<engine::Text> Label;
        std::string Text;
    };
    std::vector<Written> TextsItMayWrite() const;

    // The dictionary key of the announcement for a difficulty index; empty for Easy.
    static std::string_view AnnouncementKey(int difficultyIndex);
    // The stage line: `format` ("Stage {0}") with its "{0}" replaced by `stage`.
    static std::string StageText(const std::string& format, int stage);

    // The stage line is standing out after a cleared board.
    bool Pulsing() const { return _pulseElapsed >= 0; }

private:
    void ShowStage();
    void ShowAnnouncementText();
    void EndPulse();

    engine::Connections _subscriptions;  // the events this component listens to while enabled
    uint64_t _announcedGame = ~0ull;
    int _announcedDifficulty = -1;
    float _pulseElapsed = -1;  // seconds into the stage line's moment; negative: none
    engine::Color _stageColour;
};

}  // namespace UITemplate
