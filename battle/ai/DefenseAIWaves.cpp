// The automatic player's next-wave analysis: the shares of the next two waves' monster types by
// number and by combat power, which the tower choice scores against.
#include "battle/ai/DefenseAI.h"

#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "config/Config.h"

DefenseAI::EnemyPercentInfo& DefenseAI::UpdateNextWaveEnemyPercent(int32_t w) {
    EnemyPercentInfo& e = EnemypercentInfo;
    // The four style shares need the style switches, which nothing sets: they stay 0.
    e.NearEnemyPercent = 0.0f;
    e.FarEnemyPercent = 0.0f;
    e.MagicEnemyPercent = 0.0f;
    GroundDic.clear();
    AirDic.clear();
    HighMagicDefenseDic.clear();
    AoeDic.clear();
    if (!e.EnemyPowerDic.empty()) {
        e.EnemyPowerDic.clear();
        e.EnemyNumberPercentDic.clear();
        e.MonsterIdList.clear();
        e.EnemyPowerPercentDic.clear();
        e.EnemyNumberDic.clear();
    }
    ::Map* map = LogicalMap();
    if (!map || !map->mapInfo) return e;
    const std::vector<SheetInfo>& sheets = map->mapInfo->MapEnemyInfos->EnemyInfoList;

    // One wave's types: power and monster ids per type, in order of first appearance.
    auto tally = [&](int32_t waveId, base::OrderedMap<int32_t, int32_t>& power, base::OrderedMap<int32_t, int32_t>& ids,
                     std::vector<int32_t>* types, int32_t& n, int32_t& p) {
        n = 0;
        p = 0;
        for (const SheetInfo& sheet : sheets) {
            if (sheet.WaveId != waveId) continue;
            for (int32_t id : sheet.MonsterID) {
                const table::MonsterDefine* row = Config().GetMonsterByid(id);
                if (!row) {
                    // A wave sheet naming a monster without a row leaves it out of the analysis.
                    BattleLog::LogError("AI: no monster row " + std::to_string(id) + " in wave " +
                                        std::to_string(waveId));
                    continue;
                }
                const int32_t t = row->TypeID;
                const int32_t pw = row->CombatPower * row->Count;
                auto it = power.find(t);
                if (it != power.end()) {
                    it.value() += pw;
                    ids[t] += 1;
                } else {
                    power[t] = pw;
                    if (types) types->push_back(t);
                    ids[t] = 1;
                }
                p += pw;
            }
            n += static_cast<int32_t>(sheet.MonsterID.size());
        }
    };

    int32_t n = 0, p = 0;
    tally(w + 1, e.EnemyPowerDic, e.EnemyNumberDic, &e.MonsterIdList, n, p);
    for (const auto& [t, power] : e.EnemyPowerDic) {
        if (e.EnemyNumberPercentDic.count(t)) continue;
        e.EnemyNumberPercentDic[t] = static_cast<float>(e.EnemyNumberDic[t]) / static_cast<float>(n);
        e.EnemyPowerPercentDic[t] = static_cast<float>(power) / static_cast<float>(p);
    }
    base::OrderedMap<int32_t, int32_t> s, u;
    int32_t n2 = 0, p2 = 0;
    tally(w + 2, s, u, nullptr, n2, p2);
    for (const auto& [t, power] : s) {
        const float count = static_cast<float>(u[t]) / static_cast<float>(n2);
        const float share = static_cast<float>(power) / static_cast<float>(p2);
        auto it = e.EnemyNumberPercentDic.find(t);
        if (it != e.EnemyNumberPercentDic.end()) {
            if (it->second < count) it.value() = count;
            auto pt = e.EnemyPowerPercentDic.find(t);
            if (pt != e.EnemyPowerPercentDic.end() && pt->second < share) pt.value() = share;
        } else {
            e.EnemyNumberPercentDic[t] = count;
            e.EnemyPowerPercentDic[t] = share;
        }
    }
    return e;
}
