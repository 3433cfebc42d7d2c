#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "battle/sim/setup/UnitSpawnView.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/BuffAction.h"
#include "battle/skills/BuffManager.h"
#include "battle/skills/KnockbackBuff.h"
#include "tests/battle/sim/core/StateCallsHash.h"

namespace skilltest {
namespace {

BuffManager& Buffs(Unit* unit) { return static_cast<BuffManager&>(*unit->BuffManager); }

// A buff row of a rule and type; MaxOverlayCount 5.
table::BuffDefine& Row(SkillWorld& w, int32_t id, table::ReplaceRule rule, int32_t type, int32_t priority = 0) {
    table::BuffDefine& b = w.buff(id);
    b.ReplaceRule = rule;
    b.Type = type;
    b.ReplacePriority = priority;
    b.MaxOverlayCount = 5;
    return b;
}

// A side with one tower and one monster that does not walk.
struct BuffWorld {
    // The tower does not attack and the monster does not walk: only the buffs change them.
    explicit BuffWorld(const BattleSystems& systems = {}) : systems(systems) {
        w.monster(kMonster).MoveSpeed = Fix64();
        w.tower(kTower).NormalAttack = 0;
    }
    void Make() {
        w.Make(systems);
        tower = w.SpawnTower(kTower, 3, 3);
        monster = w.SpawnMonster(kMonster, 4, 5);
    }
    uint32_t Tick() { return w.battle().BattleTimer->Index(); }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) w.run->Step();
    }
    // The test keeps every buff it got, to read it after it left its manager's list.
    Buff* Add(Unit* unit, int32_t id, Fix64 duration = Fix64(10), int32_t level = 1, Fix64 rate = Fix64()) {
        return Keep(Buffs(unit).AddBuff(nullptr, id, duration, level, rate));
    }
    Buff* Keep(Buff* buff) {
        if (buff) held.push_back(buff->shared_from_this());
        return buff;
    }
    SkillWorld w;
    BattleSystems systems;
    Tower* tower = nullptr;
    Monster* monster = nullptr;
    std::vector<std::shared_ptr<Buff>> held;
};

TEST(BuffManager, ReplaceByPriority) {
    struct Case {
        int32_t oldPriority;
        int32_t newPriority;
        bool replaced;
    };
    for (const Case& c : {Case{5, 5, true}, Case{5, 6, true}, Case{5, 4, false}}) {
        BuffWorld b;
        Row(b.w, 1, table::ReplaceRule::Replace, 7, c.oldPriority).BuffArgs.Range = "1000";
        Row(b.w, 2, table::ReplaceRule::Replace, 7, c.newPriority).BuffArgs.Range = "2000";
        b.Make();
        Buff* old = b.Add(b.tower, 1);
        Buff* made = b.Add(b.tower, 2);
        EXPECT_EQ(old->IsDead, c.replaced) << c.newPriority;
        EXPECT_EQ(made != nullptr, c.replaced);
        // The replaced buff gave its range back; a refused request changed nothing.
        EXPECT_EQ(b.tower->Prop->RangeBuff(), c.replaced ? Fix64(20) : Fix64(10));
        EXPECT_EQ(Buffs(b.tower).buffs.size(), c.replaced ? 2u : 1u);
    }
}

TEST(BuffManager, OverlayAndResetTimeKeepTheFirstBuffsValues) {
    for (table::ReplaceRule rule : {table::ReplaceRule::Overlay, table::ReplaceRule::ResetTime}) {
        BuffWorld b;
        Row(b.w, 1, rule, 8).BuffArgs.Range = "1000";
        b.Make();
        Buff* first = b.Add(b.tower, 1, Fix64(2), 1, Fix64());
        b.Frames(3);
        Buff* again = b.Add(b.tower, 1, Fix64(10), 3, Fix64(50));
        ASSERT_EQ(again, first);
        EXPECT_EQ(first->Level, 1);
        EXPECT_EQ(first->rate, Fix64());
        EXPECT_EQ(first->initDuration, Fix64(2));
        // The end restarts from now at the first buff's own 2 s (30 frames).
        EXPECT_EQ(first->DestroyTimer->ExpireTick, b.Tick() + 30);
        EXPECT_EQ(first->OverlayCount(), rule == table::ReplaceRule::Overlay ? 2 : 1);
        EXPECT_EQ(b.tower->Prop->RangeBuff(), rule == table::ReplaceRule::Overlay ? Fix64(20) : Fix64(10));
    }
}

