// The reward presenter on a loaded player: how it splits a reward into plain items and chests,
// what it credits, what it shows in item cells and how it opens the chest screen (here a stand-in
// panel that keeps its open arguments), also after waiting for random-chest rolls.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commerce/ChestHelper.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/RewardFixture.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace rewardtest {
namespace {

// The chest screen as far as the helper reaches it: the arguments of each open.
class ChestStub : public UIController {
public:
    // Static because the panel kit creates the stub itself. It outlives each test, so the fixture
    // and the single cases empty it.
    static inline std::vector<ChestArgs> opened;
    bool TakeTypedArgs(const std::any& typed, const UIObjects&, std::string& why) override {
        // The pointer form of any_cast gives null for another type instead of throwing, so wrong
        // arguments are refused with a reason and nothing is recorded.
        const auto* args = std::any_cast<ChestArgs>(&typed);
        if (!args) {
            why = "not the chest screen's arguments";
            return false;
        }
        opened.push_back(*args);
        return true;
    }
};

// Writes chests as one comparable line: chest 700 with 10 of item 1 and 20 of item 8 becomes
// "700:1x10,8x20,;". The order of chests and items is kept, so a comparison checks that too.
std::string Text(const std::vector<::Chest>& chests) {
    std::string out;
    for (const ::Chest& c : chests) {
        out += std::to_string(c.id) + ":";
        for (const ItemModel& i : c.items) out += std::to_string(i.m_id) + "x" + std::to_string(i.m_count) + ",";
        out += ";";
    }
    return out;
}

// Registers the stub as the chest panel with a list and one cell, then adds the helper to the
// kit's root object, which owns it. Registration has to come before LoadPanels, which builds the
// panels the tests look up.
class ChestHelperTest : public RewardFixture {
protected:
    ChestHelperTest() {
        ChestStub::opened.clear();
        kit.Register(UIPanel::Chest, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<ChestStub>();
            engine::UINode list = root.Child("List");
            engine::UINode cell = list.Image("Cell").Size(80, 80);
            cell.Text("Count");
            cell.Add<ItemIcon>();
        });
        kit.LoadPanels();
        helper = kit.root()->AddComponent<ChestHelper>();
    }
    // The recorded arguments hold callbacks that can refer to a test's local variables, so they
    // are dropped with the fixture.
    ~ChestHelperTest() override { ChestStub::opened.clear(); }
    ChestHelper* helper = nullptr;
};

