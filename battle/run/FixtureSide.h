#pragma once
// A small side made in code, for tools and tests until sample set-ups exist. Its configuration has
// a ground brush, one tower, two monster rows (one a boss) and one hero row; its map is a 20 x 12
// field with a straight road along row 5 and one wave. Towers stand in rows below the road,
// monsters in rows above it, placed through the facade; monsters stand where they are put (their
// rows do not walk), the wave's at the road's start. A scripted strike each frame, scheduled on
// the battle's own timer wheel so that it runs inside the logic frame, hits a monster that the
// battle's generator picks and pulls it one step toward the hero; so the run draws numbers, moves
// and kills monsters, and ends with a win once the field is clear.
//
//   FixtureOptions o;
//   o.Towers = 20;
//   auto run = FixtureSide::Make(o);   // base::Result<std::unique_ptr<BattleRun>>
#include <cstdint>
#include <memory>

#include "base/Result.h"
#include "battle/run/BattleRun.h"

struct FixtureOptions {
    int32_t Seed = 4242;
    int32_t Towers = 20;
    int32_t Monsters = 100;
    // One more monster far off the field: when the strike picks it, its step toward the hero
    // squares a distance past the 64-bit range and raises "sqrt error" inside the frame.
    bool FarMonster = false;
};

class FixtureSide {
public:
    static constexpr int32_t TowerRowID = 101;
    static constexpr int32_t MonsterRowID = 10;
    static constexpr int32_t BossRowID = 11;
    static constexpr int32_t HeroRowID = 1001;

    // Built once; prepared as a loaded configuration is.
    static const table::Config& Config();
    // The fixture map, parsed once from its text: a cached map that every run clones.
    static std::shared_ptr<const MapInfo> Map();
    static std::string MapText();
    // A fresh set-up record of the fixture side.
    static std::shared_ptr<BattleInfo> Info(int32_t seed);

    // The side with its units placed and its strike scheduled; `systems` as BattleRun::Make.
    static base::Result<std::unique_ptr<BattleRun>> Make(const FixtureOptions& options,
                                                         const BattleSystems& systems = {});
    // Places the fixture's towers and monsters on a made side and schedules its strike.
    static void Populate(BattleRun& run, const FixtureOptions& options, size_t side = 0);
};
