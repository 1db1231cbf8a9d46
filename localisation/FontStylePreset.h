#pragma once
// A typographic role (title, heading, body, button, number…) shared by many labels: the
// typography every language uses, and per-language alternatives (a CJK face for "ja").
// Presets are JSON assets under assets/fonts/.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "localisation/LanguageFontPreset.h"

namespace MultiLanguage {

class FontStylePreset {
public:
    std::string FontStyleName;
    LanguageFontPreset Default;
    std::vector<AlternativeLanguageFontPreset> Alternatives;

    // The first alternative whose Language equals `language`, else Default.
    const LanguageFontPreset& For(std::string_view language) const;

    // Reads a preset asset; bad fields are logged with `origin` and keep their defaults.
    static FontStylePreset FromJson(const engine::json::Value& value, std::string_view origin);
    // The preset "fonts/NAME" (its file is read once); null (and one log line) when missing.
    static std::shared_ptr<const FontStylePreset> Load(std::string_view name);

    // A font by the name presets use: "Noto Sans", "Noto Sans CJK JP" / "KR" / "SC" / "TC".
    static bool FontByName(std::string_view name, engine::FontAsset& out);
};

}  // namespace MultiLanguage
