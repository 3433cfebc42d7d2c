#include "pvp/LogInfoModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"

namespace {

int32_t Cut(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

LogInfoModel::LogInfoModel(const table::Config& config, const SprotoType::battle::BattleLog& log) {
    for (const auto& hero : log.heros()) {
        if (!hero) continue;
        if (!config.GetHeroByid(Cut(hero->id()))) {
            base::LogWarning(base::Format("recorded line-up: hero {0} has no row, left out", hero->id()));
            continue;
        }
        auto model = std::make_shared<HeroModel>(config, Cut(hero->id()), Cut(hero->level()), 0, Cut(hero->star()),
                                                 Cut(hero->skin()));
        if (hero->main() == 1 && !m_hero)
            m_hero = std::move(model);
        else
            godTowers.push_back(std::move(model));
    }
    for (int64_t id : log.towers()) {
        const table::TowerDefine* row = config.GetTowerByid(Cut(id));
        if (!row) {
            base::LogWarning(base::Format("recorded line-up: tower {0} has no row, left out", id));
            continue;
        }
        m_towers.emplace_back(row->TowerType, row->Level);
    }
}
