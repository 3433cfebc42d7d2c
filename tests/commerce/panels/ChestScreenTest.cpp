// The chest screen on the headless toolkit with a loaded player: the model and the tap, the opening
// sequence on the frame clock, the content slots one by one, OK and the back key, what is credited
// and when, the continuation and the tower page after the last chest, and the broken inputs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/ChestHelper.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/RewardFixture.h"
#include "commerce/panels/ChestController.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/PanelTemplates.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/LayerMask.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "player/TechSystem.h"
#include "protocol/meta/shop.h"
#include "tests/commerce/CommerceTestNames.h"

namespace rewardtest {
namespace {

// The crystal id of the fixture's tables, named as the other panel tests of the program name it.
using commercetest::kCrystal;

// The tech screen as far as the chest screen reaches it.
class TechStub : public UIController, public TowerPageView {
public:
    // Static, so a case can read it without finding the stub on its panel. It outlives a case for
    // the same reason, and the fixture's constructor sets it back to 0.
    static inline int rebuilt = 0;
    void OpenTowerPage() override { ++rebuilt; }
    // Offers this stub as the tower page of TechSystem, so a request to open that page ends in the
    // counter above.
    OffersView<&TechSystem::m_towerPage> m_offersTowerPage{this};
};

// The layer's number is also its bit in the camera's culling mask, 1 << 20. The constructor ties
// it to the name the chest screen uses.
constexpr int32_t kLensFlare = 20;

class ChestScreenTest : public RewardFixture {
protected:
    // The order matters: the chest template and the tech stub are registered before LoadPanels
    // builds the panels, and the effects are in Resources before an opening asks for them.
    ChestScreenTest() {
        TechStub::rebuilt = 0;
        engine::LayerMask::Define(kLensFlare, std::string(ChestController::kLensFlareLayer));
        PanelTemplates::Register<ChestController>();
        kit.Register(UIPanel::Tech, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<TechStub>(); });
        kit.LoadPanels();
        kit.SetTexts({{"item_700_name", "Wooden chest"}, {"item_701_name", "Golden chest"}});
        engine::TemplateBuilders::Register("effect",
                                           [](engine::GameObject& root) { engine::UINode(root).Child("Spark"); });
        // The digit at the end matches that of the model: cans1 is shown with line1 and
        // cansbroken1. Effects exist here for the digits 1 and 2.
        for (const char* name : {"line1", "cansbroken1", "line2", "cansbroken2"}) {
            engine::AssetEntry effect;
            effect.path = std::string("Treasure/eff/") + name;
            effect.kind = engine::AssetKind::GameObject;
            effect.builder = "effect";
            engine::Resources::Add(effect.path, engine::MakeAsset(effect));
        }
        // The controller is there before the first opening and stays after a close, so the cases
        // may read its fields while the screen is shut.
        chest = kit.ui().GetUI<ChestController>(UIPanel::Chest);
    }
    ~ChestScreenTest() override {
        // Resources and layer names are global to the program. Without this cleanup they would
        // reach into the cases that run next.
        engine::Resources::Clear();
        engine::LayerMask::Define(kLensFlare, "");
    }

    // An empty add or tips means the opening says nothing about that switch, which is not the same
    // as false. The step at the end lets the screen draw before the case looks at it.
    UIController* OpenChests(std::vector<::Chest> chests, std::optional<bool> add = {}, std::optional<bool> tips = {},
                             std::function<void()> callback = nullptr) {
        UIController* opened = kit.Open(ChestArgs{
            .chests = std::move(chests), .addToItemSys = add, .showTips = tips, .callback = std::move(callback)});
        kit.Step();
        return opened;
    }
    // The values of the content slots shown.
    std::vector<std::string> Slots() const {
        std::vector<std::string> out;
        engine::Transform* root = chest->IconRoot->transform();
        for (int32_t i = 0; i < root->childCount(); ++i) {
            engine::GameObject* slot = root->GetChild(i)->gameObject();
            // Looks at the slot's own switch, not at its parents. A closed screen therefore does
            // not empty the list by itself, and an empty result means that no slot was filled.
            if (slot->activeSelf()) out.push_back(slot->GetComponent<ChestIcon>()->m_text_value->text());
        }
        return out;
    }
    // The bit is cleared while the chest screen is up and set again once it closes.
    bool LensFlareDrawn() const { return (kit.ui().UICamera()->cullingMask & (1 << kLensFlare)) != 0; }
    // Takes the parents into account, since the button lies inside the window, which is hidden
    // until the contents are listed.
    bool OkShown() const { return chest->OKButton->gameObject()->activeInHierarchy(); }
    // Taps the model and lets the whole sequence run.
    void TapAndList() {
        // A failed ASSERT leaves this helper only; the calling case runs on and shows its own
        // failures.
        ASSERT_TRUE(kit.Click("Chest/Model/Tap"));
        // Long enough for the break of the chest, the window and the slots that follow each other
        // at 0.2 s.
        kit.StepSeconds(1.5);
    }

