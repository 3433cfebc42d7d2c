// The test battles' HUD page on the battle screen's kit: real sides of a sample set-up loaded
// through the loading panel with the test flag, the console present and watched; the damage
// panel's window on its own numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleScores.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "battle/view/hud/BattleTest.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/gen/TableRecords.h"
#include "core/UILocalize.h"
#include "devtools/console/GMSystem.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "support/ui/TipsLine.h"
#include "tests/battle/view/BattleScreenKit.h"
#include "tutorial/BattleGuide.h"

namespace {

// Fixture for the test page: it puts a console on the kit's root and writes down each command that
// reaches its hook, so a test can compare what a load has issued, in order.
class TestHud : public ::testing::Test {
protected:
    TestHud() {
        // The console has to be there before a load, because the page issues its commands during
        // the load.
        gm = kit.panels.root()->AddComponent<GMSystem>();
        gm->onCommand = [this](const std::string& name, const std::vector<console::Value>& args) {
            // The first argument is noted when it is an int32, as in "AddLife 10000". With no
            // argument, or one of another type, the name stands alone.
            const auto* amount = args.empty() ? nullptr : std::get_if<int32_t>(&args[0]);
            commands.push_back(name + (amount ? " " + std::to_string(*amount) : ""));
        };
    }
    // Loads campaign-1011 as a test battle of the given kind.
    bool LoadTest(bool useDefenseAI, table::BattleType type = table::BattleType::Pve) {
        auto info = kit.Setup("campaign-1011");
        // The flags go into the set-up before Load, since the page decides while loading whether
        // it shows and which commands it runs.
        info->IsTest = true;
        info->UseDefenseAI = useDefenseAI;
        info->BattleType = type;
        return kit.Load(info);
    }
    ::BattleTest& Page() { return *kit.Screen().BattleTest; }
    // The shown skill icons, in order.
    std::vector<BattleTestUnitSkillIcon*> ShownIcons() {
        // Collects the active children in child order. Hidden ones are skipped because the page
        // keeps surplus icons for later use. An active child without the icon component yields a
        // null entry, which callers have to check.
        std::vector<BattleTestUnitSkillIcon*> out;
        engine::Transform* nodes = Page().UnitSkillNodes->transform();
        for (int32_t i = 0; i < nodes->childCount(); ++i)
            if (nodes->GetChild(i)->gameObject()->activeSelf())
                out.push_back(nodes->GetChild(i)->gameObject()->GetComponent<BattleTestUnitSkillIcon>());
        return out;
    }

