/*
 * Tests a hero's numbers, life, move points, cooldowns and level-ups against a small battle set up
 * by the fixture. HeroRows fills the config and the record, a test adjusts them, Finish completes
 * the battle, and Make builds the hero with a recording view. Rule switches on the battle's
 * property are set after Finish. Life changes pass through protection and shield before they reach
 * the life value, the statistic and the events. Results are read from the hero's property, the
 * battle's trace and effect lines, and event listeners that a test adds before the step it
 * watches.
 */
#include "battle/sim/units/Hero.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

using unittest::Only;
using unittest::TestBattle;

constexpr int32_t kHero = 1001;

// Hero 1001: life 20, 30 by level, normal attack 900 (R1 4, 5), actives 901, 902, passive 950.
void HeroRows(TestBattle& battle) {
    battle.Skill(900, 0, {4, 5});
    battle.Skill(901);
    battle.Skill(902);
    battle.Passive(950);
    table::HeroDefine row;
    row.id = kHero;
    row.Life = {20, 30};
    row.AttackMin = {10, 12};
    row.AttackMax = {14, 18};
    row.MovePoint = 5;
    row.MovePointRecover = 3;
    row.NormalAttack = 900;
    row.ActiveSkill = {901, 902};
    row.PassiveSkill = {950};
    row.MoveSpeed = Fix64(3);
    row.Tag = {static_cast<int32_t>(table::Tag::Hero)};
    battle.config.Hero.push_back(row);
    battle.info.hero.ID = kHero;
    battle.info.hero.Level = 1;
}

// Unlike a fixture that is ready after SetUp, this one leaves Finish to the test, so that wake
// rows, unlocks or row values can still be changed first.
class HeroTest : public ::testing::Test {
protected:
    void SetUp() override { HeroRows(battle); }
    void Finish() { battle.Finish(); }
    std::unique_ptr<Hero> Make() {
        auto hero = std::make_unique<Hero>(battle, *battle.config.GetHeroByid(kHero));
        hero->View = &view;
        return hero;
    }
    TestBattle battle;
    // Holds on to the battle's trace, so it must be declared after battle: members are built in
    // this order and destroyed in reverse. The heroes point to this view and live in the test
    // bodies, so they are gone before it.
    UnitViewRecorder view{battle.trace, ""};
};

TEST_F(HeroTest, NumbersFromTheRowAndTheRecord) {
    std::vector<std::pair<int32_t, int32_t>> moves;
    // The listener must be in place before Make, because the hero announces its starting move
    // points during construction, as the pair old value 0, new value 5.
    battle.event.MovePointChanged.Add([&](int32_t a, int32_t b) { moves.emplace_back(a, b); });
    Finish();
    auto hero = Make();
    const HeroProperty& p = *hero->Prop;
    EXPECT_EQ(p.Life, 20);
    EXPECT_EQ(p.MaxLife, 20);
    EXPECT_EQ(p.panelMinAttack, Fix64(10));
    EXPECT_EQ(p.panelMaxAttack, Fix64(14));
    EXPECT_EQ(p.TotalTriggerProb, Fix64::One);
    EXPECT_EQ(p.CritDamageRate, Fix64(100));
    EXPECT_EQ(p.MoveSpd, Fix64(3));
    EXPECT_EQ(hero->MoveSpeed(), Fix64(3));
    EXPECT_EQ(p.Range, Fix64(4));
    EXPECT_EQ(p.MovePoint(), 5);
    EXPECT_TRUE(p.Moveable);
    EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{0, 5}}));
    hero->MoveTo(BattleGrid(4, -2));
    // The cell's y becomes the world's z, with the height left at 0.
    EXPECT_EQ(hero->Prop->Pos(), FixVector3(Fix64(4), Fix64::Zero, Fix64(-2)));
    EXPECT_EQ(hero->Prop->GridPos, BattleGrid(4, -2));
}

TEST_F(HeroTest, RuleNumbersSetTheStartingMovePoints) {
    Finish();
    // Replaces the row's MovePoint of 5. It has to be set before Make, since the starting points
    // are written in construction.
    battle.property->InitMovePoint = 12;
    EXPECT_EQ(Make()->Prop->MovePoint(), 12);
}

