/*
 * Fires single bullets from one tower at monsters that stand still and checks whom each bullet
 * reports, where it flies and when it ends. A test first changes the table rows it needs, then
 * Make builds the battle, the tower and the skill, Fire creates a bullet through the bullet
 * manager, and Frames steps the whole battle. The skill's two events write text lines, and their
 * order and frame numbers are what the tests compare. Numbers are fixed point with raw 4096 for
 * 1.0, and a frame lasts raw 273, about a fifteenth of a second, so several expectations are exact
 * to the raw unit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "base/Format.h"
#include "battle/sim/core/BattleErrors.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/skills/ArcingBullets.h"
#include "battle/skills/BulletManager.h"
#include "battle/skills/HomingBullets.h"
#include "battle/skills/LightningChainBullet.h"
#include "battle/skills/SweepingBullets.h"

namespace skilltest {
namespace {

// One id for two uses: Make adds it to the tower as an active skill, and one test adds it again as
// a normal attack.
constexpr int32_t kBulletSkill = 900;
// The row that bullet() edits and Fire uses unless a test passes another id.
constexpr int32_t kBullet = 70;

// A side whose tower fires only when a test says so, at monsters that stand still; every report
// of the skill is one line "hit <ids> <jumps> at <FirePos x> frame <n>", every end "destroyed".
struct BulletWorld {
    // Sets what all tests share; a test overwrites rows after this and before Make. With the
    // tower's own attack off and the monsters at speed zero, the reports come from the bullets a
    // test fires, and distances stay as spawned unless the test moves a unit.
    BulletWorld() {
        w.tower(kTower).NormalAttack = 0;
        w.monster(kMonster).MoveSpeed = Fix64();
        w.monster(kMonster).Model = {"goblin"};
        // A model on the ground: units are hit at their feet (hit point 1), on the ground plane.
        w.config->Model[0].Height = Fix64();
        w.skill(kBulletSkill).TargetArgs = Area("600", "12", 1000, table::TargetRule::All);
        bullet().HitPoint = 1;
    }
    table::BulletDefine& bullet(int32_t id = kBullet) { return w.bullet(id); }
    // Has to run before Fire: tower and skill are null until then, and the handlers that fill
    // lines are added here.
    void Make(const BattleSystems& systems = {}) {
        w.Make(systems);
        tower = w.SpawnTower(kTower, 3, 4);
        skill = dynamic_cast<ActiveSkill*>(tower->AddActiveSkill(kBulletSkill, 1, true));
        // FirePos is read at the moment of the report. A bullet that sets it only after reporting
        // therefore shows the place of the previous hit, or 0 on the first one.
        skill->OnBulletHit.Add([this](Bullet*, const std::vector<Unit*>& units, int32_t jumps) {
            std::string ids;
            for (Unit* u : units) ids += (ids.empty() ? "" : ",") + std::to_string(u->Prop->ID);
            lines.push_back(base::Format("hit {0} {1} at {2} frame {3}", ids, jumps, skill->FirePos.x.ToString(),
                                         w.battle().Frame()));
        });
        skill->OnBulletDestroyed.Add([this](Bullet*) { lines.push_back("destroyed"); });
    }
    BulletManager& manager() { return static_cast<BulletManager&>(*w.battle().BulletManager); }
    // The test keeps every bullet it fired, as a skill keeps its last one: it may read them after
    // they left the list.
    template <class T = Bullet>
    T* Fire(Unit* target, int32_t id = kBullet) {
        // The bullet is held before the cast, so the raw pointer stays valid for the test after
        // the manager drops it. The result is null when the bullet is not a T.
        Bullet* made = manager().CreateBullet(tower, target, skill, id);
        held.push_back(HoldBullet(made));
        return dynamic_cast<T*>(made);
    }
    ::Monster* Spawn(int32_t x, int32_t y = 5) { return w.SpawnMonster(kMonster, x, y); }
    // Advances the battle's frame number along with the bullets. A test that calls Update on a
    // bullet instead moves that bullet alone, and its reports still carry the old frame.
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) w.run->Step();
    }
    std::string Id(Unit* u) const { return std::to_string(u->Prop->ID); }

    SkillWorld w;
    Tower* tower = nullptr;
    ActiveSkill* skill = nullptr;
    std::vector<std::string> lines;
    // Declared after w, so these references are released before the battle is torn down.
    std::vector<std::shared_ptr<Bullet>> held;
};

// The table also fixes the order of the checks: type 9 raises even without a skill, so the type is
// looked at before the skill. Kinds 1 to 6 need a target, while 7 and 8 are made without one.
TEST(BulletManager, RaisesForAnUnknownTypeAndRefusesWhatCannotFly) {
    enum Outcome { Made, Refused, Raises };
    struct Case {
        int32_t type;
        bool withTarget;
        bool withSkill;
        Outcome outcome;
        const char* error;  // the error's text when it raises
    };
    const Case cases[] = {
        {0, true, true, Raises, "None"}, {9, true, false, Raises, "9"}, {2, true, false, Refused, ""},
        {1, false, true, Refused, ""},   {2, false, true, Refused, ""}, {3, false, true, Refused, ""},
        {4, false, true, Refused, ""},   {5, false, true, Refused, ""}, {6, false, true, Refused, ""},
        {7, false, true, Made, ""},      {8, false, true, Made, ""},    {2, true, true, Made, ""},
    };
    for (const Case& c : cases) {
        BulletWorld b;
        b.bullet().BulletType = static_cast<table::BulletType>(c.type);
        b.bullet().BulletParam.Speed = Fix64(5);
        b.bullet().BulletParam.FlyDist = Fix64(3);
        b.Make();
        Unit* m = b.Spawn(6);
        // Calls the manager directly, since Fire always passes the world's skill and holds the
        // result, while here the skill may be null and the answer may be null too.
        const auto fire = [&] {
            return b.manager().CreateBullet(b.tower, c.withTarget ? m : nullptr, c.withSkill ? b.skill : nullptr,
                                            kBullet);
        };
        if (c.outcome == Raises) {
            try {
                fire();
                ADD_FAILURE() << "type " << c.type << " made a bullet";
            } catch (const ArgumentError& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
        } else {
            EXPECT_EQ(fire() != nullptr, c.outcome == Made) << c.type << " " << c.withTarget << c.withSkill;
        }
        // A refused or raising request must leave nothing behind in the list.
        EXPECT_EQ(b.manager().Bullets.size(), c.outcome == Made ? 1u : 0u);
    }
    BulletWorld b;
    b.Make();
    // A row id that does not exist raises as well, a different error from the one for an unknown
    // type.
    EXPECT_THROW(b.Fire(b.Spawn(6), 999), KeyNotFoundError);
    EXPECT_TRUE(b.manager().Bullets.empty());
}

// A bullet reports to the skill system's own active skill behind the shared skill base: one that
// is a normal attack too (the base reached along two ways) is found; a skill of the base alone is
// refused.
TEST(BulletManager, ReportsToTheActiveSkillBehindTheBaseAndRefusesAPlainBase) {
    BulletWorld b;
    b.bullet().BulletType = table::BulletType{2};
    b.bullet().BulletParam.Speed = Fix64(5);
    b.Make();
    Unit* m = b.Spawn(6);
    // Derives from the shared base only, so a dynamic_cast to ActiveSkill gives null and no bullet
    // is made.
    struct PlainSkill : ActiveSkillBase {
    } plain;
    EXPECT_EQ(b.manager().CreateBullet(b.tower, m, &plain, kBullet), nullptr);
    EXPECT_TRUE(b.manager().Bullets.empty());
    NormalAttackBase* attack = b.tower->AddNormalAttack(kBulletSkill, 1);
    ASSERT_NE(attack, nullptr);
    ActiveSkillBase* base = attack;
    Bullet* made = b.manager().CreateBullet(b.tower, m, base, kBullet);
    ASSERT_NE(made, nullptr);
    // The pointer given is the base part of a normal attack; the bullet has to store the
    // ActiveSkill part of that same object, which takes a dynamic_cast to find.
    EXPECT_EQ(made->activeSkill, dynamic_cast<ActiveSkill*>(base));
    // Without this line the comparison above would also pass with null on both sides.
    EXPECT_NE(made->activeSkill, nullptr);
}

TEST(HomingBullets, EmptyBulletReportsBeforeItsFirePosAndIsNeverDestroyed) {
    BulletWorld b;
    b.bullet().BulletType = table::BulletType::EmptyBullet;
    b.Make();
    Monster* m = b.Spawn(6);
    Bullet* e = b.Fire(m);
    b.Frames(1);
    EXPECT_EQ(b.lines, std::vector<std::string>({"hit " + b.Id(m) + " 0 at 0 frame 1"}));
    EXPECT_EQ(b.skill->FirePos, FixVector2(Fix64(6), Fix64(5)));
    EXPECT_TRUE(e->IsDead());
    EXPECT_TRUE(b.manager().Bullets.empty());
}

TEST(HomingBullets, TraceArrivesWhenTheStepSquaredReachesTheDistanceSquared) {
    // From one cell before the target: a speed of raw 61456 steps exactly 1.0 in a frame, raw
    // 61455 just short of it.
    for (int64_t raw : {61456, 61455}) {
        BulletWorld b;
        b.bullet().BulletType = table::BulletType::Track;
        // The step is speed times frame length, cut to a raw unit: 61456 x 273 / 4096 gives 4096,
        // exactly 1.0, while 61455 x 273 is 16777215, one less than 4096 x 4096, and gives 4095.
        b.bullet().BulletParam.Speed = Fix64::FromRaw(raw);
        b.Make();
        Monster* m = b.Spawn(6);
        Bullet* t = b.Fire(m);
        const FixVector3 fp = m->Prop->GetHitPos(1);
        t->Pos(fp - FixVector3(Fix64::One, Fix64(), Fix64()));
        // One step taken by hand, which is why the expected report says frame 0.
        t->Update();
        if (raw == 61456) {
            // OnHit comes first: the report sees the target's point.
            EXPECT_EQ(b.lines, std::vector<std::string>({"hit " + b.Id(m) + " 0 at 6 frame 0", "destroyed"}));
            EXPECT_EQ(t->Pos(), fp);
        } else {
            EXPECT_TRUE(b.lines.empty());
            EXPECT_FALSE(t->IsDead());
        }
    }
}

TEST(HomingBullets, ATraceOfSpeedZeroHitsOnceAndEndsWithItsLifetime) {
    BulletWorld b;
    b.bullet().BulletType = table::BulletType::Track;
    // One second is about 15 frames, so the 20 frames below run past the end. The bullet stays
    // alive after its hit until then, and must not report a second time.
    b.bullet().LifeTime = Fix64(1);
    b.Make();
    Monster* m = b.Spawn(6);
    Bullet* t = b.Fire(m);
    const FixVector3 start = t->Pos();
    b.Frames(20);
    EXPECT_EQ(t->Pos(), start);
    EXPECT_EQ(b.lines, std::vector<std::string>({"hit " + b.Id(m) + " 0 at 0 frame 1", "destroyed"}));
}

TEST(HomingBullets, SpringBouncesToNewUnitsOnly) {
    for (int32_t jumps : {0, 1, 2, 5}) {
        BulletWorld b;
        b.bullet().BulletType = table::BulletType::Spring;
        b.bullet().BulletParam.Speed = Fix64(30);
        b.bullet().BulletParam.JumpCount = Fix64(jumps);
        b.bullet().BulletParam.R = Fix64(3);
        b.Make();
        Monster* a = b.Spawn(6);
        Monster* c = b.Spawn(7);
        Monster* d = b.Spawn(8);
        b.Fire(a);
        b.Frames(30);
        std::vector<std::string> hits;
        // Keeps "hit <id> <jump>" and cuts the position and frame, which depend on the flight and
        // not on the order of the bounces.
        for (const std::string& line : b.lines) hits.push_back(line.substr(0, line.find(" at")));
        std::vector<std::string> expected;
        const std::vector<Unit*> order{a, c, d};
        // Three units in reach: with 5 bounces left the bullet still ends after the third.
        for (int32_t i = 0; i <= jumps && i < 3; ++i)
            expected.push_back("hit " + b.Id(order[static_cast<size_t>(i)]) + " " + std::to_string(i));
        expected.push_back("destroyed");
        EXPECT_EQ(hits, expected) << jumps;
    }
}

TEST(ArcingBullets, APointArcLandsInTheStepThatReachesItsFlightTime) {
    BulletWorld b;
    b.bullet().BulletType = table::BulletType::PointParabola;
    b.bullet().BulletParam.Speed = Fix64(4);
    b.bullet().BulletParam.Angle = Fix64(45);
    b.Make();
    Monster* m = b.Spawn(9);
    auto* arc = b.Fire<PointParabolaBullet>(m);
    const FixVector3 landing = arc->targetPos;
    // Flight time divided by the frame length, rounded up: raw 273 gives 545 / 273 = 1 step, raw
    // 274 gives 546 / 273 = 2.
    const int64_t steps = (arc->t1.RawValue() + 272) / 273;
    b.Frames(static_cast<int32_t>(steps) - 1);
    EXPECT_FALSE(arc->IsDead());
    // The target walks away; the arc lands where it was, and the report sees that point.
    m->Prop->Pos(FixVector3(Fix64(12), Fix64(), Fix64(5)));
    b.Frames(1);
    EXPECT_TRUE(arc->IsDead());
    EXPECT_EQ(b.lines.front(), "hit " + b.Id(m) + " 0 at " + landing.x.ToString() + " frame " + std::to_string(steps));
}

TEST(ArcingBullets, AHomingArcTurnsBySignOrByItsTimeShare) {
    struct Case {
        Fix64 angle;
        bool bySign;
    };
    for (const Case& c : {Case{Fix64(8), true}, Case{Fix64(), false}}) {
        BulletWorld b;
        b.bullet().BulletType = table::BulletType::TrackParabola;
        b.bullet().BulletParam.Speed = Fix64(3);
        b.bullet().BulletParam.Angle = c.angle;
        b.Make();
        auto* arc = b.Fire<TraceParabolaBullet>(b.Spawn(12, 4));
        Fix64 turnedAt;
        for (int32_t i = 0; i < 200 && !arc->isTurn; ++i) {
            // Taken before Update, so after the loop it holds the time at which the turning step
            // began, not the time after it.
            turnedAt = arc->t0;
            arc->Update();
        }
        ASSERT_TRUE(arc->isTurn);
        // The vertical speed at the turning step, and below it the one a frame earlier. Together
        // they show that the turn comes in the first step where the speed has changed sign,
        // neither sooner nor later.
        const Fix64 vy = arc->spd.y + arc->g * turnedAt;
        const Fix64 vyBefore = arc->spd.y + arc->g * (turnedAt - BattleDefine::FrameLen);
        if (c.bySign) {
            EXPECT_LT(vy * arc->spd.y, Fix64());
            EXPECT_GE(vyBefore * arc->spd.y, Fix64());
        } else {
            // Level flight without an angle: no vertical speed, the share of the time decides.
            EXPECT_EQ(arc->spd.y, Fix64());
            // Raw 3276 is just under 0.8. The turning step is the first to begin past this share
            // of the flight time.
            EXPECT_GT(turnedAt / arc->t1, Fix64::FromRaw(3276));
            EXPECT_LE((turnedAt - BattleDefine::FrameLen) / arc->t1, Fix64::FromRaw(3276));
        }
        // With t1 at 3 and a turn at 2.4 this is 0.33 - 2.4, about -2.07. It is positive only
        // while t1 times turnedAt stays below 1, so longer flights get a negative value.
        EXPECT_EQ(arc->factorLen, (1 / arc->t1) - turnedAt);
        // It still reaches its target.
        b.Frames(100);
        EXPECT_EQ(b.lines.size(), 2u) << c.bySign;
    }
}

TEST(ArcingBullets, AHomingArcWithoutGrowthFollowsItsParabolaUntilItsLifetime) {
    BulletWorld b;
    b.bullet().BulletType = table::BulletType::TrackParabola;
    b.bullet().BulletParam.Speed = Fix64(2);
    b.bullet().BulletParam.Angle = Fix64(2);
    b.bullet().LifeTime = Fix64(8);
    b.Make();
    Monster* m = b.Spawn(13, 4);
    auto* arc = b.Fire<TraceParabolaBullet>(m);
    while (!arc->isTurn) b.Frames(1);
    // The precondition of this test: with a positive factorLen the checks below would say nothing
    // about an arc without growth.
    ASSERT_LE(arc->factorLen, Fix64());
    // The target leaves the arc: the bullet keeps to the parabola and never hits.
    m->Prop->Pos(FixVector3(Fix64(1), Fix64(), Fix64(11)));
    b.Frames(30);
    EXPECT_EQ(arc->factor, Fix64());
    // With the 30 frames above this makes 150, past the lifetime of 8 seconds, or about 120
    // frames.
    b.Frames(120);
    EXPECT_EQ(b.lines, std::vector<std::string>({"destroyed"}));
}

TEST(SweepingBullets, ALinearBulletReportsEachUnitOnceAndLandsOnTheGround) {
    BulletWorld b;
    b.bullet().BulletType = table::BulletType::Linear;
    b.bullet().BulletParam.Speed = Fix64(15);
    b.bullet().BulletParam.FlyDist = Fix64(8);
    b.bullet().BulletParam.R = Fix64(1);
    table::ModelDefine archer;
    archer.Model = "archer";
    archer.AttackPoint = Fix64(2);
    b.w.config->Model.push_back(archer);
    b.Make();
    Monster* a = b.Spawn(6, 4);
    Monster* c = b.Spawn(8, 4);
    auto* line = b.Fire<LinearBullet>(a);
    EXPECT_EQ(line->Pos().y, Fix64(2));
    Fix64 lastY = line->Pos().y;
    Fix64 lastDrop;
    int32_t frames = 0;
    while (!line->IsDead() && frames < 40) {
        b.Frames(1);
        ++frames;
        const Fix64 drop = lastY - line->Pos().y;
        // The first frame has no earlier drop to compare with, and the last step is left out
        // because it ends on the end point and may be shorter.
        if (!line->IsDead() && frames > 1) {
            EXPECT_LE(Fix64::Abs(drop - lastDrop), Fix64::FromRaw(1));
        }
        lastDrop = drop;
        lastY = line->Pos().y;
    }
    // On the end point, 8 cells on along the aim and on the ground.
    EXPECT_EQ(line->Pos(), line->targetPos);
    EXPECT_EQ(line->targetPos.y, Fix64());
    // The tower stands at x 3 and the flight is 8 long. The conversion drops the fraction, so a
    // result a few raw units short, such as 45050 for 11 x 4096 = 45056, would read as 10 without
    // the added 16.
    EXPECT_EQ(static_cast<int32_t>(line->targetPos.x + Fix64::FromRaw(16)), 11);
    // Each unit once, in the step it was first found, FirePos at its position after the report.
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(b.lines[0].substr(0, b.lines[0].find(" frame")), "hit " + b.Id(a) + " 0 at 0");
    // The 6 is the first monster's x: FirePos still holds the previous hit when the second is
    // reported.
    EXPECT_EQ(b.lines[1].substr(0, b.lines[1].find(" frame")), "hit " + b.Id(c) + " 0 at 6");
    EXPECT_EQ(b.lines[2], "destroyed");
    EXPECT_EQ(b.skill->FirePos.x, Fix64(8));
}

TEST(SweepingBullets, APathBulletFliesBackAlongTheRoadUpToItsDistance) {
    for (int32_t flyDist : {0, 2}) {
        BulletWorld b;
        b.bullet().BulletType = table::BulletType::TracePath;
        // Just under a cell a frame, as 15 x 273 / 4096 is 0.9998. Steps need not meet a distance
        // of 2 exactly, so the test asks for at least that much.
        b.bullet().BulletParam.Speed = Fix64(15);
        b.bullet().BulletParam.FlyDist = Fix64(flyDist);
        b.w.skill(kBulletSkill).TargetArgs = Area("200", "12", 1000, table::TargetRule::All);
        b.Make();
        Monster* near = b.Spawn(2);
        auto* path = b.Fire<TracePathBullet>(nullptr);
        // A distance of 0 in the row becomes 5000, so the road's corner ends that flight.
        EXPECT_EQ(path->maxFlyDist, Fix64(flyDist == 0 ? 5000 : flyDist));
        EXPECT_EQ(path->targetPos, FixVector3(Fix64(0), Fix64(), Fix64(5)));
        b.Frames(30);
        EXPECT_TRUE(path->IsDead());
        if (flyDist == 0) {
            // Up to the road's start, sweeping the monster on the way.
            EXPECT_EQ(path->Pos(), path->targetPos);
            EXPECT_EQ(b.lines.front().substr(0, b.lines.front().find(" at")), "hit " + b.Id(near) + " 0");
        } else {
            // Ended by its distance, short of the corner.
            EXPECT_GE(path->nowFlyDist, Fix64(2));
            EXPECT_NE(path->Pos(), path->targetPos);
        }
        EXPECT_EQ(b.lines.back(), "destroyed");
    }
}

TEST(LightningChain, StrikesAtOnceThenJumpsEvenAfterItsEnd) {
    for (int32_t jumps : {0, 1, 2}) {
        BattleSystems views;
        auto fx = std::make_shared<BattleFxRecorder>();
        views.Views.Fx = fx;
        BulletWorld b;
        b.bullet().BulletType = table::BulletType::LightningChain;
        b.bullet().BulletModel = {"bolt", "arc"};
        b.bullet().BulletParam.JumpCount = Fix64(jumps);
        b.bullet().BulletParam.R = Fix64(3);
        // Longer than the lifetime on purpose: the bullet ends after about one frame, while the
        // jumps are due after about 3 and 6, all within the 12 frames stepped below.
        b.bullet().BulletParam.Delay = Fix64::FromRaw(819);  // 3 frames
        b.bullet().LifeTime = Fix64::FromRaw(273);           // 1 frame
        b.Make(views);
        Monster* a = b.Spawn(6);
        Monster* c = b.Spawn(7);
        Monster* d = b.Spawn(8);
        // 99 means no hit seen yet. The first strike happens inside CreateBullet, before the
        // bullet is listed, so the recorded size is 0.
        size_t listedAtFirstHit = 99;
        b.skill->OnBulletHit.Add([&](Bullet*, const std::vector<Unit*>&, int32_t) {
            if (listedAtFirstHit == 99) listedAtFirstHit = b.manager().Bullets.size();
        });
        auto* chain = b.Fire<LightningChainBullet>(a);
        EXPECT_EQ(listedAtFirstHit, 0u);
        b.Frames(12);
        const std::vector<Unit*> order{a, c, d};
        std::vector<std::string> hits;
        // Only hits are kept, since "destroyed" can fall between the first strike and the later
        // jumps.
        for (const std::string& line : b.lines)
            if (line.rfind("hit", 0) == 0) hits.push_back(line.substr(0, line.find(" at")));
        std::vector<std::string> expected;
        for (int32_t i = 0; i <= jumps; ++i)
            expected.push_back("hit " + b.Id(order[static_cast<size_t>(i)]) + " " + std::to_string(i));
        EXPECT_EQ(hits, expected) << jumps;
        EXPECT_TRUE(chain->IsDead());
        EXPECT_EQ(chain->ChainList.size(), static_cast<size_t>(jumps + 1));
        // Only the first segment was spawned (the jumps came after the end) and it went back.
        int32_t spawned = 0;
        int32_t returned = 0;
        for (const std::string& line : fx->Lines) {
            // Counts lines that begin with the text, so "despawn Effect" is not counted as a
            // spawn.
            spawned += line.rfind("spawn Effect", 0) == 0;
            returned += line.rfind("despawn Effect", 0) == 0;
        }
        EXPECT_EQ(spawned, 1);
        EXPECT_EQ(returned, 1);
    }
}

TEST(BulletManager, ABulletMadeDuringTheStepStepsInTheSameFrame) {
    BulletWorld b;
    b.bullet().BulletType = table::BulletType::EmptyBullet;
    b.Make();
    Monster* m = b.Spawn(6);
    Monster* n = b.Spawn(7);
    bool fired = false;
    b.skill->OnBulletHit.Add([&](Bullet*, const std::vector<Unit*>&, int32_t) {
        // The flag is set after Fire, which is enough here because an EmptyBullet reports in its
        // step. A kind that strikes inside CreateBullet, like the lightning chain, would enter
        // this handler again before the flag is set.
        if (!fired) b.Fire(n);
        fired = true;
    });
    b.Fire(m);
    b.Frames(1);
    // Both reports carry frame 1, and the second shows 6, the x left in FirePos by the first
    // bullet.
    EXPECT_EQ(b.lines,
              std::vector<std::string>({"hit " + b.Id(m) + " 0 at 0 frame 1", "hit " + b.Id(n) + " 0 at 6 frame 1"}));
    EXPECT_TRUE(b.manager().Bullets.empty());
}

TEST(BulletManager, BulletsAndBuffsAreSyncedState) {
    BulletWorld b;
    b.bullet().BulletType = table::BulletType::Spring;
    // Slow enough that the bullet is still in flight, at index 0 of the list, when the state is
    // dumped and hashed.
    b.bullet().BulletParam.Speed = Fix64(1);
    b.w.buff(5).BuffArgs.Range = "100";
    b.w.buff(5).MaxOverlayCount = 3;
    b.Make();
    Monster* m = b.Spawn(9);
    b.Fire(m);
    m->BuffManager->AddBuff(b.tower, 5, Fix64(2), 1, Fix64());
    b.Frames(1);
    const std::string dump = b.w.battle().StateDump();
    for (const char* field : {"Battle.Bullets[0].jumpCount", "Battle.Bullets[0].Pos.x", "Battle.Bullets[0].target",
                              "BuffManager.Buffs[0].overlayCount", "BuffManager.Buffs[0].ExpireTick"})
        EXPECT_NE(dump.find(field), std::string::npos) << field;
    // The bullet moves on in the next frame, so a hash that stays equal would mean the state is
    // not covered.
    const uint64_t before = b.w.battle().StateHash();
    b.Frames(1);
    EXPECT_NE(b.w.battle().StateHash(), before);
}

}  // namespace
}  // namespace skilltest
