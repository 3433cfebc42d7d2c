#include "pvp/panels/RankUnit.h"

#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/HeroModel.h"
#include "player/TowerModel.h"

namespace {

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

void RankUnit::Build(engine::UINode& unit) {
    unit.Size(60, 60);
    unit.Add<RankUnit>();
    unit.Image("Hero").Size(56, 56);
    unit.Image("Tower").Size(56, 56);
    unit.Text("Level", "", 18).Size(60, 20).Pos(0, -24);
}

void RankUnit::Init(const HeroModel& hero) {
    Show(m_image_tower.get(), false);
    Show(m_image_hero.get(), true);
    const table::Config* config = ResManager::Config.get();
    const table::HeroDefine* row = config ? config->GetHeroByid(hero.m_hero_id) : nullptr;
    if (m_image_hero) m_image_hero->SetSpriteName(row ? row->Icon : std::string());
    if (m_text_level) m_text_level->SetText(std::to_string(hero.m_level));
}

void RankUnit::Init(const TowerModel& tower) {
    Show(m_image_hero.get(), false);
    Show(m_image_tower.get(), true);
    const table::Config* config = ResManager::Config.get();
    const table::TowerDefine* row = config ? config->GetTowerByTypeAndLevel(tower.m_tower_type, 1) : nullptr;
    if (m_image_tower) m_image_tower->SetSpriteName(row ? row->Icon : std::string());
    if (m_text_level) m_text_level->SetText(std::to_string(tower.m_tower_level));
}
