#pragma once
// Tells the player, once a run, that progress cannot be saved: when the store's write fails (a
// full disk, a read-only data folder) or the store saves nothing this session (its file may not
// be read, the data folder could not be locked), a notice shows over every screen for a few
// seconds. Play goes on; what was saved before stays as it was, and the store tries again at
// the next save.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Wired.h"

namespace UITemplate {

// What the scene builds for a SaveTroubleNotice and binds to it.
struct SaveTroubleNoticeParts {
    engine::Ref<engine::GameObject> _notice;
};

class SaveTroubleNotice : public engine::Component, public engine::Wired<SaveTroubleNoticeParts> {
public:
    float NoticeSeconds = 5.0f;

    bool Shown() const { return _shown; }

    void Update() override;

private:
    void HideNotice();

    bool _shown = false;
};

}  // namespace UITemplate
