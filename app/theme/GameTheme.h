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
// Each of the columns beside the board on a screen on its side (the countdown, the buttons).
constexpr float SIDE_COLUMN_WIDTH = 600;

// One full card flip at speed 1, in seconds.
constexpr float CARD_FLIP_SECONDS = 0.16f;
// The face picture sits inside the frame with this margin, as a fraction of the card's side.
constexpr float CARD_FACE_INSET = 0.07f;

inline engine::Color Hex(uint32_t rgb, float alpha = 1) {
    return engine::Color::FromHex(rgb, alpha);
}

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

inline engine::Color TextOnBackground() { return Hex(0xFFFFFF); }
inline engine::Color PrimaryButton() { return Hex(0x20D98E); }
inline engine::Color PrimaryPressed() { return Hex(0x17B374); }
inline engine::Color ButtonDisabled() { return Hex(0xA9B0C7); }
inline engine::Color RoundButton() { return Hex(0xFFFFFF, 0.14f); }
inline engine::Color RecordCircle() { return Hex(0xA9B0C7); }
inline engine::Color CircleTrack() { return Hex(0xE6E8F5); }
// The panel surface as it looks over the evening, opaque: the holes of the score rings.
inline engine::Color CircleHole() { return Hex(0xF6F6F8); }
inline engine::Color BannerArea() { return Hex(0x12153A); }
inline engine::Color Announcement() { return Hex(0xFFD627); }

// The contrast ratio of two opaque colours, from 1 (equal) to 21 (black on white), as the web's
// accessibility guidelines measure it; 4.5 is the least for body text.
float ContrastRatio(engine::Color a, engine::Color b);

// ---- type (canvas units) ----
constexpr int TITLE_SIZE = 96;
constexpr int HEADING_SIZE = 64;
constexpr int BODY_SIZE = 44;
constexpr int BUTTON_TEXT_SIZE = 52;
constexpr int HUD_NUMBER_SIZE = 72;
constexpr int HUD_TIMER_SIZE = 110;
constexpr int SMALL_SIZE = 34;
constexpr float LINE_SPACING = 1.1f;

// ---- shapes ----
// The rounded box sprite is 9-sliced; its corner radius scales with this multiplier.
constexpr float PANEL_CORNER_SCALE = 1.0f;   // corner radius 48
constexpr float BUTTON_CORNER_SCALE = 0.8f;  // corner radius 60: a pill at button height
constexpr float BUTTON_HEIGHT = 140;
constexpr float BUTTON_CAPTION_INSET = 36;  // the caption's room from the pill's ends
constexpr float ROUND_BUTTON_SIZE = 150;
constexpr float ICON_SIZE = 76;
constexpr float BUTTON_PRESSED_SCALE = 0.96f;
constexpr float LANGUAGE_MARK_SIZE = 64;  // the check mark of the current language
// A language's name, from the tile's left end and from the check mark.
constexpr float LANGUAGE_NAME_INSET = 12;
constexpr float LANGUAGE_NAME_MARK_GAP = 16;
constexpr float FULL_WIDTH = REFERENCE_WIDTH - 2 * SAFE_MARGIN;

// A label's place in its row: `X` from the row's left edge, `Y` from its middle, and its size.
struct LabelFrame {
    float X, Y, Width, Height;
};
// A headline, a notice or a row of buttons: the full width less a margin on each side.
constexpr float INNER_WIDTH = FULL_WIDTH - 96;
// A notice's text inside its box: this much narrower and lower than the box.
constexpr engine::Vector2 NOTICE_TEXT_INSET{-60, -24};