    testsupport::BattleScreenKit kit;
    // Owned by the kit's root object as its component, so the fixture does not delete it.
    GMSystem* gm = nullptr;
    std::vector<std::string> commands;
};

TEST_F(TestHud, TheAutomaticPlayersSideGetsLifeAndASideByHandTheShortcut) {
    ASSERT_TRUE(LoadTest(true));
    EXPECT_TRUE(Page().gameObject()->activeSelf());
    EXPECT_EQ(commands, std::vector<std::string>{"AddLife 10000"});
    EXPECT_EQ(Page().battle, &kit.Own());

    // The list grows over several loads of one fixture, so it is emptied before the second load is
    // judged.
    commands.clear();
    ASSERT_TRUE(LoadTest(false));
    EXPECT_EQ(commands, (std::vector<std::string>{"AddGold 1000000000", "AddLife 1000000", "AddMP 100000"}));
}

TEST_F(TestHud, ThePageHandsItsWidgetsToTheHubWhichOffersTheStandardSpeeds) {
    ASSERT_TRUE(LoadTest(true));
    ::BattleTest& page = Page();
    BattleCommonUI& hub = *kit.Screen().BattleCommonUI;
    // These checks compare addresses: the hub has to hold the page's own widgets, since an equal
    // copy would not change what the page shows.
    EXPECT_EQ(hub.BattleMapLimitNode.get(), page.BattleMapLimitNode.get());
    EXPECT_EQ(hub.BattleWavePlate.get(), page.BattleWavePlate.get());
    EXPECT_EQ(hub.BattleUnitSkill.get(), page.BattleUnitSkill.get());
    EXPECT_EQ(hub.GoldText.get(), page.GoldText.get());
    EXPECT_EQ(hub.LifeText.get(), page.LifeText.get());
    EXPECT_EQ(hub.MovePointText.get(), page.MovePointText.get());
    EXPECT_EQ(hub.TipsNoMP.get(), page.TipsNoMP.get());
    EXPECT_EQ(hub.BattleWaveInfo.get(), page.BattleWaveInfo.get());
    // An ASSERT, because the controls are dereferenced further down.
    ASSERT_NE(page.BattlePauseSpeed.get(), nullptr);
    ASSERT_EQ(hub.BattlePauseSpeed.get(), page.BattlePauseSpeed.get());
    // No item bar and no opponent in a test battle.
    EXPECT_EQ(hub.PropBattle.get(), nullptr);
    EXPECT_EQ(hub.BattlePvpPlayer.get(), nullptr);
    EXPECT_EQ(hub.OpponentGoldText.get(), nullptr);
    // The hub keeps the page's counters.
    EXPECT_EQ(page.LifeText->text(),
              std::to_string(kit.Own().Hero->Prop->Life) + "/" + std::to_string(kit.Own().Hero->Prop->MaxLife));
    // The hub's set-up replaced the page's list by the standard one: the speed button cycles 1, 2.
    EXPECT_EQ(page.BattlePauseSpeed->Spds, BattlePauseSpeed::SpeedsFor(false, 0));
    ASSERT_TRUE(kit.panels.Click(*page.BattlePauseSpeed->SpeedButton->gameObject()));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
    ASSERT_TRUE(kit.panels.Click(*page.BattlePauseSpeed->SpeedButton->gameObject()));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(TestHud, APvpOrUntestedBattleKeepsThePageHiddenAndRunsNoCommand) {
    auto own = kit.Setup("pvp-robot-pair", 0);
    auto other = kit.Setup("pvp-robot-pair", 1);
    // Marking the side as a test is not enough: in a PvP match the page stays hidden and without a
    // battle.
    own->IsTest = true;
    ASSERT_TRUE(kit.Load(own, other));
    EXPECT_FALSE(Page().gameObject()->activeSelf());
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(Page().battle, nullptr);
    // The hub must have taken its widgets from some other page, so the hidden test page cannot
    // receive the counters or the controls.
    EXPECT_NE(kit.Screen().BattleCommonUI->GoldText.get(), Page().GoldText.get());
    EXPECT_NE(kit.Screen().BattleCommonUI->BattlePauseSpeed.get(), Page().BattlePauseSpeed.get());

    // The opposite case: a campaign battle without the test flag. The command list was not
    // cleared, so its being empty covers both loads.
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    EXPECT_FALSE(Page().gameObject()->activeSelf());
    EXPECT_TRUE(commands.empty());
}

TEST_F(TestHud, TheScoreIsShownOnlyForADifficultyZeroCheckPointAndRefreshedEitherWay) {
    ASSERT_TRUE(LoadTest(true));
    // No campaign check point is current: hidden, yet refreshed.
    EXPECT_FALSE(Page().m_text_score->gameObject()->activeSelf());
    // The text is refreshed by a step even though its object is hidden, so it must not be taken
    // for stale on account of that.
    kit.panels.Step();
    EXPECT_EQ(Page().m_text_score->text(), std::to_string(BattleScores::InBattleScore(kit.Own())));

    const table::CheckPointDefine* zero = nullptr;
    // The loop has no break, so the last row with difficulty 0 is kept. The row is taken by
    // reference; with a copy, the stored pointer would dangle after each turn.
    for (const auto& row : kit.config->CheckPoint)
        if (row.Difficult == 0) zero = &row;
    ASSERT_NE(zero, nullptr);
    // Set before the load, which decides whether the score is shown.
    kit.battles->m_check_point_battle = zero;
    ASSERT_TRUE(LoadTest(true));
    EXPECT_TRUE(Page().m_text_score->gameObject()->activeSelf());
}

TEST_F(TestHud, ASelectionShowsOneIconPerActiveSkillReusingTheFirstAndANormalAttackReadsItsWord) {
    ASSERT_TRUE(LoadTest(true));
    Unit* hero = kit.Own().Hero;
    ASSERT_NE(hero, nullptr);
    // Five skills: the hero's own and four more rows of the table.
    for (const auto& row : kit.config->ActiveSkill) {
        // Checked before each addition, so the loop stops at exactly five. A hero with one skill
        // gets four more.
        if (hero->ActiveSkills.size() >= 5) break;
        // Rows the hero already has are skipped, so no skill is added twice.
        if (!hero->GetActiveSkillByID(row.id)) hero->AddActiveSkill(row.id, 1, false);
    }
    ASSERT_EQ(hero->ActiveSkills.size(), 5u);
    // The icons show in manual mode.
    Page().BattleTestOption->AutoAttack->SetIsOn(false);
    Page().SelectUnit(hero);
    std::vector<BattleTestUnitSkillIcon*> icons = ShownIcons();
    ASSERT_EQ(icons.size(), hero->ActiveSkills.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        ASSERT_NE(icons[i], nullptr);
        // The icons follow the order of the unit's skill list, one for each entry.
        EXPECT_EQ(icons[i]->activeSkill, hero->ActiveSkills[i]);
        EXPECT_EQ(icons[i]->unit, hero);
        const ActiveSkillBase* skill = hero->ActiveSkills[i];
        // A normal attack shows a fixed word; other skills show the localized name from their
        // table row.
        EXPECT_EQ(icons[i]->Name->text(), skill->IsNormalAttack()
                                              ? std::string("普攻")
                                              : Corvane::UILocalize::Get(skill->ActiveSkillDefine->Name));
    }
    // A unit with fewer skills: the first icons reused, the others hidden.
    const std::vector<ActiveSkillBase*> all = hero->ActiveSkills;
    // The list holds plain pointers, so shortening it destroys no skill. The full list is put back
    // right after the selection, before the battle can run with three.
    hero->ActiveSkills.resize(3);
    Page().SelectUnit(hero);
    hero->ActiveSkills = all;
    std::vector<BattleTestUnitSkillIcon*> after = ShownIcons();
    ASSERT_EQ(after.size(), 3u);
    // The same icon objects have to come back, not new ones that look alike.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(after[i], icons[i]);
    // Still five children after a selection with three skills: two were hidden, none destroyed and
    // none created.
    EXPECT_EQ(Page().UnitSkillNodes->transform()->childCount(), static_cast<int32_t>(icons.size()));
}

TEST_F(TestHud, ACastWithoutATargetShowsTheRedTipAndLeavesTheUnitAlone) {
    ASSERT_TRUE(LoadTest(true));
    Unit* hero = kit.Own().Hero;
    // The cast can lack a target only while no monster is on the field.
    ASSERT_TRUE(kit.Own().Monsters.empty());
    Page().BattleTestOption->AutoAttack->SetIsOn(false);
    Page().SelectUnit(hero);
    std::vector<BattleTestUnitSkillIcon*> icons = ShownIcons();
    ASSERT_FALSE(icons.empty());
    // Kept from before the click, to show that the refused cast did not move the unit's state
    // machine.
    const int32_t state = hero->Fsm->CurrentState();
    ASSERT_TRUE(kit.panels.Click(*icons[0]->gameObject()));
    EXPECT_EQ(testsupport::RootRedTips(), std::vector<std::string>{"技能需要一个目标"});
    EXPECT_EQ(hero->Fsm->CurrentState(), state);
}

// ---- the options panel ----

class TestOptions : public TestHud {
protected:
    BattleTestOption& Options() { return *Page().BattleTestOption; }
    // Spawns the first monster row near the start of the path through the battle's own action, not
    // by building the unit directly. The options react to spawning, and the tests depend on that.
    Monster* Spawn() {
        Battle& b = kit.Own();
        const table::MonsterDefine& row = kit.config->Monster.front();
        const FixVector2 pos = BattleFunc::GetSpawnMonsterPos(*b.Random, row, b.Map->Path().front());
        return b.Actions->SpawnMonster(row.id, pos, Fix64::Zero, Fix64::One, Fix64::One, false, nullptr);
    }
    // The state that the "SkillComplete" trigger leads to, or -1 without such a trigger, so a
    // missing one fails the comparison and is not dereferenced.
    static int32_t SkillCompleteTarget(Unit* unit) {
        const StateMachine::TriggerState* t = unit->Fsm->FindTrigger("SkillComplete");
        return t ? t->toState : -1;
    }
};

TEST_F(TestOptions, MonstersStandAtSpawnWhileTheSwitchIsOnAndWalkAgainWhenItGoesOff) {
    ASSERT_TRUE(LoadTest(true));
    // Set before the spawn, so the monster is caught as it appears and not while it walks.
    Options().MonsterStand->SetIsOn(true);
    Monster* m = Spawn();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::Stun));
    Options().MonsterStand->SetIsOn(false);
    EXPECT_EQ(m->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::MonsterRun));
    // The switch must also stop acting on later spawns, not just release the monster that was
    // standing.
    EXPECT_EQ(Spawn()->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::MonsterRun));
}

