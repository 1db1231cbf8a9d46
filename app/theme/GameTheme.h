#pragma once
// The authored look of the game screen: card colours, board size and flip timing, the three
// difficulty presets. Values follow the game's look brief; change them here, not in the logic.

#include <vector>

#include "engine/core/Math.h"
#include "gameplay/LevelDifficulty.h"

namespace app::theme {

// Canvas units of the 1080 x 1920 portrait reference.
constexpr float REFERENCE_WIDTH = 1080;
constexpr float REFERENCE_HEIGHT = 1920;
constexpr float SAFE_MARGIN = 48;
constexpr float BANNER_HEIGHT = 150;
constexpr float TOP_BAR_HEIGHT = 300;
constexpr float BOTTOM_BAR_HEIGHT = 220;
// The board area: the full width inside the safe margins.
constexpr float BOARD_WIDTH = REFERENCE_WIDTH - 2 * SAFE_MARGIN;
constexpr float BOARD_HEIGHT =
    REFERENCE_HEIGHT - BANNER_HEIGHT - TOP_BAR_HEIGHT - BOTTOM_BAR_HEIGHT - 2 * SAFE_MARGIN;

// One full card flip at speed 1, in seconds.
constexpr float CARD_FLIP_SECONDS = 0.3f;
// The face picture sits inside the frame with this margin, as a fraction of the card's side.
constexpr float CARD_FACE_INSET = 0.07f;

inline engine::Color Hex(uint32_t rgb, float alpha = 1) { return engine::Color::FromHex(rgb, alpha); }

inline engine::Color CardBack() { return Hex(0x3B82F6); }
inline engine::Color CardFrameFaceDown() { return Hex(0x20D98E); }
inline engine::Color CardFrameFaceUp() { return Hex(0xFFFFFF); }
inline engine::Color CardFrameEmpty() { return Hex(0x5A5F86, 0.6f); }
inline engine::Color BackgroundTop() { return Hex(0x1B1F4B); }
inline engine::Color BackgroundBottom() { return Hex(0x2E2A6E); }
inline engine::Color TextOnBackgroundSecondary() { return Hex(0xB9BEE8); }
inline engine::Color Dim() { return Hex(0x000000, 0.6f); }
inline engine::Color PanelSurface() { return Hex(0xFFFFFF, 0.96f); }
inline engine::Color TextOnPanel() { return Hex(0x1F2340); }
inline engine::Color TextOnPanelSecondary() { return Hex(0x6B7090); }
inline engine::Color Victory() { return Hex(0x20D98E); }
inline engine::Color SecondaryButton() { return Hex(0xE6E8F5); }
// The mark of the current language in the language list.
inline engine::Color CurrentMark() { return Hex(0x20D98E); }
inline engine::Color GameOver() { return Hex(0xF65937); }

// The numbers above the board until the full in-game HUD exists.
constexpr int HUD_NUMBER_SIZE = 72;
constexpr int HUD_TIMER_SIZE = 110;

// The end-of-game panel until the full end screen exists: numbers and icons only.
constexpr float END_PANEL_WIDTH = 760;
constexpr float END_PANEL_HEIGHT = 760;
constexpr int END_SCORE_SIZE = 160;
constexpr int END_RECORD_SIZE = 64;
constexpr float END_BUTTON_SIZE = 200;

// The packages the player chooses from, in display order.
std::vector<LevelDifficulty> DifficultyPresets();

}  // namespace app::theme
