#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PassiveFixture.h"
#include "base/Format.h"

namespace skilltest {
namespace {

// The small fight of the draw trace with passive skills that draw: each tower's hits may add a
// physical bonus (a chance, then the hub's ignore draw), its idle ticks strike two monsters drawn
// at random, and every monster may answer a hit by damaging its attacker.
struct PassiveFight {
    PassiveFight() : rows(w) {
        rows.Skill(840, {841, 842}).cd = Fix64(1);
        table::PassiveSkillActionDefine& land =
            rows.Action(841, table::PassiveTriggerTime::OnNormalAttackLand, table::SkillAction::Damage, 5);
        land.TriggerProbability = {Fix64(50)};
        land.TargetArgs = OptionTargets("12");
        land.ActionArgs2 = {Fix64(static_cast<int32_t>(table::DamageType::Physic))};
        table::PassiveSkillActionDefine& idle =
            rows.Action(842, table::PassiveTriggerTime::OnIdleUpdate, table::SkillAction::Damage, 3);
        idle.UpdateInterval = Fix64::FromRaw(2048);
        idle.TriggerProbability = {Fix64(40)};
        idle.TargetArgs = Area("800", "12", 2, table::TargetRule::RealRandom);
        idle.ActionArgs2 = {Fix64(static_cast<int32_t>(table::DamageType::Magic))};
        rows.Skill(850, {851});
        table::PassiveSkillActionDefine& back =
            rows.Action(851, table::PassiveTriggerTime::OnAttacked, table::SkillAction::DamageTower, 2);
        back.TriggerProbability = {Fix64(25)};
        back.TargetArgs.Target = table::TargetType::Caster;
        back.TargetArgs.Team = "11";
        w.tower(kTower).PassiveSkill = {840};
        w.monster(kMonster).PassiveSkill = {850};
        w.monster(kMonster2).PassiveSkill = {850};
        w.Make();
        hits = std::make_unique<HitLog>(w.battle());
        for (int32_t x : {4, 9}) towers.push_back(w.SpawnTower(kTower, x, 4));
        for (int32_t i = 0; i < 6; ++i) w.SpawnMonster(i % 2 ? kMonster2 : kMonster, 2 * i, 6);
    }
    SkillWorld w;
    PassiveRows rows;
    std::unique_ptr<HitLog> hits;
    std::vector<Tower*> towers;
};

TEST(PassiveFight, GoldenTraceOfPassiveDraws) {
    PassiveFight f;
    std::vector<std::string> trace;
    for (int32_t frame = 0; frame < 120; ++frame) {
        f.w.run->Step();
        trace.push_back(base::Format("frame {0} seed {1}", f.w.battle().Frame(), f.w.battle().Random->random.randSeed));
    }
    for (const std::string& line : f.w.log)
        if (line.find("battleRandom") != std::string::npos || line.find("doAtion") != std::string::npos ||
            line.find("spawn") != std::string::npos || line.find("change HP") != std::string::npos)
            trace.push_back(line);
    // Every passive drew and acted: the hit bonus, the idle strikes and the answers on the towers.
    EXPECT_GT(f.hits->CountOf(Fix64(5)), 0u);
    EXPECT_GT(f.hits->CountOf(Fix64(3)), 0u);
    EXPECT_GT(f.hits->CountOf(Fix64(2)), 0u);
    EXPECT_EQ(f.w.battle().FrameErrors(), 0);
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : trace)
        for (char c : line) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Pinned: a changed draw order, trigger or cooldown of a passive shows here.
    EXPECT_EQ(h, 0x5563eb503df72ce8ull) << std::hex << h << "\n"
                                        << [&] {
                                               std::string s;
                                               for (size_t i = 0; i < 60 && i < f.w.log.size(); ++i)
                                                   s += f.w.log[i] + "\n";
                                               return s;
                                           }();
}

}  // namespace
}  // namespace skilltest
