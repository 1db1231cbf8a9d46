/*
 * Simulates an ads SDK on the real-time clock. Ad objects and the SDK's own answers go into one
 * queue through Post; the pump calls Tick, which moves the open full-screen ad on and then
 * delivers what is due. The pump is created on demand and needs a current scene. A shared token
 * tells the ad objects, and Tick itself, when the SDK has been destroyed.
 */
#include "services/ads/DemoAdsSdk.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "services/GameScores.h"
#include "services/ads/DemoAdsPump.h"
#include "services/ads/DemoAdsView.h"
#include "services/ads/DemoBannerView.h"
#include "services/ads/DemoInterstitialAd.h"
#include "services/ads/DemoRewardedAd.h"

namespace ads {
namespace {
// A stalled window does not skip the video: one frame moves it on by at most this much.
constexpr double MAX_VIDEO_STEP = 1.0 / 3.0;
}  // namespace

DemoAdsSdk::DemoAdsSdk(DemoAdsSettings settings) : _settings(std::move(settings)) {}

DemoAdsSdk::~DemoAdsSdk() {
    // The token goes first, so links held by ad objects already return null during the rest of the
    // teardown.
    _alive.reset();
    if (DemoAdsPump* pump = _pump.Get()) {
        pump->Detach();
        engine::Destroy(pump->GetGameObject());
    }
}

void DemoAdsSdk::Initialize(InitializationCallback completion) {
    if (!completion) return;
    Post(NEXT_FRAME, {},
         [completion = std::move(completion)] { completion(InitializationStatus{true}); });
}

void DemoAdsSdk::RequestConsent(ConsentCallback answered) {
    // A new request replaces an answer callback that is still waiting.
    _consentAnswered = std::move(answered);
    _askingConsent = true;
    EnsurePump();
}

bool DemoAdsSdk::AskingConsent() const {
    // A stored consent key ends the question whoever wrote it. Without preferences, only the flag
    // decides.
    return _askingConsent &&
           !(engine::PlayerPrefs::HasCurrent() &&
             engine::PlayerPrefs::Current().HasKey(UITemplate::GameScores::IS_PERSONALIZED));
}

void DemoAdsSdk::AnswerConsent(bool personalised) {
    if (!AskingConsent()) return;
    _askingConsent = false;
    // The answer is saved before the callback is posted, so the game can already read it from the
    // preferences when the callback runs.
    if (engine::PlayerPrefs::HasCurrent()) {
        engine::PlayerPrefs& prefs = engine::PlayerPrefs::Current();
        prefs.SetInt(UITemplate::GameScores::IS_PERSONALIZED, personalised ? 1 : 0);
        prefs.Save();
    }
    if (ConsentCallback answered = std::move(_consentAnswered))
        Post(NEXT_FRAME, {}, [answered, personalised] { answered(personalised); });
}

void DemoAdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    _configuration = configuration;
}

std::shared_ptr<BannerView> DemoAdsSdk::CreateBannerView(const std::string& adUnitId, AdSize,
                                                         AdPosition position) {
    auto banner = std::make_shared<DemoBannerView>(Link(), adUnitId, position);
    // The list holds weak references, so the caller owns the banner. Clearing dead entries here
    // keeps the list from growing with each banner dropped.
    std::erase_if(_banners, [](const auto& b) { return b.expired(); });
    _banners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> DemoAdsSdk::CreateInterstitialAd(const std::string& adUnitId) {
    return std::make_shared<DemoInterstitialAd>(Link(), adUnitId);
}

std::shared_ptr<RewardedAd> DemoAdsSdk::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_shared<DemoRewardedAd>(Link(), adUnitId);
}

std::string DemoAdsSdk::VisibleBannerUnitId() const {
    // The first visible banner in creation order wins. VisibleBannerNonPersonalized and
    // ClickBanner search the same way, so label and click concern the same banner.
    for (const auto& weak : _banners) {
        if (auto banner = weak.lock(); banner && banner->IsVisible()) return banner->AdUnitId();
    }
    return {};
}

bool DemoAdsSdk::VisibleBannerNonPersonalized() const {
    for (const auto& weak : _banners) {
        if (auto banner = weak.lock(); banner && banner->IsVisible())
            return banner->NonPersonalized();
    }
    return false;
}

FullScreenState DemoAdsSdk::Showing() const {
    if (!_showing) return {};
    return FullScreenState{_showing->Kind(), _showing->UnitId(), _showingElapsed,
                           _showing->Duration()};
}

