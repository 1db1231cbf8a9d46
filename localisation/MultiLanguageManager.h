#pragma once
// The one current language of the app and the dictionary of its texts. At start it takes the
// player's stored choice, else the system language; it loads "Languages/CODE", answers look-ups
// by key, and announces every newly installed dictionary so that visible texts re-translate.
// All of its state is class-level; the component only starts detection when it is created.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/SystemLanguage.h"

namespace MultiLanguage {

class MultiLanguageManager : public engine::Component {
public:
    // Preference key of the language the player chose; empty or absent: not chosen yet.
    static constexpr const char* LANGUAGE_KEY = "Language";
    static constexpr const char* FALLBACK_LANGUAGE = "en";

    // Texts of the current language by key (exact, case-sensitive keys).
    static inline std::map<std::string, std::string, std::less<>> Dictionary;
    // Raised after a new dictionary has been installed.
    static inline engine::OwnedEvent<MultiLanguageManager> OnLanguageChange;

    static const std::string& GetCurrentLanguage() { return _currentLanguage; }
    // The player's choice: ignored when it is the current code; otherwise stored, flushed, loaded.
    static void SetCurrentLanguage(const std::string& value);

    // `translate` is emptied, then holds the key's text when the key is present (true).
    static bool GetTranslateString(std::string_view stringCode, std::string& translate);
    // Loads the dictionary of the current code; a missing one falls back to English. A language
    // whose font face is still on its way (the web's CJK faces) is installed when it arrives.
    static void LoadNewLanguage();
    // A dictionary longer than this is refused unread (the game's largest is some 20 KB; a
    // text of a few megabytes still loads).
    static constexpr size_t MAX_DICTIONARY_BYTES = 16u << 20;
    // Reads the text of a dictionary into `out`: its members whose values are texts. Skipped
    // members, a text that is not a dictionary and one past MAX_DICTIONARY_BYTES are logged with
    // `origin`; false when nothing usable was found (then `out` is left empty).
    static bool ReadDictionary(std::string_view text, std::string_view origin,
                               std::map<std::string, std::string, std::less<>>& out);
    // Picks the code at start (stored choice, else the system language) and loads it.
    static void DetectLanguage();

    // The dictionary code for a system language: "en" for every language without its own.
    static const char* CodeForSystemLanguage(engine::SystemLanguage language);

    // Back to the state before any component was created: empty dictionary, "en". The event's
    // subscribers are left alone (they unsubscribe themselves).
    static void ResetState();

    // Created: detect the language and load its dictionary.
    void Awake() override;

    // Carried on the scene object; nothing reads it at run time.
    std::string EditorLanguage;

    // True while the current language's texts wait for its font face to arrive (see
    // LoadNewLanguage): the labels show the texts they had meanwhile.
    static bool WaitingForFace() { return _waitingForFace; }

private:
    static void WaitForFace();
    static void FontFileArrived(const std::string& file);

    static inline std::string _currentLanguage = FALLBACK_LANGUAGE;
    static inline bool _waitingForFace = false;
    static inline bool _listeningForFonts = false;
};

}  // namespace MultiLanguage