TEST_F(HeroTest, WakeRowsScaleLifeAndAttackRoundedUp) {
    table::HeroWakeDefine wake;
    wake.id = 1;
    wake.HeroId = kHero;
    wake.Star = 1;
    wake.God = true;
    wake.HPAddition = BattleFunc::FromConfig(15);      // raw 614, a hair under 0.15
    wake.AttackAddition = BattleFunc::FromConfig(10);  // raw 409
    battle.config.HeroWake.push_back(wake);
    table::HeroWakeDefine other = wake;
    other.id = 2;
    other.God = false;  // a god tower's wake row of the same id: not the hero's
    // Picking this row by mistake would show at once: 1000 * (1 + 5) is 6000, far from the
    // expected 1150.
    other.HPAddition = Fix64(5);
    battle.config.HeroWake.push_back(other);
    battle.info.hero.Star = 1;
    battle.config.Hero[0].Life = {1000};
    battle.config.Hero[0].AttackMin = {333};
    Finish();
    auto hero = Make();
    // 1000 * (1 + 614 / 4096) is about 1149.9 and 333 * (1 + 409 / 4096) about 366.3. Both are
    // rounded up, to 1150 and 367; cutting the fraction off would lose the life point that the
    // inexact 0.15 already cost.
    EXPECT_EQ(hero->Prop->MaxLife, 1150);
    EXPECT_EQ(hero->Prop->panelMinAttack, Fix64(367));
    EXPECT_EQ(hero->Prop->star, 1);
    // A star without a wake row: the base value.
    EXPECT_EQ(battle.config.Hero[0].GeLifeByLevel(battle.config, 1, 2), 1000);
}

TEST_F(HeroTest, InitEntersStandBeforeSkillsAndLocksWhatFeaturesDidNotUnlock) {
    battle.unlocked = {902};
    Finish();
    std::vector<Hero*> spawned;
    battle.event.HeroSpawn.Add([&](Hero* h) { spawned.push_back(h); });
    auto hero = Make();
    hero->Init();
    // The zeros show the order inside Init: Stand is entered while the hero has no skills,
    // passives or tags yet. A god tower enters Stand later, with its lists filled.
    EXPECT_EQ(battle.trace.front(), "Stand enter skills=0 passives=0 tags=0");
    std::vector<int32_t> ids;
    for (const ActiveSkillBase* s : hero->ActiveSkills) ids.push_back(unittest::RowOf(s));
    std::sort(ids.begin(), ids.end());
    // 901 is left out as not unlocked. Normal attack 900 and passive 950 are not in the unlocked
    // set either, but both remain.
    EXPECT_EQ(ids, std::vector<int32_t>({900, 902}));
    EXPECT_EQ(hero->PassiveSkills.size(), 1u);
    EXPECT_TRUE(hero->Tags.HasTag(static_cast<int32_t>(table::Tag::Hero)));
    EXPECT_EQ(spawned, std::vector<Hero*>({hero.get()}));
}

// Each row: protection, minimum, shield, life before, the change; then life, shield, the statistic.
TEST_F(HeroTest, LifeChangesThroughProtectionAndShield) {
    Finish();
    // The reduced hit is the larger of hit minus protection and the minimum, but never more than
    // the hit itself: 10 - 3 = 7; 6 - 3 = 3 is raised to 5; a hit of 4 with minimum 5 stays 4. The
    // statistic counts lost life as positive and healing as negative, and a hit met by a shield
    // adds nothing to it, even when 3 points get through. Shield buffs are removed only once the
    // shield is used up.
    struct Case {
        std::string name;
        int32_t protection, protectionMin, shield, life, change;
        int32_t lifeAfter, shieldAfter;
        int64_t drop;
        bool shieldBuffsRemoved;
    } cases[] = {
        {"protection 3 min 1, hit 10", 3, 1, 0, 20, -10, 13, 0, 7, false},
        {"protection 3 min 1, hit 1", 3, 1, 0, 20, -1, 19, 0, 1, false},
        {"protection 3 min 5, hit 6", 3, 5, 0, 20, -6, 15, 0, 5, false},
        {"protection 3 min 5, hit 4", 3, 5, 0, 20, -4, 16, 0, 4, false},
        {"shield 5 takes a hit of 8: 3 to life", 0, 0, 5, 20, -8, 17, 0, 0, true},
        {"shield 5 takes a hit of 4", 0, 0, 5, 20, -4, 20, 1, 0, false},
        {"heal past the maximum: full, the whole heal counts", 0, 0, 0, 15, 9, 20, 0, -9, false},
        // The sums wrap in 32 bits, as the rule's int arithmetic does.
        {"the lowest hit negates to itself, so protection leaves it whole", 3, 1, 0, 20, INT32_MIN, 0, 0, INT32_MIN,
         false},
        {"a negative protection wraps the reduced hit up to the minimum", INT32_MIN, 1, 0, 20, -10, 19, 0, 1, false},
        {"a heal that wraps the life sum leaves no life", 0, 0, 0, 20, INT32_MAX, 0, 0, -INT32_MAX, false},
    };
    for (const Case& c : cases) {
        // A fresh battle for each row, because the life statistic and the trace live in the battle
        // and would carry over.
        TestBattle side;
        HeroRows(side);
        side.Finish();
        auto hero = std::make_unique<Hero>(side, *side.config.GetHeroByid(kHero));
        HeroProperty& p = *hero->Prop;
        p.Protection = c.protection;
        p.ProtectionMin = c.protectionMin;
        p.Shield = c.shield;
        p.Life = c.life;
        // The result tells whether life is left, not whether it changed.
        const bool alive = hero->ChangeLife(c.change, false);
        EXPECT_EQ(p.Life, c.lifeAfter) << c.name;
        EXPECT_EQ(p.Shield, c.shieldAfter) << c.name;
        EXPECT_EQ(side.heroDropHpPoint, c.drop) << c.name;
        EXPECT_EQ(alive, c.lifeAfter > 0) << c.name;
        EXPECT_EQ(!Only(side.trace, "remove buffs tag 38 x1000").empty(), c.shieldBuffsRemoved) << c.name;
    }
}