TEST_F(TestOptions, ManualModeStunsThePresentMonstersAndHandsEachNewOneTheStunTriggerAndTheSelection) {
    ASSERT_TRUE(LoadTest(true));
    BattleInput* input = kit.Screen().battleInput;
    ASSERT_NE(input, nullptr);
    Monster* present = Spawn();
    base::LogCapture log;
    Options().AutoAttack->SetIsOn(false);
    EXPECT_TRUE(Page().UnitSkillNodes->activeSelf());
    EXPECT_EQ(input->CurrentState(), InputState::SelectUnit);
    EXPECT_EQ(present->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::Stun));
    // Stunning once is not enough: the trigger is redirected too, so that a monster ordered to use
    // a skill returns to standing afterwards.
    EXPECT_EQ(SkillCompleteTarget(present), static_cast<int32_t>(MonsterState::Stun));
    // Puts the input back by hand, so that finding SelectUnit again below can only come from the
    // new spawn.
    input->ChangeState(InputState::Normal);
    Monster* later = Spawn();
    // A newcomer still walks at first; only its trigger has been changed.
    EXPECT_EQ(later->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::MonsterRun));
    EXPECT_EQ(SkillCompleteTarget(later), static_cast<int32_t>(MonsterState::Stun));
    EXPECT_EQ(input->CurrentState(), InputState::SelectUnit);

    // Back on without a tower: monsters walk and go back to walking after a skill; nothing logged.
    log.Clear();
    Options().AutoAttack->SetIsOn(true);
    EXPECT_FALSE(Page().UnitSkillNodes->activeSelf());
    EXPECT_EQ(input->CurrentState(), InputState::Normal);
    EXPECT_EQ(present->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::MonsterRun));
    // The trigger of a monster spawned in manual mode has to be turned back as well, or it would
    // stop after its next skill.
    EXPECT_EQ(SkillCompleteTarget(later), static_cast<int32_t>(MonsterState::MonsterRun));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TestOptions, InvincibilityZeroesEveryDamageTowersIncludedAndClearingKillsTheMonsters) {
    ASSERT_TRUE(LoadTest(true));
    Monster* m = Spawn();
    Options().MonsterInvincible->SetIsOn(true);
    // The hero is a target as well, because the option covers every damage and not just that to
    // monsters. The casts give the list one element type.
    for (Unit* target : {static_cast<Unit*>(m), static_cast<Unit*>(kit.Own().Hero)}) {
        Fix64 amount(40);
        // The handlers change the amount in place, so the variable holds the result after the
        // call.
        kit.Own().BattleEvent->DamageEvent.Raise(m, target, amount, table::DamageType{});
        EXPECT_EQ(amount, Fix64::Zero);
    }
    Options().MonsterInvincible->SetIsOn(false);
    // A fresh 40, because the earlier amounts were zeroed. With the option off it has to pass
    // unchanged.
    Fix64 amount(40);
    kit.Own().BattleEvent->DamageEvent.Raise(m, m, amount, table::DamageType{});
    EXPECT_EQ(amount, Fix64(40));

    Monster* other = Spawn();
    Options().ClearMonsters->onClick.Invoke();
    EXPECT_TRUE(m->IsDead);
    EXPECT_TRUE(other->IsDead);
}

