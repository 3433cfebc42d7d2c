/*
 * Draws one cell as either a tower or a hero. Build lays out both halves on the same node, and
 * each Init overload hides one half before filling the other, so a cell can switch kinds when
 * reused. Levels, stars and quality come from the model, icons from the config tables.
 */
#include "pvp/panels/RankUnit.h"

#include <string>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/HeroModel.h"
#include "player/TowerModel.h"

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void RankUnit::Build(engine::UINode& node) {
    engine::UINode tower = node.Child("Tower");
    tower.Stretch();
    tower.Image("Icon").Size(90, 90).Raycast(false);
    tower.Text("Level", "", 20).Size(90, 26).Pos(0, -40).Raycast(false);
    engine::UINode hero = node.Child("Hero");
    hero.Stretch();
    hero.Image("Quality").Size(100, 100).Raycast(false);
    hero.Image("Icon").Size(90, 90).Raycast(false);
    hero.Text("Level", "", 20).Size(90, 26).Pos(0, -40).Raycast(false);
    hero.Child("Stars").Size(100, 20).Pos(0, 45).Image("Star", "icon_star").Size(18, 18).Raycast(false);
    node.Add<RankUnit>();
}

void RankUnit::Init(const TowerModel& tower) {
    Show(heroGo.get(), false);
    Show(towerGo.get(), true);
    const table::Config* config = ResManager::Config.get();
    // The icon is taken from the level-1 row whatever the tower's level: a level 7 tower shows
    // that row's icon with the text 7.
    const table::TowerDefine* row = config ? config->GetTowerByTypeAndLevel(tower.m_tower_type, 1) : nullptr;
    if (!row) base::LogWarning("RankUnit: tower type " + std::to_string(tower.m_tower_type) + " has no level-1 row");
    // A missing config or row sets an empty sprite name, so a reused cell doesn't keep the
    // previous unit's icon.
    if (towerIconImage) towerIconImage->SetSpriteName(row ? row->Icon : std::string());
    if (towerLvText) towerLvText->SetText(std::to_string(tower.m_tower_level));
}

void RankUnit::Init(const HeroModel& hero) {
    Show(towerGo.get(), false);
    Show(heroGo.get(), true);
    const table::Config* config = ResManager::Config.get();
    const table::HeroDefine* row = config ? config->GetHeroByid(hero.m_hero_id) : nullptr;
    if (!row) base::LogWarning("RankUnit: hero " + std::to_string(hero.m_hero_id) + " has no row");
    if (heroIconImage) heroIconImage->SetSpriteName(row ? row->Icon : std::string());
    if (heroLvText) heroLvText->SetText(std::to_string(hero.m_level));
    // The single star made in Build is the template, and the hero's star count is passed as the
    // number wanted.
    if (heroStarGo) UIManager::ClonePrefab(heroStarGo.get(), hero.m_star);
    // Depends on the hero's skin and not on the config row, so it is set even when the row is
    // missing.
    if (heroQualityImage) heroQualityImage->SetSpriteName(hero.GetHeroQuilityName(hero.m_skinId));
}
