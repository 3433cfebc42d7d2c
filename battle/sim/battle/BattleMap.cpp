/*
 * Answers the battle's questions about its map from two sources: the parsed MapInfo, held from
 * construction on, and a Map built over it by the first call to Get(). Bounds, DifficultValue and
 * Waves read MapInfo alone and do not trigger that build; WayPoints and WriteSyncState go through
 * Get() and may. WriteSyncState hands the path, the poisoned cells and the waves to the state
 * writer in a fixed order, and keeps its memos and cell cache in mutable members so that a const
 * call can refresh them.
 */
#include "battle/sim/battle/BattleMap.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleMapHost.h"
#include "battle/sim/core/BattleStateWriter.h"

// A null mapInfo becomes an empty MapInfo, so m_info is never null and the other methods use it
// unchecked.
BattleMap::BattleMap(Battle& battle, std::shared_ptr<MapInfo> mapInfo, IMapHost* host, MapPresentation presentation)
    : m_battle(battle), m_info(mapInfo ? std::move(mapInfo) : std::make_shared<MapInfo>()), m_view(presentation.View) {
    // The two switches reach only the battle's own host; with a host passed in they are ignored,
    // while the view is used either way.
    if (!host) {
        auto own = std::make_unique<BattleMapHost>(battle);
        own->Shown = presentation.Shown;
        own->LocalPlayerSide = presentation.LocalPlayerSide;
        m_ownHost = std::move(own);
    }
    // A plain pointer in both cases: a host passed in stays the caller's and has to outlive its
    // use by the map.
    m_host = host ? host : m_ownHost.get();
}

// Members go in reverse order of declaration, so the Map is destroyed before the own host it
// points to.
BattleMap::~BattleMap() = default;

::Map& BattleMap::Make() const {
    // BattleInfo and BattleProperty are dereferenced here, so both must exist before the first
    // Get().
    m_map = std::make_unique<::Map>(*m_battle.BattleInfo, *m_battle.BattleProperty, m_battle.Config(),
                                    m_battle.BattleLog.get(), m_host);
    // Shared, not copied: what the Map changes in its MapInfo shows up in the answers read from
    // m_info.
    m_map->mapInfo = m_info;
    m_map->View = m_view;
    return *m_map;
}

MapBounds BattleMap::Bounds() const {
    MapBounds b;
    b.MapX = m_info->MapX;
    b.MapY = m_info->MapY;
    b.MapLeft = m_info->MapLeft;
    b.MapDown = m_info->MapDown;
    return b;
}

int32_t BattleMap::DifficultValue() const {
    // As stored: a difficulty of 0 gives monsters no hit points, as on every peer. Only a map
    // without wave data reads the neutral 10000.
    return m_info->MapEnemyInfos ? m_info->MapEnemyInfos->DifficultValue : 10000;
}

const std::vector<SheetInfo>& BattleMap::Waves() const {
    // Static, so the returned reference stays valid when there is no wave data.
    static const std::vector<SheetInfo> none;
    return m_info->MapEnemyInfos ? m_info->MapEnemyInfos->EnemyInfoList : none;
}

// Kinds 0 and 3 have one lane, kind 1 has two and kind 2 three; a lane or kind outside that gives
// null. Kind 2 with lane 1 gives Way3[1], or AllWay3[1] when `all` is set, while kind 0 with lane
// 1 gives null. The pointer leads into the Map's own Way, so it must not outlive the Map.
const std::vector<FixVector2>* BattleMap::WayPoints(int32_t wayKind, int32_t lane, bool all) const {
    const ::Way& way = Get().Way;
    switch (wayKind) {
        case 0:
        case 3: return lane == 0 ? (all ? &way.AllWay1 : &way.Way1) : nullptr;
        case 1:
            if (lane < 0 || lane > 1) return nullptr;
            return all ? &way.AllWay2[static_cast<size_t>(lane)] : &way.Way2[static_cast<size_t>(lane)];
        case 2:
            if (lane < 0 || lane > 2) return nullptr;
            return all ? &way.AllWay3[static_cast<size_t>(lane)] : &way.Way3[static_cast<size_t>(lane)];
        default: return nullptr;
    }
}

