// The hub's kinds of buffs, tags, cooldowns, healing, chained actions, spawns, movement, economy and
// effects, run through Actions::DoSkillAction with actions made from rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "base/Log.h"
#include "battle/sim/map/MapTextWriter.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/SkillAction.h"

namespace skilltest {
namespace {

// Id of the action row under test. Further rows that a test adds must use other ids (701 and up,
// or small ones such as 3, 5 and 7), or they overwrite the kind that KindWorld set up.
constexpr int32_t kAction = 700;

// The fixture's field with a road of `waves` waves running from x = 19 down to x = 0 along row 5
// (left), or up to 19 (right).
std::string RoadMap(bool left, int32_t waves) {
    // Builds the map as text, so a test must put it into the world's mapText before Make; later it
    // has no effect on the field already built.
    MapTextWriter w;
    w.FileName = "road.Text";
    w.MapX = 20;
    w.MapY = 12;
    for (int32_t x = 0; x < 20; ++x)
        for (int32_t y = 0; y < 12; ++y) w.Self.push_back({x, y, {{0, 0, 1}}, {}});
    // The order of the list is the direction of the road: index 0 is where it starts. With left,
    // index 1 is x = 18; otherwise index 1 is x = 1.
    for (int32_t i = 0; i < 20; ++i) w.RoadA.push_back(BattleGrid(left ? 19 - i : i, 5));
    // Wave ids start at 1, while SpawnWave in the tests counts from 0: five waves have the ids 1
    // to 5, and SpawnWave(4) is the last of them.
    for (int32_t i = 0; i < waves; ++i) {
        MapTextWriter::Wave wave;
        wave.WaveId = i + 1;
        wave.MonsterID = {kMonster};
        wave.TimeToAppear = {200};
        wave.MonsterNumber = {1};
        wave.IntervalMonster = {150};
        wave.HpGrowUp = 100;
        wave.InitResourceNum = 300;
        w.Waves.push_back(wave);
    }
    return w.ToText();
}

// A side whose tower casts nothing and whose monsters stand still, with the kind under test as
// action 700 of the tower's normal attack.
struct KindWorld {
    // Writes table rows only; nothing is spawned yet. That leaves a gap between construction and
    // Make in which a test can add rows or swap the map.
    KindWorld(table::SkillAction kind, std::vector<Fix64> args) {
        // With speed zero both monster kinds stay on the cell where they are spawned, so positions
        // and reach hold over many frames.
        w.monster(kMonster).MoveSpeed = Fix64();
        w.monster(kMonster2).MoveSpeed = Fix64();
        table::ActiveSkillActionDefine& a = w.action(kAction);
        a.SkillAction = kind;
        // Pads the list with zeros, so a test names just the arguments it needs and the four reads
        // below stay in range. {Fix64(50)} becomes 50, 0, 0, 0.
        args.resize(4);
        a.ActionArgs1 = {args[0]};
        a.ActionArgs2 = {args[1]};
        a.ActionArgs3 = {args[2]};
        a.ActionArgs4 = {args[3]};
    }
    // Must run before Do or Frames, because the three pointers below stay null until then. It
    // spawns the casting tower at cell (3, 3) and attaches row 700 to its normal attack.
    void Make(const BattleSystems& systems = {}) {
        w.Make(systems);
        caster = w.SpawnTower(kTower, 3, 3);
        // The cast yields null if the normal attack is not an ActiveSkill, and the next line would
        // then dereference it. Any change of the tower's normal attack has to keep that type.
        skill = dynamic_cast<ActiveSkill*>(caster->NormalAttack);
        action = skill->AddSkillAction(kAction, 1);
    }
    // Calls the hub directly with the target given, without going through a cast of the tower's
    // skill. A null target is passed on as it is, which many tests rely on.
    bool Do(Unit* target) { return w.hub().DoSkillAction(caster, target, action); }
    // Delays in the tests count these steps: 15 logic frames make one second.
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) w.run->Step();
    }
    SkillWorld w;
    Tower* caster = nullptr;
    ActiveSkill* skill = nullptr;
    ActiveSkillAction* action = nullptr;
};

// A passive action as the hub sees one: no active form; its chained runs are recorded.
class PassiveStandIn final : public BaseSkillAction {
public:
    // The kind is fixed here because the hub picks its handling by SkillActionKind; the arguments
    // are filled in later through ActionArgs.
    explicit PassiveStandIn(table::SkillAction kind) : m_kind(kind) {}
    table::SkillAction SkillActionKind() const override { return m_kind; }
    // Stands for a skill that knows every action id but 99. The false result for 99 is what lets a
    // test see how the hub reports an action that the passive skill lacks.
    bool RunPassiveAction(int32_t actionID, const std::vector<Unit*>* optionTargets) override {
        // Copies the targets, since the pointer is good only for the call. The flag keeps a null
        // list apart from an empty one, which would look the same after copying.
        Runs.push_back({actionID, optionTargets ? *optionTargets : std::vector<Unit*>{}, optionTargets != nullptr});
        return actionID != 99;
    }
    struct Run {
        int32_t id;
        std::vector<Unit*> options;
        bool hadList;
    };
    std::vector<Run> Runs;

private:
    table::SkillAction m_kind;
};

