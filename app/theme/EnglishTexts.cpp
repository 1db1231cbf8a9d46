/*
 * Looks up a key in a fixed table and returns a copy of its English text, or nullopt when the key
 * is unknown, which leaves the fallback to the caller. The table is built on the first call and
 * does not change afterwards.
 */
#include "app/theme/EnglishTexts.h"

#include <map>

namespace app::theme {

std::optional<std::string> EnglishText(std::string_view key) {
    // Keys are identifiers and match exactly, case included: "Rate", "Rate Us" and "Rate The Game"
    // are three entries with different texts. To reword a text, change the value and leave the key
    // as callers pass it. A placeholder such as {0} is returned as it stands, for the caller to
    // fill. Of two entries with the same key, the map would keep one.
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"score", "points"},
        {"Game Over", "Game Over"},
        {"New Best", "New Best"},
        {"Unbelivable!", "Unbelievable!"},
        {"Easy", "Easy"},
        {"Normal", "Normal"},
        {"Advance", "Advance"},
        {"Ghost Pairs", "Ghost Pairs"},
        {"Continue", "Continue"},
        {"New Game", "New Game"},
        {"Best", "Best"},
        {"Choose a difficulty", "Choose a difficulty"},
        {"Levels", "Levels"},
        {"Pause", "Pause"},
        {"Level clear", "Level clear"},
        {"Next", "Next"},
        {"Home", "Home"},
        {"Restart", "Restart"},
        {"Settings", "Settings"},
        {"Statistics", "Statistics"},
        {"Wheel", "Prize wheel"},
        {"Rate", "Rate the game"},
        {"Rank", "Rank"},
        {"Languages", "Language"},
        {"Stage", "Stage"},
        {"Share", "Share"},
        {"Store", "More games"},
        {"Time", "Time"},
        {"Now three equal cards make a match", "Now three equal cards make a match!"},
        {"Now four equal cards make a match", "Now four equal cards make a match!"},
        {"Tuning", "Tuning"},
        {"Levels Completed", "Levels done"},
        {"Average Time", "Average time"},
        {"Coins", "Coins"},
        {"Prize Wheel", "Prize wheel"},
        {"Spin", "Spin"},
        {"You Won", "You won {0} coins!"},
        {"Music", "Music"},
        {"Sound Effects", "Sound effects"},
        {"Language", "Language"},
        {"Personalised Ads", "Personalised ads"},
        {"Send Feedback", "Send feedback"},
        {"Follow Us", "Follow us"},
        {"Privacy Policy", "Privacy policy"},
        {"Back", "Back"},
        {"Rate Us", "Rate us"},
        {"Rate The Game", "Enjoying Ghost Pairs?"},
        {"Rate Prompt", "Tap a star to rate the game."},
        {"Not Now", "Not now"},
        {"Choose Language", "Choose a language"},
        {"Time per Match", "Time per match"},
        {"Points per Match", "Points per match"},
        {"Start Time", "Start time"},
        {"Apply", "Apply"},
        {"My recommendations for improving the game", "My ideas for making the game better"},
    };
    // The transparent comparator std::less<> lets find take the string_view directly, without
    // building a temporary string.
    auto it = texts.find(key);
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

}  // namespace app::theme
