#pragma once
// The one entry to the deterministic battle: makes a side, or a player-versus-player pair, from
// its set-up record, the configuration, a parsed map and an input log, with the standard rules,
// and runs it. The battle runner, replays, the server's verification, robot opponents and
// lock-step matches all drive a battle through it.
//
//   BattleRun::SideSetup setup{info, mapInfo, inputs};
//   base::Result<std::unique_ptr<BattleRun>> run = BattleRun::Make(config, setup);
//   if (!run) { report(run.Error()); return; }
//   (*run)->RunToEnd(maxFrames);
//   GameState state = (*run)->GameState();       // and (*run)->Result(), (*run)->StateHash()
//
// Each side works on its own copy of the map it is given (the battle scales waves and changes
// roads), so one cached map serves any number of runs; a map handed over with no other reference
// left is the side's own without a copy. A rule slot named in `systems` replaces
// its standard system (a test's fake); the views named there are shared by every side; views left
// empty are silent.
//
// An error raised inside a logic frame is caught by the battle itself (Battle::Update), so a step
// never throws; an error while making a side is the side's error text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/BattleGrid.h"
#include "base/FixVector2.h"
#include "base/Result.h"
#include "battle/ai/DefenseAI.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleMap.h"
#include "battle/sim/battle/BattleSystems.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/sim/setup/BattleRecord.h"

class MapInfo;
class Monster;
class Tower;
namespace table {
class Config;
}

class BattleRun {
public:
    // What one side is made from.
    struct SideSetup {
        // The set-up record; the battle writes its outcome into it, and it outlives the run.
        std::shared_ptr<BattleInfo> Info;
        // A parsed map; the side runs on a clone of it, or on the map itself when the set-up
        // holds its only reference (a caller that keeps the map keeps a reference to it).
        std::shared_ptr<const MapInfo> Map;
        // Recorded inputs by frame, added to the record's own log (a frame already there gets
        // them after its own).
        BattleRecord::InputLog Inputs;
        // The developer switches of the side's automatic player.
        DefenseAISwitches AI{};
        // How a screen shows the side's map (its view, owned by the scene; shown; the local
        // player's side); headless by default. Views never change the battle.
        MapPresentation Shown{};
    };

    // One side. `config` must outlive the run.
    static base::Result<std::unique_ptr<BattleRun>> Make(const table::Config& config, SideSetup side,
                                                         const BattleSystems& systems = {});
    // A player-versus-player pair: the two sides are linked and initialised own side first, and
    // step in ascending order of the players' uid.
    static base::Result<std::unique_ptr<BattleRun>> MakePair(const table::Config& config, SideSetup own,
                                                             SideSetup opponent, const BattleSystems& systems = {});

    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;
    ~BattleRun();

    // One logic frame of every side (Battle::Update, in stepping order). An ended side runs no
    // further frame.
    void Step();
    // The sides' fixed-step stepper (each side's Battle::Stepper): a shown battle's engine
    // component drives it by engine time (BattleUpdate::Update); its InnerUpdate, enabled and
    // BattleDeltaTime are the screens' to read and set. Step drives the same sides frame by frame.
    BattleUpdate& Stepper() { return m_order; }
    const BattleUpdate& Stepper() const { return m_order; }
    // Steps until every side has ended or `maxFrames` steps have run; answers the steps run.
    int32_t RunToEnd(int32_t maxFrames);

    // Every side has ended.
    bool IsOver() const;
    size_t SideCount() const { return m_battles.size(); }
    // Sides in the order they were given (the own side is 0).
    Battle& Side(size_t side = 0) { return *m_battles.at(side); }
    const Battle& Side(size_t side = 0) const { return *m_battles.at(side); }
    BattleInfo& Info(size_t side = 0) const { return *m_infos.at(side); }
    const std::shared_ptr<BattleInfo>& SharedInfo(size_t side = 0) const { return m_infos.at(side); }
    ::GameState GameState(size_t side = 0) const { return Info(side).GameState; }
    // The side's end text ("uid:{0},path:{1},gold:{2},life:{3},frame{4}", the two sides joined by
    // "_" in a match); empty until it has ended.
    const std::string& Result(size_t side = 0) const { return Side(side).EndLine(); }
    int32_t Frame(size_t side = 0) const { return Side(side).Frame(); }

    // The synced state of every side, in stepping order: one hash, one readable dump (a single
    // side's are its battle's own).
    uint64_t StateHash() const;
    std::string StateDump() const;
    // A quick digest of the same state, for comparing runs within one process (StateDigest).
    uint64_t StateDigest() const;

    // Units put on the field between frames, as the action hub spawns them: for tools and tests,
    // until sample set-ups take over. None (logged) when the row is missing.
    Tower* PlaceTower(int32_t towerRowID, BattleGrid cell, size_t side = 0);
    Monster* PlaceMonster(int32_t monsterRowID, FixVector2 pos, size_t side = 0);

private:
    BattleRun() = default;
    static base::Status Check(const SideSetup& side);
    void WriteSyncState(BattleStateWriter& writer) const;

    std::vector<std::shared_ptr<BattleInfo>> m_infos;
    std::vector<std::unique_ptr<Battle>> m_battles;
    // Orders the steps; also the stepper that engine time drives on a screen.
    BattleUpdate m_order;
};
