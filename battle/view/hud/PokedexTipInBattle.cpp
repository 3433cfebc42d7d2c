/*
 * Fills a battle tip from the encyclopedia tables and turns a press on it into a jump to the
 * entry. The screen sets the id and itself first, then calls Init, which goes from the entry row
 * to the row of its kind for the picture. The press looks the row up again by id, so no row
 * pointer is held between the two calls.
 */
#include "battle/view/hud/PokedexTipInBattle.h"

#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/PlayerPanelArgs.h"

namespace {

// The encyclopedia's kinds (table Pokedex, Type).
constexpr int32_t kEnemy = 1;
constexpr int32_t kTerrain = 2;
constexpr int32_t kTower = 3;

}  // namespace

const char* PokedexTipInBattle::TitleKey(int32_t pokedexType) {
    if (pokedexType == kEnemy) return "Pokedex_Title_Battle_NewMonster";
    if (pokedexType == kTerrain) return "Pokedex_Title_Battle_NewBox";
    if (pokedexType == kTower) return "Pokedex_Title_Battle_NewTower";
    return nullptr;
}

// Keeps the same three kinds as TitleKey, so a new kind has to be added to both. Type 2, for
// example, gives 16, and a kind not listed gives 0, which the caller takes as nothing to open.
int32_t PokedexTipInBattle::JumpCode(int32_t pokedexType) {
    if (pokedexType == kEnemy) return 15;
    if (pokedexType == kTerrain) return 16;
    if (pokedexType == kTower) return 1;
    return 0;
}

void PokedexTipInBattle::Awake() {
    if (MoreInfo) MoreInfo->onClick.AddListener([this] { OnClickMoreInfo(); }, Life());
}

void PokedexTipInBattle::Init() {
    const table::Config* config = ResManager::Config.get();
    const table::PokedexDefine* row = config ? config->GetPokedexById(PokedexID, nullptr) : nullptr;
    if (!row) {
        base::LogWarning("encyclopedia tip " + std::to_string(PokedexID) + " has no entry row: left empty");
        return;
    }
    std::string sprite;
    bool found = true;
    // Towers and terrain are found by Typeid, but a monster by MonsterId.
    if (row->Type == kTower) {
        const table::TowerDefine* tower = config->GetTowerByid(row->Typeid, nullptr);
        found = tower != nullptr;
        if (tower) sprite = tower->Icon;
    } else if (row->Type == kTerrain) {
        const table::BrushDefine* brush = config->GetBrushByid(row->Typeid, nullptr);
        found = brush != nullptr;
        if (brush) sprite = brush->Picture;
    } else if (row->Type == kEnemy) {
        const table::MonsterDefine* monster = config->GetMonsterByid(row->MonsterId, nullptr);
        found = monster != nullptr;
        if (monster) sprite = monster->Icon;
    } else {
        // A kind outside the three ends here without a log, so TitleKey below never returns null
        // to the localiser.
        return;
    }
    if (!found) {
        base::LogWarning("encyclopedia tip " + std::to_string(PokedexID) + " has no row of its kind: left empty");
        return;
    }
    if (Icon) Icon->SetSpriteName(sprite);
    if (Title) Title->SetText(Corvane::UILocalize::Get(TitleKey(row->Type)));
}

void PokedexTipInBattle::OnClickMoreInfo() {
    if (screen) screen->PauseByPokedex();
    const table::Config* config = ResManager::Config.get();
    const table::PokedexDefine* row = config ? config->GetPokedexById(PokedexID, nullptr) : nullptr;
    if (const int32_t jump = row ? JumpCode(row->Type) : 0)
        UIManager::Open(PokedexArgs{.pokedexId = PokedexID, .jumpId = jump});
    // The tip is not removed here: a spent lifetime leaves that to the screen that ages it. This
    // happens even when there was no page to open.
    LifeTime = 0;
}
