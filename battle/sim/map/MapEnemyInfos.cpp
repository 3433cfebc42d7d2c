/*
 * Prepares a map's waves for one battle side and answers which monster rows they use. Init
 * rewrites the waves in place, so a second run would shorten the times and scale the HP again. It
 * handles spawn times first, then picks an assessment by battle type and scales HP with it. The
 * two getters build their results from the waves' monster ids on the first call and keep them, so
 * a later change to the waves or another config does not show.
 */
#include "battle/sim/map/MapEnemyInfos.h"

#include <string>

#include "base/Wrap32.h"

#include "battle/sim/core/BattleErrors.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "config/Config.h"

void MapEnemyInfos::Init(const BattleInfo& info, const BattleProperty& property, const table::Config& config) {
    for (SheetInfo& wave : EnemyInfoList) {
        Fix64 max = Fix64::Zero;
        for (size_t i = 0; i < wave.MonsterNumber.size(); ++i) {
            // The file gives the group lists equal lengths; a shorter one simply has no such group.
            if (i >= wave.TimeToAppear.size() || i >= wave.IntervalMonster.size()) break;
            // A rate of 0 keeps both times, while 100 gives the factor 0 and the whole group
            // appears at time 0.
            Fix64 rate = Fix64(1) - property.SpawnMonsterTimeRate / 100;
            wave.TimeToAppear[i] = wave.TimeToAppear[i] * rate;
            rate = Fix64(1) - property.SpawnMonsterTimeRate / 100;
            wave.IntervalMonster[i] = wave.IntervalMonster[i] * rate;
            // Built from the times already shortened. Each monster counts a full interval: start
            // 5, 3 monsters and interval 2 end at 11.
            const Fix64 end = wave.TimeToAppear[i] + wave.MonsterNumber[i] * wave.IntervalMonster[i];
            if (end > max) max = end;
        }
        wave.TotalWaveTime = max;
    }

    int32_t assess = MapAccess;
    const int32_t modeArg = BattleFunc::GetModeArg(info.Mode);
    if (info.BattleType == table::BattleType::Pve) {
        // A check point without a row changes nothing (the lookup logs it).
        if (const auto* row = config.GetCheckPointByid(modeArg)) {
            // Any other difficulty keeps the map's own assessment and leaves DifficultValue alone.
            if (row->Difficult >= 1 && row->Difficult <= 4) {
                assess = row->MapAssess;
                DifficultValue = row->MonsterAssess;
            }
        }
    } else if (info.BattleType == table::BattleType::ClimbingTower) {
        if (const auto* row = config.GetClimbingTowerByid(modeArg)) {
            assess = row->MapAssess;
            DifficultValue = row->MonsterAssess;
        }
    }
    // 10000 means unchanged HP, so there is nothing to scale.
    if (assess < 1 || assess == 10000) return;

    const int32_t n = static_cast<int32_t>(EnemyInfoList.size());
    // Growth is linear in WaveId. With assess 12000 and 5 waves, q is 0.2: wave 1 keeps its HP,
    // wave 3 gets 1 + 2 * 0.2 / 4 = 1.1 and wave 5 gets 1.2.
    for (SheetInfo& wave : EnemyInfoList) {
        // The integer differences wrap in 32 bits on extreme data, as every peer computes them.
        const Fix64 q = Fix64(base::WrapSub(assess, 10000)) / Fix64(10000);
        const Fix64 m = Fix64(base::WrapSub(wave.WaveId, 1)) * q;
        // A single wave divides by zero here; the Fix64 division answers 0, so it keeps its factor.
        const Fix64 d = m / (n - 1);
        wave.HpGrowUp = wave.HpGrowUp * (Fix64(1) + d);
    }
}

const std::vector<const table::MonsterDefine*>& MapEnemyInfos::GetAllMonsters(const table::Config& config) {
    if (!monsterList) {
        monsterList.emplace();
        for (const SheetInfo& wave : EnemyInfoList)
            for (int32_t id : wave.MonsterID) monsterList->push_back(config.GetMonsterByid(id));
    }
    return *monsterList;
}

const std::map<int32_t, std::vector<const table::MonsterDefine*>>& MapEnemyInfos::GetAllMonstersDic(
    const table::Config& config) {
    if (!monsterDic) {
        // Filled locally and stored only when complete, so a duplicate WaveId leaves the cache
        // empty and the next call throws again.
        std::map<int32_t, std::vector<const table::MonsterDefine*>> dic;
        for (const SheetInfo& wave : EnemyInfoList) {
            std::vector<const table::MonsterDefine*> rows;
            for (int32_t id : wave.MonsterID) rows.push_back(config.GetMonsterByid(id));
            // Fixing the count before appending limits this to one level: if A summons C, C joins
            // the list but C's own summons do not. Indexing is needed because push_back can move
            // the elements.
            const size_t own = rows.size();
            for (size_t i = 0; i < own; ++i) {
                if (!rows[i]) continue;
                for (int32_t id : rows[i]->SpawnMonsterList) rows.push_back(config.GetMonsterByid(id));
            }
            if (!dic.emplace(wave.WaveId, std::move(rows)).second)
                throw ArgumentError("An item with the same key has already been added. Key: " +
                                    std::to_string(wave.WaveId));
        }
        monsterDic = std::move(dic);
    }
    return *monsterDic;
}
