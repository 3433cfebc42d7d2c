#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Service.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Where a placement's key holds the canvas's own rectangle (anchors, pivot, size): after the
// places it read, the camera's lens, the screen and scaler, and its own transform.
constexpr size_t kCameraValues = 10, kScreenValues = 9, kTransformValues = 10, kRectValues = 8;
size_t RectValuesAt(size_t placeCount, bool camera) {
    return placeCount + (camera ? kCameraValues : 0) + kScreenValues + kTransformValues;
}

void RectValues(const RectTransform& rt, float (&out)[kRectValues]) {
    float* v = out;
    for (Vector2 w : {rt.anchorMin(), rt.anchorMax(), rt.pivot(), rt.sizeDelta()}) {
        *v++ = w.x;
        *v++ = w.y;
    }
}

// Enabled canvases in the order they were enabled; layouts and geometry are rebuilt after
// LateUpdate.
struct CanvasList : EngineService {
    std::vector<Ref<Canvas>> canvases;
    void OnLateUpdate() override { Canvas::ForceUpdateCanvases(); }
};

CanvasList* List() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<CanvasList>() : nullptr;
}

}  // namespace

void Canvas::OnEnable() {
    if (CanvasList* l = List()) l->canvases.emplace_back(this);
}

void Canvas::OnDisable() {
    if (CanvasList* l = List())
        std::erase_if(l->canvases, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

bool Canvas::isRootCanvas() const {
    // Canvases above are found switched on or off alike: only the tree's shape can change it, and
    // of the shape only a canvas made or freed, or a new parent for it or one above it (units made
    // and freed elsewhere change the shape every frame).
    const uint64_t tree = Transform::TreeVersion();
    if (m_rootCheckedAt == tree) return m_root;
    const Transform* t = transform();
    if (m_rootCheckedAt == ~uint64_t{0} || m_rootCensus != s_census || t->ChangedSince(m_rootTick)) {
        const Transform* p = t->parent();
        m_root = !p || !p->gameObject()->GetComponentInParent<Canvas>();
        m_rootCensus = s_census;
        m_rootTick = Transform::ChangeClock();
    }
    m_rootCheckedAt = tree;
    return m_root;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

int32_t Canvas::renderOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    return const_cast<Canvas*>(this)->rootCanvas()->sortingOrder;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = isRootCanvas() ? this : const_cast<Canvas*>(this)->rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera.Get();
        case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.Get() : Camera::main();
    }
    return nullptr;
}

bool Canvas::PlacementKey(Placement& key) const {
    // A screen canvas at the top of its tree depends on nothing but the screen, itself, on a
    // camera what the camera shows (its place, turn, lens and part of the screen), and under a
    // parent where the parent puts it in the world.
    const Transform* parent = transform()->parent();
    const Camera* cam = nullptr;
    if (renderMode == RenderMode::ScreenSpaceCamera) {
        cam = worldCamera.Get();
        if (!cam || parent) return false;
    } else if (renderMode != RenderMode::ScreenSpaceOverlay) {
        return false;
    }
    // The components and the world places are looked up again only when the tree changed or
    // something above moved: a still screen checks its canvases without walking the tree.
    Walked& w = m_walked;
    if (w.tree != Transform::TreeVersion()) LookUpComponents();
    const RectTransform* rt = w.rt;
    if (!rt) return false;
    const Transform* ct = cam ? cam->transform() : nullptr;
    if (!w.placesValid || w.parent != parent || w.camera != ct || (parent && parent->ChangedSince(w.tick)) ||
        (ct && ct->ChangedSince(w.tick))) {
        float* pv = w.places;
        if (parent) {
            // The parent's whole placement in the world: where it takes the origin and the three axes.
            for (Vector3 at : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
                const Vector3 p = parent->TransformPoint(at);
                *pv++ = p.x;
                *pv++ = p.y;
                *pv++ = p.z;
            }
        }
        if (ct) {
            const Vector3 p = ct->position();
            const Quaternion q = ct->rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) *pv++ = f;
        }
        w.placeCount = static_cast<size_t>(pv - w.places);
        w.parent = parent;
        w.camera = ct;
        w.tick = Transform::ChangeClock();
        w.placesValid = true;
    }
    float* v = key.values;
    v = std::copy(w.places, w.places + w.placeCount, v);
    if (cam) {
        *v++ = cam->orthographic ? 1.0f : 0.0f;
        *v++ = cam->orthographicSize;
        *v++ = cam->fieldOfView;
        *v++ = cam->nearClipPlane;
        *v++ = cam->aspect();
        for (float f : {cam->rect.x, cam->rect.y, cam->rect.width, cam->rect.height}) *v++ = f;
        *v++ = planeDistance;
    }
    const CanvasScaler* scaler = w.scaler;
    const bool scaling = scaler && scaler->isActiveAndEnabled();
    *v++ = static_cast<float>(Screen::width());
    *v++ = static_cast<float>(Screen::height());
    *v++ = scaleFactor;
    *v++ = scaling ? 1.0f : 0.0f;
    *v++ = scaling ? static_cast<float>(scaler->uiScaleMode) : 0.0f;
    *v++ = scaling ? scaler->referenceResolution.x : 0.0f;
    *v++ = scaling ? scaler->referenceResolution.y : 0.0f;
    *v++ = scaling ? scaler->matchWidthOrHeight : 0.0f;
    *v++ = scaling ? scaler->scaleFactor : 0.0f;
    const Transform* t = transform();
    const Vector3 p = t->localPosition(), s = t->localScale();
    const Quaternion q = t->localRotation();
    for (float f : {p.x, p.y, p.z, s.x, s.y, s.z, q.x, q.y, q.z, q.w}) *v++ = f;
    float rect[kRectValues];
    RectValues(*rt, rect);
    v = std::copy(std::begin(rect), std::end(rect), v);
    *v++ = rt->anchoredPosition().x;
    return true;
}

