#pragma once
// The waves of a map and its two difficulty numbers. The map parser fills them; once per battle
// side `Init` shortens spawn times by the side's rule, totals each wave's spawning time and grows
// HP across the waves by the check point's or climbing level's assessment.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/Fix64.h"
#include "battle/sim/setup/SheetInfo.h"

class BattleInfo;
class BattleProperty;
namespace table {
class Config;
struct MonsterDefine;
}  // namespace table

class MapEnemyInfos {
public:
    std::optional<std::vector<const table::MonsterDefine*>> monsterList;
    std::optional<std::map<int32_t, std::vector<const table::MonsterDefine*>>> monsterDic;
    std::vector<SheetInfo> EnemyInfoList;
    int32_t DifficultValue = 0;
    int32_t MapAccess = 0;

    // Applies the side's rules to every wave; called once per battle side.
    void Init(const BattleInfo& info, const BattleProperty& property, const table::Config& config);

    // Every wave's monster rows in wave and group order (a missing row gives nullptr); cached.
    const std::vector<const table::MonsterDefine*>& GetAllMonsters(const table::Config& config);
    // Per WaveId: the wave's rows followed by the rows they can summon; cached. Two waves with one
    // WaveId are broken data (ArgumentError).
    const std::map<int32_t, std::vector<const table::MonsterDefine*>>& GetAllMonstersDic(const table::Config& config);
};
