// The worker list panel on a loaded player: its worker and job icons with their texts, time and
// price, the early finish or the crystal shop when crystals are short, and its buttons.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "commerce/ShopToggle.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/ui/UIBuilder.h"
#include "player/TechFixture.h"
#include "player/panels/WorkerListController.h"
#include "protocol/meta/techs.h"

namespace techtest {
namespace {

// The shop as far as the list opens it: the pages asked for.
class ShopStub : public UIController {
public:
    // Static because the kit creates the panel and the tests read the pages without reaching the
    // instance. It outlives a test, so the fixture's constructor clears it.
    static inline std::vector<ShopToggle> pages;
    bool TakeArgs(const UIObjects& objs, std::string& why) override {
        (void)why;
        // The emptiness check guards objs[0], and the pointer form of any_cast gives null for
        // another type, so an opening without a page is accepted and simply not recorded.
        if (!objs.empty())
            if (const auto* page = std::any_cast<ShopToggle>(&objs[0])) pages.push_back(*page);
        return true;
    }
};

// Each test loads a player, starts jobs through the worker manager and then opens the list, whose
// icons are kept in maps by worker and by job. Time passes only when the kit steps, so the
// remaining time and the price drawn from it are exact. The shop is replaced by the stub above,
// which shows where a button leads.
class WorkerListTest : public TechFixture {
protected:
    // The panels are registered in the callback handed to the base fixture. The dialogs are needed
    // for the question shown when crystals are short.
    WorkerListTest()
        : TechFixture([](testsupport::PanelKit& k) {
              PanelTemplates::Register<WorkerListController>();
              RegisterDialogPanels();
              k.Register(UIPanel::Shop, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<ShopStub>(); });
          }) {
        ShopStub::pages.clear();
        kit.SetTexts({{"Worker_Working", "Working"},
                      {"Worker_Free", "Free"},
                      {"Worker_Tech_Upgrading", "Upgrading {0}"},
                      {"tech_101_name", "Cannon"},
                      {"Common_Need_GemStone", "Not enough crystals"}});
    }
    WorkerListController* List() { return kit.ui().GetUI<WorkerListController>(UIPanel::WorkerList); }
    // The path does not tell one job from another, so it is used where a single job is running.
    static constexpr const char* kJob = "WorkerList/Jobs/JobIcon(Clone)";
};

TEST_F(WorkerListTest, TheListShowsEachWorkerAndEachJobWithItsTimeAndPrice) {
    Load({{kCannon, 2}});
    workers->AddWorker(2);
    workers->StartWorkByTech(kCannon, 600, 1);
    // This second job takes no worker: two jobs run, yet worker 2 is still free below.
    workers->OnWorkerStartWork(WorkingModel{GameTime::GameSystemTime(), 300, kProp, {}});
    ASSERT_NE(kit.Open(UIPanel::WorkerList), nullptr);
    kit.Step();
    WorkerListController* list = List();
    ASSERT_EQ(list->m_idle_icons.size(), 2u);
    WorkerListIdleIcon* busy = list->m_idle_icons.at(1);
    EXPECT_EQ(busy->m_text_status->text(), "Working");
    EXPECT_FALSE(busy->m_image_icon->gameObject()->activeSelf());
    EXPECT_EQ(list->m_idle_icons.at(2)->m_text_status->text(), "Free");
    EXPECT_EQ(list->m_idle_icons.at(2)->m_image_icon->spriteName(), "Icon_Worker_2");
    EXPECT_TRUE(kit.IsActive("WorkerList/ButtonEvent")) << "before the first recharge";
    EXPECT_EQ(kit.TextOf("WorkerList/UnlockTips"), "");

    ASSERT_EQ(list->m_job_icons.size(), 2u);
    WorkerListIcon* cannon = list->m_job_icons.at(kCannon);
    EXPECT_EQ(cannon->m_text_name->text(), "Cannon");
    EXPECT_EQ(cannon->m_text_target->text(), "Upgrading Cannon");
    EXPECT_EQ(cannon->m_image_icon->spriteName(), "Icon_Tech_101");
    EXPECT_EQ(cannon->m_text_time->text(), "10M00S");
    EXPECT_EQ(cannon->m_text_price->text(), "10");
    EXPECT_TRUE(cannon->m_button_finish->gameObject()->activeSelf());
    std::vector<std::string> pictures;
    engine::Transform* row = cannon->m_image_worker->transform()->parent();
    // Only active children count, so hidden ones in the row do not pass for workers on the job.
    for (int32_t i = 0; i < row->childCount(); ++i)
        if (engine::GameObject* child = row->GetChild(i)->gameObject(); child->activeSelf())
            pictures.push_back(child->GetComponent<engine::Image>()->spriteName());
    EXPECT_EQ(pictures, (std::vector<std::string>{"Icon_Worker_1"}));
    WorkerListIcon* prop = list->m_job_icons.at(kProp);
    EXPECT_EQ(prop->m_image_icon->spriteName(), "Icon_Prop");
    EXPECT_FALSE(prop->m_button_finish->gameObject()->activeSelf()) << "only tech jobs finish early";

    // 600 - 121 = 479 seconds are left, which is 7M59S. That is 7.98 minutes and costs 8, just as
    // the full 10 minutes cost 10.
    kit.StepSeconds(121);
    EXPECT_EQ(cannon->m_text_time->text(), "7M59S");
    EXPECT_EQ(cannon->m_text_price->text(), "8");
    EXPECT_NEAR(cannon->m_slider->value(), 121.0 / 600, 0.01);

    // The battle item's job ends: its icon goes, the worker icons follow.
    kit.StepSeconds(200);
    // After 321 seconds the 300-second job is over, while the cannon still has 279 to go and keeps
    // its icon.
    EXPECT_EQ(list->m_job_icons.size(), 1u);
    Player().m_first_recharge_id = 201;
    // The list is closed and opened again so that the event button is checked on a fresh opening,
    // now with a first recharge on record.
    kit.Close(UIPanel::WorkerList);
    kit.Open(UIPanel::WorkerList);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("WorkerList/ButtonEvent"));
}

