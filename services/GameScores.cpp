/*
 * Maps three on/off switches to integers in the preference store and keeps no copy of its own, so
 * a read reflects what is stored at that moment.
 */
#include "services/GameScores.h"

#include "engine/prefs/PlayerPrefs.h"

namespace UITemplate {

namespace {
engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }
}  // namespace

// A missing key reads as 1, so sound starts on; any stored value other than 1 reads as off.
bool GameScores::IsSound() { return Prefs().GetInt(IS_SOUND, 1) == 1; }
void GameScores::SetIsSound(bool on) { Prefs().SetInt(IS_SOUND, on ? 1 : 0); }
bool GameScores::IsMusic() { return Prefs().GetInt(IS_MUSIC, 1) == 1; }
void GameScores::SetIsMusic(bool on) { Prefs().SetInt(IS_MUSIC, on ? 1 : 0); }
bool GameScores::IsPersonalized() { return Prefs().GetInt(IS_PERSONALIZED, 1) == 1; }
void GameScores::SetIsPersonalized(bool on) { Prefs().SetInt(IS_PERSONALIZED, on ? 1 : 0); }
// Tests for the key itself, because IsPersonalized also returns true when nothing is stored and
// cannot tell a yes from no answer.
bool GameScores::HasConsentAnswer() { return Prefs().HasKey(IS_PERSONALIZED); }
bool GameScores::PersonalisedAdsAllowed() { return HasConsentAnswer() && IsPersonalized(); }

}  // namespace UITemplate
