/*
 * Creates the fake ads and swaps the fake SDK in and out. Each creation is noted first, and the
 * new ad then shares the SDK's journal, so calls on the SDK and on its ads form one ordered list.
 */
#include "tests/support/FakeAdsSdk.h"

namespace testing_support {

std::shared_ptr<ads::BannerView> FakeAdsSdk::CreateBannerView(const std::string& id,
                                                              ads::AdSize size,
                                                              ads::AdPosition position) {
    Note("create banner " + id);
    // The list shares ownership, so a test can still inspect an ad its user has released.
    Banners.push_back(std::make_shared<FakeBannerView>(id, size, position, _journal));
    return Banners.back();
}

std::shared_ptr<ads::InterstitialAd> FakeAdsSdk::CreateInterstitialAd(const std::string& id) {
    Note("create interstitial " + id);
    Interstitials.push_back(std::make_shared<FakeInterstitialAd>(id, _journal));
    return Interstitials.back();
}

std::shared_ptr<ads::RewardedAd> FakeAdsSdk::CreateRewardedAd(const std::string& id) {
    Note("create rewarded " + id);
    Rewardeds.push_back(std::make_shared<FakeRewardedAd>(id, _journal));
    return Rewardeds.back();
}

FakeAdsScope::FakeAdsScope() {
    auto fake = std::make_unique<FakeAdsSdk>();
    // Taken before the move below leaves `fake` null.
    _fake = fake.get();
    _previous = ads::AdsSdk::SetCurrent(std::move(fake));
}

FakeAdsScope::~FakeAdsScope() { ads::AdsSdk::SetCurrent(std::move(_previous)); }

}  // namespace testing_support