TEST_F(WorkerListTest, FinishNowPaysTheTimeLeftOrOffersTheCrystalShop) {
    // Two crystals against a price of 10: the first press must fail for lack of crystals.
    Load({{kCannon, 2}}, {{kCrystal, 2}});
    workers->StartWorkByTech(kCannon, 600, 1);
    kit.Open(UIPanel::WorkerList);
    kit.Step();
    std::vector<int32_t> finished;
    auto sub = techs->on_tech_finish().Subscribe([&](int32_t t) { finished.push_back(t); });

    ASSERT_TRUE(kit.Click(std::string(kJob) + "/ButtonFinish"));
    ASSERT_EQ(kit.Stack().back(), UIPanel::WinTwoButton);
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type1/Info"), "Not enough crystals");
    // The question alone costs nothing, and confirming it leads to the shop's crystal page, not to
    // a finished job.
    EXPECT_EQ(Held(kCrystal), 2);
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    kit.Step();
    EXPECT_EQ(ShopStub::pages, (std::vector<ShopToggle>{ShopToggle::Crystal}));
    kit.Close(UIPanel::Shop);

    // 2 + 20 = 22 crystals, and the finish takes 10 of them, leaving 12.
    items->AddItem(kCrystal, 20, false);
    ASSERT_TRUE(kit.Click(std::string(kJob) + "/ButtonFinish"));
    EXPECT_EQ(Held(kCrystal), 12);
    // One request in the whole test, so the press that ended in the question sent none.
    EXPECT_EQ(Sent(SprotoType::UpgradeTechNow::Tag).size(), 1u);
    // The crystals are gone right after the click, but the finish event and the removed icon are
    // checked only after a step.
    kit.Step();
    EXPECT_EQ(finished, (std::vector<int32_t>{kCannon}));
    EXPECT_TRUE(List()->m_job_icons.empty());
    EXPECT_EQ(List()->m_idle_icons.size(), 0u) << "no worker was hired";
}

TEST_F(WorkerListTest, HireOpensTheShopsOtherPageAndTheCloseButtonsClose) {
    Load({});
    // The order matters: the event button comes last and leaves the list open, which the click on
    // the background below relies on.
    for (const char* button : {"WorkerList/ButtonClose", "WorkerList/ButtonEvent"}) {
        SCOPED_TRACE(button);
        kit.Open(UIPanel::WorkerList);
        kit.Step();
        ASSERT_TRUE(kit.Click(button));
        EXPECT_EQ(UIManager::IsOpened(UIPanel::WorkerList), std::string(button) == "WorkerList/ButtonEvent");
    }
    // The background, outside the window.
    kit.ClickAt({5, 5});
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WorkerList));
    kit.Open(UIPanel::WorkerList);
    kit.Step();
    // Shows that neither the close button, the event button nor the background opened the shop, so
    // the page recorded next comes from the hire button.
    EXPECT_TRUE(ShopStub::pages.empty());
    ASSERT_TRUE(kit.Click("WorkerList/ButtonHire"));
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WorkerList));
    EXPECT_EQ(ShopStub::pages, (std::vector<ShopToggle>{ShopToggle::Other}));
}

}  // namespace
}  // namespace techtest
