/*
 * Shows the stored music, effects and consent settings on their switches and passes the player's
 * flips on. Enabling copies the values from GameScores into the toggles and follows language
 * changes until the screen is disabled. A flip changes the toggle first and then reads it back, so
 * the value passed on is the one on display. The two sound flips go out as SoundSwitches events,
 * while consent is written to GameScores here.
 */
#include "screens/SettingsManager.h"

#include "gameplay/SoundSwitches.h"
#include "localisation/MultiLanguageManager.h"
#include "screens/FeedbackMail.h"
#include "services/AdManager.h"
#include "services/GameScores.h"
#include "services/Utilities.h"

namespace UITemplate {

SettingsManager::SettingsManager() {
    DefineOperation("ToggleMusic", &SettingsManager::ToggleMusic);
    DefineOperation("ToggleEffects", &SettingsManager::ToggleEffects);
    DefineOperation("TogglePersonalized", &SettingsManager::TogglePersonalized);
    DefineOperation("SendFeedback", &SettingsManager::SendFeedback);
    DefineOperation("FollowUs", &SettingsManager::FollowUs);
    DefineOperation("OpenPrivacyPolicy", &SettingsManager::OpenPrivacyPolicy);
}

void SettingsManager::Awake() { OnAwake(); }

void SettingsManager::OnEnable() {
    if (_effectsToggle) _effectsToggle->SetIsOn(GameScores::IsSound());
    // On only once the player has said yes: unanswered, ads are not personalised.
    if (_gdprToggle) _gdprToggle->SetIsOn(GameScores::PersonalisedAdsAllowed());
    if (_musicToggle) _musicToggle->SetIsOn(GameScores::IsMusic());
    _subscriptions += MultiLanguage::MultiLanguageManager::OnLanguageChange.Connect(
        this, &SettingsManager::MultiLanguageManagerOnLanguageChange);
}

void SettingsManager::OnDisable() { _subscriptions.Clear(); }

void SettingsManager::ToggleMusic() {
    // Without its switch there is no state to flip, so no event is raised either.
    if (!_musicToggle) return;
    _musicToggle->SetIsOn(!_musicToggle->IsOn());
    SoundSwitches::OnToggleMusic.Raise(_musicToggle->IsOn());
}

void SettingsManager::ToggleEffects() {
    if (!_effectsToggle) return;
    _effectsToggle->SetIsOn(!_effectsToggle->IsOn());
    SoundSwitches::OnToggleEffects.Raise(_effectsToggle->IsOn());
}

void SettingsManager::TogglePersonalized() {
    if (!_gdprToggle) return;
    _gdprToggle->SetIsOn(!_gdprToggle->IsOn());
    // Consent is stored before the banner is requested, so that the request can already find the
    // new value.
    GameScores::SetIsPersonalized(_gdprToggle->IsOn());
    // The banner is asked for again, with or without personalisation.
    AdManager::LoadBannerAd();
}

void SettingsManager::SendFeedback() { Utilities::ContactUs(SupportMailSubject(), ""); }

void SettingsManager::FollowUs() { Utilities::OpenTwitterPage(); }

void SettingsManager::OpenPrivacyPolicy() { Utilities::OpenPrivacyPolicy(); }

void SettingsManager::MultiLanguageManagerOnLanguageChange() { OnAwake(); }

// Looks for the list entry whose code equals the current language and shows that entry's name.
// Runs at Awake and again on a language change. If no code matches, the label keeps the text it
// had.
void SettingsManager::OnAwake() {
    if (!_languages || !_languageText) return;
    const std::string& current = MultiLanguage::MultiLanguageManager::GetCurrentLanguage();
    for (const MultiLanguage::Language& language : _languages->LanguageList) {
        if (language.LanguageCode == current) {
            _languageText->SetText(language.LanguageString);
            return;
        }
    }
}

}  // namespace UITemplate