// The first argument is the tag and the second the count, where 0 takes all that match. Count 1
// removes id 3, the last with tag 40; id 4 stands later in the list but has tag 41 and stays.
TEST(ActionKinds, RemoveBuffTakesEveryMatchingBuffOrTheLastOnes) {
    struct Case {
        Fix64 count;
        std::vector<int32_t> left;
    };
    // Three buffs of tag 40 (ids 1, 2, 3) and one of tag 41 (id 4), in that order.
    const Case cases[] = {{Fix64(), {4}}, {Fix64(1), {1, 2, 4}}, {Fix64(2), {1, 4}}};
    for (const Case& c : cases) {
        // A fresh world per case, since each run changes the buffs on its monster.
        KindWorld k(table::SkillAction::RemoveBuff, {Fix64(40), c.count});
        for (int32_t id : {1, 2, 3, 4}) {
            table::BuffDefine& b = k.w.buff(id);
            b.ReplaceRule = table::ReplaceRule::Overlay;
            b.MaxOverlayCount = 1;
            b.Type = id;  // kinds apart: none overlays another
            b.BuffTag = {id == 4 ? 41 : 40};
        }
        k.Make();
        Monster* m = k.w.SpawnMonster(kMonster, 4, 8);
        for (int32_t id : {1, 2, 3, 4}) m->BuffManager->AddBuff(nullptr, id, Fix64(10), 1, Fix64());
        EXPECT_TRUE(k.Do(m));
        std::vector<int32_t> left;
        // Counts only buffs not marked dead, so the check does not depend on whether a removed
        // buff has already left the list.
        for (BuffBase* b : m->BuffManager->Buffs())
            if (!b->IsDead) left.push_back(b->buffDefine->id);
        EXPECT_EQ(left, c.left) << static_cast<int32_t>(c.count);
    }
}

// A limit of 0 means no limit. With limit 2 the skills 901 and 902 are reset and 903 keeps its 4;
// the ready skill, the Random one and the normal attack must come out as they went in.
TEST(ActionKinds, ResetSkillCDEndsRunningCooldownsUpToItsLimit) {
    struct Case {
        Fix64 limit;
        std::vector<Fix64> cds;
    };
    // Skills 901 .. 903 cool down (CD 2, 3, 4); 904 is a Random skill, 905 already ready.
    const Case cases[] = {
        {Fix64(2), {Fix64(), Fix64(), Fix64(4)}},
        {Fix64(), {Fix64(), Fix64(), Fix64()}},
        {Fix64(1), {Fix64(), Fix64(3), Fix64(4)}},
    };
    for (const Case& c : cases) {
        KindWorld k(table::SkillAction::ResetSkillCD, {c.limit});
        for (int32_t id = 901; id <= 905; ++id) {
            table::ActiveSkillDefine& s = k.w.skill(id);
            // Gives falling priorities, 9 for 901 down to 5 for 905, so the order in which the
            // limit is used up is fixed by the rows.
            s.Priority = 10 - (id - 900);
            // Skill 904 becomes Random through its trigger probability and has no cooldown of its
            // own in the row. The 7 set on it below is a marker that would show any reset.
            s.cd = id == 904 ? Fix64() : Fix64(5);
            s.TriggerProbability = id == 904 ? std::vector<Fix64>{Fix64(50)} : std::vector<Fix64>{};
        }
        k.Make();
        std::vector<ActiveSkillBase*> skills;
        for (int32_t id = 901; id <= 905; ++id) skills.push_back(k.caster->AddActiveSkill(id, 1, false));
        for (int32_t i = 0; i < 3; ++i) skills[static_cast<size_t>(i)]->CD = Fix64(2 + i);
        skills[3]->CD = Fix64(7);
        skills[4]->CD = Fix64();
        // Set to a non-zero value so that a reset of the normal attack would be visible.
        k.caster->NormalAttack->CD = Fix64(1);
        k.Do(k.caster);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(skills[i]->CD, c.cds[i]) << static_cast<int32_t>(c.limit) << " " << i;
        EXPECT_EQ(skills[3]->CD, Fix64(7));               // Random: never touched
        EXPECT_EQ(k.caster->NormalAttack->CD, Fix64(1));  // the normal attack is skipped
    }
}

