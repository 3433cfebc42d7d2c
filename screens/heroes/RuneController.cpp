/*
 * Shows the player's runes as a grid of cells cloned from one hidden template. Each Open discards
 * the cells of the previous one and clones a new cell per owned rune, so the grid follows the
 * player's data only at opening. RuneCell is used by the rune weapon detail too, so a change to
 * its layout or its Init shows on both screens.
 */
#include "screens/heroes/RuneController.h"

#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "screens/heroes/AnnouncePopup.h"
#include "screens/heroes/ScreenParts.h"
#include "tutorial/GuideManager.h"

void RuneCell::Build(engine::UINode& cell) {
    cell.Size(130, 170);
    cell.Button("Icon").Size(100, 100).Pos(0, 25);
    cell.Text("Name", "", 18).Size(130, 30).Pos(0, -45).Raycast(false);
    cell.Text("Level", "", 18).Size(130, 30).Pos(0, -70).Raycast(false);
}

// Picture and name come from the rune table, the level from the player's own rune. The two lookups
// are independent: a missing one blanks its own widgets and leaves the others filled.
void RuneCell::Init(int32_t runeId) {
    m_rune_id = runeId;
    const table::RuneDefine* row = ResManager::Config ? ResManager::Config->GetRuneById(runeId) : nullptr;
    const RuneItemInfo* rune = RuneSystem::Instance ? RuneSystem::Instance->GetRuneById(runeId) : nullptr;
    gameObject()->SetName(std::to_string(runeId));
    if (m_image_icon) m_image_icon->SetSpriteName(row ? row->Icon : std::string());
    screenparts::SetText(m_text_name, row ? Corvane::UILocalize::Get(row->Name) : std::string());
    screenparts::SetText(m_text_level, rune ? Corvane::UILocalize::Get("Tech_U_level", rune->Level) : std::string());
}

void RuneController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    engine::UINode window = root.Child("Window");
    window.Size(1240, 700);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(580, 310);
    window.Button("ButtonWeapon", "btn_rune_weapon", "UI_RuneWeapon").Size(220, 80).Pos(480, -300);
    engine::UINode grid = window.Child("Mask").Size(1100, 520).Child("Grid");
    grid.Size(1100, 520);
    announce::LayCells(grid, 140, 180);
    // The template's place, Window/Mask/Grid/Rune, is the path its slot in RuneController looks
    // up; renaming a node here means changing that path as well.
    engine::UINode cell = grid.Child("Rune");
    RuneCell::Build(cell);
    cell.Add<RuneCell>();
}

void RuneController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (m_button_weapon) m_button_weapon->onClick.AddListener([] { UIManager::Open(UIPanel::RuneWeapon); }, Life());
    screenparts::SetShown(m_rune_template.get(), false);
}

void RuneController::Open() {
    UIController::Open();
    // Without this a second opening would add the same runes again behind the first ones.
    UIManager::ClearChildren(m_runes);
    const PlayerModel* player = accessors::LoadedPlayer();
    if (player && m_rune_template)
        for (const auto& [id, rune] : player->m_rune_info)
            if (RuneCell* cell = UIManager::CloneChildren(m_rune_template.get())) {
                cell->Init(id);
                m_runes.push_back(cell);
            }
    // Told last, when the cells are in place, and also when the player has no runes.
    if (GuideManager::Instance) GuideManager::Instance->OnClickSymbol();
}
