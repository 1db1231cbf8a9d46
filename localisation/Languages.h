#pragma once
// The languages offered to the player, in display order: a data asset ("Languages") given to
// the settings screen and the language list.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "localisation/Language.h"

namespace MultiLanguage {

class Languages {
public:
    std::vector<Language> LanguageList;

    // Reads {"LanguageList": [{"LanguageCode": …, "LanguageString": …}, …]}. Entries without both
    // strings are skipped with a log line naming `origin`.
    static Languages FromJson(const engine::json::Value& value, std::string_view origin);
    // Past this the asset is refused unread: each entry becomes a button, and the game's own
    // asset of twelve languages is under 1 KB (64 KB holds some 900 entries).
    static constexpr size_t MAX_BYTES = 64u << 10;
    // The asset at `path` under the assets folder; an empty list (and one log line) when missing,
    // not JSON or larger than MAX_BYTES.
    static std::shared_ptr<const Languages> Load(std::string_view path = "Languages");
};

}  // namespace MultiLanguage