// ---- panels ----
constexpr float HEADER_HEIGHT = 200;  // the title row with its back button
constexpr float DIALOG_WIDTH = 840;   // pause and level clear
constexpr float DIALOG_HEIGHT = 760;
// A dialog's title, from its top edge, and its buttons, one under another.
constexpr float DIALOG_TITLE_Y = -60;
constexpr float DIALOG_TITLE_WIDTH = DIALOG_WIDTH - 96;
constexpr float DIALOG_TITLE_HEIGHT = 110;
constexpr float DIALOG_BUTTON_WIDTH = DIALOG_WIDTH - 160;
// The tops of the pause dialog's buttons: continue, restart, home.
constexpr float PAUSE_CONTINUE_Y = -220;
constexpr float PAUSE_RESTART_Y = -390;
constexpr float PAUSE_HOME_Y = -560;
// The level-clear dialog: the ghost under the title, then next level and home.
constexpr float LEVEL_CLEAR_GHOST_Y = -170;
constexpr float LEVEL_CLEAR_GHOST_SIZE = 220;
constexpr float LEVEL_CLEAR_NEXT_Y = -420;
constexpr float LEVEL_CLEAR_HOME_Y = -590;

// ---- home ----
constexpr float GHOST_SIZE = 300;
constexpr float HOME_GHOST_Y = 100;  // where the intro leaves the ghost, from the upper third
constexpr float HOME_BUTTON_GAP = 36;
constexpr float HOME_START_BUTTONS_Y = -220;
constexpr float HOME_GHOST_X = -15;  // a little left of the centre line
// The title and the best-score row under it, centred below the upper third.
constexpr float HOME_TITLE_Y = -150;
constexpr float HOME_TITLE_HEIGHT = 130;
constexpr float HOME_BEST_Y = -270;
constexpr float HOME_BEST_HEIGHT = 90;
// The trophy and the best score beside it, from the row's centre.
constexpr float HOME_TROPHY_X = -70;
constexpr float HOME_TROPHY_SIZE = 80;
constexpr float HOME_BEST_LABEL_X = -20;
constexpr float HOME_BEST_LABEL_WIDTH = 400;
// The round buttons along the bottom (settings, statistics, wheel, rate), as fractions of the
// row's width.
constexpr float HOME_MENU_SETTINGS_X = 0.14f;
constexpr float HOME_MENU_STATISTICS_X = 0.38f;
constexpr float HOME_MENU_WHEEL_X = 0.62f;
constexpr float HOME_MENU_RATE_X = 0.86f;

// ---- packages and levels ----
constexpr float PACKAGE_ROW_HEIGHT = 300;
constexpr float PACKAGE_ROW_GAP = 40;
constexpr float PACKAGE_BAND_WIDTH = 40;
constexpr float PACKAGE_EMOJI_SIZE = 180;
constexpr float PACKAGE_EMOJI_X = 150;  // from the row's left edge
// The package's name, between the emoji and the check mark.
constexpr LabelFrame PACKAGE_NAME{380, 0, 420, 120};
// The check mark of a completed package, from the row's right edge.
constexpr float PACKAGE_CHECK_X = -50;
constexpr float PACKAGE_CHECK_SIZE = 110;
constexpr float LEVEL_CELL_SIZE = 150;
constexpr float LEVEL_CELL_GAP = 36;
constexpr int LEVEL_COLUMNS = 5;
constexpr float LEVEL_LOCK_SIZE = 56;  // the lock badge on a locked cell's lower right

// ---- game ----
constexpr float LEVEL_BADGE_SIZE = 130;
constexpr float LEVEL_BADGE_RING = 14;
// The top bar's labels, each from its anchor: the difficulty and the stage beside the level
// badge, the countdown with the score under it in the middle, the best score on the right with
// its trophy and the word "best" under them.
constexpr float HUD_BESIDE_BADGE_X = LEVEL_BADGE_SIZE + 20;
constexpr LabelFrame HUD_DIFFICULTY{HUD_BESIDE_BADGE_X, -4, 260, 64};
constexpr LabelFrame HUD_STAGE{HUD_BESIDE_BADGE_X, -66, 260, 56};
constexpr LabelFrame HUD_TIMER{0, 10, 340, 150};
constexpr LabelFrame HUD_SCORE{0, -140, 520, 64};
constexpr float HUD_ICON_SIZE = 64;  // the trophy, and the video badge on the look button
constexpr float HUD_TROPHY_Y = -6;
constexpr LabelFrame HUD_BEST{-76, -6, 200, 64};
constexpr LabelFrame HUD_BEST_WORD{0, -72, 276, 50};
// The look button is this much larger than the round buttons beside it; its video badge sits
// on its lower right corner.
constexpr float LOOK_BUTTON_SCALE = 1.1f;
constexpr engine::Vector2 LOOK_VIDEO_BADGE{10, -6};
// The announcement's text, this much narrower than its pill.
constexpr float ANNOUNCEMENT_TEXT_INSET = 60;
constexpr float ANNOUNCEMENT_SECONDS = 2.4f;
// A cleared board's moment, within the second before the next board: its points count onto
// the score, and the stage line names a new stage, standing out.
constexpr float SCORE_COUNT_SECONDS = 0.6f;
constexpr float STAGE_PULSE_SECONDS = 0.9f;
// The end screen's notice of what a share did.
constexpr float SHARE_NOTICE_SECONDS = 3.5f;
constexpr float SHARE_NOTICE_HEIGHT = 200;
// On the end screen it sits between the score circles and Play again.
constexpr float END_NOTICE_HEIGHT = 170;
constexpr float END_NOTICE_GAP = 12;  // below the circles

