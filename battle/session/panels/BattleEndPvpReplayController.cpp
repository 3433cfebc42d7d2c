/*
 * Shows how a replayed match ended for both sides and leads out of it. Open takes the own side
 * from the panel arguments, reaches the opponent through the own side's set-up record, and lets
 * each row fill itself from its side. The sides are held as plain pointers, so they have to
 * outlive the panel's use of them. Quitting closes the panel, opens the scene switch and only then
 * reports the end of the result.
 */
#include "battle/session/panels/BattleEndPvpReplayController.h"

#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/view/hud/HudParts.h"
#include "config/Config.h"
#include "core/ui/UIArgs.h"
#include "core/ui/UIManager.h"
#include "engine/ui/UIBuilder.h"
#include "services/ShareManager.h"

namespace {

// The picture of an item row; an id from the server without a row leaves the picture empty.
void ShowItemIcon(engine::Image* image, const table::Config& config, int32_t itemId, const char* what) {
    // Three cases leave here early: no widget does nothing, id 0 means no picture and is silent,
    // and an id without a row is logged before the picture is cleared.
    if (!image) return;
    const table::ItemDefine* row = itemId == 0 ? nullptr : config.GetItemByid(itemId, nullptr);
    if (!row) {
        if (itemId != 0)
            base::LogWarning(
                base::Format("PvP replay end: the player's {0} {1} has no item row: no picture", what, itemId));
        // Clearing matters as much as setting: without it the widget would keep whatever sprite it
        // had before.
        image->SetSprite(nullptr);
        return;
    }
    battlehud::ShowSprite(image, row->Icon);
}

}  // namespace

void BattleEndPvpPlayer::Init(const Battle& side) {
    // The side must have its set-up record; it is dereferenced without a check.
    const BattleInfo& info = *side.BattleInfo;
    const BattleInfo::PlayerInfo& player = info.Playerinfo;
    if (Name) Name->SetText(player.name);
    if (MedalChange) MedalChange->SetText(std::to_string(player.medalChange));
    ShowItemIcon(Icon.get(), side.Config(), player.headId, "portrait");
    ShowItemIcon(Flag.get(), side.Config(), player.frameId, "frame");
    // The three markers lie on the same spot, and each is switched on or off by the state, so at
    // most one shows; a state other than these three shows none.
    battlehud::Show(Win.get(), info.GameState == GameState::Win);
    battlehud::Show(Loss.get(), info.GameState == GameState::Lose);
    battlehud::Show(Draw.get(), info.GameState == GameState::Draw);
}

void BattleEndPvpPlayer::Build(engine::UINode& node) {
    node.Image("Icon").Size(100, 100).Pos(-200, 0);
    node.Image("Flag").Size(110, 110).Pos(-200, 0).Raycast(false);
    node.Text("Name", "", 28).Size(300, 40).Pos(0, 20).Raycast(false);
    node.Text("MedalChange", "", 24).Size(200, 40).Pos(0, -20).Raycast(false);
    // Built inactive, so no outcome is visible until Init has chosen one.
    node.Image("Win", "result_win").Size(120, 60).Pos(220, 0).Active(false);
    node.Image("Loss", "result_loss").Size(120, 60).Pos(220, 0).Active(false);
    node.Image("Draw", "result_draw").Size(120, 60).Pos(220, 0).Active(false);
}

void BattleEndPvpReplayController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    // The child names must match the paths of the controller's Player1 and Player2 slots, and the
    // names built inside each row those of BattleEndPvpPlayer.
    for (const auto& [name, y] : {std::pair{"Player1", 120.0f}, std::pair{"Player2", -40.0f}}) {
        engine::UINode row = root.Child(name).Size(700, 140).Pos(0, y);
        row.Add<BattleEndPvpPlayer>();
        BattleEndPvpPlayer::Build(row);
    }
    root.Text("Rid", "", 22).Size(500, 30).Pos(0, -140).Raycast(false);
    root.Button("ReportButton", "btn_red", "UI_Report").Size(200, 80).Pos(-250, -240);
    root.Button("ShareButton", "btn_blue", "UI_Share").Size(200, 80).Pos(0, -240);
    root.Button("QuitButton", "btn_yellow", "UI_Quit").Size(200, 80).Pos(250, -240);
}

void BattleEndPvpReplayController::Awake() {
    if (QuitButton) QuitButton->onClick.AddListener([this] { OnClickQuit(); }, Life());
    if (m_button_share) m_button_share->onClick.AddListener([this] { OnclickShare(); }, Life());
}

void BattleEndPvpReplayController::Open() {
    UIController::Open();
    // The replay's battle screen is closed first, as this panel takes its place.
    UIManager::Close(UIPanel::Battle);
    battle = args.battle;
    // Stays null when there is no battle or no opposing side; the second row is then left
    // unfilled.
    opponentBattle = battle ? battle->BattleInfo->OpponentBattle : nullptr;
    if (Player1 && battle) Player1->Init(*battle);
    if (Player2 && opponentBattle) Player2->Init(*opponentBattle);
    if (m_text_rid) m_text_rid->SetText(battle ? battle->BattleInfo->LogID : std::string());
}

void BattleEndPvpReplayController::OnClickQuit() {
    UIManager::Close(this);
    // The battle is read here for its type, ahead of the OnResultEnd call below; without a battle
    // the switch falls back to Pvp.
    UIManager::Open(ScenesLoadArgs{.type = battle ? battle->BattleInfo->BattleType : table::BattleType::Pvp});
    if (BattleSystem::Instance) BattleSystem::Instance->OnResultEnd();
}

void BattleEndPvpReplayController::OnclickShare() {
    // The type sent along is fixed to Pvp rather than taken from the battle, unlike in
    // OnClickQuit.
    if (ShareManager::Ins() && battle)
        ShareManager::Ins()->ShareRecord(battle->BattleInfo->LogID, static_cast<int32_t>(table::BattleType::Pvp));
}
