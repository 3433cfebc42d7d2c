#include "screens/pokedex/PokedexInfoButton.h"

#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"
#include "screens/heroes/ScreenParts.h"
#include "screens/pokedex/PokedexController.h"

void PokedexInfoButton::Awake() {
    if (Button_Pokedex) Button_Pokedex->onClick.AddListener([this] { OnClickButtonPokedex(); }, Life());
}

void PokedexInfoButton::Init(int32_t id, bool beforeBattle, UIPanel beforePanel) {
    PokedexId = id;
    BeforeBattle = beforeBattle;
    BeforePanel = beforePanel;
}

void PokedexInfoButton::OnClickButtonPokedex() {
    if (PlayerSystem::Instance) {
        auto status = PlayerSystem::Instance->PokedexDic.find(PokedexId);
        if (status != PlayerSystem::Instance->PokedexDic.end() && status->second == 0) {
            screenparts::TipsRedText(Corvane::UILocalize::Get("UI_IllustrationsGet"));
            return;
        }
    }
    if (BeforeBattle) {
        if (BeforePanel == UIPanel::Pve)
            UIManager::Open(PokedexArgs{.pokedexId = PokedexId, .jumpId = pokedexjump::kLevelWindow});
        return;
    }
    // The entry id alone: the encyclopedia reads an id only together with a jump code, so this
    // opens it as its own button does.
    UIManager::Open(PokedexArgs{});
}