    ChestController* chest = nullptr;
};

TEST_F(ChestScreenTest, ATapOpensTheChestItsContentsAppearOneByOneAndOKCreditsThem) {
    EXPECT_TRUE(chest->showTips) << "before the first opening";
    const auto before = Counts({kCrystal, kCoin});
    // Empty contents mean that the item row decides: 10 crystals and 20 coins for the wooden
    // chest.
    ASSERT_NE(OpenChests({{kWoodChest, {}}}), nullptr);
    EXPECT_EQ(kit.TextOf("Chest/Model/Name"), "Wooden chest");
    EXPECT_TRUE(kit.IsActive("Chest/Model/ModelRoot/Models/cans1"));
    EXPECT_FALSE(kit.IsActive("Chest/Model/ModelRoot/Models/cans2"));
    EXPECT_TRUE(kit.IsActive("Chest/Model/TapHint"));
    EXPECT_FALSE(kit.IsActive("Chest/Window"));
    EXPECT_FALSE(LensFlareDrawn());

    kit.BackKey();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Chest)) << "no OK yet";

    ASSERT_TRUE(kit.Click("Chest/Model/Tap"));
    EXPECT_FALSE(kit.IsActive("Chest/Model/TapHint"));
    // The button is locked during the sequence, so a second tap cannot start it again.
    EXPECT_FALSE(chest->ClickButton->interactable());
    EXPECT_TRUE(chest->curChest->GetComponent<engine::Animation>()->IsPlaying("death"));
    EXPECT_TRUE(kit.IsActive("Chest/Model/ModelRoot/Point/line1"));
    EXPECT_FALSE(kit.IsActive("Chest/Model/ModelRoot/Point/cansbroken1"));
    // The times are bracketed, not met exactly: the broken chest appears within 0.15 s of the tap,
    // the window between 0.15 and 0.45 s, and the second slot by 0.95 s.
    kit.StepSeconds(0.15);
    EXPECT_TRUE(kit.IsActive("Chest/Model/ModelRoot/Point/cansbroken1"));
    EXPECT_FALSE(kit.IsActive("Chest/Window"));
    kit.StepSeconds(0.3);
    EXPECT_TRUE(kit.IsActive("Chest/Window"));
    EXPECT_EQ(Slots(), (std::vector<std::string>{"10"})) << "the second slot follows 0.2 s later";
    EXPECT_FALSE(OkShown());
    // The back key is still ignored while the slots are being filled, because OK is not shown yet.
    kit.BackKey();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Chest));
    kit.StepSeconds(0.5);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"10", "20"}));
    ASSERT_TRUE(OkShown());
    EXPECT_EQ(Counts({kCrystal, kCoin}), before) << "nothing is credited before OK";

    // With OK on show the back key does the same as OK: it credits the contents and closes the
    // screen.
    kit.BackKey();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
    EXPECT_EQ(Count(kCrystal), before.at(kCrystal) + 10);
    EXPECT_EQ(Count(kCoin), before.at(kCoin) + 20);
    EXPECT_TRUE(LensFlareDrawn());
    EXPECT_EQ(TechStub::rebuilt, 1);

    // A later opening finds its effects where the first one made them.
    OpenChests({{kWoodChest, {}}});
    TapAndList();
    engine::Transform* point = kit.Find("Chest/Model/ModelRoot/Point")->transform();
    // The two children are line1 and cansbroken1. If the second opening made its own effects,
    // there would be four.
    EXPECT_EQ(point->childCount(), 2);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"10", "20"}));
}

