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
#include "battle/sim/map/MapTypes.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/PropController.h"
#include "battle/view/BattleScene.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/MapView.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"

namespace {

// A null object is skipped, so callers can hand over a slot's `get()` without testing it first.
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

template <class T>
void Show(engine::Slot<T>& slot, bool shown) {
    // Slots here hold components such as buttons; the switch acts on the whole game object that
    // carries the component. An empty slot is skipped.
    if (slot) slot->gameObject()->SetActive(shown);
}

// Null comes back both for a null unit and for one whose View is of another type, so every use
// tests the result first.
UnitViewComponent* ViewOf(const Unit* unit) { return unit ? dynamic_cast<UnitViewComponent*>(unit->View) : nullptr; }

// Accepts null, which lets the selection methods switch off the range of `curUnit` without asking
// whether anything was selected.
void SetRangeOf(const Unit* unit, bool visible) {
    if (UnitViewComponent* view = ViewOf(unit)) view->SetRangeVisible(visible);
}

// Points a function panel's follow marker at a scene node (the panel then sits over it).
void FollowAt(engine::GameObject* panel, engine::Transform* target) {
    // Without a target the marker keeps pointing at whatever it followed before.
    if (!panel || !target) return;
    if (auto* follow = panel->GetComponent<UIFollowTarget>()) {
        // Follow() is called right after the target changes, so the panel does not stay at the
        // previous unit's place until some later call.
        follow->Target = target;
        follow->Follow();
    }
}

engine::Transform* NodeOf(const Unit* unit) {
    UnitViewComponent* view = ViewOf(unit);
    return view ? view->transform() : nullptr;
}

}  // namespace

void BattleController::BuildUnitFunc(engine::UINode& root) {
    engine::UINode fighter = root.Find("FunctionFighter");
    // Each panel sits over its unit through a follow marker the selection points.
    fighter.Add<UIFollowTarget>();
    fighter.Button("TowerInfo");
    // The sell and upgrade buttons each under a mark the tutorial hides and shows them by.
    fighter.Child("GuidePoint").Button("Sell").Text("SellText");
    engine::UINode upgrade = fighter.Child("GuidePoint2").Button("ButtonUp");
    upgrade.Text("UpgradeText");
    upgrade.Child("TowerUpgradeLock");
    engine::UINode god = root.Find("FunctionGodTower");
    god.Add<UIFollowTarget>();
    god.Button("GodTowerInfo");
    god.Button("GodTowerSellGo").Text("GodTowerSellCost");
    engine::UINode hero = root.Find("FunctionHero");
    hero.Add<UIFollowTarget>();
    hero.Button("HeroInfo");
    hero.Button("ButtonO");  // confirms the planned move
    hero.Button("ButtonX");  // cancels it
    // The door panel gets no follow marker; the fighter, god tower and hero panels do.
    engine::UINode door = root.Find("FunctionDoor");
    door.Button("DoorConfirm");
    door.Button("DoorCancel");
    // Starts hidden; SetFullRangeVisible switches it.
    root.Child("FullRange").Active(false);
    // The cancel regions' entry animations.
    auto entry = std::make_shared<engine::AnimatorController>();
    // One controller serves both regions that use an Animator. Its state name "In" is the one
    // ShowRegion plays, so the two must be renamed together.
    entry->states.push_back(engine::AnimatorStateDef{"In", "", 0.3f, false, "", {}});
    for (const char* region : {"CancelItemRegion", "CancelSkillRegion", "CancelBuildRegion"}) {
        engine::UINode node = root.Find(region);
        if (std::string_view(region) == "CancelItemRegion") {
            // The item region alone carries a legacy Animation with its own clip instead of an
            // Animator. ShowRegion asks a region for both components and plays whichever it finds,
            // by this clip name or by the state name.
            engine::AnimationClip in;
            in.name = "AreaCancelItemIn";
            in.length = 0.3f;
            node.Add<engine::Animation>()->AddClip(std::move(in));
        } else {
            node.Add<engine::Animator>()->runtimeAnimatorController = entry;
        }
    }
}

