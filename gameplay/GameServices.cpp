/*
 * Passes ad requests on to the ad manager and picture requests to one replaceable loader function.
 * A card picture goes from LoadCardPicture through LoadSprite to that loader, while
 * PlaceholderPicture draws its own pixels and needs no loader.
 */
#include "gameplay/GameServices.h"

#include <cstdlib>

#include "engine/image/Sprite.h"
#include "gameplay/GameController.h"
#include "services/AdManager.h"

namespace game_services {

namespace {
// A local static is built on first use, so start-up order does not matter. It begins empty, and
// calling an empty std::function throws, hence the test in LoadSprite.
PictureLoader& Loader() {
    static PictureLoader loader;
    return loader;
}
}  // namespace

void ShowBannerAd() { UITemplate::AdManager::ShowBannerAd(); }
bool IsRewardedAdReady() { return UITemplate::AdManager::IsNonSkippableAdReady(); }
void ShowRewardedAd() {
    UITemplate::AdManager::ShowNonSkippableAd(UITemplate::AdLocation::GamePlay);
}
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

std::shared_ptr<engine::Sprite> PlaceholderPicture(const std::string& name) {
    // A grey tile crossed out, the same for every picture; made once.
    static const std::shared_ptr<engine::Texture> texture = [] {
        constexpr int SIZE = 32;
        auto t = std::make_shared<engine::Texture>(SIZE, SIZE, "placeholder");
        const engine::Color fill{0.66f, 0.69f, 0.78f, 1};
        const engine::Color mark{0.35f, 0.37f, 0.53f, 1};
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const bool edge = x < 2 || y < 2 || x >= SIZE - 2 || y >= SIZE - 2;
                // Two diagonals, each up to three pixels wide: row 10 is marked at x 9 to 11 and
                // at x 20 to 22.
                const bool cross = std::abs(x - y) < 2 || std::abs(x + y - (SIZE - 1)) < 2;
                t->SetPixel(x, y, edge || cross ? mark : fill);
            }
        }
        return t;
    }();
    // Each call makes a new sprite with its own name around the one shared texture.
    return std::make_shared<engine::Sprite>(name, texture);
}

PictureLoader SetPictureLoader(PictureLoader loader) {
    PictureLoader previous = std::move(Loader());
    Loader() = std::move(loader);
    return previous;
}

}  // namespace game_services
