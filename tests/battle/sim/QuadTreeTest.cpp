#include "battle/sim/quadtree/QuadTree.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "battle/sim/quadtree/QuadTreeManager.h"
#include "battle/sim/units/Unit.h"

namespace {

using unittest::TestBattle;

struct Point : Body {
    Point(int32_t xx, int32_t zz, int32_t id) : tag(id) { pos = FixVector3(Fix64(xx), Fix64::Zero, Fix64(zz)); }
    int32_t tag;
};

std::vector<int32_t> Tags(const std::vector<IQuadTreeBody*>& bodies) {
    std::vector<int32_t> out;
    for (auto* b : bodies) out.push_back(static_cast<Point*>(b)->tag);
    return out;
}

XRect Rect(int32_t cx, int32_t cy, int32_t w, int32_t h) { return XRect(Fix64(cx), Fix64(cy), Fix64(w), Fix64(h)); }

TEST(QuadTreeTest, IndexOfPositionsAndRectanglesUsesOnlyTheCentreLines) {
    QuadTree tree(Rect(10, 6, 22, 14), 0, 0, 6);
    struct Case {
        int32_t x, z, index;
    } cases[] = {{2, 9, 0}, {15, 9, 1}, {2, 1, 2}, {15, 1, 3}, {10, 9, -1}, {2, 6, -1}, {10, 6, -1}, {-50, 99, 0}};
    for (const Case& c : cases) {
        Point p(c.x, c.z, 0);
        EXPECT_EQ(tree.GetIndex(p), c.index) << c.x << "," << c.z;
    }
    struct RectCase {
        XRect r;
        int32_t index;
    } rects[] = {{Rect(4, 10, 2, 2), 0},   {Rect(16, 10, 2, 2), 1}, {Rect(4, 2, 2, 2), 2},  {Rect(16, 2, 2, 2), 3},
                 {Rect(10, 10, 2, 2), -1}, {Rect(4, 6, 2, 2), -1},  {Rect(9, 10, 2, 2), -1}};
    for (const RectCase& c : rects) EXPECT_EQ(tree.GetIndex(c.r), c.index);
}

TEST(QuadTreeTest, EmptyTreeAndClear) {
    QuadTree tree(Rect(10, 6, 22, 14), 0, 0, 6);
    EXPECT_TRUE(tree.Retrieve(Rect(0, 0, 100, 100)).empty());
    Point a(2, 2, 1), b(15, 9, 2);
    tree.Insert(&a);
    tree.Insert(&b);
    EXPECT_GT(tree.TotalNodes(), 0);
    EXPECT_EQ(tree.Total, 2);
    tree.Clear();
    EXPECT_TRUE(tree.Nodes.empty());
    EXPECT_TRUE(tree.Objects.empty());
    EXPECT_EQ(tree.Total, 0);
    EXPECT_EQ(tree.TotalNodes(), 0);
}

TEST(QuadTreeTest, BodiesSinkToTheDeepestLevelAndComeBackDepthFirst) {
    QuadTree tree(Rect(10, 6, 22, 14), 0, 0, 6);
    // In insertion order: high-x/low-y, on the vertical centre line, low-x/high-y, twice the same
    // cell, low-x/low-y.
    Point p1(15, 2, 1), p2(10, 3, 2), p3(3, 10, 3), p4(17, 1, 4), p5(17, 1, 5), p6(2, 2, 6);
    for (Point* p : {&p1, &p2, &p3, &p4, &p5, &p6}) tree.Insert(p);
    // The body on the line stays in the root; the others lie in leaves of level 6.
    ASSERT_EQ(Tags(tree.Objects), std::vector<int32_t>({2}));
    // A query crossing every centre line: root, then children 0, 1 (empty), 2, 3, depth first.
    EXPECT_EQ(Tags(tree.Retrieve(Rect(10, 6, 40, 40))), std::vector<int32_t>({2, 3, 6, 1, 4, 5}));
    // A small query inside quadrant 3 reaches only the nodes on its way (p1 lies in a sibling).
    EXPECT_EQ(Tags(tree.Retrieve(Rect(17, 1, 1, 1))), std::vector<int32_t>({2, 4, 5}));
    // A rectangle that misses the map still gets the bodies of the nodes it reaches.
    EXPECT_EQ(Tags(tree.Retrieve(Rect(-100, -100, 1, 1))), std::vector<int32_t>({2}));
    const QuadTree* node = &tree;
    int32_t depth = 0;
    while (!node->Nodes.empty()) {
        node = node->Nodes[static_cast<size_t>(node->GetIndex(p4))].get();
        ++depth;
    }
    EXPECT_EQ(depth, 6);
    EXPECT_EQ(Tags(node->Objects), std::vector<int32_t>({4, 5}));
}

TEST(QuadTreeTest, SplitHalvesTheNodeIntoChildrenInQuadrantOrder) {
    QuadTree tree(Rect(10, 6, 22, 14), 0, 10, 6);
    tree.Split();
    tree.Split();  // a second split keeps the four children
    ASSERT_EQ(tree.Nodes.size(), 4u);
    const int32_t xs[] = {-1, 1, -1, 1}, ys[] = {1, 1, -1, -1};
    for (int32_t i = 0; i < 4; ++i) {
        const QuadTree& c = *tree.Nodes[static_cast<size_t>(i)];
        EXPECT_EQ(c.XRect.X, Fix64(10) + Fix64::FromRaw(xs[i] * 22528));  // a quarter of 22
        EXPECT_EQ(c.XRect.Y, Fix64(6) + Fix64::FromRaw(ys[i] * 14336));   // a quarter of 14
        EXPECT_EQ(c.XRect.Width, Fix64(11));
        EXPECT_EQ(c.Level, 1);
        EXPECT_EQ(c.MaxObjects, 10);
    }
}

class QuadTreeManagerTest : public ::testing::Test {
protected:
    void SetUp() override { battle.Finish(); }
    Unit& Tower(int32_t x, int32_t z, int32_t id) {
        auto unit = std::make_unique<Unit>(battle);
        unit->SetProp(std::make_unique<UnitProperty>(battle, unit.get(), 1, Fix64::One, ""));
        unit->Prop->ID = id;
        unit->Prop->Pos(FixVector3(Fix64(x), Fix64::Zero, Fix64(z)));
        units.push_back(std::move(unit));
        battle.towers.push_back(units.back().get());
        return *units.back();
    }
    std::vector<int32_t> Ids(const std::vector<Unit*>& list) {
        std::vector<int32_t> out;
        for (Unit* u : list) out.push_back(u->Prop->ID);
        return out;
    }
    TestBattle battle;
    std::vector<std::unique_ptr<Unit>> units;
};

TEST_F(QuadTreeManagerTest, RootCoversTheMapWithOneCellOfMargin) {
    QuadTreeManager manager;
    EXPECT_TRUE(manager.RetrieveTowers(Rect(0, 0, 10, 10)).empty());  // before Init
    manager.Init(20, 12, 0, 0);
    const QuadTree& root = *manager.Root();
    EXPECT_EQ(root.XRect.X, Fix64(10));
    EXPECT_EQ(root.XRect.Y, Fix64(6));
    EXPECT_EQ(root.XRect.Width, Fix64(22));
    EXPECT_EQ(root.XRect.Height, Fix64(14));
    EXPECT_EQ(root.MaxObjects, 0);
    EXPECT_EQ(root.MaxLevels, 6);
    QuadTreeManager odd;
    odd.Init(21, 13, -3, 2);
    EXPECT_EQ(odd.Root()->XRect.X, Fix64(-3) + Fix64::FromRaw(43008));  // 21 / 2 is exactly 10.5
    EXPECT_EQ(odd.Root()->XRect.Y, Fix64(2) + Fix64::FromRaw(26624));
}

TEST_F(QuadTreeManagerTest, TowersComeBackInTreeOrderThenListOrder) {
    battle.quadTree.Init(20, 12, 0, 0);
    Tower(15, 2, 1);
    Tower(10, 9, 2);  // on the vertical centre line: in the root, returned by every query
    Tower(2, 10, 3);
    Tower(17, 1, 4);  // same leaf as the next
    Tower(17, 1, 5);
    battle.UpdateTowerQuadTree();
    EXPECT_EQ(Ids(battle.quadTree.RetrieveTowers(Rect(10, 6, 30, 30))), std::vector<int32_t>({2, 3, 1, 4, 5}));
    EXPECT_EQ(Ids(battle.quadTree.RetrieveTowers(Rect(3, 10, 1, 1))), std::vector<int32_t>({2, 3}));
    // A rebuild follows the list: swapping two towers of one leaf swaps them in the answer.
    std::swap(battle.towers[3], battle.towers[4]);
    battle.UpdateTowerQuadTree();
    EXPECT_EQ(Ids(battle.quadTree.RetrieveTowers(Rect(17, 1, 1, 1))), std::vector<int32_t>({2, 5, 4}));
}

}  // namespace
