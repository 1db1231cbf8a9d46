#include "gameplay/GameServices.h"

#include "engine/ui/Sprite.h"
#include "gameplay/GameController.h"
#include "services/AdManager.h"

namespace game_services {

namespace {
PictureLoader& Loader() {
    static PictureLoader loader;
    return loader;
}
}  // namespace

void ShowBannerAd() { UITemplate::AdManager::ShowBannerAd(); }
bool IsRewardedAdReady() { return UITemplate::AdManager::IsNonSkippableAdReady(); }
void ShowRewardedAd() { UITemplate::AdManager::ShowNonSkippableAd(UITemplate::AdLocation::GamePlay); }
engine::Connection ConnectAdCompleted(GameController* controller) {
    return UITemplate::AdManager::NonSkippableAdCompleted.Connect(
        controller, &GameController::AdManagerOnNonSkippableAdCompleted);
}

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    return Loader() ? Loader()(path) : nullptr;
}

std::shared_ptr<engine::Sprite> LoadCardPicture(const std::string& name) {
    return LoadSprite("icons/" + name);
}

PictureLoader SetPictureLoader(PictureLoader loader) {
    PictureLoader previous = std::move(Loader());
    Loader() = std::move(loader);
    return previous;
}

}  // namespace game_services