void BattleController::BindUnitFuncButtons() {
    // Each button is optional, and a missing one is passed over. The lambdas hold a bare `this`,
    // which is why every listener is registered together with Life().
    if (SellButton) SellButton->onClick.AddListener([this] { OnClickBuildSell(); }, Life());
    if (UpgradeButton) UpgradeButton->onClick.AddListener([this] { OnClickUpgrade(); }, Life());
    if (GodTowerSellGo) GodTowerSellGo->onClick.AddListener([this] { OnClickGodTowerSell(); }, Life());
    if (MoveConfirm) MoveConfirm->onClick.AddListener([this] { OnClickMoveConfirm(); }, Life());
    if (MoveCancel) MoveCancel->onClick.AddListener([this] { OnClickMoveCancel(); }, Life());
    if (DoorConfirm) DoorConfirm->onClick.AddListener([this] { OnClickDoorConfirm(); }, Life());
    if (DoorCancel) DoorCancel->onClick.AddListener([this] { OnClickDoorCancel(); }, Life());
    if (TowerInfo) TowerInfo->onClick.AddListener([this] { OnClickTowerInfo(); }, Life());
    if (HeroInfo) HeroInfo->onClick.AddListener([this] { OnClickHeroInfo(); }, Life());
    if (GodTowerInfo) GodTowerInfo->onClick.AddListener([this] { OnClickGodTowerInfo(); }, Life());
}

::Map* BattleController::LogicalMap() const { return battle && battle->Map ? battle->Map->Logical() : nullptr; }

// Takes a localisation key, not finished text. Without the tips controller the untranslated key
// goes to the log and nothing is shown.
void BattleController::Tip(std::string_view key, bool red) {
    TipsController* tips = accessors::Tips();
    if (!tips) {
        base::LogInfo("tip: " + std::string(key));
        return;
    }
    const std::string text = Corvane::UILocalize::Get(key);
    red ? tips->TipsRed(text) : tips->TipsNormal(text);
}

// ---- selection -------------------------------------------------------------------------------

void BattleController::SelectTower(Tower* tower) {
    // The old range has to go off before `curUnit` is replaced: afterwards nothing here knows
    // which unit it belonged to. Selecting the same tower again just turns its range off and on.
    SetRangeOf(curUnit, false);
    SetUINodeVisible(false);
    Show(FunctionTower.get(), true);
    FollowAt(FunctionTower.get(), NodeOf(tower));
    curUnit = tower;
    SetRangeOf(curUnit, true);
    // Runs last because it takes the tower from `curUnit`, not from a parameter.
    RefreshTowerFunc();
}

// Same order as SelectTower: old range off, panel placed, `curUnit` replaced, new range on, and
// only then the refresh that reads `curUnit`.
void BattleController::SelectGodTower(GodTower* godTower) {
    SetRangeOf(curUnit, false);
    SetUINodeVisible(false);
    Show(FunctionGodTower.get(), true);
    FollowAt(FunctionGodTower.get(), NodeOf(godTower));
    curUnit = godTower;
    SetRangeOf(curUnit, true);
    RefreshGodTowerFunc();
}

// Serves both showing and hiding. `curUnit` becomes `shown` in either case, so hiding with a null
// hero also clears the selection, while hiding with a hero keeps that hero selected without its
// range.
void BattleController::SetHeroFuncVisible(::Hero* shown, bool visible) {
    SetRangeOf(curUnit, false);
    curUnit = shown;
    Show(FunctionHero.get(), visible);
    SetRangeOf(curUnit, visible);
    HideBattleInfoPage();
    if (visible) {
        // Only the battle's main hero is anchored to its road range node, and only if its view has
        // one; any other hero gets the panel over its own view node.
        const bool mainHero = battle && shown && shown == battle->Hero;
        UnitViewComponent* view = ViewOf(shown);
        engine::Transform* roadRange = view ? view->RoadRange() : nullptr;
        FollowAt(FunctionHero.get(), mainHero && roadRange ? roadRange : NodeOf(shown));
    }
    // Planning a move is offered for the main hero outside replays. The test does not look at
    // `visible`, so the two buttons are set to match `shown` even while the panel around them is
    // hidden.
    const bool ownMain = battle && shown && shown == battle->Hero && battleInfo && !battleInfo->IsReplay;
    Show(MoveConfirm, ownMain);
    Show(MoveCancel, ownMain);
}

// Drops the planned route without recording anything, so the battle itself is unaffected: the plan
// existed only in the input and the map view.
void BattleController::CancelMove() {
    Show(FunctionHero.get(), false);
    if (battleInput) battleInput->PlannedRoute.clear();
    if (mapView) mapView->CancelMove();
    SetUINodeVisible(true);
    if (battleInput) battleInput->ChangeState(InputState::Normal);
    HideBattleInfoPage();
}

// Hides the panel alone. The range, `curUnit` and the input state are left as they are, so a
// caller ending the selection has to handle those itself, as UpdateSelectUnit does with
// HideTowerFunc.
void BattleController::HideTowerFunc() { Show(FunctionTower.get(), false); }
void BattleController::HideRange(const Unit* unit) { SetRangeOf(unit, false); }
void BattleController::HideGodTowerFunc() { Show(FunctionGodTower.get(), false); }

