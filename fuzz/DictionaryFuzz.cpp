// The dictionary loader: every entry it keeps is a text member of the document, with its value.

#include <cstdint>
#include <map>
#include <string>

#include "engine/json/Json.h"
#include "fuzz/FuzzCheck.h"
#include "localisation/MultiLanguageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string, std::less<>> dictionary;
    const bool read =
        MultiLanguage::MultiLanguageManager::ReadDictionary(text, "fuzz input", dictionary);
    // The map is new for each input, so the result must be true exactly when the loader put
    // something in it.
    FUZZ_CHECK(read == !dictionary.empty());
    if (!read) return 0;
    // Parses the text a second time to check the entries independently. For a repeated key, the
    // value kept must be the one Find returns. Text members the loader left out are not noticed
    // here.
    const auto document = engine::json::Parse(text);
    FUZZ_CHECK(document && document->is_object());
    for (const auto& [key, value] : dictionary) {
        const engine::json::Value* member = engine::json::Find(*document, key);
        FUZZ_CHECK(member != nullptr && member->is_string());
        FUZZ_CHECK(member->get<std::string>() == value);
    }
    return 0;
}
