/*
 * Works out which font files stand for a label's font, for emoji and for a language. Folder()
 * decides the route on each call: when it names a folder, paths are built from fixed file names in
 * it, and when it is empty, SystemFonts is asked and fixed paths stand in if it finds nothing
 * suitable. Answers from the system are kept in statics, so they are looked up once per process. A
 * FontAsset already handed out keeps its old paths when UseFontFolder changes the folder.
 */
#include "engine/text/FontAsset.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/text/SystemFonts.h"

namespace engine {
namespace {

// The position is the face number used throughout: this array, CJK_LANGUAGES and the results of
// CjkFaceForLanguage must keep the same order.
constexpr const char* CJK_FAMILIES[] = {"Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC",
                                        "Noto Sans CJK TC"};
constexpr const char* CJK_LANGUAGES[] = {"ja", "ko", "zh-cn", "zh-tw"};

// Noto Sans's four files in one folder.
FontAsset NotoSansIn(const std::string& dir) {
    return {"Noto Sans",
            dir + "NotoSans-Regular.ttf",
            0,
            dir + "NotoSans-Bold.ttf",
            dir + "NotoSans-Italic.ttf",
            dir + "NotoSans-BoldItalic.ttf"};
}

// The one stored folder, returned by reference so that UseFontFolder can replace it. It is either
// empty or ends in '/', because callers append file names directly: "/opt/f" is kept as "/opt/f/".
std::string& Folder() {
    // A platform with fonts of its own beside the game (the web page) names their folder at start.
    static std::string folder = [] {
        std::string dir = std::getenv("GP_FONT_DIR") ? std::getenv("GP_FONT_DIR") : "";
        if (!dir.empty() && dir.back() != '/') dir += '/';
        return dir;
    }();
    return folder;
}

}  // namespace

const std::string& FontAsset::FontFolder() { return Folder(); }

void FontAsset::UseFontFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    Folder() = std::move(folder);
}

std::string FontAsset::EmojiFile() {
    if (!Folder().empty()) return Folder() + "NotoColorEmoji.ttf";
    // Only this face: the font library draws emoji from its one bitmap strike.
    static const std::string file = [] {
        const std::optional<SystemFace> face =
            SystemFonts::Instance().Find("Noto Color Emoji", FontStyle::Normal, "und-zsye");
        // Find may answer with another family that it prefers, so the name is compared before its
        // file is taken.
        return face && face->Family == "Noto Color Emoji" ? face->File : std::string(EMOJI);
    }();
    return file;
}

std::string FontAsset::CjkNamesFile() {
    return Folder().empty() ? std::string() : Folder() + "NotoSansCJK-Names.otf";
}

const std::string& FontAsset::FileFor(FontStyle style) const {
    switch (style) {
        case FontStyle::Bold: return BoldFile;
        case FontStyle::Italic: return ItalicFile;
        case FontStyle::BoldAndItalic: return BoldItalicFile;
        case FontStyle::Normal: break;
    }
    // Reached for Normal, and also for a value outside the enum.
    return File;
}

FontAsset FontAsset::NotoSans() {
    if (Folder().empty()) {
        static const FontAsset system = [] {
            // The asset is named "Noto Sans" even when the files found belong to a substitute
            // family.
            FontAsset found = FoundInSystem("Noto Sans", "en", SystemFonts::Instance());
            return found.IsEmpty() ? NotoSansIn(NOTO_DIR) : found;
        }();
        return system;
    }
    return NotoSansIn(Folder());
}

