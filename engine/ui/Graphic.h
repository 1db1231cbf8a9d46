#pragma once
// Something a canvas draws: a colour, a mesh built in the rect's local space, an optional
// texture, and whether the pointer can hit it. The mesh is rebuilt only when marked dirty.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/image/Mesh.h"
#include "engine/image/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Graphic() = default;

    Color GetColor() const { return _color; }
    void SetColor(Color c);
    float GetAlpha() const { return _color.a; }
    void SetAlpha(float a) { SetColor(_color.WithAlpha(a)); }
    // A second colour multiplied into the mesh: controls put their state colour here, so the
    // colour the game gives the graphic is kept underneath.
    Color GetTint() const { return _tint; }
    void SetTint(Color c);
    // Colour times tint: what the mesh's vertices carry.
    Color EffectiveColor() const { return _color * _tint; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on);

    RectTransform* GetRectTransform() const;
    // The nearest canvas up the hierarchy.
    Canvas* GetCanvas() const;

    // The texture the mesh samples; the white texture when nothing is set.
    virtual std::shared_ptr<Texture> MainTexture() const { return Texture::White(); }

    // Virtual so that a label can also refresh what it places over its mesh.
    virtual void SetVerticesDirty();
    void SetLayoutDirty();
    bool IsVerticesDirty() const { return _verticesDirty; }
    bool IsLayoutDirty() const { return _layoutDirty; }
    void ClearLayoutDirty() { _layoutDirty = false; }

    // The mesh, rebuilt first when it is dirty or the rect changed size.
    const Mesh& GetMesh();
    void Rebuild();
    // Changes with every rebuild of the mesh (serials are never reused, so another graphic never
    // repeats one).
    uint64_t MeshSerial() const { return _meshSerial; }

    // Live graphics, in the order they were enabled.
    static const std::vector<Graphic*>& All();

    // Whether a pointer at this screen point is inside the graphic's rect: the test the
    // raycaster makes, once per object, as it walks a canvas down.
    bool IsRaycastLocationValid(Vector2 screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Fills the mesh; the default is one quad over the rect in the graphic's colour.
    virtual void OnPopulateMesh(Mesh& mesh);

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
    bool _verticesDirty = true;
    bool _layoutDirty = true;
    Mesh _mesh;
    uint64_t _meshSerial = 0;
    uint64_t _checkedChain = 0;  // the chain's serials when the rect was last compared
    Rect _builtRect{};
};

}  // namespace engine
