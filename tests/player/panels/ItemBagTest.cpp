// The item bag over the loaded sample player: nothing is built or listened to before the first
// open; then a cell per held item in inventory order, a new item's cell at the end (also while
// closed), a used-up item's cell kept at 0, and later opens that only refresh the counts.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerPanelsFixture.h"

namespace playerpanelstest {
namespace {

class ItemBagTest : public PlayerPanelsFixture {
protected:
    std::vector<int32_t> CellIds() {
        std::vector<int32_t> ids;
        for (const auto& [id, icon] : *Bag()->m_items) ids.push_back(icon->m_item_id);
        return ids;
    }
    std::string CountOf(int32_t id) { return Bag()->m_items->at(id)->m_text_count->text(); }
    static constexpr const char* kItems = "Corvane/Items";
};

TEST_F(ItemBagTest, TheFirstOpenBuildsTheCellsAndTheBagFollowsTheInventoryFromThenOn) {
    // Before the first open: no cells, no listener.
    items->AddItem(kFrameGold, 1, false);
    ASSERT_NE(Bag(), nullptr);
    EXPECT_FALSE(Bag()->m_items.has_value());
    EXPECT_EQ(ActiveChildren(kItems), 0);

    ASSERT_NE(kit.Open(UIPanel::Corvane), nullptr);
    kit.Step();
    std::vector<int32_t> held;
    for (const auto& [id, item] : Player().m_items) held.push_back(item.m_id);
    EXPECT_EQ(CellIds(), held);
    EXPECT_EQ(ActiveChildren(kItems), static_cast<int32_t>(held.size()));
    EXPECT_EQ(CountOf(kCrystal), std::to_string(Held(kCrystal)));

    // Closed, a new item still adds one cell at the end, and using one up keeps its cell at 0.
    EXPECT_TRUE(kit.Click("Corvane/ButtonClose"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Corvane));
    items->AddItem(16401, 3, false);
    EXPECT_EQ(CellIds().back(), 16401);
    EXPECT_EQ(CellIds().size(), held.size() + 1);
    EXPECT_EQ(CountOf(16401), "3");
    ASSERT_TRUE(items->UseItem(kHeadStorm, 1, false));
    EXPECT_EQ(CountOf(kHeadStorm), "x0");

    // The second open only refreshes the counts: the same cells, the counts of now.
    items->AddItem(16401, 2, false);
    ASSERT_NE(kit.Open(UIPanel::Corvane), nullptr);
    kit.Step();
    EXPECT_EQ(CellIds().size(), held.size() + 1);
    EXPECT_EQ(ActiveChildren(kItems), static_cast<int32_t>(held.size()) + 1);
    EXPECT_EQ(CountOf(16401), "x5");
    EXPECT_EQ(CountOf(kCrystal), "x" + std::to_string(Held(kCrystal)));
    EXPECT_EQ(CountOf(kHeadStorm), "x0");
}

}  // namespace
}  // namespace playerpanelstest