TEST_F(TestOptions, NoCoolDownEndsTheHerosCoolDownsThroughTheGuideAtOnceAndOneTickAfterEachUse) {
    ASSERT_TRUE(LoadTest(true));
    Battle& b = kit.Own();
    ASSERT_NE(BattleGuide::Of(&b), nullptr) << "a loaded battle carries the tutorial's guide";
    Hero* hero = b.Hero;
    ASSERT_NE(hero, nullptr);
    // Tells the skills that the option may touch: those triggered by a cool-down, fixed or random.
    auto coolDown = [](const ActiveSkillBase* s) {
        return s->SkillTriggerType == SkillTriggerType::CD || s->SkillTriggerType == SkillTriggerType::CDRandom;
    };
    // Without a skill of this sort the checks below would pass without testing a reset.
    ASSERT_TRUE(std::any_of(hero->ActiveSkills.begin(), hero->ActiveSkills.end(), coolDown));
    auto startCoolDowns = [&] {
        // Every skill gets 5 and the shared cool-down 3, so an untouched value can be told from a
        // reset one.
        for (ActiveSkillBase* s : hero->ActiveSkills) s->CD = Fix64(5);
        hero->Prop->SkillCD = Fix64(3);
    };
    // What is left running: the cool-down skills' and the shared one end, the others keep theirs.
    auto expectEnded = [&](bool ended) {
        for (const ActiveSkillBase* s : hero->ActiveSkills)
            EXPECT_EQ(s->CD, ended && coolDown(s) ? Fix64::Zero : Fix64(5))
                << static_cast<int32_t>(s->SkillTriggerType);
        EXPECT_EQ(hero->Prop->SkillCD, ended ? Fix64::Zero : Fix64(3));
    };
    bool cancel = false;
    auto useAndTick = [&] {
        b.BattleEvent->HeroUseSkillEvent.Raise(hero->ActiveSkills.front(), cancel);
        // Right after the use everything still runs, with the option on as well. The reset comes
        // with the timer's next update.
        expectEnded(false);
        b.BattleTimer->Update();
    };

    Options().NoSkillCD->SetIsOn(false);
    startCoolDowns();
    useAndTick();
    // With the option off the values are unchanged, so the timer's update does not itself count
    // these cool-downs down.
    expectEnded(false);

    Options().NoSkillCD->SetIsOn(true);
    // Switching on ends the running cool-downs at once, with no use and no tick.
    expectEnded(true);
    startCoolDowns();
    useAndTick();
    expectEnded(true);
    // The flag handed to the event stays false: the option must not cancel the skill.
    EXPECT_FALSE(cancel);
}

