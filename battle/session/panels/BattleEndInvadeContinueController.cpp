/*
 * Runs the timed choice between paying for a revival and giving up, and turns the outcome into a
 * single input of the battle's record. Open freezes the battle, works out the price and starts the
 * countdown; the buttons, the back key and the expired countdown all go through CloseOnce. Close
 * is where time runs again and the input is written, so `reborn` has to be set before the panel is
 * closed. The server's answer arrives separately, in a callback that does not rely on the panel
 * still being there.
 */
#include "battle/session/panels/BattleEndInvadeContinueController.h"

#include <memory>
#include <string>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/PanelTips.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/view/BattleScene.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "engine/ui/UIBuilder.h"
#include "player/ItemSystem.h"

namespace {

// Without an item system nothing counts as held, so a true result also tells the caller that
// Instance can be used.
bool Holds(const ItemModel& price) { return ItemSystem::Instance && ItemSystem::Instance->EnoughItem(price); }

// A revival the server refused: the price comes back, and the side, when its battle still runs,
// records the give-up that the revival replaced, so the hero falls as the server has it.
BattleSystem::RebornAnswer UndoOnRefusal(std::weak_ptr<BattleScene> scene, Battle* side, ItemModel price) {
    // The answer may come after the battle is gone, so the scene is held weakly and `side` is only
    // compared by address until a live run turns out to own it.
    return [scene = std::move(scene), side, price](bool granted) {
        if (granted) return;
        // The refund stands before the scene checks, so the price returns even when the battle has
        // ended or been replaced.
        if (ItemSystem::Instance) ItemSystem::Instance->AddItem(price, false);
        const std::shared_ptr<BattleScene> live = scene.lock();
        if (!live || !live->Run) return;
        for (size_t i = 0; i < live->Run->SideCount(); ++i) {
            if (&live->Run->Side(i) != side) continue;
            // A side that is already over gets no further input; for it the refund is all that
            // happens.
            if (!side->IsOver && side->BattleInfo && side->BattleInfo->BattleRecord)
                side->BattleInfo->BattleRecord->Record(InputType::Quit, {});
            return;
        }
    };
}

}  // namespace

void BattleEndInvadeContinueController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    root.Text("Title", "UI_InvadeContinue", 36).Size(600, 60).Pos(0, 220).Raycast(false);
    root.Text("CountdownText", "", 60).Size(200, 100).Pos(0, 100).Raycast(false);
    engine::UINode cost = root.Image("costItem").Size(100, 100).Pos(0, -20);
    cost.Text("Count", "", 24).Size(100, 30).Pos(0, -60).Raycast(false);
    cost.Add<ItemIcon>();
    root.Text("CostItemCount", "", 24).Size(200, 30).Pos(0, -100).Raycast(false);
    root.Button("RebornButton", "btn_yellow", "UI_Reborn").Size(240, 90).Pos(150, -220);
    root.Button("DieButton", "btn_blue", "UI_GiveUp").Size(240, 90).Pos(-150, -220);
}

void BattleEndInvadeContinueController::Awake() {
    if (RebornButton) RebornButton->onClick.AddListener([this] { OnClickReborn(); }, Life());
    if (DieButton) DieButton->onClick.AddListener([this] { OnClickDie(); }, Life());
}

void BattleEndInvadeContinueController::Open() {
    UIController::Open();
    battle = args.battle;
    if (battle) battle->Pause(true);
    // Read before the scale becomes 0, since Close puts this value back.
    timeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    closed = false;
    countdown = kSeconds;
    reborn = false;
    const auto& config = ResManager::Config;
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    const auto price = common ? table::CommonRules::InvadeRebornPrice(*common) : std::nullopt;
    if (!price) base::LogWarning("invasion continue: the common row has no revival price");
    // Without a price the model stays at its default, and OnClickReborn then refuses on item id 0.
    costItemModel = price ? ItemModel(price->first, price->second) : ItemModel();
    if (costItem) {
        costItem->UpdateIcon(costItemModel);
        if (costItem->m_text_count)
            costItem->m_text_count->color = Holds(costItemModel) ? engine::Color::white() : engine::Color(1, 0, 0, 1);
    }
    // The new number retires a countdown left from an earlier opening: with 1 still waiting and 2
    // started here, the old one finds 1 != 2 and ends. Resetting `closed` above would otherwise
    // let both count down together.
    StartCoroutine(Countdown(++m_opening));
}

engine::Routine BattleEndInvadeContinueController::Countdown(int32_t opening) {
    while (opening == m_opening) {
        if (CountdownText) CountdownText->SetText(std::to_string(countdown));
        if (countdown < 1) {
            if (!closed) CloseOnce();
            co_return;
        }
        // The wait has to be in real time: the time scale is 0 here, so a scaled wait would not
        // end.
        co_await engine::WaitForSecondsRealtime(1);
        // Checked again after the wait, because a click or a new opening may have come during that
        // second.
        if (opening != m_opening || closed) co_return;
        --countdown;
    }
}

void BattleEndInvadeContinueController::OnClickReborn() {
    if (closed) return;
    // A price the tables do not give (no item) cannot be paid.
    if (costItemModel.m_id != 0 && Holds(costItemModel)) {
        // The price leaves the inventory before the request goes out; the callback below returns
        // this same model if the server says no.
        ItemSystem::Instance->UseItem(costItemModel, false);
        reborn = true;
        // Granted here at once; the reply's code may still take it back.
        if (BattleSystem::Instance)
            BattleSystem::Instance->CSInvadeReborn(UndoOnRefusal(BattleScene::Latest(), battle, costItemModel));
    } else {
        battlepanels::TipRed("Common_Need_Crystal");
    }
    CloseOnce();
}

void BattleEndInvadeContinueController::OnClickDie() {
    if (!closed) CloseOnce();
}

void BattleEndInvadeContinueController::CloseOnce() { UIManager::Close(this); }

void BattleEndInvadeContinueController::Close() {
    UIController::Close();
    // One input per opening, however the close was reached.
    if (closed) return;
    // A remembered 0 would leave the game frozen after the panel, so 1 takes its place; a scale of
    // 2 comes back as 2.
    engine::Time::SetTimeScale(timeScale == 0 ? 1 : timeScale);
    // Set before the battle check, so a panel opened without a battle also counts as closed and
    // its countdown stops.
    closed = true;
    if (!battle) return;
    battle->Pause(false);
    if (battle->BattleInfo && battle->BattleInfo->BattleRecord)
        battle->BattleInfo->BattleRecord->Record(reborn ? InputType::Reborn : InputType::Quit, {});
}
