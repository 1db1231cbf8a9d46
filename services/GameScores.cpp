#include "services/GameScores.h"

#include "gameplay/PlatformSeams.h"

namespace UITemplate {

bool GameScores::IsSound() { return seams::PrefsGetInt(IS_SOUND, 1) == 1; }
void GameScores::SetIsSound(bool on) { seams::PrefsSetInt(IS_SOUND, on ? 1 : 0); }
bool GameScores::IsMusic() { return seams::PrefsGetInt(IS_MUSIC, 1) == 1; }
void GameScores::SetIsMusic(bool on) { seams::PrefsSetInt(IS_MUSIC, on ? 1 : 0); }
bool GameScores::IsPersonalized() { return seams::PrefsGetInt(IS_PERSONALIZED, 1) == 1; }

}  // namespace UITemplate
