// The happenings that start guides, over real panels opened through the panel manager and buttons
// pressed through the UI ray cast; the object lookup; the feature unlockings and hint objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "tests/tutorial/GuideFixture.h"

namespace {

using namespace guidetest;

class GuideTriggers : public GuideFixture {
protected:
    // A guide whose first step sends its event point and whose second waits for good.
    static GuideModel* Waiting(GuideConfig& config, int32_t id,
                               std::initializer_list<std::pair<GuideTrigger, GuideValue>> triggers) {
        GuideModel* g = Guide(config, id, triggers);
        Point(g, "g" + std::to_string(id));
        g->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
        g->AddEvent(GuideEventType::EndWhile);
        return g;
    }
    // Ends the running guide's wait and lets it finish.
    void Release() {
        guide->OnEndWhileInvoke();
        kit.Step(3);
    }
};

TEST_F(GuideTriggers, APanelOpeningStartsTheFirstOfItsGuidesOnly) {
    GuideConfig config;
    Waiting(config, 30, {{GuideTrigger::OpenedUI, UIPanel::HeroList}});
    Waiting(config, 31, {{GuideTrigger::OpenedUI, UIPanel::HeroList}});
    guide->LoadGuideConfig(std::move(config));
    kit.Open(UIPanel::HeroList);
    EXPECT_EQ(guide->excute_id, 30);
    EXPECT_EQ(LogCount("另一个引导在执行!"), 1u);
    Release();
    EXPECT_EQ(guide->excute_id, 0);
    EXPECT_EQ(guide->excuted, std::vector<int64_t>{30});
    // Not queued: the second starts at a later opening; an executed guide never again.
    kit.Close(UIPanel::HeroList);
    kit.Open(UIPanel::HeroList);
    EXPECT_EQ(guide->excute_id, 31);
    Release();
    kit.Close(UIPanel::HeroList);
    kit.Open(UIPanel::HeroList);
    EXPECT_EQ(guide->excute_id, 0);
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"g30", "g31"}));
}

TEST_F(GuideTriggers, AGuideWithTwoTriggersStartsOnItsHappeningOnceTheOtherGuideIsDone) {
    struct Case {
        const char* name;
        std::pair<GuideTrigger, GuideValue> first, second;
        int32_t after;  // the guide that must be done
        std::function<void(GuideManager&)> happen, other;
    } cases[] = {
        {"FinishGuide 9, ClickPve 105",
         {GuideTrigger::FinishGuide, 9},
         {GuideTrigger::ClickPve, 105},
         9,
         [](GuideManager& g) { g.CanClickPve(105); },
         [](GuideManager& g) { g.CanClickPve(104); }},
        {"OpenedUI HeroList, FinishGuide 71",
         {GuideTrigger::OpenedUI, UIPanel::HeroList},
         {GuideTrigger::FinishGuide, 71},
         71,
         [](GuideManager&) {
             UIManager::Close(UIPanel::HeroList);
             UIManager::Open(UIPanel::HeroList);
         },
         [](GuideManager&) { UIManager::Open(UIPanel::Pve); }},
        {"FinishGuide 6, ClickPveBattle 12",
         {GuideTrigger::FinishGuide, 6},
         {GuideTrigger::ClickPveBattle, 12},
         6,
         [](GuideManager& g) { g.OnClickPveBattle(12); },
         [](GuideManager& g) { g.OnClickPveBattle(13); }},
    };
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            GuideManager* fresh = FreshGuide();
            GuideConfig config;
            if (swapped)
                Waiting(config, 40, {c.second, c.first});
            else
                Waiting(config, 40, {c.first, c.second});
            fresh->LoadGuideConfig(std::move(config));
            c.happen(*fresh);
            EXPECT_EQ(fresh->excute_id, 0) << c.name << ": before guide " << c.after << " is done";
            fresh->excuted.push_back(c.after);
            c.other(*fresh);
            EXPECT_EQ(fresh->excute_id, 0) << c.name << ": another happening";
            c.happen(*fresh);
            EXPECT_EQ(fresh->excute_id, 40) << c.name << (swapped ? ", swapped" : "");
            UIManager::CloseAll();
            kit.Step();
        }
    }
}