TEST(ActionKinds, CooldownsByIdNewBuffRatesAndTimeControl) {
    {
        // The arguments are the skill id and the amount to take off: a cooldown of 1 less 3 gives
        // -2, not 0.
        KindWorld k(table::SkillAction::ReduceActiveSkillCD, {Fix64(kTowerAttack), Fix64(3)});
        k.Make();
        k.caster->NormalAttack->CD = Fix64(1);
        // Opened before the second world is built and kept open to the end of the block, so it
        // catches the line logged for the unknown skill 999. That text is matched literally,
        // Chinese characters included.
        base::LogCapture log;
        k.Do(k.caster);
        EXPECT_EQ(k.caster->NormalAttack->CD, Fix64(-2));  // no lower bound
        KindWorld none(table::SkillAction::ReduceActiveSkillCD, {Fix64(999), Fix64(3)});
        none.Make();
        none.Do(none.caster);
        EXPECT_TRUE(log.Contains("ReduceActiveSkillCD 目标没技能activeSkillId999"));
    }
    // The fourth argument is a multiplier, while the buff stores a rate in percent above normal: 1
    // gives 0 and 2 gives 100, which fits (multiplier - 1) x 100.
    for (const auto& [multiplier, rate] : {std::pair{Fix64(1), Fix64()}, std::pair{Fix64(2), Fix64(100)}}) {
        KindWorld k(table::SkillAction::NewAddBuff, {Fix64(kTowerAttack), Fix64(3001), Fix64(5), multiplier});
        k.w.buff(3001).ReplaceRule = table::ReplaceRule::Overlay;
        k.w.buff(3001).MaxOverlayCount = 1;
        k.Make();
        Monster* m = k.w.SpawnMonster(kMonster, 4, 8);
        k.Do(m);
        // An assertion rather than an expectation, because the next line dereferences the buff.
        ASSERT_NE(m->BuffManager->GetBuff(3001), nullptr);
        EXPECT_EQ(m->BuffManager->GetBuff(3001)->rate, rate);
    }
    {
        KindWorld k(table::SkillAction::TimeControl, {});
        k.w.skill(901).cd = Fix64(5);
        k.Make();
        ActiveSkillBase* other = k.caster->AddActiveSkill(901, 1, false);
        other->CD = Fix64(9);
        k.Do(nullptr);  // not casting: nothing
        EXPECT_EQ(other->CD, Fix64(9));
        // Raw 5000 is about 1.22, as one unit is 4096 raw. Such an odd fraction would not come out
        // by chance from a reset or a whole-number change.
        k.caster->NormalAttack->CD = Fix64::FromRaw(5000);
        // Puts the tower into the casting state by hand, with the skill being cast as the
        // argument. The cast to ActiveSkillBase* matters: std::any hands a value back only under
        // the exact type it was stored with.
        k.caster->Fsm->ChangeState(TowerState::Skill, StateArgs{std::any(static_cast<ActiveSkillBase*>(other))});
        // Set after the state change, so the value compared below is the one written here whatever
        // entering the state does to the cooldown.
        other->CD = Fix64(4);
        k.Do(nullptr);
        EXPECT_EQ(other->CD, Fix64(4));
        EXPECT_EQ(k.caster->NormalAttack->CD, Fix64::FromRaw(5000));  // the normal attack keeps its own
    }
}

// The divisor is 2 x wave + 7: the index -1 before the first wave gives 5, wave 0 gives 7 and wave
// 4 gives 15. Later waves thus heal less.
TEST(ActionKinds, HealWithWaveDividesByTwiceTheWavePlusSeven) {
    struct Case {
        int32_t wave;  // -1: before the first
        int32_t divisor;
    };
    for (const Case& c : {Case{-1, 5}, Case{0, 7}, Case{4, 15}}) {
        KindWorld k(table::SkillAction::HealWithWave, {Fix64(50)});
        // Five waves are needed so that index 4 exists.
        k.w.mapText = RoadMap(false, 5);
        k.Make();
        if (c.wave >= 0) k.w.battle().SpawnManager->SpawnWave(c.wave);
        ASSERT_EQ(k.w.battle().SpawnManager->CurWave(), c.wave);
        Monster* m = k.w.SpawnMonster(kMonster, 4, 8);
        m->Prop->MoveSpd = Fix64(2);
        m->Prop->HP = Fix64(100);
        // The monster is the caster and there is no target: this kind heals the one who runs it.
        k.w.hub().DoSkillAction(m, nullptr, k.action);
        // Before the first wave this is 500 x 0.5 / 5 x 2 = 100, so HP goes from 100 to 200. Keep
        // the order of the operations, since fixed-point division rounds and another order can
        // differ in the last digits. The closing 2 is the move speed set above.
        const Fix64 amount = Fix64(500) * (Fix64(50) / Fix64(100)) / Fix64(c.divisor) * Fix64(2);
        EXPECT_EQ(m->Prop->HP, Fix64(100) + amount) << c.wave;
    }
}

TEST(ActionKinds, DoActionRunsItsIdsInOrderAndStopsAChainThatReachesItself) {
    // Zeros are empty slots: of 3, 0, 5, 0 the ids 3 and 5 run, and the gap between them does not
    // end the chain.
    KindWorld k(table::SkillAction::DoAction, {Fix64(3), Fix64(), Fix64(5), Fix64()});
    for (int32_t id : {3, 5}) {
        k.w.action(id).SkillAction = table::SkillAction::FireEffect;
        k.w.action(id).ActionArgs1 = {Fix64(id)};
        k.w.effect(id).EffectName = {"e" + std::to_string(id)};
    }
    // 7 runs itself twice: without the limit the calls would never end.
    k.w.action(7).SkillAction = table::SkillAction::DoAction;
    // Two references to itself double the calls at each level, so a limit on depth alone would not
    // be enough: 20 levels would already mean about a million calls.
    k.w.action(7).ActionArgs1 = {Fix64(7)};
    k.w.action(7).ActionArgs2 = {Fix64(7)};
    // Shared with the battle, so the test can read the recorded lines while the battle writes
    // them.
    auto fx = std::make_shared<BattleFxRecorder>();
    BattleSystems systems;
    systems.Views.Fx = fx;
    k.Make(systems);
    // DoAction finds its ids among the actions of the same skill. The rows in the table are not
    // enough; each one has to be added to the skill first.
    k.skill->AddSkillAction(3, 1);
    k.skill->AddSkillAction(5, 1);
    // Drops what the set-up may have recorded, so that the count below covers the chain alone.
    fx->Lines.clear();
    EXPECT_TRUE(k.Do(nullptr));
    ASSERT_EQ(fx->Lines.size(), 2u);
    // The spaces around the name keep it from matching as part of a longer one.
    EXPECT_NE(fx->Lines[0].find(" e3 "), std::string::npos);
    EXPECT_NE(fx->Lines[1].find(" e5 "), std::string::npos);

    ActiveSkillAction* loop = k.skill->AddSkillAction(7, 1);
    base::LogCapture log;
    // Hitting the limit is logged, yet the outer call still reports success.
    EXPECT_TRUE(k.w.hub().DoSkillAction(k.caster, nullptr, loop));
    EXPECT_TRUE(log.Contains("nesting limit reached"));
    // The limits hold per outermost call: a later chain runs again.
    log.Clear();
    fx->Lines.clear();
    k.Do(nullptr);
    EXPECT_EQ(fx->Lines.size(), 2u);
    EXPECT_FALSE(log.Contains("nesting limit reached"));

    // A passive action runs the ids through its own skill, with this call's target as the option.
    PassiveStandIn passive(table::SkillAction::DoAction);
    passive.ActionArgs = {Fix64(4), Fix64(99), Fix64(-1), Fix64()};
    Monster* m = k.w.SpawnMonster(kMonster, 4, 8);
    k.w.hub().DoSkillAction(m, m, &passive);
    ASSERT_EQ(passive.Runs.size(), 2u);
    EXPECT_EQ(passive.Runs[0].id, 4);
    EXPECT_EQ(passive.Runs[0].options, std::vector<Unit*>{m});
    EXPECT_EQ(passive.Runs[1].id, 99);
    EXPECT_TRUE(log.Contains("the skill has no action 99"));
}