TEST(BuffManager, RulesCompareTypesOnlyAmongBuffsOfTheSameRule) {
    BuffWorld b;
    Row(b.w, 1, table::ReplaceRule::Replace, 9);
    Row(b.w, 2, table::ReplaceRule::Overlay, 9);
    b.Make();
    Buff* replace = b.Add(b.tower, 1);
    Buff* overlay = b.Add(b.tower, 2);
    EXPECT_NE(replace, overlay);
    EXPECT_FALSE(replace->IsDead);
    EXPECT_EQ(Buffs(b.tower).buffs.size(), 2u);
}

TEST(BuffManager, ImmuneTagsRefuseWithOneLineAndEndedBuffsStillCount) {
    BuffWorld b;
    Row(b.w, 1, table::ReplaceRule::Replace, 1).ImmuneTag = {18};
    Row(b.w, 2, table::ReplaceRule::Replace, 2).BuffTag = {18};
    Row(b.w, 3, table::ReplaceRule::Replace, 3);
    b.Make();
    Buff* shield = b.Add(b.monster, 1);
    const size_t before = b.w.log.size();
    EXPECT_EQ(b.Add(b.monster, 2), nullptr);
    std::vector<std::string> lines(b.w.log.begin() + static_cast<std::ptrdiff_t>(before), b.w.log.end());
    EXPECT_EQ(lines, std::vector<std::string>({"0 : u" + std::to_string(b.monster->Prop->ID) + " immuneBuff: 2"}));
    // A request without tags is never refused this way.
    EXPECT_NE(b.Add(b.monster, 3), nullptr);
    // Until the next update the ended buff still guards, and GetBuff still answers it.
    shield->Destroy();
    EXPECT_EQ(b.Add(b.monster, 2), nullptr);
    EXPECT_EQ(Buffs(b.monster).GetBuff(1), shield);
    b.Frames(1);
    EXPECT_EQ(Buffs(b.monster).GetBuff(1), nullptr);
    EXPECT_NE(b.Add(b.monster, 2), nullptr);
}

TEST(BuffManager, DurationsAndMissingRows) {
    BuffWorld b;
    Row(b.w, 1, table::ReplaceRule::Replace, 1).IsGood = false;
    Row(b.w, 2, table::ReplaceRule::Replace, 2).IsGood = true;
    b.Make();
    // No duration: an hour, scaled by the debuff time rate (here at its floor of -50).
    b.monster->Prop->debuffTimeRate = Fix64(-50);
    EXPECT_EQ(b.Add(b.monster, 1, Fix64())->initDuration, Fix64(1800));
    // Below the floor the floor holds; good buffs read the buff time rate.
    b.monster->Prop->buffTimeRate = Fix64(-90);
    EXPECT_EQ(b.Add(b.monster, 2, Fix64(4))->initDuration, Fix64(2));
    EXPECT_EQ(b.Add(b.monster, 999), nullptr);
}

