#pragma once
// Something drawn on a canvas: a colour, a material, whether it takes UI rays, and its geometry
// (quads of vertices in the element's local space), rebuilt when marked dirty. Headless nothing is
// drawn: the geometry is kept so that tests and widgets (rich text, pictures placed over
// characters) can read it. Rebuilds of dirty graphics run after LateUpdate, or at once through
// Rebuild or the first read of the geometry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Material.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv0;
};

// The geometry being built: vertices and triangles (three vertex indices each).
class VertexHelper {
public:
    int32_t currentVertCount() const { return static_cast<int32_t>(m_verts.size()); }
    int32_t currentIndexCount() const { return static_cast<int32_t>(m_indices.size()); }
    void Clear();
    void AddVert(const UIVertex& v) { m_verts.push_back(v); }
    void AddVert(Vector3 position, Color color, Vector2 uv) { m_verts.push_back({position, color, uv}); }
    void AddTriangle(int32_t a, int32_t b, int32_t c);
    // Four vertices (in order) and their two triangles.
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    // Reads or writes vertex i; an index out of range reads a default vertex and writes nothing.
    void PopulateUIVertex(UIVertex& v, int32_t i) const;
    void SetUIVertex(const UIVertex& v, int32_t i);
    const std::vector<UIVertex>& vertices() const { return m_verts; }
    const std::vector<int32_t>& indices() const { return m_indices; }

private:
    std::vector<UIVertex> m_verts;
    std::vector<int32_t> m_indices;
};

class Graphic : public MonoBehaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // nullptr: the default UI material

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The geometry after any pending rebuild.
    const VertexHelper& geometry();
    // Marks for a rebuild after LateUpdate.
    virtual void SetVerticesDirty();
    void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }
    bool verticesDirty() const { return m_dirty; }
    // Rebuilds the geometry now when marked.
    void Rebuild();
    // Whether a screen point (seen through the camera) falls on it; the rectangle by default.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;
    // Headless colour changes are immediate.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);

    // Every graphic alive in the engine, in no particular order (the rebuild pass walks it).
    static void RebuildDirty();

protected:
    Graphic();
    Graphic(const Graphic& other);
    ~Graphic() override;
    // Fills the geometry; the default is one quad over the rectangle in `color`.
    virtual void OnPopulateMesh(VertexHelper& vh);
    void OnEnable() override;
    void OnDisable() override;

private:
    VertexHelper m_vh;
    bool m_dirty = true;
    bool m_queued = false;              // in the rebuild list
    mutable Ref<RectTransform> m_rect;  // its object's rectangle, once found
};

// Hides what lies outside its rectangle from the UI ray cast (and, drawn, from view): a Mask
// needs a graphic on its object, a RectMask2D only the rectangle.
class Mask : public MonoBehaviour {
public:
    Mask() = default;
    Mask(const Mask&) = default;
    bool showMaskGraphic = true;
};

class RectMask2D : public MonoBehaviour {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
};

// True when the screen point is inside every active mask from the object up.
bool PassesMasks(const GameObject* go, Vector2 screenPoint, const Camera* eventCamera);

}  // namespace engine
