/*
 * Checks when a skill may start, what starting it costs and how its state is kept and hashed. A
 * test sets up the skill's row, calls Make and adds the skill to a spawned tower, at which point
 * its trigger type, chance and first cooldown are taken from the row. IsValid and IsStateValid
 * then tell whether it is ready, StartSkill pays the cost, and StartAction fires bullets or counts
 * an attack. Fields such as CD and SkillRandomRate are often written directly, which puts a skill
 * into a given state without waiting for frames or rolls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/skills/SkillAction.h"
#include "tests/battle/sim/core/StateCallsHash.h"

namespace skilltest {
namespace {

constexpr int32_t kSkill = 900;

// Gives null when the unit returns no skill or one of another class. The row for kSkill has to be
// filled in before Make.
ActiveSkill* AddSkill(SkillWorld&, Unit* unit, int32_t level = 1) {
    return dynamic_cast<ActiveSkill*>(unit->AddActiveSkill(kSkill, level, false));
}

// Trigger types from the row, always by the level-1 chance.
TEST(ActiveSkill, TriggerTypeComesFromTheRowAndTheLevelOneChance) {
    struct Case {
        Fix64 cd;
        std::vector<Fix64> prob;
        int32_t needMp;
        int32_t normalAttackCount;
        int32_t level;
        SkillTriggerType type;
    };
    // The cooldown, the move points, the attack count and the chance are combined into one type.
    // With no cooldown, an attack count of 2 wins over a chance of 30, and a row with none of them
    // gives None.
    const Case cases[] = {
        {Fix64(2), {Fix64(0), Fix64(50)}, 0, 0, 2, SkillTriggerType::CD},
        {Fix64(2), {Fix64(50), Fix64(0)}, 0, 0, 2, SkillTriggerType::CDRandom},
        {Fix64(2), {}, 3, 0, 1, SkillTriggerType::CDMP},
        {Fix64(0), {Fix64(30)}, 0, 2, 1, SkillTriggerType::NormalAttackCount},
        {Fix64(0), {Fix64(30)}, 0, 0, 1, SkillTriggerType::Random},
        {Fix64(0), {}, 0, 0, 1, SkillTriggerType::None},
    };
    for (const Case& c : cases) {
        SkillWorld w;
        table::ActiveSkillDefine& row = w.skill(kSkill);
        row.cd = c.cd;
        row.TriggerProbability = c.prob;
        row.needMp = c.needMp;
        row.NormalAttackCount = c.normalAttackCount;
        w.Make();
        ActiveSkill* s = AddSkill(w, w.SpawnTower(kTower, 2, 2), c.level);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SkillTriggerType, c.type) << static_cast<int32_t>(c.cd) << " " << c.level;
        // The type and the chance come from different levels. At level 2 the row {0, 50} is typed
        // CD because its first entry is 0, yet the stored chance is 50.
        EXPECT_EQ(s->SkillTriggerProp, c.prob.empty() ? Fix64() : c.prob[c.level > 1 && c.prob.size() > 1 ? 1 : 0]);
    }
}

TEST(ActiveSkill, FirstCooldownOfDelayCD) {
    struct Case {
        std::vector<Fix64> delay;
        int32_t draws;
        // Inclusive bounds. For the pair 3 and 5 the upper one is a raw step below 5, since the
        // draw excludes its end.
        Fix64 lo, hi;
    };
    // A pair whose first value lies above its second gives the first value without a draw.
    const Case cases[] = {{{Fix64(3)}, 0, Fix64(3), Fix64(3)},
                          {{Fix64(3), Fix64(5)}, 1, Fix64(3), Fix64(5) - Fix64::FromRaw(1)},
                          {{}, 0, Fix64(), Fix64()},
                          {{Fix64(1), Fix64(2), Fix64(3)}, 0, Fix64(), Fix64()},
                          {{Fix64(5), Fix64(3)}, 0, Fix64(5), Fix64(5)}};
    for (const Case& c : cases) {
        SkillWorld w;
        w.skill(kSkill).cd = Fix64(2);
        w.skill(kSkill).delayCD = c.delay;
        w.Make();
        Tower* t = w.SpawnTower(kTower, 2, 2);
        w.Draws();
        ActiveSkill* s = AddSkill(w, t);
        EXPECT_EQ(w.Draws(), c.draws) << c.delay.size();
        EXPECT_GE(s->CD, c.lo);
        EXPECT_LE(s->CD, c.hi);
    }
}

TEST(ActiveSkill, CooldownSpeeds) {
    struct Case {
        Fix64 rate;
        bool normal;
        Fix64 after;  // the cooldown of 10 after one frame
    };
    // The expected cooldowns below repeat the division order of the speed formula 1 / (1 - rate /
    // 100). Rearranging it could change the last raw step and fail the exact comparison. For a
    // rate of 50 it gives 1 / 0.5 = 2.
    const Fix64 frame = BattleDefine::FrameLen;
    // 99 / 100 truncates to raw 4055, which leaves 41 of 4096, and one divided by that is about
    // 99.9.
    const Fix64 y99 = Fix64(99) / Fix64(100);
    const Case cases[] = {
        {Fix64(0), false, Fix64(10) - frame},
        {Fix64(50), false,
         Fix64(10) - frame * (Fix64::One + (Fix64::One / (Fix64::One - Fix64(50) / Fix64(100)) - Fix64::One))},
        // Exactly 100 counts as 99: about a hundred times as fast.
        {Fix64(100), false, Fix64(10) - frame * (Fix64::One / (Fix64::One - y99))},
        // Where 1 - x / 100 is zero the cooldown stands still.
        {Fix64::FromRaw(409650), false, Fix64(10)},
        // A normal attack at exactly -100 runs at raw 820 of 4096.
        {Fix64(-100), true, Fix64(10) - frame * Fix64::FromRaw(820)},
    };
    for (const Case& c : cases) {
        SkillWorld w;
        w.skill(kSkill).cd = Fix64(10);
        w.Make();
        Tower* t = w.SpawnTower(kTower, 2, 2);
        ActiveSkill* s = c.normal ? dynamic_cast<ActiveSkill*>(t->NormalAttack) : AddSkill(w, t);
        // Set by hand for both kinds of skill, since the normal attack has a row of its own and
        // would otherwise start from another cooldown.
        s->CD = Fix64(10);
        s->SkillCDRate = c.rate;
        s->Update();
        EXPECT_EQ(s->CD, c.after) << c.rate.RawValue();
    }
    // 50 falls twice as fast as 0.
    EXPECT_EQ(frame * (Fix64::One + (Fix64::One / (Fix64::One - Fix64(50) / Fix64(100)) - Fix64::One)), frame * 2);
}

TEST(ActiveSkill, RandomChancesAndStateRules) {
    SkillWorld w;
    w.skill(kSkill).TriggerProbability = {Fix64(100)};
    w.skill(kSkill).NeedTarget = false;
    w.skill(902).TriggerProbability = {Fix64(99)};
    w.skill(902).NeedTarget = false;
    w.skill(903).cd = Fix64(2);
    w.skill(903).TriggerProbability = {Fix64(30)};
    w.skill(903).NeedTarget = false;
    // A negative chance passes as a large unsigned number.
    w.skill(904).TriggerProbability = {Fix64(-5)};
    w.skill(904).NeedTarget = false;
    w.Make();
    Tower* t = w.SpawnTower(kTower, 2, 2);
    ActiveSkill* p100 = AddSkill(w, t);
    auto* p99 = dynamic_cast<ActiveSkill*>(t->AddActiveSkill(902, 1, false));
    auto* cdRandom = dynamic_cast<ActiveSkill*>(t->AddActiveSkill(903, 1, false));
    auto* negative = dynamic_cast<ActiveSkill*>(t->AddActiveSkill(904, 1, false));
    // The stored roll passes when it is not above the chance. A fresh skill holds 100, so a chance
    // of 100 passes at once, while 99 fails until the roll itself is 99.
    EXPECT_TRUE(p100->IsValid(false));
    EXPECT_FALSE(p99->IsValid(false));
    EXPECT_EQ(negative->SkillTriggerType, SkillTriggerType::None);
    // The negative chance does not make the row a Random skill, so the type is forced here to
    // reach the comparison.
    negative->SkillTriggerType = SkillTriggerType::Random;
    EXPECT_TRUE(negative->IsValid(false));
    p99->SkillRandomRate = 99;
    EXPECT_TRUE(p99->IsValid(false));
    // The roll of 0 would pass the chance of 30, but one unit of cooldown is left. The failed
    // check also puts the roll back to 100, so a lucky roll cannot be saved up while the skill
    // cools down.
    cdRandom->CD = Fix64(1);
    cdRandom->SkillRandomRate = 0;
    EXPECT_FALSE(cdRandom->IsValid(false));
    EXPECT_EQ(cdRandom->SkillRandomRate, 100);
    // Silence stops skills but not the normal attack; a forbidden attack the other way round.
    t->Prop->Silence = 1;
    // Clears the cooldown so that Silence is the one thing that could hold the attack back.
    t->NormalAttack->CD = Fix64();
    EXPECT_FALSE(p100->IsStateValid(false));
    EXPECT_TRUE(t->NormalAttack->IsStateValid(false));
    t->Prop->Silence = 0;
    t->Prop->ForbidAttack = 1;
    EXPECT_TRUE(p100->IsStateValid(false));
    EXPECT_FALSE(t->NormalAttack->IsStateValid(false));
}

TEST(ActiveSkill, StartTakesTheHerosMovePointsAndCountsTowerSkills) {
    SkillWorld w;
    w.skill(kSkill).cd = Fix64(4);
    w.skill(kSkill).needMp = 2;
    w.skill(kSkill).NeedTarget = false;
    w.Make();
    Tower* t = w.SpawnTower(kTower, 2, 2);
    ActiveSkill* s = AddSkill(w, t);
    ASSERT_EQ(s->SkillTriggerType, SkillTriggerType::CDMP);
    ASSERT_NE(w.battle().Hero, nullptr);
    // Valid at once, because the row has no delayCD and the hero can afford the 2 points.
    EXPECT_TRUE(s->IsValid(false));
    s->NormalAttackCount = 5;
    // A tower's CDMP skill pays with the hero's move points.
    s->StartSkill({}, {});
    // The hero had 3 points and pays 2. The skill is then blocked twice over: its cooldown is
    // running, and 1 point is below the 2 it needs.
    EXPECT_EQ(w.battle().Hero->Prop->MovePoint(), 1);
    EXPECT_EQ(s->CD, Fix64(4));
    EXPECT_EQ(s->NormalAttackCount, 0);
    EXPECT_FALSE(s->IsValid(false));
    const BattleStatData& stat = w.battle().BattleResult->StatData();
    EXPECT_EQ(stat.TowerUseSkillCount.at(1), 1);
    // A skill's start goes into the use count alone. Counting it as an attack too would put an
    // entry for TowerID 1 here.
    EXPECT_FALSE(stat.TowerAttackCount.contains(1));
}

// Records the bullets fired and how many draws had been made when each was.
class BulletLog : public IBulletManager {
public:
    explicit BulletLog(SkillWorld& w) : w(w) {}
    void Update() override {}
    bool RecordLastPos() override { return true; }
    void UpdateView(float) override {}
    Bullet* CreateBullet(Unit*, Unit* target, ActiveSkillBase*, int32_t id) override {
        // Reading Draws() also restarts it, so for a later bullet the number covers the draws
        // since the bullet before it.
        lines.push_back(std::to_string(id) + (target ? " at target" : " at point") + " after " +
                        std::to_string(w.Draws()));
        return nullptr;
    }
    SkillWorld& w;
    std::vector<std::string> lines;
};

TEST(ActiveSkill, NormalAttackDrawsItsCritBeforeItsBulletsAndTheRowsBulletDecides) {
    SkillWorld w;
    w.skill(kTowerAttack).BulletID = 70;
    // No actions on either skill, so that whatever is drawn comes from starting the attack itself.
    w.skill(kTowerAttack).ActionList = {};
    table::BulletDefine arrow;
    arrow.id = 70;
    arrow.BulletType = table::BulletType::Track;
    w.config->Bullet.push_back(arrow);
    table::BulletDefine path;
    path.id = 71;
    path.BulletType = table::BulletType::TracePath;
    w.config->Bullet.push_back(path);
    w.skill(kSkill).ActionList = {};
    BattleSystems systems;
    BulletLog* bullets = nullptr;
    // Make calls this to build the manager and takes ownership of it. The raw pointer is kept for
    // reading the lines, is null until then and must not be used after the battle is gone.
    systems.Rules.BulletManager = [&](Battle&) {
        auto made = std::make_unique<BulletLog>(w);
        bullets = made.get();
        return made;
    };
    w.Make(systems);
    Tower* t = w.SpawnTower(kTower, 4, 4);
    w.SpawnMonster(kMonster, 5, 4);
    w.SpawnMonster(kMonster, 6, 4);
    ActiveSkillBase* attack = t->NormalAttack;
    // The search leaves its result in the skill, where StartAction picks it up; its own draws, if
    // any, are dropped by the next line.
    ASSERT_FALSE(attack->FindTarget(FixVector2(Fix64(4), Fix64(4))).empty());
    w.Draws();
    attack->StartAction();
    // The single draw is the crit, and it precedes the bullet. Firing first would record 0 here
    // and change the order of random numbers in a battle.
    ASSERT_EQ(bullets->lines, std::vector<std::string>({"70 at target after 1"}));
    // A BulletId over a row without a bullet: the fired bullet's own row decides (a path bullet
    // flies once, at the point).
    ActiveSkill* s = AddSkill(w, t);
    s->BulletId = 71;
    // Borrowed from the attack so that the skill has targets without a search. The bullet must
    // still go to the point, and the count of 0 shows that a skill, unlike a normal attack, draws
    // no crit.
    s->Targets = attack->Targets;
    bullets->lines.clear();
    s->StartAction();
    EXPECT_EQ(bullets->lines, std::vector<std::string>({"71 at point after 0"}));
}

TEST(ActiveSkill, NormalAttackCountSkillsCountTheUnitsAttacks) {
    SkillWorld w;
    w.skill(kSkill).NormalAttackCount = 2;
    w.skill(kSkill).NeedTarget = false;
    w.towerLike(102);
    w.tower(102).NormalAttack = 0;
    w.Make();
    Tower* t = w.SpawnTower(kTower, 4, 4);
    ActiveSkill* s = AddSkill(w, t);
    EXPECT_FALSE(s->IsValid(false));
    // The skill is added before these attacks. Two starts reach the row's count of 2, and the
    // tower's statistics record them as well.
    t->NormalAttack->StartAction();
    t->NormalAttack->StartAction();
    EXPECT_TRUE(s->IsValid(false));
    EXPECT_EQ(w.battle().BattleResult->StatData().TowerAttackCount.at(1), 2);
    // Without a normal attack there is nothing to count.
    Tower* bare = w.SpawnTower(102, 6, 2);
    ActiveSkill* lonely = AddSkill(w, bare);
    // The type still comes from the row when the unit has no attack, so IsValid has to handle a
    // missing NormalAttack and answer false.
    EXPECT_EQ(lonely->SkillTriggerType, SkillTriggerType::NormalAttackCount);
    EXPECT_FALSE(lonely->IsValid(false));
}

TEST(ActiveSkill, AnAddedActionIsReadyBeforeItJoinsItsSkillsList) {
    SkillWorld w;
    w.skill(kSkill).cd = Fix64(2);
    w.action(700).SkillAction = table::SkillAction::Damage;
    w.Make();
    ActiveSkill* s = AddSkill(w, w.SpawnTower(kTower, 2, 2));
    ASSERT_NE(s, nullptr);
    std::vector<bool> listedAtInit;
    // Subscribed after the skill was added, so just the action added below is recorded. The single
    // false expected later also proves that the event is raised once.
    w.battle().BattleEvent->SkillActionInited.Add([&](BaseSkillAction* action) {
        listedAtInit.push_back(s->GetAction(action->Active()->ActionDefine->id) != nullptr);
    });
    ActiveSkillAction* added = s->AddSkillAction(700, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(listedAtInit, (std::vector<bool>{false}));
    EXPECT_EQ(s->GetAction(700), added);
}

TEST(ActiveSkill, LevelUpKeepsTheInitChanceAndSyncedFieldsAreWritten) {
    SkillWorld w;
    w.skill(kSkill).TriggerProbability = {Fix64(10), Fix64(20)};
    w.skill(kSkill).ActionList = {kHitAction};
    w.Make();
    Tower* t = w.SpawnTower(kTower, 4, 4);
    ActiveSkill* s = AddSkill(w, t);
    s->LevelUp(2);
    EXPECT_EQ(s->Level, 2);
    // The new level is passed on to the skill's actions.
    EXPECT_EQ(s->activeSkillActions[0]->Level, 2);
    // The chance stays at the 10 read when the skill was added; the 20 of level 2 applies to a
    // skill that is added at that level.
    EXPECT_EQ(s->SkillTriggerProp, Fix64(10));
    const std::string dump = w.battle().StateDump();
    for (const char* field : {"SkillCDRate", "NormalAttackCount", "SkillRandomRate", "BulletId", "FirePos", "IsDead",
                              "Damage", "isCrit", "ways"})
        EXPECT_NE(dump.find(field), std::string::npos) << field;
    const uint64_t before = w.battle().StateHash();
    // Changing one flag of one action must already move the battle's hash, or two battles that
    // differ in it would compare as equal.
    s->activeSkillActions[0]->IsDead = true;
    EXPECT_NE(w.battle().StateHash(), before);
}

// A skill's hash takes the runs between the fields that change from tables made for its row,
// level, bullet, trigger type and number of actions: a fresh skill, a locked one, one with a
// cooldown, targets and a fire position, then a new level, a new bullet, an added action and a
// dead one hash as the writer's calls do.
TEST(ActiveSkill, HashesAsTheWritersCallsAsItsLevelBulletAndActionsChange) {
    SkillWorld w;
    w.skill(kSkill).cd = Fix64(2);
    w.skill(kSkill).ActionList = {kHitAction};
    w.action(700).SkillAction = table::SkillAction::Damage;
    w.Make();
    Tower* t = w.SpawnTower(kTower, 4, 4);
    ActiveSkill* s = AddSkill(w, t);
    ExpectHashAsThroughCalls(*s, "fresh");
    s->Islocked = true;
    // The values are picked for their width: a negative cooldown, a raw position beyond 32 bits,
    // and a count of 300 that does not fit in a byte. A field hashed too narrow or without its
    // sign would show up.
    s->CD = Fix64::FromRaw(-12345);
    s->FirePos = FixVector2(Fix64(3), Fix64::FromRaw(0x123456789));
    s->Targets.push_back(t);
    s->NormalAttackCount = 300;
    ExpectHashAsThroughCalls(*s, "locked, cooling down, aimed");
    // From here on the changes pile up on the same skill, and the hash is compared after each one,
    // so a table still made for the previous level, bullet or number of actions is caught at its
    // own step.
    s->LevelUp(2);
    ExpectHashAsThroughCalls(*s, "level 2");
    // Above 65535, so it needs more than 16 bits.
    s->BulletId = 70000;
    ExpectHashAsThroughCalls(*s, "another bullet");
    ASSERT_NE(s->AddSkillAction(700, 1), nullptr);
    ExpectHashAsThroughCalls(*s, "two actions");
    s->activeSkillActions[0]->IsDead = true;
    ExpectHashAsThroughCalls(*s, "a dead action");
    ASSERT_NE(t->NormalAttack, nullptr);
    ExpectHashAsThroughCalls(*t->NormalAttack, "the tower's normal attack");
}

}  // namespace
}  // namespace skilltest