// The first argument is the delay in seconds, the second the id of the action to run. Adding a tag
// makes the moment of the run visible from outside.
TEST(ActionKinds, DelayRunsTheOtherActionLaterOrNothingForAMissingId) {
    KindWorld k(table::SkillAction::Delay, {Fix64(1), Fix64(3)});
    k.w.action(3).SkillAction = table::SkillAction::AddTag;
    k.w.action(3).ActionArgs1 = {Fix64(77)};
    k.w.action(3).NeedTarget = true;
    k.w.action(3).TargetArgs = OptionTargets("12");
    k.Make();
    k.skill->AddSkillAction(3, 1);
    // In the tower's reach: its normal attack keeps finding it.
    Monster* m = k.w.SpawnMonster(kMonster, 4, 5);
    // The delayed action takes its target from the skill, as the call itself passes none.
    k.skill->Targets = {m};
    k.Do(nullptr);
    // One frame short of the second, to show that the action does not come early.
    k.Frames(14);
    EXPECT_FALSE(m->Tags.HasTag(77));
    k.Frames(1);  // 1 s: 15 logic frames
    EXPECT_TRUE(m->Tags.HasTag(77));

    // No action 4 was added to this skill, so the delay ends with nothing to run. The frames go
    // past the 15 of the delay to reach that point.
    KindWorld none(table::SkillAction::Delay, {Fix64(1), Fix64(4)});
    none.Make();
    none.Do(nullptr);
    none.Frames(20);  // nothing to run, nothing fails
    EXPECT_EQ(none.w.battle().FrameErrors(), 0);

    // Has to stay alive through the frames below, because the hub calls back into it when the
    // delay ends.
    PassiveStandIn passive(table::SkillAction::Delay);
    passive.ActionArgs = {Fix64(1), Fix64(6), Fix64(), Fix64()};
    none.w.hub().DoSkillAction(none.caster, nullptr, &passive);
    none.Frames(15);
    ASSERT_EQ(passive.Runs.size(), 1u);
    EXPECT_EQ(passive.Runs[0].id, 6);
    // A delayed run gets a null list, not an empty one, unlike the immediate DoAction, which hands
    // over its target.
    EXPECT_FALSE(passive.Runs[0].hadList);
}

