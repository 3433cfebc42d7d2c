#pragma once
// The wave spawner of one battle side. It starts waves, schedules each wave's groups and the single
// spawns inside a group on a timer wheel of its own (advanced by Update, after the units and the
// bullets), creates the monsters through the action hub, counts what each wave still has to spawn,
// decides when the next wave starts, pays the bonus of an early call, and raises the wave events.
// It never draws itself: a spawned monster draws its position (way kinds 3 and 4), its model and
// its first state's set-up, in that order.
//
// The spawn timer counts one tick per frame while spawning is not paused, so a next-wave timer of
// d ticks scheduled from one of the spawner's callbacks in frame F runs in frame F + d, while a
// wave started earlier in frame F (an input, the battle's own timer) schedules from tick F - 1.
#include <cstdint>
#include <map>
#include <vector>

#include "base/Fix64.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/SheetInfo.h"

class UnitBattle;

class SpawnManager final : public ISpawnManager {
public:
    explicit SpawnManager(UnitBattle& battle);

    // Binds the waves of the battle's map (after the map's set-up scaled or extended them).
    void Init() override;
    void Update() override;
    Fix64 PvpSpawnTime() const override { return m_pvpSpawnTime; }
    void SpawnWave(const std::vector<int32_t>& args) override;
    void SpawnWave(int32_t wave) override;
    void CancelSpawnTimer() override;
    int32_t CurWave() const override { return curWave; }
    int32_t TotalWave() const override { return static_cast<int32_t>(waveList().size()); }
    void WriteSyncState(BattleStateWriter& writer) const override;

    // The developer console's setter: clamped to 0 .. TotalWave.
    void CurWave(int32_t value);
    int32_t SpawnWaveExprieTick() const override { return spawnWaveExpireTick; }
    // Sum over the groups of the row's Count x the group's spawns (a missing row counts 0).
    int32_t GetMonsterCount(int32_t wave) const;
    const SheetInfo& GetWaveDefine(int32_t wave) const override { return waveList().at(static_cast<size_t>(wave)); }
    const SheetInfo& GetCurWaveDefine() const { return GetWaveDefine(curWave); }
    bool IsLastWave(int32_t wave) const override { return TotalWave() == wave + 1; }
    // Zero for the last wave, else the wave's IntervalWave.
    Fix64 GetIntervalWave(int32_t wave) const;
    // Seconds until a wave starts, for the HUD.
    Fix64 GetWaveStartLeftTime(int32_t wave) const override;
    // Whole seconds left before the first player-versus-player wave (rounded down).
    int32_t PvpSpawnCountTime() const override;
    int32_t LeftMonsterCount(int32_t wave) const;

    void WavePreStart(int32_t wave);
    void SpawnGroup(int32_t wave, int32_t group);
    void SpawnMonster(int32_t wave, int32_t group, int32_t monsterID);
    void CheckCleanWave();

private:
    const std::vector<SheetInfo>& waveList() const;
    // Whether the next wave waits the wave's configured interval instead of the common rule's.
    bool UsesConfiguredInterval() const;
    const std::string* FirstGuideMap() const;

    UnitBattle& battle;
    const std::vector<SheetInfo>* m_waveList = nullptr;
    int32_t curWave = -1;
    TimerNodePtr startWaveTimeNode;
    int32_t spawnWaveExpireTick = 0;
    std::map<int32_t, int32_t> LeftMonsterCountDic;
    Fix64 m_pvpSpawnTime;
};
