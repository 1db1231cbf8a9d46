#pragma once
// Every dictionary key the app looks up, by screen: the ids set on localised labels and the
// keys that code translates. Each dictionary under assets/Languages/ holds exactly these.

#include <array>
#include <string_view>

namespace MultiLanguage::Keys {

// Looked up by code
inline constexpr std::string_view SCORE = "score";  // points
inline constexpr std::string_view GAME_OVER = "Game Over";
inline constexpr std::string_view NEW_BEST = "New Best";         // New Best!
inline constexpr std::string_view UNBELIVABLE = "Unbelivable!";  // Unbelievable!
inline constexpr std::string_view FEEDBACK_BODY = "My recommendations for improving the game";

// Colour words of rich text
inline constexpr std::string_view RED = "Red";        // red
inline constexpr std::string_view BLUE = "Blue";      // blue
inline constexpr std::string_view PURPLE = "Purple";  // purple
inline constexpr std::string_view YELLOW = "Yellow";  // yellow
inline constexpr std::string_view ORANGE = "Orange";  // orange
inline constexpr std::string_view BROWN = "Brown";    // brown
inline constexpr std::string_view GREEN = "Green";    // green

// Difficulty names (DifficultyName of the presets; Default for a continued run)
inline constexpr std::string_view EASY = "Easy";
inline constexpr std::string_view NORMAL = "Normal";
inline constexpr std::string_view ADVANCE = "Advance";  // Advanced
inline constexpr std::string_view DEFAULT = "Default";  // Classic

// Home
inline constexpr std::string_view GHOST_PAIRS = "Ghost Pairs";
inline constexpr std::string_view BEST_SCORE = "Best Score";  // Best score
inline constexpr std::string_view CONTINUE = "Continue";
inline constexpr std::string_view NEW_GAME = "New Game";
inline constexpr std::string_view HOW_TO_PLAY = "How To Play";

// Packages and levels
inline constexpr std::string_view CHOOSE_DIFFICULTY = "Choose Difficulty";  // Choose a difficulty
inline constexpr std::string_view EASY_DESCRIPTION = "Easy Description";    // Find pairs of 2 cards
inline constexpr std::string_view NORMAL_DESCRIPTION =
    "Normal Description";  // Find sets of 3 cards
inline constexpr std::string_view ADVANCE_DESCRIPTION = "Advance Description";
inline constexpr std::string_view COMPLETED = "Completed";
inline constexpr std::string_view LEVELS = "Levels";
inline constexpr std::string_view LEVEL = "Level";

// Statistics and rank
inline constexpr std::string_view STATISTICS = "Statistics";
inline constexpr std::string_view LEVELS_COMPLETED = "Levels Completed";  // Levels done
inline constexpr std::string_view AVERAGE_TIME = "Average Time";          // Average time
inline constexpr std::string_view RANK = "Rank";
inline constexpr std::string_view COINS = "Coins";

// Game screen
inline constexpr std::string_view BEST = "Best";
inline constexpr std::string_view TIME = "Time";
inline constexpr std::string_view PAUSE = "Pause";
inline constexpr std::string_view LOOK_AT_THE_BOARD = "Look at the Board";  // Peek
inline constexpr std::string_view WATCH_TO_PEEK = "Watch To Peek";
inline constexpr std::string_view RESTART = "Restart";
inline constexpr std::string_view SKIP = "Skip";
inline constexpr std::string_view STAGE = "Stage";  // Stage {0}
// Announced when a difficulty begins
inline constexpr std::string_view THREE_MAKE_A_MATCH =
    "Three Make A Match";  // Now three equal cards…
inline constexpr std::string_view FOUR_MAKE_A_MATCH = "Four Make A Match";  // Now four equal cards…

// Said to a player who plays by ear (the page's accessible mirror and its announcements)
inline constexpr std::string_view ANNOUNCE_MATCH = "Announce Match";  // Match, plus {0} seconds
inline constexpr std::string_view ANNOUNCE_NO_MATCH = "Announce No Match";  // No match
inline constexpr std::string_view ANNOUNCE_SECONDS_LEFT =
    "Announce Seconds Left";                                          // {0} seconds left
inline constexpr std::string_view ANNOUNCE_SCORE = "Announce Score";  // Your score: {0}
inline constexpr std::string_view BOARD = "Board";
inline constexpr std::string_view CELL = "Cell";            // Row {0}, column {1}: {2}
inline constexpr std::string_view FACE_DOWN = "Face Down";  // face down
inline constexpr std::string_view CLEARED = "Cleared";      // cleared

// Pause and level clear
inline constexpr std::string_view PAUSED = "Paused";
inline constexpr std::string_view RESUME = "Resume";
inline constexpr std::string_view HOME = "Home";
inline constexpr std::string_view LEVEL_CLEAR = "Level Clear";  // Board cleared!
inline constexpr std::string_view NEXT_LEVEL = "Next Level";    // Next board

// End of the game
inline constexpr std::string_view YOUR_SCORE = "Your Score";  // Your score
inline constexpr std::string_view RECORD = "Record";
inline constexpr std::string_view PLAY_AGAIN = "Play Again";  // Play again
inline constexpr std::string_view SHARE = "Share";
inline constexpr std::string_view RATE_US = "Rate Us";        // Rate us
inline constexpr std::string_view MORE_GAMES = "More Games";  // More games
inline constexpr std::string_view SHARE_COPIED = "Share Copied";
inline constexpr std::string_view SHARE_TEXT_COPIED = "Share Text Copied";  // only the text went
inline constexpr std::string_view SHARE_PICTURE_OPENED =
    "Share Picture Opened";  // only the picture
inline constexpr std::string_view SHARE_FAILED = "Share Failed";
// In a browser: its share sheet took the picture and text, or (no sheet) the picture was
// downloaded and the text copied
inline constexpr std::string_view SHARE_SHEET_SHOWN = "Share Sheet Shown";
inline constexpr std::string_view SHARE_DOWNLOADED = "Share Downloaded";
// Shown once when the store cannot be written (full disk, read-only folder)
inline constexpr std::string_view PROGRESS_NOT_SAVED = "Progress Not Saved";

// Prize wheel
inline constexpr std::string_view PRIZE_WHEEL = "Prize Wheel";  // Prize wheel
inline constexpr std::string_view SPIN = "Spin";
inline constexpr std::string_view YOU_WON = "You Won";  // You won {0} coins!

// Settings
inline constexpr std::string_view SETTINGS = "Settings";
inline constexpr std::string_view MUSIC = "Music";
inline constexpr std::string_view SOUND_EFFECTS = "Sound Effects";  // Sound effects
inline constexpr std::string_view LANGUAGE = "Language";
inline constexpr std::string_view PERSONALISED_ADS = "Personalised Ads";  // Personalised ads
// The ads SDK's question at first start and its two answers.
inline constexpr std::string_view CONSENT_QUESTION = "Consent Question";  // Allow personalised ads?
inline constexpr std::string_view CONSENT_YES = "Consent Yes";            // Yes
inline constexpr std::string_view CONSENT_NO = "Consent No";              // No
inline constexpr std::string_view SEND_FEEDBACK = "Send Feedback";        // Send feedback
inline constexpr std::string_view FOLLOW_US = "Follow Us";                // Follow us
inline constexpr std::string_view PRIVACY_POLICY = "Privacy Policy";      // Privacy policy
inline constexpr std::string_view BACK = "Back";
inline constexpr std::string_view PRIVACY_NOTICE = "Privacy Notice";

// Rate
inline constexpr std::string_view RATE_THE_GAME = "Rate The Game";  // Enjoying Ghost Pairs?
inline constexpr std::string_view RATE_PROMPT = "Rate Prompt";      // Tap a star to rate the game.
inline constexpr std::string_view NOT_NOW = "Not Now";              // Not now

// Language list
inline constexpr std::string_view CHOOSE_LANGUAGE = "Choose Language";  // Choose a language

// Tuning panel
inline constexpr std::string_view TUNING = "Tuning";
inline constexpr std::string_view TIME_PER_MATCH = "Time per Match";      // Time per match
inline constexpr std::string_view POINTS_PER_MATCH = "Points per Match";  // Points per match
inline constexpr std::string_view START_TIME = "Start Time";              // Start time
inline constexpr std::string_view APPLY = "Apply";

// All of them, for checks of the dictionaries.
inline constexpr std::array<std::string_view, 94> ALL = {
    SCORE,
    GAME_OVER,
    NEW_BEST,
    UNBELIVABLE,
    FEEDBACK_BODY,
    RED,
    BLUE,
    PURPLE,
    YELLOW,
    ORANGE,
    BROWN,
    GREEN,
    EASY,
    NORMAL,
    ADVANCE,
    DEFAULT,
    GHOST_PAIRS,
    BEST_SCORE,
    CONTINUE,
    NEW_GAME,
    HOW_TO_PLAY,
    CHOOSE_DIFFICULTY,
    EASY_DESCRIPTION,
    NORMAL_DESCRIPTION,
    ADVANCE_DESCRIPTION,
    COMPLETED,
    LEVELS,
    LEVEL,
    STATISTICS,
    LEVELS_COMPLETED,
    AVERAGE_TIME,
    RANK,
    COINS,
    BEST,
    TIME,
    PAUSE,
    LOOK_AT_THE_BOARD,
    WATCH_TO_PEEK,
    RESTART,
    SKIP,
    PAUSED,
    RESUME,
    HOME,
    LEVEL_CLEAR,
    NEXT_LEVEL,
    YOUR_SCORE,
    RECORD,
    PLAY_AGAIN,
    SHARE,
    RATE_US,
    MORE_GAMES,
    SHARE_COPIED,
    PRIZE_WHEEL,
    SPIN,
    YOU_WON,
    SETTINGS,
    MUSIC,
    SOUND_EFFECTS,
    LANGUAGE,
    PERSONALISED_ADS,
    CONSENT_QUESTION,
    CONSENT_YES,
    CONSENT_NO,
    SEND_FEEDBACK,
    FOLLOW_US,
    PRIVACY_POLICY,
    BACK,
    PRIVACY_NOTICE,
    RATE_THE_GAME,
    RATE_PROMPT,
    NOT_NOW,
    CHOOSE_LANGUAGE,
    TUNING,
    TIME_PER_MATCH,
    POINTS_PER_MATCH,
    START_TIME,
    APPLY,
    STAGE,
    THREE_MAKE_A_MATCH,
    FOUR_MAKE_A_MATCH,
    SHARE_TEXT_COPIED,
    SHARE_PICTURE_OPENED,
    SHARE_FAILED,
    PROGRESS_NOT_SAVED,
    SHARE_SHEET_SHOWN,
    SHARE_DOWNLOADED,
    ANNOUNCE_MATCH,
    ANNOUNCE_NO_MATCH,
    ANNOUNCE_SECONDS_LEFT,
    ANNOUNCE_SCORE,
    BOARD,
    CELL,
    FACE_DOWN,
    CLEARED,
};

// Keys with plural forms: the key holds the "other" form and "KEY#one", "KEY#few", … the forms
// the language's plural rules add (localisation/PluralRules.h).
inline constexpr std::array<std::string_view, 3> PLURAL = {SCORE, ANNOUNCE_MATCH,
                                                           ANNOUNCE_SECONDS_LEFT};

// The short name of each card picture ("Card " + the picture's name), as assets/icons/
// pictures.txt lists them.
inline constexpr std::string_view PICTURE_NAME_PREFIX = "Card ";
inline constexpr std::array<std::string_view, 36> PICTURE_NAMES = {
    "Card apple",       // apple
    "Card banana",      // banana
    "Card grapes",      // grapes
    "Card watermelon",  // watermelon
    "Card carrot",      // carrot
    "Card mushroom",    // mushroom
    "Card clover",      // clover
    "Card leaf",        // leaf
    "Card sunflower",   // sunflower
    "Card cactus",      // cactus
    "Card moon",        // moon
    "Card tree",        // tree
    "Card bolt",        // lightning
    "Card snowflake",   // snowflake
    "Card drop",        // drop
    "Card umbrella",    // umbrella
    "Card key",         // key
    "Card bell",        // bell
    "Card crown",       // crown
    "Card gem",         // gem
    "Card balloon",     // balloon
    "Card rocket",      // rocket
    "Card anchor",      // anchor
    "Card bulb",        // light bulb
    "Card hourglass",   // hourglass
    "Card note",        // musical note
    "Card puzzle",      // puzzle piece
    "Card octopus",     // octopus
    "Card turtle",      // turtle
    "Card butterfly",   // butterfly
    "Card snail",       // snail
    "Card crab",        // crab
    "Card penguin",     // penguin
    "Card pumpkin",     // pumpkin
    "Card doughnut",    // doughnut
    "Card icecream",    // ice cream
};

}  // namespace MultiLanguage::Keys
