// The battle screen's function panels of a selected hero, tower, god tower or door, and the
// commands given through them. A command acts on the battle only by recording one input on the
// own side's log; most then force a step so that a command given while paused takes effect.
#include <cmath>
#include <cstdio>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/input/BattleInput.h"
#include "config/Config.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

template <class T>
void Show(engine::Slot<T>& slot, bool shown) {
    if (slot) slot->gameObject()->SetActive(shown);
}

}  // namespace

void BattleController::BuildUnitFunc(engine::UINode& root) {
    engine::UINode fighter = root.Find("FunctionFighter");
    fighter.Button("Sell").Text("SellText");
    engine::UINode upgrade = fighter.Button("Upgrade");
    upgrade.Text("UpgradeText");
    upgrade.Child("TowerUpgradeLock");
    root.Find("FunctionGodTower").Button("GodTowerSellGo").Text("GodTowerSellCost");
    engine::UINode hero = root.Find("FunctionHero");
    hero.Button("MoveConfirm");
    hero.Button("MoveCancel");
    engine::UINode door = root.Find("FunctionDoor");
    door.Button("DoorConfirm");
    door.Button("DoorCancel");
}

void BattleController::BindUnitFuncButtons() {
    if (SellButton) SellButton->onClick.AddListener([this] { OnClickBuildSell(); }, Life());
    if (UpgradeButton) UpgradeButton->onClick.AddListener([this] { OnClickUpgrade(); }, Life());
    if (GodTowerSellGo) GodTowerSellGo->onClick.AddListener([this] { OnClickGodTowerSell(); }, Life());
    if (MoveConfirm) MoveConfirm->onClick.AddListener([this] { OnClickMoveConfirm(); }, Life());
    if (MoveCancel) MoveCancel->onClick.AddListener([this] { OnClickMoveCancel(); }, Life());
    if (DoorConfirm) DoorConfirm->onClick.AddListener([this] { OnClickDoorConfirm(); }, Life());
    if (DoorCancel) DoorCancel->onClick.AddListener([this] { OnClickDoorCancel(); }, Life());
}

::Map* BattleController::LogicalMap() const { return battle && battle->Map ? battle->Map->Logical() : nullptr; }

void BattleController::Tip(const std::string& key, bool red) const {
    if (ShowTip) {
        ShowTip(key, red);
        return;
    }
    base::LogInfo("tip: " + key);
}

// ---- selection -------------------------------------------------------------------------------

void BattleController::SelectTower(Tower* tower) {
    SetUINodeVisible(false);
    Show(FunctionTower.get(), true);
    curUnit = tower;
    RefreshTowerFunc();
}

void BattleController::SelectGodTower(GodTower* godTower) {
    SetUINodeVisible(false);
    Show(FunctionGodTower.get(), true);
    curUnit = godTower;
    RefreshGodTowerFunc();
}

void BattleController::SetHeroFuncVisible(::Hero* shown, bool visible) {
    curUnit = shown;
    Show(FunctionHero.get(), visible);
    HideBattleInfoPage();
    const bool ownMain = battle && shown && shown == battle->Hero && battleInfo && !battleInfo->IsReplay;
    Show(MoveConfirm, ownMain);
    Show(MoveCancel, ownMain);
}

void BattleController::CancelMove() {
    Show(FunctionHero.get(), false);
    if (battleInput) battleInput->PlannedRoute.clear();
    SetUINodeVisible(true);
    if (battleInput) battleInput->ChangeState(InputState::Normal);
    HideBattleInfoPage();
}

void BattleController::HideTowerFunc() { Show(FunctionTower.get(), false); }
void BattleController::HideGodTowerFunc() { Show(FunctionGodTower.get(), false); }

void BattleController::ShowEnemyInfo(Monster* monster) {
    (void)monster;
    if (m_battle_info_page) m_battle_info_page->gameObject()->SetActive(true);
}

void BattleController::TestSelectUnit(Unit* unit) {
    if (BattleTest) BattleTest->SelectUnit(unit);
}

void BattleController::EndDragUnitSkill() {
    if (BattleCommonUI) BattleCommonUI->EndDragUnitSkill();
}

void BattleController::UpdateSelectUnit() {
    if (!curUnit || !battleInput || !curUnit->Tags.HasTag(static_cast<int32_t>(table::Tag::OutOfHand))) return;
    const InputState state = battleInput->CurrentState();
    if (state != InputState::SelectTower && state != InputState::SelectGodTower && state != InputState::SelectHero)
        return;
    HideTowerFunc();
    battleInput->ChangeState(InputState::Normal);
}

void BattleController::RefreshTowerFunc() {
    auto* tower = dynamic_cast<Tower*>(curUnit);
    if (!tower || !battle || !tower->Prop || !tower->Prop->TowerDefine) return;
    const bool own = &tower->battle == &battle->Units();
    if (battleInfo->IsReplay || !own) {
        Show(SellButton, false);
        Show(UpgradeButton, false);
        return;
    }
    const table::TowerDefine& row = *tower->Prop->TowerDefine;
    Show(SellButton, !tower->Tags.HasTag(static_cast<int32_t>(table::Tag::Neutral)));
    if (SellText) SellText->SetText(std::to_string(battle->BattleProperty->GetSellGold(row, tower->Prop->CostGold)));
    const bool dungeon = battleInfo->BattleType == table::BattleType::Dungen;
    const table::TowerDefine* next = row.UpgradeTo == -1 ? nullptr : battle->Config().GetTowerByid(row.UpgradeTo);
    if (!next || !tower->IsStartWork() || dungeon) {
        Show(UpgradeButton, false);
        return;
    }
    Show(UpgradeButton, true);
    const Fix64 cost = battle->BattleProperty->GetBuildCost(*next);
    if (UpgradeText) {
        UpgradeText->SetText(std::to_string(static_cast<int32_t>(cost)));
        UpgradeText->color = battle->Gold() >= cost ? engine::Color::white() : engine::Color(1, 0, 0, 1);
    }
    Show(TowerUpgradeLock.get(), !tower->Prop->CanUpgrade);
}

