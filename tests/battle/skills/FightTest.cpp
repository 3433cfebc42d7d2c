#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "base/Format.h"
#include "battle/sim/setup/UnitSpawnView.h"

namespace skilltest {
namespace {

// A small fight: two towers with normal attacks, six monsters walking to the hero; the unit states
// cast the towers' skills and walk the monsters.
struct Fight {
    explicit Fight(const BattleSystems& systems = {}) {
        w.Make(systems);
        for (int32_t x : {4, 9}) w.SpawnTower(kTower, x, 4);
        for (int32_t i = 0; i < 6; ++i) w.SpawnMonster(i % 2 ? kMonster2 : kMonster, 2 * i, 6);
    }
    void Frame() { w.run->Step(); }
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
    // The first frames in full: every draw between the state and spawn lines. The towers enter
    // their stand state as they start (before they have an id), the monsters' spawns draw their
    // models; in frame 1 each tower's stand state casts its normal attack: the combo draw, then
    // the rate re-draw; the hit comes in frame 9, half a second later (the miss, attack,
    // maximum-attack and crit chances and the hub's ignore chance).
    const std::vector<std::string> expectedHead = {
        "0 : u0 enter idle", "0 :spawnTower5", "0 : u0 enter idle", "0 :spawnTower6",
        "0 :battleRandom1 next 1 2", "0 :spawnMonster 7", "0 :battleRandom1 next 0 2", "0 :spawnMonster 8",
        "0 :battleRandom1 next 1 2", "0 :spawnMonster 9", "0 :battleRandom1 next 0 2", "0 :spawnMonster 10",
        "0 :battleRandom1 next 1 2", "0 :spawnMonster 11", "0 :battleRandom1 next 0 2", "0 :spawnMonster 12",
        "1 :battleRandom next5 6359 0", "1 : u5 enter skill", "1 :battleRandom1 next 37 100",
        "1 :battleRandom next5 4552 0", "1 : u6 enter skill", "1 :battleRandom1 next 4 100",
        "9 :battleRandom next4 33 0", "9 :battleRandom next4 25 0", "9 :battleRandom next3 97867 81920 122880",
        "9 :battleRandom next5 7887 0", "9 :battleRandom next4 81 0", "9 :change HP", "9 :activeSkill doAtion"};
    ASSERT_GE(f.w.log.size(), expectedHead.size());
    EXPECT_EQ(std::vector<std::string>(f.w.log.begin(), f.w.log.begin() + static_cast<std::ptrdiff_t>(expectedHead.size())),
              expectedHead);
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : trace)
        for (char c : line) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Pinned: a changed draw order, action or spawn shows here first.
    EXPECT_EQ(h, 0x1d96411419a6d987ull) << std::hex << h << "\n" << [&] {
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
