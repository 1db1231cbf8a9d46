/*
 * Turns a languages asset into the list the buttons are made from: Load fetches the JSON record
 * through Resources and hands it to FromJson, which keeps usable entries in array order. Faults in
 * the asset shorten or empty the list, and Load returns a non-null pointer either way.
 */
#include "localisation/Languages.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace MultiLanguage {

Languages Languages::FromJson(const engine::json::Value& value, std::string_view origin) {
    Languages out;
    const engine::json::Value* list = engine::json::Find(value, "LanguageList");
    if (!list || !list->is_array()) {
        engine::Log::Error("Languages asset ", origin, " has no LanguageList array");
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        Language language;
        // Only the code is tested for being empty here. Two entries with the same code are both
        // kept.
        if (!engine::json::ReadString((*list)[i], "LanguageCode", language.LanguageCode) ||
            !engine::json::ReadString((*list)[i], "LanguageString", language.LanguageString) ||
            language.LanguageCode.empty()) {
            engine::Log::Error("Languages asset ", origin, ": entry ", i,
                               " skipped (it needs a LanguageCode and a LanguageString)");
            continue;
        }
        out.LanguageList.push_back(std::move(language));
    }
    return out;
}

std::shared_ptr<const Languages> Languages::Load(std::string_view path) {
    const auto record = engine::Resources::Current().LoadJson(path, MAX_BYTES);
    if (!record) return std::make_shared<const Languages>();
    return std::make_shared<const Languages>(FromJson(*record, path));
}

}  // namespace MultiLanguage
