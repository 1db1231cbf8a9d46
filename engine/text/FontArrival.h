#pragma once
// A font file that came after start (on the web: a CJK face fetched once its language was
// chosen). The font library opens it from now on and every label lays its text out again, so
// the screen shows the text with the face without a restart. Call between frames.

#include <string>

#include "engine/core/Event.h"

namespace engine {

void FontFileArrived(const std::string& file);

// Raised by FontFileArrived once the labels were laid out again, with the file that came.
inline Event<const std::string&> OnFontFileArrived;

}  // namespace engine
