// The card bar on a battle screen over real sides: the hero's skill buttons, the line-up's cards
// in reverse, presses on them as a finger makes them (the second press on the chosen card going
// back to Normal, a press on another card choosing that one), the bar idle in playback, the hero
// icon moving the camera, and the cards a forbid-tower skill greys.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/setup/BattlePresentation.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/InputHashCheck.h"
#include "battle/view/InputKit.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattleUnitSkill.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/InputState.h"

namespace {

using testsupport::InputKit;

BattleUnitSkill& Bar(InputKit& k) {
    BattleUnitSkill* bar = k.kit.Screen().BattleCommonUI->BattleUnitSkill.get();
    EXPECT_NE(bar, nullptr);
    return *bar;
}

// The sample hero's skills beside its normal attack, as its features would unlock them; the
// bar is built again as at the start.
void GiveSkills(InputKit& k) {
    Hero& hero = *k.Own().Hero;
    if (hero.ActiveSkills.size() < 3)
        for (int32_t id : {100110, 100120, 100130}) hero.AddActiveSkill(id, hero.Prop->Level, false);
    Bar(k).RefreshSkills();
    k.Frame();
}

std::vector<engine::GameObject*> ShownChildren(engine::GameObject* parent) {
    std::vector<engine::GameObject*> shown;
    for (int32_t i = 0; i < parent->transform()->childCount(); ++i) {
        engine::GameObject* child = parent->transform()->GetChild(i)->gameObject();
        if (child->activeSelf()) shown.push_back(child);
    }
    return shown;
}

int32_t TogglesOn(BattleUnitSkill& bar) {
    return static_cast<int32_t>(bar.TowerSkillToggleGroup->ActiveToggles().size());
}

// A finger from the card upwards onto the map, in steps.
void DragFrom(InputKit& k, const engine::GameObject& card) {
    const engine::Vector2 from = k.kit.panels.ScreenCenter(card);
    engine::Touches::Down(from);
    k.Frame();
    for (int32_t i = 1; i <= 5; ++i) {
        engine::Touches::Move(engine::Vector2{from.x, from.y + 40.0f * static_cast<float>(i)});
        k.Frame();
    }
    engine::Touches::Up(engine::Vector2{from.x, from.y + 200});
    k.Frame();
}

TEST(BattleUnitSkill, TheBarOffersTheHerosUsableSkillsAndTheLineUpInReverse) {
    InputKit k;
    ASSERT_TRUE(k.Load(false, "campaign-1011", [](BattleInfo& info) {
        info.godTowers.push_back({1001, 1, 1, 0, false});
        info.godTowers.push_back({1002, 1, 1, 0, false});
    }));
    GiveSkills(k);
    BattleUnitSkill& bar = Bar(k);
    const BattleInfo& info = *k.Own().BattleInfo;
    ASSERT_EQ(bar.towerIcons.size(), info.towerList.size());
    const std::vector<engine::GameObject*> cards = ShownChildren(bar.UnitGroup.get());
    ASSERT_EQ(cards.size(), info.towerList.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i], bar.towerIcons[i]->gameObject());
        EXPECT_EQ(bar.towerIcons[i]->TowerDefine->id, info.towerList[info.towerList.size() - 1 - i].ID);
    }
    ASSERT_EQ(bar.godTowerIcons.size(), 2u);
    EXPECT_EQ(bar.godTowerIcons[0]->GodTowerDefine->id, 1002);
    EXPECT_EQ(bar.godTowerIcons[1]->GodTowerDefine->id, 1001);

    // One button per skill that is neither the normal attack, locked nor hidden.
    std::vector<ActiveSkillBase*> usable;
    for (ActiveSkillBase* s : k.Own().Hero->ActiveSkills)
        if (!s->IsNormalAttack() && !s->Islocked && !s->ActiveSkillDefine->Hide) usable.push_back(s);
    const std::vector<engine::GameObject*> buttons = ShownChildren(bar.SkillGroup.get());
    ASSERT_EQ(buttons.size(), usable.size());
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->GetComponent<BattleSkillIcon>()->ActiveSkill, usable[i]);

    // A hero whose skills are all locked or hidden gets none.
    for (size_t i = 0; i < usable.size(); ++i) {
        if (i % 2 == 0)
            usable[i]->Islocked = true;
        else
            const_cast<table::ActiveSkillDefine*>(usable[i]->ActiveSkillDefine)->Hide = true;
    }
    bar.RefreshSkills();
    EXPECT_TRUE(ShownChildren(bar.SkillGroup.get()).empty());
}

