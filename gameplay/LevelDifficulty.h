#pragma once
// One difficulty preset as the package list shows it: a translatable name, two colours, the
// play difficulty it starts and an optional emoji picture. A value: copied whole.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "gameplay/DifficultyType.h"

namespace engine {
class Sprite;
}

struct LevelDifficulty {
    std::string DifficultyName;  // dictionary key of the shown name
    engine::Color MainColor = engine::Color::Clear();
    engine::Color SecondColor = engine::Color::Clear();
    ::DifficultyType DifficultyType = ::DifficultyType::Easy;
    std::shared_ptr<const engine::Sprite> Emoji;  // none when empty
};
