#include "screens/SaveTroubleNotice.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

namespace UITemplate {

void SaveTroubleNotice::Update() {
    if (_shown || !engine::PlayerPrefs::HasCurrent()) return;
    const engine::PlayerPrefs& store = engine::PlayerPrefs::Current();
    // A store that decided at the start to save nothing (a file the player may not read, a
    // data folder that could not be locked) is told as soon as a failed write would be.
    if (!store.SavesNothing() && store.LastFlushSucceeded()) return;
    // The store has logged what failed and where; the player hears it once.
    _shown = true;
    if (!_notice) return;
    _notice->SetActive(true);
    Invoke(&SaveTroubleNotice::HideNotice, NoticeSeconds);
}

void SaveTroubleNotice::HideNotice() {
    if (_notice) _notice->SetActive(false);
}

}  // namespace UITemplate