bool DemoAdsSdk::OpenFullScreen(const std::shared_ptr<DemoFullScreenAd>& ad) {
    if (_showing) return false;
    // The shared pointer keeps the ad alive while it is open, even if the game drops its own.
    _showing = ad;
    _showingElapsed = 0;
    EnsurePump();
    return true;
}

void DemoAdsSdk::CloseFullScreen() {
    if (!_showing) return;
    // Keep it alive until its closed callback has been posted.
    std::shared_ptr<DemoFullScreenAd> closing = std::move(_showing);
    // The slot is free before Closed runs, so Showing already reports nothing open by then.
    _showing.reset();
    // True means watched to the end: a 5 second video closed after 3 seconds passes false, while a
    // duration of 0 passes true at once.
    closing->Closed(_showingElapsed >= closing->Duration());
}

void DemoAdsSdk::ClickBanner() {
    for (const auto& weak : _banners) {
        if (auto banner = weak.lock(); banner && banner->IsVisible()) return banner->Click();
    }
}

void DemoAdsSdk::Post(double delay, std::weak_ptr<const void> owner,
                      std::function<void()> callback) {
    // Without an owner the callback is always delivered.
    const bool owned = !owner.expired();
    // Owned is recorded now because at delivery an owner that has died and one never given look
    // alike. A negative delay counts as zero.
    _queue.push_back(Pending{engine::Time::RealtimeSinceStartup() + std::max(0.0, delay),
                             std::move(owner), owned, std::move(callback)});
    EnsurePump();
}

void DemoAdsSdk::Tick() {
    const double now = engine::Time::RealtimeSinceStartup();
    if (_showing) {
        // The first tick has no earlier time to measure from and adds nothing. After a 2 second
        // stall the video moves on by only a third of a second.
        const double step = _lastTick < 0 ? 0 : std::clamp(now - _lastTick, 0.0, MAX_VIDEO_STEP);
        // Comparing before and after the step makes Finished run once, on the tick that crosses
        // the end. An ad with duration 0 counts as finished from the start, so it is not called
        // there.
        const bool wasFinished = _showingElapsed >= _showing->Duration();
        _showingElapsed += step;
        if (!wasFinished && _showingElapsed >= _showing->Duration()) _showing->Finished();
    }
    _lastTick = now;

    // What is due now is taken out first, so callbacks posted while delivering wait for a
    // later frame.
    std::vector<Pending> due;
    // Delivering from a separate list also matters because a callback may call Post, which can
    // reallocate the queue.
    std::erase_if(_queue, [&](Pending& p) {
        if (p.Due > now) return false;
        due.push_back(std::move(p));
        return true;
    });
    // A local copy, because a callback may destroy this object; after that, no member may be
    // touched.
    const std::weak_ptr<bool> alive = _alive;
    for (Pending& p : due) {
        // Holds the ad object until its callback returns, even if the callback drops the last
        // other reference.
        std::shared_ptr<const void> keep = p.Owner.lock();
        if (p.Owned && !keep) continue;  // the ad object was dropped
        // An exception in one callback is logged, and the remaining ones are still delivered.
        try {
            p.Callback();
        } catch (const std::exception& e) {
            engine::Log::Error("Exception in an ads callback: ", e.what());
        }
        if (alive.expired()) return;  // a callback replaced the SDK
    }
}

// The pump uses this to request its next frame. With entries due in 0.8 and 0.3 seconds the result
// is 0.3; an overdue one gives 0.
double DemoAdsSdk::SecondsUntilNextTick() const {
    if (_showing) return 0;
    double soonest = std::numeric_limits<double>::infinity();
    const double now = engine::Time::RealtimeSinceStartup();
    for (const Pending& p : _queue) soonest = std::min(soonest, std::max(0.0, p.Due - now));
    return soonest;
}

void DemoAdsSdk::EnsurePump() {
    // Without a scene nothing is created. Queued callbacks stay until a later Post, OpenFullScreen
    // or RequestConsent tries again.
    if (_pump || !engine::Scene::Current()) return;
    engine::GameObject* host = engine::GameObject::CreateWith<engine::RectTransform>(HOST);
    engine::DontDestroyOnLoad(host);
    // The pump must be on the host before the view, whose Awake looks it up there.
    _pump = host->AddComponent<DemoAdsPump>(this);
    if (_settings.DrawView) host->AddComponent<DemoAdsView>();
}

}  // namespace ads
