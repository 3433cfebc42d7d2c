/*
 * Checks how rectangles follow from anchors, pivot, size and parent, and how layout groups and
 * fitters place and size children. Trees are built under the fixture's root, and a layout is run
 * by Tick or by a forced rebuild before its results are read. World corners are in screen pixels
 * around a middle of (640, 360); corner 0 is bottom-left, 1 top-left and 2 top-right. The later
 * tests count SetLayout calls to tell a layout that ran again from one left alone, and they let
 * the tree settle before taking a count to compare with.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/UIFixture.h"

using namespace engine;

TEST_F(UITest, AnchorsPivotAndSizeMakeTheRectangle) {
    UINode panel = root.Child("P").Size(400, 200);
    UINode child = panel.Child("C");
    RectTransform* rt = child.rect();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetPivot({0, 0});
    // The size delta is added to the span between the anchors. Across, they span the panel's 400,
    // giving 400 - 20 = 380; vertically they coincide, so the height is the 50 itself.
    rt->SetSizeDelta({-20, 50});
    rt->SetAnchoredPosition({10, 5});
    // The rectangle is measured from its own pivot, and a bottom-left pivot makes it start at (0,
    // 0).
    EXPECT_EQ(rt->rect(), (Rect{0, 0, 380, 50}));
    // Bottom-left corner: panel's (-200, -100) + (10, 5), on screen from the middle.
    const auto corners = rt->GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{640 - 190, 360 - 95, 0}));
    // The opposite corner adds the size to the first: -190 + 380 = 190 and -95 + 50 = -45.
    EXPECT_EQ(corners[2], (Vector3{640 + 190, 360 - 45, 0}));
    // A stretched child keeps its anchored place when the parent grows.
    panel.rect()->SetSizeDelta({600, 200});
    EXPECT_EQ(rt->rect().width, 580);
    // The panel's left edge is now at -300, and the child still starts 10 to the right of it.
    EXPECT_EQ(rt->GetWorldCorners()[0].x, 640 - 290);
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{10, 5}));
    // Moving the transform directly moves the anchored position.
    child.transform()->SetLocalPosition(child.transform()->localPosition() + Vector3{7, 0, 0});
    // The anchored position isn't a separate record of its own: the move of 7 shows up as 10 + 7 =
    // 17.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{17, 5}));
    rt->SetOffsetMax({-30, 60});
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, 60}));
}

TEST_F(UITest, AStretchedRectangleFollowsEveryChangeAboveIt) {
    UINode wide = root.Child("W").Size(400, 200);
    UINode narrow = root.Child("N").Size(100, 50);
    UINode middle = wide.Child("M");
    UINode leaf = middle.Child("L");
    for (UINode n : {middle, leaf}) {
        n.rect()->StretchToParent();
        n.rect()->SetSizeDelta({-10, 0});
    }
    // Each of the two levels takes 10 off the width: 400 - 10 - 10 = 380. The height passes
    // through unchanged.
    EXPECT_EQ(leaf.rect()->rect().size(), (Vector2{380, 200}));
    // Read between each change, so that a remembered size would show.
    wide.rect()->SetSizeDelta({500, 200});
    EXPECT_EQ(leaf.rect()->rect().size(), (Vector2{480, 200}));
    middle.transform()->SetParent(narrow.transform(), false);
    // The leaf itself wasn't touched; its size must follow from the new grandparent, 100 - 20 = 80
    // wide and 50 high.
    EXPECT_EQ(leaf.rect()->rect().size(), (Vector2{80, 50}));
    narrow.rect()->SetPivot({0, 0});
    // The rectangle is relative to the leaf's own centred pivot, so moving the grandparent's pivot
    // changes none of these numbers.
    EXPECT_EQ(leaf.rect()->rect(), (Rect{-40, -25, 80, 50}));
    middle.rect()->SetAnchorMin({0.5f, 0});
    // The middle now spans only half of narrow's 100, so it is 50 - 10 = 40 wide and the leaf 40 -
    // 10 = 30.
    EXPECT_EQ(leaf.rect()->rect().size(), (Vector2{30, 50}));
}

TEST_F(UITest, ARememberedSizeStandsWhileTheTreeChangesElsewhereAndGoesWithAnyChangeOnItsWayUp) {
    UINode wide = root.Child("W").Size(400, 200);
    UINode narrow = root.Child("N").Size(100, 50);
    UINode middle = wide.Child("M");
    UINode inner = middle.Child("I");
    UINode leaf = inner.Child("L");
    for (UINode n : {middle, inner, leaf}) {
        n.rect()->StretchToParent();
        n.rect()->SetSizeDelta({-10, 0});
    }
    // A plain object (no rectangle) between, which gets one and loses it again.
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetParent(wide.transform(), false);
    GameObject* underObject = GameObject::Create("U");
    underObject->transform()->SetParent(plain->transform(), false);
    UINode under(underObject);
    under.rect()->StretchToParent();
    // With no rectangle on the parent there is no span to add to, so the size is the delta alone,
    // (-10, 0), until Plain gets a rectangle.
    under.rect()->SetSizeDelta({-10, 0});
    // Each step changes the tree's shape, and the units made elsewhere change it again before
    // the read, so that only the rectangles on the way up can tell what moved.
    auto elsewhere = [] { GameObject::Create("Unit")->AddComponent<RectTransform>(); };
    // Reading the middle first, at 100 - 10 = 90 wide, brings it up to date before the leaf is
    // read. The leaf must still notice the move and come out at 100 - 30 = 70.
    const std::function<void()> upperFirst = [&] { EXPECT_EQ(middle.rect()->rect().size(), (Vector2{90, 50})); };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<void()> before;  // a read made between the change and the others' change
        const RectTransform* read;
        Vector2 size;
    };
    // One step fills this in and later steps resize and destroy the same component, so it is
    // captured by reference and the steps must keep their order.
    RectTransform* added = nullptr;
    // Each step starts from the tree the one before it left. The leaf is 400 - 30 = 370 wide under
    // three stretched levels, and 100 - 10 = 90 once it hangs directly under narrow.
    const Step steps[] = {
        {"nothing on the way", [] {}, nullptr, leaf.rect(), {370, 200}},
        {"the grandparent's parent",
         [&] { middle.transform()->SetParent(narrow.transform(), false); },
         upperFirst,
         leaf.rect(),
         {70, 50}},
        {"the grandparent's parent back",
         [&] { middle.transform()->SetParent(wide.transform(), false); },
         nullptr,
         leaf.rect(),
         {370, 200}},
        {"the leaf's own parent",
         [&] { leaf.transform()->SetParent(narrow.transform(), false); },
         nullptr,
         leaf.rect(),
         {90, 50}},
        {"a parent with no rectangle", [] {}, nullptr, under.rect(), {-10, 0}},
        {"a rectangle on the plain parent",
         [&] { added = plain->AddComponent<RectTransform>(); },
         nullptr,
         under.rect(),
         {90, 100}},
        {"that rectangle's size",
         [&] {
             // The child under Plain follows at once: 60 - 10 = 50 wide and 30 high.
             added->SetSizeDelta({60, 30});
         },
         nullptr,
         under.rect(),
         {50, 30}},
        {"that rectangle gone", [&] { Object::DestroyImmediate(added); }, nullptr, under.rect(), {-10, 0}},
    };
    for (const Step& step : steps) {
        step.change();
        if (step.before) step.before();
        // This runs after the optional early read, so a size remembered during that read also has
        // to survive a change of the tree elsewhere.
        elsewhere();
        EXPECT_EQ(step.read->rect().size(), step.size) << step.what;
    }
}

TEST_F(UITest, ScreenPointsAndRectanglesConvertBothWays) {
    root.Get<CanvasScaler>()->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    root.Get<CanvasScaler>()->referenceResolution = {640, 360};  // scale 2
    // The scaler's new settings have to reach the canvas before any point is converted, and no
    // frame runs in this test.
    Canvas::ForceUpdateCanvases();
    UINode b = root.Child("B").Size(100, 50).Pos(100, 0);
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(b.rect(), {640 + 200 + 10, 360 + 4}, nullptr, local));
    // At scale 2 the centre of B lies 100 * 2 = 200 pixels right of the middle. The remaining
    // offset of (10, 4) pixels is (5, 2) in local units.
    EXPECT_NEAR(local.x, 5, 1e-4);
    EXPECT_NEAR(local.y, 2, 1e-4);
    // Half of B's width is 50 units or 100 pixels, so 99 pixels from its centre is inside and 101
    // is outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(b.rect(), {640 + 200 + 99, 360}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(b.rect(), {640 + 200 + 101, 360}, nullptr));
    EXPECT_EQ(root.rect()->rect().size(), (Vector2{640, 360}));
}

TEST_F(UITest, VerticalGroupStacksActiveChildren) {
    UINode list = root.Child("L").Size(200, 500);
    auto* g = list.Add<VerticalLayoutGroup>();
    g->spacing = 10;
    g->padding.top = 5;
    // Without expansion the spare height of the list is not shared out, so the tops depend only on
    // padding, sizes and spacing.
    g->childForceExpandHeight = false;
    g->childForceExpandWidth = false;
    list.Child("A").Size(100, 40);
    UINode b = list.Child("B").Size(100, 60);
    list.Child("C").Size(100, 40);
    Tick();
    auto top = [](UINode n) { return n.rect()->GetWorldCorners()[1].y; };
    const float listTop = top(list);
    EXPECT_FLOAT_EQ(listTop - top(list.Find("A")), 5);
    // B starts after the padding, A and one gap: 5 + 40 + 10 = 55. C follows at 55 + 60 + 10 =
    // 125.
    EXPECT_FLOAT_EQ(listTop - top(b), 55);
    EXPECT_FLOAT_EQ(listTop - top(list.Find("C")), 125);
    b.Active(false);
    Tick();
    // A hidden child gives up its gap as well as its height, so C moves to where B was.
    EXPECT_FLOAT_EQ(listTop - top(list.Find("C")), 55);
    // A fitter sizes the list to its rows.
    list.Add<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    Tick();
    // Two active rows have one gap between them and none after the last.
    EXPECT_FLOAT_EQ(list.rect()->rect().height, 5 + 40 + 10 + 40);
}

TEST_F(UITest, GridFillsRowsOfFixedColumns) {
    UINode grid = root.Child("G").Size(300, 300);
    auto* g = grid.Add<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {0, 10};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    // The children's own size of 1 by 1 must not matter, as the grid works with its cell size.
    for (int i = 0; i < 5; ++i) grid.Child("I" + std::to_string(i)).Size(1, 1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid.rect());
    const auto c4 = grid.Find("I4").rect()->GetWorldCorners();
    const auto gc = grid.rect()->GetWorldCorners();
    // Index 4 in three columns is column 4 % 3 = 1 and row 4 / 3 = 1. The row offset includes the
    // gap: 50 + 10 = 60.
    EXPECT_FLOAT_EQ(c4[1].x - gc[1].x, 100);  // second column
    EXPECT_FLOAT_EQ(gc[1].y - c4[1].y, 60);   // second row
    // Axis 1 is the vertical one: two rows and one gap make 2 * 50 + 10 = 110.
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 110);
}

TEST_F(UITest, LongRowsAndGridsPlaceEveryChildInOrder) {
    // More children than a group keeps at hand: a column sized by what each child prefers, the
    // same reversed, and a grid.
    constexpr int kChildren = 40;
    struct Case {
        const char* what;
        bool reverse;
    };
    for (const Case& c : {Case{"a column", false}, Case{"a reversed column", true}}) {
        UINode list = root.Child(c.what).Size(100, 2000);
        auto* column = list.Add<VerticalLayoutGroup>();
        // The group has to control heights for the preferred values to count; otherwise the
        // children would keep the height of 1 they are given below.
        column->childControlHeight = true;
        column->childForceExpandHeight = false;
        column->reverseArrangement = c.reverse;
        for (int i = 0; i < kChildren; ++i)
            list.Child("I" + std::to_string(i)).Size(10, 1).Add<LayoutElement>()->preferredHeight = 1.0f + i;
        Tick();
        const float listTop = list.rect()->GetWorldCorners()[1].y;
        float above = 0;
        for (int k = 0; k < kChildren; ++k) {
            // Slot k from the top holds child k, or child 39 - k when reversed, so the running
            // height is summed in the order seen on screen.
            const int i = c.reverse ? kChildren - 1 - k : k;
            UINode child = list.Find("I" + std::to_string(i));
            EXPECT_FLOAT_EQ(listTop - child.rect()->GetWorldCorners()[1].y, above) << c.what << " " << i;
            EXPECT_FLOAT_EQ(child.rect()->rect().height, 1.0f + i) << c.what << " " << i;
            above += 1.0f + i;
        }
        // The heights 1 to 40 add up to 820 in either direction, which fits in the list's 2000.
        EXPECT_FLOAT_EQ(column->PreferredSize(1), above) << c.what;
    }
    UINode grid = root.Child("G").Size(1000, 1000);
    auto* g = grid.Add<GridLayoutGroup>();
    g->cellSize = {10, 20};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 7;
    for (int i = 0; i < kChildren; ++i) grid.Child("I" + std::to_string(i)).Size(1, 1);
    Tick();
    const auto gc = grid.rect()->GetWorldCorners();
    for (int i = 0; i < kChildren; ++i) {
        const auto corners = grid.Find("I" + std::to_string(i)).rect()->GetWorldCorners();
        // The last child, 39, belongs in column 39 % 7 = 4 and row 39 / 7 = 5, which is 40 to the
        // right and 100 down.
        EXPECT_FLOAT_EQ(corners[1].x - gc[1].x, 10.0f * (i % 7)) << i;
        EXPECT_FLOAT_EQ(gc[1].y - corners[1].y, 20.0f * (i / 7)) << i;
    }
    // Forty children in seven columns fill five rows and start a sixth.
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 20.0f * 6);
}

TEST_F(UITest, GridWithATinyCellStillCountsItsColumns) {
    UINode grid = root.Child("G").Size(300, 300);
    auto* g = grid.Add<GridLayoutGroup>();
    // With no column count set, the columns follow from the width: 300 / 1e-30 is about 3e32, far
    // above what an int holds, so the count has to be limited before it becomes an integer.
    g->cellSize = {1e-30f, 1e-30f};
    for (int i = 0; i < 3; ++i) grid.Child("I" + std::to_string(i));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid.rect());
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 1e-30f);  // one row of three
}

namespace {

// A column that counts the passes that lay it out.
struct CountedColumn : VerticalLayoutGroup {
    int passes = 0;
    void SetLayout() override {
        // A pass is counted even if it moves nothing, so the tests can see needless work that
        // leaves no trace in the rectangles.
        ++passes;
        VerticalLayoutGroup::SetLayout();
    }
};

// A counted column that stacks its children at their own sizes.
CountedColumn* StackingColumn(UINode node) {
    auto* column = node.Add<CountedColumn>();
    // With both expansions off, a child's top is just the sum of the heights and gaps above it,
    // which the expected numbers rely on.
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    return column;
}

}  // namespace

namespace {

// A group that notes when it is laid out.
class NotingGroup : public LayoutGroup {
public:
    // The list belongs to the test and must outlive the group. It has to be set before the first
    // layout, since SetLayout uses it without a check for null.
    std::vector<std::string>* log = nullptr;
    void SetLayout() override { log->push_back(gameObject()->name()); }
    float PreferredSize(int) const override { return 0; }
};

}  // namespace

TEST_F(UITest, ASubtreesGroupsAreLaidOutInTheOrderAWalkDownTheTreeMeetsThem) {
    UINode a = root.Child("A");
    UINode b = a.Child("B");
    UINode c = b.Child("C");
    UINode d = b.Child("D");
    UINode e = a.Child("E");
    UINode f = e.Child("F");
    UINode hidden = e.Child("H");
    for (int i = 0; i < 20; ++i) b.Child("Label" + std::to_string(i));
    std::vector<std::string> log;
    // Switched on out of the tree's order.
    for (UINode n : {f, d, hidden, a, e, c}) n.gameObject()->AddComponent<NotingGroup>()->log = &log;
    // An inactive group must not appear in the log, although it sits inside the rebuilt subtree.
    hidden.gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(a.rect());
    // B has no group of its own, but the walk still goes through it to C and D before it reaches
    // E.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "D", "E", "F"}));
    log.clear();
    d.transform()->SetAsFirstSibling();
    e.transform()->SetAsFirstSibling();
    // A rebuild that starts at B covers B's subtree only, so A, E and F stay out of the log, and D
    // now comes before C.
    LayoutRebuilder::ForceRebuildLayoutImmediate(b.rect());
    EXPECT_EQ(log, (std::vector<std::string>{"D", "C"}));
    log.clear();
    LayoutRebuilder::ForceRebuildLayoutImmediate(a.rect());
    // E was moved ahead of B, so its whole branch, E and then F, comes before D and C.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "E", "F", "D", "C"}));
}

TEST_F(UITest, ALayoutRunsAgainOnlyWhereSomethingItReadsChanged) {
    UINode list = root.Child("L").Size(200, 500);
    auto* g = StackingColumn(list);
    UINode a = list.Child("A").Size(100, 40);
    UINode b = list.Child("B").Size(100, 60);
    UINode c = list.Child("C").Size(100, 40);
    UINode other = root.Child("O").Size(100, 100);
    auto* otherGroup = other.Add<CountedColumn>();
    other.Child("X").Size(10, 10);
    Tick();
    Tick();
    // The count is taken after two frames because the pass that places the children is followed by
    // one more that checks it.
    const int settled = g->passes;
    const int otherSettled = otherGroup->passes;
    Tick();
    Tick();
    EXPECT_EQ(g->passes, settled) << "an unchanged screen is laid out again";

    auto top = [&list](UINode n) { return list.rect()->GetWorldCorners()[1].y - n.rect()->GetWorldCorners()[1].y; };
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<float()> cTop;  // where C's top then is, below the list's top
    };
    // The changes build on each other, so each expected top depends on all the entries before it.
    // C starts at 40 + 60 = 100.
    const std::vector<Change> changes = {
        {"a child's size",
         [&] {
             // C now follows 50 + 60 = 110. Later, a spacing of 5 adds two gaps and makes it 120.
             a.rect()->SetSizeDelta({100, 50});
         },
         [] { return 110.0f; }},
        {"a child hidden", [&] { b.Active(false); }, [] { return 50.0f; }},
        {"a child shown", [&] { b.Active(true); }, [] { return 110.0f; }},
        {"the spacing written into the field", [&] { g->spacing = 5; }, [] { return 120.0f; }},
        {"a child moved by hand is put back",
         [&] {
             // No size changes here, only a position the group itself had set, so the group must
             // notice the move and restore 120.
             c.transform()->SetLocalPosition({0, 0, 0});
         },
         [] { return 120.0f; }},
        {"the children reordered", [&] { c.transform()->SetAsFirstSibling(); }, [] { return 0.0f; }},
        {"a child added", [&] { list.Child("D").Size(100, 30).transform()->SetAsFirstSibling(); },
         [] { return 35.0f; }},
        {"a layout element's size written into the field",
         [&] {
             // The group reads preferred heights only while it controls them. The Tick in between
             // settles the 30 first, so C at 70 + 5 = 75 shows that the later write to the field
             // was noticed.
             g->childControlHeight = true;
             auto* le = list.Find("D").Add<LayoutElement>();
             le->preferredHeight = 30;
             Tick();
             le->preferredHeight = 70;
         },
         [] { return 75.0f; }},
        {"a layout element switched off",
         // D keeps the height the element gave it: its rectangle is what it prefers now.
         [&] { list.Find("D").Get<LayoutElement>()->SetEnabled(false); }, [] { return 75.0f; }},
        {"a child destroyed", [&] { Object::DestroyImmediate(list.Find("D").gameObject()); }, [] { return 0.0f; }},
    };
    for (const Change& change : changes) {
        const int before = g->passes;
        change.make();
        Tick();
        EXPECT_GT(g->passes, before) << change.what;
        EXPECT_FLOAT_EQ(top(c), change.cTop()) << change.what;
        // The pass that moved the children is checked by one more, which finds nothing to move.
        Tick();
        // The baseline is taken after the checking pass; from here an unchanged tree must add no
        // pass at all.
        const int after = g->passes;
        Tick();
        EXPECT_EQ(g->passes, after) << change.what << ": laid out again with nothing changed";
    }
    EXPECT_EQ(otherGroup->passes, otherSettled) << "a layout apart from every change";
    // The rectangle a layout sits in counts too: a list stretched over its parent grows with it.
    UINode holder = root.Child("H").Size(300, 300);
    UINode fill = holder.Child("F");
    fill.rect()->StretchToParent();
    // A top-left pivot keeps the column's upper left corner as its reference point while its width
    // follows the holder.
    fill.rect()->SetPivot({0, 1});
    auto* fitted = fill.Add<CountedColumn>();
    fitted->childForceExpandWidth = true;
    // Controlling and expanding the width makes the row as wide as the column, so the row's width
    // shows whether the layout ran after only the holder was resized.
    fitted->childControlWidth = true;
    UINode row = fill.Child("R").Size(10, 10);
    Tick();
    EXPECT_FLOAT_EQ(row.rect()->rect().width, 300);
    holder.rect()->SetSizeDelta({400, 300});
    Tick();
    EXPECT_FLOAT_EQ(row.rect()->rect().width, 400);
}

TEST_F(UITest, ALabelsNewTextLaysOutAgainOnlyTheLayoutsThatReadWhatItPrefers) {
    // A row of fixed cells, each with a countdown's label: the group never reads the labels.
    UINode row = root.Child("Row").Size(300, 40);
    // This column leaves child control off, so it depends on the cell's rectangle and not on the
    // label inside it.
    auto* fixed = row.Add<CountedColumn>();
    UINode cell = row.Child("Cell").Size(100, 20);
    auto* countdown = cell.Child("Left").Size(100, 20).Add<Text>();
    // A column that sizes its children by what they prefer.
    UINode column = root.Child("Column").Size(300, 200);
    auto* sizing = column.Add<CountedColumn>();
    sizing->childControlHeight = true;
    sizing->childForceExpandHeight = false;
    UINode grow = column.Child("Grow");
    auto* message = grow.Add<Text>();
    message->SetText("one");
    // A label that sizes itself.
    UINode badge = root.Child("Badge").Size(10, 10);
    auto* badgeText = badge.Add<Text>();
    auto* fitter = badge.Add<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::PreferredSize;
    Tick();
    Tick();
    // Two frames have passed, so the first layout and its check are already in this count.
    const int fixedPasses = fixed->passes;
    for (const char* left : {"3.1", "3.0", "2.9"}) {
        countdown->SetText(left);
        Tick();
    }
    EXPECT_EQ(fixed->passes, fixedPasses) << "a label nothing reads laid its row out again";

    const int sizingPasses = sizing->passes;
    // A second line raises the label's preferred height, which this column does read, so here a
    // new pass is required.
    message->SetText("one\ntwo");
    Tick();
    EXPECT_GT(sizing->passes, sizingPasses);
    // The expected height comes from the label itself, so the test doesn't depend on the font's
    // measurements.
    EXPECT_FLOAT_EQ(grow.rect()->rect().height, message->preferredHeight());

    badgeText->SetText("12345");
    Tick();
    // The fitter on the label's own node reads the text's preference, so a new text must change
    // the width even with no group above it.
    EXPECT_FLOAT_EQ(badge.rect()->rect().width, badgeText->preferredWidth());
}

TEST_F(UITest, AChangeDeepInsideALayoutLaysOutAgainOnlyWhenAGroupOrFitterReadsIt) {
    // A row of cells: a picture shown and hidden inside one, and in another a box (no group of
    // its own) filled, through a rectangle between, by a column.
    UINode row = root.Child("Row").Size(300, 200);
    auto* outer = StackingColumn(row);
    UINode cell = row.Child("Cell").Size(100, 40);
    UINode ready = cell.Child("Ready").Size(10, 10);
    UINode box = row.Child("Box").Size(100, 50);
    UINode middle = box.Child("Middle");
    middle.rect()->StretchToParent();
    // Narrowed, it and the column keep their left edges: the column's children stay where they are.
    middle.rect()->SetPivot({0, 1});
    UINode fill = middle.Child("Fill");
    fill.rect()->StretchToParent();
    fill.rect()->SetPivot({0, 1});
    auto* inner = fill.Add<CountedColumn>();
    inner->childControlWidth = true;
    inner->childForceExpandWidth = true;
    inner->childForceExpandHeight = false;
    UINode a = fill.Child("A").Size(10, 10);
    UINode b = fill.Child("B").Size(10, 10);
    Tick();
    Tick();
    int frame = 0;
    auto blinkingFrame = [&] {
        ++frame;
        // The picture is hidden on odd frames and shown on even ones, and it also moves each time,
        // so the tree changes every frame without touching anything a group reads.
        ready.Active(frame % 2 == 0);
        ready.transform()->SetLocalPosition({static_cast<float>(frame), 0, 0});
        Tick();
    };
    const int outerSettled = outer->passes;
    const int innerSettled = inner->passes;
    for (int i = 0; i < 4; ++i) blinkingFrame();
    EXPECT_EQ(outer->passes, outerSettled) << "a picture no group reads laid the row out again";
    EXPECT_EQ(inner->passes, innerSettled);

    auto below = [](UINode top, UINode n) {
        return top.rect()->GetWorldCorners()[1].y - n.rect()->GetWorldCorners()[1].y;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<bool()> laidOut;
    };
    // The entries run in order on one tree, and each check looks at a result that only a fresh
    // layout would produce.
    const std::vector<Change> changes = {
        {"a child of the inner column hidden", [&] { a.Active(false); }, [&] { return below(fill, b) == 0.0f; }},
        {"the box the inner column fills resized",
         [&] {
             // The new width passes through two stretched rectangles to the inner column, which
             // then makes its child 200 wide.
             box.rect()->SetSizeDelta({200, 50});
         },
         [&] { return b.rect()->rect().width == 200.0f; }},
        {"the rectangle between the box and the inner column narrowed",
         [&] {
             // The middle is stretched over the 200 wide box, so a delta of -50 leaves 150 for the
             // column and its child.
             middle.rect()->SetSizeDelta({-50, 0});
         },
         [&] { return b.rect()->rect().width == 150.0f; }},
        {"the cell resized",
         [&] {
             // The box follows the cell in the outer column with no gap, so its top moves down to
             // the cell's new height of 60.
             cell.rect()->SetSizeDelta({100, 60});
         },
         [&] { return below(row, box) == 60.0f; }},
        {"a fitter switched on deep inside the cell",
         [&] {
             // The fitter takes its width from the layout element beside it, so the picture must
             // go from 10 to 30 although no group encloses it directly.
             ready.Add<LayoutElement>()->preferredWidth = 30;
             ready.Add<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
             ready.Active(true);
         },
         [&] { return ready.rect()->rect().width == 30.0f; }},
    };
    for (const Change& change : changes) {
        // Two blinking frames come first, so each change arrives while unrelated changes are being
        // passed over, and a single Tick must then be enough.
        blinkingFrame();
        blinkingFrame();
        change.make();
        Tick();
        EXPECT_TRUE(change.laidOut()) << change.what;
    }
}

TEST_F(UITest, AGroupCarriedOutOfAnotherOrIntoItLaysOutWhereItNowIs) {
    // An inner column two levels below an outer one: only the box between them moves, so the
    // inner column's own transform is never set.
    UINode outerNode = root.Child("Outer").Size(300, 300);
    auto* outer = StackingColumn(outerNode);
    UINode box = outerNode.Child("Box").Size(200, 200);
    UINode innerNode = box.Child("Inner").Size(200, 200);
    StackingColumn(innerNode);
    UINode a = innerNode.Child("A").Size(10, 10);
    UINode b = innerNode.Child("B").Size(10, 10);
    auto below = [&] { return a.rect()->GetWorldCorners()[1].y - b.rect()->GetWorldCorners()[1].y; };
    // Changes elsewhere in the tree, every frame: the tree's version moves on while the box stays.
    UINode elsewhere = root.Child("Elsewhere");
    auto otherFrame = [&] {
        // A new child is added on each call, so the tree's shape changes in every frame that this
        // helper runs.
        elsewhere.Child("Blink");
        Tick();
    };
    otherFrame();
    otherFrame();
    ASSERT_FLOAT_EQ(below(), 10);

    // The column inside the box now has no group above it, so it can no longer rely on the outer
    // one to be laid out.
    box.transform()->SetParent(root.transform(), false);
    otherFrame();
    otherFrame();
    // The move has had two frames to settle, so this resize alone must trigger the layout that
    // puts B 30 below A.
    a.rect()->SetSizeDelta({10, 30});
    otherFrame();
    EXPECT_FLOAT_EQ(below(), 30) << "a column carried out of another is laid out no more";

    // Carried back in, it is laid out inside the outer one, which places the box again.
    const int outerPasses = outer->passes;
    box.transform()->SetParent(outerNode.transform(), false);
    otherFrame();
    a.rect()->SetSizeDelta({10, 20});
    otherFrame();
    // The inner column must still react to its own child once it is nested again, and B follows
    // A's new height of 20.
    EXPECT_FLOAT_EQ(below(), 20);
    EXPECT_GT(outer->passes, outerPasses);
}