FontAsset FontAsset::NotoSansCjk(int face) {
    // Keeps the array accesses below in range; the -1 that CjkFaceForLanguage gives for other
    // languages becomes face 0.
    face = std::clamp(face, 0, 3);
    // The collection has no italic: italic styles slant the regular or bold face.
    if (Folder().empty()) {
        static std::once_flag found[4];
        static FontAsset system[4];
        // A flag per face means that each one is searched for when first asked for, not all four
        // at once, and that concurrent callers wait until its entry is filled.
        std::call_once(found[face], [face] {
            system[face] =
                FoundInSystem(CJK_FAMILIES[face], CJK_LANGUAGES[face], SystemFonts::Instance());
            // The fixed files are collections, so the face number serves as the index inside them.
            if (system[face].IsEmpty())
                system[face] = {CJK_FAMILIES[face], CJK_REGULAR, face, CJK_BOLD, "", ""};
        });
        return system[face];
    }
    // A folder of single faces, one file per face and weight.
    const std::string n = std::to_string(face) + ".otf";
    // Each file here holds a single face, so the index is 0 and the number goes into the name:
    // face 2 reads NotoSansCJK-Regular-2.otf.
    return {CJK_FAMILIES[face],
            Folder() + "NotoSansCJK-Regular-" + n,
            0,
            Folder() + "NotoSansCJK-Bold-" + n,
            "",
            ""};
}

FontAsset FontAsset::FoundInSystem(const std::string& family, const std::string& language,
                                   SystemFonts& fonts) {
    FontAsset font{family, "", 0, "", "", ""};
    const std::optional<SystemFace> regular = fonts.Find(family, FontStyle::Normal, language);
    if (!regular) return font;
    font.File = regular->File;
    font.FaceIndex = regular->Index;
    for (FontStyle style : {FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
        const std::optional<SystemFace> styled = fonts.Find(family, style, language);
        // A FontAsset has one FaceIndex for all its files, so a bold face at index 0 cannot join a
        // regular one at index 2. A style that resolves to the regular file is left empty as well,
        // so that it gets synthesised.
        if (!styled || !styled->OwnStyle || styled->Index != regular->Index ||
            styled->File == regular->File)
            continue;
        std::string& file = style == FontStyle::Bold     ? font.BoldFile
                            : style == FontStyle::Italic ? font.ItalicFile
                                                         : font.BoldItalicFile;
        file = styled->File;
    }
    return font;
}

bool FontAsset::CanDrawLanguage(const std::string& code, SystemFonts& fonts) {
    // With a font folder set, the answer is given without looking at the files in it.
    if (!Folder().empty()) return true;
    if (!fonts.Usable()) {
        Log::Error("Cannot read the system's font setup (fontconfig): texts show blank unless ",
                   NOTO_DIR, " holds Noto Sans");
        return false;
    }
    const int cjk = CjkFaceForLanguage(code);
    if (fonts.Find(cjk >= 0 ? CJK_FAMILIES[cjk] : "Noto Sans", FontStyle::Normal, code))
        return true;
    Log::Error("No installed font draws the language ", code,
               ": its texts show blank or as boxes; install ", SystemFonts::PackageFor(code));
    return false;
}

bool FontAsset::CanDrawLanguage(const std::string& code) {
    return CanDrawLanguage(code, SystemFonts::Instance());
}

int FontAsset::CjkFaceForLanguage(const std::string& code) {
    std::string c;
    // Brings codes to one form, so "zh_Hant_TW" becomes "zh-hant-tw" and gives 3. The cast to
    // unsigned char is needed because tolower is undefined for negative values other than EOF.
    for (char ch : code)
        c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch == '_' ? '-' : ch)));
    // Matches the whole code or a prefix ending in '-', so that a longer code such as "kok" is not
    // taken for "ko".
    if (c == "ja" || c.starts_with("ja-")) return 0;
    if (c == "ko" || c.starts_with("ko-")) return 1;
    // Must come before the general "zh-" test, which would otherwise claim these codes and return
    // 2.
    if (c == "zh-tw" || c == "zh-hant" || c == "zh-hk" || c.starts_with("zh-hant-")) return 3;
    if (c == "zh" || c.starts_with("zh-")) return 2;
    return -1;
}

}  // namespace engine