TEST(Buff, StackingFlatAndStrengthenedNumbers) {
    BuffWorld b;
    table::BuffDefine& row = Row(b.w, 1, table::ReplaceRule::Overlay, 1);
    row.BuffArgs.Range = "1000";
    row.BuffArgs.MaxAttackPropRate = "500";
    b.Make();
    // Created with two more layers and one taken off: +2v; the flat number stays v throughout.
    Buff* buff = b.Add(b.tower, 1, Fix64(1));
    buff->AddOverlay();
    buff->AddOverlay();
    EXPECT_EQ(b.tower->Prop->RangeBuff(), Fix64(30));
    buff->SetOverlay(2);
    EXPECT_EQ(b.tower->Prop->RangeBuff(), Fix64(20));
    EXPECT_EQ(b.tower->Prop->MaxAttackPropRateBuff, Fix64(5));
    // The end (1 s after the last change) gives everything back.
    b.Frames(15);
    EXPECT_TRUE(buff->IsDead);
    EXPECT_EQ(b.tower->Prop->RangeBuff(), Fix64());
    EXPECT_EQ(b.tower->Prop->MaxAttackPropRateBuff, Fix64());
    // Rate 50: v is 1.5 times the value.
    Buff* strong = b.Add(b.tower, 1, Fix64(1), 1, Fix64(50));
    EXPECT_EQ(b.tower->Prop->RangeBuff(), Fix64(15));
    strong->Destroy();
    EXPECT_EQ(b.tower->Prop->RangeBuff(), Fix64());
}

TEST(Buff, LayerBounds) {
    struct Case {
        int32_t max;
        int32_t layers;
        const char* op;
        int32_t arg;
        int32_t expected;  // -1: destroyed
    };
    const Case cases[] = {
        {5, 5, "reduce", 0, 2}, {5, 1, "reduce", 0, -1}, {5, 4, "reduce", 3, 1}, {5, 2, "reduce", 9, -1},
        {4, 1, "set", 9, 4},    {4, 3, "set", 0, -1},    {4, 3, "set", -2, 3},   {0, 1, "set", 3, -1},
        {0, 1, "add", 2, 3},    {2, 2, "add", 1, 2},
    };
    for (const Case& c : cases) {
        BuffWorld b;
        Row(b.w, 1, table::ReplaceRule::Overlay, 1).MaxOverlayCount = c.max;
        b.Make();
        Buff* buff = b.Add(b.tower, 1);
        for (int32_t i = 1; i < c.layers; ++i) buff->AddOverlay();
        const std::string op = c.op;
        if (op == "reduce") buff->ReduceOverlay(c.arg);
        if (op == "set") buff->SetOverlay(c.arg);
        for (int32_t i = 0; op == "add" && i < c.arg; ++i) buff->AddOverlay();
        if (c.expected < 0) {
            EXPECT_TRUE(buff->IsDead) << op << " " << c.arg;
            // The end's node was taken off the wheel.
            EXPECT_FALSE(buff->DestroyTimer->Callback) << op;
        } else {
            EXPECT_FALSE(buff->IsDead) << op << " " << c.arg;
            EXPECT_EQ(buff->OverlayCount(), c.expected) << op << " " << c.arg;
        }
    }
}

TEST(Buff, TwoStunsFireStunCompleteOnce) {
    BuffWorld b;
    Row(b.w, 1, table::ReplaceRule::Replace, 1).BuffArgs.Stun = true;
    Row(b.w, 2, table::ReplaceRule::Replace, 2).BuffArgs.Stun = true;
    b.Make();
    int32_t changes = 0;
    b.monster->Fsm->OnStateChanged.Add([&](int32_t) { ++changes; });
    b.Add(b.monster, 1);
    b.Add(b.monster, 2);
    EXPECT_EQ(b.monster->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::Stun));
    EXPECT_EQ(b.monster->Prop->Stun, 2);
    Buffs(b.monster).RemoveBuffByID(1);
    EXPECT_EQ(b.monster->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::Stun));
    Buffs(b.monster).RemoveBuffByID(2);
    EXPECT_EQ(b.monster->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::MonsterRun));
    EXPECT_EQ(changes, 2);
    // A tower is stunned too.
    b.Add(b.tower, 1);
    EXPECT_EQ(b.tower->Fsm->CurrentState(), static_cast<int32_t>(TowerState::Stun));
}

