#pragma once
// The font faces labels draw with, opened through SDL_ttf only when first needed. Each face is
// one file (and face index) in one style; sizes are set per request. A character the label's
// face lacks falls back to the colour emoji face for emoji, then to a CJK face.
//
// A font file may also arrive after start (the web build fetches the CJK faces only for a
// player who chose one of those languages). With a fetcher set, a face whose file is not there
// waits instead of failing: its characters are left out (the language names' face stands in
// for the language list), the fetcher is asked once for the file, and FontFileArrived
// (engine/text/FontArrival.h) opens it when it has come.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/text/FontAsset.h"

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
    // Asks the platform for a font file that is not in the file system yet; the platform calls
    // FontFileArrived later, between frames, once the file is there. A CJK face's file is asked
    // for only when it is the face of the chosen language (SetCjkFallbackFace); others wait.
    using FontFetcher = std::function<void(const std::string& file)>;
    void SetFontFetcher(FontFetcher fetcher);
    // Whether the CJK face `index` (its regular and bold files) is here to draw with. Without a
    // fetcher it always is; with one, a file not here yet is asked for when `index` is the
    // chosen face (SetCjkFallbackFace) and the answer is false until it has arrived.
    bool CjkFaceReady(int index);
    // Faces of `file` open it from now on; false when no face waited for it.
    bool FileArrived(const std::string& file);
    bool IsWaitingFor(const std::string& file) const;
    // Grows with every arrival: text measured before it is measured again.
    uint64_t Generation() const { return _generation; }
    // Faces actually opened, for memory checks.
    int OpenFaceCount() const;
    // Closes every open face and forgets what was measured with them, as if no text had been
    // drawn yet; a face opens again when next asked for, under the same number. The library
    // lives as long as the process, so a run that counts the faces it opens starts from here.
    void CloseFaces();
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
        bool Waiting = false;  // the file is not there yet; a fetcher may bring it
        _TTF_Font* Font = nullptr;
        int CurrentSize = -1;
    };

    int FaceId(const std::string& file, int index, int synthetic, bool emoji);
    _TTF_Font* Sized(int face, int pixelSize);
    bool Provides(int face, char32_t cp);
    int EmojiFace();
    int CjkFace(int styleBits);
    int NamesFace(int styleBits);
    void RequestIfWanted(const std::string& file);
    bool EnsureInit();

    std::vector<Face> _faces;
    std::unordered_map<uint64_t, int> _resolved;
    std::unordered_map<uint64_t, int> _advances;
    std::unordered_map<uint64_t, FaceMetrics> _metrics;
    std::unordered_map<int, int> _styleBitsOfFace;
    int _cjkFallback = 0;
    int _chosenCjk = -1;  // the face SetCjkFallbackFace last named; -1 before any
    int _emojiFace = -2;
    FontFetcher _fetcher;
    std::unordered_set<std::string> _requested;
    std::unordered_set<std::string> _reportedWaiting;
    uint64_t _generation = 0;
    bool _initFailed = false;
};

}  // namespace engine
