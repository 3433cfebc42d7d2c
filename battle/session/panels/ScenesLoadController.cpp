/*
 * Covers the way from a battle back to the main screen. Open copies the arguments and, except for
 * the Museum type, starts a coroutine that cleans the battle, opens the main panel, closes this
 * one and jumps to a follow-up panel. The Museum type only shows a tip text: no coroutine starts,
 * so nothing here closes it.
 */
#include "battle/session/panels/ScenesLoadController.h"

#include <any>
#include <memory>
#include <string>

#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "player/PlayerPanelArgs.h"
#include "screens/main/MainController.h"

void ScenesLoadController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 1});
    root.Text("Text_Tips", "", 28).Size(1000, 60).Pos(0, -200).Raycast(false);
    engine::UINode tips = root.Child("TipsImage").Pos(0, -300);
    auto* tip = tips.Add<::TipsImage>();
    tip->Text_Tips = tips.Text("Text").Get<engine::Text>();
    tip->Image = tips.Child("Picture").Active(false).Add<engine::RawImage>();
}

void ScenesLoadController::Open() {
    UIController::Open();
    // Whatever time scale the battle left, it is back at 1 before the coroutine starts its waits.
    engine::Time::SetTimeScale(1);
    // Copied into members because Jump reads them after the panel has been closed.
    Type = args.type;
    JumpId = args.jumpId;
    pveId = args.pveId;
    heroId = args.heroId;
    climbId = args.climbId;
    nextLevel = args.nextLevel;
    if (Text_Tips) Text_Tips->gameObject()->SetActive(true);
    // For the Museum type touches pass through the background.
    if (Bg) Bg->raycastTarget = Type != table::BattleType::Museum;
    if (Type != table::BattleType::Museum) {
        StartCoroutine(WaitForResUnLoad());
        if (TipsImage) TipsImage->Load();
        return;
    }
    const auto& config = ResManager::Config;
    const table::TipsDefine* museum = config ? config->GetMuseumTips() : nullptr;
    if (!museum) base::LogWarning("ScenesLoad: no museum tips in the configuration");
    if (Text_Tips) Text_Tips->SetText(museum ? Corvane::UILocalize::Get(museum->Content) : std::string());
}

void ScenesLoadController::Close() {
    UIController::Close();
    if (auto* main = UIManager::FindPanel<MainController>()) main->FadeIn();
}

engine::Routine ScenesLoadController::WaitForResUnLoad() {
    co_await engine::WaitForSeconds(kUnloadWait);
    if (auto* screen = UIManager::FindPanel<BattleController>()) screen->CleanBattle(true);
    if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(true);
    // Main opens before this panel closes, since Close looks for the main controller to fade it
    // in.
    UIManager::Open(UIPanel::Main);
    co_await engine::WaitForSeconds(kMainWait);
    UIManager::Close(UIPanel::ScenesLoad);
    Jump();
}

void ScenesLoadController::Jump() const {
    // A hero or tech jump wins over the battle type. Any other non-zero id opens nothing, and 0
    // chooses by type.
    if (JumpId == kJumpHero) {
        UIManager::Open(InfoHeroArgs{.heroId = heroId});
        return;
    }
    if (JumpId == kJumpTech) {
        UIManager::Open(UIPanel::Tech);
        return;
    }
    if (JumpId != 0) return;
    switch (Type) {
        case table::BattleType::Pvp: UIManager::Open(UIPanel::Pvp); break;
        case table::BattleType::ClimbingTower:
            if (nextLevel) {
                // With `climbId` 12 this opens level 13.
                UIManager::Open(PveArgs{.type = table::BattleType::ClimbingTower, .climbLevel = climbId + 1});
            } else {
                UIManager::Open(UIPanel::PrepareClimb);
            }
            break;
        case table::BattleType::EndlessLadder: UIManager::Open(UIPanel::PrepareLadder); break;
        case table::BattleType::Endless: UIManager::Open(PveBranchArgs{.pveId = pveId}); break;
        case table::BattleType::DailyZone: UIManager::Open(UIPanel::DailyEvent); break;
        // Other types stay on the main screen.
        default: break;
    }
}
