#pragma once
// Draws a sprite (or plain colour) over its rect: stretched (Simple), nine-sliced with the
// sprite's borders kept at their size (Sliced, for rounded buttons and panels), or partly
// filled as a pie from an edge (Filled, radial 360°, for score circles). The colour tints it.

#include <memory>

#include "engine/image/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Radial360 };
    // Where a radial fill starts.
    enum class Origin360 { Bottom, Right, Top, Left };

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return _type; }
    void SetType(Type t) { Set(_type, t); }
    // Simple and filled images keep the sprite's aspect, centred on the pivot.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { Set(_preserveAspect, on); }
    // Sliced images: draw the middle cell too.
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool on) { Set(_fillCenter, on); }
    // Sliced borders are divided by this (2 draws them half as wide).
    float PixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float m) { Set(_ppuMultiplier, m > 0 ? m : 1.0f); }

    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { Set(_fillMethod, m); }
    Origin360 FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(Origin360 o) { Set(_fillOrigin, o); }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on) { Set(_fillClockwise, on); }
    // Fraction of the full turn shown; clamped to [0, 1].
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { Set(_fillAmount, Clamp01(amount)); }

    // Canvas units per sprite pixel: 100 / pixels per unit.
    float PixelsToUnits() const;

    std::shared_ptr<Texture> MainTexture() const override;

    // The sprite's size in canvas units; no opinion without a sprite.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    ~Image() override;

protected:
    void OnPopulateMesh(Mesh& mesh) override;
    // Counts the image among those that show its picture while it is live.
    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetVerticesDirty();
    }
    // The rect to draw in, narrowed to the sprite's aspect when asked.
    Rect DrawRect() const;
    void SpriteUV(float& u0, float& v0, float& u1, float& v1) const;
    void AddSimple(Mesh& mesh, Rect r) const;
    void AddSliced(Mesh& mesh, Rect r) const;
    void AddRadial(Mesh& mesh, Rect r) const;

    void View(Texture::ViewerGone gone);
    std::shared_ptr<Sprite> _sprite;
    // The texture this image counts itself a viewer of (while it is live).
    std::shared_ptr<Texture> _viewed;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    float _ppuMultiplier = 1;
    FillMethod _fillMethod = FillMethod::Radial360;
    Origin360 _fillOrigin = Origin360::Bottom;
    bool _fillClockwise = true;
    float _fillAmount = 1;
};

}  // namespace engine
