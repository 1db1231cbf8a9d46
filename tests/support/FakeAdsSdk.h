#pragma once
// A controllable ads SDK for tests: it records every request and raises the ad callbacks only
// when the test says so (complete or fail a load, open, reward, close), synchronously.

#include <memory>
#include <string>
#include <vector>

#include "services/ads/AdsSdk.h"

namespace testing_support {

// What every fake ad object records, and the controls a test drives it with.
template <typename Ad>
class FakeAd : public Ad {
public:
    using Journal = std::shared_ptr<std::vector<std::string>>;
    FakeAd(std::string adUnitId, Journal journal)
        : _adUnitId(std::move(adUnitId)), _journal(std::move(journal)) {}

    void LoadAd(const ads::AdRequest& request) override {
        ++LoadRequests;
        LastRequest = request;
        Note("load");
    }
    void Show() override {
        ++ShowCalls;
        Note("show");
    }
    bool IsLoaded() const override { return Loaded; }
    const std::string& AdUnitId() const override { return _adUnitId; }

    // The SDK answers the last load.
    void CompleteLoad() {
        Loaded = true;
        this->OnAdLoaded.Raise();
    }
    void FailLoad(int code = 3, std::string message = "No fill") {
        Loaded = false;
        this->OnAdFailedToLoad.Raise(ads::AdError{code, std::move(message)});
    }
    void Open() { this->OnAdOpening.Raise(); }
    void Close() { this->OnAdClosed.Raise(); }

    int LoadRequests = 0;
    ads::AdRequest LastRequest;
    int ShowCalls = 0;
    bool Loaded = false;

protected:
    void Note(const char* what) {
        if (_journal) _journal->push_back(std::string(what) + " " + _adUnitId);
    }

private:
    std::string _adUnitId;
    Journal _journal;
};

class FakeBannerView : public FakeAd<ads::BannerView> {
public:
    FakeBannerView(std::string id, ads::AdSize size, ads::AdPosition position, Journal journal)
        : FakeAd(std::move(id), std::move(journal)), Size(size), Position(position) {}
    void Hide() override {
        ++HideCalls;
        Note("hide");
    }
    void Destroy() override {
        ++DestroyCalls;
        Loaded = false;
        Note("destroy");
    }
    void LeaveApplication() { OnAdLeavingApplication.Raise(); }

    ads::AdSize Size;
    ads::AdPosition Position;
    int HideCalls = 0;
    int DestroyCalls = 0;
};

class FakeInterstitialAd : public FakeAd<ads::InterstitialAd> {
public:
    using FakeAd::FakeAd;
    void Destroy() override {
        ++DestroyCalls;
        Note("destroy");
    }
    void LeaveApplication() { OnAdLeavingApplication.Raise(); }
    int DestroyCalls = 0;
};

class FakeRewardedAd : public FakeAd<ads::RewardedAd> {
public:
    using FakeAd::FakeAd;
    void EarnReward() { OnUserEarnedReward.Raise(ads::Reward{"reveal", 1}); }
    void FailShow() { OnAdFailedToShow.Raise(ads::AdError{4, "Not ready"}); }
    // Opening, the reward, closing: a video watched to the end.
    void WatchToEnd() {
        Open();
        EarnReward();
        Close();
    }
};

class FakeAdsSdk : public ads::AdsSdk {
public:
    void Initialize(InitializationCallback completion) override {
        ++InitializeCalls;
        Note("initialize");
        Completion = std::move(completion);
    }
    ads::RequestConfiguration GetRequestConfiguration() const override { return Configuration; }
    void SetRequestConfiguration(const ads::RequestConfiguration& configuration) override {
        Configuration = configuration;
        ++ConfigurationSets;
        Note("configure");
    }
    std::shared_ptr<ads::BannerView> CreateBannerView(const std::string& id, ads::AdSize size,
                                                      ads::AdPosition position) override;
    std::shared_ptr<ads::InterstitialAd> CreateInterstitialAd(const std::string& id) override;
    std::shared_ptr<ads::RewardedAd> CreateRewardedAd(const std::string& id) override;
    // Holds the callback; the test answers for the player through it.
    void RequestConsent(ConsentCallback answered) override {
        ++ConsentRequests;
        Note("request consent");
        ConsentAnswered = std::move(answered);
    }

    // The most recently created ad of each kind (null when none).
    FakeBannerView* Banner() const { return Banners.empty() ? nullptr : Banners.back().get(); }
    FakeInterstitialAd* Interstitial() const {
        return Interstitials.empty() ? nullptr : Interstitials.back().get();
    }
    FakeRewardedAd* Rewarded() const {
        return Rewardeds.empty() ? nullptr : Rewardeds.back().get();
    }

    int InitializeCalls = 0;
    int ConfigurationSets = 0;
    int ConsentRequests = 0;
    InitializationCallback Completion;
    ConsentCallback ConsentAnswered;
    ads::RequestConfiguration Configuration;
    std::vector<std::shared_ptr<FakeBannerView>> Banners;
    std::vector<std::shared_ptr<FakeInterstitialAd>> Interstitials;
    std::vector<std::shared_ptr<FakeRewardedAd>> Rewardeds;
    // Every call in order: "initialize", "configure", "create banner ID", "load ID", "show ID"…
    const std::vector<std::string>& Journal() const { return *_journal; }
    void Note(std::string line) { _journal->push_back(std::move(line)); }

private:
    std::shared_ptr<std::vector<std::string>> _journal =
        std::make_shared<std::vector<std::string>>();
};

// Installs a fresh fake as the current SDK for its lifetime, then puts back the previous one.
class FakeAdsScope {
public:
    FakeAdsScope();
    ~FakeAdsScope();
    FakeAdsScope(const FakeAdsScope&) = delete;
    FakeAdsScope& operator=(const FakeAdsScope&) = delete;
    FakeAdsSdk& Sdk() { return *_fake; }

private:
    FakeAdsSdk* _fake;
    std::unique_ptr<ads::AdsSdk> _previous;
};

}  // namespace testing_support