void BattleController::ShowEnemyInfo(Monster* monster) {
    if (m_battle_info_page && monster) m_battle_info_page->ShowEnemy(*monster);
}

// Needs the skill's definition row as well as the skill; without either the page keeps what it was
// showing.
void BattleController::ShowHeroSkillInfo(const ActiveSkillBase* skill) {
    if (m_battle_info_page && skill && skill->ActiveSkillDefine)
        m_battle_info_page->ShowHeroSkill(*skill->ActiveSkillDefine, skill->Level);
}

void BattleController::ShowPropInfo(const PropItemData* item) {
    if (m_battle_info_page && item && item->PropDefine) m_battle_info_page->ShowProp(*item->PropDefine, item->Level);
}

void BattleController::OnClickTowerInfo() {
    if (m_battle_info_page) m_battle_info_page->ShowTower(dynamic_cast<Tower*>(curUnit));
}

void BattleController::OnClickHeroInfo() {
    if (m_battle_info_page) m_battle_info_page->ShowHero(dynamic_cast<::Hero*>(curUnit));
}

void BattleController::OnClickGodTowerInfo() {
    if (m_battle_info_page) m_battle_info_page->ShowGodTower(dynamic_cast<GodTower*>(curUnit));
}

// ---- drag support ----------------------------------------------------------------------------

void BattleController::SetFullRangeVisible(bool visible) { Show(FullRange.get(), visible); }

namespace {

// Shows a cancel region in its starting colour and plays its entry; hides it otherwise.
void ShowRegion(BattleCancelRegion* region, bool visible, bool highlighted) {
    if (!region) return;
    region->gameObject()->SetActive(visible);
    if (!visible) return;
    // The starting colour is set through the region's own pointer handlers with an empty event:
    // enter for the highlighted look, exit for the plain one. A change to those handlers therefore
    // changes the look at opening too.
    engine::PointerEventData none;
    if (highlighted)
        region->OnPointerEnter(none);
    else
        region->OnPointerExit(none);
    if (auto* animator = region->GetComponent<engine::Animator>()) animator->Play("In");
    if (auto* animation = region->GetComponent<engine::Animation>()) animation->Play("AreaCancelItemIn");
}

}  // namespace

void BattleController::SetCancelSkillRegionVisible(bool visible) {
    ShowRegion(CancelSkillRegion.get(), visible, false);
}

void BattleController::SetCancelPropRegionVisible(bool visible) { ShowRegion(CancelItemRegion.get(), visible, false); }

// The build region is the one that opens highlighted; the skill and item regions open plain.
void BattleController::SetCancelBuildRegionVisble(bool visible) { ShowRegion(CancelBuildRegion.get(), visible, true); }

void BattleController::EndDragProp() {
    if (BattleCommonUI) BattleCommonUI->ClearPropToggle();
}

void BattleController::TestSelectUnit(Unit* unit) {
    if (BattleTest) BattleTest->SelectUnit(unit);
}

void BattleController::EndDragUnitSkill() {
    if (BattleCommonUI) BattleCommonUI->EndDragUnitSkill();
}

// Ends a selection whose unit has gained the OutOfHand tag. It acts only in the three selection
// states, so an input in any other state, such as a drag, is not interrupted.
void BattleController::UpdateSelectUnit() {
    if (!curUnit || !battleInput || !curUnit->Tags.HasTag(static_cast<int32_t>(table::Tag::OutOfHand))) return;
    const InputState state = battleInput->CurrentState();
    if (state != InputState::SelectTower && state != InputState::SelectGodTower && state != InputState::SelectHero)
        return;
    HideTowerFunc();
    SetRangeOf(curUnit, false);
    battleInput->ChangeState(InputState::Normal);
}

