#pragma once
// The widget gallery: one screen that shows the controls, text in every script the game
// speaks, rich text, pictures, a radial fill, something moving and a scroll view — for
// looking at the engine's drawing and for screenshots.

#include "engine/core/GameObject.h"

namespace app {

// Builds the gallery's canvas at the scene root and returns it.
engine::GameObject* BuildGallery();

}  // namespace app
