#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SkillsFixture.h"
#include "WholeFight.h"
#include "base/Format.h"
#include "battle/run/ViewHashCheck.h"
#include "battle/sim/setup/UnitSpawnView.h"
#include "battle/skills/BuffManager.h"
#include "battle/skills/BulletManager.h"
#include "tests/battle/sim/core/StateCallsHash.h"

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
    const std::vector<std::string> expectedHead = {"0 : u0 enter idle",
                                                   "0 :spawnTower5",
                                                   "0 : u0 enter idle",
                                                   "0 :spawnTower6",
                                                   "0 :battleRandom1 next 1 2",
                                                   "0 :spawnMonster 7",
                                                   "0 :battleRandom1 next 0 2",
                                                   "0 :spawnMonster 8",
                                                   "0 :battleRandom1 next 1 2",
                                                   "0 :spawnMonster 9",
                                                   "0 :battleRandom1 next 0 2",
                                                   "0 :spawnMonster 10",
                                                   "0 :battleRandom1 next 1 2",
                                                   "0 :spawnMonster 11",
                                                   "0 :battleRandom1 next 0 2",
                                                   "0 :spawnMonster 12",
                                                   "1 :battleRandom next5 6359 0",
                                                   "1 : u5 enter skill",
                                                   "1 :battleRandom1 next 37 100",
                                                   "1 :battleRandom next5 4552 0",
                                                   "1 : u6 enter skill",
                                                   "1 :battleRandom1 next 4 100",
                                                   "9 :battleRandom next4 33 0",
                                                   "9 :battleRandom next4 25 0",
                                                   "9 :battleRandom next3 97867 81920 122880",
                                                   "9 :battleRandom next5 7887 0",
                                                   "9 :battleRandom next4 81 0",
                                                   "9 :change HP",
                                                   "9 :activeSkill doAtion"};
    ASSERT_GE(f.w.log.size(), expectedHead.size());
    EXPECT_EQ(
        std::vector<std::string>(f.w.log.begin(), f.w.log.begin() + static_cast<std::ptrdiff_t>(expectedHead.size())),
        expectedHead);
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : trace)
        for (char c : line) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Pinned: a changed draw order, action or spawn shows here first.
    EXPECT_EQ(h, 0x1d96411419a6d987ull) << std::hex << h << "\n"
                                        << [&] {
                                               std::string s;
                                               for (size_t i = 0; i < 40 && i < f.w.log.size(); ++i)
                                                   s += f.w.log[i] + "\n";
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
    for (Unit* m : a.w.battle().Monsters)
        hit = hit || static_cast<Monster*>(m)->Prop->HP < static_cast<Monster*>(m)->Prop->MaxHP;
    EXPECT_TRUE(hit);
}

// The whole fight: every bullet kind, buffs on the monsters, knockback. Views asked for models,
// segments, effects and shown buff effects never change the battle: the same fight with recorded
// views and without gives the same hashes, and no view call changes the hash.
// The writer's own two forms from a given chain, where each part of a unit takes the chain
// through its HashSyncState or DigestSyncState.
class OwnForm final : public BattleStateWriter {
public:
    OwnForm(bool digest, uint64_t start) : BattleStateWriter(digest ? Form::Digest : Form::Hash, start) {}
    uint64_t Value() const { return Chain(); }
};

// A unit's parts (its states, its skills and their actions, its buffs and theirs) write the same
// fields into the chain the hash and the digest hand them as into the writer's calls, so that a
// part whose fields reach the dump reaches the hash too: at every frame of the whole fight, from
// chains of every low byte.
TEST(Fight, EveryPartHashesAndDigestsThroughItsChainAsThroughTheWritersCalls) {
    static const std::unique_ptr<table::Config> config = wholefight::MakeConfig();
    auto run = wholefight::MakeSide(*config);
    size_t mostBuffs = 0;
    for (int32_t frame = 0; frame < 300; ++frame) {
        const uint64_t start = 0x0123456789ABCD00ull + static_cast<uint64_t>(frame);
        OwnForm hash(false, start), digest(true, start);
        StateThroughCalls<StateHashForm> hashCalls(start);
        StateThroughCalls<StateDigestForm> digestCalls(start);
        run->Side().WriteSyncState(hash);
        run->Side().WriteSyncState(hashCalls);
        run->Side().WriteSyncState(digest);
        run->Side().WriteSyncState(digestCalls);
        ASSERT_EQ(hash.Value(), hashCalls.Value()) << frame;
        ASSERT_EQ(digest.Value(), digestCalls.Value()) << frame;
        for (Unit* m : run->Side().Monsters)
            mostBuffs = std::max(mostBuffs, static_cast<BuffManager&>(*m->BuffManager).buffs.size());
        run->Step();
    }
    EXPECT_GE(mostBuffs, 2u);
}

