// ghost-pairs: parses the command line, picks a back end and runs the game.
#include <cstdio>
#include <memory>

#include "app/AdsSetup.h"
#include "app/AppName.h"
#include "app/GalleryApp.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/StartupChecks.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ScreenshotShare.h"

namespace {

// Applies the command line's overrides of what the device reports; false on a bad value.
bool ApplyDeviceOverrides(const app::Options& options, engine::Device& device) {
    if (!options.SystemLanguage.empty()) {
        auto language = engine::ParseSystemLanguage(options.SystemLanguage);
        if (!language) {
            std::fprintf(stderr, "ghost-pairs: unknown language '%s'; try --help\n",
                         options.SystemLanguage.c_str());
            return false;
        }
        device.SetSystemLanguage(language);
    }
    if (options.Offline) device.SetInternetReachability(engine::NetworkReachability::NotReachable);
    if (!options.Platform.empty()) {
        if (auto platform = engine::Device::ParsePlatform(options.Platform)) {
            device.SetPlatform(*platform);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "ghost-pairs: %s; try --help\n", error.c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("ghost-pairs %s\n", GP_VERSION);
        return 0;
    }
    if (options.Verbose) engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    engine::PlatformSetup setup;
    setup.AppName = app::GAME_FOLDER;
    if constexpr (engine::browser::IN_BROWSER) {
        // The page has mounted the data folder and preloaded the assets and ICU's data.
        if (options.DataDir.empty()) options.DataDir = engine::browser::DATA_FOLDER;
        if (options.AssetsDir.empty()) options.AssetsDir = engine::browser::ASSETS_FOLDER;
        engine::browser::PrepareIcu();
        engine::browser::PrepareEngine();
        // No threads in the page: each save is written at once, then handed to IndexedDB.
        setup.Prefs.Mode = engine::FlushMode::Synchronous;
        // The page's files live in memory: IndexedDB's write-back is what makes a save last.
        setup.Prefs.Durability = engine::Durability::NoFsync;
        setup.Prefs.AfterWrite = [] { engine::browser::PersistDataFolder(); };
    }
    if (!app::PrepareFolders(options, setup, error)) {
        std::fprintf(stderr, "ghost-pairs: %s\n", error.c_str());
        return 1;
    }
    setup.Seed = options.Seed;
    // The browser's storage belongs to the page, which has no lock files to guard it with.
    setup.Folder = engine::browser::IN_BROWSER ? engine::DataFolderUse::Shared
                                               : engine::DataFolderUse::Exclusive;
    setup.OtherFiles = {UITemplate::ScreenshotShare::FILE_NAME};
    auto services = std::make_unique<engine::PlatformServices>(setup);
    engine::PlatformServices& platform = *services;
    // A second copy on the same data folder would tear the first one's saves: it has said so in
    // the log and leaves.
    if (platform.DataFolderTaken()) return 3;
    if (!ApplyDeviceOverrides(options, platform.GetDevice())) return 2;
    app::InstallAdsSdk(options);

    if (options.Gallery) {
        app::GalleryOptions gallery;
        gallery.Headless = options.Headless;
        gallery.Screenshot = options.Screenshot;
        gallery.Frames = options.Frames;
        return app::RunGallery(gallery);
    }
    const int code = app::RunGame(options);
    // In the browser the game goes on in the page's frames after main returns, with these.
    if constexpr (engine::browser::IN_BROWSER) services.release();
    return code;
}
