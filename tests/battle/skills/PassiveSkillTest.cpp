#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PassiveFixture.h"
#include "base/Log.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/sim/core/StateCallsHash.h"

namespace skilltest {
namespace {

constexpr int32_t kPassive = 800;
constexpr int32_t kA = 801;
constexpr int32_t kB = 802;

// Two actions of one skill on one trigger; each deals its own value to every monster.
struct TwoActions {
    explicit TwoActions(Fix64 cd, std::vector<Fix64> chance = {Fix64(100)}) : rows(w) {
        rows.Skill(kPassive, {kA, kB}).cd = cd;
        rows.Action(kA, table::PassiveTriggerTime::OnHealTower, table::SkillAction::Damage, 7).TriggerProbability =
            chance;
        rows.Action(kB, table::PassiveTriggerTime::OnHealTower, table::SkillAction::Damage, 9).TriggerProbability =
            chance;
        w.monster(kMonster).HP = 100000;
        w.Make();
        tower = w.SpawnTower(kBareTower, 2, 2);
        monster = w.SpawnMonster(kMonster, 2, 6);
        skill = AddPassive(tower, kPassive);
        hits = std::make_unique<HitLog>(w.battle());
    }
    // Raises the trigger; answers the draws it made.
    int32_t Trigger() {
        w.Draws();
        tower->DispathHeal();
        return w.Draws();
    }
    SkillWorld w;
    PassiveRows rows;
    Tower* tower = nullptr;
    Monster* monster = nullptr;
    PassiveSkill* skill = nullptr;
    std::unique_ptr<HitLog> hits;
};

TEST(PassiveSkill, TheSharedCooldownSilencesEveryActionForItsFramesWithoutDraws) {
    TwoActions t(Fix64(5));
    ASSERT_NE(t.skill, nullptr);
    ASSERT_EQ(t.skill->Actions().size(), 2u);
    // The first action fires and starts the cooldown; the second is not ready and does not draw.
    EXPECT_EQ(t.Trigger(), 1);
    EXPECT_EQ(t.hits->CountOf(Fix64(7)), 1u);
    EXPECT_EQ(t.hits->CountOf(Fix64(9)), 0u);
    EXPECT_FALSE(t.skill->IsReady());
    // 5 s are 75 frames: silent through the 74th.
    Steps(t.w, 74);
    EXPECT_EQ(t.Trigger(), 0);
    EXPECT_EQ(t.hits->CountOf(Fix64(7)), 1u);
    Steps(t.w, 1);
    EXPECT_TRUE(t.skill->IsReady());
    EXPECT_EQ(t.Trigger(), 1);
    EXPECT_EQ(t.hits->CountOf(Fix64(7)), 2u);
    EXPECT_EQ(t.hits->CountOf(Fix64(9)), 0u);

    // Without a cooldown every trigger may fire.
    TwoActions free(Fix64(0));
    EXPECT_EQ(free.Trigger(), 2);
    EXPECT_EQ(free.Trigger(), 2);
    EXPECT_EQ(free.hits->CountOf(Fix64(7)), 2u);
    EXPECT_EQ(free.hits->CountOf(Fix64(9)), 2u);
    EXPECT_TRUE(free.skill->IsReady());
}

TEST(PassiveSkill, ChancesDrawOncePerTriggerExceptAtZero) {
    struct Case {
        Fix64 chance;
        int32_t draws;
        size_t hits;
    };
    // 0 fires without a draw; a negative chance draws and never fires; 100 always fires.
    const Case cases[] = {{Fix64(0), 0, 2}, {Fix64(100), 2, 2}, {Fix64(-5), 2, 0}};
    for (const Case& c : cases) {
        TwoActions t(Fix64(0), {c.chance});
        EXPECT_EQ(t.Trigger(), c.draws) << static_cast<int32_t>(c.chance);
        EXPECT_EQ(t.hits->hits.size(), c.hits) << static_cast<int32_t>(c.chance);
    }
}

TEST(PassiveSkill, FindingNobodyDrawsButStartsNoCooldown) {
    TwoActions t(Fix64(5));
    t.w.hub().Kill(t.monster, false);
    Steps(t.w, 1);
    // Both actions draw (the first starts no cooldown), neither acts.
    EXPECT_EQ(t.Trigger(), 2);
    EXPECT_TRUE(t.hits->hits.empty());
    EXPECT_TRUE(t.skill->IsReady());
}

// A tower that stands, is stunned and stands again: the idle action fires one interval after each
// return to standing and every interval after that, never while stunned.
TEST(PassiveSkill, IdleTicksRunWhileTheTowerStands) {
    SkillWorld w;
    PassiveRows rows(w);
    rows.Skill(kPassive, {kA});
    rows.Action(kA, table::PassiveTriggerTime::OnIdleUpdate).UpdateInterval = Fix64(2);
    w.Make();
    Tower* tower = w.SpawnTower(kBareTower, 2, 2);
    w.SpawnMonster(kMonster, 2, 6);
    HitLog hits(w.battle());
    const int32_t start = w.battle().Frame();
    AddPassive(tower, kPassive);
    Steps(w, 40);
    tower->Fsm->ChangeState(TowerState::Stun);
    Steps(w, 10);
    tower->Fsm->Fire(StunCompleteTrigger);
    ASSERT_EQ(tower->Fsm->CurrentState(), static_cast<int32_t>(TowerState::Stand));
    Steps(w, 65);
    std::vector<int32_t> relative;
    for (int32_t f : hits.FramesOf(Fix64(7))) relative.push_back(f - start);
    EXPECT_EQ(relative, (std::vector<int32_t>{30, 80, 110}));

    // A monster is never idle: its idle action never fires.
    tower->RemovePassiveSkill(kPassive);
    Monster* m = w.SpawnMonster(kMonster, 4, 6);
    AddPassive(m, kPassive);
    const size_t before = hits.hits.size();
    Steps(w, 40);
    EXPECT_EQ(hits.hits.size() - before, 0u);
}

TEST(PassiveSkill, OnStunFiresOnEveryHeroStateButOnlyOnATowersStun) {
    SkillWorld w;
    PassiveRows rows(w);
    rows.Skill(kPassive, {kA});
    rows.Action(kA, table::PassiveTriggerTime::OnStun);
    w.Make();
    Tower* tower = w.SpawnTower(kBareTower, 2, 2);
    w.SpawnMonster(kMonster, 2, 6);
    Hero* hero = w.battle().Hero;
    ASSERT_NE(hero, nullptr);
    AddPassive(tower, kPassive);
    AddPassive(hero, kPassive);
    HitLog hits(w.battle());
    struct Case {
        Unit* unit;
        int32_t state;
        size_t fires;
    };
    const Case cases[] = {
        {tower, static_cast<int32_t>(TowerState::Stand), 0},
        {tower, static_cast<int32_t>(TowerState::Stun), 1},
        {hero, static_cast<int32_t>(HeroState::Stand), 1},
    };
    for (const Case& c : cases) {
        const size_t before = hits.hits.size();
        c.unit->Fsm->ForceChangeState(c.state);
        EXPECT_EQ(hits.hits.size() - before, c.fires) << c.unit->KindName().Name() << " " << c.state;
    }
}

TEST(PassiveSkill, OnHostDeadFiresAfterTheUnitIsDeadUntilDestroyed) {
    SkillWorld w;
    PassiveRows rows(w);
    rows.Skill(kPassive, {kA});
    rows.Action(kA, table::PassiveTriggerTime::OnHostDead);
    w.Make();
    Monster* target = w.SpawnMonster(kMonster, 8, 6);
    Monster* a = w.SpawnMonster(kMonster, 2, 6);
    Monster* b = w.SpawnMonster(kMonster, 4, 6);
    AddPassive(a, kPassive);
    AddPassive(b, kPassive);
    HitLog hits(w.battle());
    w.hub().Kill(a, true);
    ASSERT_TRUE(a->IsDead);
    // Every monster the search finds, the dying one excepted (it is no longer alive).
    EXPECT_EQ(hits.CountOf(Fix64(7)), 2u);
    b->RemovePassiveSkill(kPassive);
    const size_t before = hits.hits.size();
    b->DispatchDead();
    EXPECT_EQ(hits.hits.size(), before);
    EXPECT_FALSE(target->IsDead);
}

TEST(PassiveSkill, WaveStartsAndHeroMovesUntilDestroyed) {
    SkillWorld w;
    PassiveRows rows(w);
    rows.Skill(kPassive, {kA, kB});
    rows.Action(kA, table::PassiveTriggerTime::OnWaveStart, table::SkillAction::Damage, 7);
    rows.Action(kB, table::PassiveTriggerTime::OnHeroMove, table::SkillAction::Damage, 9);
    w.Make();
    Tower* tower = w.SpawnTower(kBareTower, 2, 2);
    w.SpawnMonster(kMonster, 2, 6);
    PassiveSkill* skill = AddPassive(tower, kPassive);
    HitLog hits(w.battle());
    bool interrupt = false;
    w.battle().BattleEvent->DispatchWaveStart(1);
    w.battle().BattleEvent->DispatchHeroMove(BattleGrid{1, 1}, interrupt);
    EXPECT_EQ(hits.CountOf(Fix64(7)), 1u);
    EXPECT_EQ(hits.CountOf(Fix64(9)), 1u);
    const size_t waveHandlers = w.battle().BattleEvent->WaveStart.Count();
    skill->Destroy();
    EXPECT_EQ(w.battle().BattleEvent->WaveStart.Count(), waveHandlers - 1);
    w.battle().BattleEvent->DispatchWaveStart(2);
    w.battle().BattleEvent->DispatchHeroMove(BattleGrid{1, 1}, interrupt);
    EXPECT_EQ(hits.hits.size(), 2u);
}

// A preview tower lists its actions and never starts them; a tower being built starts them when
// its build time has passed; a tower without build time one frame after it was made.
TEST(PassiveSkill, TowersCreateTheirActionsWhenTheyStartWork) {
    SkillWorld w;
    PassiveRows rows(w);
    rows.Skill(kPassive, {kA});
    rows.Action(kA, table::PassiveTriggerTime::OnCreate);
    w.tower(kBareTower).PassiveSkill = {kPassive};
    w.tower(kBareTower).CostTime = 2;
    w.Make();
    int32_t inited = 0;
    base::Subscription s = w.battle().BattleEvent->SkillActionInited.Subscribe([&](BaseSkillAction*) { ++inited; });
    w.SpawnMonster(kMonster, 2, 6);
    HitLog hits(w.battle());

    Tower* sample = w.hub().SpawnSampleTower(kBareTower);
    ASSERT_EQ(sample->PassiveSkills.size(), 1u);
    EXPECT_EQ(sample->PassiveSkills[0]->PassiveSkillActions.size(), 1u);
    EXPECT_EQ(inited, 0);

    const int32_t start = w.battle().Frame();
    w.SpawnTower(kBareTower, 2, 2, Fix64(), true);
    w.SpawnTower(kBareTower, 6, 2, Fix64(), false);
    EXPECT_EQ(inited, 2);
    Steps(w, 31);
    std::vector<int32_t> relative;
    for (int32_t f : hits.FramesOf(Fix64(7))) relative.push_back(f - start);
    EXPECT_EQ(relative, (std::vector<int32_t>{30, 30}));
    EXPECT_TRUE(hits.hits.size() == 2u);
}

TEST(PassiveSkill, ActionListLookupsLevelsAndRemoval) {
    SkillWorld w;
    PassiveRows rows(w);
    rows.Skill(kPassive, {kA, kA, 899});  // 899 has no row
    table::PassiveSkillActionDefine& a = rows.Action(kA, table::PassiveTriggerTime::OnHealTower);
    a.ActionArgs1 = {Fix64(7), Fix64(11)};
    a.TriggerProbability = {Fix64(0), Fix64(100)};
    w.Make();
    Tower* tower = w.SpawnTower(kBareTower, 2, 2);
    w.SpawnMonster(kMonster, 2, 6);
    base::LogCapture log;
    PassiveSkill* skill = AddPassive(tower, kPassive);
    // The same id twice makes two actions; the id without a row is left out and logged.
    ASSERT_EQ(skill->Actions().size(), 2u);
    EXPECT_TRUE(log.Contains("passive skill action without a row not added: 899"));
    EXPECT_EQ(skill->GetAction(kA), skill->Actions()[0]);
    EXPECT_EQ(tower->GetPassiveSkillActionByID(kA), skill->Actions()[0]);
    EXPECT_EQ(tower->GetPassiveSkillActionByID(899), nullptr);

    tower->SkillLevelUp(2);
    for (PassiveSkillAction* action : skill->Actions()) {
        EXPECT_EQ(action->Level, 2);
        EXPECT_EQ(action->ActionArgs[0], Fix64(11));
        EXPECT_EQ(action->SkillTriggerProp, Fix64(0));  // the construction value stays
    }
    HitLog hits(w.battle());
    skill->RemoveSkillAction(kA);
    EXPECT_TRUE(skill->Actions()[0]->IsDead);
    EXPECT_FALSE(skill->Actions()[1]->IsDead);
    tower->DispathHeal();
    EXPECT_EQ(hits.FramesOf(Fix64(11)).size(), 1u);
    // A dead action still runs for the hub's chained kinds (ignoreDead), found by id in its skill.
    EXPECT_TRUE(skill->Actions()[1]->RunPassiveAction(kA, nullptr));
    EXPECT_EQ(hits.FramesOf(Fix64(11)).size(), 2u);
    EXPECT_FALSE(skill->Actions()[1]->RunPassiveAction(899, nullptr));
    EXPECT_EQ(hits.FramesOf(Fix64(11)).size(), 2u);
}

TEST(PassiveSkill, AnAttackActionSearchesFromTheAttackerOverItsTarget) {
    SkillWorld w;
    PassiveRows rows(w);
    rows.Skill(kPassive, {kA});
    // The monster's OnAttacked: the attacker (Caster of the search) takes 9 on its tower life.
    table::PassiveSkillActionDefine& back =
        rows.Action(kA, table::PassiveTriggerTime::OnAttacked, table::SkillAction::DamageTower, 9);
    back.TargetArgs.Target = table::TargetType::Caster;
    back.TargetArgs.Team = "11";
    w.Make();
    Tower* tower = w.SpawnTower(kBareTower, 2, 2);
    Monster* m = w.SpawnMonster(kMonster, 2, 6);
    AddPassive(m, kPassive);
    HitLog hits(w.battle());
    w.hub().Damage(tower, m, Fix64(1), table::DamageType::Real);
    EXPECT_EQ(tower->Prop->Hp, tower->Prop->MaxHP - Fix64(9));
    ASSERT_EQ(hits.CountOf(Fix64(9)), 1u);
    EXPECT_EQ(hits.hits.back().target, tower->Prop->ID);
}

// An action that reaches itself again inside its own hub call (here from a damage listener, as a
// chained action naming its own id would) stops at the nesting limit instead of exhausting the
// stack; the skipped call is logged and the battle goes on.
TEST(PassiveSkill, NestedRunsOfOneSkillStopAtTheLimit) {
    TwoActions t(Fix64(0), {Fix64(0)});
    PassiveSkillAction* a = t.skill->GetAction(kA);
    base::Subscription again =
        t.w.battle().BattleEvent->DamageEvent.Subscribe([a](Unit*, Unit*, Fix64& value, table::DamageType) {
            if (value == Fix64(7)) a->DoAction(true, nullptr);
        });
    base::LogCapture log;
    a->DoAction();
    EXPECT_EQ(t.hits->CountOf(Fix64(7)), static_cast<size_t>(PassiveSkill::MaxNestedActions));
    EXPECT_TRUE(log.Contains("nested actions"));
    EXPECT_EQ(t.skill->nestedActions, 0);
    // The next trigger runs normally (and nests again up to the limit).
    again.Reset();
    t.hits->hits.clear();
    a->DoAction();
    EXPECT_EQ(t.hits->CountOf(Fix64(7)), 1u);
}

// A skill's hash takes the runs between its flags, cd and actions from tables made for its row,
// level and actions: each of the flags, a new level, an added action, a dead one and a skill
// without actions hash as the writer's calls do.
TEST(PassiveSkill, HashesAsTheWritersCallsAsItsLevelAndActionsChange) {
    SkillWorld w;
    PassiveRows rows(w);
    rows.Skill(kPassive, {kA, kB}).cd = Fix64(5);
    rows.Skill(kPassive + 3, {});
    rows.Action(kA, table::PassiveTriggerTime::OnHealTower, table::SkillAction::Damage, 7);
    rows.Action(kB, table::PassiveTriggerTime::OnHealTower, table::SkillAction::Damage, 9);
    w.Make();
    Tower* tower = w.SpawnTower(kBareTower, 2, 2);
    w.SpawnMonster(kMonster, 2, 6);
    PassiveSkill* skill = AddPassive(tower, kPassive);
    ExpectHashAsThroughCalls(*AddPassive(tower, kPassive + 3), "no actions");
    ExpectHashAsThroughCalls(*skill, "fresh");
    tower->DispathHeal();
    ASSERT_FALSE(skill->IsReady());
    ExpectHashAsThroughCalls(*skill, "cooling down");
    for (int flags = 0; flags < 4; ++flags) {
        skill->Islocked = (flags & 2) != 0;
        skill->IsDead = (flags & 1) != 0;
        ExpectHashAsThroughCalls(*skill, "flags " + std::to_string(flags));
    }
    skill->Islocked = skill->IsDead = false;
    tower->SkillLevelUp(2);
    ExpectHashAsThroughCalls(*skill, "level 2");
    ASSERT_NE(skill->AddSkillAction(kB, 2), nullptr);
    ExpectHashAsThroughCalls(*skill, "three actions");
    skill->RemoveSkillAction(kA);
    ExpectHashAsThroughCalls(*skill, "a dead action");
}

TEST(PassiveSkill, SyncedFieldsReachTheStateHash) {
    TwoActions t(Fix64(5));
    const uint64_t before = t.w.battle().StateHash();
    t.Trigger();
    // The cooldown started (and the draw moved the generator); the hash differs.
    EXPECT_NE(t.w.battle().StateHash(), before);
    const std::string dump = t.w.battle().StateDump();
    EXPECT_NE(dump.find("isReady"), std::string::npos);
    EXPECT_NE(dump.find("SkillTriggerProp"), std::string::npos);
}

}  // namespace
}  // namespace skilltest

