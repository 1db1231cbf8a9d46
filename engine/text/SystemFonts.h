#pragma once
// The desktop's installed fonts, found through fontconfig by family, style and language, as
// every other program on the desktop finds them: the player's own font settings and folders
// count, and a missing family falls back to another installed face that draws the language.
// Found by the platform room: fontconfig on the desktop (engine/platform/desktop), none in the
// web build, which carries its own font files (FontAsset::WEB_FONT_DIR).

#include <optional>
#include <string>

#include "engine/text/FontAsset.h"

struct _FcConfig;

namespace engine {

struct SystemFace {
    std::string File;
    int Index = 0;         // face inside a collection
    std::string Family;    // as fontconfig names it; another than asked for after a fallback
    bool OwnStyle = true;  // false: the face lacks the asked weight or slant (synthesise it)
};

class SystemFonts {
public:
    // The fonts the system's fontconfig setup lists. Not Usable when fontconfig cannot start.
    static SystemFonts& Instance();
    // Reads the system's setup on a thread of its own, so that it overlaps the window's start;
    // the first use of Instance waits for it.
    static void StartLoading();
    // Only what one fontconfig file sets up (its <dir> folders, its <cachedir>).
    explicit SystemFonts(const std::string& configFile);
    ~SystemFonts();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    // The face for `family` in `style` that can draw `language` (a language code of the game:
    // en, de, ja, zh-tw, ...): the family's own when it is installed, else the face fontconfig
    // prefers among those that draw the language. Nothing when no installed face draws it.
    std::optional<SystemFace> Find(const std::string& family, FontStyle style,
                                   const std::string& language);
    bool Usable() const { return _config != nullptr; }

    // The Debian package with Noto faces for a language.
    static const char* PackageFor(const std::string& language);
    // fontconfig's name of a language code of the game: lower case, zh-Hans is zh-cn.
    static std::string FontconfigLanguage(const std::string& code);

private:
    SystemFonts() = default;
    _FcConfig* _config = nullptr;
    bool _owned = false;
};

}  // namespace engine
