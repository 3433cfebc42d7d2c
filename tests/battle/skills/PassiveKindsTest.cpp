/*
 * Checks the passive skill kinds one at a time, each in a small world of its own. A fixture writes
 * one skill row with one action row, the test shapes that action row, and Make then builds the
 * battle and starts a log of the hub's hits. From there a test gives the skill to a unit, sets it
 * off by calling its handler, raising an event or stepping frames, and reads back buff layers,
 * logged hits, hero life or the action's own fields. The dragon head and the tower aura need more
 * setup, so they wrap the basic fixture in fixtures of their own. Order matters throughout: rows
 * are written before the skill is created, and listeners are subscribed before the event they
 * should see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "PassiveFixture.h"
#include "base/Log.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/skills/Buff.h"

namespace skilltest {
namespace {

// These ids tie the rows together: skill 820 lists action 821, and most kinds name buff 3100 in
// their arguments. The action id also ends several of the log texts checked below.
constexpr int32_t kKindsPassive = 820;
constexpr int32_t kKindsAction = 821;
constexpr int32_t kBuff = 3100;

// The layers of a unit's live buff of a row, 0 without one.
int32_t Layers(Unit* unit, int32_t buffID) {
    // Buffs marked dead may still be in the list, so they are skipped; a removal therefore shows
    // as 0 without waiting for a frame. The first live match decides.
    for (BuffBase* b : unit->BuffManager->Buffs())
        if (!b->IsDead && b->buffDefine && b->buffDefine->id == buffID) return static_cast<Buff*>(b)->OverlayCount();
    return 0;
}

// One passive skill of one action of a kind; the test shapes the row before Make.
struct OneKind {
    OneKind(table::SkillAction kind, table::PassiveTriggerTime trigger = table::PassiveTriggerTime::None) : rows(w) {
        rows.Skill(kKindsPassive, {kKindsAction});
        // The row starts with the defaults of PassiveRows::Action: all monsters as targets, 7 as
        // first argument and Real damage as second. A test that leaves an argument alone runs with
        // these.
        row = &rows.Action(kKindsAction, trigger, kind);
        rows.StackingBuff(kBuff, 100);
    }
    void Make(const BattleSystems& systems = {}) {
        w.Make(systems);
        // The log subscribes to the battle's events, so it can only be made once Make has built
        // the battle.
        hits = std::make_unique<HitLog>(w.battle());
    }
    template <class Kind>
    Kind* Add(Unit* owner) {
        // Null means either that the skill was not given or that the action has another class, so
        // one null check in the test covers both.
        PassiveSkill* skill = AddPassive(owner, kKindsPassive);
        return skill ? dynamic_cast<Kind*>(skill->GetAction(kKindsAction)) : nullptr;
    }
    // Declaration order counts here: rows keeps a reference to w and is built from it, and hits,
    // declared last, drops its subscription before the world it listens to goes away.
    SkillWorld w;
    PassiveRows rows;
    table::PassiveSkillActionDefine* row = nullptr;
    std::unique_ptr<HitLog> hits;
};

TEST(PassiveKinds, TheFactoryMakesEachKindsClassAndOnlySomeRaiseTheInitEvent) {
    using K = table::SkillAction;
    struct Case {
        K kind;
        bool inited;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        bool (*is)(PassiveSkillAction*);
    };
    // The plain Damage kind compares typeid instead of casting: a dynamic_cast to
    // PassiveSkillAction would also succeed for the derived kinds and prove nothing.
    const Case cases[] = {
        {K::DamageSlow, true, [](PassiveSkillAction* a) { return dynamic_cast<DamageSlowSkill*>(a) != nullptr; }},
        {K::Alert, true, [](PassiveSkillAction* a) { return dynamic_cast<AlertSkill*>(a) != nullptr; }},
        {K::Train, true, [](PassiveSkillAction* a) { return dynamic_cast<TrainSkill*>(a) != nullptr; }},
        {K::CoolBlood, true, [](PassiveSkillAction* a) { return dynamic_cast<CoolBloodSkill*>(a) != nullptr; }},
        {K::SupportTowerBuff, true, [](PassiveSkillAction* a) { return dynamic_cast<TowerBuffSkill*>(a) != nullptr; }},
        {K::LifeProtect, true, [](PassiveSkillAction* a) { return dynamic_cast<LifeProtect*>(a) != nullptr; }},
        {K::MoreKilling, false, [](PassiveSkillAction* a) { return dynamic_cast<MoreKilling*>(a) != nullptr; }},
        {K::SoulDoor, false, [](PassiveSkillAction* a) { return dynamic_cast<SoulDoor*>(a) != nullptr; }},
        {K::SoulBalance, false, [](PassiveSkillAction* a) { return dynamic_cast<SoulBalance*>(a) != nullptr; }},
        {K::Fervor, true, [](PassiveSkillAction* a) { return dynamic_cast<Fervor*>(a) != nullptr; }},
        {K::Zyryw, true, [](PassiveSkillAction* a) { return dynamic_cast<Zyryw*>(a) != nullptr; }},
        {K::DragonHead, false, [](PassiveSkillAction* a) { return dynamic_cast<DragonHead*>(a) != nullptr; }},
        {K::Damage, true, [](PassiveSkillAction* a) { return typeid(*a) == typeid(PassiveSkillAction); }},
    };
    for (const Case& c : cases) {
        OneKind k(c.kind);
        k.Make();
        std::vector<BaseSkillAction*> inited;
        // Subscribed before the skill is added, since the event is raised while the action is
        // being set up. The list counts the raises, so a kind that raised it twice would fail as
        // well.
        base::Subscription s =
            k.w.battle().BattleEvent->SkillActionInited.Subscribe([&](BaseSkillAction* a) { inited.push_back(a); });
        Monster* owner = k.w.SpawnMonster(kMonster, 2, 6);
        PassiveSkill* skill = AddPassive(owner, kKindsPassive);
        ASSERT_NE(skill, nullptr);
        PassiveSkillAction* action = skill->GetAction(kKindsAction);
        EXPECT_TRUE(c.is(action)) << static_cast<int32_t>(c.kind);
        EXPECT_EQ(inited.size(), c.inited ? 1u : 0u) << static_cast<int32_t>(c.kind);
        // The hub does nothing for the kinds with classes of their own.
        EXPECT_TRUE(k.w.hub().DoSkillAction(owner, owner, action));
    }
}

// ---- attack and kill kinds -----------------------------------------------------------------------

TEST(PassiveKinds, DamageSlowAddsTheSlowedShareOfTheHit) {
    OneKind k(table::SkillAction::DamageSlow, table::PassiveTriggerTime::OnNormalAttackLand);
    // One percent of the hit for each percent of slow; this replaces the default 7.
    k.row->ActionArgs1 = {Fix64(1)};
    k.Make();
    Tower* tower = k.w.SpawnTower(kTower, 2, 2);
    Monster* m = k.w.SpawnMonster(kMonster, 2, 6);
    auto* action = k.Add<DamageSlowSkill>(tower);
    ASSERT_NE(action, nullptr);
    // The slow is measured against the panel speed: (2 - 1.5) / 2 = 25 %. Raw values have 4096 to
    // the unit, so 6144 is 1.5.
    m->Prop->PanelMoveSpd = Fix64(2);
    m->Prop->MoveSpd = Fix64::FromRaw(6144);  // 1.5: slowed by 25 %
    // Draws counts since its previous call, so this call discards the draws made by the setup.
    k.w.Draws();
    // The handler is called directly, which fixes the hit at exactly 200 and keeps the tower's own
    // attack and its draws out of the count.
    action->OnNormalAttackLand(m, Fix64(200));
    // 200 x 1 / 100 x 25, of the tower's normal damage type (Physic: one ignore draw).
    ASSERT_EQ(k.hits->hits.size(), 1u);
    EXPECT_EQ(k.hits->hits[0].value, Fix64(50));
    EXPECT_EQ(k.hits->hits[0].type, table::DamageType::Physic);
    EXPECT_EQ(k.w.Draws(), 1);
    // At its panel speed the monster is not slowed: nothing, no draw.
    m->Prop->MoveSpd = Fix64(2);
    action->OnNormalAttackLand(m, Fix64(200));
    EXPECT_EQ(k.hits->hits.size(), 1u);
    EXPECT_EQ(k.w.Draws(), 0);
}

TEST(PassiveKinds, FervorGrowsOnTheSameTargetAndEndsOnAnother) {
    OneKind k(table::SkillAction::Fervor, table::PassiveTriggerTime::OnNormalAttackLand);
    k.row->ActionArgs1 = {Fix64(kBuff)};
    k.row->ActionArgs2 = {Fix64(100)};
    k.Make();
    Tower* tower = k.w.SpawnTower(kTower, 2, 2);
    Monster* a = k.w.SpawnMonster(kMonster, 2, 6);
    Monster* b = k.w.SpawnMonster(kMonster, 4, 6);
    auto* fervor = k.Add<Fervor>(tower);
    ASSERT_NE(fervor, nullptr);
    std::vector<int32_t> layers;
    // The order covers a first hit, two repeats, a change of target and a repeat on the new one.
    // The change only clears the buff; the first layer for b comes with its second hit.
    for (Monster* target : {a, a, a, b, b}) {
        fervor->OnNormalAttackLand(target, Fix64(10));
        layers.push_back(Layers(tower, kBuff));
    }
    // Nothing on the first hit, a layer on each repeat, removal on a new target.
    EXPECT_EQ(layers, (std::vector<int32_t>{0, 1, 2, 0, 1}));
    // The remembered target moves on with the change, otherwise the second hit on b would count as
    // another new target.
    EXPECT_EQ(fervor->oldTarget, b);
}

TEST(PassiveKinds, TrainAndMoreKillingCountTheirTriggers) {
    // Train with A3 = 3: a buff on the 3rd, 4th, 5th ... trigger.
    OneKind train(table::SkillAction::Train, table::PassiveTriggerTime::OnHealTower);
    train.row->ActionArgs1 = {Fix64(kBuff)};
    train.row->ActionArgs2 = {Fix64(100)};
    train.row->ActionArgs3 = {Fix64(3)};
    train.Make();
    // A bare tower has no normal attack, so nothing but the dispatched triggers can move the
    // count.
    Tower* t = train.w.SpawnTower(kBareTower, 2, 2);
    ASSERT_NE(train.Add<TrainSkill>(t), nullptr);
    std::vector<int32_t> layers;
    for (int32_t i = 0; i < 5; ++i) {
        // Goes through the unit's heal event rather than the handler, so the row's OnHealTower
        // trigger is tested too.
        t->DispathHeal();
        layers.push_back(Layers(t, kBuff));
    }
    EXPECT_EQ(layers, (std::vector<int32_t>{0, 0, 1, 2, 3}));

    // MoreKilling with A1 = 5: a buff on the 5th, 10th, 15th ... kill, counting on after the
    // skill is destroyed.
    OneKind kills(table::SkillAction::MoreKilling);
    kills.row->ActionArgs1 = {Fix64(5)};
    kills.row->ActionArgs2 = {Fix64(kBuff)};
    kills.row->ActionArgs3 = {Fix64(100)};
    kills.Make();
    Tower* k = kills.w.SpawnTower(kBareTower, 2, 2);
    // This one monster is reported as killed fifteen times without the hub killing it: the count
    // follows the dispatched event, not real deaths.
    Monster* m = kills.w.SpawnMonster(kMonster, 2, 6);
    auto* more = kills.Add<MoreKilling>(k);
    ASSERT_NE(more, nullptr);
    layers.clear();
    for (int32_t i = 1; i <= 15; ++i) {
        // Removed after the 10th kill, so the third layer at the 15th can only come from a
        // subscription that outlived the skill.
        if (i == 11) k->RemovePassiveSkill(kKindsPassive);
        k->DispatchKill(m);
        // Samples just before and on each fifth kill: 4, 5, 9, 10, 14 and 15. A buff that came one
        // kill early or late would change the list.
        if (i % 5 == 4 || i % 5 == 0) layers.push_back(Layers(k, kBuff));
    }
    EXPECT_EQ(layers, (std::vector<int32_t>{0, 1, 1, 2, 2, 3}));
    // The counter starts again at each buff, so it is 0 after the 15th kill. The read needs the
    // action object to outlive RemovePassiveSkill.
    EXPECT_EQ(more->killCnt, 0);
}

TEST(PassiveKinds, CoolBloodBuffsOnAKillingBlowOnly) {
    OneKind k(table::SkillAction::CoolBlood, table::PassiveTriggerTime::OnNormalAttackLand);
    k.row->ActionArgs1 = {Fix64(kBuff), Fix64(1)};  // element 0 whatever the level
    k.row->ActionArgs2 = {Fix64(100)};
    k.Make();
    Tower* tower = k.w.SpawnTower(kTower, 2, 2);
    Monster* m = k.w.SpawnMonster(kMonster, 2, 6);
    // Given at level 2, which Add cannot do. If the action picked its argument by level it would
    // look for buff 1 and the layer check at the end would fail.
    auto* cool = dynamic_cast<CoolBloodSkill*>(AddPassive(tower, kKindsPassive, 2)->GetAction(kKindsAction));
    ASSERT_NE(cool, nullptr);
    cool->OnNormalAttackLand(m, Fix64(10));
    EXPECT_EQ(Layers(tower, kBuff), 0);
    // The monster has to be dead before the hit lands: the same call with the same damage gave
    // nothing while it was alive.
    k.w.hub().Kill(m, true);
    cool->OnNormalAttackLand(m, Fix64(10));
    EXPECT_EQ(Layers(tower, kBuff), 1);
}

// Skill starts fill the charges; each normal attack spends one and shows the effect numbered with
// the count before spending; with none left nothing is shown.
TEST(PassiveKinds, ZyrywChargesAndSpends) {
    OneKind k(table::SkillAction::Zyryw);
    k.row->ActionArgs1 = {Fix64(kBuff)};
    // Lowers the cap of the buff from the fixture's 100 to 3, which is the number of charges a
    // skill start then gives.
    k.rows.StackingBuff(kBuff, 3);
    k.w.skill(900).cd = Fix64(5);
    auto fx = std::make_shared<BattleFxRecorder>();
    BattleSystems systems;
    // The recorder has to be handed over with the systems that Make builds the battle from.
    systems.Views.Fx = fx;
    k.Make(systems);
    Tower* tower = k.w.SpawnTower(kTower, 2, 2);
    auto* skill = dynamic_cast<ActiveSkill*>(tower->AddActiveSkill(900, 1, false));
    auto* attack = dynamic_cast<NormalAttack*>(tower->NormalAttack);
    ASSERT_TRUE(skill && attack);
    ASSERT_NE(k.Add<Zyryw>(tower), nullptr);
    const auto shown = [&] {
        std::vector<std::string> names;
        // The rfind at position 0 is a test for the prefix. "effect Effect " is 14 characters
        // long, so the name starts at index 14 and runs to the next space.
        for (const std::string& line : fx->Lines)
            if (line.rfind("effect Effect guanyuslfx", 0) == 0)
                names.push_back(line.substr(14, line.find(' ', 14) - 14));
        return names;
    };
    attack->OnNormalAttackStart.Raise();
    EXPECT_TRUE(shown().empty());
    skill->OnSkillStart.Raise();
    EXPECT_EQ(Layers(tower, kBuff), 3);
    // Four attacks against three charges: they show 3, 2 and 1, and the last finds nothing to
    // spend and adds no line.
    for (int32_t i = 0; i < 4; ++i) {
        attack->OnNormalAttackStart.Raise();
        Steps(k.w, 1);
    }
    EXPECT_EQ(shown(), (std::vector<std::string>{"guanyuslfx3", "guanyuslfx2", "guanyuslfx1"}));
    EXPECT_EQ(Layers(tower, kBuff), 0);
    // A start refills from empty too, not only the first time.
    skill->OnSkillStart.Raise();
    EXPECT_EQ(Layers(tower, kBuff), 3);
}

TEST(PassiveKinds, KindsOnAUnitTheyDoNotFitDoNothingAndLog) {
    using K = table::SkillAction;
    struct Case {
        K kind;
        const char* log;
        // Gives the passive to a tower and sets it off.
        std::function<void(OneKind&, Tower*)> run;
    };
    const Case cases[] = {
        {K::DamageSlow, "damage slow on a unit that is not a monster: 821",
         [](OneKind& k, Tower* t) {
             // The hit is reported on a second tower, the case the action has to refuse; nothing
             // may reach the hit log although 200 damage was passed in.
             k.Add<DamageSlowSkill>(t)->OnNormalAttackLand(k.w.SpawnTower(kTower, 4, 2), Fix64(200));
         }},
        {K::DragonHead, "dragon head on a unit that is not a monster: 821",
         [](OneKind& k, Tower* t) { k.Add<DragonHead>(t); }},
        // Buff 3999 has no row: the buff manager refuses it.
        {K::Zyryw, "zyryw buff not given: 3999",
         [](OneKind& k, Tower* t) {
             auto* skill = dynamic_cast<ActiveSkill*>(t->AddActiveSkill(900, 1, false));
             k.Add<Zyryw>(t);
             skill->OnSkillStart.Raise();
             dynamic_cast<NormalAttack*>(t->NormalAttack)->OnNormalAttackStart.Raise();  // nothing to spend
         }},
    };
    for (const Case& c : cases) {
        OneKind k(c.kind);
        // One argument list serves the three cases: zyryw reads 3999 as its buff id, while the
        // dragon head takes the entries as the monsters to spawn.
        k.row->ActionArgs1 = {Fix64(3999), Fix64(kMonster2), Fix64(kMonster2)};
        k.w.skill(900).cd = Fix64(5);
        k.Make();
        Tower* tower = k.w.SpawnTower(kTower, 2, 2);
        const size_t monsters = k.w.battle().Monsters.size();
        base::LogCapture log;
        c.run(k, tower);
        // Long enough for segments to appear if the head were accepted: in the dragon tests below
        // they come at frames 10, 20 and 30.
        Steps(k.w, 30);
        EXPECT_TRUE(log.Contains(c.log)) << static_cast<int32_t>(c.kind);
        EXPECT_TRUE(k.hits->hits.empty()) << static_cast<int32_t>(c.kind);
        EXPECT_EQ(k.w.battle().Monsters.size(), monsters) << static_cast<int32_t>(c.kind);
        EXPECT_EQ(Layers(tower, 3999), 0) << static_cast<int32_t>(c.kind);
        EXPECT_EQ(k.w.battle().FrameErrors(), 0) << static_cast<int32_t>(c.kind);
    }
}

// ---- hero-life kinds -----------------------------------------------------------------------------

TEST(PassiveKinds, LifeProtectTopsTheLifeUpAtItsThreshold) {
    OneKind k(table::SkillAction::LifeProtect);
    k.row->ActionArgs1 = {Fix64(3)};
    k.row->ActionArgs2 = {Fix64(5)};
    k.Make();
    Hero* hero = k.w.battle().Hero;
    ASSERT_NE(hero, nullptr);
    // The numbers in the steps below depend on a maximum of 20.
    ASSERT_EQ(hero->Prop->MaxLife, 20);
    Tower* tower = k.w.SpawnTower(kBareTower, 2, 2);
    PassiveSkill* skill = AddPassive(tower, kKindsPassive);
    struct Step {
        int32_t change;
        int32_t life;
    };
    // At 3 or less 5 is added, never above the maximum.
    const Step steps[] = {{-17, 8}, {-6, 7}, {-3, 4}, {100, 20}, {-19, 6}};
    for (const Step& s : steps) {
        hero->ChangeLife(s.change, true);
        EXPECT_EQ(hero->Prop->Life, s.life) << s.change;
    }
    // At 0 the loss was decided before the event: the added life does not undo it.
    int32_t lost = 0;
    base::Subscription over = k.w.battle().BattleEvent->GameOver.Subscribe([&](bool won) { lost += won ? 0 : 1; });
    // From 6 the life drops to 0 and the skill adds 5, yet the game over has been raised exactly
    // once.
    hero->ChangeLife(-100, true);
    EXPECT_EQ(hero->Prop->Life, 5);
    EXPECT_EQ(lost, 1);
    // Dead through its skill, it stays subscribed and changes nothing.
    skill->RemoveSkillAction(kKindsAction);
    // 5 - 3 = 2 is under the threshold, so a live action would have raised it to 7.
    hero->ChangeLife(-3, true);
    EXPECT_EQ(hero->Prop->Life, 2);
}

TEST(PassiveKinds, LifeProtectsAdditionPastThe32BitRangeWrapsBeforeTheClamp) {
    OneKind k(table::SkillAction::LifeProtect);
    k.row->ActionArgs1 = {Fix64(3)};
    // The largest 32-bit value, so any life above 0 pushes the sum out of range: 3 + 2147483647
    // becomes -2147483646.
    k.row->ActionArgs2 = {Fix64(2147483647)};
    k.Make();
    Hero* hero = k.w.battle().Hero;
    ASSERT_NE(hero, nullptr);
    AddPassive(k.w.SpawnTower(kBareTower, 2, 2), kKindsPassive);
    hero->ChangeLife(-17, true);  // 3 + 2147483647 wraps negative, then the clamp gives 0
    EXPECT_EQ(hero->Prop->Life, 0);
}

TEST(PassiveKinds, SoulBalanceGivesOneLayerPerMissingLife) {
    OneKind k(table::SkillAction::SoulBalance);
    k.row->ActionArgs1 = {Fix64(kBuff)};
    k.Make();
    Hero* hero = k.w.battle().Hero;
    Tower* tower = k.w.SpawnTower(kBareTower, 2, 2);
    // The life is lost before the skill exists, so the three layers show that the kind counts once
    // when it is added and not only on later changes.
    hero->ChangeLife(-3, true);
    ASSERT_NE(k.Add<SoulBalance>(tower), nullptr);
    EXPECT_EQ(Layers(tower, kBuff), 3);
    // At full life nothing changes: the last count stays.
    hero->ChangeLife(3, true);
    EXPECT_EQ(Layers(tower, kBuff), 3);
    hero->ChangeLife(-5, true);
    // The count is brought up to the missing life, not added to: 3 layers become 5, not 8.
    EXPECT_EQ(Layers(tower, kBuff), 5);

    // A side without a hero: nothing to balance, logged.
    OneKind none(table::SkillAction::SoulBalance);
    none.row->ActionArgs1 = {Fix64(kBuff)};
    // Must be set before Make, which then builds the side with no hero.
    none.w.info->hero.ID = 0;
    none.Make();
    ASSERT_EQ(none.w.battle().Hero, nullptr);
    Tower* t = none.w.SpawnTower(kBareTower, 2, 2);
    base::LogCapture log;
    ASSERT_NE(none.Add<SoulBalance>(t), nullptr);
    EXPECT_TRUE(log.Contains("soul balance without a hero"));
    EXPECT_EQ(Layers(t, kBuff), 0);
}

// ---- area watchers -------------------------------------------------------------------------------

TEST(PassiveKinds, AlertGivesOneBuffPerTickAndRunsItsSecondAction) {
    constexpr int32_t kSecond = 825;
    OneKind k(table::SkillAction::Alert, table::PassiveTriggerTime::OnUpdate);
    // One second is 15 logic frames, which is why each tick below steps 15.
    k.row->UpdateInterval = Fix64(1);
    k.row->TargetArgs = Area("300", "12", 1000, table::TargetRule::All);
    k.row->ActionArgs1 = {Fix64(kBuff)};
    k.row->ActionArgs2 = {Fix64(100)};
    k.row->ActionArgs3 = {Fix64(kSecond)};
    k.rows.Skill(826, {kSecond});
    // With trigger None this action does not run by itself, so its hits of 7 come only from the
    // alert. It keeps the default search over all monsters, whatever the alert's own area holds.
    k.rows.Action(kSecond, table::PassiveTriggerTime::None);
    k.Make();
    Tower* tower = k.w.SpawnTower(kBareTower, 2, 2);
    // Given before the alert, so that the second action is already on the tower when the alert
    // first ticks.
    AddPassive(tower, 826);
    auto* alert = k.Add<AlertSkill>(tower);  // the first tick runs now: nobody inside
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->InRange.empty());
    Monster* a = k.w.SpawnMonster(kMonster, 2, 3);
    Monster* b = k.w.SpawnMonster(kMonster, 3, 2);
    // Paused monsters do not walk, so only the positions set by the test decide who is inside.
    a->IsPause = b->IsPause = true;
    struct Tick {
        FixVector3 aPos;
        int32_t layers;
        size_t inRange;
    };
    const FixVector3 inside = a->Prop->Pos();
    const FixVector3 outside(Fix64(15), inside.y, Fix64(10));
    // Two enter together: one buff. They stay: nothing more. One leaves, then comes back: a buff.
    const Tick ticks[] = {{inside, 1, 2}, {inside, 1, 2}, {outside, 1, 1}, {inside, 2, 2}};
    for (const Tick& t : ticks) {
        a->Prop->Pos(t.aPos);
        const size_t before = k.hits->hits.size();
        Steps(k.w, 15);
        EXPECT_EQ(Layers(tower, kBuff), t.layers);
        EXPECT_EQ(alert->InRange.size(), t.inRange);
        // The second action ran once, on everybody inside its own search (every monster).
        EXPECT_EQ(k.hits->hits.size() - before, 2u);
    }
    // An empty area: no second action, and the list empties.
    a->Prop->Pos(outside);
    b->Prop->Pos(outside);
    const size_t before = k.hits->hits.size();
    Steps(k.w, 15);
    EXPECT_TRUE(alert->InRange.empty());
    EXPECT_EQ(k.hits->hits.size(), before);
}

TEST(PassiveKinds, SoulDoorPoisonsGathersAndReleases) {
    OneKind k(table::SkillAction::SoulDoor);
    k.row->TargetArgs = Area("400", "12", 1000, table::TargetRule::All);
    // Narrows the area search to monsters carrying tag 7; it decides both who is poisoned and
    // whose death counts.
    k.row->TargetArgs.Tags = "7";
    k.row->ActionArgs1 = {Fix64(10)};
    // Damage for each gathered soul at the release: 4 souls x 50 = 200.
    k.row->ActionArgs2 = {Fix64(50)};
    // Only this row gets tag 7. 12 stays in the list because the search asks for it as the team.
    k.w.monster(kMonster).Tag = {12, 7};
    auto fx = std::make_shared<BattleFxRecorder>();
    BattleSystems systems;
    systems.Views.Fx = fx;
    k.Make(systems);
    Tower* tower = k.w.SpawnTower(kBareTower, 2, 2);
    Monster* victim = k.w.SpawnMonster(kMonster, 2, 3);
    victim->IsPause = true;
    const int32_t start = k.w.battle().Frame();
    auto* door = k.Add<SoulDoor>(tower);
    ASSERT_NE(door, nullptr);
    // 31 frames take in the ticks at 0, 15 and 30; the one at 0 runs as the skill is added.
    Steps(k.w, 31);
    std::vector<int32_t> poison;
    for (int32_t f : k.hits->FramesOf(Fix64(10))) poison.push_back(f - start);
    EXPECT_EQ(poison, (std::vector<int32_t>{0, 15, 30}));

    struct Death {
        int32_t row;
        int32_t x, y;
        int32_t souls;
    };
    // Four matching monsters inside; one inside without the tag; one matching outside.
    const Death deaths[] = {{kMonster, 3, 2, 1}, {kMonster, 1, 2, 2},  {kMonster, 2, 1, 3},
                            {kMonster, 3, 3, 4}, {kMonster2, 3, 2, 4}, {kMonster, 12, 9, 4}};
    // No frame is stepped in this loop, so no poison tick falls between the deaths and the victim
    // stays the only living monster inside.
    for (const Death& d : deaths) {
        Monster* m = k.w.SpawnMonster(d.row, d.x, d.y);
        k.w.hub().Kill(m, true);
        EXPECT_EQ(door->soulCount, d.souls) << d.x << "," << d.y;
    }
    // The owner's death sets the release off: a single hit with the full sum, not one hit per
    // soul.
    k.w.hub().Kill(static_cast<Unit*>(tower));
    ASSERT_EQ(k.hits->CountOf(Fix64(200)), 1u);
    EXPECT_EQ(k.hits->hits.back().target, victim->Prop->ID);
    EXPECT_EQ(k.hits->hits.back().type, table::DamageType::Magic);
    size_t souls = 0, abyss = 0;
    for (const std::string& line : fx->Lines) {
        souls += line.rfind("effect MinorEffect soul1", 0) == 0;
        abyss += line.rfind("effect MinorEffect abyss2", 0) == 0;
    }
    EXPECT_EQ(souls, 4u);
    EXPECT_EQ(abyss, 1u);
    // The owner is dead: no more poison.
    Steps(k.w, 20);
    EXPECT_EQ(k.hits->CountOf(Fix64(10)), 3u);
}

// ---- the dragon head -----------------------------------------------------------------------------

struct Dragon {
    static constexpr int32_t kHead = 12;
    explicit Dragon(bool paused = false) : k(table::SkillAction::DragonHead) {
        // Three segments, all of a row other than the head's, so that the spawn listener can tell
        // them apart.
        k.row->ActionArgs1 = {Fix64(kMonster2), Fix64(kMonster2), Fix64(kMonster2)};
        table::MonsterDefine& head = k.w.monster(kHead);
        head = k.w.monster(kMonster);
        // The copy above also overwrote the id, so it has to be set back.
        head.id = kHead;
        head.MoveSpeed = Fix64::FromRaw(6144);  // 1.5
        // 17 and 33 are the tags the head loses when its protection ends.
        head.Tag = {12, 17, 33};
        head.Way = 1;
        // Normally the skill comes with the monster's row. For a paused head it is added by hand
        // after the pause, so that the head cannot take a step first.
        if (!paused) head.PassiveSkill = {kKindsPassive};
        k.Make();
        // Subscribed before the head is spawned. The position is kept at the moment of the event
        // because segments move afterwards. The listener captures this, so a Dragon must stay
        // where it was built.
        sub = k.w.battle().BattleEvent->MonsterSpawn.Subscribe([this](Monster* m) {
            if (m->Prop->MonsterDefine->id != kMonster2) return;
            spawned.push_back(m);
            at.push_back(BattleFunc::ToFixVector2(m->Prop->Pos()));
        });
        start = k.w.battle().Frame();
        headUnit = k.w.SpawnMonster(kHead, 0, 5);
        if (paused) {
            headUnit->IsPause = true;
            AddPassive(headUnit, kKindsPassive);
        }
        action = dynamic_cast<DragonHead*>(headUnit->PassiveSkills.at(0)->PassiveSkillActions.at(0).get());
    }
    OneKind k;
    int32_t start = 0;
    Monster* headUnit = nullptr;
    DragonHead* action = nullptr;
    std::vector<Monster*> spawned;
    // Where each segment appeared.
    std::vector<FixVector2> at;
    base::Subscription sub;
};

TEST(PassiveKinds, DragonSegmentsComeTenFramesApartAndFollowThePath) {
    Dragon d;
    ASSERT_NE(d.action, nullptr);
    EXPECT_EQ(d.action->spawnSpaceTime, Fix64::One / Fix64::FromRaw(6144));
    // At speed 1.5 one unit of path takes 1 / 1.5 = 0.667 seconds, which is 10 frames at 15 a
    // second.
    EXPECT_EQ(d.action->spaceCnt, 10);
    std::vector<int32_t> frames;
    // 45 frames would also show a fourth segment at 40, if one came.
    for (int32_t i = 0; i < 45; ++i) {
        const size_t before = d.spawned.size();
        Steps(d.k.w, 1);
        if (d.spawned.size() > before) frames.push_back(d.k.w.battle().Frame() - d.start);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{10, 20, 30}));
    ASSERT_EQ(d.action->monsters.size(), 3u);
    EXPECT_TRUE(d.action->spawnAllMonsters);
    // Each segment appeared at the first recorded point.
    for (const FixVector2& p : d.at) EXPECT_TRUE(p == BattleFunc::ToFixVector2(d.action->moveTrace[0]));
    EXPECT_GE(d.action->moveTrace.size(), 10u);

    // Each segment settles i x spaceCnt points behind the head (one more while it catches up).
    Steps(d.k.w, 40);
    const int64_t n = static_cast<int64_t>(d.action->moveTrace.size());
    for (size_t i = 1; i <= d.action->monsters.size(); ++i) {
        // Stays -1 if the segment has no entry; the distance then comes out as the whole trace
        // plus one.
        int32_t idx = -1;
        for (const auto& entry : d.action->monsterTraceIndex)
            if (entry.first == d.action->monsters[i - 1]) idx = entry.second;
        // The third segment, for example, has to be 30 or 31 points behind the end of the trace.
        const int64_t spacing = 10 * static_cast<int64_t>(i);
        EXPECT_GE(n - idx, spacing) << i;
        EXPECT_LE(n - idx, spacing + 1) << i;
    }
    // A slow on the head does not last: the row's speed (or a stop for the tail) every frame.
    d.headUnit->Prop->MoveSpd = Fix64::FromRaw(2048);
    Steps(d.k.w, 1);
    EXPECT_TRUE(d.headUnit->Prop->MoveSpd == Fix64::FromRaw(6144) || d.headUnit->Prop->MoveSpd == Fix64::Zero);

    // Two segments alive keep the head protected; one left (after all spawned) ends it.
    EXPECT_TRUE(d.headUnit->Tags.HasTag(17));
    // Three segments become two, which is not yet enough to end the protection.
    d.k.w.hub().Kill(d.spawned[0], false);
    Steps(d.k.w, 2);
    EXPECT_TRUE(d.headUnit->Tags.HasTag(17));
    d.k.w.hub().Kill(d.spawned[1], false);
    Steps(d.k.w, 2);
    EXPECT_FALSE(d.headUnit->Tags.HasTag(17));
    EXPECT_FALSE(d.headUnit->Tags.HasTag(33));
}

TEST(PassiveKinds, DragonTagsStayWhenTheLastTwoDieTogether) {
    Dragon d;
    // Frame 31 is just past the last spawn at 30, so all three segments are out.
    Steps(d.k.w, 31);
    ASSERT_EQ(d.spawned.size(), 3u);
    d.k.w.hub().Kill(d.spawned[0], false);
    Steps(d.k.w, 2);
    // Both die before the next frame runs, so the head sees two segments and then none. It never
    // finds exactly one left, and that is the case which takes the tags off.
    d.k.w.hub().Kill(d.spawned[1], false);
    d.k.w.hub().Kill(d.spawned[2], false);
    Steps(d.k.w, 2);
    EXPECT_TRUE(d.action->monsters.empty());
    EXPECT_TRUE(d.headUnit->Tags.HasTag(17));
    EXPECT_TRUE(d.headUnit->Tags.HasTag(33));
}

// A head that has not moved when its first segment is due has no recorded point: the segment
// starts at the head's position.
TEST(PassiveKinds, ADragonSegmentBeforeAnyRecordedPointStartsAtTheHead) {
    Dragon d(true);
    ASSERT_NE(d.action, nullptr);
    // Enough for the first segment at frame 10 and too short for the second at 20.
    Steps(d.k.w, 11);
    ASSERT_EQ(d.spawned.size(), 1u);
    EXPECT_TRUE(d.action->moveTrace.empty());
    EXPECT_TRUE(d.at[0] == BattleFunc::ToFixVector2(d.headUnit->Prop->Pos()));
    EXPECT_EQ(d.k.w.battle().FrameErrors(), 0);
}

// ---- the tower aura ------------------------------------------------------------------------------

struct Aura {
    static constexpr int32_t kSupport = 103;
    explicit Aura(table::ReplaceRule rule) : k(table::SkillAction::SupportTowerBuff) {
        // This area looks for team 11, the towers, where the other kinds look for monsters.
        k.row->TargetArgs = Area("600", "11", 1000, table::TargetRule::All);
        k.row->ActionArgs1 = {Fix64(kBuff)};
        // Writes the fixture's buff row again with the rule under test and a cap of 5.
        k.rows.StackingBuff(kBuff, 5, rule);
        k.w.towerLike(kSupport).NormalAttack = 0;
        k.w.tower(kSupport).TowerType = 3;
        k.w.tower(kSupport).PassiveSkill = {kKindsPassive};
        k.Make();
    }
    Tower* Support(int32_t x, int32_t y) {
        Tower* t = k.w.SpawnTower(kSupport, x, y);
        Steps(k.w, 1);  // its actions start one frame after it was made
        return t;
    }
    TowerBuffSkill* AuraOf(Tower* t) {
        return dynamic_cast<TowerBuffSkill*>(t->PassiveSkills.at(0)->PassiveSkillActions.at(0).get());
    }
    OneKind k;
};

TEST(PassiveKinds, AuraLayersStackAndLeaveOneByOne) {
    Aura a(table::ReplaceRule::Overlay);
    Tower* s1 = a.Support(2, 2);
    Tower* t = a.k.w.SpawnTower(kBareTower, 4, 2);
    // Built next to the aura: buffed at once.
    EXPECT_EQ(Layers(t, kBuff), 1);
    // The tower is inside both areas, and under Overlay each aura adds a layer of its own.
    Tower* s2 = a.Support(3, 3);
    EXPECT_EQ(Layers(t, kBuff), 2);
    TowerBuffSkill* first = a.AuraOf(s1);
    EXPECT_TRUE(first->isCreated);
    // Listed exactly once: a second entry would mean that a re-scan gave the same tower another
    // layer.
    EXPECT_EQ(std::count(first->buffTowers.begin(), first->buffTowers.end(), t), 1);
    // Destroying one aura takes one layer away, not the whole buff.
    a.k.w.hub().DespawnTower(s1);
    EXPECT_EQ(Layers(t, kBuff), 1);
    EXPECT_TRUE(first->buffTowers.empty());
    EXPECT_TRUE(first->IsDead);
    // A tower far away is never listed; a re-scan only adds.
    Tower* far = a.k.w.SpawnTower(kBareTower, 15, 10);
    EXPECT_EQ(Layers(far, kBuff), 0);
    EXPECT_EQ(Layers(t, kBuff), 1);
    (void)s2;
}

TEST(PassiveKinds, AnAuraOfAnotherRuleTakesTheWholeBuffAndTheOtherDoesNotGiveItBack) {
    Aura a(table::ReplaceRule::ResetTime);
    Tower* s1 = a.Support(2, 2);
    Tower* s2 = a.Support(3, 3);
    Tower* t = a.k.w.SpawnTower(kBareTower, 4, 2);
    // Two auras cover the tower, but ResetTime does not stack, so it holds a single layer that
    // both of them list.
    EXPECT_EQ(Layers(t, kBuff), 1);
    a.k.w.hub().DespawnTower(s1);
    Steps(a.k.w, 1);
    EXPECT_EQ(Layers(t, kBuff), 0);
    // The other aura still lists the tower: its re-scans leave it without the buff.
    a.k.w.SpawnTower(kBareTower, 12, 9);
    EXPECT_EQ(Layers(t, kBuff), 0);
    EXPECT_EQ(std::count(a.AuraOf(s2)->buffTowers.begin(), a.AuraOf(s2)->buffTowers.end(), t), 1);
}

TEST(PassiveKinds, APlacedTowerShowsTheAuraOnlyInsideIt) {
    Aura a(table::ReplaceRule::Overlay);
    a.Support(2, 2);
    Tower* preview = a.k.w.hub().SpawnSampleTower(kBareTower);
    // The sample tower gets its team tag by hand, since the aura's search asks for 11.
    preview->Tags.AddTags({11});
    preview->Prop->Pos(FixVector3(Fix64(3), Fix64(), Fix64(2)));
    // A preview is checked when this event is dispatched, so the test sends it again after each
    // move.
    a.k.w.battle().BattleEvent->DispatchTowerPrebuild(preview);
    EXPECT_EQ(Layers(preview, kBuff), 1);
    preview->Prop->Pos(FixVector3(Fix64(15), Fix64(), Fix64(10)));
    a.k.w.battle().BattleEvent->DispatchTowerPrebuild(preview);
    // Removed at once: the manager already updated.
    EXPECT_TRUE(preview->BuffManager->Buffs().empty());

    // An aura on a preview tower does nothing.
    Tower* sample = a.k.w.hub().SpawnSampleTower(Aura::kSupport);
    Steps(a.k.w, 1);
    EXPECT_FALSE(a.AuraOf(sample)->isCreated);
    EXPECT_EQ(Layers(sample, kBuff), 0);
}

TEST(PassiveKinds, AnAuraWithoutABuffIdIsLoggedAndStillScans) {
    Aura a(table::ReplaceRule::Overlay);
    // The fixture has already run Make, but no support tower exists yet, so the action is created
    // with buff id 0.
    a.k.row->ActionArgs1 = {Fix64(0)};
    base::LogCapture log;
    Tower* s = a.Support(2, 2);
    a.k.w.SpawnTower(kBareTower, 4, 2);
    EXPECT_TRUE(log.Contains("buffID821"));
    // Without a buff to give, the scan lists no tower, so the despawn below has nothing to take
    // back.
    EXPECT_TRUE(a.AuraOf(s)->buffTowers.empty());
    a.k.w.hub().DespawnTower(s);
    EXPECT_EQ(a.k.w.battle().FrameErrors(), 0);
}

}  // namespace
}  // namespace skilltest