TEST(BuffManager, RemovalByTagCountIdAndLayers) {
    BuffWorld b;
    for (int32_t id : {1, 2, 3}) {
        table::BuffDefine& r = Row(b.w, id, table::ReplaceRule::Replace, id);
        r.BuffTag = {30};
        r.BuffArgs.Range = "1000";
    }
    b.Make();
    std::vector<Buff*> buffs;
    for (int32_t id : {1, 2, 3}) buffs.push_back(b.Add(b.tower, id));
    // A frame first: the ends below come after the manager's last look at its list.
    b.Frames(1);
    EXPECT_EQ(b.tower->Tags.Tags.at(30), 3);
    Buffs(b.tower).RemoveBuff({30}, 1);
    EXPECT_FALSE(buffs[0]->IsDead);
    EXPECT_FALSE(buffs[1]->IsDead);
    EXPECT_TRUE(buffs[2]->IsDead);
    EXPECT_EQ(b.tower->Tags.Tags.at(30), 2);
    EXPECT_EQ(Buffs(b.tower).GetBuffByTag(30), buffs[2]);
    // The ended buff still counts: a count of 2 reaches only the middle one.
    Buffs(b.tower).RemoveBuff({30}, 2);
    EXPECT_TRUE(buffs[1]->IsDead);
    EXPECT_FALSE(buffs[0]->IsDead);
    // Halving one layer ends the live buff; the ended ones are reached too, with nothing to end.
    Buffs(b.tower).ReduceBuffLayer(30, 0);
    EXPECT_TRUE(buffs[0]->IsDead);
    EXPECT_EQ(b.tower->Prop->RangeBuff(), Fix64());
    b.Frames(1);
    EXPECT_TRUE(Buffs(b.tower).buffs.empty());
}

TEST(Buff, EndedLayersStillMoveNumbersAndADeadUnitKeepsItsBuffs) {
    BuffWorld b;
    table::BuffDefine& r = Row(b.w, 1, table::ReplaceRule::Overlay, 1);
    r.BuffTag = {31};
    r.BuffArgs.Range = "1000";
    b.Make();
    Buff* buff = b.Add(b.tower, 1);
    buff->AddOverlay();
    buff->AddOverlay();
    buff->Destroy();
    // Three layers gave back 3v; removing one layer of the ended buff takes v once more.
    Buffs(b.tower).ReduceBuffLayer(31, 1);
    EXPECT_EQ(b.tower->Prop->RangeBuff(), Fix64(-10));
    // On a dead unit nothing is undone, and the later end does nothing either.
    Buff* second = b.Add(b.monster, 1, Fix64(1));
    b.monster->IsDead = true;
    second->Destroy();
    EXPECT_FALSE(second->IsDead);
    b.Frames(20);
    EXPECT_FALSE(second->IsDead);
}

TEST(BuffAction, PoisonTicksEverySevenFramesTimesTheLayers) {
    BuffWorld b;
    table::BuffDefine& r = Row(b.w, 1, table::ReplaceRule::Overlay, 1);
    r.BuffArgs.PoisonDamage = "1000";
    r.BuffArgs.PoisonType = table::DamageType::Real;
    b.Make();
    const Fix64 full = b.monster->Prop->HP;
    Buff* poison = b.Add(b.monster, 1, Fix64(100));
    b.Frames(6);
    EXPECT_EQ(b.monster->Prop->HP, full);
    b.Frames(1);
    EXPECT_EQ(b.monster->Prop->HP, full - Fix64(10));
    // Two layers more between ticks count from the next tick on.
    poison->AddOverlay();
    poison->AddOverlay();
    b.Frames(7);
    EXPECT_EQ(b.monster->Prop->HP, full - Fix64(40));
    // After the end no tick deals damage.
    poison->Destroy();
    b.Frames(14);
    EXPECT_EQ(b.monster->Prop->HP, full - Fix64(40));

    // A soul-fire poison that kills announces it once; the tick after the kill stops at once.
    r.BuffTag = {42};
    BuffWorld c;
    c.w.buff(1) = r;
    c.Make();
    int32_t soulFire = 0;
    c.monster->OnDieWithSoulFire.Add([&] { ++soulFire; });
    c.monster->Prop->HP = Fix64(5);
    c.Add(c.monster, 1, Fix64(100));
    c.Frames(30);
    EXPECT_TRUE(c.monster->IsDead);
    EXPECT_EQ(soulFire, 1);
}