TEST_F(TestOptions, TheRatioRaisesTheMaximumKeepingTheShareOnlyWhileItsToggleIsOn) {
    ASSERT_TRUE(LoadTest(true));
    Monster* m = Spawn();
    MonsterProperty& p = *m->Prop;
    const Fix64 max = p.MaxHP;
    // Half life makes the share visible: raising the maximum alone would leave it below one half.
    p.HP = max / Fix64(2);
    // With the toggle off the slider updates the text beside it, but the maximum stays.
    Options().HpRatioSlider->SetValue(0.5f);
    EXPECT_EQ(p.MaxHP, max);
    EXPECT_EQ(Options().HpRatioInput->text(), "0.5");

    Options().HpToggle->SetIsOn(true);
    // Turning the toggle on does not apply the value already set; the next change does.
    EXPECT_EQ(p.MaxHP, max);
    // The text already reads 0.5, so it goes to 1 first to make the second entry a change.
    Options().HpRatioInput->SetText("1");
    Options().HpRatioInput->SetText("0.5");
    EXPECT_FLOAT_EQ(Options().HpRatioSlider->value(), 0.5f);
    // A ratio of 0.5 adds 50 percent, so the maximum becomes 1.5 times the old one. Half of that
    // is 0.75 of the old maximum, which keeps the share of life.
    EXPECT_NEAR(static_cast<double>(p.MaxHP), static_cast<double>(max) * 1.5, 0.01);
    EXPECT_NEAR(static_cast<double>(p.HP), static_cast<double>(max) * 0.75, 0.01);
    // A spawned monster gets the buff too; a text that does not parse is 0.
    EXPECT_EQ(Spawn()->Prop->HPRateBuff(), Fix64(50));
    Options().HpRatioInput->SetText("half");
    EXPECT_FLOAT_EQ(Options().HpRatioSlider->value(), 0.0f);
    EXPECT_EQ(p.HPRateBuff(), Fix64::Zero);
}