namespace skilltest {
namespace {

// Each trigger time hooks the action to its event; a trigger whose event the owner's family lacks
// subscribes nothing and is logged.
TEST(PassiveSkill, EachTriggerTimeHooksItsEvent) {
    using T = table::PassiveTriggerTime;
    struct Case {
        T trigger;
        bool onMonster;  // else on the fixture tower (with its normal attack and a skill)
        size_t fires;
        void (*raise)(Tower* tower, Monster* monster, Monster* target);
    };
    const Case cases[] = {
        {T::None, false, 0, [](Tower*, Monster*, Monster*) {}},
        {T::OnCreate, false, 1, [](Tower*, Monster*, Monster*) {}},
        {T::OnKill, false, 1, [](Tower* t, Monster*, Monster* m) { t->DispatchKill(m); }},
        {T::OnHealTower, false, 1, [](Tower* t, Monster*, Monster*) { t->DispathHeal(); }},
        {T::OnTowerHpZero, false, 1, [](Tower* t, Monster*, Monster*) { t->DispatchTowerHpZero(); }},
        {T::OnTowerAttacked, false, 1, [](Tower* t, Monster*, Monster* m) { t->DispatchAttacked(m); }},
        {T::OnNormalAttackStart, false, 1,
         [](Tower* t, Monster*, Monster*) {
             dynamic_cast<NormalAttack*>(t->NormalAttack)->OnNormalAttackStart.Raise();
         }},
        {T::OnNormalAttackLand, false, 1,
         [](Tower* t, Monster*, Monster* m) {
             dynamic_cast<NormalAttack*>(t->NormalAttack)->DispatchNormalAttackLand(m, Fix64(10));
         }},
        {T::OnSkillStart, false, 1,
         [](Tower* t, Monster*, Monster*) {
             for (ActiveSkillBase* s : t->ActiveSkills)
                 if (!s->IsNormalAttack()) dynamic_cast<ActiveSkill*>(s)->OnSkillStart.Raise();
         }},
        {T::OnAcrossCorner, true, 1, [](Tower*, Monster* o, Monster*) { o->DispatchAcrossCorner(); }},
        {T::OnDieWithSoulFire, true, 1, [](Tower*, Monster* o, Monster*) { o->DispatchDieWithSoulFire(); }},
        {T::OnAttacked, true, 1, [](Tower* t, Monster* o, Monster*) { o->DispatchAttacked(t); }},
        // Rows of another family: nothing to listen to.
        {T::OnAttacked, false, 0, [](Tower* t, Monster*, Monster* m) { t->DispatchAttacked(m); }},
        {T::OnTowerAttacked, true, 0, [](Tower* t, Monster* o, Monster*) { o->DispatchAttacked(t); }},
    };
    for (const Case& c : cases) {
        SkillWorld w;
        PassiveRows rows(w);
        rows.Skill(kPassive, {kA});
        // The search leaves the owner monster out: one monster is hit.
        rows.Action(kA, c.trigger).TargetArgs.ExceptTags = "99";
        w.monster(kMonster2).Tag = {99};
        w.skill(900).cd = Fix64(5);
        w.Make();
        Tower* tower = w.SpawnTower(kTower, 2, 2);
        tower->AddActiveSkill(900, 1, false);
        Monster* owner = w.SpawnMonster(kMonster2, 2, 6);
        Monster* target = w.SpawnMonster(kMonster, 4, 6);
        HitLog hits(w.battle());
        base::LogCapture log;
        AddPassive(c.onMonster ? static_cast<Unit*>(owner) : tower, kPassive);
        c.raise(tower, owner, target);
        const auto name = [&] {
            return std::to_string(static_cast<int32_t>(c.trigger)) + (c.onMonster ? " monster" : " tower");
        };
        EXPECT_EQ(hits.CountOf(Fix64(7)), c.fires) << name();
        EXPECT_EQ(log.Contains("to listen to"), c.fires == 0 && c.trigger != T::None) << name();
    }
}

// A range indicator reads a skill or a passive action through IRange alone: the normal attack's
// own copy of its target description and level, and the passive action's row and level.
TEST(PassiveSkill, ARangeIndicatorReadsSkillsAndPassiveActionsThroughIRange) {
    SkillWorld w;
    PassiveRows rows(w);
    rows.Skill(kPassive, {kA});
    rows.Action(kA, table::PassiveTriggerTime::OnHealTower, table::SkillAction::Damage, 7).TargetArgs =
        Area("300", "12", 2);
    w.Make();
    Tower* tower = w.SpawnTower(kTower, 2, 2);
    PassiveSkill* skill = AddPassive(tower, kPassive, 3);
    ASSERT_NE(skill, nullptr);
    ASSERT_EQ(skill->Actions().size(), 1u);
    ASSERT_NE(tower->NormalAttack, nullptr);

    const IRange& attack = *tower->NormalAttack;
    EXPECT_EQ(attack.TargetArgsGetter().R1, "600");
    EXPECT_EQ(&attack.TargetArgsGetter(), &tower->NormalAttack->TargetArgs);
    EXPECT_EQ(attack.LevelGetter(), tower->NormalAttack->Level);

    const IRange& action = *skill->Actions()[0];
    EXPECT_EQ(action.TargetArgsGetter().R1, "300");
    EXPECT_EQ(action.TargetArgsGetter().Count, 2);
    EXPECT_EQ(action.LevelGetter(), 3);
}

}  // namespace
}  // namespace skilltest