// Each case must do two things: log its reason and leave the state hash as it was. The second part
// catches a kind that logs the problem but has already changed something.
TEST(ActionKinds, MissingObjectsDoNothingAndLog) {
    struct Case {
        table::SkillAction kind;
        std::vector<Fix64> args;
        bool passive;
        bool towerTarget;
        const char* log;
    };
    const Case cases[] = {
        {table::SkillAction::ResetSkillCDById, {Fix64(999)}, false, true, "has no skill 999"},
        {table::SkillAction::DoActiveSkill, {Fix64(999)}, false, true, "has no skill 999"},
        {table::SkillAction::Infect, {Fix64(3001), Fix64(5)}, false, false, "has no buff 3001"},
        {table::SkillAction::DoAction, {Fix64(42)}, false, false, "has no action 42"},
        {table::SkillAction::Heal, {Fix64(10), Fix64(1)}, false, true, "monsters only"},
        {table::SkillAction::HealWithWave, {Fix64(10)}, false, true, "no monster"},
        {table::SkillAction::BuildTower, {Fix64(kTower), Fix64(), Fix64(100)}, true, false, "passive"},
        {table::SkillAction::DestroyBullet, {}, true, false, "passive"},
        {table::SkillAction::DestroyBullet, {}, false, false, "no bullet"},
        {table::SkillAction::Transfer, {Fix64(1), Fix64(1)}, false, true, "no monster"},
        {table::SkillAction::FireEffectOnUnit, {Fix64(55)}, false, false, "no effect row 55"},
    };
    for (const Case& c : cases) {
        KindWorld k(c.kind, c.args);
        k.Make();
        Monster* m = k.w.SpawnMonster(kMonster, 4, 8);
        // Some kinds fail on the type of the target and not on a missing id, so the tower stands
        // in where a monster would be accepted.
        Unit* target = c.towerTarget ? static_cast<Unit*>(k.caster) : m;
        // Taken after the spawns, so that the set-up does not count as a change.
        const uint64_t before = k.w.battle().StateHash();
        base::LogCapture log;
        if (c.passive) {
            PassiveStandIn passive(c.kind);
            // Uses the arguments already built from the row, so the passive call differs from the
            // active one only in the action's form.
            passive.ActionArgs = k.action->ActionArgs;
            k.w.hub().DoSkillAction(k.caster, target, &passive);
        } else {
            k.Do(target);
        }
        EXPECT_TRUE(log.Contains(c.log)) << table::EnumName(c.kind);
        EXPECT_EQ(k.w.battle().StateHash(), before) << table::EnumName(c.kind);
    }
    // The kinds that act on their target skip a call without one.
    struct NoTarget {
        table::SkillAction kind;
        std::vector<Fix64> args;
    };
    // The rows carry usable arguments, so the missing target is the one thing left to stop the
    // call.
    const NoTarget untargeted[] = {
        {table::SkillAction::AddBuff, {Fix64(3001), Fix64(5)}},
        {table::SkillAction::NewAddBuff, {Fix64(kTowerAttack), Fix64(3001), Fix64(5), Fix64(1)}},
        {table::SkillAction::Infect, {Fix64(3001), Fix64(5)}},
        {table::SkillAction::RemoveBuff, {Fix64(3001)}},
        {table::SkillAction::ReduceBuffLayer, {Fix64(3001), Fix64(1)}},
        {table::SkillAction::AddTag, {Fix64(12)}},
        {table::SkillAction::RemoveTag, {Fix64(12)}},
        {table::SkillAction::ResetSkillCD, {}},
        {table::SkillAction::ResetSkillCDById, {Fix64(kTowerAttack)}},
        {table::SkillAction::ReduceActiveSkillCD, {Fix64(kTowerAttack), Fix64(1)}},
        {table::SkillAction::DoActiveSkill, {Fix64(kTowerAttack)}},
        {table::SkillAction::Jump, {}},
        {table::SkillAction::FireEffectOnUnit, {Fix64(9)}},
        {table::SkillAction::BuildTower, {Fix64(kTower), Fix64(), Fix64(100), Fix64(2)}},  // at the target
    };
    for (const NoTarget& c : untargeted) {
        KindWorld k(c.kind, c.args);
        // The effect row must exist, or FireEffectOnUnit could fail for the row instead of the
        // target.
        k.w.effect(9).EffectName = {"ring"};
        k.Make();
        // A monster is on the field but is not passed, which shows that the kinds do not pick one
        // by themselves.
        k.w.SpawnMonster(kMonster, 4, 8);
        const uint64_t before = k.w.battle().StateHash();
        base::LogCapture log;
        k.Do(nullptr);
        EXPECT_TRUE(log.Contains(std::string("skill action ") + table::EnumName(c.kind) + " skipped: no target"))
            << table::EnumName(c.kind);
        EXPECT_EQ(k.w.battle().StateHash(), before) << table::EnumName(c.kind);
    }
}

TEST(ActionKinds, OnAMapWithoutARoadSpawnMonsterSkipsAndSpawnPosEffectShowsAtTheCaster) {
    MapTextWriter map;
    map.FileName = "noroad.Text";
    map.MapX = 20;
    map.MapY = 12;
    for (int32_t x = 0; x < 20; ++x)
        for (int32_t y = 0; y < 12; ++y) map.Self.push_back({x, y, {{0, 0, 1}}, {}});
    for (const table::SkillAction kind : {table::SkillAction::SpawnMonster, table::SkillAction::SpawnPosEffect}) {
        const bool monster = kind == table::SkillAction::SpawnMonster;
        // The offset along the road sits in a different place for each kind: third argument for
        // SpawnMonster, second for SpawnPosEffect.
        KindWorld k(kind, monster ? std::vector<Fix64>{Fix64(kMonster2), Fix64(), Fix64(3)}
                                  : std::vector<Fix64>{Fix64(9), Fix64(3)});
        k.w.effect(9).EffectName = {"ring"};
        k.w.mapText = map.ToText();
        auto fx = std::make_shared<BattleFxRecorder>();
        BattleSystems systems;
        systems.Views.Fx = fx;
        k.Make(systems);
        // Guards the premise: with a road on the map the checks below would test something else.
        ASSERT_TRUE(k.w.battle().Map->Path().empty());
        Monster* caster = k.w.SpawnMonster(kMonster, 10, 5);
        fx->Lines.clear();
        base::LogCapture log;
        k.w.hub().DoSkillAction(caster, nullptr, k.action);
        if (monster) {
            // The one monster is the caster, so nothing was summoned. For the effect, cell (10, 5)
            // appears in raw units as 10 x 4096 = 40960 and 5 x 4096 = 20480.
            EXPECT_EQ(k.w.battle().Monsters.size(), 1u);
            EXPECT_TRUE(log.Contains("skill action SpawnMonster skipped: the map has no road"));
        } else {
            // An effect is only shown: without a road it stands on the caster's cell.
            EXPECT_EQ(fx->Lines, std::vector<std::string>({"effect MinorEffect ring 40960 819 20480"}));
        }
        EXPECT_EQ(k.w.battle().FrameErrors(), 0);
    }
}

