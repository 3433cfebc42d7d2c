/*
 * Drives the battle hub directly to check how it deals damage, runs skill actions and spawns or
 * removes units. A test edits table rows where it needs to, calls Make to build the battle, spawns
 * units and then calls the hub, so row changes have to come before Make. Random draws are checked
 * as strictly as results: Draws() returns the number made since its last call, so a bare call
 * restarts the count and the next one measures just the step in between. Amounts are Fix64 with
 * 4096 raw steps to one, and expected values are exact to the raw step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "base/Format.h"
#include "base/Log.h"
#include "battle/sim/setup/UnitSpawnView.h"
#include "battle/skills/SkillAction.h"

namespace skilltest {
namespace {

TEST(Actions, DamageMeetsDefencesAndDrawsOnlyForPhysicAndMagic) {
    struct Case {
        table::DamageType type;
        int32_t pdef;
        // Passed as the fifth argument of Damage. At 100 the PDEF of 30 no longer counts, so the
        // physical hit lands in full.
        Fix64 ignore;
        // A percentage held by the target, not by the hit: 100 damage against a rate of 50 takes
        // 150, even for type None.
        Fix64 extra;
        // Built with the same Fix64 steps as the damage so that rounding agrees. 30 / 100
        // truncates to raw 1228, which leaves 2868 of 4096, and a hit of 100 then takes about
        // 70.02 instead of 70.
        Fix64 lost;
        // Magic passes PDEF untouched but still costs its draw. A change that skips the draw when
        // the defence has no effect would shift the random numbers that follow.
        int32_t draws;
    };
    const Case cases[] = {
        // 1 - 30 / 100 in Fix64: a PDEF 30 hit of 100 takes 70 (and the truncation's bit).
        {table::DamageType::Physic, 30, Fix64(), Fix64(), Fix64(100) * (Fix64::One - Fix64(30) / Fix64(100)), 1},
        {table::DamageType::Physic, 30, Fix64(100), Fix64(), Fix64(100), 1},
        {table::DamageType::Magic, 30, Fix64(), Fix64(), Fix64(100), 1},
        {table::DamageType::Real, 30, Fix64(), Fix64(), Fix64(100), 0},
        {table::DamageType::None, 30, Fix64(), Fix64(50), Fix64(150), 0},
    };
    for (const Case& c : cases) {
        SkillWorld w;
        w.monster(kMonster).PDEF = c.pdef;
        w.Make();
        Monster* m = w.SpawnMonster(kMonster, 3, 8);
        m->Prop->ExtraDamageRate = c.extra;
        // Spawning a monster draws its model, so the count is restarted here to leave the hit
        // alone in it.
        w.Draws();
        EXPECT_FALSE(w.hub().Damage(nullptr, m, Fix64(100), c.type, c.ignore, Fix64()));
        EXPECT_EQ(Lost(m), c.lost) << static_cast<int32_t>(c.type);
        EXPECT_EQ(w.Draws(), c.draws);
    }
}

TEST(Actions, AKillPaysGoldAndTellsTheSourceAndDefenceAbove100Heals) {
    SkillWorld w;
    w.monster(kMonster2).PDEF = 150;
    w.Make();
    Tower* t = w.SpawnTower(kTower, 2, 2);
    Monster* m = w.SpawnMonster(kMonster, 3, 8);
    std::vector<Unit*> killed;
    // The handler stores the victim, so the later comparison checks both who died and that the
    // source was told exactly once.
    t->OnKill.Add([&](Unit* u) { killed.push_back(u); });
    const Fix64 gold = w.battle().Gold();
    // Takes all the HP but one raw step. The target survives and the call returns false; the next
    // call removes that last step and returns true, which pins the limit at exactly zero HP.
    EXPECT_FALSE(w.hub().Damage(t, m, m->Prop->HP - Fix64::FromRaw(1), table::DamageType::Real));
    EXPECT_TRUE(w.hub().Damage(t, m, Fix64::FromRaw(1), table::DamageType::Real));
    EXPECT_TRUE(m->IsDead);
    EXPECT_EQ(killed, std::vector<Unit*>({m}));
    EXPECT_EQ(w.battle().Gold(), gold + Fix64(5));
    EXPECT_EQ(w.battle().BattleResult->KillMonsterScore(), Fix64(3));
    // The key is the TowerID, which counts towers from 1, not the unit's ID. With 500 HP the first
    // hit is one raw step short of 500 and counts as 499, and the final raw step counts as 0.
    EXPECT_EQ(w.battle().BattleResult->StatData().TowerAttackDamage.at(1), 499);  // whole parts
    // True here means that the target is dead after the call, not that this hit killed it.
    EXPECT_TRUE(w.hub().Damage(t, m, Fix64(1), table::DamageType::Real));         // already dead
    Monster* armoured = w.SpawnMonster(kMonster2, 4, 8);
    // The Real hit comes first to make room for healing. The physical one then works out as 100 *
    // (1 - 150 / 100) = -50, so 50 of the 100 lost HP come back.
    w.hub().Damage(nullptr, armoured, Fix64(100), table::DamageType::Real);
    w.hub().Damage(nullptr, armoured, Fix64(100), table::DamageType::Physic);
    EXPECT_EQ(Lost(armoured), Fix64(50));
}

// One Kill action is run on five kinds of unit, because the end differs by class: monsters,
// towers, god towers and dummies become dead, while the hero's Life drops to 0.
TEST(Actions, KillKindByClass) {
    SkillWorld w;
    w.action(700).SkillAction = table::SkillAction::Kill;
    w.action(700).ActionArgs1 = {Fix64(1)};
    // The god tower has to be listed in the battle info before Make; the ASSERT_NE after its spawn
    // stops the test if the hub could not create it.
    w.info->godTowers.push_back(BattleInfo::Hero{});
    w.info->godTowers.back().ID = kGodTower;
    w.Make();
    Tower* caster = w.SpawnTower(kTower, 2, 2);
    // The caster's normal attack serves merely as the owner of action 700. The action goes
    // straight to the hub, so the attack itself is not started.
    auto* skill = dynamic_cast<ActiveSkill*>(caster->NormalAttack);
    ActiveSkillAction* kill = skill->AddSkillAction(700, 1);
    Monster* m = w.SpawnMonster(kMonster, 3, 8);
    m->Tags.AddTags({static_cast<int32_t>(table::Tag::Invincible)});
    Tower* t = w.SpawnTower(kTower, 6, 2);
    GodTower* g = w.hub().SpawnGodTower(kGodTower, FixVector2(Fix64(8), Fix64(2)), Fix64(), Fix64());
    ASSERT_NE(g, nullptr);
    Unit* dummy = w.hub().SpawnDummyUnit(FixVector2(Fix64(1), Fix64(1)), Fix64(), "dummy");
    int32_t dummyDead = 0;
    dummy->OnDead.Add([&] { ++dummyDead; });
    // Read before the kills so that the final 0 is known to be a change and not the value the hero
    // began with.
    const int32_t life = w.battle().Hero->Prop->Life;
    for (Unit* u : std::vector<Unit*>{m, t, g, dummy, w.battle().Hero}) w.hub().DoSkillAction(caster, u, kill);
    // An invincible monster is removed too.
    EXPECT_TRUE(m->IsDead);
    EXPECT_TRUE(t->IsDead);
    EXPECT_TRUE(g->IsDead);
    EXPECT_TRUE(dummy->IsDead);
    EXPECT_EQ(dummyDead, 1);
    EXPECT_EQ(w.battle().Hero->Prop->Life, 0);
    EXPECT_NE(life, 0);
    // A null target is accepted and reported as true, the same answer as for an action that took
    // effect.
    EXPECT_TRUE(w.hub().DoSkillAction(caster, nullptr, kill));
}

TEST(Actions, NormalAttackKindsDrawInOrderAndNoneAfterAMiss) {
    struct Case {
        table::SkillAction kind;
        bool noMiss;
        int32_t missRate;
        int32_t draws;
        bool hit;
    };
    // The counts add up in steps. A NormalAttack that cannot miss draws 2, the miss check adds 1
    // when NoMiss is off, and NormalAttackDamage adds 1 more, which gives 4. At a miss rate of 100
    // the count stops at 1, so the miss check has to come first and end the action.
    const Case cases[] = {
        {table::SkillAction::NormalAttack, true, 0, 2, true},
        {table::SkillAction::NormalAttack, false, 0, 3, true},
        {table::SkillAction::NormalAttackDamage, true, 0, 3, true},
        {table::SkillAction::NormalAttackDamage, false, 0, 4, true},
        {table::SkillAction::DamageChainWithNormalAttack, true, 0, 3, true},
        {table::SkillAction::NormalAttack, false, 100, 1, false},
        {table::SkillAction::NormalAttackDamage, false, 100, 1, false},
    };
    for (const Case& c : cases) {
        SkillWorld w;
        w.tower(kTower).DamageType = table::DamageType::Real;  // the hub draws nothing
        w.action(700).SkillAction = c.kind;
        w.Make();
        Tower* caster = w.SpawnTower(kTower, 2, 2);
        auto* attack = dynamic_cast<NormalAttack*>(caster->NormalAttack);
        ActiveSkillAction* action = attack->AddSkillAction(700, 1);
        Monster* m = w.SpawnMonster(kMonster, 3, 8);
        m->Prop->PanelMissRate(Fix64(c.missRate));
        caster->Prop->NoMiss = c.noMiss ? 1 : 0;
        // A marker value: after a miss the field must still hold 7, which shows that the attack's
        // damage was not worked out again.
        attack->Damage = Fix64(7);
        int32_t landed = 0;
        attack->OnNormalAttackLand.Add([&](Unit*, Fix64) { ++landed; });
        w.Draws();
        // A miss is the case in which the hub answers false; the landing event and the HP loss
        // below must agree with that answer.
        EXPECT_EQ(w.hub().DoSkillAction(caster, m, action), c.hit);
        EXPECT_EQ(w.Draws(), c.draws) << static_cast<int32_t>(c.kind) << " " << c.noMiss;
        EXPECT_EQ(landed, c.hit ? 1 : 0);
        EXPECT_EQ(Lost(m) > Fix64(), c.hit);
        if (!c.hit) {
            EXPECT_EQ(attack->Damage, Fix64(7));
        }
    }
}

// Damage actions are tied to a class of target. Actions 700 and 701 are tried on a tower and 702
// on a monster, and the last part runs 702 and 703 on the right class to show that the rows do
// work.
TEST(Actions, DamageKindsOnTheWrongClassDoNothingAndDrawNothing) {
    SkillWorld w;
    w.action(700).SkillAction = table::SkillAction::DamageWithAttack;
    w.action(701).SkillAction = table::SkillAction::NormalAttackDamage;
    w.action(702).SkillAction = table::SkillAction::DamageTower;
    w.action(702).ActionArgs1 = {Fix64(10)};
    w.action(703).SkillAction = table::SkillAction::DamageWithMaxHP;
    w.action(703).ActionArgs1 = {Fix64(50)};
    w.action(703).ActionArgs3 = {Fix64(40)};
    w.action(703).ActionArgs2 = {Fix64(3)};
    w.Make();
    Tower* caster = w.SpawnTower(kTower, 2, 2);
    auto* attack = dynamic_cast<ActiveSkill*>(caster->NormalAttack);
    Tower* other = w.SpawnTower(kTower, 6, 2);
    Monster* m = w.SpawnMonster(kMonster, 3, 8);
    w.Draws();
    // True comes back although nothing was hit, so callers cannot read it as proof of damage. The
    // draw count and the HP below carry the real check.
    for (int32_t id : {700, 701}) EXPECT_TRUE(w.hub().DoSkillAction(caster, other, attack->AddSkillAction(id, 1)));
    EXPECT_TRUE(w.hub().DoSkillAction(caster, m, attack->AddSkillAction(702, 1)));
    EXPECT_EQ(w.Draws(), 0);
    EXPECT_EQ(other->Prop->Hp, other->Prop->MaxHP);
    w.hub().DoSkillAction(caster, other, attack->AddSkillAction(702, 1));
    EXPECT_EQ(other->Prop->Hp, other->Prop->MaxHP - Fix64(10));
    // Half of the maximum, capped by A3.
    w.hub().DoSkillAction(caster, m, attack->AddSkillAction(703, 1));
    // The monster's maximum is 500, so half would be 250 and the cap decides.
    EXPECT_EQ(Lost(m), Fix64(40));
}

TEST(Actions, ActionChanceDrawsOncePerRunAndMissingRowsAreSkipped) {
    SkillWorld w;
    w.action(700).SkillAction = table::SkillAction::Damage;
    w.action(700).NeedTarget = false;
    w.action(700).TriggerProbability = {Fix64(25)};
    w.action(701).SkillAction = table::SkillAction::Damage;
    w.action(701).NeedTarget = false;
    w.Make();
    Tower* caster = w.SpawnTower(kTower, 2, 2);
    auto* attack = dynamic_cast<ActiveSkill*>(caster->NormalAttack);
    ActiveSkillAction* chance = attack->AddSkillAction(700, 1);
    ActiveSkillAction* always = attack->AddSkillAction(701, 1);
    // Asking again for level 3 returns the existing object and leaves it at level 1, so a repeated
    // add is no way to raise a level.
    EXPECT_EQ(attack->AddSkillAction(701, 3), always);  // revived, not made twice
    EXPECT_EQ(always->Level, 1);
    EXPECT_EQ(attack->AddSkillAction(999, 1), nullptr);
    w.Draws();
    // The chance roll costs one draw whether or not it passes, which keeps this check independent
    // of the seed. An action without a TriggerProbability draws nothing.
    chance->DoAction();
    EXPECT_EQ(w.Draws(), 1);
    always->DoAction();
    EXPECT_EQ(w.Draws(), 0);
    // Removal just marks the action dead and leaves it in the list. GetAction can therefore return
    // a dead action, and callers have to look at IsDead.
    attack->RemoveSkillAction(701);
    EXPECT_TRUE(always->IsDead);
    EXPECT_EQ(attack->GetAction(701), always);
}

TEST(Actions, UnitIdsInSpawnOrderAndAStartedTowerRaisesItsSpawnWithIdZero) {
    SkillWorld w;
    w.towerLike(103);
    w.tower(103).CostTime = 2;
    w.Make();
    std::vector<int32_t> spawnIDs;
    // Stores the ID as it stands when the event is raised, which is what the two lists below
    // compare.
    w.battle().BattleEvent->TowerSpawn.Add([&](Tower* t) { spawnIDs.push_back(t->Prop->ID); });
    const int32_t hero = w.battle().Hero->Prop->ID;
    Monster* a = w.SpawnMonster(kMonster, 3, 8);
    Tower* t = w.SpawnTower(kTower, 2, 2);
    Tower* built = w.SpawnTower(103, 6, 2, Fix64(), true);
    Unit* d = w.hub().SpawnDummyUnit(FixVector2(Fix64(1), Fix64(1)), Fix64(), "dummy");
    // The map's three ground-effect units (slow, silence, defence) come first, at set-up.
    EXPECT_EQ(hero, 4);
    EXPECT_EQ(std::vector<int32_t>({a->Prop->ID, t->Prop->ID, built->Prop->ID, d->Prop->ID}),
              std::vector<int32_t>({5, 6, 7, 8}));
    EXPECT_EQ(std::vector<int32_t>({t->Prop->TowerID, built->Prop->TowerID}), std::vector<int32_t>({1, 2}));
    // The one event raised during the spawns still sees ID 0. The tower under construction has
    // raised none yet; it does so on starting work, when its ID is already 7.
    EXPECT_EQ(spawnIDs, std::vector<int32_t>({0}));
    EXPECT_FALSE(built->IsStartWork());
    // Thirty steps outlast the CostTime of 2.
    for (int32_t i = 0; i < 30; ++i) w.run->Step();
    EXPECT_TRUE(built->IsStartWork());
    EXPECT_EQ(spawnIDs, std::vector<int32_t>({0, 7}));
}

TEST(Actions, RoadsTakenInTurnAndSummonsBeforeTheirHost) {
    SkillWorld w;
    w.Make();
    std::vector<int32_t> group1, group2;
    // The two rows belong to different road groups, and each group keeps its own turn: the first
    // wraps after two roads, the second after three and starts at 0 although the first has moved
    // on.
    for (int32_t i = 0; i < 3; ++i) group1.push_back(w.SpawnMonster(kMonster, 3, 8)->Prop->Way);
    for (int32_t i = 0; i < 4; ++i) group2.push_back(w.SpawnMonster(kMonster2, 3, 8)->Prop->Way);
    EXPECT_EQ(group1, std::vector<int32_t>({0, 1, 0}));
    EXPECT_EQ(group2, std::vector<int32_t>({0, 1, 2, 0}));
    // Taken before the summon, because the summon is inserted at its host's index and pushes the
    // host from 2 to 3.
    Unit* host = w.battle().Monsters[2];
    Monster* summon =
        w.hub().SpawnMonster(kMonster, FixVector2(Fix64(3), Fix64(8)), Fix64(), Fix64::One, Fix64::One, false, host);
    EXPECT_EQ(w.battle().Monsters[2], summon);
    EXPECT_EQ(w.battle().Monsters[3], host);
    // The hero is not in the Monsters list, so there is no index to insert at and the monster goes
    // to the end.
    Monster* towerHosted = w.hub().SpawnMonster(kMonster, FixVector2(Fix64(3), Fix64(8)), Fix64(), Fix64::One,
                                                Fix64::One, false, w.battle().Hero);
    EXPECT_EQ(w.battle().Monsters.back(), towerHosted);
}

TEST(Actions, ARoadGroupOutside0To4TakesRoad0AndIsLogged) {
    // The values just outside either end of the range 0 to 4. Both spawns must take road 0, so an
    // unknown group has no turn that advances.
    for (int32_t way : {5, -1}) {
        SkillWorld w;
        w.monster(kMonster).Way = way;
        w.Make();
        base::LogCapture log;
        std::vector<int32_t> roads;
        for (int32_t i = 0; i < 2; ++i) roads.push_back(w.SpawnMonster(kMonster, 3, 8)->Prop->Way);
        EXPECT_EQ(roads, std::vector<int32_t>({0, 0})) << way;
        EXPECT_TRUE(log.Contains(base::Format("monster {0} of unknown road group {1}", kMonster, way))) << way;
        // The known groups keep their own turns.
        EXPECT_EQ(w.SpawnMonster(kMonster2, 3, 8)->Prop->Way, 0);
        EXPECT_EQ(w.SpawnMonster(kMonster2, 3, 8)->Prop->Way, 1);
    }
}

TEST(Actions, AnItemMonsterInAWaveWithoutDifficultyKeepsItsGrowth) {
    // The fixture map's wave has no difficulty: the growth given is kept.
    SkillWorld w;
    w.Make();
    base::LogCapture log;
    // Both monsters get a growth of 2, which turns 500 HP into 1000. The sixth argument is the
    // sole difference, so equal HP shows that the failed difficulty lookup changed nothing but the
    // log.
    Monster* item =
        w.hub().SpawnMonster(kMonster, FixVector2(Fix64(3), Fix64(8)), Fix64(), Fix64(2), Fix64::One, true, nullptr);
    Monster* plain =
        w.hub().SpawnMonster(kMonster, FixVector2(Fix64(3), Fix64(8)), Fix64(), Fix64(2), Fix64::One, false, nullptr);
    ASSERT_TRUE(item && plain);
    EXPECT_EQ(item->Prop->MaxHP, plain->Prop->MaxHP);
    EXPECT_EQ(item->Prop->MaxHP, Fix64(1000));
    EXPECT_TRUE(log.Contains(base::Format("no difficulty of wave 1 for the item monster {0}", kMonster)));
}

TEST(Actions, EveryMonsterSpawnDrawsItsModelOnceAndMissingRowsSpawnNothing) {
    // The draw is made even with no model or just one to choose from, so the length of the list
    // does not shift later random numbers. With two entries both are the same name, which keeps
    // the expected model independent of the draw.
    for (size_t models : {size_t{0}, size_t{1}, size_t{2}}) {
        SkillWorld w;
        w.monster(kMonster).Model = std::vector<std::string>(models, "goblin");
        w.Make();
        w.Draws();
        Monster* m = w.SpawnMonster(kMonster, 3, 8);
        EXPECT_EQ(w.Draws(), 1) << models;
        EXPECT_EQ(m->Prop->Model, models ? "goblin" : "");
        // An id without a row gives null, and the count below shows that the spawn stops before
        // its model draw.
        EXPECT_EQ(w.SpawnMonster(12345, 3, 8), nullptr);
        EXPECT_EQ(w.SpawnTower(12345, 3, 3), nullptr);
        EXPECT_EQ(w.Draws(), 0);
    }
}

TEST(Actions, FootprintEntriesDecideTheHalfCellOffset) {
    // The entries of the flat (dx, dy) list: a one-cell footprint lists 2 and stands on its cell.
    SkillWorld w;
    w.towerLike(104);
    w.tower(104).GridID = 4;
    w.Make();
    Tower* one = w.SpawnTower(kTower, 2, 2);
    Tower* four = w.SpawnTower(104, 6, 2);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(one->Prop->Pos().x, Fix64(2));
    // Raw 2048 is half of 4096, so this tower stands at (6.5, 2.5), between its cells, while the
    // tower of one cell stays on whole coordinates.
    EXPECT_EQ(four->Prop->Pos().x, Fix64(6) + Fix64::FromRaw(2048));
    EXPECT_EQ(four->Prop->Pos().z, Fix64(2) + Fix64::FromRaw(2048));
}

TEST(Actions, ATimedTowerSoldFirstIsRemovedOnce) {
    SkillWorld w;
    w.Make();
    Tower* t = w.SpawnTower(kTower, 2, 2, Fix64(1));
    int32_t despawned = 0;
    w.battle().BattleEvent->TowerDespawn.Add([&](Tower*) { ++despawned; });
    // The tower goes before its lifetime of 1 runs out. The steps that follow pass the moment when
    // the timer would have ended it, and the event count must stay at 1.
    w.hub().DespawnTower(t);
    for (int32_t i = 0; i < 30; ++i) w.run->Step();
    EXPECT_EQ(despawned, 1);
    // A second tower left to its timer proves that thirty steps are long enough; without it the
    // check above could pass merely by stopping too early.
    Tower* timed = w.SpawnTower(kTower, 4, 2, Fix64(1));
    for (int32_t i = 0; i < 30; ++i) w.run->Step();
    EXPECT_TRUE(timed->IsDead);
    EXPECT_EQ(despawned, 2);
}

TEST(Actions, ViewsAreAskedInOrderAndChangeNothing) {
    // Plays one fixed scene with or without the recorder and returns the state hash after the
    // opening and after every step, plus the recorded lines. Views may watch the battle but must
    // not alter its state or draws, so both hash lists have to match.
    const auto run = [](bool views) {
        SkillWorld w;
        w.towerLike(103);
        w.tower(103).CostTime = 2;
        w.monster(kMonster).Tag = {12, static_cast<int32_t>(table::Tag::Boss)};
        w.monster(kMonster).Name = "boss_name";
        auto recorder = std::make_shared<UnitSpawnViewRecorder>();
        BattleSystems systems;
        if (views) systems.Views.UnitViews = recorder;
        w.Make(systems);
        // Drops what Make recorded during set-up, so the expected list starts with the tower's
        // spawn.
        recorder->Lines.clear();
        Tower* t = w.SpawnTower(103, 6, 2, Fix64(), true);
        Monster* m = w.SpawnMonster(kMonster, 3, 8);
        w.hub().Damage(t, m, Fix64(10000), table::DamageType::Real);
        w.hub().DespawnTower(t);
        std::vector<uint64_t> hashes{w.battle().StateHash()};
        for (int32_t i = 0; i < 200; ++i) {
            w.run->Step();
            hashes.push_back(w.battle().StateHash());
        }
        return std::pair{hashes, recorder->Lines};
    };
    const auto [withViews, lines] = run(true);
    const auto [silent, none] = run(false);
    EXPECT_EQ(withViews, silent);
    EXPECT_TRUE(none.empty());
    // The order is part of the check. Positions are raw Fix64 values: 24576 is 6 * 4096 and 8192
    // is 2 * 4096, the cell given to SpawnTower.
    const std::vector<std::string> expected = {"tower model archer 24576 0 8192 1.5",
                                               "archer face 24576 20480 now",
                                               "building bar 2",
                                               "damage panel",
                                               "range",
                                               "collider archer",
                                               "tower bar",
                                               "monster model goblin2 12288 0 32768 0",
                                               "monster bar 0.5 1 name boss_name",
                                               "collider goblin2",
                                               "goblin2 update pos",
                                               "goblin2 face 77824 21299 now",
                                               "goblin2 play 1 1",
                                               "gold popup 5",
                                               "monster bar returned",
                                               "effects removed",
                                               "death",
                                               "tower bars returned",
                                               "effects removed",
                                               "death",
                                               "play 2 1",
                                               "born returned",
                                               "model returned",
                                               "model returned"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace skilltest