TEST(BuffAction, AttackPoisonDrawsTheSourcesAttackOnceAndNeedsASource) {
    BuffWorld b;
    table::BuffDefine& r = Row(b.w, 1, table::ReplaceRule::Replace, 1);
    r.BuffArgs.PoisonDamage = "100";
    r.BuffArgs.AttackPoisonDamage = "5000";
    r.BuffArgs.PoisonType = table::DamageType::Real;
    b.Make();
    b.w.Draws();
    Buff* withSource = b.Keep(Buffs(b.monster).AddBuff(b.tower, 1, Fix64(5), 1, Fix64()));
    EXPECT_EQ(b.w.Draws(), 1);
    ASSERT_EQ(withSource->buffActions.size(), 2u);
    // The source's attack (20 to 30) times 0.5.
    const Fix64 damage = static_cast<PoisonBuff&>(*withSource->buffActions[1]).damageValue;
    EXPECT_GE(damage, Fix64(10));
    EXPECT_LE(damage, Fix64(15));
    withSource->Destroy();
    Buff* without = b.Add(b.monster, 1);
    EXPECT_EQ(b.w.Draws(), 0);
    EXPECT_EQ(dynamic_cast<PoisonBuff*>(without->buffActions[1].get()), nullptr);
}

TEST(BuffAction, HealStopsForGoodAtFullHealth) {
    for (bool damagedFirst : {false, true}) {
        BuffWorld b;
        Row(b.w, 1, table::ReplaceRule::Replace, 1).BuffArgs.HealTower = "500";
        b.Make();
        if (damagedFirst) b.tower->ChangeHP(-Fix64(50));
        b.Add(b.tower, 1, Fix64(100));
        b.Frames(15);
        b.tower->ChangeHP(-Fix64(damagedFirst ? 0 : 50));
        b.Frames(30);
        // Damaged first: healed 5 at each of the three ticks; at full at the first tick: never.
        EXPECT_EQ(b.tower->Prop->Hp, Fix64(damagedFirst ? 65 : 50));
    }
}

TEST(BuffAction, SpeedEntryKeepsItsHighestLayersAndEqualEntriesEndOneByOne) {
    BuffWorld b;
    Row(b.w, 1, table::ReplaceRule::Overlay, 1).BuffArgs.Speed = "-2000";
    Row(b.w, 2, table::ReplaceRule::Overlay, 2).BuffArgs.Speed = "-2000";
    b.Make();
    std::vector<Fix64>& entries = b.monster->Prop->spdBuffs;
    Buff* slow = b.Add(b.monster, 1);
    const Fix64 r = Fix64(-20) / Fix64(100);
    EXPECT_EQ(entries, std::vector<Fix64>({r}));
    slow->AddOverlay();
    slow->AddOverlay();
    const Fix64 r3 = Buff::Times(r, 3);
    EXPECT_EQ(entries, std::vector<Fix64>({r3}));
    slow->SetOverlay(1);
    EXPECT_EQ(entries, std::vector<Fix64>({r3}));
    slow->Destroy();
    EXPECT_TRUE(entries.empty());
    Buff* a = b.Add(b.monster, 1);
    b.Add(b.monster, 2);
    EXPECT_EQ(entries, std::vector<Fix64>({r, r}));
    a->Destroy();
    EXPECT_EQ(entries, std::vector<Fix64>({r}));
}

