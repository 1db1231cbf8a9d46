/*
 * Opens font faces through SDL_ttf on demand, picks a face for each character and turns glyphs
 * into cropped RGBA bitmaps. FaceFor turns a font and style into a face number, ResolveFace may
 * swap it for a fallback face, and Metrics, Advance and Render take the result with a pixel size.
 * Sized sits under all of these and does the opening, waiting and resizing. Face numbers index
 * _faces, which only grows, so they stay valid as cache keys. The caches also hold answers given
 * while a file was missing, so FileArrived empties them.
 */
#include "engine/text/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/FrameActivity.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Noto Color Emoji has one bitmap strike drawn for 109 pixels per em.
constexpr float EMOJI_STRIKE_PPEM = 109.0f;

// The face goes into bits 48 and up, the size into bits 32 to 47 and the character into the low
// 32, so Key(2, 24, 'A') is 0x0002001800000041. GlyphAtlas uses the same layout for its own keys.
uint64_t Key(int face, int px, char32_t cp) {
    return (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(px & 0xFFFF) << 32) | cp;
}

int StyleBits(FontStyle s) {
    switch (s) {
        case FontStyle::Bold: return TTF_STYLE_BOLD;
        case FontStyle::Italic: return TTF_STYLE_ITALIC;
        case FontStyle::BoldAndItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
        case FontStyle::Normal: break;
    }
    return 0;
}

float EmojiScale(int px) { return static_cast<float>(px) / EMOJI_STRIKE_PPEM; }

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    for (auto& f : _faces) {
        if (f.Font) TTF_CloseFont(f.Font);
    }
    if (TTF_WasInit()) TTF_Quit();
}

void FontLibrary::SetCjkFallbackFace(int index) {
    index = std::clamp(index, 0, 3);
    // Noted before the early return: _cjkFallback starts at 0, so choosing face 0 changes nothing
    // else, yet RequestIfWanted needs the choice to let that face's files be fetched.
    _chosenCjk = index;
    if (index == _cjkFallback) return;
    _cjkFallback = index;
    _resolved.clear();
}

bool FontLibrary::EnsureInit() {
    if (TTF_WasInit()) return true;
    if (_initFailed) return false;
    if (TTF_Init() != 0) {
        _initFailed = true;
        Log::Error("Cannot start the font renderer: ", TTF_GetError());
        return false;
    }
    return true;
}

bool FontLibrary::IsInvisible(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || cp == 0x200B || cp == 0x200C || cp == 0x200D ||
           cp == 0x2060 || cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

bool FontLibrary::IsEmojiCodepoint(char32_t cp) {
    // These blocks also hold plain symbols, so a match is only a hint; ResolveFace still asks the
    // emoji face whether it has the character.
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) ||
           (cp >= 0x2300 && cp <= 0x23FF) || (cp >= 0x2B00 && cp <= 0x2BFF) ||
           (cp >= 0x1F1E6 && cp <= 0x1F1FF) || cp == 0x3030 || cp == 0x303D || cp == 0x3297 ||
           cp == 0x3299 || cp == 0x00A9 || cp == 0x00AE || cp == 0x203C || cp == 0x2049 ||
           cp == 0x2122 || cp == 0x2139 || (cp >= 0x2194 && cp <= 0x21AA);
}