// Fills the tower panel from `curUnit` and does nothing if that is not a tower with its
// definition. It can be called again at any time, since it sets the state of the buttons from
// scratch.
void BattleController::RefreshTowerFunc() {
    auto* tower = dynamic_cast<Tower*>(curUnit);
    if (!tower || !battle || !tower->Prop || !tower->Prop->TowerDefine) return;
    // Ownership is told by identity: the tower's `battle` must be the very object this side's
    // Units() returns.
    const bool own = &tower->battle == &battle->Units();
    // In a replay, or on a tower of another side, the panel offers no command. The early return
    // also leaves the dungeon page's button as it was.
    if (battleInfo->IsReplay || !own) {
        Show(SellButton, false);
        Show(UpgradeButton, false);
        return;
    }
    const table::TowerDefine& row = *tower->Prop->TowerDefine;
    // A neutral tower cannot be sold from here, though its upgrade button is still decided below.
    Show(SellButton, !tower->Tags.HasTag(static_cast<int32_t>(table::Tag::Neutral)));
    if (SellText) SellText->SetText(std::to_string(battle->BattleProperty->GetSellGold(row, tower->Prop->CostGold)));
    const bool dungeon = battleInfo->BattleType == table::BattleType::Dungen;
    if (dungeon && BattleDungen) {
        // The dungeon page's button stands in for the panel's.
        Show(BattleDungen->UpgradeTowerButton, row.UpgradeTo != -1);
        // The lock is touched only when there is a next level; otherwise the button is hidden and
        // the lock's state does not matter.
        if (row.UpgradeTo != -1) Show(BattleDungen->UpgradeTowerLock.get(), !tower->Prop->CanUpgrade);
    }
    // An UpgradeTo of -1 marks the last level. An id the configuration does not know gives null
    // and is treated the same way.
    const table::TowerDefine* next = row.UpgradeTo == -1 ? nullptr : battle->Config().GetTowerByid(row.UpgradeTo);
    // The panel's own upgrade button also stays hidden until the tower has started work, and in a
    // dungeon throughout, even if the dungeon page is absent.
    if (!next || !tower->IsStartWork() || dungeon) {
        Show(UpgradeButton, false);
        return;
    }
    Show(UpgradeButton, true);
    // The label shows the cost as an integer, but the colour compares the full fixed-point value.
    // Gold equal to the cost counts as enough. A red price does not disable the button:
    // OnClickUpgrade refuses the click with a tip.
    const Fix64 cost = battle->BattleProperty->GetBuildCost(*next);
    if (UpgradeText) {
        UpgradeText->SetText(std::to_string(static_cast<int32_t>(cost)));
        UpgradeText->color = battle->Gold() >= cost ? engine::Color::white() : engine::Color(1, 0, 0, 1);
    }
    // The lock is only a mark over the button. A click still arrives, and OnClickUpgrade answers
    // it with the tech level tip.
    Show(TowerUpgradeLock.get(), !tower->Prop->CanUpgrade);
}

// Takes `sellRatio` percent of the cost, divides by ten and keeps one decimal. A cost of 200 at 50
// gives 100, then 10, shown as "10". A cost of 125 at 50 gives 6.25, whose 62.5 tenths round to
// 62, shown as "6.2"; a cost of 135 gives 6.75, whose 67.5 tenths round to 68, shown as "6.8".
std::string BattleController::GodTowerSellText(int32_t cost, int32_t sellRatio) {
    const float value = static_cast<float>(cost) * static_cast<float>(sellRatio) / 100.0f / 10.0f;
    // Halves go to the even digit: the nearest-even rounding of the tenths.
    const float rounded = std::nearbyint(value * 10.0f) / 10.0f;
    // %g prints six significant digits and drops trailing zeros, which hides the float's error
    // (6.2 is not exact) and leaves whole amounts without a decimal point.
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
    // The amount depends on the definition row alone, whereas a tower's sell gold also takes the
    // CostGold held by that tower.
    if (GodTowerSellCost)
        GodTowerSellCost->SetText(
            GodTowerSellText(god->Prop->GodTowerDefine->Cost, god->Prop->GodTowerDefine->SellRatio));
}

// ---- commands --------------------------------------------------------------------------------

void BattleController::AfterCommand(engine::GameObject* panel) {
    // The common ending of the sell and upgrade commands: the panel closes, the input returns to
    // Normal and the screen's other nodes come back. `curUnit` is not cleared here.
    HideBattleInfoPage();
    Show(panel, false);
    if (battleInput) battleInput->ChangeState(InputState::Normal);
    SetUINodeVisible(true);
}

void BattleController::OnClickBuildSell() {
    auto* tower = dynamic_cast<Tower*>(curUnit);
    // With nothing selected the cast of a null `curUnit` is null as well, so that case ends in the
    // same log line as a selection of another kind.
    if (!tower || !tower->Prop || !battle) {
        BattleLog::LogError("curUnit is not tower");
        return;
    }
    // The input carries the tower's id, not the pointer. ForceUpdate can then carry out the sale,
    // and `tower` is not touched after it; keep it so when adding steps below.
    battleInfo->BattleRecord->Record(InputType::SellTower, {tower->Prop->TowerID});
    AfterCommand(FunctionTower.get());
    battle->ForceUpdate();
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Fight_Gold");
}