// A unit's tags as the hash's form writes them, against the writer's calls: counts above one,
// tags of one, two and more bytes, negative tags and the tag 0, from chains of every low byte,
// each added tag or changed count changing the tags' remembered run.
TEST(Fight, EveryUnitsTagsHashAsThroughTheWritersCalls) {
    static const std::unique_ptr<table::Config> config = wholefight::MakeConfig();
    auto run = wholefight::MakeSide(*config);
    while (run->Side().Monsters.empty()) run->Step();
    Unit& unit = *run->Side().Monsters.front();
    const std::pair<int32_t, int32_t> tags[] = {{0, 1},         {7, 2},         {255, 1},  {256, 1},
                                                {0x12345, 3},   {-1, 1},        {-300, 1}, {INT32_MIN, 1},
                                                {INT32_MAX, 7}, {INT32_MAX, 1}, {7, 1}};
    for (const auto& [tag, count] : tags) {
        unit.Tags.Tags[tag] = count;
        // Twice: the tags' remembered run is learnt from each low byte, then taken from what it learnt.
        for (int pass = 0; pass < 2; ++pass) {
            for (uint64_t lo = 0; lo < 256; ++lo) {
                const uint64_t start = 0x0123456789ABCD00ull + lo;
                OwnForm hash(false, start);
                StateThroughCalls<StateHashForm> calls(start);
                unit.WriteSyncState(hash);
                unit.WriteSyncState(calls);
                ASSERT_EQ(hash.Value(), calls.Value()) << tag << " from low byte " << lo << ", pass " << pass;
            }
        }
    }
}

// A tower's place, property numbers and own fields are one remembered run (with the numbers' own
// shared run inside it): a change of any one of them, or of none, reaches the hash as it reaches
// the writer's calls, from chains of every low byte, each walked once to be learnt and once more.
TEST(Fight, EveryChangeOfATowersRememberedFieldsReachesTheHash) {
    static const std::unique_ptr<table::Config> config = wholefight::MakeConfig();
    auto run = wholefight::MakeSide(*config);
    while (run->Side().Towers.empty()) run->Step();
    Tower& tower = static_cast<Tower&>(*run->Side().Towers.front());
    TowerProperty& prop = *tower.Prop;
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"none", [] {}},
        {"pos", [&] { prop.pos.z += Fix64::FromRaw(1); }},
        {"cell", [&] { prop.UnitProperty::GridPos.y += 1; }},
        {"first number", [&] { prop.Foot = Fix64::FromRaw(-3); }},
        {"last number", [&] { prop.ComboSkillRate = Fix64(2); }},
        {"started", [&] { tower.isStartWork = !tower.isStartWork; }},
        {"cost", [&] { prop.CostGold = prop.CostGold + Fix64(5); }},
        {"placement", [&] { prop.GridPos.x += 0x10000; }},
        {"upgrade", [&] { prop.CanUpgrade = !prop.CanUpgrade; }},
        {"hp", [&] { prop.Hp = prop.Hp - Fix64::FromRaw(1); }},
        {"max hp", [&] { prop.MaxHP = Fix64(-1); }},
        {"tower id", [&] { prop.TowerID += 1; }},
        {"sample", [&] { prop.IsSampleTower = !prop.IsSampleTower; }},
        {"number back", [&] { prop.ComboSkillRate = Fix64(); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        for (int pass = 0; pass < 2; ++pass) {
            for (uint64_t lo = 0; lo < 256; ++lo) {
                const uint64_t start = 0x0123456789ABCD00ull + lo;
                OwnForm hash(false, start), digest(true, start);
                StateThroughCalls<StateHashForm> hashCalls(start);
                StateThroughCalls<StateDigestForm> digestCalls(start);
                tower.WriteSyncState(hash);
                tower.WriteSyncState(hashCalls);
                tower.WriteSyncState(digest);
                tower.WriteSyncState(digestCalls);
                ASSERT_EQ(hash.Value(), hashCalls.Value()) << name << " from low byte " << lo << ", pass " << pass;
                ASSERT_EQ(digest.Value(), digestCalls.Value()) << name << " from low byte " << lo;
            }
        }
    }
}

TEST(Fight, TheWholeFightWithViewsAndWithoutGivesTheSameHashes) {
    static const std::unique_ptr<table::Config> config = wholefight::MakeConfig();
    const auto views = [](std::shared_ptr<IBattleFx> fx) {
        BattleSystems systems;
        systems.Views.Fx = std::move(fx);
        systems.Views.UnitViews = std::make_shared<UnitSpawnViewRecorder>();
        return systems;
    };
    auto recorder = std::make_shared<BattleFxRecorder>();
    recorder->DeathClipLength = 0.5f;
    auto a = wholefight::MakeSide(*config, views(recorder));
    auto b = wholefight::MakeSide(*config);
    std::set<std::string> kinds;
    size_t mostBuffs = 0;
    for (int32_t frame = 0; frame < 200; ++frame) {
        a->Step();
        b->Step();
        a->Side().UpdateView(0.5f);
        ASSERT_EQ(a->Side().StateHash(), b->Side().StateHash()) << frame;
        for (const auto& bullet : static_cast<BulletManager&>(*a->Side().BulletManager).Bullets)
            kinds.insert(std::string(bullet->KindName()));
        for (Unit* m : a->Side().Monsters)
            mostBuffs = std::max(mostBuffs, static_cast<BuffManager&>(*m->BuffManager).buffs.size());
    }
    EXPECT_EQ(kinds.size(), 7u);  // the empty bullet ends in the step that made it
    // Poison, slow and a push (a replaced push stays listed until the next update).
    EXPECT_GE(mostBuffs, 3u);
    EXPECT_EQ(a->Side().FrameErrors(), 0);

    // Every view call between two hashes, over the first volleys of a smaller fight.
    auto check = std::make_shared<ViewHashCheck>();
    auto c = wholefight::MakeSide(*config, views(check->Wrap(recorder)), 8, 20);
    check->Watch([&] { return c->Side().StateHash(); });
    for (int32_t frame = 0; frame < 40; ++frame) {
        c->Step();
        c->Side().UpdateView(0.5f);
    }
    EXPECT_GT(check->Checked, 300);
    EXPECT_TRUE(check->Violations.empty()) << check->Violations.front();
}

}  // namespace
}  // namespace skilltest