// The skill cast is the target's own, not the caster's. While it cools down the call returns false
// and the target's state stays Stand.
TEST(ActionKinds, DoActiveSkillCastsOnlyAValidSkill) {
    KindWorld k(table::SkillAction::DoActiveSkill, {Fix64(901)});
    k.w.skill(901).cd = Fix64(5);
    // Without this a missing target could block the cast too, and the cooldown would not be the
    // only thing tested.
    k.w.skill(901).NeedTarget = false;
    k.Make();
    Tower* other = k.w.SpawnTower(kTower, 8, 3);
    ActiveSkillBase* skill = other->AddActiveSkill(901, 1, false);
    skill->CD = Fix64(3);
    EXPECT_FALSE(k.Do(other));
    EXPECT_EQ(other->Fsm->CurrentState(), static_cast<int32_t>(TowerState::Stand));
    skill->CD = Fix64();
    EXPECT_TRUE(k.Do(other));
    EXPECT_EQ(other->Fsm->CurrentState(), static_cast<int32_t>(TowerState::Skill));
}

// The distance in cells is the first argument times the speed, and the second argument is how long
// the monster is held. At speed 2 and argument 2 it goes from road index 10 back to 6.
TEST(ActionKinds, TransferPushesBackAtLeastOneCellAndTheFirstReleaseFrees) {
    struct Case {
        Fix64 speed;
        Fix64 panel;
        Fix64 a1;
        int32_t cells;
    };
    const Case cases[] = {
        {Fix64(2), Fix64(9), Fix64(), 1},   // distance 0 raised to 1
        {Fix64(2), Fix64(9), Fix64(2), 4},  // 2 x 2
        {Fix64(), Fix64(1), Fix64(3), 3},   // MoveSpd 0: the panel speed
    };
    for (const Case& c : cases) {
        KindWorld k(table::SkillAction::Transfer, {c.a1, Fix64(1)});
        k.Make();
        Monster* m = k.w.SpawnMonster(kMonster, 10, 5);
        m->Prop->MoveSpd = c.speed;
        m->Prop->PanelMoveSpd = c.panel;
        k.Do(m);
        EXPECT_EQ(k.w.battle().Map->InPathIndex(BattleFunc::ToFixVector2(m->Prop->Pos())), 10 - c.cells);
        EXPECT_TRUE(m->IsPause);
    }
    // Two holds: the first callback releases (deliberate).
    KindWorld k(table::SkillAction::Transfer, {Fix64(), Fix64(1)});
    k.w.action(701).SkillAction = table::SkillAction::Transfer;
    // Three seconds are 45 frames, so this hold alone would last until frame 45.
    k.w.action(701).ActionArgs2 = {Fix64(3)};
    k.Make();
    ActiveSkillAction* longHold = k.skill->AddSkillAction(701, 1);
    Monster* m = k.w.SpawnMonster(kMonster, 10, 5);
    k.w.hub().DoSkillAction(k.caster, m, longHold);
    k.Frames(5);
    k.Do(m);
    // The short hold starts at frame 5 and ends at frame 20; this stops at frame 19, with the
    // monster still held. The release one frame later shows that holds are not counted: the first
    // to end frees the monster.
    k.Frames(14);
    EXPECT_TRUE(m->IsPause);
    k.Frames(1);  // the 1 s hold's release, long before the 3 s one
    EXPECT_FALSE(m->IsPause);
}

// In these cases whole cells move the road index, held between 0 and 19, while a fraction shifts x
// directly. From index 10 an offset of 30 would be index 40 and ends at 19.
TEST(ActionKinds, SpawnMonsterAndSpawnPosEffectOffsetsFollowTheRoad) {
    struct Case {
        bool left;
        table::SkillAction kind;
        Fix64 offset;
        int32_t casterX;
        Fix64 x;  // where the monster or the effect lands on row 5
    };
    // Half a cell, as 4096 raw make one. It tells the sign of the shift apart from a step to the
    // next road cell.
    const Fix64 half = Fix64::FromRaw(2048);
    const Case cases[] = {
        {true, table::SkillAction::SpawnMonster, half, 10, Fix64(10) - half},  // Left subtracts
        {false, table::SkillAction::SpawnMonster, half, 10, Fix64(10) + half},
        {true, table::SkillAction::SpawnPosEffect, half, 10, Fix64(10) + half},  // always adds
        {false, table::SkillAction::SpawnMonster, Fix64(3), 10, Fix64(13)},
        {false, table::SkillAction::SpawnMonster, Fix64(30), 10, Fix64(19)},   // clamped at the end
        {false, table::SkillAction::SpawnMonster, Fix64(-3), 1, Fix64(0)},     // clamped at the start
        {true, table::SkillAction::SpawnPosEffect, Fix64(-3), 18, Fix64(19)},  // index 1 - 3 -> cell 0
    };
    for (const Case& c : cases) {
        const bool monster = c.kind == table::SkillAction::SpawnMonster;
        KindWorld k(c.kind, monster ? std::vector<Fix64>{Fix64(kMonster2), Fix64(), c.offset}
                                    : std::vector<Fix64>{Fix64(9), c.offset});
        k.w.effect(9).EffectName = {"ring"};
        k.w.mapText = RoadMap(c.left, 1);
        auto fx = std::make_shared<BattleFxRecorder>();
        BattleSystems systems;
        systems.Views.Fx = fx;
        k.Make(systems);
        Monster* caster = k.w.SpawnMonster(kMonster, c.casterX, 5);
        fx->Lines.clear();
        k.w.hub().DoSkillAction(caster, nullptr, k.action);
        if (monster) {
            ASSERT_EQ(k.w.battle().Monsters.size(), 2u);
            // The summon goes in front of its host in the list, so index 0 is the new monster
            // although the caster was spawned first.
            Unit* summon = k.w.battle().Monsters[0];  // before its host
            EXPECT_EQ(summon->Prop->Pos().x, c.x) << static_cast<int32_t>(c.offset);
        } else {
            ASSERT_EQ(fx->Lines.size(), 1u);
            // Compares raw units to avoid rounding in the text: x = 10.5 is written as 43008.
            EXPECT_EQ(fx->Lines[0], "effect MinorEffect ring " + std::to_string(c.x.RawValue()) + " 819 20480");
        }
    }
}

