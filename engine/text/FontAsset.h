#pragma once
// A font as labels name it: the file of each style and the face inside a collection. Styles
// without a file of their own are drawn from the regular file with synthetic bold or slant.

#include <string>

namespace engine {

class SystemFonts;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct FontAsset {
    std::string Name;
    std::string File;   // the regular style
    int FaceIndex = 0;  // face inside a .ttc collection
    std::string BoldFile;
    std::string ItalicFile;
    std::string BoldItalicFile;

    bool IsEmpty() const { return File.empty(); }
    // The file for a style, or empty when the style is synthesised from the regular one.
    const std::string& FileFor(FontStyle style) const;
    bool operator==(const FontAsset&) const = default;

    // Noto Sans: Latin, Cyrillic, Greek, Vietnamese. On the desktop each is found through
    // fontconfig once (FoundInSystem); without any face for its language the fixed Debian file
    // stands, and the font library says it cannot open it.
    static FontAsset NotoSans();
    // Noto Sans CJK with the face of a region: 0 ja, 1 ko, 2 zh-cn, 3 zh-tw.
    static FontAsset NotoSansCjk(int face);
    // A family's four styles as fontconfig finds them for a language: where the family is not
    // installed, the face it prefers among those that draw the language. A style that face
    // lacks (or has as another face of a collection) is left empty, to be synthesised from the
    // regular one. Empty (IsEmpty) when no installed face draws the language.
    static FontAsset FoundInSystem(const std::string& family, const std::string& language,
                                   SystemFonts& fonts);
    // Whether an installed face draws a language (a language code of the game); when none does,
    // one error line says so and names the package to install. Always true with a font folder.
    static bool CanDrawLanguage(const std::string& code);
    static bool CanDrawLanguage(const std::string& code, SystemFonts& fonts);
    // The face for a language code (ja, ko, zh-cn / zh-Hans, zh-tw / zh-Hant), -1 for others.
    static int CjkFaceForLanguage(const std::string& code);

    // The folder the fonts are read from. Empty: the system's fonts (fontconfig). Otherwise one
    // folder laid out as the web build's (WEB_FONT_DIR): NotoSans-<Style>.ttf,
    // NotoColorEmoji.ttf, NotoSansCJK-Regular-<face>.otf / NotoSansCJK-Bold-<face>.otf (one
    // face each) and NotoSansCJK-Names.otf. It starts as WEB_FONT_DIR on the web and as
    // $GP_FONT_DIR (when set) on the desktop, so the desktop can draw with the web's subsets.
    static const std::string& FontFolder();
    static void UseFontFolder(std::string folder);
    static std::string EmojiFile();
    // A small face with the CJK languages' own names, for the language list while their
    // faces are not there yet; empty when the fonts come from the system's folders.
    static std::string CjkNamesFile();

    // Where Debian's Noto packages put the files: used when fontconfig finds no face at all.
    static constexpr const char* NOTO_DIR = "/usr/share/fonts/truetype/noto/";
    static constexpr const char* CJK_REGULAR =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    static constexpr const char* EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // In the web build's preloaded file system; the CJK faces are fetched into it later.
    static constexpr const char* WEB_FONT_DIR = "/fonts/";
};

}  // namespace engine
