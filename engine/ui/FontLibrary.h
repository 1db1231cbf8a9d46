#pragma once
// The font faces labels draw with, opened through SDL_ttf only when first needed. Each face is
// one file (and face index) in one style; sizes are set per request. A character the label's
// face lacks falls back to the colour emoji face for emoji, then to a CJK face.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontAsset.h"

struct _TTF_Font;

namespace engine {

struct FaceMetrics {
    int Ascent = 0;    // pixels above the baseline
    int Descent = 0;   // pixels below the baseline (positive)
    int LineSkip = 0;  // baseline to baseline
};

// One rendered glyph: RGBA pixels (white with coverage in alpha, or colour for emoji).
struct GlyphBitmap {
    int Width = 0, Height = 0;
    int Left = 0;  // from the pen to the bitmap's left edge
    int Top = 0;   // from the baseline up to the bitmap's top edge
    bool Colored = false;
    std::vector<uint8_t> Rgba;
};

class FontLibrary {
public:
    static FontLibrary& Instance();
    ~FontLibrary();

    // The face for a font in a style; opened on first use. -1 when no font can be opened.
    int FaceFor(const FontAsset& font, FontStyle style);
    // The face that draws `cp` for a label whose face is `primary`.
    int ResolveFace(int primary, char32_t cp);

    FaceMetrics Metrics(int face, int pixelSize);
    int Advance(int face, int pixelSize, char32_t cp);
    bool Render(int face, int pixelSize, char32_t cp, GlyphBitmap& out);
    bool IsEmojiFace(int face) const;

    // The CJK face used when a label's own font lacks a character (0 ja, 1 ko, 2 zh-cn, 3 zh-tw).
    // Labels built before a change keep their glyphs until they are rebuilt.
    void SetCjkFallbackFace(int index);
    int CjkFallbackFace() const { return _cjkFallback; }
    // Faces actually opened, for memory checks.
    int OpenFaceCount() const;
    // Characters that take no room and draw nothing (joiners, variation selectors, controls).
    static bool IsInvisible(char32_t cp);
    static bool IsEmojiCodepoint(char32_t cp);
    static bool IsCjkCodepoint(char32_t cp);

private:
    FontLibrary() = default;

    struct Face {
        std::string File;
        int Index = 0;
        int SyntheticStyle = 0;  // TTF_STYLE_* bits added to the file's own style
        bool Emoji = false;
        bool Failed = false;
        _TTF_Font* Font = nullptr;
        int CurrentSize = -1;
    };

    int FaceId(const std::string& file, int index, int synthetic, bool emoji);
    _TTF_Font* Sized(int face, int pixelSize);
    bool Provides(int face, char32_t cp);
    int EmojiFace();
    int CjkFace(int styleBits);
    bool EnsureInit();

    std::vector<Face> _faces;
    std::unordered_map<uint64_t, int> _resolved;
    std::unordered_map<uint64_t, int> _advances;
    std::unordered_map<uint64_t, FaceMetrics> _metrics;
    std::unordered_map<int, int> _styleBitsOfFace;
    int _cjkFallback = 0;
    int _emojiFace = -2;
    bool _initFailed = false;
};

}  // namespace engine
