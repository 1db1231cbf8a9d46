/*
 * Builds font presets from JSON and picks the one that fits a language. Load fetches the asset and
 * passes it to FromJson, which runs ReadPreset once for the default typography and once for each
 * alternative that names a language. Bad fields are logged and replaced by defaults, so a faulty
 * asset still yields a usable preset. For then searches the alternatives in file order.
 */
#include "localisation/FontStylePreset.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace MultiLanguage {
namespace {

using engine::json::Value;

// Each field is checked on its own, so one bad value does not spoil the others. A missing field
// keeps what `p` already holds without a log line, while one that is present but unusable is
// logged. `where` names the place in the asset, such as "Alternatives[1]".
void ReadPreset(const Value& v, LanguageFontPreset& p, std::string_view origin,
                const std::string& where) {
    auto complain = [&](const char* field) {
        engine::Log::Error("Font preset ", origin, ": ", where, ".", field,
                           " is not valid; the default stays");
    };
    std::string font;
    if (engine::json::ReadString(v, "Font", font)) {
        if (!FontStylePreset::FontByName(font, p.Font)) {
            engine::Log::Error("Font preset ", origin, ": ", where, " names an unknown font \"",
                               font, "\"; Noto Sans is used");
            // FontByName leaves its output untouched when no name matches, so the fallback has to
            // be set here.
            p.Font = engine::FontAsset::NotoSans();
        }
    } else {
        p.Font = engine::FontAsset::NotoSans();
    }
    int number = 0;
    if (const Value* f = engine::json::Find(v, "FontStyle")) {
        // The range is checked before the cast, so a number outside 0 to 3 never becomes a
        // FontStyle.
        if (engine::json::AsInt(*f, number) && number >= 0 && number <= 3)
            p.FontStyle = static_cast<engine::FontStyle>(number);
        else complain("FontStyle");
    }
    if (const Value* f = engine::json::Find(v, "Size")) {
        if (engine::json::AsInt(*f, number) && number > 0 && number <= 1000) p.Size = number;
        else complain("Size");
    }
    if (const Value* f = engine::json::Find(v, "CaseFormat")) {
        // 0 to 2 are the values CaseFormat declares.
        if (engine::json::AsInt(*f, number) && number >= 0 && number <= 2)
            p.CaseFormat = static_cast<CaseFormat>(number);
        else complain("CaseFormat");
    }
    float real = 0;
    if (const Value* f = engine::json::Find(v, "LetterSpacing")) {
        if (engine::json::AsFloat(*f, real)) p.LetterSpacing = real;
        else complain("LetterSpacing");
    }
    if (const Value* f = engine::json::Find(v, "LineSpacing")) {
        // Line spacing must be above zero, whereas letter spacing may also be zero or negative.
        if (engine::json::AsFloat(*f, real) && real > 0) p.LineSpacing = real;
        else complain("LineSpacing");
    }
}

}  // namespace

// The match is exact, so "ja" does not serve "ja-JP", and of two entries for one language the
// first wins. The returned reference points into this preset and is valid only as long as the
// preset lives.
const LanguageFontPreset& FontStylePreset::For(std::string_view language) const {
    for (const auto& alternative : Alternatives) {
        if (alternative.Language == language) return alternative;
    }
    return Default;
}

bool FontStylePreset::FontByName(std::string_view name, engine::FontAsset& out) {
    if (name == "Noto Sans") {
        out = engine::FontAsset::NotoSans();
        return true;
    }
    static constexpr const char* CJK[] = {"Noto Sans CJK JP", "Noto Sans CJK KR",
                                          "Noto Sans CJK SC", "Noto Sans CJK TC"};
    // The position in the list is the face number: "Noto Sans CJK SC" is third and asks for face
    // 2. Reordering the names would therefore change the faces.
    for (int face = 0; face < 4; ++face) {
        if (name == CJK[face]) {
            out = engine::FontAsset::NotoSansCjk(face);
            return true;
        }
    }
    return false;
}

FontStylePreset FontStylePreset::FromJson(const Value& value, std::string_view origin) {
    FontStylePreset preset;
    engine::json::ReadString(value, "FontStyleName", preset.FontStyleName);
    // A Default that is not an object is treated like a missing one.
    if (const Value* d = engine::json::Find(value, "Default"); d && d->is_object()) {
        ReadPreset(*d, preset.Default, origin, "Default");
    } else {
        engine::Log::Error("Font preset ", origin,
                           " has no Default; Noto Sans at the default size is used");
        preset.Default.Font = engine::FontAsset::NotoSans();
    }
    if (const Value* list = engine::json::Find(value, "Alternatives"); list && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Value& entry = (*list)[i];
            AlternativeLanguageFontPreset alternative;
            if (!engine::json::ReadString(entry, "Language", alternative.Language)) {
                // The index counts skipped entries too, so it matches the entry's position in the
                // asset.
                engine::Log::Error("Font preset ", origin, ": alternative ", i,
                                   " has no Language and is skipped");
                continue;
            }
            // An alternative takes nothing over from Default: a Size left out here keeps the
            // type's own default, not the size given in Default.
            ReadPreset(entry, alternative, origin, "Alternatives[" + std::to_string(i) + "]");
            preset.Alternatives.push_back(std::move(alternative));
        }
    }
    return preset;
}

std::shared_ptr<const FontStylePreset> FontStylePreset::Load(std::string_view name) {
    const std::string path = "fonts/" + std::string(name);
    const auto record = engine::Resources::Current().LoadJson(path);
    if (!record) return nullptr;
    return std::make_shared<const FontStylePreset>(FromJson(*record, path));
}

}  // namespace MultiLanguage
