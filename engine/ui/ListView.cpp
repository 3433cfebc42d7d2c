/*
 * Shows a long list as a scrolling window of real rows, reusing row objects instead of keeping one
 * for each index. InitListView builds a pool per template, resets the content rectangle and stores
 * the row factory; until it has succeeded, UpdateListView does nothing. UpdateListView is the
 * centre of it: it turns the scroll offset into a range of wanted rows, recycles the others, asks
 * the factory for those lacking, then sizes the content and places the rows. Scroll offsets, row
 * starts and sizes are distances from the list's start edge, so the four arrangements differ only
 * where these become coordinates.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

// Looked up anew on each call; nothing is stored, so the result can be null and callers check it.
RectTransform* ListItem::CachedRectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

// Copies the settings alone. Pools, shown rows, measured sizes, the factory and the drag callbacks
// stay behind, so a clone needs its own InitListView before it shows rows.
RecycleListView::RecycleListView(const RecycleListView& other)
    : MonoBehaviour(other),
      arrangeType(other.arrangeType),
      itemPrefabs(other.itemPrefabs),
      distanceForRecycle(other.distanceForRecycle) {}

// The copied confs still refer to the source's templates; mapping them lets the clone use the
// templates cloned along with it.
void RecycleListView::OnCloned(const CloneMap& map) {
    for (ItemPrefabConf& conf : itemPrefabs) conf.prefab = map.Map(conf.prefab);
}

ScrollRect* RecycleListView::scrollRect() const { return gameObject()->GetComponent<ScrollRect>(); }

RectTransform* RecycleListView::containerTransform() const {
    ScrollRect* s = scrollRect();
    return s ? s->content.Get() : nullptr;
}

bool RecycleListView::Vertical() const {
    return arrangeType == ListArrangement::TopToBottom || arrangeType == ListArrangement::BottomToTop;
}

namespace {
// True where rows start at the edge with anchor 1 (top or right) and run towards negative
// coordinates. The start anchor, the row position and the sign of the scroll offset all depend on
// it, so they must agree.
bool FromEnd(ListArrangement a) { return a == ListArrangement::TopToBottom || a == ListArrangement::RightToLeft; }
}  // namespace

float RecycleListView::ViewPortWidth() const {
    ScrollRect* s = scrollRect();
    RectTransform* v = s ? s->viewRect() : nullptr;
    return v ? v->rect().width : 0;
}

float RecycleListView::ViewPortHeight() const {
    ScrollRect* s = scrollRect();
    RectTransform* v = s ? s->viewRect() : nullptr;
    return v ? v->rect().height : 0;
}

float RecycleListView::ViewPortSize() const { return Vertical() ? ViewPortHeight() : ViewPortWidth(); }

RecycleListView::Pool* RecycleListView::FindPool(std::string_view name) {
    for (Pool& p : m_pools)
        if (p.name == name) return &p;
    return nullptr;
}

const RecycleListView::Pool* RecycleListView::FindPool(std::string_view name) const {
    for (const Pool& p : m_pools)
        if (p.name == name) return &p;
    return nullptr;
}

// Counts live rows only: an idle row may have been destroyed elsewhere, leaving an empty reference
// in the pool.
int32_t RecycleListView::IdleCount(std::string_view prefabName) const {
    const Pool* p = FindPool(prefabName);
    if (!p) return 0;
    return static_cast<int32_t>(
        std::count_if(p->idle.begin(), p->idle.end(), [](const Ref<ListItem>& r) { return static_cast<bool>(r); }));
}

void RecycleListView::InitListView(int32_t itemTotalCount, ItemFactory onGetItemByIndex) {
    ScrollRect* scroll = scrollRect();
    RectTransform* content = containerTransform();
    if (!scroll || !content) {
        base::LogError("RecycleListView on '" + gameObject()->name() + "' needs a scroll view with a content");
        return;
    }
    RecycleAll();
    m_factory = std::move(onGetItemByIndex);
    if (itemPrefabs.empty()) {
        // With no templates configured, the content's present children become the templates. They
        // are then switched off like configured ones, and pools are keyed by their names.
        Transform* ct = content->transform();
        for (int32_t i = 0; i < ct->childCount(); ++i)
            itemPrefabs.push_back({Ref<GameObject>(ct->GetChild(i)->gameObject())});
    }
    m_pools.clear();
    const int axis = Vertical() ? 1 : 0;
    bool first = true;
    for (const ItemPrefabConf& conf : itemPrefabs) {
        GameObject* prefab = conf.prefab.Get();
        if (!prefab) continue;
        prefab->SetActive(false);
        Pool p{prefab->name(), conf.prefab, conf.padding, conf.poolLimit, {}};
        // The first usable template gives the size assumed for rows not yet measured.
        if (first) {
            if (auto* rt = prefab->GetComponent<RectTransform>())
                m_defaultSize = axis == 1 ? rt->rect().height : rt->rect().width;
            first = false;
        }
        m_pools.push_back(std::move(p));
        for (int32_t k = 0; k < conf.initCreateCount; ++k) {
            ListItem* item = NewListViewItem(m_pools.back().name);
            if (item) Recycle(item);
        }
    }
    // The content runs from the list's start edge.
    const float edge = FromEnd(arrangeType) ? 1.0f : 0.0f;
    Vector2 amin = content->anchorMin(), amax = content->anchorMax(), piv = content->pivot();
    if (axis == 1) {
        // Both anchors sit on the start edge along the scroll axis and stretch across the other.
        // The size delta along the scroll axis is thus the content's length itself, which
        // UpdateListView relies on, and a zero delta across it matches the parent's width or
        // height.
        amin = {0, edge};
        amax = {1, edge};
        piv = {0.5f, edge};
    } else {
        amin = {edge, 0};
        amax = {edge, 1};
        piv = {edge, 0.5f};
    }
    content->SetAnchorMin(amin);
    content->SetAnchorMax(amax);
    content->SetPivot(piv);
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    m_count = std::max(itemTotalCount, 0);
    // A negative size means not measured yet. Paddings start as the first pool's and are replaced
    // once the row exists and its own pool is known.
    m_sizes.assign(static_cast<size_t>(m_count), -1.0f);
    m_paddings.assign(static_cast<size_t>(m_count), m_pools.empty() ? 0.0f : m_pools.front().padding);
    m_initialized = true;
    UpdateListView();
}

// Meant to be called from the row factory. A reused row is merely switched on and keeps the
// contents of its last use, so the factory must fill it again. The row joins the shown ones only
// when UpdateListView receives it back.
ListItem* RecycleListView::NewListViewItem(std::string_view prefabName) {
    Pool* pool = FindPool(prefabName);
    RectTransform* content = containerTransform();
    if (!pool || !content) {
        base::LogError("RecycleListView: no row template named '" + std::string(prefabName) + "'");
        return nullptr;
    }
    // References to rows destroyed while idle are popped and dropped until a live one turns up.
    while (!pool->idle.empty()) {
        Ref<ListItem> ref = pool->idle.back();
        pool->idle.pop_back();
        if (ListItem* item = ref.Get()) {
            item->gameObject()->SetActive(true);
            return item;
        }
    }
    GameObject* prefab = pool->prefab.Get();
    if (!prefab) return nullptr;
    GameObject* go = Object::Instantiate(prefab, content->transform());
    auto* item = go->GetOrAddComponent<ListItem>();
    // The pool's name is stored on the row because Recycle finds the way back to the pool by it.
    item->ItemPrefabName = pool->name;
    item->ParentListView = this;
    go->SetActive(true);
    return item;
}

// Does not touch m_shown: the caller must take the row out of it. A row whose pool name is
// unknown, or whose pool is full, is destroyed; with a limit of 0 no row is kept.
void RecycleListView::Recycle(ListItem* item) {
    if (!item) return;
    item->ItemIndex = -1;
    Pool* pool = FindPool(item->ItemPrefabName);
    if (!pool) {
        Object::Destroy(item->gameObject());
        return;
    }
    // Dead references go first so that they don't count towards the limit.
    std::erase_if(pool->idle, [](const Ref<ListItem>& r) { return !r; });
    if (static_cast<int32_t>(pool->idle.size()) >= pool->limit) {
        Object::Destroy(item->gameObject());
        return;
    }
    item->gameObject()->SetActive(false);
    pool->idle.emplace_back(item);
}

void RecycleListView::RecycleAll() {
    // The list is emptied before the rows are switched off, so code that runs meanwhile finds no
    // half-recycled rows in it.
    std::vector<Ref<ListItem>> shown = std::move(m_shown);
    m_shown.clear();
    for (const Ref<ListItem>& r : shown) Recycle(r.Get());
}

float RecycleListView::SizeOf(int32_t index) const {
    if (index < 0 || index >= m_count) return 0;
    const float s = m_sizes[static_cast<size_t>(index)];
    // A measured size of 0 is kept as it is; only negative values fall back to the default.
    return s < 0 ? m_defaultSize : s;
}

// Sums sizes and paddings of the rows before the index, so the cost grows with the index. With
// sizes 100, 100 and paddings 10, row 1 starts at 110 and the content is 220 long: the last row's
// padding counts too.
float RecycleListView::StartOf(int32_t index) const {
    float at = 0;
    for (int32_t i = 0; i < index && i < m_count; ++i) at += SizeOf(i) + m_paddings[static_cast<size_t>(i)];
    return at;
}

float RecycleListView::ContentLength() const { return StartOf(m_count); }

float RecycleListView::ScrollOffset() const {
    RectTransform* content = containerTransform();
    if (!content) return 0;
    const Vector2 a = content->anchoredPosition();
    const float v = Vertical() ? a.y : a.x;
    // Scrolling forward moves the content up or right when rows start at the top or right edge,
    // and down or left otherwise; the sign makes the offset grow forward in all four cases.
    return FromEnd(arrangeType) ? v : -v;
}

// Neither clamps nor refreshes the rows; callers do both where needed.
void RecycleListView::SetScrollOffset(float offset) {
    RectTransform* content = containerTransform();
    if (!content) return;
    Vector2 a = content->anchoredPosition();
    const float v = FromEnd(arrangeType) ? offset : -offset;
    if (Vertical())
        a.y = v;
    else
        a.x = v;
    content->SetAnchoredPosition(a);
}

void RecycleListView::PlaceItem(ListItem* item, float start) {
    RectTransform* rt = item->CachedRectTransform();
    if (!rt) return;
    const float edge = FromEnd(arrangeType) ? 1.0f : 0.0f;
    // A start of 220 becomes y = -220 from the top edge, or +220 from the bottom edge. The other
    // axis keeps its anchors, pivot and position.
    const float pos = FromEnd(arrangeType) ? -start : start;
    if (Vertical()) {
        rt->SetAnchorMin({rt->anchorMin().x, edge});
        rt->SetAnchorMax({rt->anchorMax().x, edge});
        rt->SetPivot({rt->pivot().x, edge});
        rt->SetAnchoredPosition({rt->anchoredPosition().x, pos});
    } else {
        rt->SetAnchorMin({edge, rt->anchorMin().y});
        rt->SetAnchorMax({edge, rt->anchorMax().y});
        rt->SetPivot({edge, rt->pivot().y});
        rt->SetAnchoredPosition({pos, rt->anchoredPosition().y});
    }
}

// Runs the factory for an index within 0..m_count-1 and records the row's size and padding. A null
// result or a std::exception gives no row; other exceptions pass through.
ListItem* RecycleListView::MakeItem(int32_t index) {
    if (!m_factory) return nullptr;
    ListItem* item = nullptr;
    try {
        item = m_factory(this, index);
    } catch (const std::exception& e) {
        base::LogError(std::string("RecycleListView: the row factory failed: ") + e.what());
        return nullptr;
    }
    if (!item) return nullptr;
    item->ItemIndex = index;
    item->ParentListView = this;
    if (RectTransform* rt = item->CachedRectTransform()) {
        // The size is read right after the factory returns, so a row resized later needs
        // OnItemSizeChanged. It outlives the row's recycling, which keeps later starts steady.
        const Rect r = rt->rect();
        m_sizes[static_cast<size_t>(index)] = Vertical() ? r.height : r.width;
    }
    if (const Pool* p = FindPool(item->ItemPrefabName)) m_paddings[static_cast<size_t>(index)] = p->padding;
    return item;
}

void RecycleListView::UpdateListView() {
    if (!m_initialized) return;
    RectTransform* content = containerTransform();
    if (!content) return;
    // The loops and the sort below dereference shown rows unchecked, so destroyed ones must go
    // first.
    std::erase_if(m_shown, [](const Ref<ListItem>& r) { return !r; });
    const float view = ViewPortSize();
    // A few passes: rows measured on creation move the window's end.
    for (int pass = 0; pass < 4; ++pass) {
        const float offset = ScrollOffset();
        // With offset 300, view 500 and distance 100 the window is 200 to 900. Rows of 90 with
        // padding 10 start at 100 * i: row 1 ends at 190 and is out, rows 2 to 8 are in, and row 9
        // starts at 900 and is out.
        const float lo = offset - distanceForRecycle;
        const float hi = offset + view + distanceForRecycle;
        std::vector<char> want(static_cast<size_t>(m_count), 0);
        float at = 0;
        for (int32_t i = 0; i < m_count; ++i) {
            const float size = SizeOf(i);
            // A row without extent is tested as a point with inclusive bounds; the strict test
            // would drop one lying exactly on the window's edge.
            const bool in = size > 0 ? (at < hi && at + size > lo) : (at >= lo && at <= hi);
            want[static_cast<size_t>(i)] = in ? 1 : 0;
            at += size + m_paddings[static_cast<size_t>(i)];
            if (at > hi && !in) break;
        }
        // Out of view: back to the pool.
        std::vector<Ref<ListItem>> keep;
        // Recycling comes before creation so that the factory can take the rows just freed.
        for (const Ref<ListItem>& r : m_shown) {
            ListItem* item = r.Get();
            if (item->ItemIndex >= 0 && item->ItemIndex < m_count && want[static_cast<size_t>(item->ItemIndex)])
                keep.push_back(r);
            else
                Recycle(item);
        }
        m_shown = std::move(keep);
        bool made = false;
        for (int32_t i = 0; i < m_count; ++i) {
            if (!want[static_cast<size_t>(i)] || GetShownItemByItemIndex(i)) continue;
            ListItem* item = MakeItem(i);
            if (!item) break;  // the factory has no row here: nothing after it is shown
            m_shown.emplace_back(item);
            made = true;
        }
        // New rows were appended, and scrolling back adds lower indices at the end;
        // GetShownItemByIndex depends on index order.
        std::sort(m_shown.begin(), m_shown.end(),
                  [](const Ref<ListItem>& a, const Ref<ListItem>& b) { return a->ItemIndex < b->ItemIndex; });
        // No new row means no new measurement, so another pass would find the same window. If rows
        // assumed 100 long turn out to be 50, a view of 500 without padding or margin holds 5, 8,
        // 9 and then 10 rows after the four passes.
        if (!made) break;
    }
    // The content's length and every shown row's place.
    const float length = ContentLength();
    Vector2 sd = content->sizeDelta();
    if (Vertical())
        sd.y = length;
    else
        sd.x = length;
    content->SetSizeDelta(sd);
    // Shown rows are all placed again, since one new measurement shifts those after it.
    for (const Ref<ListItem>& r : m_shown) PlaceItem(r.Get(), StartOf(r->ItemIndex));
}

// Surviving rows keep their objects, contents and measured sizes; the factory is not run for them
// again. Going from 10 to 6 recycles the shown rows 6 to 9 and forgets their sizes.
void RecycleListView::SetListItemCount(int32_t count, bool resetPos) {
    count = std::max(count, 0);
    const float defaultPadding = m_pools.empty() ? 0.0f : m_pools.front().padding;
    m_count = count;
    m_sizes.resize(static_cast<size_t>(count), -1.0f);
    m_paddings.resize(static_cast<size_t>(count), defaultPadding);
    std::vector<Ref<ListItem>> keep;
    for (const Ref<ListItem>& r : m_shown) {
        if (ListItem* item = r.Get()) {
            if (item->ItemIndex < count)
                keep.push_back(r);
            else
                Recycle(item);
        }
    }
    m_shown = std::move(keep);
    if (resetPos) {
        SetScrollOffset(0);
    } else {
        // Uses the new count, so the arrays must be resized before this. Content shorter than the
        // view gives a maximum of 0, which returns the list to its start.
        const float maxOffset = std::max(0.0f, ContentLength() - ViewPortSize());
        SetScrollOffset(std::clamp(ScrollOffset(), 0.0f, maxOffset));
    }
    UpdateListView();
}

// Runs the factory again for the rows in the window while the scroll offset stays. Use it when the
// data behind unchanged indices has changed.
void RecycleListView::RefreshAllShownItem() {
    RecycleAll();
    UpdateListView();
}

// A row that isn't shown needs nothing: the factory runs for it when it scrolls in.
void RecycleListView::RefreshItemByItemIndex(int32_t itemIndex) {
    ListItem* item = GetShownItemByItemIndex(itemIndex);
    if (!item) return;
    // Taken out of m_shown first, so that UpdateListView sees the index as lacking and makes the
    // row again.
    std::erase_if(m_shown, [item](const Ref<ListItem>& r) { return r.Raw() == item; });
    Recycle(item);
    UpdateListView();
}

void RecycleListView::OnItemSizeChanged(int32_t itemIndex) {
    if (ListItem* item = GetShownItemByItemIndex(itemIndex)) {
        if (RectTransform* rt = item->CachedRectTransform()) {
            const Rect r = rt->rect();
            m_sizes[static_cast<size_t>(itemIndex)] = Vertical() ? r.height : r.width;
        }
    }
    UpdateListView();
}

// The offset is the gap left before the row. With rows 100 apart, length 1000 and view 500, index
// 3 with offset 50 scrolls to 250, while index 9 is held at the maximum of 500.
void RecycleListView::MovePanelToItemIndex(int32_t itemIndex, float offset) {
    if (!m_initialized || m_count == 0) return;
    itemIndex = std::clamp(itemIndex, 0, m_count - 1);
    const float maxOffset = std::max(0.0f, ContentLength() - ViewPortSize());
    SetScrollOffset(std::clamp(StartOf(itemIndex) - offset, 0.0f, maxOffset));
    // Otherwise movement left over from a drag could carry the list away from the target.
    if (ScrollRect* s = scrollRect()) s->StopMovement();
    UpdateListView();
}

// Takes a position among the shown rows, not a list index: with rows 2 to 8 shown, 0 returns row
// 2.
ListItem* RecycleListView::GetShownItemByIndex(int32_t i) const {
    if (i < 0 || i >= static_cast<int32_t>(m_shown.size())) return nullptr;
    return m_shown[static_cast<size_t>(i)].Get();
}

ListItem* RecycleListView::GetShownItemByItemIndex(int32_t itemIndex) const {
    for (const Ref<ListItem>& r : m_shown)
        if (ListItem* item = r.Get(); item && item->ItemIndex == itemIndex) return item;
    return nullptr;
}

Vector3 RecycleListView::GetItemCornerPosInViewPort(const ListItem* item, ItemCorner corner) const {
    ScrollRect* s = scrollRect();
    RectTransform* view = s ? s->viewRect() : nullptr;
    const RectTransform* rt = item ? item->CachedRectTransform() : nullptr;
    if (!view || !rt) return {};
    const auto corners = rt->GetWorldCorners();
    // The corner's enum value indexes the array directly, so its order must match that of
    // GetWorldCorners. The result is in the viewport's local space.
    return view->transform()->InverseTransformPoint(corners[static_cast<size_t>(corner)]);
}

void RecycleListView::OnBeginDrag(PointerEventData&) {
    // The rows are brought up to date before the callback, so it sees those that match the current
    // scroll position.
    UpdateListView();
    if (mOnBeginDragAction) mOnBeginDragAction();
}

void RecycleListView::OnDrag(PointerEventData&) {
    UpdateListView();
    if (mOnDragingAction) mOnDragingAction();
}

void RecycleListView::OnEndDrag(PointerEventData&) {
    UpdateListView();
    if (mOnEndDragAction) mOnEndDragAction();
}

// Catches scrolling that happens without drag events, and rows destroyed elsewhere. An unchanged
// list takes one pass and creates nothing.
void RecycleListView::LateUpdate() { UpdateListView(); }

}  // namespace engine
