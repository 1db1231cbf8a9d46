#pragma once
// The player's stored switches: sound effects, music, and the consent to personalised ads.
// Every read and write goes straight to the preference store.

namespace UITemplate {

class GameScores {
public:
    GameScores() = delete;

    static constexpr const char* IS_SOUND = "IsSound";
    static constexpr const char* IS_MUSIC = "IsMusic";
    static constexpr const char* IS_PERSONALIZED = "result_gdpr_sdk";

    static bool IsSound();
    static void SetIsSound(bool on);
    static bool IsMusic();
    static void SetIsMusic(bool on);
    static bool IsPersonalized();
    static void SetIsPersonalized(bool on);
    // The player has answered the question of consent (the ads SDK's dialog or the settings'
    // switch): something is stored under IS_PERSONALIZED.
    static bool HasConsentAnswer();
    // Ads may be personalised: the player was asked and said yes. Until then, every request is
    // for ads that are not personalised.
    static bool PersonalisedAdsAllowed();
};

}  // namespace UITemplate
