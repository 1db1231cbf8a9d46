#pragma once
// The desktop ads SDK: ads that load after a short real-time latency (or fail, when asked to),
// a banner at the bottom of the screen, an interstitial and a rewarded "video" with a countdown
// that grants its reward only when watched to the end. Every callback is queued and delivered
// by a pump component on the main loop, on a frame after the call that caused it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "services/ads/AdsSdk.h"

namespace ads {

class DemoAdsPump;
class DemoAdsSdk;
class DemoBannerView;
class DemoFullScreenAd;

// How an ad object reaches its SDK: empty once the SDK is gone, so a kept ad object goes quiet.
class DemoSdkLink {
public:
    DemoSdkLink() = default;
    DemoSdkLink(DemoAdsSdk* sdk, std::weak_ptr<bool> alive) : _sdk(sdk), _alive(std::move(alive)) {}
    DemoAdsSdk* Get() const { return _alive.expired() ? nullptr : _sdk; }

private:
    DemoAdsSdk* _sdk = nullptr;
    std::weak_ptr<bool> _alive;
};

struct DemoAdsSettings {
    double LoadLatency = 0.8;       // real seconds from a load request to its answer
    bool FailLoads = false;         // every load fails (the --ads-fail option)
    double RewardedDuration = 5.0;  // real seconds the rewarded video runs
    Reward RewardGranted{"reveal", 1};
    bool DrawView = true;  // draw the ads on screen (DemoAdsView)
};

// Error codes the demo reports.
inline constexpr int DEMO_ERROR_NO_FILL = 3;
inline constexpr int DEMO_ERROR_NOT_READY = 4;
inline constexpr int DEMO_ERROR_ALREADY_SHOWING = 5;

enum class FullScreenKind { None, Interstitial, Rewarded };

// What the overlay shows while a full-screen ad is open.
struct FullScreenState {
    FullScreenKind Kind = FullScreenKind::None;
    std::string AdUnitId;
    double Elapsed = 0;   // real seconds since it opened
    double Duration = 0;  // 0 for the interstitial, which can be closed at once
    bool Finished() const { return Elapsed >= Duration; }
    double Remaining() const { return Elapsed >= Duration ? 0 : Duration - Elapsed; }
};

class DemoAdsSdk : public AdsSdk {
public:
    explicit DemoAdsSdk(DemoAdsSettings settings = {});
    ~DemoAdsSdk() override;

    void Initialize(InitializationCallback completion) override;
    RequestConfiguration GetRequestConfiguration() const override { return _configuration; }
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    // Shows the consent dialog (DemoAdsView) until the player answers.
    void RequestConsent(ConsentCallback answered) override;

    DemoAdsSettings& Settings() { return _settings; }

    // ---- the consent dialog ----
    // The dialog is up: consent was requested and nothing answered it yet (the settings' switch
    // answers it too).
    bool AskingConsent() const;
    // The player's answer: stored (and written to disk) under the consent key, the dialog
    // closes and the game hears of it on a later frame.
    void AnswerConsent(bool personalised);

    // ---- what the view draws and what its buttons do ----
    // The unit id of the banner on screen (loaded, shown, not destroyed), or empty.
    std::string VisibleBannerUnitId() const;
    // The shown banner was asked for without personalisation.
    bool VisibleBannerNonPersonalized() const;
    FullScreenState Showing() const;
    // The overlay's close button: closes the open full-screen ad, granting no reward before
    // the video has finished.
    void CloseFullScreen();
    // The player taps the visible banner.
    void ClickBanner();

    // ---- for the ad objects ----
    // Runs `callback` on the main loop once `delay` real seconds have passed, unless `owner`
    // is gone by then (an ad object that was dropped raises nothing).
    void Post(double delay, std::weak_ptr<const void> owner, std::function<void()> callback);
    // Opens `ad` as the full-screen ad; false when another one is open.
    bool OpenFullScreen(const std::shared_ptr<DemoFullScreenAd>& ad);
    // Delivers the callbacks that are due and moves the open video on. Called by the pump once
    // a frame; callbacks posted while delivering wait for a later frame.
    void Tick();
    // Real seconds until Tick has something to do: 0 while a video plays, infinity when idle.
    double SecondsUntilNextTick() const;

    // The root object the SDK keeps its pump and view on.
    static constexpr const char* HOST = "DemoAds";
    // The delay every callback has at least: one frame.
    static constexpr double NEXT_FRAME = 0;

private:
    struct Pending {
        double Due;
        std::weak_ptr<const void> Owner;
        bool Owned;
        std::function<void()> Callback;
    };

    void EnsurePump();
    DemoSdkLink Link() { return DemoSdkLink(this, _alive); }

    DemoAdsSettings _settings;
    RequestConfiguration _configuration;
    bool _askingConsent = false;
    ConsentCallback _consentAnswered;
    std::vector<Pending> _queue;
    double _lastTick = -1;
    std::vector<std::weak_ptr<DemoBannerView>> _banners;
    std::shared_ptr<DemoFullScreenAd> _showing;
    double _showingElapsed = 0;
    engine::Ref<DemoAdsPump> _pump;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace ads