void Canvas::LookUpComponents() const {
    Walked& w = m_walked;
    const GameObject* go = gameObject();
    // A component joins at the end of the list and leaves it freed: with as many as before and the
    // same last one alive there, none joined or left, so the list is the one searched before
    // (units made or freed elsewhere change the tree's shape every frame).
    const size_t count = go->componentCount();
    if (count == 0 || count != w.components || w.lastComponent.Get() != go->GetComponentAt(count - 1)) {
        w.rt = go->GetComponent<RectTransform>();
        w.scaler = go->GetComponent<CanvasScaler>();
        w.components = count;
        w.lastComponent = count > 0 ? Ref<const Component>(go->GetComponentAt(count - 1)) : nullptr;
    }
    w.tree = Transform::TreeVersion();
    w.placesValid = false;
}

Canvas::Settings Canvas::CurrentSettings() const {
    Settings s;
    s.renderMode = renderMode;
    s.planeDistance = planeDistance;
    s.scaleFactor = scaleFactor;
    if (const Camera* cam = worldCamera.Get()) {
        s.camera = cam;
        s.lens = cam->lens();
    }
    s.screenWidth = Screen::width();
    s.screenHeight = Screen::height();
    // The scaler as the last key found it: the tree has not changed when this is compared.
    if (const CanvasScaler* scaler = m_walked.scaler) {
        s.scaling = scaler->isActiveAndEnabled();
        s.scaleMode = static_cast<int32_t>(scaler->uiScaleMode);
        s.referenceWidth = scaler->referenceResolution.x;
        s.referenceHeight = scaler->referenceResolution.y;
        s.match = scaler->matchWidthOrHeight;
        s.scalerFactor = scaler->scaleFactor;
    }
    return s;
}

bool Canvas::StandsStill() {
    StillSince& still = m_still;
    if (!still.valid) return false;
    // The settings as they stand against those kept, read in place (as CurrentSettings makes them).
    const auto settingsHold = [this](const Settings& s) {
        if (!(s.renderMode == renderMode && s.planeDistance == planeDistance && s.scaleFactor == scaleFactor))
            return false;
        const Camera* cam = worldCamera.Get();
        if (s.camera != cam || !(s.lens == (cam ? cam->lens() : Camera::Lens{}))) return false;
        if (!(s.screenWidth == Screen::width() && s.screenHeight == Screen::height())) return false;
        const CanvasScaler* scaler = m_walked.scaler;
        if (!scaler)
            return !s.scaling && s.scaleMode == 0 && s.referenceWidth == 0 && s.referenceHeight == 0 && s.match == 0 &&
                   s.scalerFactor == 0;
        return s.scaling == scaler->isActiveAndEnabled() && s.scaleMode == static_cast<int32_t>(scaler->uiScaleMode) &&
               s.referenceWidth == scaler->referenceResolution.x &&
               s.referenceHeight == scaler->referenceResolution.y && s.match == scaler->matchWidthOrHeight &&
               s.scalerFactor == scaler->scaleFactor;
    };
    const uint64_t hierarchy = Transform::HierarchyVersion();
    if (still.tick == Transform::ChangeClock() && still.hierarchy == hierarchy) return settingsHold(still.settings);
    const Transform* t = transform();
    if (Walked& w = m_walked; w.tree != Transform::TreeVersion()) {
        // The tree's shape changed somewhere: the placement still stands when this canvas keeps
        // its parent, rectangle and scaler (whose switch the settings compare).
        LookUpComponents();
        if (w.rt != still.rt || t->parent() != still.parent) return false;
    }
    // A rectangle changed shape somewhere (a bar's fill, a label's size): a canvas with no
    // rectangle above it reads no rectangle but its own, which keeps the fields it was last placed
    // with.
    if (still.shape != RectTransform::ShapeClock()) {
        const RectTransform* rt = m_walked.rt;
        if (!rt || rt != still.rt || rt->parentRect() || !m_placed.valid) return false;
        // The key holds a camera's lens for a camera canvas only.
        const bool camera = still.settings.renderMode == RenderMode::ScreenSpaceCamera;
        float now[kRectValues];
        RectValues(*rt, now);
        if (std::memcmp(now, m_placed.values + RectValuesAt(m_walked.placeCount, camera), sizeof now) != 0)
            return false;
    }
    // Its own transform and those above it, and its camera's, keep the tick of their last setting.
    if (t->ChangedSince(still.tick)) return false;
    const Camera* cam = worldCamera.Get();
    if (cam && cam->transform()->ChangedSince(still.tick)) return false;
    if (!settingsHold(still.settings)) return false;
    still.tick = Transform::ChangeClock();
    still.hierarchy = hierarchy;
    still.shape = RectTransform::ShapeClock();
    return true;
}

void Canvas::UpdatePlacement() {
    if (!isRootCanvas()) return;
    if (StandsStill()) return;
    m_still.valid = false;
    Placement before;
    const bool keyed = PlacementKey(before);
    if (keyed && m_placed.valid && std::memcmp(before.values, m_placed.values, sizeof before.values) == 0) {
        NoteStill();
        return;
    }
    if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
        scaler->Handle();
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    if (renderMode == RenderMode::WorldSpace) return;
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float scale = scaleFactor > 0 ? scaleFactor : 1;
    Transform* t = transform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    if (!cam) {
        rt->SetSizeDelta({w / scale, h / scale});
        t->SetPosition({w / 2, h / 2, 0});
        t->SetRotation(Quaternion::identity());
        t->SetLocalScale({scale, scale, scale});
    } else {
        const Transform* ct = cam->transform();
        const float d = planeDistance;
        const float frustumHeight =
            cam->orthographic ? 2 * cam->orthographicSize : 2 * d * std::tan(cam->fieldOfView * 0.5f * kDegToRad);
        const Rect pr = cam->pixelRect();
        const float unit = pr.height > 0 ? frustumHeight / pr.height * scale : scale;
        // Straight to the camera's part of the screen: a detour through the whole screen's size
        // would change the rectangle, and move everything under it, twice a frame.
        rt->SetSizeDelta({pr.width / scale, pr.height / scale});
        // The middle of the camera's part of the screen, at the plane distance.
        t->SetRotation(ct->rotation());
        t->SetPosition(cam->ScreenToWorldPoint({pr.x + pr.width / 2, pr.y + pr.height / 2, d}));
        t->SetLocalScale({unit, unit, unit});
    }
    rt->Sync();
    m_placed.valid = keyed && PlacementKey(m_placed);
    if (m_placed.valid) NoteStill();
}

void Canvas::NoteStill() {
    m_still.tick = Transform::ChangeClock();
    m_still.hierarchy = Transform::HierarchyVersion();
    m_still.shape = RectTransform::ShapeClock();
    m_still.rt = m_walked.rt;
    m_still.parent = transform()->parent();
    m_still.settings = CurrentSettings();
    m_still.valid = true;
}

std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> out;
    CanvasList* l = List();
    if (!l) return out;
    for (const Ref<Canvas>& c : l->canvases)
        if (Canvas* cv = c.Get(); cv && cv->isActiveAndEnabled()) out.push_back(cv);
    // Camera canvases under overlays; then by the camera's depth, then by sorting order.
    auto key = [](const Canvas* c) {
        const Canvas* root = c->isRootCanvas() ? c : const_cast<Canvas*>(c)->rootCanvas();
        const bool overlay = root->renderMode == RenderMode::ScreenSpaceOverlay ||
                             (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera);
        const Camera* cam = overlay ? nullptr : c->eventCamera();
        return std::tuple<int, float, int32_t>(overlay ? 1 : 0, cam ? cam->depth : 0.0f, c->renderOrder());
    };
    std::stable_sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    if (CanvasList* l = List()) {
        // By index: a placement may enable or disable canvases (none does today), and a copy of
        // the list would cost an allocation every frame.
        for (size_t i = 0; i < l->canvases.size(); ++i)
            if (Canvas* cv = l->canvases[i].Get(); cv && cv->isActiveAndEnabled() && cv->isRootCanvas())
                cv->UpdatePlacement();
    }
    LayoutRebuilder::RebuildMarked();
    Graphic::RebuildDirty();
}

void CanvasScaler::Handle() {
    auto* canvas = gameObject()->GetComponent<Canvas>();
    if (!canvas) return;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
        case ScaleMode::ConstantPhysicalSize: canvas->scaleFactor = scaleFactor; break;
        case ScaleMode::ScaleWithScreenSize: {
            const float w = static_cast<float>(Screen::width());
            const float h = static_cast<float>(Screen::height());
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0) break;
            const float logW = std::log2(w / referenceResolution.x);
            const float logH = std::log2(h / referenceResolution.y);
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            canvas->scaleFactor = std::pow(2.0f, logW + (logH - logW) * m);
            break;
        }
    }
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float alpha = 1;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            alpha *= g->alpha;
            if (g->ignoreParentGroups) return alpha;
        }
    }
    return alpha;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->blocksRaycasts) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return true;
    }
    return true;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return true;
    }
    return true;
}

}  // namespace engine
