#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A list 400 high of rows 100 high; a "Load" row that the owner sizes.
class ListViewTest : public UITest {
protected:
    ListViewTest() {
        UINode n = root.List("Rank").Size(300, 400);
        n.ListTemplate("Clone", 100).Text("Label", "", 20);
        n.ListTemplate("Load", 100);
        list = n.Get<RecycleListView>();
        // Positions set by the tests stay where they are put (no spring back).
        n.Get<ScrollRect>()->movementType = MovementType::Unrestricted;
        n.Get<ScrollRect>()->inertia = false;
    }

    void Init(int32_t count) {
        list->InitListView(count, [this](RecycleListView* v, int32_t index) -> ListItem* {
            if (index < 0 || index > total) return nullptr;
            ListItem* item = v->NewListViewItem(index == total ? "Load" : "Clone");
            made.push_back(index);
            if (index == total) {
                item->CachedRectTransform()->SetSizeWithCurrentAnchors(1, loadHeight);
            } else {
                item->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Text>()->SetText(
                    std::to_string(index));
            }
            return item;
        });
    }

    std::vector<int32_t> ShownIndexes() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list->ShownItemCount(); ++i) out.push_back(list->GetShownItemByIndex(i)->ItemIndex);
        return out;
    }

    RecycleListView* list = nullptr;
    int32_t total = 20;
    float loadHeight = 0;
    std::vector<int32_t> made;
};

}  // namespace

TEST_F(ListViewTest, ShowsOnlyRowsInViewAndRecyclesThemOnScroll) {
    Init(21);
    EXPECT_EQ(ShownIndexes(), (std::vector<int32_t>{0, 1, 2, 3}));
    // The load row is not made yet: it counts as high as the first template until it is.
    EXPECT_FLOAT_EQ(list->containerTransform()->rect().height, 21 * 100);
    // Rows sit one under the other from the viewport's top.
    EXPECT_FLOAT_EQ(list->GetItemCornerPosInViewPort(list->GetShownItemByItemIndex(1), ItemCorner::TopLeft).y, -100);
    // Scrolled by 250: rows 2..6 are in view; 0 and 1 went back to the pool and came out again.
    list->containerTransform()->SetAnchoredPosition({0, 250});
    Tick();
    EXPECT_EQ(ShownIndexes(), (std::vector<int32_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(list->GetShownItemByItemIndex(5)
                  ->gameObject()
                  ->transform()
                  ->Find("Label")
                  ->gameObject()
                  ->GetComponent<Text>()
                  ->text(),
              "5");
    const int32_t rows = static_cast<int32_t>(list->containerTransform()->transform()->childCount());
    EXPECT_LE(rows, 2 + 6);  // two templates and a handful of rows, never one per index
    // The last data row's bottom-left corner plus the viewport's size: how far the list is pulled.
    list->containerTransform()->SetAnchoredPosition({0, 2000 - 400 + 120});
    Tick();
    const ListItem* last = list->GetShownItemByItemIndex(19);
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(list->GetItemCornerPosInViewPort(last, ItemCorner::BottomLeft).y + list->ViewPortSize(), 120, 1e-3);
    EXPECT_NE(list->GetShownItemByItemIndex(20), nullptr);  // the load row (height 0) is on screen
}

TEST_F(ListViewTest, RowSizeChangesMoveLaterRowsAndCountChangesKeepThePlace) {
    Init(21);
    list->MovePanelToItemIndex(17);
    EXPECT_NE(list->GetShownItemByItemIndex(20), nullptr);
    ListItem* load = list->GetShownItemByItemIndex(20);
    loadHeight = 100;
    load->CachedRectTransform()->SetSizeWithCurrentAnchors(1, 100);
    list->OnItemSizeChanged(20);
    EXPECT_FLOAT_EQ(list->containerTransform()->rect().height, 2100);
    // More data arrives: 41 rows without moving the list.
    const float before = list->containerTransform()->anchoredPosition().y;
    total = 40;
    list->SetListItemCount(41, false);
    EXPECT_FLOAT_EQ(list->containerTransform()->anchoredPosition().y, before);
    EXPECT_EQ(list->ItemTotalCount(), 41);
    made.clear();
    list->RefreshAllShownItem();
    EXPECT_EQ(static_cast<int32_t>(made.size()), list->ShownItemCount());
    // Fewer rows: the list is held inside its new length.
    total = 3;
    list->SetListItemCount(3, false);
    EXPECT_EQ(ShownIndexes(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(ListViewTest, DragCallbacksSeeTheRowsOfTheNewPosition) {
    Init(21);
    std::vector<std::string> calls;
    list->mOnBeginDragAction = [&] { calls.push_back("begin"); };
    list->mOnDragingAction = [&] { calls.push_back("drag:" + std::to_string(ShownIndexes().back())); };
    list->mOnEndDragAction = [&] { calls.push_back("end"); };
    Touches::Down(Screen(0, 0));
    Touches::Move(Screen(0, 20));
    Touches::Move(Screen(0, 320));
    Touches::Up(Screen(0, 320));
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "drag:3", "drag:6", "end"}));
    // Rows that left at the top were handed out again at the bottom: no more rows than in view.
    const int32_t rows = list->containerTransform()->transform()->childCount() - 2;
    EXPECT_EQ(rows, list->ShownItemCount() + list->IdleCount("Clone"));
    EXPECT_LE(rows, 6);
}
