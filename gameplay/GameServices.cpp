#include "gameplay/GameServices.h"

#include "engine/ui/Sprite.h"

namespace game_services {

namespace {
PictureLoader& Loader() {
    static PictureLoader loader;
    return loader;
}
}  // namespace

// Until the ads service is part of the app, no video is ever ready and the look at the board
// is granted at once.
void ShowBannerAd() {}
bool IsRewardedAdReady() { return false; }
void ShowRewardedAd() {}
void SubscribeAdCompleted(GameController*) {}
void UnsubscribeAdCompleted(GameController*) {}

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
