#pragma once
// The frame of a card: the rounded frame picture tinted by the card's state, or, while it
// carries the empty-place colour, a dashed rounded outline instead, so an empty place differs
// from a card in shape as well as in colour.

#include "engine/ui/Image.h"

namespace app {

class CardFrame : public engine::Image {
public:
    // The colour that marks an empty place; the outline is drawn in it.
    engine::Color EmptyColor;
    // The outline's corner radius, line width, dash and gap, as fractions of the shorter side.
    float CornerRadius = 28.0f / 192;
    float LineWidth = 0.035f;
    float DashLength = 0.11f;
    float GapLength = 0.065f;

    // Whether the dashed outline is shown instead of the frame picture.
    bool ShowsOutline() const { return GetColor() == EmptyColor; }
    // The number of dashes around the rect the outline fills.
    int DashCount(engine::Rect r) const;

    std::shared_ptr<engine::Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(engine::Mesh& mesh) override;

private:
    void AddOutline(engine::Mesh& mesh, engine::Rect r) const;
};

}  // namespace app