TEST_F(TestOptions, ThePaletteHoldsAGroupPerMonsterRowAndAnIconPerModelNamedOnlyOnTheFirst) {
    ASSERT_TRUE(LoadTest(true));
    engine::Transform* groups = Options().MonsterNodes->transform();
    const auto& rows = kit.config->Monster;
    int32_t shown = 0;
    // Counts the active groups alone, as hidden children may remain in the palette.
    for (int32_t i = 0; i < groups->childCount(); ++i) shown += groups->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    ASSERT_EQ(shown, static_cast<int32_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        // Group i belongs to row i, so the palette has to keep the table's order.
        engine::Transform* group = groups->GetChild(static_cast<int32_t>(i));
        int32_t icons = 0;
        for (int32_t j = 0; j < group->childCount(); ++j) {
            engine::GameObject* go = group->GetChild(j)->gameObject();
            if (!go->activeSelf()) continue;
            ++icons;
            auto* icon = go->GetComponent<BattleTestMonsterIcon>();
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->MonsterID, rows[i].id);
            // The model index equals the child index, which holds as long as the shown icons come
            // first in their group.
            EXPECT_EQ(icon->ModelIndex, j);
            EXPECT_EQ(icon->Name->gameObject()->activeSelf(), j == 0);
            // The id is written on every icon, also on those whose name is hidden.
            EXPECT_EQ(icon->Name->text(), std::to_string(rows[i].id));
            EXPECT_EQ(go->GetComponent<BattleDrag>()->battle, &kit.Own());
        }
        EXPECT_EQ(icons, static_cast<int32_t>(rows[i].Model.size()));
    }
}

