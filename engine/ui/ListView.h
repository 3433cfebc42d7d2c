#pragma once
// A recycling list view over a scroll view: of a long list of rows only those in (or near) the
// viewport exist; a row that scrolls out goes back to its template's pool and is handed out again
// for another index. Rows come from a factory the owner gives (it takes a row from a named
// template with NewListViewItem and fills it); a row's size is read from its rectangle when it is
// made and again on OnItemSizeChanged. Rows run top to bottom (or left to right), each followed by
// its template's padding. The view sits on the scroll view's object and passes on its drags.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ScrollRect.h"

namespace engine {

class RecycleListView;

// On each row's root.
class ListItem : public MonoBehaviour {
public:
    ListItem() = default;
    ListItem(const ListItem&) = default;

    int32_t ItemIndex = -1;
    std::string ItemPrefabName;
    RecycleListView* ParentListView = nullptr;
    // Free for the owner (a row's data id, a fill-in flag).
    int32_t UserIntData1 = 0;
    std::string UserStringData1;
    RectTransform* CachedRectTransform() const;
};

enum class ListArrangement : int32_t { TopToBottom = 0, BottomToTop = 1, LeftToRight = 2, RightToLeft = 3 };
enum class ItemCorner : int32_t { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };

struct ItemPrefabConf {
    Ref<GameObject> prefab;
    float padding = 0;            // space after each row of this template
    int32_t initCreateCount = 0;  // made idle at Init
    int32_t poolLimit = 32;       // idle rows kept; more are destroyed
};

class RecycleListView : public MonoBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    using ItemFactory = std::function<ListItem*(RecycleListView* view, int32_t index)>;

    RecycleListView() = default;
    RecycleListView(const RecycleListView& other);

    ListArrangement arrangeType = ListArrangement::TopToBottom;
    // Templates by their objects' names; empty: every child of the content at Init is one.
    std::vector<ItemPrefabConf> itemPrefabs;
    // How far outside the viewport rows are kept before they go back to the pool.
    float distanceForRecycle = 0;
    std::function<void()> mOnBeginDragAction;
    std::function<void()> mOnDragingAction;
    std::function<void()> mOnEndDragAction;

    // Binds the factory and shows rows from the top (a count below 0 is taken as 0).
    void InitListView(int32_t itemTotalCount, ItemFactory onGetItemByIndex);
    bool initialized() const { return m_initialized; }
    // A row of the named template, active under the content (from the pool when one is idle);
    // nullptr for an unknown template.
    ListItem* NewListViewItem(std::string_view prefabName);

    int32_t ItemTotalCount() const { return m_count; }
    // resetPos false keeps the scroll position (clamped to the new length).
    void SetListItemCount(int32_t count, bool resetPos = true);
    // Every shown row is made again through the factory.
    void RefreshAllShownItem();
    void RefreshItemByItemIndex(int32_t itemIndex);
    // Reads the row's size again and moves the rows after it.
    void OnItemSizeChanged(int32_t itemIndex);
    void MovePanelToItemIndex(int32_t itemIndex, float offset = 0);

    int32_t ShownItemCount() const { return static_cast<int32_t>(m_shown.size()); }
    // In order of their indexes; nullptr out of range.
    ListItem* GetShownItemByIndex(int32_t i) const;
    ListItem* GetShownItemByItemIndex(int32_t itemIndex) const;
    // A corner of a row in the viewport's local space.
    Vector3 GetItemCornerPosInViewPort(const ListItem* item, ItemCorner corner = ItemCorner::TopLeft) const;
    float ViewPortSize() const;
    float ViewPortWidth() const;
    float ViewPortHeight() const;
    ScrollRect* scrollRect() const;
    RectTransform* containerTransform() const;
    // Idle rows of a template (tests read pool sizes).
    int32_t IdleCount(std::string_view prefabName) const;

    // Shows and recycles rows for the current scroll position (runs each LateUpdate).
    void UpdateListView();

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    struct Pool {
        std::string name;
        Ref<GameObject> prefab;
        float padding = 0;
        int32_t limit = 32;
        std::vector<Ref<ListItem>> idle;
    };
    Pool* FindPool(std::string_view name);
    const Pool* FindPool(std::string_view name) const;
    void Recycle(ListItem* item);
    void RecycleAll();
    float SizeOf(int32_t index) const;
    float StartOf(int32_t index) const;
    float ContentLength() const;
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    void PlaceItem(ListItem* item, float start);
    bool Vertical() const;
    ListItem* MakeItem(int32_t index);

    ItemFactory m_factory;
    int32_t m_count = 0;
    bool m_initialized = false;
    std::vector<float> m_sizes;  // per index; < 0 not measured yet
    std::vector<float> m_paddings;
    float m_defaultSize = 100;
    std::vector<Pool> m_pools;
    std::vector<Ref<ListItem>> m_shown;  // ascending indexes
};

}  // namespace engine
