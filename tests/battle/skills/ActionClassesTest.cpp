// The active-action classes that wire themselves to their skill's events: UfoEscape, Riding,
// PosionEarth, ForbidTower, the strikes (OdinGungnir, SmallMonkey, OdinStormAnger), the summons
// (SandBugSpawnMonster, CarShootGoblin), MasterRay and FrogJump.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "base/Log.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/UnitSpawnView.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"
#include "battle/skills/Bullet.h"
#include "battle/skills/FrogJump.h"
#include "battle/skills/MasterRay.h"
#include "battle/skills/SelfWiredActions.h"
#include "battle/skills/StrikeActions.h"
#include "battle/skills/SummonActions.h"

namespace skilltest {
namespace {

// Action 920 is the only entry in skill 910's action list. Tests that need a second skill take
// another id, such as 911.
constexpr int32_t kClassSkill = 910;
constexpr int32_t kClassAction = 920;

// A side where towers cast nothing and monsters stand still, with skill 910 holding action 920 of
// the kind under test; effects, unit views and the battle screen recorded.
struct ClassWorld {
    // Only fills in table rows. The battle does not exist until Make, so a test can still adjust
    // rows in between, and the tests here make their row changes there.
    ClassWorld(table::SkillAction kind, std::vector<Fix64> args) {
        w.tower(kTower).NormalAttack = 0;
        w.monster(kMonster).MoveSpeed = Fix64();
        w.monster(kMonster2).MoveSpeed = Fix64();
        table::ActiveSkillDefine& s = w.skill(kClassSkill);
        s.ActionList = {kClassAction};
        s.TargetArgs = Area("1000", "12", 1);
        table::ActiveSkillActionDefine& a = w.action(kClassAction);
        a.SkillAction = kind;
        // Pads missing arguments with zero, so a test passes just those its kind reads and the
        // four indexes below stay in range. A longer list would be cut.
        args.resize(4);
        a.ActionArgs1 = {args[0]};
        a.ActionArgs2 = {args[1]};
        a.ActionArgs3 = {args[2]};
        a.ActionArgs4 = {args[3]};
        a.TargetArgs = OptionTargets("12");
        a.TargetArgs.Count = 1;
    }
    void Make() {
        BattleSystems systems;
        // One recorder serves both effects and the battle screen, so their lines land in a single
        // list in the order they happened. Unit views are recorded apart.
        systems.Views.Fx = fx;
        systems.Views.Presentation = fx;
        systems.Views.UnitViews = views;
        w.Make(systems);
    }
    // The skill on a unit, and its action of the kind under test.
    ActiveSkill* Give(Unit* unit) {
        auto* skill = dynamic_cast<ActiveSkill*>(unit->AddActiveSkill(kClassSkill, 1, false));
        return skill;
    }
    // Gives null when the factory made another class than T for the action.
    template <class T>
    T* ActionOf(ActiveSkill* skill) {
        return dynamic_cast<T*>(skill->GetAction(kClassAction));
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) w.run->Step();
    }
    // Compares whole lines, numbers and positions included; the start of a line is not enough for
    // a match.
    bool FxHas(const std::string& line) const {
        return std::find(fx->Lines.begin(), fx->Lines.end(), line) != fx->Lines.end();
    }
    int32_t Frame() { return w.battle().Frame(); }