// The win kills the monsters at once but is announced 45 frames, or 3 seconds, later. Because
// monster a runs GameWin again as it dies, two announcements are queued by a single call.
TEST(ActionKinds, GameWinComesAfter45FramesAndMayQueueMore) {
    KindWorld k(table::SkillAction::GameWin, {});
    k.Make();
    Monster* a = k.w.SpawnMonster(kMonster, 4, 8);
    Monster* b = k.w.SpawnMonster(kMonster, 5, 8);
    // A monster whose death runs GameWin again, inside AllMonsterDie.
    a->OnDead.Add([&] { k.Do(nullptr); });
    int32_t overs = 0;
    int32_t results = 0;
    // Counts only wins; a lost game would leave the counter alone and fail the check for two.
    k.w.battle().BattleEvent->GameOver.Add([&](bool win) { overs += win ? 1 : 0; });
    k.w.battle().BattleEvent->GameResult.Add([&](int32_t) { ++results; });
    k.Do(nullptr);
    EXPECT_TRUE(a->IsDead && b->IsDead);
    EXPECT_TRUE(k.w.battle().SpawnManager->PauseSpawn);
    // Stops one frame early, to fix the delay at exactly 45 frames.
    k.Frames(44);
    EXPECT_EQ(overs, 0);
    k.Frames(1);
    // Two game-overs; the battle acts on the first only.
    EXPECT_EQ(overs, 2);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(k.w.battle().BattleInfo->GameState, GameState::Win);
    k.Do(nullptr);  // over: nothing more
    // With the loop below this makes 51 updates, more than the 45-frame delay, so a third
    // announcement queued by the last call would have shown up.
    k.w.battle().InnerUpdate();
    for (int32_t i = 0; i < 50; ++i) k.w.battle().InnerUpdate();
    EXPECT_EQ(overs, 2);
}

// Before the first wave both actions leave the totals alone; once wave 0 has been spawned, the
// same calls add 50 gold and 2 move points.
TEST(ActionKinds, GoldAndMovePointsOnlyFromTheFirstWave) {
    KindWorld k(table::SkillAction::AddGold, {Fix64(50)});
    k.w.action(701).SkillAction = table::SkillAction::AddMp;
    k.w.action(701).ActionArgs1 = {Fix64(2)};
    auto fx = std::make_shared<BattleFxRecorder>();
    BattleSystems systems;
    systems.Views.Fx = fx;
    k.Make(systems);
    ActiveSkillAction* mp = k.skill->AddSkillAction(701, 1);
    // Start values are read, not assumed, so the test holds if the fixture's start amounts change.
    const Fix64 gold = k.w.battle().Gold();
    const int32_t points = k.w.battle().Hero->Prop->MovePoint();
    k.Do(k.caster);
    k.w.hub().DoSkillAction(k.caster, nullptr, mp);
    EXPECT_EQ(k.w.battle().Gold(), gold);
    EXPECT_EQ(k.w.battle().Hero->Prop->MovePoint(), points);
    k.w.battle().SpawnManager->SpawnWave(0);
    // Cleared after the wave starts, so that the first line recorded is the tip for the gold.
    fx->Lines.clear();
    k.Do(k.caster);
    k.w.hub().DoSkillAction(k.caster, nullptr, mp);
    EXPECT_EQ(k.w.battle().Gold(), gold + Fix64(50));
    EXPECT_EQ(k.w.battle().Hero->Prop->MovePoint(), points + 2);
    ASSERT_FALSE(fx->Lines.empty());
    // rfind with position 0 tests for a prefix; the rest of the line is left open.
    EXPECT_EQ(fx->Lines[0].rfind("tip TipsAddItem 200002 50 ", 0), 0u) << fx->Lines[0];
}