TEST(BattleUnitSkill, ASecondPressOnTheChosenCardGoesBackToNormalWithNoToggleOn) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleUnitSkill& bar = Bar(k);
    testsupport::InputHashCheck check(k.kit, "campaign-1011");
    BattleTowerIcon& card = *bar.towerIcons.front();
    check.Run("first press", [&] { EXPECT_TRUE(k.kit.panels.Click(*card.gameObject())); });
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectTowerIcon);
    EXPECT_EQ(TogglesOn(bar), 1);
    // The second finger lands on the card itself: the HUD's, not the start of the card's drag.
    check.Run("second press", [&] { EXPECT_TRUE(k.kit.panels.Click(*card.gameObject())); });
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_EQ(TogglesOn(bar), 0);

    // With one card chosen, a press on another card chooses that one instead of dragging the first.
    ASSERT_GE(bar.towerIcons.size(), 2u);
    BattleTowerIcon& other = *bar.towerIcons.back();
    EXPECT_TRUE(k.kit.panels.Click(*card.gameObject()));
    check.Run("other card", [&] { EXPECT_TRUE(k.kit.panels.Click(*other.gameObject())); });
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectTowerIcon);
    auto* sample = dynamic_cast<Tower*>(k.input->CurSampleUnit);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Prop->TowerDefine->id, other.TowerDefine->id);
    EXPECT_EQ(TogglesOn(bar), 1);
    EXPECT_TRUE(k.kit.panels.Click(*other.gameObject()));
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);

    EXPECT_TRUE(check.Violations.empty()) << check.Report();

    // A skill button selects its skill; pressed again it goes back to Normal.
    GiveSkills(k);
    std::vector<engine::GameObject*> buttons = ShownChildren(bar.SkillGroup.get());
    ASSERT_FALSE(buttons.empty());
    EXPECT_TRUE(k.kit.panels.Click(*buttons.front()));
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectSkillIcon);
    EXPECT_EQ(k.input->CurrentSkill, buttons.front()->GetComponent<BattleSkillIcon>()->ActiveSkill);
    EXPECT_TRUE(k.kit.panels.Click(*buttons.front()));
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_EQ(TogglesOn(bar), 0);
    // A drag's end clears the bar through the hub.
    k.kit.panels.Click(*card.gameObject());
    k.kit.Screen().EndDragUnitSkill();
    EXPECT_EQ(TogglesOn(bar), 0);
}

TEST(BattleUnitSkill, InPlaybackTheBarIsIdleButWhileCatchingUpTheSkillsStillSelect) {
    struct Case {
        const char* what;
        bool replay;
        bool skillSelects;
    };
    for (const Case& c : {Case{"a replay", true, false}, Case{"a resumed battle catching up", false, true}}) {
        SCOPED_TRACE(c.what);
        InputKit k;
        ASSERT_TRUE(k.Load(c.replay, "campaign-1011", [&](BattleInfo& info) {
            if (!c.replay) info.LastFrameID(100000);
        }));
        ASSERT_TRUE(k.Own().BattleInfo->IsAutoPlay());
        GiveSkills(k);
        BattleUnitSkill& bar = Bar(k);
        const InputState idle = k.input->CurrentState();
        k.kit.panels.Click(*bar.towerIcons.front()->gameObject());
        EXPECT_EQ(k.input->CurrentState(), idle);
        std::vector<engine::GameObject*> buttons = ShownChildren(bar.SkillGroup.get());
        ASSERT_FALSE(buttons.empty());
        bar.ClearUnitToggle();
        k.kit.panels.Click(*buttons.front());
        EXPECT_EQ(k.input->CurrentState(), c.skillSelects ? InputState::SelectSkillIcon : idle);
    }
}

TEST(BattleUnitSkill, TheHeroIconLooksTheCameraAtTheHeroFarOffScreen) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    Hero& hero = *k.Own().Hero;
    UnitView* before = hero.View;
    auto* view = engine::GameObject::Create("HeroModel")->AddComponent<UnitViewComponent>();
    view->unit = &hero;
    view->transform()->SetPosition(engine::Vector3(60, 0, -45));
    hero.View = view;
    RtsCamera& camera = *k.input->rtsCamera;
    camera.MinBounds = engine::Vector3(-100, 0, -100);
    camera.MaxBounds = engine::Vector3(100, 0, 100);
    EXPECT_TRUE(k.kit.panels.Click(*Bar(k).HeroIcon->gameObject()));
    EXPECT_EQ(camera.LookAt, engine::Vector3(60, 0, -45));
    hero.View = before;
}

TEST(BattleUnitSkill, AForbidTowerSkillGreysTheLocalCardsOfThatTowerAndTheirDragStartsNothing) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleUnitSkill& bar = Bar(k);
    BattleTowerIcon& card = *bar.towerIcons.back();
    const int32_t tower = card.TowerDefine->id;
    // The side's presentation slot is the screen's: the skill's timer calls it.
    k.Own().Presentation->ForbidTowerIcons(k.Own(), tower);
    EXPECT_TRUE(card.Forbid->activeSelf());
    EXPECT_FALSE(bar.towerIcons.front()->Forbid->activeSelf());
    DragFrom(k, *card.gameObject());
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_TRUE(k.Recorded().empty());
    k.Own().Presentation->ReleaseTowerIcons(k.Own());
    EXPECT_FALSE(card.Forbid->activeSelf());
    EXPECT_TRUE(card.battleDrag->enabled());
}

}  // namespace
