#pragma once
// The page around the game when it runs in a browser (the WebAssembly build): the frames come
// from the browser's animation frames, the data folder lives in the browser's IndexedDB, links
// open in a new tab and a shared picture is offered by the browser. On the desktop these calls
// do nothing and say so; the desktop has its own loop, files and opener.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class Engine;

namespace browser {

#ifdef __EMSCRIPTEN__
inline constexpr bool IN_BROWSER = true;
#else
inline constexpr bool IN_BROWSER = false;
#endif

// Folders of the page's file system: the data folder is mounted and read in from IndexedDB by
// the page before main runs; the assets and ICU's data are preloaded.
inline constexpr const char* DATA_FOLDER = "/data";
inline constexpr const char* ASSETS_FOLDER = "/assets";
inline constexpr const char* ICU_FOLDER = "/icu";

// Tells the page the first screen is drawn (it takes its loading indicator away).
void ShowFirstScreen();

// Points ICU at its preloaded data file; before the first line break or case rule.
void PrepareIcu();

// Fills in what the engine's rooms leave to the platform, before their first use: the fonts
// come from beside the page (fetched late for the CJK faces), and with no threads in the page
// pictures decode and the sound output closes on the frame's own thread.
void PrepareEngine();

// Writes the data folder back to IndexedDB. A call while a write-back runs makes one more
// after it, so the last change always reaches the browser's storage.
void PersistDataFolder();

// Opens the address in a new tab (the caller has checked it); a store app's address opens as
// the store's web page (WebAddressOf).
bool OpenInNewTab(const std::string& url);

// The web page of a store app's address: market://details?id=X is the Play store's
// https://play.google.com/store/apps/details?id=X, itms-apps://HOST/PATH the App Store's
// https://HOST/PATH. Any other address is given back as it is.
std::string WebAddressOf(const std::string& url);

// Whether the browser runs on an iPhone, iPad or iPod (an iPad may call itself a Mac with a
// touch screen): its store is the App Store; any other browser's is the Play store.
bool OnAppleDevice();

// Offers the picture with the text: the browser's share sheet where it has one that takes
// files, else the picture as a download and the text on the clipboard. Says which it was.
enum class PictureOffer { None, ShareSheet, Download };
PictureOffer OfferPicture(const std::string& text, const std::filesystem::path& picture);

// The browser's idea of being online.
bool Online();

// Something outside a frame changed what the screen shows (a font arrived): the frames run
// again if they had stopped for a quiet screen. SDL's events do this by themselves.
void WakeFrames();

// The page's prefers-reduced-motion.
bool PrefersReducedMotion();

// Runs the engine's frames from the browser's animation frames, skipping a frame when nothing
// moves and no input waits, and stopping the animation frames while the screen is quiet.
// `afterFrame` gets the milliseconds each frame that ran took; when the engine is asked to quit it
// is shut down and `finished` runs. Returns at once: the engine and everything it uses must outlive
// the call (main returns, the page goes on). The stack is not kept: with WebAssembly's exceptions,
// unwinding it the way emscripten's "infinite loop" does would run the destructors of what the
// frames still use.
void RunFrames(Engine& engine, std::function<void(double)> afterFrame,
               std::function<void()> finished);

}  // namespace browser
}  // namespace engine
