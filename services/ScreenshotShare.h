#pragma once
// Sharing the end of a game: a picture of the screen as "screenshot.png" in the app data folder
// and a text with the two store addresses, handed to the platform's share. The routine runs on
// the end-game screen, which keeps the guard against a second press.

#include <filesystem>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/platform/Device.h"
#include "services/AppInfo.h"

namespace UITemplate {

class ScreenshotShare {
public:
    static constexpr const char* FILE_NAME = "screenshot.png";
    // Real seconds the platform gets to finish writing the picture before it is shared.
    static constexpr float WRITE_WAIT = 0.5f;

    // "AppStore: " + App Store share link, a line break, "GooglePlay: " + Android store share link.
    static std::string ShareText(const AppInfo& info);
    // The app data folder + "/screenshot.png".
    static std::filesystem::path PicturePath();

    // Ends at once while `block` is set; otherwise sets it, waits for the end of the frame,
    // captures the screen, waits WRITE_WAIT real seconds, shares, and clears `block`.
    static engine::Routine MakeScreenshotAndShare(bool& block);

    // After every share: what the platform did with the text and the picture.
    static inline engine::Event<engine::ShareResult> Shared;
};

}  // namespace UITemplate
