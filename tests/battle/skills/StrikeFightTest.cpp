// A fight in which strikes and summons draw: towers cast a three-strike series whose targets a
// shuffling rule picks with the battle's generator, goblin cars fire volleys at drawn points and
// summon a monster where each bullet lands. Its trace of draws, actions and spawns is pinned, and
// the same fight with recorded views gives the same hashes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "base/Format.h"
#include "battle/run/ViewHashCheck.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/UnitSpawnView.h"

namespace skilltest {
namespace {

// Fills table rows by hand, makes a small battle from them and steps it 120 frames, once to hash
// its trace and once beside a twin to compare states. StrikeFight writes the rows into its
// SkillWorld, makes the battle and then places the units; both tests drive it through Frame. The
// first test folds the generator's seeds and chosen log lines into one number. The second steps a
// fight with recording views alongside one without them and compares state hashes after each
// frame.
constexpr int32_t kStrikeSkill = 950;
constexpr int32_t kStrike = 951;
constexpr int32_t kCarSkill = 960;
constexpr int32_t kVolley = 961;
constexpr int32_t kShell = 970;

struct StrikeFight {
    explicit StrikeFight(const BattleSystems& systems = {}) {
        table::ActiveSkillDefine& strike = w.skill(kStrikeSkill);
        strike.Priority = 5;
        strike.cd = Fix64(2);
        strike.ActionList = {kStrike};
        strike.AnimAttackTime = Fix64::FromRaw(1024);
        strike.SkillTime = Fix64::FromRaw(2048);
        strike.TargetArgs = Area("800", "12", 3);
        table::ActiveSkillActionDefine& series = w.action(kStrike);
        series.SkillAction = table::SkillAction::OdinGungnir;
        series.ActionArgs1 = {Fix64(40)};
        series.ActionArgs2 = {Fix64(3)};
        series.ActionArgs3 = {Fix64(3)};
        // The random rule sits on the action; the skill row above leaves its own rule at the
        // default.
        series.TargetArgs = Area("800", "12", 2, table::TargetRule::RealRandom);
        w.tower(kTower).ActiveSkill = {kStrikeSkill};

        table::ActiveSkillDefine& car = w.skill(kCarSkill);
        car.cd = Fix64(3);
        car.NeedTarget = false;
        car.ActionList = {kVolley};
        car.AnimAttackTime = Fix64::FromRaw(2048);
        car.SkillTime = Fix64(1);
        table::ActiveSkillActionDefine& volley = w.action(kVolley);
        volley.SkillAction = table::SkillAction::CarShootGoblin;
        volley.ActionArgs1 = {Fix64(kMonster)};
        volley.ActionArgs2 = {Fix64(3)};
        volley.ActionArgs3 = {Fix64(kShell)};
        table::BulletDefine& shell = w.bullet(kShell);
        shell.BulletType = table::BulletType::Track;
        shell.LifeTime = Fix64(3);
        shell.BulletParam.Speed = Fix64(6);
        w.monster(kMonster).Count = 2;
        w.monster(kMonster2).ActiveSkill = {kCarSkill};
        w.monster(kMonster2).MoveSpeed = Fix64::FromRaw(2048);

        // The rows above must be filled before this call, and the spawns below must follow it
        // because they act on the battle it makes.
        w.Make(systems);
        for (int32_t x : {4, 9}) w.SpawnTower(kTower, x, 4);
        // Odd indices are the cars: kMonster lands at x 0 and 4, kMonster2 at x 2 and 6.
        for (int32_t i = 0; i < 4; ++i) w.SpawnMonster(i % 2 ? kMonster2 : kMonster, 2 * i, 5);
    }
    void Frame() { w.run->Step(); }
    SkillWorld w;
};

TEST(StrikeFight, GoldenTraceOfStrikesAndSummons) {
    StrikeFight f;
    std::vector<std::string> trace;
    for (int32_t frame = 0; frame < 120; ++frame) {
        f.Frame();
        // The seed is read after the step, so an extra or missing draw shows even when no log line
        // changes. The 120 seed lines come first in the trace and the log lines follow.
        trace.push_back(base::Format("frame {0} seed {1}", f.w.battle().Frame(), f.w.battle().Random->random.randSeed));
    }
    int32_t spawns = 0;
    for (const std::string& line : f.w.log) {
        if (line.find("battleRandom") != std::string::npos || line.find("doAtion") != std::string::npos ||
            line.find("spawn") != std::string::npos || line.find("despawn") != std::string::npos)
            trace.push_back(line);
        spawns += line.find("spawnMonster") != std::string::npos;
    }
    // The four monsters placed, and the cars' summons on top.
    EXPECT_GT(spawns, 4);
    EXPECT_EQ(f.w.battle().FrameErrors(), 0);
    uint64_t h = 1469598103934665603ull;
    // Bytes are folded in order, so a moved line changes the hash as surely as an altered one. The
    // cast stops characters above 127 from sign-extending into the high bits where char is signed.
    for (const std::string& line : trace)
        for (char c : line) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Pinned: a changed draw order, strike or summon shows here first.
    EXPECT_EQ(h, 0x800ebeb72c498cc5ull) << std::hex << h;
}

TEST(StrikeFight, TheSameFightWithViewsAndWithoutGivesTheSameHashes) {
    auto check = std::make_shared<ViewHashCheck>();
    auto recorder = std::make_shared<BattleFxRecorder>();
    BattleSystems withViews;
    withViews.Views.Fx = check->Wrap(recorder);
    withViews.Views.Presentation = check->WrapPresentation(recorder);
    withViews.Views.UnitViews = std::make_shared<UnitSpawnViewRecorder>();
    StrikeFight a(withViews);
    StrikeFight b;
    // Set after both fights are built, because the callback reads a's battle by reference.
    check->Watch([&] { return a.w.battle().StateHash(); });
    for (int32_t frame = 0; frame < 120; ++frame) {
        a.Frame();
        b.Frame();
        // An assert rather than an expect, so the run stops at the first frame that diverges and
        // prints its number.
        ASSERT_EQ(a.w.battle().StateHash(), b.w.battle().StateHash()) << frame;
    }
    // Without a lower bound the empty violation list below could pass simply because nothing was
    // checked.
    EXPECT_GT(check->Checked, 10);
    EXPECT_TRUE(check->Violations.empty()) << check->Violations.front();
    bool struck = false;
    for (const std::string& line : recorder->Lines) struck = struck || line.find("odinmagic1") != std::string::npos;
    EXPECT_TRUE(struck);
}

}  // namespace
}  // namespace skilltest
