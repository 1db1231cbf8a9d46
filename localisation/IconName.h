#pragma once
// An inline icon a rich-text label knows: the token that stands for it in texts (also its name
// in quad tags), its picture, and its shift and size relative to the font.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/image/Sprite.h"

namespace MultiLanguage {

struct IconName {
    std::string name;
    std::shared_ptr<engine::Sprite> sprite;
    engine::Vector2 offset{0, 0};
    engine::Vector2 scale{1, 1};  // width and height as multiples of the base size
};

}  // namespace MultiLanguage
