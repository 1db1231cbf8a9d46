#pragma once
// What the controller asks of the app's services: the banner and the rewarded video of the ads
// service, and the card pictures loadable by name.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Connection.h"

namespace engine {
class Sprite;
}
class GameController;

namespace game_services {

void ShowBannerAd();
bool IsRewardedAdReady();
void ShowRewardedAd();
// Makes the controller hear every completion of a rewarded video, until the connection ends.
engine::Connection ConnectAdCompleted(GameController* controller);

// The sprite resource at `path` ("sprites/ghost"); null when it cannot be loaded.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
// The picture resource "icons/" + name; null when it cannot be loaded.
std::shared_ptr<engine::Sprite> LoadCardPicture(const std::string& name);
// A picture named `name` that shows it could not be loaded: a crossed-out grey tile.
std::shared_ptr<engine::Sprite> PlaceholderPicture(const std::string& name);
using PictureLoader = std::function<std::shared_ptr<engine::Sprite>(const std::string& path)>;
// Installs how pictures are loaded by resource path; returns the previous loader.
PictureLoader SetPictureLoader(PictureLoader loader);

}  // namespace game_services