TEST_F(TestOptions, ATowersPanelCountsTheHitsItDealsAfterTheOptionsHaveTheirSay) {
    ASSERT_TRUE(LoadTest(true));
    const table::TowerDefine* row = kit.config->GetTowerByid(10101);
    ASSERT_NE(row, nullptr);
    // The tower is built on the stack without being placed by an action, so the view and the panel
    // it needs are attached by hand below.
    Tower tower(kit.Own().Units(), *row, true, false, 1);
    engine::GameObject* model = engine::GameObject::Create("TowerModel");
    auto* view = model->AddComponent<UnitViewComponent>();
    engine::GameObject* panelObject = engine::GameObject::Create("DamagePanel");
    auto* panel = panelObject->AddComponent<BattleTestDamagePanel>();
    view->DamagePanel = panelObject;
    // Damage finds the panel through the source: from the tower to its view and on to the view's
    // DamagePanel.
    tower.View = view;
    Monster* m = Spawn();
    auto hit = [&](Unit* source, int32_t amount) {
        Fix64 value(amount);
        kit.Own().BattleEvent->DamageEvent.Raise(source, m, value, table::DamageType{});
    };
    hit(&tower, 30);
    hit(&tower, 12);
    hit(m, 500);  // not the tower's
    // 30 and 12 make 42. The 500 has the monster as its source and must not count.
    EXPECT_FLOAT_EQ(panel->totalDamageValue, 42.0f);
    Options().MonsterInvincible->SetIsOn(true);
    hit(&tower, 30);
    // The option sets the amount to zero before the panel reads it. In the other order the last
    // value would be 30.
    EXPECT_FLOAT_EQ(panel->lastDamageValue, 0.0f);
    // Detached first, so the tower does not keep a pointer to a view that is destroyed on the next
    // line.
    tower.View = nullptr;
    engine::Object::DestroyImmediate(model);
    engine::Object::DestroyImmediate(panelObject);
}

TEST(TestOptionBuff, TheSliderValueTimesAHundredInSinglePrecisionTruncated) {
    struct Case {
        float v;
        // The expected fixed-point value, with 4096 for each whole point: 0.5 gives 50, and 50
        // times 4096 is 204800. For 0.001 the product is about 409.6, which is cut to 409.
        int64_t raw;
    };
    for (const Case& c :
         {Case{0.5f, 204800}, Case{0.0f, 0}, Case{1.25f, 512000}, Case{-0.5f, -204800}, Case{0.001f, 409}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(BattleTestOption::HpRateBuffOf(c.v).RawValue(), c.raw);
    }
}

TEST(TestDamagePanel, TheRateIsTheWindowsTotalOverItsAgeAndAQuietWindowCloses) {
    BattleTestDamagePanel panel;
    panel.Tick(0.5f);
    panel.Damage(Fix64(100));
    // The hit comes at 0.5 s, yet the rate reads 100 and not 200, so a window younger than a
    // second is not divided by its small age.
    EXPECT_FLOAT_EQ(panel.dpsValue, 100.0f);
    panel.Tick(1.5f);
    panel.Damage(Fix64(200));
    EXPECT_FLOAT_EQ(panel.totalDamageValue, 300.0f);
    // The window is now 0.5 + 1.5 = 2 s old, and 300 over 2 s gives 150.
    EXPECT_FLOAT_EQ(panel.dpsValue, 150.0f);
    EXPECT_FLOAT_EQ(panel.lastDamageValue, 200.0f);
    // 7.0 s is exactly 5 s after the last hit: the window stays.
    panel.Tick(5.0f);
    EXPECT_FLOAT_EQ(panel.totalDamageValue, 300.0f);
    // At 7.01 s the last hit is more than 5 s back, so the window closes.
    panel.Tick(0.01f);
    EXPECT_FLOAT_EQ(panel.totalDamageValue, 0.0f);
    EXPECT_FLOAT_EQ(panel.lastDamageValue, 0.0f);
    EXPECT_FLOAT_EQ(panel.time, 0.0f);
    // Closing clears the total, the last hit and the time, but the rate stays at its last value.
    EXPECT_FLOAT_EQ(panel.dpsValue, 150.0f);
    // A fraction of a point keeps its float value.
    panel.Damage(Fix64::FromRaw(12 * 4096 + 2048));
    EXPECT_FLOAT_EQ(panel.lastDamageValue, 12.5f);
}

}  // namespace