// Each case goes through the same path: split the reward, credit the plain items, then open the
// chests. The helper is reused from case to case, so each SetItems must fully replace the previous
// reward.
TEST_F(ChestHelperTest, ARewardIsSplitCreditedAndItsChestsOpened) {
    // All of these are compared before and after crediting; one that a case does not list in
    // credited must not change at all.
    const std::vector<int32_t> ids = {kCrystal, kCoin, kEnergy, kNoRow};
    struct Case {
        const char* name;
        std::function<void(ChestHelper&)> set;
        std::vector<ItemModel> allItems;
        std::vector<ItemModel> plain;
        std::string chests;
        std::map<int32_t, int32_t> credited;
        // True when the reward came with its chest contents. Then needServerOpen is false and the
        // screen receives a showTips value.
        bool serverOpened;
    };
    // In the first case the two coin stacks stay separate and in their given order after sorting,
    // 5 before 2, yet the player is credited 5 + 2 = 7. In the doubled case 100 coins become 200
    // and one chest entry becomes 2, while the 4 energy and the 7 crystals inside the chest stay
    // as they are.
    const std::vector<Case> cases = {
        {"plain items only, sorted by id, an id without a row kept as given",
         [](ChestHelper& h) {
             h.SetItems({{kCoin, 5}, {kNoRow, 4}, {kCrystal, 3}, {kCoin, 2}});
         },
         {{kCoin, 5}, {kNoRow, 4}, {kCrystal, 3}, {kCoin, 2}},
         {{kCrystal, 3}, {kCoin, 5}, {kCoin, 2}, {kNoRow, 4}},
         "",
         {{kCrystal, 3}, {kCoin, 7}, {kNoRow, 4}},
         false},
        {"a fixed chest of five values holds two items",
         [](ChestHelper& h) {
             h.SetItems({{kWoodChest, 1}, {kCoin, 1}});
         },
         {{kWoodChest, 1}, {kCoin, 1}},
         {{kCoin, 1}},
         "700:1x10,8x20,;",
         {{kCoin, 1}},
         false},
        {"two stacks give two chests, a stack of three one",
         [](ChestHelper& h) {
             h.SetItems({{kGoldChest, 1}, {kGoldChest, 1}, {kWoodChest, 3}});
         },
         {{kGoldChest, 1}, {kGoldChest, 1}, {kWoodChest, 3}},
         {},
         "701:8x30,;701:8x30,;700:1x10,8x20,;",
         {},
         false},
        {"a doubled server reward: the chest entry and the plain items twice, extras and contents once",
         [](ChestHelper& h) {
             h.SetItems({{kCoin, 100}}, {{kEnergy, 4}}, {{kWoodChest, {{kCrystal, 7}}}}, true);
         },
         {{kCoin, 200}, {kWoodChest, 2}},
         {{kCoin, 200}, {kEnergy, 4}},
         "700:1x7,;",
         {{kCoin, 200}, {kEnergy, 4}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChestStub::opened.clear();
        c.set(*helper);
        EXPECT_EQ(helper->allItems, c.allItems);
        EXPECT_EQ(helper->notInChestItems, c.plain);
        EXPECT_EQ(Text(helper->chests), c.chests);
        EXPECT_EQ(helper->HasChest(), !c.chests.empty());
        EXPECT_EQ(helper->needServerOpen, !c.serverOpened);

        // Counts are compared as differences because the player keeps what earlier cases credited.
        const auto before = Counts(ids);
        helper->UseNotInChestItems(true);
        for (int32_t id : ids) {
            auto it = c.credited.find(id);
            EXPECT_EQ(Count(id) - before.at(id), it == c.credited.end() ? 0 : it->second) << "item " << id;
        }

        int callbacks = 0;
        helper->OpenChest(
            true, [&] { ++callbacks; }, true);
        kit.Step();
        EXPECT_EQ(callbacks, 0) << "the chest screen runs it, never the helper";
        // Without a chest, OpenChest opens no screen, so there are no arguments to look at.
        if (c.chests.empty()) {
            EXPECT_TRUE(ChestStub::opened.empty());
            continue;
        }
        ASSERT_EQ(ChestStub::opened.size(), 1u);
        const ChestArgs& args = ChestStub::opened[0];
        EXPECT_EQ(Text(args.chests), c.chests);
        EXPECT_EQ(args.addToItemSys, true);
        // showTips is passed as true in every case but arrives only when the contents came with
        // the reward; otherwise it stays unset, which is not the same as false.
        EXPECT_EQ(args.showTips.has_value(), c.serverOpened);
        EXPECT_TRUE(static_cast<bool>(args.callback));
        ASSERT_NE(helper->GetFirstChestContent(), nullptr);
    }

    // Cleared by an empty list; no callback when none is given.
    helper->SetItems({});
    EXPECT_FALSE(helper->HasChest());
    EXPECT_EQ(helper->GetFirstChestContent(), nullptr);
    // A chest whose contents list is empty is still a chest, so the screen opens. Here showTips
    // arrives as false, since this reward brought its contents.
    helper->SetItems({}, {}, {{kGoldChest, {}}}, false);
    ChestStub::opened.clear();
    helper->OpenChest(false, nullptr, false);
    ASSERT_EQ(ChestStub::opened.size(), 1u);
    EXPECT_EQ(ChestStub::opened[0].addToItemSys, false);
    EXPECT_EQ(ChestStub::opened[0].showTips, false);
    EXPECT_FALSE(static_cast<bool>(ChestStub::opened[0].callback));
}

// Follows a reward that cannot be shown at once: the random chest has no contents until
// OnUseChestRandom delivers them, so OpenChest puts up the waiting overlay and holds the screen
// back.
TEST_F(ChestHelperTest, RandomChestsAreAwaitedUnderTheWaitingOverlayBeforeTheScreenOpens) {
    helper->SetItems({{kRandomChest, 2}, {kGoldChest, 1}});
    // The random stack is kept apart with its count, and HasChest already counts it before its
    // contents are known.
    EXPECT_EQ(helper->chestsRandom, (std::vector<ItemModel>{{kRandomChest, 2}}));
    EXPECT_TRUE(helper->HasChest());
    helper->OpenChest(false, nullptr, true);
    EXPECT_TRUE(kit.IsActive("UIRoot/SortedPanel/Waiting"));
    kit.StepSeconds(2);
    EXPECT_TRUE(ChestStub::opened.empty()) << "no time limit: it waits for the roll";

    // One reply answers the whole stack of two, so getChestsCount becomes 1 and the wait can end.
    helper->OnUseChestRandom(kRandomChest, {{kCrystal, 5}});
    EXPECT_EQ(helper->getChestsCount, 1);
    // The helper notices the reply while frames run, so some time must pass before the overlay
    // goes and the screen opens.
    kit.StepSeconds(0.3);
    EXPECT_FALSE(kit.IsActive("UIRoot/SortedPanel/Waiting"));
    ASSERT_EQ(ChestStub::opened.size(), 1u);
    const ChestArgs& args = ChestStub::opened[0];
    // The fixed chest comes first although the random one was listed first, because rolled
    // contents are appended when they arrive.
    EXPECT_EQ(Text(args.chests), "701:8x30,;702:1x5,;");
    EXPECT_EQ(args.addToItemSys, false);
    EXPECT_FALSE(args.showTips.has_value());
    EXPECT_FALSE(static_cast<bool>(args.callback));
}

TEST_F(ChestHelperTest, ItemCellsAreReusedClonedAndHidden) {
    engine::GameObject* list = kit.Find("Chest/List");
    engine::GameObject* cell = kit.Find("Chest/List/Cell");
    kit.Open(UIPanel::Chest);
    kit.Step();
    // Reads the count text of active cells only, in child order, so surplus cells that were merely
    // hidden do not appear.
    auto shown = [&] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list->transform()->childCount(); ++i) {
            engine::GameObject* c = list->transform()->GetChild(i)->gameObject();
            if (c->activeSelf()) out.push_back(c->GetComponent<ItemIcon>()->m_text_count->text());
        }
        return out;
    };
    helper->SetItems({{kCoin, 100}, {kCrystal, 3}}, {{kEnergy, 4}}, {{kWoodChest, {}}, {kGoldChest, {}}}, false);
    helper->InitAllItemNodes(list, cell);
    // The reward as given: coins, crystals and one cell per chest. The 4 energy are extras and are
    // left out here.
    EXPECT_EQ(shown(), (std::vector<std::string>{"100", "3", "1", "1"}));
    helper->InitNotChestNodes(list, cell);
    // Now the chests are gone, the extras are in and the items are sorted by id.
    EXPECT_EQ(shown(), (std::vector<std::string>{"3", "100", "4"}));
    // The fourth cell from the fill before is hidden and kept, not destroyed, so the next fill can
    // use it again.
    EXPECT_EQ(list->transform()->childCount(), 4);
    helper->InitChestNodes(list, cell);
    EXPECT_EQ(shown(), (std::vector<std::string>{"1", "1"}));

    helper->SetItems({{kRandomChest, 2}});
    helper->InitChestNodes(list, cell);
    // A random chest gets a cell too, one for the stack with its count of 2.
    EXPECT_EQ(shown(), (std::vector<std::string>{"2"}));
}

}  // namespace
}  // namespace rewardtest
