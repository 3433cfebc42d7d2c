#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "base/Format.h"
#include "battle/sim/setup/UnitSpawnView.h"

namespace skilltest {
namespace {

// A small fight: two towers with normal attacks, six monsters walking to the hero. Until the
// unit states land, each frame casts as the stand and skill states do in one step: the first
// valid skill of each tower starts, acts and ends; monsters walk one step.
struct Fight {
    explicit Fight(const BattleSystems& systems = {}) {
        w.Make(systems);
        for (int32_t x : {4, 9}) w.SpawnTower(kTower, x, 4);
        for (int32_t i = 0; i < 6; ++i) w.SpawnMonster(i % 2 ? kMonster2 : kMonster, 2 * i, 6);
    }
    void Frame() {
        w.run->Step();
        Battle& b = w.battle();
        for (size_t i = 0; i < b.Towers.size(); ++i)
            for (ActiveSkillBase* s : b.Towers[i]->ActiveSkills)
                if (s->IsValid(false)) {
                    b.Towers[i]->ResetSkillRandomRate();
                    s->StartSkill({}, {});
                    s->StartAction();
                    s->EndSkill();
                    break;
                }
        for (Unit* m : b.Monsters)
            if (!m->IsDead) m->MoveToTarget(FixVector2(Fix64(19), Fix64(5)));
    }
    SkillWorld w;
};

TEST(Fight, GoldenTraceOfDrawsActionsAndSpawns) {
    Fight f;
    std::vector<std::string> trace;
    for (int32_t frame = 0; frame < 90; ++frame) {
        f.Frame();
        trace.push_back(base::Format("frame {0} seed {1}", f.w.battle().Frame(), f.w.battle().Random->random.randSeed));
    }
    for (const std::string& line : f.w.log)
        if (line.find("battleRandom") != std::string::npos || line.find("doAtion") != std::string::npos ||
            line.find("spawn") != std::string::npos || line.find("despawn") != std::string::npos)
            trace.push_back(line);
    // The first frames in full: every draw between the action and spawn lines.
    // The spawns (one model draw each), then a frame of the two towers: the rate re-draw of the
    // normal attack's cast, its crit, then the hit's miss, attack, maximum-attack chance and the
    // hub's ignore chance.
    const std::vector<std::string> expectedHead = {
        "0 :spawnTower2", "0 :spawnTower3", "0 :battleRandom1 next 1 2", "0 :spawnMonster 4",
        "0 :battleRandom1 next 0 2", "0 :spawnMonster 5", "0 :battleRandom1 next 1 2", "0 :spawnMonster 6",
        "0 :battleRandom1 next 0 2", "0 :spawnMonster 7", "0 :battleRandom1 next 1 2", "0 :spawnMonster 8",
        "0 :battleRandom1 next 0 2", "0 :spawnMonster 9", "1 :battleRandom1 next 59 100",
        "1 :battleRandom next4 37 0", "1 :battleRandom next4 52 0", "1 :battleRandom next3 83184 81920 122880",
        "1 :battleRandom next5 2233 0", "1 :battleRandom next4 25 0", "1 :change HP", "1 :activeSkill doAtion"};
    ASSERT_GE(f.w.log.size(), expectedHead.size());
    EXPECT_EQ(std::vector<std::string>(f.w.log.begin(), f.w.log.begin() + static_cast<std::ptrdiff_t>(expectedHead.size())),
              expectedHead);
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : trace)
        for (char c : line) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Pinned: a changed draw order, action or spawn shows here first.
    EXPECT_EQ(h, 11436951884336652591ull) << std::hex << h << "\n" << [&] {
        std::string s;
        for (size_t i = 0; i < 40 && i < f.w.log.size(); ++i) s += f.w.log[i] + "\n";
        return s;
    }();
}

TEST(Fight, TheSameFightWithViewsAndWithoutGivesTheSameHashes) {
    BattleSystems withViews;
    withViews.Views.UnitViews = std::make_shared<UnitSpawnViewRecorder>();
    Fight a(withViews);
    Fight b;
    for (int32_t frame = 0; frame < 120; ++frame) {
        a.Frame();
        b.Frame();
        ASSERT_EQ(a.w.battle().StateHash(), b.w.battle().StateHash()) << frame;
    }
    // The towers hit: some monster lost life.
    bool hit = false;
    for (Unit* m : a.w.battle().Monsters) hit = hit || static_cast<Monster*>(m)->Prop->HP < static_cast<Monster*>(m)->Prop->MaxHP;
    EXPECT_TRUE(hit);
}

}  // namespace
}  // namespace skilltest
