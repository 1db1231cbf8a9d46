#pragma once
// The settings screen: the music and sound-effects switches, the name of the current language
// (its row opens the language list), the consent to personalised ads, and the feedback, follow
// and privacy links. The game hears the two sound switches through SoundSwitches.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/core/Event.h"
#include "engine/core/Wired.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "localisation/Languages.h"

namespace UITemplate {

// What the scene builds for a SettingsManager and binds to it.
struct SettingsManagerParts {
    engine::Ref<engine::Toggle> _musicToggle;
    engine::Ref<engine::Toggle> _effectsToggle;
    std::shared_ptr<const MultiLanguage::Languages> _languages;
    engine::Ref<engine::Text> _languageText;
    engine::Ref<engine::Toggle> _gdprToggle;
};

class SettingsManager : public engine::Component, public engine::Wired<SettingsManagerParts> {
public:
    SettingsManager();

    // Bound to the switches' buttons: each flips its switch, then tells the game
    // (SoundSwitches).
    void ToggleMusic();
    void ToggleEffects();
    // Flips the consent switch, stores the new consent and asks for the banner again with it.
    void TogglePersonalized();
    // A mail to support with "AppName [version] Support" as its subject.
    void SendFeedback();
    void FollowUs();
    void OpenPrivacyPolicy();

    // Shows the language's name.
    void Awake() override;
    // Mirrors the stored switches and starts following language changes.
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAwake();
    void MultiLanguageManagerOnLanguageChange();

    engine::Connections _subscriptions;  // the events this component listens to while enabled
};

}  // namespace UITemplate