bool FontLibrary::IsCjkCodepoint(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
           (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

int FontLibrary::FaceId(const std::string& file, int index, int synthetic, bool emoji) {
    for (size_t i = 0; i < _faces.size(); ++i) {
        const Face& f = _faces[i];
        if (f.File == file && f.Index == index && f.SyntheticStyle == synthetic)
            return static_cast<int>(i);
    }
    Face f;
    f.File = file;
    f.Index = index;
    f.SyntheticStyle = synthetic;
    f.Emoji = emoji;
    _faces.push_back(f);
    return static_cast<int>(_faces.size() - 1);
}

int FontLibrary::FaceFor(const FontAsset& font, FontStyle style) {
    const int bits = StyleBits(style);
    const std::string* file = &font.FileFor(style);
    int synthetic = 0;
    if (file->empty()) {
        // Bold italic without its own file: the bold file slanted, else the regular one.
        if (style == FontStyle::BoldAndItalic && !font.BoldFile.empty()) {
            file = &font.BoldFile;
            synthetic = TTF_STYLE_ITALIC;
        } else {
            file = &font.File;
            synthetic = bits;
        }
    }
    if (file->empty()) return FaceFor(FontAsset::NotoSans(), style);
    const int id = FaceId(*file, font.FaceIndex, synthetic, false);
    // The style asked for, not just the synthetic part, so that a real bold file still gets a bold
    // CJK fallback in ResolveFace.
    _styleBitsOfFace[id] = bits;
    // A trial opening at 16 px. A face that failed or still waits for its file gives way to Noto
    // Sans, and -1 comes back only when Noto Sans itself cannot be used.
    if (!Sized(id, 16)) {
        if (font == FontAsset::NotoSans()) return -1;
        return FaceFor(FontAsset::NotoSans(), style);
    }
    return id;
}

// The returned font is shared by all sizes of the face, so it keeps this size only until the next
// call with another one. Null means the face number is out of range, the file is missing or
// unusable, or SDL_ttf did not start.
_TTF_Font* FontLibrary::Sized(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(_faces.size())) return nullptr;
    Face& f = _faces[face];
    if (f.Failed || !EnsureInit()) return nullptr;
    // Skips the file system while waiting, but asks again each time, since the chosen CJK face may
    // have changed and made this file wanted.
    if (!f.Font && f.Waiting) {
        RequestIfWanted(f.File);
        return nullptr;
    }
    if (!f.Font && _fetcher) {
        std::error_code ec;
        if (!std::filesystem::exists(f.File, ec)) {
            f.Waiting = true;
            if (_reportedWaiting.insert(f.File).second)
                Log::Info("Font ", f.File, " is not here yet; its characters wait for it");
            RequestIfWanted(f.File);
            return nullptr;
        }
    }
    if (!f.Font) {
        // For a bitmap font SDL_ttf takes the size as the index of a strike, so 0 selects the
        // first one.
        f.Font = TTF_OpenFontIndex(f.File.c_str(), f.Emoji ? 0 : pixelSize, f.Index);
        if (!f.Font) {
            f.Failed = true;
            Log::Error("Cannot open font ", f.File, " (face ", f.Index, "): ", TTF_GetError());
            return nullptr;
        }
        if (f.SyntheticStyle) TTF_SetFontStyle(f.Font, f.SyntheticStyle);
        f.CurrentSize = f.Emoji ? 0 : pixelSize;
    }
    // The emoji face has a single strike; it is scaled rather than resized.
    if (!f.Emoji && f.CurrentSize != pixelSize) {
        TTF_SetFontSize(f.Font, pixelSize);
        f.CurrentSize = pixelSize;
    }
    return f.Font;
}

bool FontLibrary::IsEmojiFace(int face) const {
    return face >= 0 && face < static_cast<int>(_faces.size()) && _faces[face].Emoji;
}

void FontLibrary::SetFontFetcher(FontFetcher fetcher) { _fetcher = std::move(fetcher); }

void FontLibrary::RequestIfWanted(const std::string& file) {
    if (!_fetcher || _requested.contains(file)) return;
    for (int k = 0; k < 4; ++k) {
        const FontAsset cjk = FontAsset::NotoSansCjk(k);
        // Returns without noting the request, so the file can still be asked for once its face is
        // chosen.
        if ((file == cjk.File || file == cjk.BoldFile) && k != _chosenCjk) return;
    }
    _requested.insert(file);
    _fetcher(file);
}

bool FontLibrary::CjkFaceReady(int index) {
    if (!_fetcher) return true;
    const FontAsset cjk = FontAsset::NotoSansCjk(std::clamp(index, 0, 3));
    bool ready = true;
    // Does not stop at the first missing file, so one call can request both.
    for (const std::string* file : {&cjk.File, &cjk.BoldFile}) {
        std::error_code ec;
        if (file->empty() || std::filesystem::exists(*file, ec)) continue;
        ready = false;
        RequestIfWanted(*file);
    }
    return ready;
}

bool FontLibrary::FileArrived(const std::string& file) {
    bool waited = false;
    for (Face& f : _faces) {
        if (f.File != file || f.Font) continue;
        // Failed faces count too: a file that could not be opened is tried again after a new
        // arrival.
        waited = waited || f.Waiting || f.Failed;
        f.Waiting = false;
        f.Failed = false;
    }
    _requested.erase(file);
    if (!waited) return false;
    _resolved.clear();
    _advances.clear();
    _metrics.clear();
    ++_generation;
    return true;
}

bool FontLibrary::IsWaitingFor(const std::string& file) const {
    return std::any_of(_faces.begin(), _faces.end(),
                       [&](const Face& f) { return f.File == file && f.Waiting; });
}

int FontLibrary::OpenFaceCount() const {
    int n = 0;
    for (const auto& f : _faces) n += f.Font ? 1 : 0;
    return n;
}

void FontLibrary::CloseFaces() {
    // Entries stay in _faces so that their numbers keep their meaning; Failed and Waiting are left
    // as they are.
    for (Face& f : _faces) {
        if (f.Font) TTF_CloseFont(f.Font);
        f.Font = nullptr;
        f.CurrentSize = -1;
    }
    _resolved.clear();
    _advances.clear();
    _metrics.clear();
    ++_generation;
}

// `face` must be a valid number, as it is used as an index before Sized checks it. Coverage does
// not depend on size, so the current size is reused to spare a resize, or 16 px for a face not
// opened yet.
bool FontLibrary::Provides(int face, char32_t cp) {
    _TTF_Font* font = Sized(
        face,
        _faces[face].Emoji ? 0 : (_faces[face].CurrentSize > 0 ? _faces[face].CurrentSize : 16));
    return font && TTF_GlyphIsProvided32(font, cp);
}

int FontLibrary::EmojiFace() {
    const std::string file = FontAsset::EmojiFile();
    // -2 means not looked up yet and is tested first, before it could be used as an index. A
    // changed emoji file name leads to another face.
    if (_emojiFace == -2 || _faces[_emojiFace].File != file) _emojiFace = FaceId(file, 0, 0, true);
    return _emojiFace;
}

int FontLibrary::CjkFace(int styleBits) {
    const FontAsset cjk = FontAsset::NotoSansCjk(_cjkFallback);
    FontStyle style = FontStyle::Normal;
    if ((styleBits & TTF_STYLE_BOLD) && (styleBits & TTF_STYLE_ITALIC))
        style = FontStyle::BoldAndItalic;
    else if (styleBits & TTF_STYLE_BOLD) style = FontStyle::Bold;
    else if (styleBits & TTF_STYLE_ITALIC) style = FontStyle::Italic;
    const std::string* file = &cjk.FileFor(style);
    int synthetic = 0;
    if (file->empty()) {
        file = (styleBits & TTF_STYLE_BOLD) ? &cjk.BoldFile : &cjk.File;
        synthetic = TTF_STYLE_ITALIC;
    }
    return FaceId(*file, cjk.FaceIndex, synthetic, false);
}

int FontLibrary::NamesFace(int styleBits) {
    // Only a folder of single faces has one; it is never fetched.
    const std::string file = FontAsset::CjkNamesFile();
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return -1;
    return FaceId(file, 0, styleBits & (TTF_STYLE_BOLD | TTF_STYLE_ITALIC), false);
}

int FontLibrary::ResolveFace(int primary, char32_t cp) {
    if (primary < 0) return -1;
    // Size 0, because the choice of face holds for every size.
    const uint64_t key = Key(primary, 0, cp);
    if (auto it = _resolved.find(key); it != _resolved.end()) return it->second;
    int face = primary;
    // A text face that lacks the character gives way to the emoji face for emoji, then to the CJK
    // face, then to the emoji face for anything else; if none has it, the primary face stays
    // unless a CJK file is awaited. U+2764 is left to a text face that has it, while U+1F600 goes
    // to the emoji face even then.
    if (!Provides(primary, cp)) {
        const int bits = _styleBitsOfFace.count(primary) ? _styleBitsOfFace[primary] : 0;
        if (IsEmojiCodepoint(cp) && Provides(EmojiFace(), cp)) {
            face = EmojiFace();
        } else if (const int cjk = CjkFace(bits); cjk != primary && Provides(cjk, cp)) {
            face = cjk;
        } else if (!IsEmojiCodepoint(cp) && Provides(EmojiFace(), cp)) {
            face = EmojiFace();
        } else if (IsCjkCodepoint(cp)) {
            // A language's name in the language list, or a face still on its way: the names'
            // face when it has the character, else nothing until the face arrives.
            if (const int names = NamesFace(bits); names >= 0 && Provides(names, cp)) face = names;
            else if (cjk >= 0 && _faces[cjk].Waiting) face = -1;
        }
    } else if (IsEmojiCodepoint(cp) && cp >= 0x1F000 && Provides(EmojiFace(), cp)) {
        // Pictographs in colour even when the text face has a plain outline for them.
        face = EmojiFace();
    }
    _resolved[key] = face;
    return face;
}

FaceMetrics FontLibrary::Metrics(int face, int pixelSize) {
    const uint64_t key = Key(face, pixelSize, 0);
    if (auto it = _metrics.find(key); it != _metrics.end()) return it->second;
    FaceMetrics m;
    if (_TTF_Font* font = Sized(face, pixelSize)) {
        const float scale = _faces[face].Emoji ? EmojiScale(pixelSize) : 1.0f;
        m.Ascent = static_cast<int>(std::lround(TTF_FontAscent(font) * scale));
        m.Descent = static_cast<int>(std::lround(-TTF_FontDescent(font) * scale));
        m.LineSkip = static_cast<int>(std::lround(TTF_FontLineSkip(font) * scale));
    } else {
        // Without a font the layout still gets usable numbers: 16 px gives ascent 16, descent 4
        // and line skip 20.
        m = {pixelSize, pixelSize / 4, pixelSize * 5 / 4};
    }
    _metrics[key] = m;
    return m;
}

int FontLibrary::Advance(int face, int pixelSize, char32_t cp) {
    if (IsInvisible(cp)) return 0;
    const uint64_t key = Key(face, pixelSize, cp);
    if (auto it = _advances.find(key); it != _advances.end()) return it->second;
    int advance = 0;
    if (_TTF_Font* font = Sized(face, pixelSize)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
        if (_faces[face].Emoji)
            advance = static_cast<int>(std::lround(advance * EmojiScale(pixelSize)));
    }
    _advances[key] = advance;
    return advance;
}

namespace {

// Box-filters a colour bitmap down to `w` × `h` (emoji strikes are far larger than text).
std::vector<uint8_t> Shrink(const uint8_t* src, int sw, int sh, int pitch, int w, int h) {
    // Starts at zero, so a box of fully transparent pixels keeps colour 0. `w` and `h` must be at
    // least 1, which Render sees to.
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows y0 to y1 - 1 feed output row y: 109 rows shrunk to 32 give rows 3 to 5 for y = 1.
        // The max keeps one row in the box when the output is taller than the source.
        const int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            // Colour weighted by alpha so transparent edges do not darken the picture.
            double r = 0, g = 0, b = 0, a = 0;
            for (int yy = y0; yy < y1; ++yy) {
                for (int xx = x0; xx < x1; ++xx) {
                    const uint8_t* p = src + yy * pitch + xx * 4;
                    const double pa = p[3];
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                }
            }
            // Alpha is averaged over the whole box but colour by alpha alone: an opaque red of 200
            // beside a clear pixel gives red 200 with alpha 128.
            const double n = static_cast<double>((y1 - y0) * (x1 - x0));
            uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            if (a > 0) {
                o[0] = static_cast<uint8_t>(r / a + 0.5);
                o[1] = static_cast<uint8_t>(g / a + 0.5);
                o[2] = static_cast<uint8_t>(b / a + 0.5);
            }
            o[3] = static_cast<uint8_t>(a / n + 0.5);
        }
    }
    return out;
}

}  // namespace

