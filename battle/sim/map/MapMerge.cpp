/*
 * Prepares battle data from tables and maps. MergeMap works in a fixed order: waves come from the
 * invasion map if there is one, the boss then overwrites the last of them, the limits are replaced
 * and one road is chosen. GetTowerCardPool is independent of it: it takes the dungeon's fixed
 * tower cards and fills up with seeded weighted draws, so equal seeds and tables give equal lists.
 */
#include "battle/sim/map/MapMerge.h"

#include <algorithm>

#include "base/Wrap32.h"

#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/SRandom.h"
#include "config/Config.h"

void MapMerge::MergeMap(MapInfo& mapInfo, const MapInfo* invadeMapInfo, int32_t difficultValue,
                        const std::vector<int32_t>& limitIds, int32_t bossId, int32_t pathIdx,
                        const table::Config& config) {
    if (invadeMapInfo) {
        mapInfo.MapEnemyInfos = std::make_shared<MapEnemyInfos>(*invadeMapInfo->MapEnemyInfos);
        // Taken along with the waves because the boss step looks up the difficulty by wave number.
        mapInfo.WaveDifficultDic = invadeMapInfo->WaveDifficultDic;
    }
    mapInfo.MapEnemyInfos->DifficultValue = difficultValue;
    auto& waves = mapInfo.MapEnemyInfos->EnemyInfoList;
    if (bossId > 0 && !waves.empty()) {
        // The last wave becomes a single boss. Its lists run in parallel, so each is cut to one
        // entry: appearance times {5, 8} become {5}, and an empty list gives {0}.
        SheetInfo& w = waves.back();
        const Fix64 firstTime = w.TimeToAppear.empty() ? Fix64::Zero : w.TimeToAppear.front();
        const Fix64 firstInterval = w.IntervalMonster.empty() ? Fix64::Zero : w.IntervalMonster.front();
        w.MonsterID = {bossId};
        w.TimeToAppear = {firstTime};
        w.MonsterNumber = {1};
        w.IntervalMonster = {firstInterval};
        // Waves are keyed from 1 here, so the last of 10 has key 10. A difficulty of 300 against a
        // CombatPower of 150 doubles HpGrowUp. If either is missing, the boss stays with its
        // growth unscaled.
        auto d = mapInfo.WaveDifficultDic.find(static_cast<int32_t>(waves.size()));
        const auto* boss = config.GetMonsterByid(bossId);
        if (d != mapInfo.WaveDifficultDic.end() && boss)
            w.HpGrowUp = w.HpGrowUp * (d->second / boss->CombatPower);
        else
            BattleLog::LogError("boss wave without difficulty or monster " + std::to_string(bossId));
        mapInfo.InvadeBoss = true;
    }
    // The map's own limits go even when limitIds is empty.
    mapInfo.MapLimitInfos.LimitDataDic.clear();
    if (!limitIds.empty()) {
        LimitInfo limit;
        limit.LimitType = EnumLimitType::ConfigTableLimit;
        for (int32_t id : limitIds) limit.LimitPara.push_back(Fix64(id));
        mapInfo.MapLimitInfos.LimitDataDic.emplace(EnumLimitType::ConfigTableLimit, std::move(limit));
    }
    // Choice 1 is PathListA and the extra roads follow in dictionary order. With two extras 1 to 3
    // are valid; 0 or 4 is logged and falls back to 1.
    std::vector<std::shared_ptr<GridPath>> candidates{mapInfo.PathListA};
    for (const auto& [key, road] : mapInfo.ExtraPathDic) {
        (void)key;
        candidates.push_back(road);
    }
    if (pathIdx > static_cast<int32_t>(candidates.size()) || pathIdx < 1) {
        BattleLog::LogError("path id error");
        pathIdx = 1;
    }
    mapInfo.PathListA = candidates[static_cast<size_t>(pathIdx - 1)];
    // Both members now share one road object, so clearing it through PathList, as MapLimit does
    // for HeroBorn, empties PathListA too.
    mapInfo.PathList = mapInfo.PathListA;
}

std::vector<int32_t> MapMerge::GetTowerCardPool(uint32_t seed, const table::Config& config) {
    SRandom g(seed);
    std::vector<const table::DungeonsCardDefine*> free;
    for (const auto& card : config.DungeonsCard)
        if (card.CardType == table::CardType::Tower) free.push_back(&card);
    std::vector<const table::DungeonsCardDefine*> pool;
    const table::DungeonsDefine* dungeon = config.GetDungeons();
    if (!dungeon) return {};
    for (int32_t id : dungeon->Cards) {
        const auto* card = config.GetDungeonsCardByid(id);
        if (!card || card->CardType != table::CardType::Tower) continue;
        pool.push_back(card);
        // A fixed card leaves the free list so that it can't be drawn a second time.
        auto it = std::find(free.begin(), free.end(), card);
        if (it != free.end()) free.erase(it);
    }
    // With a maximum of 8, 3 fixed cards and 10 free ones, 5 are drawn. A negative result simply
    // skips the loop.
    const int32_t n =
        std::min(dungeon->MaxTowerNum - static_cast<int32_t>(pool.size()), static_cast<int32_t>(free.size()));
    for (int32_t draw = 0; draw < n; ++draw) {
        // The weight sum and the walk wrap in 32 bits on extreme weights, as every peer computes them.
        int32_t total = 0;
        for (const auto* card : free) total = base::WrapAdd(total, card->Weight);
        // Weights 2, 3 and 5 total 10; a roll of 4 drops to 2, then to -1, and picks the second
        // card. The total is rebuilt for each draw because the picked card is gone.
        int32_t r = g.Next(total);
        for (auto it = free.begin(); it != free.end(); ++it) {
            r = base::WrapSub(r, (*it)->Weight);
            if (r < 0) {
                pool.push_back(*it);
                free.erase(it);
                break;
            }
        }
    }
    std::vector<int32_t> towers;
    for (const auto* card : pool) towers.push_back(card->Args1);
    return towers;
}
