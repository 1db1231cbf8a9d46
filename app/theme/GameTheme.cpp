/*
 * Builds the list of difficulty presets anew at each call, pairing a name and two colours with a
 * type and an emoji sprite.
 */
#include "app/theme/GameTheme.h"

#include "gameplay/GameServices.h"

namespace app::theme {

std::vector<LevelDifficulty> DifficultyPresets() {
    auto preset = [](const char* key, uint32_t main, uint32_t second, DifficultyType type,
                     const char* emoji) {
        LevelDifficulty d;
        // The name is separate from the enum's wording: "Normal" goes with DifficultyType::Medium.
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