TEST(Buff, RowsAUnitCannotCarryChangeNothing) {
    BuffWorld b;
    table::BuffDefine& r = Row(b.w, 1, table::ReplaceRule::Replace, 1);
    r.BuffArgs.Speed = "-2000";
    r.BuffArgs.Goback = true;
    r.BuffArgs.Knockback = "100";
    r.BuffArgs.Shield = "500";
    r.BuffArgs.HealTower = "100";
    b.Make();
    Buff* onTower = b.Add(b.tower, 1);
    // Five actions, of which only the tower heal has work; the monster and hero rows do nothing.
    EXPECT_EQ(onTower->buffActions.size(), 5u);
    EXPECT_NE(dynamic_cast<HealBuff*>(onTower->buffActions[0].get()), nullptr);
    onTower->Destroy();
    Buff* onMonster = b.Add(b.monster, 1);
    EXPECT_EQ(b.monster->Prop->goingBack, 1);
    EXPECT_EQ(b.w.battle().Hero->Prop->Shield, 0);
    onMonster->Destroy();
    EXPECT_EQ(b.monster->Prop->goingBack, 0);
}

TEST(BuffAction, KnockbackLandsOnTheCornerAndDrawsInOrder) {
    BuffWorld b;
    table::BuffDefine& r = Row(b.w, 1, table::ReplaceRule::Replace, 1);
    r.BuffArgs.Knockback = "1500";
    b.w.monster(kMonster).Way = 0;
    b.Make();
    Monster* m = b.w.SpawnMonster(kMonster, 2, 5);
    const Fix64 height = m->Prop->Pos().y;
    b.w.Draws();
    Buff* push = b.Add(m, 1, Fix64(10));
    // The first step is taken at once, 15 x 273 / 4096 of a cell.
    EXPECT_LT(m->Prop->Pos().x, Fix64(2));
    EXPECT_EQ(m->Prop->Knockback, Fix64(15));
    b.Frames(3);
    // On the road's first corner exactly, height as it was.
    EXPECT_EQ(m->Prop->Pos(), FixVector3(Fix64(0), height, Fix64(5)));
    EXPECT_EQ(b.w.Draws(), 0);
    push->Destroy();
    EXPECT_EQ(m->Prop->Knockback, Fix64());

    // A monster of road kind 3 draws the road offset, then x, then y for every new target.
    BuffWorld c;
    Row(c.w, 1, table::ReplaceRule::Replace, 1).BuffArgs.Knockback = "100";
    c.w.monster(kMonster2).Way = 3;
    c.w.config->Common[0].SpawnMonsterRandomGrid = {1, 3};
    c.Make();
    Monster* m3 = c.w.SpawnMonster(kMonster2, 10, 5);
    c.w.Draws();
    const size_t from = c.w.log.size();
    c.Add(m3, 1);
    std::vector<std::string> draws;
    for (size_t i = from; i < c.w.log.size(); ++i)
        if (c.w.log[i].find("battleRandom") != std::string::npos)
            draws.push_back(c.w.log[i].substr(c.w.log[i].find("next"), 5));
    EXPECT_EQ(draws, std::vector<std::string>({"next2", "next3", "next3"}));
}

