// The desktop's installed fonts, read through fontconfig (engine/text/SystemFonts.h).
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/text/SystemFonts.h"

namespace engine {

namespace {

std::thread* loader = nullptr;
std::atomic<bool> fontconfigStarted{false};

// At exit: the loading thread is done with, then fontconfig, which keeps its setup in blocks no
// pointer of the process leads to (a leak to the leak checker) until it is finished with.
// Registered before the thread starts, so it runs after every static made later is gone.
void FinishAtExit() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        std::atexit([] {
            if (loader && loader->joinable()) loader->join();
            if (fontconfigStarted) FcFini();
        });
    });
}

}  // namespace

void SystemFonts::StartLoading() {
    FinishAtExit();
    if (!loader) loader = new std::thread([] { Instance(); });
}

SystemFonts& SystemFonts::Instance() {
    // Read once and kept for the process's life, as fontconfig keeps its own setup. A first
    // use while StartLoading's thread reads it waits for that thread.
    static SystemFonts* fonts = [] {
        FinishAtExit();
        auto* f = new SystemFonts();
        if (FcInit()) {
            f->_config = FcConfigGetCurrent();
            fontconfigStarted = true;
        }
        return f;
    }();
    return *fonts;
}

SystemFonts::SystemFonts(const std::string& configFile) {
    FcConfig* config = FcConfigCreate();
    if (config &&
        FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()),
                             FcTrue) &&
        FcConfigBuildFonts(config)) {
        _config = config;
        _owned = true;
        return;
    }
    Log::Error("Cannot read the font setup ", configFile);
    if (config) FcConfigDestroy(config);
}

SystemFonts::~SystemFonts() {
    if (_owned && _config) FcConfigDestroy(_config);
}

std::optional<SystemFace> SystemFonts::Find(const std::string& family, FontStyle style,
                                            const std::string& language) {
    if (!_config) return std::nullopt;
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    const std::string lang = FontconfigLanguage(language);
    const auto* langName = reinterpret_cast<const FcChar8*>(lang.c_str());

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcLangSet* wanted = FcLangSetCreate();
    FcLangSetAdd(wanted, langName);
    FcPatternAddLangSet(pattern, FC_LANG, wanted);
    FcLangSetDestroy(wanted);
    FcConfigSubstitute(_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<SystemFace> face;
    FcChar8* file = nullptr;
    FcLangSet* covered = nullptr;
    // The match is the nearest face, which need not draw the language at all.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetLangSet(match, FC_LANG, 0, &covered) == FcResultMatch &&
        FcLangSetHasLang(covered, langName) != FcLangDifferentLang) {
        face = SystemFace{};
        face->File = reinterpret_cast<const char*>(file);
        int index = 0, weight = 0, slant = 0;
        // The upper bits number a variable font's named instances; the face is the lower ones.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            face->Index = index & 0xFFFF;
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            face->Family = reinterpret_cast<const char*>(name);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        face->OwnStyle =
            (weight >= FC_WEIGHT_DEMIBOLD) == bold && (slant != FC_SLANT_ROMAN) == italic;
    }
    FcPatternDestroy(match);
    return face;
}

}  // namespace engine
