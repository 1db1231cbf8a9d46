#pragma once
// Writes RGBA pixels to a PNG file.

#include <string>

namespace engine {

class Texture;

class PngWriter {
public:
    // False (with one log line naming the file) when the file cannot be written.
    static bool Write(const Texture& image, const std::string& path);
    static bool Write(const void* rgba, int width, int height, int pitch, const std::string& path);
};

}  // namespace engine
