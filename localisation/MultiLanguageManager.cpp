/*
 * Chooses the current language code, loads its dictionary and swaps it in. DetectLanguage and
 * SetCurrentLanguage set the code, then LoadNewLanguage parses the file into a local map and
 * replaces Dictionary just before raising OnLanguageChange, so listeners already look up the new
 * texts. When a CJK face is not ready the swap is put off: WaitForFace listens for font files and
 * FontFileArrived runs the load again. The code, the dictionary and the waiting flags are static,
 * so they are shared by every instance of the component.
 */
#include "localisation/MultiLanguageManager.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontArrival.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontLibrary.h"

namespace MultiLanguage {

using engine::SystemLanguage;

const char* MultiLanguageManager::CodeForSystemLanguage(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Belarusian:
        case SystemLanguage::Russian:
        case SystemLanguage::Ukrainian: return "ru";
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseTraditional: return "zh-tw";
        case SystemLanguage::ChineseSimplified: return "zh-cn";
        case SystemLanguage::French: return "fr";
        case SystemLanguage::German: return "de";
        case SystemLanguage::Indonesian: return "id";
        case SystemLanguage::Japanese: return "ja";
        case SystemLanguage::Korean: return "ko";
        case SystemLanguage::Portuguese: return "pt";
        case SystemLanguage::Spanish: return "es";
        case SystemLanguage::Vietnamese: return "vi";
        default: return FALLBACK_LANGUAGE;
    }
}

// The code changes before the dictionary does: while a load waits for a font, GetCurrentLanguage
// already gives the new code and Dictionary still holds the earlier texts. Picking the language
// that was detected from the system returns early, so that choice is not stored.
void MultiLanguageManager::SetCurrentLanguage(const std::string& value) {
    if (value == _currentLanguage) return;
    _currentLanguage = value;
    if (engine::PlayerPrefs::HasCurrent()) {
        engine::PlayerPrefs& prefs = engine::PlayerPrefs::Current();
        prefs.SetString(LANGUAGE_KEY, value);
        prefs.Save();
    }
    LoadNewLanguage();
}

bool MultiLanguageManager::GetTranslateString(std::string_view stringCode, std::string& translate) {
    translate.clear();
    if (stringCode.empty()) return false;
    // The map's std::less<> comparator lets a string_view be searched without building a
    // std::string.
    const auto it = Dictionary.find(stringCode);
    if (it == Dictionary.end()) return false;
    translate = it->second;
    return true;
}

void MultiLanguageManager::DetectLanguage() {
    std::string code;
    if (engine::PlayerPrefs::HasCurrent())
        code = engine::PlayerPrefs::Current().GetString(LANGUAGE_KEY, "");
    if (code.empty()) code = CodeForSystemLanguage(engine::Device::Current().GetSystemLanguage());
    // Made current directly: a code taken from the system language is not stored.
    _currentLanguage = code;
    LoadNewLanguage();
}

void MultiLanguageManager::LoadNewLanguage() {
    const std::string path = "Languages/" + _currentLanguage;
    const auto text = engine::Resources::Current().LoadText(path);
    if (!text) {
        // This test ends the recursion: any other missing code switches to English and comes back
        // through this method.
        if (_currentLanguage == FALLBACK_LANGUAGE) {
            // Nothing to fall back to: the labels keep the texts they were made with.
            engine::Log::Error("Language not found: the English dictionary ", path,
                               " is missing too; texts stay as authored");
            return;
        }
        if (engine::PlayerPrefs::HasCurrent()) {
            // Without this write DetectLanguage would pick the missing code again, from the store
            // or from the system language, and recurse without end.
            engine::PlayerPrefs::Current().SetString(LANGUAGE_KEY, FALLBACK_LANGUAGE);
            DetectLanguage();
        } else {
            _currentLanguage = FALLBACK_LANGUAGE;
            LoadNewLanguage();
        }
        return;
    }
    std::map<std::string, std::string, std::less<>> loaded;
    // An unusable file returns here with Dictionary untouched and no event raised.
    if (!ReadDictionary(*text, path, loaded)) return;
    // Labels without a preset of their own draw Han characters in the region's face.
    const int face = engine::FontAsset::CjkFaceForLanguage(_currentLanguage);
    if (face >= 0) {
        engine::FontLibrary& fonts = engine::FontLibrary::Instance();
        fonts.SetCjkFallbackFace(face);
        // The parsed map is dropped when the face is not ready. FontFileArrived calls this method
        // again, which reads the file a second time.
        if (!fonts.CjkFaceReady(face)) {
            WaitForFace();
            return;
        }
    }
    // Also ends a wait begun for another language: after a switch from "ja" to "fr", a font file
    // that arrives late must not trigger another load.
    _waitingForFace = false;
    engine::FontAsset::CanDrawLanguage(_currentLanguage);
    Dictionary = std::move(loaded);
    OnLanguageChange.Raise();
}