TEST_F(GuideTriggers, AGuidesEndOffersTheGuidesThatWaitForItInLoadOrder) {
    GuideConfig config;
    Waiting(config, 5, {{GuideTrigger::ClickTower, 0}});
    Waiting(config, 21, {{GuideTrigger::FinishGuide, 5}});
    Waiting(config, 20, {{GuideTrigger::FinishGuide, 5}});
    Waiting(config, 22, {{GuideTrigger::FinishGuide, 6}});
    guide->LoadGuideConfig(std::move(config));
    guide->OnClickTower();
    EXPECT_EQ(guide->excute_id, 5);
    Release();
    EXPECT_EQ(guide->excute_id, 21) << "the first loaded, not the lowest id";
    EXPECT_EQ(LogCount("另一个引导在执行!"), 1u) << "guide 20 is refused";
    Release();
    // Guide 21's end offers nothing; 20 waits for another end of guide 5, which never comes.
    EXPECT_EQ(guide->excute_id, 0);
}

TEST_F(GuideTriggers, AButtonNamedByThreeGuidesGetsOneListenerAndItsClickStartsTheFirst) {
    GuideConfig config;
    const std::string shop = "UIRoot/UIpanel/Main/ButtonShop";
    for (int32_t id : {50, 51, 52}) Waiting(config, id, {{GuideTrigger::ButtonClick, shop}});
    engine::Button* button = ButtonAt("Main/ButtonShop");
    const size_t before = button->onClick.listenerCount();
    guide->LoadGuideConfig(std::move(config));
    EXPECT_EQ(button->onClick.listenerCount(), before + 1);
    EXPECT_EQ(guide->m_button_events.size(), 1u);
    kit.Open(UIPanel::Main);
    kit.Step();
    EXPECT_EQ(guide->excute_id, 0);
    ASSERT_TRUE(kit.Click("Main/ButtonShop"));
    EXPECT_EQ(guide->excute_id, 50);
    // Another button does not count.
    Release();
    ASSERT_TRUE(kit.Click("Main/ButtonA"));
    EXPECT_EQ(guide->excute_id, 0);
}

TEST_F(GuideTriggers, AButtonMissingAtStartUpIsRegisteredWhenAPanelOpens) {
    GuideConfig config;
    Waiting(config, 60, {{GuideTrigger::ButtonClick, "UIRoot/UIpanel/HeroList/ButtonLater"}});
    guide->LoadGuideConfig(std::move(config));
    EXPECT_TRUE(LogHas("guide button not found yet: UIRoot/UIpanel/HeroList/ButtonLater"));
    EXPECT_TRUE(guide->m_button_events.empty());
    // The screen makes the button later; its panel's opening finds it.
    engine::UINode(kit.Find("HeroList")).Button("ButtonLater").Size(100, 60).Pos(200, -200);
    kit.Open(UIPanel::HeroList);
    kit.Step();
    EXPECT_EQ(guide->m_button_events.size(), 1u);
    ASSERT_TRUE(kit.Click("HeroList/ButtonLater"));
    EXPECT_EQ(guide->excute_id, 60);
}

TEST_F(GuideTriggers, TheObjectLookupFindsHiddenObjectsCachesAndSearchesAgainAfterADestruction) {
    // Main is registered and hidden: its button is found below the shown root.
    ASSERT_FALSE(kit.Find("Main")->activeInHierarchy());
    engine::GameObject* a = guide->GetObj("UIRoot/UIpanel/Main/ButtonA");
    ASSERT_EQ(a, kit.Find("Main/ButtonA"));
    EXPECT_EQ(LogCount("UIRoot"), 1u) << "the first segment is written before the search below it";
    // From the cache: renamed, it is still the answer.
    a->SetName("Renamed");
    EXPECT_EQ(guide->GetObj("UIRoot/UIpanel/Main/ButtonA"), a);
    // Destroyed: searched again, and not found.
    engine::Object::DestroyImmediate(a);
    EXPECT_EQ(guide->GetObj("UIRoot/UIpanel/Main/ButtonA"), nullptr);
    EXPECT_TRUE(LogHas("find object is null :</color>   UIRoot/UIpanel/Main/ButtonA"));
    EXPECT_TRUE(LogHas("Not Fond :UIRoot/UIpanel/Main/ButtonA"));
    // A first segment that recurs further down keeps its later occurrence.
    engine::UINode(kit.Find("Main")).Child("UIRoot").Child("Tip");
    EXPECT_EQ(guide->GetObj("UIRoot/UIpanel/Main/UIRoot/Tip"), kit.Find("Main/UIRoot/Tip"));
    // No such root: logged as the lookup's failure.
    EXPECT_EQ(guide->GetObj("NoRoot/Child"), nullptr);
    EXPECT_TRUE(LogHas("ExceptionName:NoRoot/Child"));

    // A step's key that is no number or outside the list counts as a missing object.
    GuideConfig config;
    config.NewGuide(1)->AddEvent(GuideEventType::Click, {"UIRoot/UIpanel/Main/ButtonB"});
    guide->LoadGuideConfig(std::move(config));
    EXPECT_EQ(guide->GetObjByKey("0"), kit.Find("Main/ButtonB"));
    for (const char* bad : {"1", "-1", "x", ""}) {
        EXPECT_EQ(guide->GetObjByKey(bad), nullptr) << bad;
        EXPECT_TRUE(LogHas("guide step key \"" + std::string(bad) + "\" names no object path")) << bad;
    }
}

