#include "engine/ui/Graphic.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Service.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VertexHelper::Clear() {
    m_verts.clear();
    m_indices.clear();
}

void VertexHelper::AddTriangle(int32_t a, int32_t b, int32_t c) {
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    // In two pieces rather than ten: a text's rebuild adds a quad per character.
    const int32_t start = currentVertCount();
    m_verts.insert(m_verts.end(), std::begin(quad), std::end(quad));
    const int32_t triangles[6] = {start, start + 1, start + 2, start + 2, start + 3, start};
    m_indices.insert(m_indices.end(), std::begin(triangles), std::end(triangles));
}

void VertexHelper::PopulateUIVertex(UIVertex& v, int32_t i) const {
    if (i < 0 || i >= currentVertCount()) {
        v = UIVertex{};
        return;
    }
    v = m_verts[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& v, int32_t i) {
    if (i < 0 || i >= currentVertCount()) return;
    m_verts[static_cast<size_t>(i)] = v;
}

namespace {

struct DirtyGraphics : EngineService {
    std::vector<Ref<Graphic>> list;
    std::vector<Ref<Graphic>> walking;  // the list being rebuilt; kept for its room
    bool walkingNow = false;
};

DirtyGraphics* Dirty() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<DirtyGraphics>() : nullptr;
}

}  // namespace

Graphic::Graphic() = default;
Graphic::Graphic(const Graphic& other)
    : MonoBehaviour(other), color(other.color), raycastTarget(other.raycastTarget), material(other.material) {}
Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* r = m_rect.Get()) return r;
    GameObject* go = gameObject();
    RectTransform* r = go ? go->GetComponent<RectTransform>() : nullptr;
    m_rect = Ref<RectTransform>(r);
    return r;
}

Canvas* Graphic::canvas() const {
    GameObject* go = gameObject();
    return go ? go->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::SetVerticesDirty() {
    m_dirty = true;
    // One switched off keeps its mark and is queued when switched on (which marks it again), or
    // rebuilt when read: the pooled bars and labels a battle updates while hidden wait in no list.
    if (m_queued || !isActiveAndEnabled()) return;
    if (DirtyGraphics* d = Dirty()) {
        d->list.emplace_back(this);
        m_queued = true;
    }
}

void Graphic::SetLayoutDirty() {
    // Only what a layout reads marks it: a label changing every frame inside a row of fixed cells
    // would otherwise lay the whole row out again every frame. One marked already (the engine
    // marks an object whose component is switched on or off, and no pass clears what lies outside
    // every layout) has nothing to ask.
    RectTransform* rt = rectTransform();
    if (!rt || rt->transform()->layoutChangedHere()) return;
    if (LayoutRebuilder::ReadsPreferredSize(gameObject())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Graphic::OnEnable() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
    SetAllDirty();
}

void Graphic::OnDisable() { SetLayoutDirty(); }

void Graphic::Rebuild() {
    if (!m_dirty) return;
    m_dirty = false;
    m_vh.Clear();
    OnPopulateMesh(m_vh);
}

const VertexHelper& Graphic::geometry() {
    Rebuild();
    return m_vh;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const UIVertex quad[4] = {{{r.xMin(), r.yMax(), 0}, color, {0, 1}},
                              {{r.xMax(), r.yMax(), 0}, color, {1, 1}},
                              {{r.xMax(), r.yMin(), 0}, color, {1, 0}},
                              {{r.xMin(), r.yMin(), 0}, color, {0, 0}}};
    vh.AddUIVertexQuad(quad);
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera)) return false;
    return PassesMasks(gameObject(), screenPoint, eventCamera);
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) {
    color.a = alpha;
    SetVerticesDirty();
}

void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
    const float a = color.a;
    color = target;
    if (!useAlpha) color.a = a;
    SetVerticesDirty();
}

void Graphic::RebuildDirty() {
    DirtyGraphics* d = Dirty();
    if (!d) return;
    if (d->list.empty()) return;
    // A rebuild may mark others (a rich text making its pictures): they go in the next list. The
    // two lists trade places, so that neither is made anew each frame; a pass inside a rebuild
    // (a graphic that asks for the canvases' update) walks a list of its own.
    std::vector<Ref<Graphic>> own;
    const bool nested = d->walkingNow;
    std::vector<Ref<Graphic>>& walking = nested ? own : d->walking;
    std::swap(d->list, walking);
    d->walkingNow = true;
    for (size_t i = 0; i < walking.size(); ++i) {
        if (Graphic* g = walking[i].Get()) {
            g->m_queued = false;
            if (g->isActiveAndEnabled()) g->Rebuild();
        }
    }
    walking.clear();
    d->walkingNow = nested;
    // Those left inactive keep their mark and rebuild when read.
}

bool PassesMasks(const GameObject* go, Vector2 screenPoint, const Camera* eventCamera) {
    for (const Transform* t = go ? go->transform()->parent() : nullptr; t; t = t->parent()) {
        const GameObject* m = t->gameObject();
        bool masks = false;
        if (auto* mask = m->GetComponent<Mask>(); mask && mask->enabled()) masks = true;
        if (auto* mask2 = m->GetComponent<RectMask2D>(); mask2 && mask2->enabled()) masks = true;
        if (!masks) continue;
        const auto* rt = m->GetComponent<RectTransform>();
        if (rt && !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera)) return false;
    }
    return true;
}

}  // namespace engine