TEST_F(HeroTest, LifeEventsGameOverAndInvasions) {
    Finish();
    std::vector<std::string> events;
    // Life is passed by reference, so what a listener writes ends up in the hero's Life.
    battle.event.LifeChangedEvent.Add([&](int32_t& life, int32_t max) {
        events.push_back("life " + std::to_string(life) + "/" + std::to_string(max));
        if (life == 0) life = 5;  // a life-protection handler raises it again
    });
    battle.event.GameOver.Add([&](bool win) { events.push_back(win ? "win" : "lost"); });
    auto hero = Make();
    EXPECT_TRUE(hero->ChangeLife(-3, false));
    EXPECT_EQ(Only(battle.trace, "blink").size(), 1u);
    // rfind with start 0 equals 0 only if the line begins with this text; the rest of the line is
    // left open.
    EXPECT_EQ(battle.fx.Lines.back().rfind("effect MinorEffect godhurt", 0), 0u);
    // The outcome follows the 0 reached by the hit: the call returns false and the game is lost,
    // although the listener has set Life to 5 in the meantime.
    EXPECT_FALSE(hero->ChangeLife(-100, false));
    EXPECT_EQ(hero->Prop->Life, 5);
    EXPECT_EQ(events, std::vector<std::string>({"life 17/20", "life 0/20", "lost"}));
    EXPECT_EQ(Only(battle.trace, "death").size(), 1u);

    events.clear();
    battle.trace.clear();
    // In this battle type the same fatal hit still reports life 0 and returns false, but raises no
    // GameOver and shows no death.
    battle.info.BattleType = table::BattleType::Invade;
    EXPECT_FALSE(hero->ChangeLife(-100, false));
    EXPECT_EQ(events, std::vector<std::string>({"life 0/20"}));
    EXPECT_TRUE(Only(battle.trace, "death").empty());
}

TEST_F(HeroTest, RecoveryForbiddenRefusesHealsButNotRebirth) {
    Finish();
    battle.property->CanLifeRecover = false;
    auto hero = Make();
    hero->Prop->Life = 4;
    // The refused heal still returns true, as the hero is alive with its 4 points.
    EXPECT_TRUE(hero->ChangeLife(5, false));
    EXPECT_EQ(hero->Prop->Life, 4);
    EXPECT_TRUE(hero->ChangeLife(0, false));  // zero is not a gain
    hero->Reborn();
    EXPECT_EQ(hero->Prop->Life, 20);
}

TEST_F(HeroTest, MovePointsNeverGoBelowZeroAndEveryWriteIsAnnounced) {
    Finish();
    auto hero = Make();
    std::vector<std::pair<int32_t, int32_t>> moves;
    battle.event.MovePointChanged.Add([&](int32_t a, int32_t b) { moves.emplace_back(a, b); });
    // Writing the value it already has is announced too, as {5, 5}. The next write of -3 is stored
    // and announced as 0.
    hero->Prop->MovePoint(5);
    hero->Prop->MovePoint(-3);
    EXPECT_EQ(hero->Prop->MovePoint(), 0);
    EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{5, 5}, {5, 0}}));
}

// Each row: battle type, rule switches, buff recovery, wave; then the move points after it (from 5).
TEST_F(HeroTest, MovePointsRecoverAtEachWaveStart) {
    struct Case {
        std::string name;
        table::BattleType type;
        bool canRecover;
        int32_t fixed, buffs, wave, after;
    } cases[] = {{"row recovery plus buffs", table::BattleType::Pve, true, -1, 2, 1, 10},
                 {"wave 0 gives nothing", table::BattleType::Pve, true, -1, 2, 0, 5},
                 {"recovery switched off", table::BattleType::Pve, false, -1, 2, 3, 5},
                 {"a fixed number replaces row and buffs", table::BattleType::Pve, true, 7, 2, 2, 12},
                 {"card dungeon: no row recovery", table::BattleType::Dungen, true, -1, 2, 1, 7},
                 {"climbing tower: no row recovery", table::BattleType::ClimbingTower, true, -1, 0, 1, 5},
                 // Sums past the 32-bit range wrap as the rule's int arithmetic does; the setter then
                 // keeps the negative result at 0.
                 {"buffs past the 32-bit range wrap", table::BattleType::Pve, true, -1, INT32_MAX, 1, 0},
                 {"a fixed number past the range wraps", table::BattleType::Pve, true, INT32_MAX, 0, 1, 0}};
    for (const Case& c : cases) {
        TestBattle side;
        HeroRows(side);
        side.info.BattleType = c.type;
        side.Finish();
        side.property->CanMovePointRecover = c.canRecover;
        side.property->GetMovePoint = c.fixed;
        auto hero = std::make_unique<Hero>(side, *side.config.GetHeroByid(kHero));
        hero->Init();
        hero->Prop->MPRecover = c.buffs;
        side.event.DispatchWaveStart(c.wave);
        EXPECT_EQ(hero->Prop->MovePoint(), c.after) << c.name;
    }
}

