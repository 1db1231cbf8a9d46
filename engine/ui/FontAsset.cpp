/*
 * Builds the paths of the Noto files from one shared folder setting and maps language codes to CJK
 * faces. An empty folder means the fixed system paths; otherwise names are appended directly to
 * the folder, which therefore has to end in a slash.
 */
#include "engine/ui/FontAsset.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

std::string& Folder() {
#ifdef __EMSCRIPTEN__
    static std::string folder = FontAsset::WEB_FONT_DIR;
#else
    // The environment is read once, on the first use; later changes come only through
    // UseFontFolder.
    static std::string folder = [] {
        std::string dir = std::getenv("GP_FONT_DIR") ? std::getenv("GP_FONT_DIR") : "";
        if (!dir.empty() && dir.back() != '/') dir += '/';
        return dir;
    }();
#endif
    return folder;
}

}  // namespace

const std::string& FontAsset::FontFolder() { return Folder(); }

void FontAsset::UseFontFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    Folder() = std::move(folder);
}

std::string FontAsset::EmojiFile() {
    return Folder().empty() ? std::string(EMOJI) : Folder() + "NotoColorEmoji.ttf";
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
    return File;
}

FontAsset FontAsset::NotoSans() {
    const std::string dir = Folder().empty() ? std::string(NOTO_DIR) : Folder();
    return {"Noto Sans",
            dir + "NotoSans-Regular.ttf",
            0,
            dir + "NotoSans-Bold.ttf",
            dir + "NotoSans-Italic.ttf",
            dir + "NotoSans-BoldItalic.ttf"};
}

FontAsset FontAsset::NotoSansCjk(int face) {
    // Out-of-range faces are clamped, so -1 from CjkFaceForLanguage would give face 0.
    face = std::clamp(face, 0, 3);
    static const char* names[] = {"Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC",
                                  "Noto Sans CJK TC"};
    // The collection has no italic: italic styles slant the regular or bold face.
    if (Folder().empty()) return {names[face], CJK_REGULAR, face, CJK_BOLD, "", ""};
    // A folder of single faces, one file per face and weight.
    const std::string n = std::to_string(face) + ".otf";
    return {names[face], Folder() + "NotoSansCJK-Regular-" + n,
            0,           Folder() + "NotoSansCJK-Bold-" + n,
            "",          ""};
}

// Case and underscores are evened out first, so zh_Hant_TW is compared as zh-hant-tw and gives 3.
int FontAsset::CjkFaceForLanguage(const std::string& code) {
    std::string c;
    for (char ch : code)
        c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch == '_' ? '-' : ch)));
    if (c == "ja" || c.starts_with("ja-")) return 0;
    if (c == "ko" || c.starts_with("ko-")) return 1;
    // Must come before the general zh- test, which would turn these codes into face 2.
    if (c == "zh-tw" || c == "zh-hant" || c == "zh-hk" || c.starts_with("zh-hant-")) return 3;
    if (c == "zh" || c.starts_with("zh-")) return 2;
    return -1;
}

}  // namespace engine
