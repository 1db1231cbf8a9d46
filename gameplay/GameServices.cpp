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

std::shared_ptr<engine::Sprite> LoadCardPicture(const std::string& name) {
    const std::string path = "icons/" + name;
    return Loader() ? Loader()(path) : nullptr;
}

PictureLoader SetPictureLoader(PictureLoader loader) {
    PictureLoader previous = std::move(Loader());
    Loader() = std::move(loader);
    return previous;
}

}  // namespace game_services