TEST_F(HeroTest, SharedSkillCooldownCountsDownEvenWhilePaused) {
    Finish();
    auto hero = Make();
    hero->Init();
    hero->Prop->SkillCD = Fix64::FromRaw(500);
    hero->IsPause = true;
    hero->Update();
    // One Update takes 273 raw units off, which leaves 227. The next would reach -46 but stops at
    // 0, and it counts although the hero is now dead as well as paused.
    EXPECT_EQ(hero->Prop->SkillCD, Fix64::FromRaw(500 - 273));
    hero->IsDead = true;
    hero->Update();
    EXPECT_EQ(hero->Prop->SkillCD, Fix64::Zero);
    hero->Update();
    EXPECT_EQ(hero->Prop->SkillCD, Fix64::Zero);
}

TEST_F(HeroTest, KillSkillTimeShortensOnlyCooldownSkills) {
    battle.unlocked = {901, 902};
    Finish();
    auto hero = Make();
    hero->Init();
    for (ActiveSkillBase* s : hero->ActiveSkills) {
        s->CD = Fix64(3);
        // Normal attack 900 is given the CD trigger like 901, so its unchanged cooldown below
        // shows that it is exempt as the normal attack, not by its trigger type.
        s->SkillTriggerType = unittest::RowOf(s) == 902 ? SkillTriggerType::Random : SkillTriggerType::CD;
    }
    hero->KillSkillTime(Fix64(5));
    for (const ActiveSkillBase* s : hero->ActiveSkills) {
        const int32_t id = unittest::RowOf(s);
        // The cut is not held at zero: 3 - 5 leaves -2.
        EXPECT_EQ(s->CD, id == 901 ? Fix64(-2) : Fix64(3)) << id;  // normal attack 900 and random 902 untouched
    }
}

TEST_F(HeroTest, LevelUpRaisesMaximumLifeOnly) {
    Finish();
    auto hero = Make();
    hero->Init();
    // The target level comes from the battle record. While it equals the hero's level, the call
    // does nothing and plays no effect.
    hero->LevelUp();  // already at level 1
    EXPECT_TRUE(battle.fx.Lines.empty());
    battle.info.hero.Level = 2;
    hero->Prop->Life = 12;
    hero->LevelUp();
    EXPECT_EQ(hero->Prop->Level, 2);
    EXPECT_EQ(hero->Prop->MaxLife, 30);
    // The maximum rises from 20 to 30, but current life is neither refilled nor raised by the
    // difference.
    EXPECT_EQ(hero->Prop->Life, 12);
    EXPECT_EQ(hero->Prop->panelMaxAttack, Fix64(18));
    EXPECT_EQ(hero->Prop->Range, Fix64(5));
    EXPECT_EQ(battle.fx.Lines.size(), 1u);
    // A level-up that lowers the maximum below life leaves life above it until the next change.
    battle.config.Hero[0].Life = {20, 8};
    hero->Prop->Life = 25;
    // Goes to the property directly, since the hero's own LevelUp would stop at an unchanged level
    // 2. The maximum is now 8, below the life of 25.
    hero->Prop->LevelUp(2);
    EXPECT_EQ(hero->Prop->Life, 25);
    hero->ChangeLife(-1, false);
    // 25 - 1 = 24 is cut to the new maximum of 8, so a hit of 1 costs 17 points here.
    EXPECT_EQ(hero->Prop->Life, 8);
}

TEST_F(HeroTest, SyncStateWritesTheHeroFields) {
    Finish();
    auto hero = Make();
    unittest::FieldList f;
    hero->WriteSyncState(f);
    EXPECT_EQ(std::string(hero->KindName()), "Hero");
    EXPECT_NE(std::find(f.lines.begin(), f.lines.end(), "Life=20"), f.lines.end());
    EXPECT_NE(std::find(f.lines.begin(), f.lines.end(), "movePoint=5"), f.lines.end());
}

}  // namespace