TEST_F(ChestScreenTest, TwoChestsTakeTwoTapsAndOnlyTheLastOKEndsTheScreen) {
    int done = 0;
    const auto before = Counts({kCrystal, kCoin});
    // The golden chest has no contents of its own and takes the 30 coins of its row. The wooden
    // one brings 3 coins, which replace the 10 crystals and 20 coins of its row.
    OpenChests({{kGoldChest, {}}, {kWoodChest, {{kCoin, 3}}}}, {}, {}, [&] { ++done; });
    EXPECT_EQ(kit.TextOf("Chest/Model/Name"), "Golden chest");
    EXPECT_FALSE(kit.Click("Chest/Window/ButtonOK")) << "hidden until the contents are listed";
    TapAndList();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"30"}));
    ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Chest));
    EXPECT_EQ(kit.TextOf("Chest/Model/Name"), "Wooden chest");
    EXPECT_FALSE(kit.IsActive("Chest/Window"));
    // The button locked by the first tap has to be free again, or the second chest could never be
    // opened.
    EXPECT_TRUE(chest->ClickButton->interactable());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TechStub::rebuilt, 0);

    TapAndList();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"3"})) << "the server's contents, not the row's";
    ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
    // Leaving once more on the closed screen must neither run the continuation a second time nor
    // credit the chest again.
    chest->GetAndExit();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(TechStub::rebuilt, 1);
    // 30 from the golden chest and 3 from the wooden one.
    EXPECT_EQ(Count(kCoin), before.at(kCoin) + 33);
    EXPECT_EQ(Count(kCrystal), before.at(kCrystal));
}

TEST_F(ChestScreenTest, ALoneStarHeroSkipsTheListAndIsCreditedAtOnce) {
    int done = 0;
    const int32_t heroes = Count(kStarHero);
    OpenChests({{kGoldChest, {{kStarHero, 1}}}}, {}, {}, [&] { ++done; });
    ASSERT_TRUE(kit.Click("Chest/Model/Tap"));
    // Half a second without a press on OK: the screen closes by itself, credits the hero and runs
    // the continuation.
    kit.StepSeconds(0.5);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
    EXPECT_TRUE(Slots().empty());
    EXPECT_EQ(Count(kStarHero), heroes + 1);
    EXPECT_EQ(done, 1);
}

TEST_F(ChestScreenTest, TheCreditingFollowsTheOpeningsSwitches) {
    const auto before = Counts({kCrystal, kCoin});
    // Only shown: the caller credits on its own.
    OpenChests({{kGoldChest, {}}}, false);
    TapAndList();
    ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    EXPECT_EQ(Counts({kCrystal, kCoin}), before);

    // A battle end without tips, then a mail that says nothing about tips: still none.
    OpenChests({{kGoldChest, {}}}, {}, false);
    TapAndList();
    ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    OpenChests({{kWoodChest, {}}});
    // The two switches differ when an opening leaves them out: showTips keeps the value given
    // last, while addToItemSystem goes back to true even though the first opening had set it to
    // false.
    EXPECT_FALSE(chest->showTips);
    EXPECT_TRUE(chest->addToItemSystem) << "the default of each opening";
    TapAndList();
    ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    // Gives late tips time to appear, so that the empty list below means something.
    kit.StepSeconds(1);
    // The golden chest of the second opening and the wooden one of the third; the first opening
    // was only shown and adds nothing.
    EXPECT_EQ(Count(kCoin), before.at(kCoin) + 30 + 20);
    EXPECT_EQ(Count(kCrystal), before.at(kCrystal) + 10);
    EXPECT_TRUE(tipsController->m_list_tips.empty()) << "no gain tips";
}

