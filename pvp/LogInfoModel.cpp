/*
 * Rebuilds the line-up of a recorded battle in one constructor: heroes first, then the tower
 * types, then the techs. The towers have to be read before the techs, because a tech gives a tower
 * model only if its tower type was collected. Skipped entries do not stop the rest, so the line-up
 * can be partial.
 */
#include "pvp/LogInfoModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"

namespace {

// Limits a 64-bit log value to the 32-bit range instead of letting it wrap: 4294967297 becomes
// 2147483647, where a plain cast would give 1 and could hit a real row.
int32_t Cut(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

LogInfoModel::LogInfoModel(const table::Config& config, const SprotoType::battle::BattleLog& log) {
    for (const auto& hero : log.heros()) {
        if (!hero) continue;
        // A later hero marked main is neither the main hero nor a god tower.
        if (hero->main() == 1 && m_hero) continue;
        // A main hero without a row leaves m_hero null, so a later hero marked main can still take
        // the place.
        if (!config.GetHeroByid(Cut(hero->id()))) {
            base::LogWarning(base::Format("recorded line-up: hero {0} has no row, left out", hero->id()));
            continue;
        }
        auto model = std::make_shared<HeroModel>(config, Cut(hero->id()), Cut(hero->level()), 0, Cut(hero->star()),
                                                 Cut(hero->skin()));
        if (hero->main() == 1) {
            model->InitFeatures();
            model->UpdateSkillInfo();
            m_hero = std::move(model);
        } else {
            godTowers.push_back(std::move(model));
        }
    }
    std::vector<int32_t> types;
    for (int64_t id : log.towers()) {
        const table::TowerDefine* row = config.GetTowerByid(Cut(id));
        if (!row) {
            base::LogWarning(base::Format("recorded line-up: tower {0} has no row, left out", id));
            continue;
        }
        types.push_back(row->TowerType);
    }
    for (const auto& tech : log.techs()) {
        if (!tech) continue;
        const table::TechDefine* row = config.GetTechByTechType(Cut(tech->type()));
        if (!row) {
            base::LogWarning(base::Format("recorded line-up: tech {0} has no row, left out", tech->type()));
            continue;
        }
        // Only membership in `types` counts: two towers of one type still give one model per
        // matching tech, and a tower without such a tech gives none.
        if (row->TechActionType == table::TechActionType::UpgradeTowerLevel &&
            std::find(types.begin(), types.end(), row->TowerType) != types.end())
            m_towers.emplace_back(row->TowerType, Cut(tech->level()));
    }
}
