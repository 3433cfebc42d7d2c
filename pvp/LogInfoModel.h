#pragma once
// The line-up of a recorded run as the rank rows show it: the main hero (the first hero with main
// 1) as a hero model with its features and skill texts, every hero whose main is not 1 as a god
// tower, and a tower model (type, level) per level-raising tech of the log whose tower type is one
// of the log's towers. A hero, tower or tech the tables do not know (another player's record,
// outside input) is left out, logged. A log without a main hero gives no `m_hero`: callers then
// show no line-up.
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
