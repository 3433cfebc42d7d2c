#pragma once
// A small side made in code, for tools and tests until sample set-ups exist. Its configuration has
// a ground brush, one tower, two monster rows (one a boss) and one hero row; its map is a 20 x 12
// field with a straight road along row 5 and one wave. Towers stand in rows below the road,
// monsters in rows above it, placed through the facade; monsters stand where they are put (their
// rows do not walk), the wave's at the road's start. A scripted strike each frame, scheduled on
// the battle's own timer wheel so that it runs inside the logic frame, hits a monster that the
// battle's generator picks and pulls it one step toward the hero; so the run draws numbers, moves
// and kills monsters, and ends with a win once the field is clear. Options add frames that end by
// an error (FixtureOptions).
//
//   FixtureOptions o;
//   o.Towers = 20;
//   auto run = FixtureSide::Make(o);   // base::Result<std::unique_ptr<BattleRun>>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Result.h"
#include "battle/run/BattleRun.h"
#include "config/gen/TableRecords.h"

struct FixtureOptions {
    int32_t Seed = 4242;
    int32_t Towers = 20;
    int32_t Monsters = 100;
    // One more monster far off the field: when the strike picks it, its step toward the hero
    // squares a distance past the 64-bit range and raises "sqrt error" inside the frame.
    bool FarMonster = false;
    // Every seventh strike also fires a bullet of a row whose type is none of the bullet kinds,
    // which raises "None" inside the frame.
    bool UnknownBullet = false;
};

class FixtureSide {
public:
    static constexpr int32_t TowerRowID = 101;
    static constexpr int32_t MonsterRowID = 10;
    static constexpr int32_t BossRowID = 11;
    static constexpr int32_t HeroRowID = 1001;
    static constexpr int32_t UnknownBulletRowID = 901;

    // The rows every fixture configuration starts from (this side's and the skill tests' worlds): a
    // ground brush (id 0) that walks and builds at one movement point, and the common row's lower
    // limits, `maxReduceAttackSpeed` its largest attack speed cut.
    static void AddGroundRows(table::Config& config, int32_t maxReduceAttackSpeed = -50);
    // The skill worlds' shared rows: a footprint of one cell (id 1); a tower of type 1 and level 1
    // on it, tagged 11, of 100 life and 20 to 30 physical attack with the "archer" model; its normal
    // attack of cooldown 1 s running `hitAction`; a circle around the caster.
    static table::GridsDefine OneCellFootprint();
    static table::TowerDefine ArcherTower(int32_t id, int32_t normalAttack);
    static table::ActiveSkillDefine NormalAttack(int32_t id, int32_t hitAction, const table::TargetArgs& targets);
    static table::TargetArgs Area(const std::string& r1, const std::string& team, int32_t count,
                                  table::TargetRule rule = table::TargetRule::Nearest);

    // Built once; prepared as a loaded configuration is.
    static const table::Config& Config();
    // The fixture map, parsed once from its text: a cached map that every run clones.
    static std::shared_ptr<const MapInfo> Map();
    static std::string MapText();
    // A fresh set-up record of the fixture side.
    static std::shared_ptr<BattleInfo> Info(int32_t seed);

    // A side of another configuration through the facade, on `mapText` parsed with it (the fixture
    // map unless given); throws std::runtime_error with the facade's reason when it cannot be made.
    static std::unique_ptr<BattleRun> MakeOn(const table::Config& config, std::shared_ptr<BattleInfo> info,
                                             const BattleSystems& systems = {}, const std::string& mapText = MapText());

    // The side with its units placed and its strike scheduled; `systems` as BattleRun::Make.
    static base::Result<std::unique_ptr<BattleRun>> Make(const FixtureOptions& options,
                                                         const BattleSystems& systems = {});
    // Places the fixture's towers and monsters on a made side and schedules its strike.
    static void Populate(BattleRun& run, const FixtureOptions& options, size_t side = 0);
};
