#pragma once
// A vertical colour gradient over the whole rect: the evening sky behind every screen.

#include "engine/ui/Graphic.h"

namespace app {

class Gradient : public engine::Graphic {
public:
    engine::Color Top = engine::Color::FromHex(0x1B1F4B);
    engine::Color Bottom = engine::Color::FromHex(0x2E2A6E);

protected:
    void OnPopulateMesh(engine::Mesh& mesh) override;
};

}  // namespace app
