#include "engine/image/Texture.h"

#include <algorithm>

#include "engine/core/FrameActivity.h"

namespace engine {

Texture::Texture(int width, int height, std::string name)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _name(std::move(name)),
      _pixels(static_cast<size_t>(_width) * _height * 4, 0) {}

std::shared_ptr<Texture> Texture::FromSource(int width, int height, std::string name, Source source,
                                             Initial initial) {
    auto texture = std::make_shared<Texture>(0, 0, std::move(name));
    texture->_width = std::max(0, width);
    texture->_height = std::max(0, height);
    texture->_source = std::move(source);
    texture->_resident = !texture->_source || initial == Initial::Clear;
    if (texture->_resident) {
        texture->_pixels.assign(static_cast<size_t>(texture->_width) * texture->_height * 4, 0);
    }
    return texture;
}

void Texture::Read() const {
    if (_decoding.valid()) {
        // Decoded ahead on another thread (counted as read then).
        _pixels = _decoding.get();
    } else {
        if (_source) {
            ++FrameActivity::Current().PicturesDecoded;
            ++_sourceReads;
        }
        _pixels = _source ? _source() : std::vector<uint8_t>{};
    }
    // A source that fails (or changed its size) leaves a clear picture of the declared size.
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 0);
    _resident = true;
    // The source gave the blocks too; what is written from now on goes into the pixels.
    _patches.clear();
    _patchBase = 0;
}

void Texture::Write(int x, int y, int width, int height, const uint8_t* rgba) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > _width || y + height > _height)
        return;
    const size_t row = static_cast<size_t>(width) * 4;
    if (_resident) {
        for (int r = 0; r < height; ++r) {
            std::copy_n(rgba + r * row, row,
                        &_pixels[(static_cast<size_t>(y + r) * _width + x) * 4]);
        }
    } else {
        _patches.push_back({x, y, width, height, {rgba, rgba + row * height}});
    }
    ++_version;
}

void Texture::GrowHeight(int height) {
    if (height <= _height) return;
    _height = height;
    // Rows run top to bottom: the new ones go after the old.
    if (_resident) _pixels.resize(static_cast<size_t>(_width) * _height * 4, 0);
    // A renderer's copy is of the old size: it is made taller (its rows kept) or made again.
    ++_version;
}

void Texture::ReleasePixels() {
    if (!_source) return;
    _copied = true;
    std::vector<uint8_t>().swap(_pixels);  // its capacity too
    _resident = false;
    _patches.clear();
    _patchBase = _version;
}

void Texture::Unload() {
    if (!_source) return;
    if (_decoding.valid()) _decoding.get();  // not wanted after all
    ReleasePixels();
    _copied = false;
    ++_generation;
}

void Texture::DecodeAhead() {
    if (_renderers == 0 || !_source || _resident || _copied || _decoding.valid()) return;
    if (_sourceRunsAnywhere && _threads) {
        ++_sourceReads;
        _decoding = std::async(std::launch::async, _source);
        return;
    }
    Read();
}

void Texture::AddViewer() {
    ++_viewers;
    _hidden = false;
    // Shown again (a screen coming back after a game): its picture starts decoding now, beside
    // the frames that bring the screen in, rather than in the frame that first draws it.
    if (_sourceRunsAnywhere) DecodeAhead();
}

void Texture::RemoveViewer(ViewerGone how) {
    if (_viewers > 0) --_viewers;
    if (_viewers == 0 && how == ViewerGone::Hidden) _hidden = true;
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    if (!_resident) Read();
    auto to8 = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
    _pixels[i] = to8(c.r);
    _pixels[i + 1] = to8(c.g);
    _pixels[i + 2] = to8(c.b);
    _pixels[i + 3] = to8(c.a);
    ++_version;
    ++_generation;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    if (!_resident) Read();
    const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
    return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f,
            _pixels[i + 3] / 255.0f};
}

void Texture::Assign(int width, int height, std::vector<uint8_t> rgba) {
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 0);
    _resident = true;
    _source = {};
    ++_version;
    ++_generation;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(4, 4, "white");
        std::fill(t->MutablePixels().begin(), t->MutablePixels().end(), 255);
        return t;
    }();
    return white;
}

}  // namespace engine