// The steps build on each other: the caster must hold the buff before it can infect, and its jump
// moves it before the effects are shown. Keep the order when adding steps.
TEST(ActionKinds, BuffsTagsHealsJumpsAndEffects) {
    // AddBuff, Infect, ReduceBuffLayer, AddTag and RemoveTag on one monster.
    KindWorld k(table::SkillAction::AddBuff, {Fix64(3001), Fix64(5)});
    table::BuffDefine& b = k.w.buff(3001);
    b.ReplaceRule = table::ReplaceRule::Overlay;
    b.MaxOverlayCount = 3;
    b.BuffTag = {40};
    k.w.action(701).SkillAction = table::SkillAction::Infect;
    k.w.action(701).ActionArgs1 = {Fix64(3001)};
    k.w.action(701).ActionArgs2 = {Fix64(5)};
    k.w.action(701).ActionArgs3 = {Fix64(20)};
    k.w.action(702).SkillAction = table::SkillAction::AddTag;
    k.w.action(702).ActionArgs1 = {Fix64(88)};
    k.w.action(703).SkillAction = table::SkillAction::RemoveTag;
    k.w.action(703).ActionArgs1 = {Fix64(88)};
    k.w.action(704).SkillAction = table::SkillAction::Heal;
    k.w.action(704).ActionArgs1 = {Fix64(10)};
    k.w.action(704).ActionArgs2 = {Fix64(2)};
    k.w.action(705).SkillAction = table::SkillAction::Jump;
    k.w.action(706).SkillAction = table::SkillAction::FireEffect;
    k.w.action(706).ActionArgs1 = {Fix64(9)};
    k.w.effect(9).EffectName = {"a", "b"};
    k.w.effect(9).Rotate = true;
    k.w.action(707).SkillAction = table::SkillAction::FireEffectOnUnit;
    k.w.action(707).ActionArgs1 = {Fix64(10)};
    k.w.effect(10).EffectName = {"head"};
    k.w.effect(10).AttachPos = {table::AttachPos::Head};
    auto fx = std::make_shared<BattleFxRecorder>();
    BattleSystems systems;
    systems.Views.Fx = fx;
    k.Make(systems);
    Monster* m = k.w.SpawnMonster(kMonster, 4, 8);
    // Gives the buff to the caster itself, because Infect reads the caster's own buff and does
    // nothing without one.
    k.Do(k.caster);
    k.Do(m);
    ASSERT_NE(m->BuffManager->GetBuff(3001), nullptr);
    k.caster->BuffManager->GetBuff(3001)->rate = Fix64(5);
    Monster* n = k.w.SpawnMonster(kMonster, 6, 8);
    k.w.hub().DoSkillAction(k.caster, n, k.skill->AddSkillAction(701, 1));
    ASSERT_NE(n->BuffManager->GetBuff(3001), nullptr);
    // The rate handed on is 5 from the caster's buff plus 20 from the third argument.
    EXPECT_EQ(n->BuffManager->GetBuff(3001)->rate, Fix64(25));  // the caster's own rate + A3

    // Added twice on purpose: the tag then counts 2, so the first removal leaves it in place and
    // the second takes it away.
    k.w.hub().DoSkillAction(k.caster, m, k.skill->AddSkillAction(702, 1));
    k.w.hub().DoSkillAction(k.caster, m, k.skill->AddSkillAction(702, 1));
    EXPECT_TRUE(m->Tags.HasTag(88));
    // Adds action 703 if the skill does not have it yet. The second removal below relies on it
    // being there and looks it up without a fallback.
    k.w.hub().DoSkillAction(k.caster, m,
                            k.skill->GetAction(703) ? k.skill->GetAction(703) : k.skill->AddSkillAction(703, 1));
    EXPECT_TRUE(m->Tags.HasTag(88));  // counted: one removal per addition
    k.w.hub().DoSkillAction(k.caster, m, k.skill->GetAction(703));
    EXPECT_FALSE(m->Tags.HasTag(88));

    m->Prop->HP = Fix64(100);
    k.w.hub().DoSkillAction(k.caster, m, k.skill->AddSkillAction(704, 1));
    EXPECT_EQ(m->Prop->HP, Fix64(110));
    Hero* hero = k.w.battle().Hero;
    hero->Prop->Life = 5;
    // The same row heals a hero through Life instead of HP: 5 + 10 = 15.
    k.w.hub().DoSkillAction(k.caster, hero, k.skill->GetAction(704));
    EXPECT_EQ(hero->Prop->Life, 15);

    k.w.hub().DoSkillAction(k.caster, m, k.skill->AddSkillAction(705, 1));
    // Only x and z are compared, the two axes of the ground; the height is left open.
    EXPECT_EQ(k.caster->Prop->Pos().x, m->Prop->Pos().x);
    EXPECT_EQ(k.caster->Prop->Pos().z, m->Prop->Pos().z);

    fx->Lines.clear();
    // A point on the ground, so its second value becomes z: (2, 7) is recorded as 8192 and 28672.
    // FireEffect shows there without a target, even though the caster has since jumped elsewhere.
    k.skill->FirePos = FixVector2(Fix64(2), Fix64(7));
    k.w.hub().DoSkillAction(k.caster, nullptr, k.skill->AddSkillAction(706, 1));
    k.w.hub().DoSkillAction(k.caster, m, k.skill->AddSkillAction(707, 1));
    // One line per effect name, in row order, and "turned" for the row with Rotate. The effect on
    // the unit is raised by the monster's Head height, computed here from its properties so that
    // the test does not fix their values.
    const std::vector<std::string> expected = {
        "effect turned Effect a 8192 819 28672", "effect turned Effect b 8192 819 28672",
        "effect MinorEffect head " + std::to_string(m->Prop->Pos().x.RawValue()) + " " +
            std::to_string((m->Prop->Pos().y + m->Prop->Head).RawValue()) + " " +
            std::to_string(m->Prop->Pos().z.RawValue())};
    EXPECT_EQ(fx->Lines, expected);
}

}  // namespace
}  // namespace skilltest
