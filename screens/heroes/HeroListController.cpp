/*
 * Fills the hero grid from the config's hero list and turns a press on a cell into an opening of
 * the hero info screen. Awake hides the template cell, and Open clones it per hero into m_cells,
 * which later openings reuse while the config pointer stays the same. Whether the player owns a
 * hero is looked up at the press, so a reused cell still answers rightly for a hero gained since.
 */
#include "screens/heroes/HeroListController.h"

#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "player/HeroSystem.h"
#include "screens/heroes/AnnouncePopup.h"
#include "screens/heroes/InfoHeroController.h"

void HeroListController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    engine::UINode window = root.Child("Window");
    window.Size(1200, 680);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(560, 300);
    engine::UINode grid = window.Child("Mask").Size(1100, 560).Child("Grid");
    grid.Size(1100, 560);
    announce::LayCells(grid, 200, 260);
    engine::UINode hero = grid.Button("Hero");
    hero.Size(200, 260);
    hero.Image("Icon").Size(180, 180).Pos(0, 30).Raycast(false);
    hero.Text("Name", "", 26).Size(200, 40).Pos(0, -100).Raycast(false);
}

void HeroListController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (m_hero_template) m_hero_template->gameObject()->SetActive(false);
}

void HeroListController::Open() {
    UIController::Open();
    const table::Config* config = ResManager::Config.get();
    // Without a template m_cellsFor keeps its old value, so a later opening tries again.
    if (m_cellsFor == config || !m_hero_template) return;
    m_cellsFor = config;
    UIManager::ClearChildren(m_cells);
    // A null config has been recorded by now, so the list stays empty until an opening finds a
    // config.
    if (!config) return;
    for (const table::HeroDefine* row : config->HeroList) {
        // The first row of a repeated id wins.
        if (!row || m_cells.contains(row->id)) continue;
        engine::Button* cell = UIManager::CloneChildren(m_hero_template.get());
        if (!cell) continue;
        engine::GameObject* go = cell->gameObject();
        go->SetName("Hero" + std::to_string(row->id));
        if (engine::Transform* icon = go->transform()->Find("Icon"))
            if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) image->SetSpriteName(row->Icon);
        if (engine::Transform* name = go->transform()->Find("Name"))
            if (auto* text = name->gameObject()->GetComponent<engine::Text>())
                text->SetText(Corvane::UILocalize::Get(row->Name));
        // The listener keeps the number, not a pointer into the config.
        const int32_t id = row->id;
        cell->onClick.AddListener([this, id] { OnClickHero(id); }, Life());
        m_cells.insert({id, cell});
    }
}

void HeroListController::OnClickHero(int32_t heroId) {
    // With no hero system the hero counts as not owned and opens locked.
    const bool owned = HeroSystem::Instance && HeroSystem::Instance->GetHero(heroId) != nullptr;
    UIManager::Open<InfoHeroController>({.heroId = heroId, .locked = !owned});
}
