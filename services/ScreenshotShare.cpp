/*
 * Runs the share as one routine: capture the screen to a file, wait, then hand the file and the
 * store links to the device. The caller's flag stays set in between, so a second start ends at
 * once.
 */
#include "services/ScreenshotShare.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "services/ScreenshotMaker.h"
#include "services/Utilities.h"

namespace UITemplate {

std::string ScreenshotShare::ShareText(const AppInfo& info) {
    return "AppStore: " + info.AppStoreShareLink() + "\nGooglePlay: " + info.PlayStoreShareLink();
}

std::filesystem::path ScreenshotShare::PicturePath() {
    return engine::Device::Current().DataFolder() / FILE_NAME;
}

engine::Routine ScreenshotShare::MakeScreenshotAndShare(bool& block) {
    if (block) co_return;
    // The flag is held by reference across the waits, so it must outlive the routine.
    block = true;
    co_await engine::WaitForEndOfFrame{};
    ScreenshotMaker::BeforeScreenshot(engine::Screen::Width(), engine::Screen::Height());
    if (engine::Engine* engine = engine::Engine::Current()) {
        engine->GetBackend().CaptureScreen(PicturePath().string());
    }
    co_await engine::WaitForSecondsRealtime{WRITE_WAIT};
    const std::filesystem::path path = PicturePath();
    const std::string text = ShareText(Utilities::AppInfo());
    const engine::ShareResult result = engine::Device::Current().Share(text, path);
    if (result.TextOnClipboard && result.PictureOpened) {
        engine::Log::Info("Shared: the text is on the clipboard and ", path.string(),
                          " is open in the picture viewer");
    }
    // Cleared before the event is raised, so a listener that starts another share is not turned
    // away.
    block = false;
    Shared(result);
}

}  // namespace UITemplate
