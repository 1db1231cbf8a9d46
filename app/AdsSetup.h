#pragma once
// Picks the ads SDK the game runs with: on the desktop, the demo SDK, failing every load when
// the command line asks for it (--ads-fail).

#include "app/Options.h"

namespace app {

void InstallAdsSdk(const Options& options);

}  // namespace app