    SkillWorld w;
    // Shared with the battle, which gets the same pointer in Make, so tests can read or clear the
    // lines while it runs.
    std::shared_ptr<BattleFxRecorder> fx = std::make_shared<BattleFxRecorder>();
    std::shared_ptr<UnitSpawnViewRecorder> views = std::make_shared<UnitSpawnViewRecorder>();
};

// The value of the last "next2" draw in the debug log.
int32_t LastNext2(const std::vector<std::string>& log) {
    // Walks from the newest line back. The decrement sits in the condition, so the unsigned index
    // stops at 0 without wrapping.
    for (size_t i = log.size(); i-- > 0;) {
        const size_t at = log[i].find("next2 ");
        // The 6 skips the length of "next2 "; stoi then reads the number and ignores what follows
        // it.
        if (at != std::string::npos) return std::stoi(log[i].substr(at + 6));
    }
    // Returned when nothing was drawn; it lies below the range the caller asserts, so that test
    // fails there.
    return -1;
}

TEST(ActionClasses, TheFactoryMakesEachKindsClass) {
    using K = table::SkillAction;
    EXPECT_NE(dynamic_cast<OdinStormAnger*>(NewActiveSkillAction(K::OdinStormAnger).get()), nullptr);
    EXPECT_NE(dynamic_cast<OdinGungnir*>(NewActiveSkillAction(K::OdinGungnir).get()), nullptr);
    EXPECT_NE(dynamic_cast<CarShootGoblin*>(NewActiveSkillAction(K::CarShootGoblin).get()), nullptr);
    EXPECT_NE(dynamic_cast<SandBugSpawnMonster*>(NewActiveSkillAction(K::SandBugSpawnMonster).get()), nullptr);
    EXPECT_NE(dynamic_cast<PosionEarth*>(NewActiveSkillAction(K::PosionEarth).get()), nullptr);
    EXPECT_NE(dynamic_cast<UfoEscape*>(NewActiveSkillAction(K::UfoEscape).get()), nullptr);
    EXPECT_NE(dynamic_cast<FrogJump*>(NewActiveSkillAction(K::FrogJump).get()), nullptr);
    EXPECT_NE(dynamic_cast<SmallMonkey*>(NewActiveSkillAction(K::SmallMonkey).get()), nullptr);
    EXPECT_NE(dynamic_cast<MasterRay*>(NewActiveSkillAction(K::MasterRay).get()), nullptr);
    EXPECT_NE(dynamic_cast<ForbidTower*>(NewActiveSkillAction(K::ForbidTower).get()), nullptr);
    EXPECT_NE(dynamic_cast<Riding*>(NewActiveSkillAction(K::Riding).get()), nullptr);
    // Damage has no class of its own and gets the plain base action. typeid of the reference
    // yields the object's dynamic type, so a subclass would fail here, where a dynamic_cast to the
    // base would pass.
    const std::unique_ptr<ActiveSkillAction> plain = NewActiveSkillAction(K::Damage);
    const ActiveSkillAction& made = *plain;
    EXPECT_EQ(typeid(made), typeid(ActiveSkillAction));
}

TEST(ActionClasses, UfoEscapeLeavesForADrawnTimeAndComesBackLastWithCooldownsReset) {
    ClassWorld c(table::SkillAction::UfoEscape, {});
    // The first two numbers bound the drawn time in seconds, the upper one excluded: 10 to 19.
    c.w.config->Common[0].Ufo = {10, 20, 3};
    c.w.skill(911).cd = Fix64(30);
    c.w.skill(911).TargetArgs = Area("0", "10", 1);  // never finds a target: never cast
    c.Make();
    Monster* a = c.w.SpawnMonster(kMonster, 4, 8);
    Monster* b = c.w.SpawnMonster(kMonster, 6, 8);
    ActiveSkill* skill = c.Give(a);
    ActiveSkillBase* cooling = a->AddActiveSkill(911, 1, false);
    // Draws counts since its previous call, so this one discards the draws of the setup.
    c.w.Draws();
    skill->StartSkill({}, {});
    EXPECT_EQ(c.w.Draws(), 1);
    const int32_t t = LastNext2(c.w.log);
    ASSERT_GE(t, 10);
    ASSERT_LT(t, 20);
    // While away the caster is out of the battle's monster list and parked at (1000, 0, 1000).
    EXPECT_EQ(c.w.battle().Monsters, std::vector<Unit*>{b});
    EXPECT_EQ(a->Prop->Pos(), FixVector3(Fix64(1000), Fix64(), Fix64(1000)));
    // At most 19 seconds pass, so a cooldown of 20 could not run out by itself in that time. The
    // value below zero after the return therefore shows the reset.
    cooling->CD = Fix64(20);
    // A second has 15 frames. A draw of 12, for example, means still away after 179 frames and
    // back on the 180th.
    c.Frames(15 * t - 1);
    EXPECT_EQ(c.w.battle().Monsters, std::vector<Unit*>{b});
    c.Frames(1);
    // Back at the end of the list: the update order changed.
    EXPECT_EQ(c.w.battle().Monsters, (std::vector<Unit*>{b, a}));
    // Reset by the return, then counted down once: the unit is updated again in the same frame.
    EXPECT_EQ(cooling->CD, -BattleDefine::FrameLen);

    // Without the common row's timing: nothing, no draw.
    ClassWorld none(table::SkillAction::UfoEscape, {});
    none.Make();
    Monster* m = none.w.SpawnMonster(kMonster, 4, 8);
    ActiveSkill* s = none.Give(m);
    none.w.Draws();
    // Created after the setup, so only messages from the cast are searched.
    base::LogCapture log;
    s->StartSkill({}, {});
    EXPECT_EQ(none.w.Draws(), 0);
    EXPECT_EQ(none.w.battle().Monsters, std::vector<Unit*>{m});
    EXPECT_TRUE(log.Contains("no Ufo timing"));
}

TEST(ActionClasses, RidingMarksTheUnitUntil36FramesAfterABulletEnds) {
    ClassWorld c(table::SkillAction::Riding, {});
    c.w.buff(Riding::BuffID).ReplaceRule = table::ReplaceRule::Overlay;
    c.w.buff(Riding::BuffID).MaxOverlayCount = 1;
    c.Make();
    Tower* t = c.w.SpawnTower(kTower, 3, 3);
    ActiveSkill* skill = c.Give(t);
    const auto outOfHand = static_cast<int32_t>(table::Tag::OutOfHand);
    // Raising the event by hand starts the action in this frame, without the skill's own timing or
    // target search. Many tests below do the same with OnActionStart or OnSkillStart.
    skill->OnActionStart.Raise();
    EXPECT_TRUE(t->Tags.HasTag(outOfHand));
    ASSERT_NE(t->BuffManager->GetBuff(Riding::BuffID), nullptr);
    // "upgrade mat" is 11 characters long, so this compares the end of the newest view line.
    EXPECT_EQ(c.views->Lines.back().substr(c.views->Lines.back().size() - 11), "upgrade mat");
    // A null bullet is enough: the end of the ride depends on the event and not on which bullet
    // ended.
    skill->DispatchBulletDestroyed(nullptr);
    // 36 frames are 2.4 seconds at 15 frames each. The tag must last through the 35th and be gone
    // on the next.
    c.Frames(35);
    EXPECT_TRUE(t->Tags.HasTag(outOfHand));
    c.Frames(1);
    EXPECT_FALSE(t->Tags.HasTag(outOfHand));
    const BuffBase* buff = t->BuffManager->GetBuff(Riding::BuffID);
    // A removed buff may still be found until it is cleaned up, so a dead one counts as gone.
    EXPECT_TRUE(!buff || buff->IsDead);
    EXPECT_NE(std::find_if(c.views->Lines.begin(), c.views->Lines.end(),
                           [](const std::string& l) { return l.find("normal mat") != std::string::npos; }),
              c.views->Lines.end());
}

TEST(ActionClasses, PosionEarthPollutesUntilTheLastOverlappingApplicationEnds) {
    // The first argument names the grids row, the second is the duration: 1 second, or 15 frames.
    ClassWorld c(table::SkillAction::PosionEarth, {Fix64(5), Fix64(1)});
    table::GridsDefine g;
    g.ID = 5;
    g.Grid = {0, 0, 1, 0, -1};  // the centre and its right; the trailing -1 ignored
    c.w.config->Grids.push_back(g);
    c.Make();
    Monster* m = c.w.SpawnMonster(kMonster, 4, 8);
    ActiveSkill* skill = c.Give(m);
    ::Map& map = *c.w.battle().Map->Logical();
    const auto polluted = [&](int32_t x) { return map.GetGridInfo(x, 8)->Polluted; };
    const uint64_t clean = c.w.battle().StateHash();
    skill->OnActionStart.Raise();
    EXPECT_EQ(polluted(4), 1);
    EXPECT_EQ(polluted(5), 1);
    EXPECT_EQ(polluted(3), 0);
    // Positions in effect lines are raw values with 4096 to the unit: 16384 is 4 and 32768 is 8,
    // the caster's cell.
    EXPECT_TRUE(c.FxHas("spawn Effect venom1#0 16384 0 32768"));
    EXPECT_NE(c.w.battle().StateDump().find("Polluted"), std::string::npos);
    c.Frames(5);
    // One cell to the right, the same shape covers x 5 and 6. Cell 5 now lies under both
    // applications and has to count them, as a plain flag would be cleared by whichever ends
    // first.
    m->Prop->Pos(FixVector3(Fix64(5), m->Prop->Pos().y, Fix64(8)));
    skill->OnActionStart.Raise();
    EXPECT_EQ(polluted(5), 2);
    const std::string both = c.w.battle().StateDump();
    // Three cells are listed, 4, 5 and 6; index 1 is cell 5 with its count of 2.
    EXPECT_NE(both.find("Polluted.Count = 3"), std::string::npos) << both;
    EXPECT_NE(both.find("Polluted[1].Polluted = 2"), std::string::npos);
    // 5 + 10 = 15 frames since the first start. The second application began at frame 5 and
    // therefore lasts until frame 20.
    c.Frames(10);  // the first application ends
    EXPECT_EQ(polluted(4), 0);
    EXPECT_EQ(polluted(5), 1);
    // The poisoned cells are listed again once the first application has lifted its own.
    const std::string one = c.w.battle().StateDump();
    EXPECT_NE(one.find("Polluted.Count = 2"), std::string::npos) << one;
    EXPECT_NE(one.find("Polluted[0].x = 5"), std::string::npos);
    EXPECT_NE(one.find("Polluted[0].Polluted = 1"), std::string::npos);
    EXPECT_EQ(c.w.SpawnTower(kTower, 5, 8), nullptr);  // still unbuildable
    EXPECT_TRUE(c.FxHas("despawn Effect venom1#0"));
    c.Frames(5);
    EXPECT_EQ(polluted(5), 0);
    EXPECT_EQ(polluted(6), 0);
    m->Prop->Pos(FixVector3(Fix64(4), m->Prop->Pos().y, Fix64(8)));
    EXPECT_NE(c.w.battle().StateHash(), clean);  // frames went by; but no polluted group is left:
    EXPECT_EQ(c.w.battle().StateDump().find("Polluted"), std::string::npos);
    // With the count back at 0 the cell can be built on again.
    EXPECT_NE(c.w.SpawnTower(kTower, 5, 8), nullptr);
}

// Both times run from the start of the cast and are independent of each other. Five seconds give
// frame 75; raw 2048 is half a second, or 7.5 frames, cut to 7. The forbid stays at frame 15 in
// both cases.
TEST(ActionClasses, ForbidTowerForbidsFromSecondOneToSecondA1) {
    struct Case {
        Fix64 a1;
        int32_t forbidFrame;
        int32_t releaseFrame;
    };
    for (const Case& k : {Case{Fix64(5), 15, 75}, Case{Fix64::FromRaw(2048), 15, 7}}) {
        ClassWorld c(table::SkillAction::ForbidTower, {k.a1});
        c.Make();
        Tower* tower = c.w.SpawnTower(kTower, 3, 3);
        Monster* m = c.w.SpawnMonster(kMonster, 4, 8);
        ActiveSkill* skill = c.Give(m);
        skill->Targets = {tower};
        c.fx->Lines.clear();
        skill->StartSkill({}, {});
        int32_t forbid = -1;
        int32_t release = -1;
        // 80 frames reach past the later release at 75.
        for (int32_t f = 1; f <= 80; ++f) {
            // Only lines added during this frame are looked at, which ties each message to its
            // frame number.
            const size_t before = c.fx->Lines.size();
            c.Frames(1);
            for (size_t i = before; i < c.fx->Lines.size(); ++i) {
                if (c.fx->Lines[i] == "tower icons forbid 101") forbid = f;
                if (c.fx->Lines[i] == "tower icons release") release = f;
            }
        }
        EXPECT_EQ(forbid, k.forbidFrame);
        // Below one second the release comes first and the icon stays forbidden (deliberate).
        EXPECT_EQ(release, k.releaseFrame);
    }
    // Without a tower target: no forbid (logged); the release still comes.
    ClassWorld c(table::SkillAction::ForbidTower, {Fix64(2)});
    c.Make();
    Monster* m = c.w.SpawnMonster(kMonster, 4, 8);
    ActiveSkill* skill = c.Give(m);
    skill->Targets = {m};
    base::LogCapture log;
    skill->StartSkill({}, {});
    // Two seconds are 30 frames, so 31 are enough to see the release.
    c.Frames(31);
    EXPECT_FALSE(c.FxHas("tower icons forbid 10"));
    EXPECT_TRUE(c.FxHas("tower icons release"));
    EXPECT_TRUE(log.Contains("the target is no tower"));
}

TEST(ActionClasses, SelfWiredActionsWithoutWhatTheyNeedDoNothingAndLog) {
    using K = table::SkillAction;
    // Each case names a missing need, the message it must log and how to start the cast. The loop
    // at the end then checks that nothing else came of it.
    struct Case {
        const char* name;
        K kind;
        std::vector<Fix64> args;
        const char* log;
        // Makes the caster and its target and starts the cast.
        std::function<void(ClassWorld&)> cast;
    };
    const auto bug = [](ClassWorld& c) {
        table::MonsterDefine& row = c.w.monster(Monster::SandBugID);
        // The whole row is copied so that the sand bug is an ordinary monster. The copy overwrites
        // the id too, which is why it is set again afterwards.
        row = c.w.monster(kMonster);
        row.id = Monster::SandBugID;
    };
    const Case cases[] = {
        {"ForbidTower without a target",
         K::ForbidTower,
         {Fix64(2)},
         "skill action ForbidTower skipped: no target",
         [](ClassWorld& c) {
             ActiveSkill* skill = c.Give(c.w.SpawnMonster(kMonster, 4, 8));
             skill->Targets.clear();
             skill->StartSkill({}, {});
         }},
        {"PosionEarth without its grids row",
         K::PosionEarth,
         {Fix64(99), Fix64(1)},
         "skill action PosionEarth skipped: no grids row",
         [](ClassWorld& c) { c.Give(c.w.SpawnMonster(kMonster, 4, 8))->OnActionStart.Raise(); }},
        {"SandBugSpawnMonster without its monster row",
         K::SandBugSpawnMonster,
         {Fix64(12345)},
         "skill action SandBugSpawnMonster skipped: no monster row 12345",
         [](ClassWorld& c) {
             Monster* m = c.w.SpawnMonster(Monster::SandBugID, 10, 5);
             // The caster stands at x 10 with its last index at 8, so two summons would be due.
             // The missing monster row is then the only thing that prevents them.
             m->Fsm->GetState<SandBugRunState>(static_cast<int32_t>(SandBugState::SandBugRun))->prevPathIdx = 8;
             c.Give(m)->OnSkillStart.Raise();
         }},
        {"SandBugSpawnMonster on a caster without the burrowing walk",
         K::SandBugSpawnMonster,
         {Fix64(kMonster2)},
         "skill action SandBugSpawnMonster skipped: the caster has no burrowing walk",
         [](ClassWorld& c) { c.Give(c.w.SpawnMonster(kMonster, 10, 5))->OnSkillStart.Raise(); }},
        {"MasterRay on a tower",
         K::MasterRay,
         {Fix64(10), Fix64(5), Fix64(3)},
         "MasterRay skipped: the target is no monster",
         [](ClassWorld& c) {
             Tower* t = c.w.SpawnTower(kTower, 3, 3);
             // The target exists but is a second tower, so the skip comes from its kind and not
             // from an empty list.
             t->Targets = {c.w.SpawnTower(kTower, 4, 3)};
             c.Give(t)->OnSkillStart.Raise();
         }},
    };
    for (const Case& k : cases) {
        ClassWorld c(k.kind, k.args);
        c.w.skill(kClassSkill).TargetArgs = Area("600", "12", 1);
        bug(c);
        c.Make();
        int32_t damages = 0;
        c.w.battle().BattleEvent->DamageEvent.Add([&](Unit*, Unit*, Fix64&, table::DamageType) { ++damages; });
        base::LogCapture log;
        k.cast(c);
        // Counted after the cast because the cast itself spawns the casters. A summon that came in
        // the following frames would raise the number.
        const size_t monsters = c.w.battle().Monsters.size();
        // Long enough to pass the 2 second release of ForbidTower at frame 30, so delayed steps
        // get their chance to go wrong.
        c.Frames(40);
        EXPECT_TRUE(log.Contains(k.log)) << k.name;
        EXPECT_EQ(c.w.battle().Monsters.size(), monsters) << k.name;
        EXPECT_EQ(damages, 0) << k.name;
        EXPECT_EQ(c.w.battle().StateDump().find("Polluted"), std::string::npos) << k.name;
        // A release line is allowed, as ForbidTower still sends it without a target; only forbid
        // and venom lines would mean that an action went ahead.
        for (const std::string& line : c.fx->Lines) {
            EXPECT_EQ(line.find("forbid"), std::string::npos) << k.name << ": " << line;
            EXPECT_EQ(line.find("venom"), std::string::npos) << k.name << ": " << line;
        }
        // The skip has to be a normal return: an error raised during a frame would be counted
        // here.
        EXPECT_EQ(c.w.battle().FrameErrors(), 0) << k.name;
    }
}

// Delays are cut to whole frames: raw 1024 is 0.25 seconds or 3.75 frames, giving 3, and raw 2300
// is about 0.56 seconds or 8.4 frames, giving 8. Skin 7 uses the longer one.
TEST(ActionClasses, OdinGungnirStrikesAfterRaw1024OrRaw2300BySkin) {
    struct Case {
        int32_t skin;
        int32_t damageFrame;  // raw 1024: 3 ticks; raw 2300: 8 ticks
    };
    for (const Case& k : {Case{0, 3}, Case{7, 8}}) {
        ClassWorld c(table::SkillAction::OdinGungnir, {Fix64(100), Fix64(3), Fix64(1)});
        c.w.info->hero.Skin = k.skin;
        c.Make();
        Tower* t = c.w.SpawnTower(kTower, 3, 3);
        Monster* m = c.w.SpawnMonster(kMonster, 4, 6);
        ActiveSkill* skill = c.Give(t);
        skill->FirePos = FixVector2(Fix64(4), Fix64(6));
        c.fx->Lines.clear();
        skill->OnActionStart.Raise();
        EXPECT_EQ(c.ActionOf<OdinGungnir>(skill)->nowCount, 0);  // count 1: no further strike
        EXPECT_TRUE(c.FxHas("effect Effect odinmagic1 16384 0 24576"));
        EXPECT_TRUE(c.FxHas("sound h2_s1_hit 0"));
        // Full health one frame before the hit, exactly 100 less on it, and no second hit in the
        // 20 frames after.
        c.Frames(k.damageFrame - 1);
        EXPECT_EQ(m->Prop->HP, m->Prop->MaxHP) << k.skin;
        c.Frames(1);
        EXPECT_EQ(m->Prop->HP, m->Prop->MaxHP - Fix64(100)) << k.skin;
        c.Frames(20);
        EXPECT_EQ(m->Prop->HP, m->Prop->MaxHP - Fix64(100));
    }
    // Without a target: no damage, the effect near the fire position, shifted by the view.
    {
        ClassWorld c(table::SkillAction::OdinGungnir, {Fix64(100), Fix64(3), Fix64(1)});
        c.Make();
        Tower* t = c.w.SpawnTower(kTower, 3, 3);
        ActiveSkill* skill = c.Give(t);
        // No monster is spawned in this world, so the effect falls back to the fire position:
        // 61440 is 15 and 40960 is 10 in raw units.
        skill->FirePos = FixVector2(Fix64(15), Fix64(10));
        c.fx->Lines.clear();
        skill->OnActionStart.Raise();
        EXPECT_TRUE(c.FxHas("effect shifted Effect odinmagic1 61440 0 40960 0.5"));
    }
    // Three strikes on a tower target: it is killed when the first damage is due.
    ClassWorld c(table::SkillAction::OdinGungnir, {Fix64(100), Fix64(3), Fix64(3)});
    // Type 11 in place of 12 makes the search pick towers.
    c.w.skill(kClassSkill).TargetArgs = Area("1000", "11", 1);
    c.w.skill(kClassSkill).TargetArgs.Center = table::TargetType::None;  // around the fire position
    c.Make();
    Tower* t = c.w.SpawnTower(kTower, 3, 3);
    Tower* victim = c.w.SpawnTower(kTower, 5, 3);
    ActiveSkill* skill = c.Give(t);
    skill->FirePos = FixVector2(Fix64(5), Fix64(3));
    int32_t dead = 0;
    victim->OnDead.Add([&] { ++dead; });
    skill->OnActionStart.Raise();
    // The first strike is taken off at once, so two of the three are left while its damage is
    // still pending.
    EXPECT_EQ(c.ActionOf<OdinGungnir>(skill)->nowCount, 2);
    c.Frames(3);
    EXPECT_TRUE(victim->IsDead);
    // The remaining strikes are used up even though the victim is already dead; the chain must run
    // to 0.
    c.Frames(20);
    EXPECT_EQ(c.ActionOf<OdinGungnir>(skill)->nowCount, 0);
    // Fixes only that the tower died, not how often the handler runs while later strikes follow.
    EXPECT_GE(dead, 1);
}

TEST(ActionClasses, SmallMonkeyStopsAfterFourEmptyStrikesOrFiveStrikes) {
    {
        ClassWorld c(table::SkillAction::SmallMonkey, {Fix64(10), Fix64(3)});
        c.Make();
        Tower* t = c.w.SpawnTower(kTower, 3, 3);
        ActiveSkill* skill = c.Give(t);
        skill->FirePos = FixVector2(Fix64(15), Fix64(10));
        c.fx->Lines.clear();
        skill->OnActionStart.Raise();
        c.Frames(60);
        auto* monkey = c.ActionOf<SmallMonkey>(skill);
        // The counter starts at five strikes. With no monster to hit, the chain gives up after
        // four and leaves 1.
        EXPECT_EQ(monkey->nowCount, 1);  // four strikes, one left
        EXPECT_EQ(monkey->stayTime, Fix64());
        EXPECT_EQ(std::count(c.fx->Lines.begin(), c.fx->Lines.end(), "effect turned Effect separate5 61440 0 40960"),
                  1);
    }
    ClassWorld c(table::SkillAction::SmallMonkey, {Fix64(10), Fix64(3)});
    c.Make();
    Tower* t = c.w.SpawnTower(kTower, 3, 3);
    Monster* m = c.w.SpawnMonster(kMonster, 4, 6);
    ActiveSkill* skill = c.Give(t);
    skill->FirePos = FixVector2(Fix64(4), Fix64(6));
    c.fx->Lines.clear();
    skill->OnActionStart.Raise();
    c.Frames(60);
    EXPECT_EQ(c.ActionOf<SmallMonkey>(skill)->nowCount, 0);
    // Five strikes of 10 each make the 50.
    EXPECT_EQ(m->Prop->HP, m->Prop->MaxHP - Fix64(50));
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(std::count_if(c.fx->Lines.begin(), c.fx->Lines.end(),
                                [&](const std::string& l) {
                                    // rfind from position 0 tests for a prefix. The space after
                                    // the number keeps separate1 from matching a longer number.
                                    return l.rfind("effect turned Effect separate" + std::to_string(i) + " ", 0) == 0;
                                }),
                  1)
            << i;
}

TEST(ActionClasses, OdinStormAngerShowsAStormAndALoopWhileTheSkillLasts) {
    ClassWorld c(table::SkillAction::OdinStormAnger, {});
    c.Make();
    Hero* hero = c.w.battle().Hero;
    ActiveSkill* skill = c.Give(hero);
    skill->FirePos = FixVector2(Fix64(2), Fix64(3));
    c.fx->Lines.clear();
    skill->OnSkillStart.Raise();
    // Ending the skill must take down what its start put up. The #0 and #1 in the lines number the
    // instances, so each despawn has to name the very effect that was spawned.
    skill->EndSkill();
    const std::vector<std::string> expected = {"spawn Effect odinmagic3#0 8192 0 12288",
                                               "spawn Effect odinfx3#1 on unit 0",
                                               "sound loop h2_s3_loop#0",
                                               "despawn Effect odinmagic3#0",
                                               "despawn Effect odinfx3#1",
                                               "h2_s3_loop#0 stop"};
    // Comparing the full list also rules out further effects; raw 8192 and 12288 are the fire
    // position (2, 3).
    EXPECT_EQ(c.fx->Lines, expected);
}

TEST(ActionClasses, TheSandBugDrawsEveryDelayAtTheCastAndSummonsBeforeItself) {
    for (const int32_t passed : {4, 0}) {
        ClassWorld c(table::SkillAction::SandBugSpawnMonster, {Fix64(kMonster2)});
        table::MonsterDefine& bug = c.w.monster(Monster::SandBugID);
        bug = c.w.monster(kMonster);
        bug.id = Monster::SandBugID;
        c.Make();
        Monster* other = c.w.SpawnMonster(kMonster, 2, 8);
        Monster* m = c.w.SpawnMonster(Monster::SandBugID, 10, 5);
        auto* run = m->Fsm->GetState<SandBugRunState>(static_cast<int32_t>(SandBugState::SandBugRun));
        ASSERT_NE(run, nullptr);
        // The distance between the caster's x of 10 and this index decides the number of summons:
        // 6 gives four, 10 gives none.
        run->prevPathIdx = 10 - passed;
        ActiveSkill* skill = c.Give(m);
        c.w.Draws();
        const size_t logged = c.w.log.size();
        skill->OnSkillStart.Raise();
        int32_t delays = 0;
        // Adds 1 for each line with a next3 draw, looking only at lines logged since the cast.
        for (size_t i = logged; i < c.w.log.size(); ++i) delays += c.w.log[i].find("next3") != std::string::npos;
        EXPECT_EQ(delays, passed);
        // The total equals the number of delays, so the cast draws nothing else. Drawing later,
        // when a summon appears, would change the order of the battle's random numbers.
        EXPECT_EQ(c.w.Draws(), passed);
        EXPECT_EQ(c.w.battle().Monsters.size(), 2u);  // nothing before the delays
        // Enough frames for each delay to have run out.
        c.Frames(23);
        std::vector<Unit*>& list = c.w.battle().Monsters;
        ASSERT_EQ(list.size(), 2u + static_cast<size_t>(passed));
        // The monster that was first stays first, and the summons go between it and the caster.
        // The list order matters because it is the update order.
        EXPECT_EQ(list.front(), other);
        EXPECT_EQ(list.back(), m);  // every summon before the caster
    }
}

TEST(ActionClasses, TheGoblinCarDrawsXThenZPerBulletAndSummonsWhereItsOwnLand) {
    struct Case {
        int32_t casterX;
        int32_t grid;
        int32_t draws;
    };
    // The road's valid end is 19: a volley aims at most at index 17.
    for (const Case& k : {Case{4, 2, 6}, Case{15, 3, 0}, Case{1, -2, 0}}) {
        ClassWorld c(table::SkillAction::CarShootGoblin, {Fix64(kMonster2), Fix64(k.grid), Fix64(970)});
        c.w.monster(kMonster2).Count = 3;
        table::BulletDefine& b = c.w.bullet(970);
        b.BulletType = table::BulletType::Track;
        b.LifeTime = Fix64(3);
        b.BulletParam.Speed = Fix64(10);
        c.Make();
        ASSERT_EQ(c.w.battle().Map->ValidEndIndex(), 19);
        // Spawned through the hub to give the car growth values of 2 and 3, which its summons must
        // inherit.
        Monster* car = c.w.hub().SpawnMonster(kMonster, FixVector2(Fix64(k.casterX), Fix64(5)), Fix64(), Fix64(2),
                                              Fix64(3), false, nullptr);
        ActiveSkill* skill = c.Give(car);
        c.w.Draws();
        const size_t logged = c.w.log.size();
        skill->OnActionStart.Raise();
        EXPECT_EQ(c.w.Draws(), k.draws) << k.casterX;
        auto* volley = c.ActionOf<CarShootGoblin>(skill);
        if (k.draws == 0) {
            // The list is an optional that stays unset when no volley was fired, so it must not be
            // read in these cases.
            EXPECT_FALSE(volley->bulletIDList.has_value());
            continue;
        }
        // x then z for each bullet in turn, each within raw -1900 .. 1900 of the cell (6, 5).
        std::vector<int64_t> raws;
        for (size_t i = logged; i < c.w.log.size(); ++i) {
            const size_t at = c.w.log[i].find("next3 ");
            if (at != std::string::npos) raws.push_back(std::stoll(c.w.log[i].substr(at + 6)));
        }
        ASSERT_EQ(raws.size(), 6u);
        ASSERT_EQ(volley->bulletIDList->size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const Bullet& bullet = *(*volley->bulletIDList)[i];
            // Bullet i owns draws 2i and 2i + 1: for bullet 1, raws[2] moves x and raws[3] moves
            // z. Raw 1900 is about 0.46, so a point lies less than half a unit from the cell's
            // position on each axis.
            EXPECT_EQ(bullet.target->Prop->Pos().x, Fix64(6) + Fix64::FromRaw(raws[2 * i]));
            EXPECT_EQ(bullet.target->Prop->Pos().z, Fix64(5) + Fix64::FromRaw(raws[2 * i + 1]));
        }
        // A hit of the volley's bullet summons at the point, with the car's growth, before the car.
        Bullet* first = (*volley->bulletIDList)[0].get();
        // Reports the hit by hand, so the bullet does not have to fly first.
        skill->DispatchBulletHit(first, {first->target}, 0);
        ASSERT_EQ(c.w.battle().Monsters.size(), 2u);
        auto* summon = static_cast<Monster*>(c.w.battle().Monsters[0]);
        EXPECT_EQ(summon->Prop->MonsterDefine->id, kMonster2);
        EXPECT_EQ(summon->Prop->HpGrowUp, Fix64(2));
        EXPECT_EQ(summon->Prop->GoldGrowUp, Fix64(3));
        // Hits of other bullets of the skill spawn nothing.
        skill->DispatchBulletHit(nullptr, {first->target}, 0);
        EXPECT_EQ(c.w.battle().Monsters.size(), 2u);
    }
    // A summon without a monster row: nothing drawn, nothing fired, logged.
    ClassWorld c(table::SkillAction::CarShootGoblin, {Fix64(4444), Fix64(2), Fix64(970)});
    c.Make();
    Monster* car = c.w.SpawnMonster(kMonster, 4, 5);
    ActiveSkill* skill = c.Give(car);
    c.w.Draws();
    base::LogCapture log;
    skill->OnActionStart.Raise();
    // The row is checked before the first draw, so a skipped volley leaves the random sequence
    // untouched.
    EXPECT_EQ(c.w.Draws(), 0);
    EXPECT_FALSE(c.ActionOf<CarShootGoblin>(skill)->bulletIDList.has_value());
    EXPECT_TRUE(log.Contains("no monster row 4444"));
}

// With a maximum of 5 the event comes a single time, on the way up at 4. Maximums of 2 and 1 raise
// none, though the rate still ends at its maximum.
TEST(ActionClasses, MasterRayHitsEvery8FramesAndRaisesItsEventOneBelowTheMaximum) {
    struct Case {
        int32_t maxRate;
        int32_t events;
    };
    for (const Case& k : {Case{5, 1}, Case{2, 0}, Case{1, 0}}) {
        ClassWorld c(table::SkillAction::MasterRay, {Fix64(10), Fix64(k.maxRate), Fix64(3)});
        c.w.skill(kClassSkill).TargetArgs = Area("600", "12", 1);
        // Enough health to survive the whole ramp; a dying target would cut the series of hits
        // short.
        c.w.monster(kMonster).HP = 100000;
        c.Make();
        Tower* t = c.w.SpawnTower(kTower, 3, 3);
        Monster* m = c.w.SpawnMonster(kMonster, 4, 5);
        ActiveSkill* skill = c.Give(t);
        int32_t events = 0;
        skill->OnSkillMaxDamage.Add([&] { ++events; });
        std::vector<int32_t> hitFrames;
        std::vector<Fix64> damages;
        c.w.battle().BattleEvent->DamageEvent.Add([&](Unit*, Unit*, Fix64& d, table::DamageType) {
            hitFrames.push_back(c.Frame());
            damages.push_back(d);
        });
        t->Targets = {m};
        skill->OnSkillStart.Raise();
        // Seven hits spaced 8 frames apart span 48 frames, so 70 leave room for the wait before
        // the first one.
        c.Frames(70);
        ASSERT_GE(hitFrames.size(), 7u) << k.maxRate;
        // The gap has to be the same throughout, also after the rate has stopped rising.
        for (size_t i = 1; i < hitFrames.size(); ++i) EXPECT_EQ(hitFrames[i] - hitFrames[i - 1], 8) << i;
        EXPECT_EQ(events, k.events) << k.maxRate;
        EXPECT_EQ(c.ActionOf<MasterRay>(skill)->currentRateNum, k.maxRate);
        // The ramp and the wait carry over the end of a cast on a living target.
        skill->EndSkill();
        EXPECT_FALSE(c.ActionOf<MasterRay>(skill)->inSkill);
        EXPECT_EQ(c.ActionOf<MasterRay>(skill)->currentRateNum, k.maxRate);
    }
}

TEST(ActionClasses, MasterRayEndsTheCastWhenTheTargetLeavesItsReach) {
    ClassWorld c(table::SkillAction::MasterRay, {Fix64(10), Fix64(5), Fix64(3)});
    table::ActiveSkillDefine& s = c.w.skill(kClassSkill);
    s.TargetArgs = Area("600", "12", 1);
    s.cd = Fix64(1);
    // Five and ten seconds are far longer than the 12 frames run here, so the cast cannot end by
    // its own timing and only the lost target can end it.
    s.AnimAttackTime = Fix64(5);
    s.SkillTime = Fix64(10);
    // Here the tower owns the skill through its row and casts it by itself, so that its state
    // machine takes part.
    c.w.tower(kTower).ActiveSkill = {kClassSkill};
    c.Make();
    Tower* t = c.w.SpawnTower(kTower, 3, 3);
    Monster* m = c.w.SpawnMonster(kMonster, 4, 5);
    c.Frames(2);  // the stand state casts; the first update schedules a hit for frame 9
    ASSERT_EQ(t->Fsm->CurrentState(), static_cast<int32_t>(TowerState::Skill));
    auto* ray = dynamic_cast<MasterRay*>(dynamic_cast<ActiveSkill*>(t->ActiveSkills[0])->GetAction(kClassAction));
    ASSERT_NE(ray, nullptr);
    EXPECT_TRUE(ray->inSkill);
    c.Frames(3);
    m->Prop->Pos(FixVector3(Fix64(12), m->Prop->Pos().y, Fix64(5)));
    c.Frames(1);
    // Out of reach: back to standing, which ends the cast; the pending hit does nothing.
    EXPECT_EQ(t->Fsm->CurrentState(), static_cast<int32_t>(TowerState::Stand));
    EXPECT_FALSE(ray->inSkill);
    // Runs to frame 12, past the hit scheduled for frame 9, so a pending hit that ignored the
    // ended cast would show as lost health.
    c.Frames(6);
    EXPECT_EQ(m->Prop->HP, m->Prop->MaxHP);
}

TEST(ActionClasses, FrogJumpLandsOnTheFarthestCellInReach) {
    ClassWorld c(table::SkillAction::FrogJump, {Fix64(2)});
    c.Make();
    Monster* m = c.w.SpawnMonster(kMonster, 10, 5);
    ActiveSkill* skill = c.Give(m);
    skill->OnSkillStart.Raise();
    auto* frog = c.ActionOf<FrogJump>(skill);
    // A reach of 2 from x 10 gives x 12. The view line searched for next has the same point in raw
    // units: 49152 is 12 and 20480 is 5.
    EXPECT_EQ(frog->targetPos, FixVector2(Fix64(12), Fix64(5)));
    // The view turns toward the landing point, animated.
    EXPECT_NE(
        std::find_if(c.views->Lines.begin(), c.views->Lines.end(),
                     [](const std::string& l) { return l.size() >= 11 && l.substr(l.size() - 11) == "49152 20480"; }),
        c.views->Lines.end());
    // Held from the start of the jump until EndSkill, and not only until the landing.
    EXPECT_TRUE(m->Tags.HasTag(static_cast<int32_t>(table::Tag::ImmuneControl)));
    c.Frames(14);
    EXPECT_LT(m->Prop->Pos().x, Fix64(12));
    // After 14 frames the frog is still short of the cell; after 16 it stands exactly on it,
    // without overshooting.
    c.Frames(2);
    EXPECT_EQ(m->Prop->Pos().x, Fix64(12));
    EXPECT_EQ(m->Prop->Pos().z, Fix64(5));
    skill->EndSkill();
    EXPECT_FALSE(m->Tags.HasTag(static_cast<int32_t>(table::Tag::ImmuneControl)));

    // On the last valid cell: only that cell, the step is raw 0 and the chain stops where it
    // stands instead of running forever.
    Monster* last = c.w.SpawnMonster(kMonster, 19, 5);
    ActiveSkill* lastSkill = c.Give(last);
    base::LogCapture log;
    lastSkill->OnSkillStart.Raise();
    EXPECT_EQ(c.ActionOf<FrogJump>(lastSkill)->targetPos, FixVector2(Fix64(19), Fix64(5)));
    EXPECT_TRUE(log.Contains("FrogJump stopped"));
    // The stopped chain must not move the frog in later frames either.
    c.Frames(3);
    EXPECT_EQ(last->Prop->Pos().x, Fix64(19));

    // Beyond the valid end no cell is examined: a first jump aims at (0, 0) (deliberate).
    c.w.battle().Map->MoveTo(BattleGrid(8, 5));
    ASSERT_EQ(c.w.battle().Map->ValidEndIndex(), 8);
    // x 12 is four cells past the new end at 8.
    Monster* beyond = c.w.SpawnMonster(kMonster, 12, 5);
    ActiveSkill* beyondSkill = c.Give(beyond);
    beyondSkill->OnSkillStart.Raise();
    EXPECT_EQ(c.ActionOf<FrogJump>(beyondSkill)->targetPos, FixVector2::Zero);
}

}  // namespace
}  // namespace skilltest