// False leaves `out` untouched. A glyph that renders without any ink returns true with zero width
// and no pixels, which GlyphAtlas::Get tells apart by the width.
bool FontLibrary::Render(int face, int pixelSize, char32_t cp, GlyphBitmap& out) {
    if (IsInvisible(cp)) return false;
    _TTF_Font* font = Sized(face, pixelSize);
    if (!font) return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    ++FrameActivity::Current().GlyphsRendered;
    // RGBA32 means R, G, B, A in memory on either byte order, so the alpha read below is byte 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return false;
    // The surface has the pen at x = max(0, -minx) and the baseline at the ascent row.
    const int penX = std::max(0, -minx);
    // Equals the larger of ascent and maxy: with ascent 20 and maxy 23 the baseline is row 23.
    const int baseline = TTF_FontAscent(font) + std::max(0, maxy - TTF_FontAscent(font));
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            if (px[y * rgba->pitch + x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    out = {};
    out.Colored = _faces[face].Emoji;
    if (x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        const uint8_t* origin = px + y0 * rgba->pitch + x0 * 4;
        if (out.Colored) {
            const float s = EmojiScale(pixelSize);
            // At least one pixel each way, because Shrink divides by these.
            out.Width = std::max(1, static_cast<int>(std::lround(w * s)));
            out.Height = std::max(1, static_cast<int>(std::lround(h * s)));
            out.Left = static_cast<int>(std::lround((x0 - penX) * s));
            out.Top = static_cast<int>(std::lround((baseline - y0) * s));
            out.Rgba = Shrink(origin, w, h, rgba->pitch, out.Width, out.Height);
        } else {
            out.Width = w;
            out.Height = h;
            // Example: minx -2 gives penX 2, so ink in column 0 has Left -2; baseline 20 with ink
            // from row 6 has Top 14.
            out.Left = x0 - penX;
            out.Top = baseline - y0;
            // Copied row by row because the surface pitch may be wider than w * 4 and the crop
            // starts inside it.
            out.Rgba.resize(static_cast<size_t>(w) * h * 4);
            for (int y = 0; y < h; ++y)
                std::copy_n(origin + y * rgba->pitch, w * 4,
                            &out.Rgba[static_cast<size_t>(y) * w * 4]);
        }
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine
