#include "engine/ui/Layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <type_traits>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Service.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// What a controller or a layout element is set to, in its public fields: compared each pass, since
// those fields are written directly.
using SettingsKey = std::array<uint32_t, 14>;

// What a controller is, found once when it is switched on: its settings are read every pass.
enum class ControllerKind { Group, LineGroup, GridGroup, Fitter };

struct Controller {
    Ref<Component> ref;
    SettingsKey settings{};
    ControllerKind kind = ControllerKind::Group;
};

struct Element {
    Ref<LayoutElement> ref;
    SettingsKey settings{};
};

// A subtree laid out together: an outermost controller's object, and what its layout last saw of
// the world outside it (its own rectangle and its parent's size).
struct LayoutRoot {
    Ref<GameObject> object;
    Vector2 size, parentSize;
    bool built = false;
    // Its rectangle, and the parent's as found at the tree's version `tree`. Components are only
    // ever added after the others, so a rectangle found first stays the first while it lives.
    Ref<RectTransform> rt;
    const RectTransform* parent = nullptr;
    uint64_t tree = ~uint64_t{0};
};

// Enabled groups and fitters, enabled layout elements, and the roots they make.
struct LayoutControllers : EngineService {
    std::vector<Controller> list;
    std::vector<Element> elements;
    std::vector<LayoutRoot> roots;
    std::vector<GameObject*> found;     // reused by the search for roots
    std::vector<LayoutRoot> nextRoots;  // likewise
    // The change clock when the roots were found: until a controller or one above it is set
    // again (a new parent among others), who is outermost stands.
    uint64_t rootsFoundAt = 0;
    // How many groups and fitters are switched on per object: the pass calls only those objects.
    std::unordered_map<const GameObject*, int32_t> perObject;
    uint64_t tree = 0;
    bool rootsStale = true;
};

LayoutControllers* Controllers() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<LayoutControllers>() : nullptr;
}

ControllerKind KindOf(const Component* c) {
    if (dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(c)) return ControllerKind::LineGroup;
    if (dynamic_cast<const GridLayoutGroup*>(c)) return ControllerKind::GridGroup;
    if (dynamic_cast<const LayoutGroup*>(c)) return ControllerKind::Group;
    return ControllerKind::Fitter;
}

void Add(Component* c) {
    if (LayoutControllers* l = Controllers()) {
        ++l->perObject[c->gameObject()];
        l->list.push_back({Ref<Component>(c), {}, KindOf(c)});
        l->rootsStale = true;
    }
}

void Remove(Component* c) {
    if (LayoutControllers* l = Controllers()) {
        if (auto it = l->perObject.find(c->gameObject()); it != l->perObject.end() && --it->second <= 0)
            l->perObject.erase(it);
        std::erase_if(l->list, [c](const Controller& e) { return !e.ref || e.ref.Raw() == c; });
        l->rootsStale = true;
    }
}

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
uint32_t Bits(int32_t v) { return static_cast<uint32_t>(v); }
template <class E>
    requires std::is_enum_v<E> uint32_t Bits(E v) { return static_cast<uint32_t>(v); }

// Whether the fields still read as the stored key, which takes them when they do not. Compared
// bit for bit, so that a NaN written once does not read as a change every pass.
template <class... V>
bool Keep(SettingsKey& key, V... fields) {
    const std::array<uint32_t, sizeof...(V)> now{Bits(fields)...};
    if (std::equal(now.begin(), now.end(), key.begin())) return true;
    key.fill(0);
    std::copy(now.begin(), now.end(), key.begin());
    return false;
}

bool KeepSettings(Controller& entry, const Component* c) {
    if (entry.kind == ControllerKind::Fitter) {
        const auto* f = static_cast<const ContentSizeFitter*>(c);
        return Keep(entry.settings, f->horizontalFit, f->verticalFit);
    }
    const auto* g = static_cast<const LayoutGroup*>(c);
    const RectOffset& p = g->padding;
    if (entry.kind == ControllerKind::LineGroup) {
        const auto* h = static_cast<const HorizontalOrVerticalLayoutGroup*>(g);
        const int32_t flags = h->childForceExpandWidth | h->childForceExpandHeight << 1 | h->childControlWidth << 2 |
                              h->childControlHeight << 3 | h->reverseArrangement << 4;
        return Keep(entry.settings, p.left, p.right, p.top, p.bottom, g->childAlignment, h->spacing, flags);
    }
    if (entry.kind == ControllerKind::GridGroup) {
        const auto* grid = static_cast<const GridLayoutGroup*>(g);
        return Keep(entry.settings, p.left, p.right, p.top, p.bottom, g->childAlignment, grid->cellSize.x,
                    grid->cellSize.y, grid->spacing.x, grid->spacing.y, grid->startCorner, grid->startAxis,
                    grid->constraint, grid->constraintCount);
    }
    return Keep(entry.settings, p.left, p.right, p.top, p.bottom, g->childAlignment);
}

bool KeepSettings(Element& entry, const LayoutElement* e) {
    return Keep(entry.settings, static_cast<int32_t>(e->ignoreLayout), e->minWidth, e->minHeight, e->preferredWidth,
                e->preferredHeight, e->flexibleWidth, e->flexibleHeight);
}

// A list held in place while it has a few elements: a layout pass makes no list for each group.
template <class T>
class InPlaceList {
public:
    void push_back(T v) {
        if (m_size < kInPlace) {
            m_inPlace[m_size++] = v;
            return;
        }
        if (m_size == kInPlace) m_more.assign(m_inPlace, m_inPlace + kInPlace);
        m_more.push_back(v);
        ++m_size;
    }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* begin() { return m_size > kInPlace ? m_more.data() : m_inPlace; }
    T* end() { return begin() + m_size; }
    const T* begin() const { return m_size > kInPlace ? m_more.data() : m_inPlace; }
    const T* end() const { return begin() + m_size; }
    T& operator[](size_t i) { return begin()[i]; }

private:
    static constexpr size_t kInPlace = 16;
    T m_inPlace[kInPlace]{};
    std::vector<T> m_more;
    size_t m_size = 0;
};

// Active children with a rectangle that take part, in order.
InPlaceList<RectTransform*> ChildrenLaidOut(const Transform* t) {
    InPlaceList<RectTransform*> out;
    for (int32_t i = 0; i < t->childCount(); ++i) {
        GameObject* c = t->GetChild(i)->gameObject();
        if (!c->activeSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float AlignFactor(TextAnchor a, int axis) {
    const int i = static_cast<int>(a);
    return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;
}

float SizeOf(const RectTransform* rt, int axis) {
    const Rect r = rt->rect();
    return axis == 0 ? r.width : r.height;
}

void RunControllers(GameObject* go, const LayoutControllers* l) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return;
    if (!l) {
        for (auto* f : go->GetComponents<ContentSizeFitter>())
            if (f->isActiveAndEnabled()) f->SetLayout();
        for (auto* g : go->GetComponents<LayoutGroup>())
            if (g->isActiveAndEnabled()) g->SetLayout();
        return;
    }
    // The switched-on ones are in the list, which knows their kinds: fitters first, then groups,
    // each in the order of the object's components, with no list of them made and no cast tried
    // on every component.
    for (const bool fitters : {true, false}) {
        for (size_t i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            auto entry =
                std::find_if(l->list.begin(), l->list.end(), [c](const Controller& e) { return e.ref.Get() == c; });
            if (entry == l->list.end() || (entry->kind == ControllerKind::Fitter) != fitters ||
                !c->isActiveAndEnabled())
                continue;
            if (fitters)
                static_cast<ContentSizeFitter*>(c)->SetLayout();
            else
                static_cast<LayoutGroup*>(c)->SetLayout();
        }
    }
}

// Whether a walk of the tree down from a common top meets a before b.
bool WalkMeetsFirst(const Transform* a, const Transform* b) {
    if (b->IsChildOf(a)) return true;
    if (a->IsChildOf(b)) return false;
    // The children of their nearest common parent on the way down to each decide.
    for (const Transform* x = a; x->parent(); x = x->parent()) {
        const Transform* p = x->parent();
        if (!b->IsChildOf(p)) continue;
        const Transform* y = b;
        while (y->parent() != p) y = y->parent();
        return x->GetSiblingIndex() < y->GetSiblingIndex();
    }
    return false;
}

void RebuildTree(GameObject* go, const LayoutControllers* l) {
    if (!go->activeInHierarchy()) return;
    Transform* t = go->transform();
    if (!l) {
        RunControllers(go, l);
        for (int32_t i = 0; i < t->childCount(); ++i) RebuildTree(t->GetChild(i)->gameObject(), l);
        return;
    }
    // Only an object with a group or fitter switched on has anything to run: those of the subtree
    // run in the order a walk of it meets them (top-down, children in order), without a walk
    // through the labels and pictures of a screen that hold none.
    InPlaceList<GameObject*> objects;
    for (const Controller& entry : l->list) {
        const Component* c = entry.ref.Get();
        if (!c) continue;
        GameObject* at = c->gameObject();
        if (!at->activeInHierarchy() || !at->transform()->IsChildOf(t) ||
            std::find(objects.begin(), objects.end(), at) != objects.end())
            continue;
        objects.push_back(at);
        for (size_t i = objects.size() - 1; i > 0 && WalkMeetsFirst(at->transform(), objects[i - 1]->transform()); --i)
            std::swap(objects[i], objects[i - 1]);
    }
    for (GameObject* object : objects) RunControllers(object, l);
}

}  // namespace

void LayoutElement::OnEnable() {
    if (LayoutControllers* l = Controllers()) {
        Element& entry = l->elements.emplace_back(Element{Ref<LayoutElement>(this), {}});
        KeepSettings(entry, this);
    }
}

void LayoutElement::OnDisable() {
    if (LayoutControllers* l = Controllers())
        std::erase_if(l->elements, [this](const Element& e) { return !e.ref || e.ref.Raw() == this; });
}

void LayoutGroup::OnEnable() { Add(this); }
void LayoutGroup::OnDisable() { Remove(this); }
void ContentSizeFitter::OnEnable() { Add(this); }
void ContentSizeFitter::OnDisable() { Remove(this); }

void LayoutGroup::SetDirty() {
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    const InPlaceList<RectTransform*> children = ChildrenLaidOut(transform());
    return {children.begin(), children.end()};
}

void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h) const {
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    child->SetSizeDelta({w, h});
    const Vector2 pivot = child->pivot();
    // Measured from the group's top-left corner: its anchors at (0, 1) sit there.
    child->SetAnchoredPosition({x + w * pivot.x, -y - h * (1 - pivot.y)});
}

float HorizontalOrVerticalLayoutGroup::PreferredAlong(int axis, int layoutAxis) const {
    const InPlaceList<RectTransform*> children = ChildrenLaidOut(transform());
    float total = 0;
    for (const RectTransform* c : children) {
        const float pref = (axis == 0 ? childControlWidth : childControlHeight)
                               ? LayoutUtility::GetPreferredSize(c, axis)
                               : SizeOf(c, axis);
        if (axis == layoutAxis)
            total += pref;
        else
            total = std::max(total, pref);
    }
    if (axis == layoutAxis && !children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return total + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
}

void HorizontalOrVerticalLayoutGroup::Lay(int axis) {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    InPlaceList<RectTransform*> children = ChildrenLaidOut(transform());
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const Rect r = self->rect();
    const int cross = 1 - axis;
    const float available[2] = {r.width - static_cast<float>(padding.horizontal()),
                                r.height - static_cast<float>(padding.vertical())};
    const float start[2] = {static_cast<float>(padding.left), static_cast<float>(padding.top)};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    InPlaceList<float> main;
    float total = 0;
    for (RectTransform* c : children) {
        main.push_back(control[axis] ? LayoutUtility::GetPreferredSize(c, axis) : SizeOf(c, axis));
        total += main[main.size() - 1];
    }
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    float pos = start[axis];
    if (control[axis] && expand[axis] && total < available[axis] && !children.empty()) {
        const float extra = (available[axis] - total) / static_cast<float>(children.size());
        for (float& m : main) m += extra;
    } else if (total < available[axis]) {
        pos += (available[axis] - total) * AlignFactor(childAlignment, axis) * (axis == 1 ? 1.0f : 1.0f);
    }
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        float size = control[cross]
                         ? (expand[cross] ? available[cross]
                                          : std::min(LayoutUtility::GetPreferredSize(c, cross), available[cross]))
                         : SizeOf(c, cross);
        const float crossPos = start[cross] + (available[cross] - size) * AlignFactor(childAlignment, cross);
        if (axis == 0)
            Place(c, pos, crossPos, main[i], size);
        else
            Place(c, crossPos, pos, size, main[i]);
        pos += main[i] + spacing;
    }
}

void GridLayoutGroup::Counts(int32_t n, int32_t& columns, int32_t& rows) const {
    columns = 1;
    rows = 1;
    if (n <= 0) return;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(constraintCount, 1);
        rows = (n + columns - 1) / columns;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::max(constraintCount, 1);
        columns = (n + rows - 1) / rows;
    } else {
        const auto* self = gameObject()->GetComponent<RectTransform>();
        const float width = self ? self->rect().width - static_cast<float>(padding.horizontal()) : 0;
        const float step = cellSize.x + spacing.x;
        // Held to [1, n] before the conversion: a tiny cell would give a count no integer holds.
        const float fit = step > 0 ? std::floor((width + spacing.x + 0.001f) / step) : 1.0f;
        columns = fit >= static_cast<float>(n) ? n : (fit >= 1 ? static_cast<int32_t>(fit) : 1);
        rows = (n + columns - 1) / columns;
    }
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int32_t n = static_cast<int32_t>(ChildrenLaidOut(transform()).size());
    int32_t columns, rows;
    Counts(n, columns, rows);
    if (axis == 0)
        return static_cast<float>(padding.horizontal()) + columns * cellSize.x + std::max(columns - 1, 0) * spacing.x;
    return static_cast<float>(padding.vertical()) + rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    InPlaceList<RectTransform*> children = ChildrenLaidOut(transform());
    const int32_t n = static_cast<int32_t>(children.size());
    int32_t columns, rows;
    Counts(n, columns, rows);
    const Rect r = self->rect();
    const float usedW = columns * cellSize.x + std::max(columns - 1, 0) * spacing.x;
    const float usedH = rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
    const float offX = padding.left + (r.width - padding.horizontal() - usedW) * AlignFactor(childAlignment, 0);
    const float offY = padding.top + (r.height - padding.vertical() - usedH) * AlignFactor(childAlignment, 1);
    const bool flipX = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool flipY = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int32_t i = 0; i < n; ++i) {
        int32_t col = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
        int32_t row = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
        if (flipX) col = columns - 1 - col;
        if (flipY) row = rows - 1 - row;
        Place(children[static_cast<size_t>(i)], offX + col * (cellSize.x + spacing.x),
              offY + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

void ContentSizeFitter::SetLayout() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    if (horizontalFit != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(0, LayoutUtility::GetPreferredSize(rt, 0));
    if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, LayoutUtility::GetPreferredSize(rt, 1));
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (!rect) return 0;
    const GameObject* go = rect->gameObject();
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled() && !le->ignoreLayout) {
        const float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (p >= 0) return p;
    }
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (const auto* g = dynamic_cast<const LayoutGroup*>(go->GetComponentAt(i)); g && g->enabled())
            return g->PreferredSize(axis);
    if (auto* t = go->GetComponent<Text>(); t && t->enabled())
        return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    return SizeOf(rect, axis);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (layoutRoot && layoutRoot->gameObject()) RebuildTree(layoutRoot->gameObject(), Controllers());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (Transform* t = rect ? rect->transform() : nullptr) t->MarkLayoutChanged();
}

bool LayoutRebuilder::ReadsPreferredSize(const GameObject* go) {
    const LayoutControllers* l = Controllers();
    if (!l || !go) return true;
    if (l->perObject.contains(go)) return true;
    const Transform* parent = go->transform()->parent();
    if (!parent || !l->perObject.contains(parent->gameObject())) return false;
    const GameObject* above = parent->gameObject();
    for (size_t i = 0; i < above->componentCount(); ++i) {
        const auto* g = dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(above->GetComponentAt(i));
        if (g && g->enabled() && (g->childControlWidth || g->childControlHeight)) return true;
    }
    return false;
}

namespace {

template <class Entries>
void MarkChangedSettings(Entries& entries) {
    for (auto& entry : entries) {
        const auto* c = entry.ref.Get();
        if (c && !KeepSettings(entry, c)) c->transform()->MarkLayoutChanged();
    }
}

bool HasControllerAt(const Transform* t, const LayoutControllers& l) {
    return t && l.perObject.contains(t->gameObject());
}

// Whether a switched-on group or fitter lies in the subtree of t.
bool HasControllerBelow(const Transform* t, const LayoutControllers& l) {
    for (const Controller& entry : l.list) {
        const Component* c = entry.ref.Get();
        if (c && c->isActiveAndEnabled() && c->transform()->IsChildOf(t)) return true;
    }
    return false;
}

// Whether a change marked at t or below it is read by a pass: a transform's own change (its
// place, size, components, active state, children) is read by a group or fitter on it, on its
// parent (which lays it out or reads its size), or inside its subtree (laid out in its rectangle,
// or switched on with it); a transform marked only for a change below reads as its marked
// children do.
bool ReachesAController(const Transform* t, const LayoutControllers& l) {
    if (t->layoutChangedHere() &&
        (HasControllerAt(t, l) || HasControllerAt(t->parent(), l) || HasControllerBelow(t, l)))
        return true;
    for (int32_t i = 0; i < t->childCount(); ++i) {
        const Transform* c = t->GetChild(i);
        if (c->layoutChanged() && ReachesAController(c, l)) return true;
    }
    return false;
}

// The outermost controllers, each once, in the order they were enabled.
void FindRoots(LayoutControllers& l) {
    l.found.clear();
    for (const Controller& entry : l.list) {
        Component* c = entry.ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        GameObject* top = c->gameObject();
        // The objects with a group or fitter switched on are the ones counted: the parents of a
        // switched-on controller are active, so no other can be one.
        for (Transform* t = top->transform()->parent(); t; t = t->parent())
            if (l.perObject.contains(t->gameObject())) top = t->gameObject();
        if (std::find(l.found.begin(), l.found.end(), top) == l.found.end()) l.found.push_back(top);
    }
    if (l.found.size() == l.roots.size() &&
        std::equal(l.found.begin(), l.found.end(), l.roots.begin(),
                   [](const GameObject* go, const LayoutRoot& r) { return r.object.Get() == go; }))
        return;
    std::vector<LayoutRoot>& roots = l.nextRoots;
    roots.clear();
    for (GameObject* go : l.found) {
        auto same =
            std::find_if(l.roots.begin(), l.roots.end(), [go](const LayoutRoot& r) { return r.object.Get() == go; });
        if (same != l.roots.end())
            roots.push_back(std::move(*same));
        else
            roots.emplace_back().object = Ref<GameObject>(go);
    }
    std::swap(l.roots, roots);
    roots.clear();
}

// Whether a controller, or anything above one, was set since the roots were found: only then can
// a parent have changed on the way up from a controller.
bool ControllersMoved(const LayoutControllers& l) {
    for (const Controller& entry : l.list) {
        const Component* c = entry.ref.Get();
        if (!c || c->transform()->ChangedSince(l.rootsFoundAt)) return true;
    }
    return false;
}

}  // namespace

void LayoutRebuilder::RebuildMarked() {
    LayoutControllers* l = Controllers();
    if (!l) return;
    // Settings written straight into the fields mark their objects.
    MarkChangedSettings(l->list);
    MarkChangedSettings(l->elements);
    // Controllers come and go through the list; who is outermost changes with parents only, and
    // a new parent stamps the transform that gets it.
    if (l->rootsStale || (l->tree != Transform::TreeVersion() && ControllersMoved(*l))) {
        FindRoots(*l);
        l->rootsStale = false;
        l->rootsFoundAt = Transform::ChangeClock();
    }
    l->tree = Transform::TreeVersion();
    // A subtree is laid out again when something in it changed or the rectangle it is laid out
    // in did; a pass that itself moves something leaves it marked for the next frame, so that a
    // layout that settles over frames settles as it always did.
    for (size_t i = 0; i < l->roots.size(); ++i) {
        GameObject* go = l->roots[i].object.Get();
        if (!go || !go->activeInHierarchy()) continue;
        LayoutRoot& root = l->roots[i];
        if (root.tree != Transform::TreeVersion()) {
            RectTransform* found = root.rt.Get();
            if (!found) {
                found = go->GetComponent<RectTransform>();
                root.rt = Ref<RectTransform>(found);
            }
            root.parent = found ? found->parentRect() : nullptr;
            root.tree = Transform::TreeVersion();
        }
        const RectTransform* rt = root.rt.Get();
        const RectTransform* parent = root.parent;
        const Vector2 size = rt ? rt->rect().size() : Vector2{};
        const Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
        if (root.built && size == root.size && parentSize == root.parentSize) {
            if (!go->transform()->layoutChanged()) continue;
            // Marks that no group or fitter reads (a picture shown deep inside a cell of a
            // grid) are dropped without a pass.
            if (!ReachesAController(go->transform(), *l)) {
                go->transform()->ClearLayoutChanged();
                continue;
            }
        }
        go->transform()->ClearLayoutChanged();
        RebuildTree(go, l);
        root.built = true;
        root.size = rt ? rt->rect().size() : Vector2{};
        root.parentSize = parent ? parent->rect().size() : Vector2{};
    }
}

}  // namespace engine
