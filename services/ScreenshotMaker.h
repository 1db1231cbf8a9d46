#pragma once
// Announces a screen capture just before it is taken, with the size of the screen in pixels
// (width, height), so that anything that should not be in the picture can step aside.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace UITemplate {

class ScreenshotMaker : public engine::Component {
public:
    static inline engine::Event<int, int> BeforeScreenshot;
};

}  // namespace UITemplate
