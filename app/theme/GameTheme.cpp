/*
 * Holds the theme's two computed parts: a contrast measure for colour pairs and the list of
 * difficulty presets, built afresh on each call.
 */
#include "app/theme/GameTheme.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameServices.h"

namespace app::theme {

// Undoes the sRGB curve per channel, then weighs the channels into a luminance. Alpha is ignored.
float ContrastRatio(engine::Color a, engine::Color b) {
    auto channel = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    auto luminance = [&](engine::Color c) {
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    // Lighter over darker, so argument order does not matter. White on black gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Each call returns new entries and asks for their sprites again.
std::vector<LevelDifficulty> DifficultyPresets() {
    auto preset = [](const char* key, uint32_t main, uint32_t second, DifficultyType type,
                     const char* emoji) {
        LevelDifficulty d;
        d.DifficultyName = key;
        d.MainColor = Hex(main);
        d.SecondColor = Hex(second);
        d.DifficultyType = type;
        d.Emoji = game_services::LoadSprite(emoji);
        return d;
    };
    return {
        preset("Easy", 0x22C55E, 0xBBF7D0, DifficultyType::Easy, "sprites/emoji_easy"),
        preset("Normal", 0xF59E0B, 0xFDE68A, DifficultyType::Medium, "sprites/emoji_normal"),
        preset("Advance", 0xA855F7, 0xE9D5FF, DifficultyType::Advance, "sprites/emoji_advance"),
    };
}

}  // namespace app::theme
