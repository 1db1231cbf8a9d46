#pragma once
// The size of the drawable area in pixels, as the back end reports it.

#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static Vector2 Size() { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    // Dots per inch when the platform knows it, else 0.
    static float Dpi() { return _dpi; }
    // Back ends only.
    static void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }
    static void SetDpi(float dpi) { _dpi = dpi; }

private:
    static inline int _width = 540;
    static inline int _height = 960;
    static inline float _dpi = 0;
};

}  // namespace engine
