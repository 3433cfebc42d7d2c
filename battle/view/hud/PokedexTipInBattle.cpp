#include "battle/view/hud/PokedexTipInBattle.h"

#include "battle/session/panels/BattleController.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

// The encyclopedia's kinds (table Pokedex, Type).
constexpr int32_t kEnemy = 1;
constexpr int32_t kTerrain = 2;

}  // namespace

const char* PokedexTipInBattle::TitleKey(int32_t pokedexType) {
    if (pokedexType == kEnemy) return "Pokedex_Title_Battle_NewMonster";
    if (pokedexType == kTerrain) return "Pokedex_Title_Battle_NewBox";
    return "Pokedex_Title_Battle_NewTower";
}

void PokedexTipInBattle::Awake() {
    if (MoreInfo) MoreInfo->onClick.AddListener([this] { OnClickMoreInfo(); }, Life());
}

void PokedexTipInBattle::Init() {
    const table::Config* config = ResManager::Config.get();
    const table::PokedexDefine* row = config ? config->GetPokedexById(PokedexID, nullptr) : nullptr;
    if (!row) return;
    if (Title) Title->SetText(Corvane::UILocalize::Get(TitleKey(row->Type)));
    if (Icon && row->Type == kEnemy)
        if (const table::MonsterDefine* monster = config->GetMonsterByid(row->MonsterId, nullptr))
            Icon->SetSpriteName(monster->Icon);
}

void PokedexTipInBattle::OnClickMoreInfo() {
    if (screen) screen->PauseByPokedex();
    UIManager::Open(UIPanel::Pokedex, {PokedexID});
    LifeTime = 0;
}