std::string BattleController::GodTowerSellText(int32_t cost, int32_t sellRatio) {
    const float value = static_cast<float>(cost) * static_cast<float>(sellRatio) / 100.0f / 10.0f;
    // Halves go to the even digit: the nearest-even rounding of the tenths.
    const float rounded = std::nearbyint(value * 10.0f) / 10.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(rounded));
    return text;
}

void BattleController::RefreshGodTowerFunc() {
    auto* god = dynamic_cast<GodTower*>(curUnit);
    if (!god || !battle || !god->Prop || !god->Prop->GodTowerDefine) return;
    const bool own = &god->battle == &battle->Units();
    if (battleInfo->IsReplay || !own) {
        Show(GodTowerSellGo, false);
        return;
    }
    Show(GodTowerSellGo, true);
    if (GodTowerSellCost)
        GodTowerSellCost->SetText(
            GodTowerSellText(god->Prop->GodTowerDefine->Cost, god->Prop->GodTowerDefine->SellRatio));
}

// ---- commands --------------------------------------------------------------------------------

void BattleController::AfterCommand(engine::GameObject* panel) {
    HideBattleInfoPage();
    Show(panel, false);
    if (battleInput) battleInput->ChangeState(InputState::Normal);
    SetUINodeVisible(true);
}

void BattleController::OnClickBuildSell() {
    auto* tower = dynamic_cast<Tower*>(curUnit);
    if (!tower || !tower->Prop || !battle) {
        BattleLog::LogError("curUnit is not tower");
        return;
    }
    battleInfo->BattleRecord->Record(InputType::SellTower, {tower->Prop->TowerID});
    AfterCommand(FunctionTower.get());
    battle->ForceUpdate();
}

void BattleController::OnClickUpgrade() {
    auto* tower = dynamic_cast<Tower*>(curUnit);
    // Without a selected tower there is nothing to upgrade: refused as the sell command is.
    if (!tower || !tower->Prop || !tower->Prop->TowerDefine || !battle) {
        BattleLog::LogError("curUnit is not tower");
        return;
    }
    if (!tower->Prop->CanUpgrade) {
        Tip("Battle_Need_Tech_Level", true);
        return;
    }
    const int32_t upgradeTo = tower->Prop->TowerDefine->UpgradeTo;
    const table::TowerDefine* next = upgradeTo == -1 ? nullptr : battle->Config().GetTowerByid(upgradeTo);
    if (!next || battle->Gold() < battle->BattleProperty->GetBuildCost(*next)) {
        Tip("Battle_Need_Gold", true);
        return;
    }
    battleInfo->BattleRecord->Record(InputType::UpgradeTower, {tower->Prop->TowerID});
    AfterCommand(FunctionTower.get());
    battle->ForceUpdate();
}

void BattleController::OnClickGodTowerSell() {
    auto* god = dynamic_cast<GodTower*>(curUnit);
    if (!god || !god->Prop || !battle) {
        BattleLog::LogError("curUnit is not GodTower");
        return;
    }
    battleInfo->BattleRecord->Record(InputType::SellGodTower, {god->Prop->GodTowerID});
    AfterCommand(FunctionGodTower.get());
    battle->ForceUpdate();
}

void BattleController::OnClickMoveConfirm() {
    Show(FunctionHero.get(), false);
    if (battleInput) battleInput->ChangeState(InputState::Normal);
    HideBattleInfoPage();
    if (!battle) return;
    // The route was planned on the input's copy, so the battle's move points and road are as the
    // replay sees them: the recorded move alone spends and walks.
    std::vector<int32_t> cells;
    if (battleInput)
        for (const BattleGrid& g : battleInput->PlannedRoute) {
            cells.push_back(g.x);
            cells.push_back(g.y);
        }
    if (battleInput) battleInput->PlannedRoute.clear();
    if (!cells.empty()) battleInfo->BattleRecord->Record(InputType::MoveHero, cells);
    battle->ForceUpdate();
    SetUINodeVisible(true);
}

void BattleController::OnClickDoorConfirm() {
    if (BattlePve) BattlePve->gameObject()->SetActive(true);
    SetUINodeVisible(true);
    Show(FunctionDoor.get(), false);
    if (!battle || !battleInput || !battleInput->Door) return;
    engine::GameObject* door = battleInput->Door;
    door->SetActive(false);
    const engine::Vector3 local = door->transform()->localPosition();
    const BattleGrid cell = BattleFunc::GetGridPos(Fix64(local.x), Fix64(local.z));
    // The door takes effect at the next logic frame the battle runs: no forced step.
    battleInfo->BattleRecord->Record(InputType::PlaceDoor, {cell.x, cell.y});
    if (battleInput->Fsm()) battleInput->Fsm()->ChangeState(InputState::Normal);
    if (engine::Transform* arrange = door->transform()->Find("arrange")) arrange->gameObject()->SetActive(false);
}

void BattleController::OnClickDoorCancel() {
    if (battleInput && battleInput->Door) battleInput->Door->SetActive(false);
    Show(FunctionDoor.get(), false);
    if (battleInput && battleInput->Fsm()) battleInput->Fsm()->ChangeState(InputState::Normal);
}