void MultiLanguageManager::WaitForFace() {
    // The language's face is on its way (the web fetches it, and offline it may take until the
    // browser is online again): the labels keep the texts they show rather than turn blank,
    // English at start, and the language's texts come with its face.
    if (!_waitingForFace) {
        engine::Log::Info("The ", _currentLanguage, " texts wait for their font");
    }
    _waitingForFace = true;
    // One subscription serves the whole run. The flag is not cleared by ResetState, since the
    // subscription stays too and a second one would call FontFileArrived twice per file.
    if (!_listeningForFonts) {
        _listeningForFonts = true;
        engine::OnFontFileArrived.Subscribe(&FontFileArrived);
    }
    // English is filled in only when there is nothing to show. _currentLanguage keeps the chosen
    // code, so the arriving face still brings that language's texts.
    if (!Dictionary.empty() || _currentLanguage == FALLBACK_LANGUAGE) return;
    std::map<std::string, std::string, std::less<>> english;
    const std::string path = std::string("Languages/") + FALLBACK_LANGUAGE;
    if (const auto text = engine::Resources::Current().LoadText(path);
        text && ReadDictionary(*text, path, english)) {
        Dictionary = std::move(english);
        OnLanguageChange.Raise();
    }
}

// Any font file lands here, so the face is tested again; if it is still not ready the wait goes
// on.
void MultiLanguageManager::FontFileArrived(const std::string&) {
    if (!_waitingForFace) return;
    const int face = engine::FontAsset::CjkFaceForLanguage(_currentLanguage);
    if (face < 0 || engine::FontLibrary::Instance().CjkFaceReady(face)) LoadNewLanguage();
}

bool MultiLanguageManager::ReadDictionary(std::string_view text, std::string_view origin,
                                          std::map<std::string, std::string, std::less<>>& out) {
    out.clear();
    if (text.size() > MAX_DICTIONARY_BYTES) {
        engine::Log::Error("Dictionary ", origin, " is ", text.size(), " bytes, more than the ",
                           MAX_DICTIONARY_BYTES, " a dictionary may have; the previous texts stay");
        return false;
    }
    std::string error;
    const std::optional<engine::json::Value> parsed = engine::json::Parse(text, &error);
    if (!parsed) {
        engine::Log::Error("Dictionary ", origin, " is not valid JSON (", error,
                           "); the previous texts stay");
        return false;
    }
    int skipped = 0;
    // A JSON array or number leaves the map empty and so fails at the check below, as an object
    // without any text value does. Dictionary is therefore not replaced by an empty map.
    if (parsed->is_object()) {
        for (const auto& [key, value] : parsed->items()) {
            if (value.is_string()) {
                out.insert_or_assign(key, value.get<std::string>());
            } else {
                ++skipped;
            }
        }
    }
    if (skipped > 0) {
        engine::Log::Error("Dictionary ", origin, ": ", skipped,
                           " entries skipped (their values are not texts)");
    }
    if (out.empty()) {
        engine::Log::Error("Language not found");
        return false;
    }
    return true;
}

void MultiLanguageManager::ResetState() {
    Dictionary.clear();
    _currentLanguage = FALLBACK_LANGUAGE;
    _waitingForFace = false;
}

void MultiLanguageManager::Awake() { DetectLanguage(); }

}  // namespace MultiLanguage