TEST(BuffManager, ShownEffectsFollowTheBuffsAndTheSheepShape) {
    BattleSystems views;
    auto spawnViews = std::make_shared<UnitSpawnViewRecorder>();
    views.Views.UnitViews = spawnViews;
    BuffWorld b(views);
    table::ModelDefine sheep;
    sheep.Model = "sheep";
    b.w.config->Model.push_back(sheep);
    table::EffectDefine& burn = b.w.effect(1);
    burn.Type = 1;
    burn.Priority = 3;
    burn.EffectName = {"burn"};
    burn.AttachPos = {table::AttachPos::Head};
    burn.EffectColor = "ff0000ff";
    table::EffectDefine& weak = b.w.effect(2);
    weak.Type = 1;
    weak.Priority = 1;
    weak.EffectName = {"weak"};
    weak.AttachPos = {table::AttachPos::Foot};
    table::EffectDefine& stack = b.w.effect(3);
    stack.Type = 2;
    stack.OverlayNode = "layers";
    stack.ReplaceAnim = {"run", "walk", "stand"};
    stack.EffectName = {"a", "b"};
    stack.AttachPos = {table::AttachPos::Head};
    table::EffectDefine& wool = b.w.effect(4);
    wool.Type = 3;
    wool.Sheep = true;
    Row(b.w, 1, table::ReplaceRule::Replace, 1).effectID = 1;
    Row(b.w, 2, table::ReplaceRule::Replace, 2).effectID = 2;
    Row(b.w, 3, table::ReplaceRule::Overlay, 3).effectID = 3;
    Row(b.w, 4, table::ReplaceRule::Replace, 4).effectID = 4;
    b.Make();
    Monster* m = b.w.SpawnMonster(kMonster, 6, 5);
    std::vector<std::string>& lines = spawnViews->Lines;
    const auto last = [&lines](const std::string& what) {
        for (size_t i = lines.size(); i-- > 0;)
            if (lines[i].find(what) != std::string::npos) return lines[i];
        return std::string();
    };
    b.Add(m, 2);
    b.Add(m, 1);
    // The weaker effect of type 1 listed first stays: only a later one gives way.
    EXPECT_NE(last("effects").find("Foot:weak,Head:burn color ff0000ff"), std::string::npos) << last("effects");
    Buff* layers = b.Add(m, 3);
    b.Frames(1);
    layers->AddOverlay();
    b.Frames(1);
    // The layer change, a frame after the buff came, refreshes at the next update; the odd animation entry is ignored
    // and the effect whose lists differ in length shows no names.
    EXPECT_NE(last("effects").find("anim run>walk node layers=2"), std::string::npos) << last("effects");
    EXPECT_EQ(last("effects").find(":a"), std::string::npos);
    int32_t shapes = 0;
    b.w.battle().BattleEvent->ShapeChanged.Add([&](Monster*, bool) { ++shapes; });
    Buff* sheepBuff = b.Add(m, 4);
    EXPECT_TRUE(Buffs(m).IsSheep);
    EXPECT_NE(last("monster model").find("sheep"), std::string::npos);
    sheepBuff->Destroy();
    b.Frames(1);
    EXPECT_FALSE(Buffs(m).IsSheep);
    EXPECT_NE(last("monster model").find("goblin"), std::string::npos);
    EXPECT_EQ(shapes, 2);
}

// A manager's hash takes the fields around its buffs from tables for up to four buffs and walks a
// sheep's or a longer list: each count from none to six, as a sheep and not, hashes as the
// writer's calls do.
TEST(BuffManager, HashesEveryCountOfBuffsAsTheWritersCalls) {
    BuffWorld b;
    for (int32_t id = 1; id <= 6; ++id) Row(b.w, id, table::ReplaceRule::Replace, id);
    b.Make();
    BuffManager& buffs = Buffs(b.monster);
    for (int32_t id = 1; id <= 7; ++id) {
        for (bool sheep : {false, true}) {
            buffs.IsSheep = sheep;
            ExpectHashAsThroughCalls(buffs, std::to_string(buffs.buffs.size()) + (sheep ? " as a sheep" : ""));
        }
        buffs.IsSheep = false;
        if (id <= 6) {
            ASSERT_NE(b.Add(b.monster, id), nullptr);
        }
    }
    EXPECT_EQ(buffs.buffs.size(), 6u);
}

}  // namespace
}  // namespace skilltest