void BattleController::OnClickUpgrade() {
    auto* tower = dynamic_cast<Tower*>(curUnit);
    // Without a selected tower there is nothing to upgrade: refused as the sell command is.
    if (!tower || !tower->Prop || !tower->Prop->TowerDefine || !battle) {
        BattleLog::LogError("curUnit is not tower");
        return;
    }
    // The tech level is tested before the gold, so a tower that fails on both shows the tech tip
    // alone.
    if (!tower->Prop->CanUpgrade) {
        Tip("Battle_Need_Tech_Level", true);
        return;
    }
    const int32_t upgradeTo = tower->Prop->TowerDefine->UpgradeTo;
    const table::TowerDefine* next = upgradeTo == -1 ? nullptr : battle->Config().GetTowerByid(upgradeTo);
    // Uses the same strict comparison as the label's colour in RefreshTowerFunc, so the two agree
    // when gold equals the cost. A tower without a next level is refused here with the same tip.
    if (!next || battle->Gold() < battle->BattleProperty->GetBuildCost(*next)) {
        Tip("Battle_Need_Gold", true);
        return;
    }
    // No gold is taken here; the price check above only decides whether the input is recorded.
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
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Fight_Gold");
}

void BattleController::OnClickMoveConfirm() {
    // The panel closes and the input leaves its move state before the battle is tested, so the
    // screen does not stay in move planning when there is no battle.
    Show(FunctionHero.get(), false);
    if (battleInput) battleInput->ChangeState(InputState::Normal);
    HideBattleInfoPage();
    if (!battle) return;
    // The route was planned on the input's copy, so the battle's move points and road are as the
    // replay sees them: the recorded move alone spends and walks.
    std::vector<int32_t> cells;
    if (battleInput)
        for (const BattleGrid& g : battleInput->PlannedRoute) {
            // The route is flattened into x, y pairs in walking order: cells (3,4) and (3,5)
            // become 3, 4, 3, 5. The list therefore always has an even length.
            cells.push_back(g.x);
            cells.push_back(g.y);
        }
    // Cleared only after the cells are copied out. A second confirm then finds an empty route and
    // records nothing.
    if (battleInput) battleInput->PlannedRoute.clear();
    if (mapView) {
        mapView->SetRoadSignVisible(false);
        mapView->RefreshPath();
    }
    // An empty route, such as a confirm without any planned step, sends no move, but the forced
    // step and the return of the screen's nodes still happen.
    if (!cells.empty()) battleInfo->BattleRecord->Record(InputType::MoveHero, cells);
    battle->ForceUpdate();
    SetUINodeVisible(true);
}

void BattleController::OnClickDoorConfirm() {
    if (BattlePve) BattlePve->gameObject()->SetActive(true);
    SetUINodeVisible(true);
    Show(FunctionDoor.get(), false);
    // The screen is restored above this test, so a confirm without a door still closes the panel;
    // it just records nothing.
    if (!battle || !battleInput || !battleInput->Door) return;
    engine::GameObject* door = battleInput->Door;
    door->SetActive(false);
    // The cell comes from the door object's local x and z, the ground plane, and its height is
    // ignored. Hiding the object just before does not change its position.
    const engine::Vector3 local = door->transform()->localPosition();
    const BattleGrid cell = BattleFunc::GetGridPos(Fix64(local.x), Fix64(local.z));
    // The door takes effect at the next logic frame the battle runs: no forced step.
    battleInfo->BattleRecord->Record(InputType::PlaceDoor, {cell.x, cell.y});
    if (battleInput->Fsm()) battleInput->Fsm()->ChangeState(InputState::Normal);
    if (engine::Transform* arrange = door->transform()->Find("arrange")) {
        // The placing marker came from the effect pool; one that did not is only hidden.
        BattleScene* scene = BattleScene::Latest().get();
        if (scene && scene->EffectPool && scene->EffectPool->IsSpawned(arrange))
            scene->EffectPool->Despawn(arrange);
        else
            arrange->gameObject()->SetActive(false);
    }
}

// Records nothing, so the battle never learns of the placement; only scene objects are put back.
void BattleController::OnClickDoorCancel() {
    // The cell's brush objects come back from under the door.
    if (battleInput && battleInput->DoorGridInfo)
        for (const auto& brush : battleInput->DoorGridInfo->BrushObjInfoList)
            if (brush && brush->obj) brush->obj->SetActive(true);
    if (battleInput && battleInput->Door) battleInput->Door->SetActive(false);
    Show(FunctionDoor.get(), false);
    if (battleInput && battleInput->Fsm()) battleInput->Fsm()->ChangeState(InputState::Normal);
}
