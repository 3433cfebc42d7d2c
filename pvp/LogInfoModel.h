#pragma once
// The line-up of a recorded run as the rank rows show it: the main hero (main 1) as a hero model,
// the other heroes as god towers, and the towers by type and level. A hero or tower the tables do
// not know (another player's record, outside input) is left out, logged.
#include <memory>
#include <vector>

#include "player/HeroModel.h"
#include "player/TowerModel.h"
#include "protocol/battle/battle_log.h"

namespace table {
class Config;
}  // namespace table

struct LogInfoModel {
    LogInfoModel(const table::Config& config, const SprotoType::battle::BattleLog& log);

    std::shared_ptr<HeroModel> m_hero;  // nullptr: the log names no main hero
    std::vector<std::shared_ptr<HeroModel>> godTowers;
    std::vector<TowerModel> m_towers;
};