// ---- end screen ----
// The card leaves this much more room above and below than the safe margin.
constexpr float END_CARD_EXTRA_MARGIN = 60;
constexpr float END_HEADLINE_Y = -70;  // from the card's top edge
constexpr float END_HEADLINE_HEIGHT = 140;
// The score circles and the victory picture are centred at this height of the card.
constexpr float END_CENTRE_ANCHOR_Y = 0.55f;
constexpr float END_CIRCLE_SIZE = 560;
constexpr float END_CIRCLE_RING = 44;
constexpr float END_CIRCLE_GAP = 24;  // between the record's ring and the score's track
// The victory: the ghost below the middle, the trophy it holds above.
constexpr float END_GHOST_Y = -60;
constexpr float END_GHOST_SIZE = 380;
constexpr float END_TROPHY_Y = 200;
constexpr float END_TROPHY_SIZE = 220;
// From the card's bottom edge: Play again, and the row of round buttons under it.
constexpr float END_RESTART_Y = 230;
constexpr float END_BUTTON_ROW_Y = 60;
constexpr int END_SCORE_SIZE = 150;
constexpr float END_BUTTON_WIDTH = 460;
// Between the round buttons under it.
constexpr float END_ICON_GAP = 64;

// ---- statistics, settings, rate, wheel, tuning ----
constexpr float STAT_ROW_HEIGHT = 300;
// A statistics row: the difficulty's name above, the completed levels and the average time
// side by side under it, each a caption over its number.
constexpr LabelFrame STAT_NAME{150, 50, 800, 90};
constexpr LabelFrame STAT_LEVELS_CAPTION{150, -30, 360, 50};
constexpr LabelFrame STAT_LEVELS{150, -80, 360, 60};
constexpr LabelFrame STAT_TIME_CAPTION{560, -30, 360, 50};
constexpr LabelFrame STAT_TIME{560, -80, 360, 60};
constexpr float SETTINGS_ROW_HEIGHT = 150;
// A settings row's label; the language row's leaves room for the language's name.
constexpr LabelFrame SETTINGS_LABEL{56, 0, 680, SETTINGS_ROW_HEIGHT};
constexpr LabelFrame SETTINGS_LANGUAGE_LABEL{56, 0, 480, SETTINGS_ROW_HEIGHT};
constexpr float SETTINGS_ROW_GAP = 24;
constexpr float SWITCH_WIDTH = 170;
constexpr float SWITCH_HEIGHT = 96;
constexpr float STAR_SIZE = 150;
constexpr float STAR_GAP = 16;
// The rate dialog: its title and prompt each have room for two lines.
constexpr float RATE_DIALOG_HEIGHT = 880;
constexpr float RATE_DIALOG_Y = 60;             // above the middle of the screen
constexpr float RATE_DIALOG_EXTRA_WIDTH = 120;  // wider than other dialogs
constexpr float RATE_TITLE_Y = -50;             // from the dialog's top edge
constexpr float RATE_TITLE_HEIGHT = 190;
constexpr float RATE_PROMPT_GAP = 10;  // between title and prompt
constexpr float RATE_PROMPT_HEIGHT = 130;
constexpr float RATE_STARS_Y = -70;          // from the dialog's middle
constexpr float RATE_LATER_Y = 60;           // Not now, from the dialog's bottom edge
constexpr float RATE_LATER_NARROWING = 120;  // narrower than a dialog button
// The rank panel: three rings side by side above the middle, each named underneath.
constexpr float RANK_Y = 120;
constexpr float RANK_HEIGHT = 700;
constexpr float RANK_SPACING = 320;  // between the rings' centres
constexpr float RANK_RING_Y = -40;
constexpr float RANK_RING_SIZE = 280;
constexpr float RANK_TROPHY_SIZE = 170;
constexpr float RANK_NAME_Y = -240;
constexpr float RANK_NAME_WIDTH = 300;
constexpr float RANK_NAME_HEIGHT = 80;
// The prize wheel, above the middle; its rim shows this much around it.
constexpr float WHEEL_SIZE = 820;
constexpr float WHEEL_Y = 120;
constexpr float WHEEL_RIM = 40;
constexpr float WHEEL_PRIZE_RADIUS = 0.34f;  // a prize's distance from the hub, of the size
constexpr float WHEEL_PRIZE_WIDTH = 160;
constexpr float WHEEL_PRIZE_HEIGHT = 90;
constexpr float WHEEL_HUB_SIZE = 140;
constexpr float WHEEL_POINTER_Y = 50;  // over the wheel's top edge
constexpr float WHEEL_POINTER_SIZE = 110;
// The won prize, this far above the Spin button.
constexpr float WHEEL_PRIZE_TEXT_GAP = 40;
constexpr float WHEEL_PRIZE_TEXT_HEIGHT = 100;
constexpr float WHEEL_SPEED = 720;              // degrees per second while spinning
constexpr float TUNING_BUTTON_GAP = 16;         // between the difficulty buttons, and inside
constexpr float TUNING_MAX_MATCH_SECONDS = 60;  // the sliders' upper ends
constexpr float TUNING_MAX_POINTS = 10;
constexpr float TUNING_MAX_START_SECONDS = 180;
// The tuning panel: its close button, smaller than a round button, a little under the margin;
// the difficulty buttons under the header; then the sliders one under another, each a label
// and its value over the track.
constexpr float TUNING_CLOSE_SIZE = ROUND_BUTTON_SIZE * 0.8f;
constexpr float TUNING_CLOSE_DROP = 16;
constexpr float TUNING_DIFFICULTIES_GAP = 20;  // under the header
constexpr float TUNING_SLIDERS_GAP = 80;       // under the difficulty buttons
constexpr float TUNING_SLIDER_STEP = 260;      // from one slider's label to the next
constexpr float TUNING_ROW_HEIGHT = 70;        // the label, the value and the track
constexpr float TUNING_LABEL_WIDTH = 700;
constexpr float TUNING_VALUE_WIDTH = 240;
constexpr float TUNING_TRACK_Y = -100;  // from the label
constexpr float TUNING_TRACK_CORNER_SCALE = BUTTON_CORNER_SCALE * 0.4f;
constexpr float TUNING_HANDLE_SIZE = 90;
// The eight sectors of the prize wheel, by sector number.
inline std::vector<engine::Color> WheelColours() {
    return {Hex(0x22C55E), Hex(0x3B82F6), Hex(0xF59E0B), Hex(0xA855F7),
            Hex(0x14B8A6), Hex(0xEC4899), Hex(0xF97316), Hex(0xF65937)};
}

// ---- panel motion (seconds) ----
constexpr float PANEL_SHOW_SECONDS = 0.25f;
constexpr float PANEL_HIDE_SECONDS = 0.18f;
constexpr float PANEL_SHOW_FROM_SCALE = 0.92f;
constexpr float BUTTON_POP_SECONDS = 0.22f;

// The packages the player chooses from, in display order.
std::vector<LevelDifficulty> DifficultyPresets();

}  // namespace app::theme