TEST_F(GuideTriggers, ALockedFeatureShowsItsLockWhoseTapExplainsItUntilTheLevelIsPassed) {
    kit.SetTexts({{"Unlock_306", "Pass level 306 first"}});
    GuideConfig config;
    config.unlockings.emplace_back(GuideUnlockingType::PassPve, 306, "UIRoot/UIpanel/Main/Real",
                                   "UIRoot/UIpanel/Main/Lock", "Unlock_306");
    // A lock path that names nothing still switches its real button.
    config.unlockings.emplace_back(GuideUnlockingType::PassPve, 306, "UIRoot/UIpanel/Main/ButtonC",
                                   "UIRoot/UIpanel/Main/NoLock", "Unlock_306");
    guide->LoadGuideConfig(std::move(config));
    kit.Open(UIPanel::Main);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("Main/Real"));
    EXPECT_FALSE(kit.IsActive("Main/ButtonC"));
    EXPECT_TRUE(kit.IsActive("Main/Lock"));
    ASSERT_TRUE(kit.Click("Main/Lock"));
    ASSERT_FALSE(tipsController->m_list_tips.empty());
    EXPECT_EQ(tipsController->m_list_tips.back()->m_text_red->text(), "Pass level 306 first");

    // Another level's change leaves it locked; the level passed unlocks it.
    pve->on_pve_changed.Raise(101);
    EXPECT_FALSE(kit.IsActive("Main/Real"));
    PassLevel(306);
    pve->on_pve_changed.Raise(306);
    EXPECT_TRUE(kit.IsActive("Main/Real"));
    EXPECT_TRUE(kit.IsActive("Main/ButtonC"));
    EXPECT_FALSE(kit.IsActive("Main/Lock"));
}

TEST_F(GuideTriggers, AHintShowsBetweenTheEndsOfItsTwoGuides) {
    kit.Open(UIPanel::Main);
    kit.Step();
    const std::string hint = "UIRoot/UIpanel/Main/Hint";
    const std::string other = "UIRoot/UIpanel/Main/ButtonB";
    GuideConfig config;
    config.tipings.emplace_back(GuideTipsType::FinishGuide, std::initializer_list<GuideValue>{6, 11, hint});
    // Two hints on one object: shown while either window is open, whatever the list order.
    config.tipings.emplace_back(GuideTipsType::FinishGuide, std::initializer_list<GuideValue>{1, 2, other});
    config.tipings.emplace_back(GuideTipsType::FinishGuide, std::initializer_list<GuideValue>{6, 11, other});
    // Another kind (as a file may hold) is ignored.
    GuideTiping foreign;
    foreign.tips_t = 1;
    foreign.tips_p = "6,99," + hint;
    config.tipings.push_back(foreign);
    guide->LoadGuideConfig(std::move(config));
    EXPECT_FALSE(kit.IsActive("Main/Hint"));
    EXPECT_FALSE(kit.IsActive("Main/ButtonB"));
    guide->excuted = {6};
    guide->OnGuideFinish();
    EXPECT_TRUE(kit.IsActive("Main/Hint"));
    EXPECT_TRUE(kit.IsActive("Main/ButtonB"));
    guide->excuted = {6, 11};
    EXPECT_TRUE(kit.IsActive("Main/Hint")) << "until a guide ends";
    guide->OnGuideFinish();
    EXPECT_FALSE(kit.IsActive("Main/Hint"));
    EXPECT_FALSE(kit.IsActive("Main/ButtonB"));
}

}  // namespace
