#pragma once
// A font as labels name it: the file of each style and the face inside a collection. Styles
// without a file of their own are drawn from the regular file with synthetic bold or slant.

#include <string>

namespace engine {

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

    // Noto Sans: Latin, Cyrillic, Greek, Vietnamese.
    static FontAsset NotoSans();
    // Noto Sans CJK with the face of a region: 0 ja, 1 ko, 2 zh-cn, 3 zh-tw.
    static FontAsset NotoSansCjk(int face);
    // The face for a language code (ja, ko, zh-cn / zh-Hans, zh-tw / zh-Hant), -1 for others.
    static int CjkFaceForLanguage(const std::string& code);

    // The folder the fonts are read from. Empty: the system's Noto folders below. Otherwise one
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

    static constexpr const char* NOTO_DIR = "/usr/share/fonts/truetype/noto/";
    static constexpr const char* CJK_REGULAR =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    static constexpr const char* EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // In the web build's preloaded file system; the CJK faces are fetched into it later.
    static constexpr const char* WEB_FONT_DIR = "/fonts/";
};

}  // namespace engine
