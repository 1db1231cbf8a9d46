#pragma once
// One link of a rich-text label: its vertex range in the mesh, its target and its hit boxes.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace MultiLanguage {

struct HrefInfo {
    int startIndex = 0;               // first vertex of the link text
    int endIndex = 0;                 // last vertex of the link text
    std::string name;                 // the link's target
    std::vector<engine::Rect> boxes;  // in the label's local space, one per line the link covers
};

}  // namespace MultiLanguage