void BattleMap::WriteSyncState(BattleStateWriter& w) const {
    const ::Map& map = Get();
    // Names the same values as the field writer below; a field added to one belongs in the other
    // as well.
    const auto pathRaw = [&](StateHashMemo::Raw& r) {
        r.Add(map.ValidEndIndex());
        r.Add(map.Path.data(), map.Path.size() * sizeof(BattleGrid));
    };
    w.Fields(
        m_pathMemo, pathRaw, [&](auto& f) __attribute__((always_inline)) {
            f.Begin("Map"_kind);
            f.Int("ValidEndIndex", map.ValidEndIndex());
            f.BeginList("Path"_kind, map.Path.size());
            for (size_t i = 0; i < map.Path.size(); ++i) {
                f.BeginElement("Grid"_kind, i);
                f.Int("x", map.Path[i].x);
                f.Int("y", map.Path[i].y);
                f.End();
            }
            // Closes Path only. The Map group stays open, so the poisoned cells and the waves land
            // inside it.
            f.End();
        });
    if (m_info->PollutedSum != 0) {
        // Cells under poison, in the map's cell order; the group is written only while there are any,
        // so battles without poisoned cells hash as they always did.
        if (m_pollutedOf != m_info.get() || m_pollutedSeen != m_info->PollutedChanges) {
            // Rescanned only when the MapInfo or its change count differs from the last scan. The
            // cache keeps pointers, and the amounts are read live below, so the count matters for
            // which cells are listed, not for how much poison they show.
            m_pollutedCells.clear();
            for (const auto& cell : m_info->MapGridInfoList)
                if (cell && cell->Polluted != 0) m_pollutedCells.push_back(cell.get());
            m_pollutedOf = m_info.get();
            m_pollutedSeen = m_info->PollutedChanges;
        }
        w.Fields([&](auto& f) __attribute__((always_inline)) {
            if (m_pollutedCells.empty()) return;
            f.BeginList("Polluted"_kind, m_pollutedCells.size());
            for (size_t i = 0; i < m_pollutedCells.size(); ++i) {
                const MapGridInfo& cell = *m_pollutedCells[i];
                f.BeginElement("Cell"_kind, i);
                f.Int("x", cell.GridPosX);
                f.Int("y", cell.GridPosY);
                f.Int("Polluted", cell.Polluted);
                f.End();
            }
            f.End();
        });
    }
    // Without wave data the state carries difficulty 0 and an empty list, not the 10000 that
    // DifficultValue() answers.
    const ::MapEnemyInfos* waves = m_info->MapEnemyInfos.get();
    const size_t count = waves ? waves->EnemyInfoList.size() : 0;
    const auto wavesRaw = [&](StateHashMemo::Raw& r) {
        r.Add(waves ? waves->DifficultValue : 0);
        r.Add(count);
        for (size_t i = 0; i < count; ++i) {
            const SheetInfo& wave = waves->EnemyInfoList[i];
            r.Add(wave.WaveId);
            r.Add(wave.TotalWaveTime);
            r.Add(wave.HpGrowUp);
            r.Add(wave.GoldGrowUp);
            // The length goes ahead of each block to keep the two lists apart: times {5} and {}
            // give 1, 5, 0, while {} and {5} give 0, 1, 5. Without lengths both would be just 5.
            r.Add(wave.TimeToAppear.size());
            r.Add(wave.TimeToAppear.data(), wave.TimeToAppear.size() * sizeof(Fix64));
            r.Add(wave.IntervalMonster.size());
            r.Add(wave.IntervalMonster.data(), wave.IntervalMonster.size() * sizeof(Fix64));
        }
    };
    w.Fields(
        m_wavesMemo, wavesRaw, [&](auto& f) __attribute__((always_inline)) {
            f.Int("DifficultValue", waves ? waves->DifficultValue : 0);
            f.BeginList("Waves"_kind, count);
            for (size_t i = 0; i < count; ++i) {
                const SheetInfo& wave = waves->EnemyInfoList[i];
                f.BeginElement("Wave"_kind, i);
                f.Int("WaveId", wave.WaveId);
                f.Fix("TotalWaveTime", wave.TotalWaveTime);
                f.Fix("HpGrowUp", wave.HpGrowUp);
                f.Fix("GoldGrowUp", wave.GoldGrowUp);
                // The groups' times as scaled by this side's rule.
                f.BeginList("TimeToAppear"_kind, wave.TimeToAppear.size());
                for (size_t g = 0; g < wave.TimeToAppear.size(); ++g) f.FixAt(g, wave.TimeToAppear[g]);
                f.End();
                f.BeginList("IntervalMonster"_kind, wave.IntervalMonster.size());
                for (size_t g = 0; g < wave.IntervalMonster.size(); ++g) f.FixAt(g, wave.IntervalMonster[g]);
                f.End();
                f.End();
            }
            f.End();
            // Ends the Map group begun in the path writer, so the three parts have to be written
            // in this order.
            f.End();
        });
}