TEST_F(ChestScreenTest, BrokenChestsStillLetThePlayerLeave) {
    // A random chest without its roll: the error, OK, nothing credited.
    {
        base::LogCapture log;
        const auto before = Counts({kCrystal, kCoin});
        OpenChests({{kRandomChest, {}}});
        TapAndList();
        EXPECT_TRUE(log.Contains("chest data is error!"));
        EXPECT_TRUE(Slots().empty());
        // OK has to appear even with no slot to fill, since the player cannot leave the screen
        // without it.
        ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
        EXPECT_EQ(Counts({kCrystal, kCoin}), before);
    }
    // A chest without an item row is passed over (its known contents still the player's).
    {
        base::LogCapture log;
        const int32_t coins = Count(kCoin);
        OpenChests({{kNoRow, {{kCoin, 5}}}, {kGoldChest, {}}});
        EXPECT_TRUE(log.Contains("chest 4242 has no item row"));
        EXPECT_EQ(kit.TextOf("Chest/Model/Name"), "Golden chest");
        // Credited during the opening itself, before a tap, because this chest never gets a turn
        // on the screen.
        EXPECT_EQ(Count(kCoin), coins + 5);
        TapAndList();
        ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
        // Counted from the same start: 5 from the chest without a row and 30 from the golden one.
        EXPECT_EQ(Count(kCoin), coins + 35);
    }
    // Models that are not there, or a name too short to name effects: shown without, listed all
    // the same.
    for (int32_t id : {kShortModelChest, kUnknownModelChest}) {
        base::LogCapture log;
        OpenChests({{id, {}}});
        for (const char* model : {"cans1", "cans2", "cans3"})
            EXPECT_FALSE(kit.IsActive(std::string("Chest/Model/ModelRoot/Models/") + model)) << id;
        // Without a model there is nothing to play the death animation on, so the sequence has to
        // get past a null curChest.
        EXPECT_EQ(chest->curChest, nullptr);
        TapAndList();
        EXPECT_EQ(Slots(), (std::vector<std::string>{id == kShortModelChest ? "1" : "2"}));
        EXPECT_TRUE(log.Contains(id == kShortModelChest ? "is shorter than" : "no chest model \"box9\"")) << id;
        ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    }
    // Opened without chests: closed at once, the continuation runs; another kind refuses the open.
    {
        base::LogCapture log;
        int done = 0;
        // The open itself succeeds and returns the controller, although the screen is already
        // closed again when the call returns.
        EXPECT_NE(kit.Open(ChestArgs{.callback = [&] { ++done; }}), nullptr);
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(log.Contains("opened without chests"));
        // An argument of the wrong kind is turned down before the screen opens: the result is null
        // and the earlier continuation does not run again.
        EXPECT_EQ(kit.Open(UIPanel::Chest, {int32_t{3}}), nullptr);
        EXPECT_TRUE(log.Contains("Chest does not open: argument 0 is a whole number, expected a list of Chest"));
        EXPECT_EQ(done, 1);
    }
}

TEST_F(ChestScreenTest, AMonthlyCardsChestOpensTheScreenAndArrivesAtOK) {
    const auto before = Counts({kCrystal, kCoin});
    SprotoType::ReceiveMonthlyCard::response reply;
    reply.code(0);
    // The reply carries two sorts of goods: loose coins, credited as soon as it is handled, and a
    // chest whose crystals wait for OK.
    auto coins = std::make_shared<SprotoType::player::Item>();
    coins->id(kCoin);
    coins->count(10);
    reply.mutable_items().push_back(coins);
    auto box = std::make_shared<SprotoType::player::Chest>();
    box->id(kWoodChest);
    auto inside = std::make_shared<SprotoType::player::Item>();
    inside->id(kCrystal);
    inside->count(3);
    box->mutable_items().push_back(inside);
    reply.mutable_chests().push_back(box);
    // The reply is handed straight to the player manager, so no request and no server are needed.
    players->SC_ReceiveMonthlyCard(reply);
    kit.Step();
    EXPECT_EQ(Count(kCoin), before.at(kCoin) + 10);
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::Chest));
    EXPECT_EQ(Count(kCrystal), before.at(kCrystal));
    TapAndList();
    // The 3 crystals of the reply are listed in place of the 10 crystals and 20 coins of the
    // wooden chest's row.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"3"}));
    ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    EXPECT_EQ(Count(kCrystal), before.at(kCrystal) + 3);
}

}  // namespace
}  // namespace rewardtest
