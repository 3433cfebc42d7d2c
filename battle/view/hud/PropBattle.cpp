/*
 * Mirrors the side's item controller on screen and turns presses into recorded inputs. Init ties
 * the bar to one side and hides the old cells; the frame refresh then brings cells back one at a
 * time until they match the controller's slots. Cells read their slot data every frame on their
 * own, while prices, buttons and the recharge slider are read from the controller by the bar. A
 * purchase is only recorded on a press, and its effect shows once the controller's numbers change.
 * The applied recharge cut comes back through the side's event and shortens the bar.
 */
#include "battle/view/hud/PropBattle.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/skills/PropController.h"
#include "battle/view/hud/HudParts.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/InputState.h"
#include "config/Config.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "player/Accessors.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"

namespace {

constexpr const char* kBag = "bag";
constexpr engine::Color kRed{1, 0, 0, 1};

int32_t LocalMedal() {
    const PlayerModel* player = accessors::LoadedPlayer();
    return player ? player->m_medal : 0;
}

// The grade comes from the local player's medals, and the side only lends its tables. With no
// player loaded the medal count is 0.
const table::ArenaDefine* Grade(const Battle& side) { return BattleFunc::GetGrade(side.Config(), LocalMedal()); }

}  // namespace

// ---- the cell ----

void PropItem::InitPropInfo(PropItemData* slot, Battle* battle) {
    PropData = slot;
    // An empty weak pointer also counts as expired, so this flag tells a cell that never had a run
    // to watch from one whose run has ended. Without it the first kind would never refresh.
    battleLifeKnown = battle && battle->Stepper;
    battleLife = battleLifeKnown ? battle->Stepper->Life() : std::weak_ptr<const int>();
    if (BattleDrag) {
        BattleDrag->PropData = slot;
        BattleDrag->battle = battle;
    }
}

void PropItem::Refresh() {
    if (!PropData || (battleLifeKnown && battleLife.expired())) return;
    if (Icon) {
        // The slot counts as recharging only while CD is above zero and at most TotalCd. The
        // sprite name is compared before each change, so the picture is set only when it really
        // differs.
        const bool waiting = PropData->CD > Fix64() && PropData->CD <= PropData->TotalCd;
        // A slot whose recharge was cut to nothing before an item came has no item to show.
        if (waiting || PropData->IsEmpty()) {
            if (Icon->spriteName() != kBag) battlehud::ShowSprite(Icon.get(), kBag);
        } else if (Icon->spriteName() == kBag) {
            const table::PropDefine* row =
                PropData->battle ? PropData->battle->Config().GetPropById(PropData->PropID) : nullptr;
            if (row) battlehud::ShowSprite(Icon.get(), row->Icon);
        }
    }
    if (!IconForbiden || !Bar) return;
    // The overlay's fill is the share of the ban still left: a countdown of 2 in a ban of 8 fills
    // 0.25. The test above zero also keeps the division from a zero ban time.
    if (Bar->ForBiddenTime > Fix64()) {
        if (!IconForbiden->gameObject()->activeSelf()) IconForbiden->gameObject()->SetActive(true);
        IconForbiden->SetFillAmount(static_cast<float>(Bar->ForBiddenTimeCountDown / Bar->ForBiddenTime));
    } else if (Bar->ForBiddenTime == Fix64() && IconForbiden->gameObject()->activeSelf()) {
        IconForbiden->gameObject()->SetActive(false);
    }
}

// ---- the bar ----

void PropBattle::Awake() {
    if (PropCdDownButton) PropCdDownButton->onClick.AddListener([this] { OnClickPropCdDownButton(); }, Life());
    if (AddMoreItem) AddMoreItem->onClick.AddListener([this] { OnClickAddItem(); }, Life());
    // The template cell doubles as the first cell of the list, so the first slot uses it and
    // copies are made only from the second slot on.
    if (Model) PropItemList.push_back(Model.get());
    if (CdSlider) CdSlider->SetValue(0);
}

void PropBattle::Init(BattleController& screen, Battle& side) {
    battleController = &screen;
    battle = &side;
    // A side with another kind of item controller gives null here, and the refresh and both
    // purchase buttons then do nothing.
    PropController = dynamic_cast<::PropController*>(side.PropController.get());
    for (auto [button, group] : {std::pair{PropCdDownButton.get(), Cgp_PropCdDown.get()},
                                 std::pair{AddMoreItem.get(), Cgp_AddMoreItem.get()}}) {
        if (button) button->gameObject()->SetActive(true);
        if (group) group->alpha = 1;
    }
    // Cells from an earlier setup are kept and hidden. Setting the count to 0 makes AddOnePropItem
    // hand them out again before it copies the template.
    for (PropItem* cell : PropItemList) cell->gameObject()->SetActive(false);
    propItemCount = 0;
    SetBarLength(kBarLength);
    side.BattleEvent->AddPropTime.Add([this] { SliderDown(); }, Life());
}

float PropBattle::BarLength() const { return SliderRectTransform ? SliderRectTransform->offsetMax().y : 0; }

void PropBattle::SetBarLength(float pixels) {
    if (!SliderRectTransform) return;
    SliderRectTransform->SetOffsetMax({SliderRectTransform->offsetMax().x, pixels});
}

// The grade's CostCD list has one entry for each cut that can be bought, so its size is the limit.
// Without a grade the limit is 0 and the cut button stays hidden.
int32_t PropBattle::CostCdCount() const {
    const table::ArenaDefine* grade = battle ? Grade(*battle) : nullptr;
    return grade ? static_cast<int32_t>(grade->CostCD.size()) : 0;
}

void PropBattle::Refresh() {
    // The bar belongs to the screen's side, which a later load frees before the bar is set up again.
    if (!PropController || !battleController || !battleController->BattleAlive()) return;
    // One cell is added per call, so a bar of three slots is complete after three frames.
    if (propItemCount < PropController->TotalSolt()) AddOnePropItem();
    RefreshMoreItemCost();
    if (PropCdDownCost) PropCdDownCost->SetText(base::Format("{0}", static_cast<int64_t>(PropController->BuyCdCost())));
    // The two bounds on CD also ensure that TotalCd is above zero for the division. With 30 of 40
    // left the slider stands at 0.25; at exactly zero or full it keeps its last value.
    if (const PropItemData* cur = PropController->CurCDItem; cur && cur->CD > Fix64() && cur->CD < cur->TotalCd)
        if (CdSlider) CdSlider->SetValue(1 - static_cast<float>(cur->CD) / static_cast<float>(cur->TotalCd));
    if (PropCdDownButton && AddMoreItem) {
        PropCdDownButton->gameObject()->SetActive(PropController->TotalBuyCount < CostCdCount());
        AddMoreItem->gameObject()->SetActive(PropController->TotalSolt() < PropController->MaxSlot);
    }
}

void PropBattle::AddOnePropItem() {
    PropItemData* slot = PropController->PropItemList[static_cast<size_t>(propItemCount)].get();
    PropItem* cell = nullptr;
    if (static_cast<size_t>(propItemCount) < PropItemList.size()) {
        cell = PropItemList[static_cast<size_t>(propItemCount)];
    } else if (Model) {
        engine::GameObject* copy = engine::Object::Instantiate(Model->gameObject(), Model->transform()->parent());
        cell = copy->GetComponent<PropItem>();
        PropItemList.push_back(cell);
    }
    if (!cell) return;
    cell->gameObject()->SetActive(true);
    // Moving each cell to the end keeps the cells in slot order, for reused cells as well as for
    // new copies.
    cell->transform()->SetAsLastSibling();
    cell->Bar = PropController;
    cell->InitPropInfo(slot, battle);
    ++propItemCount;
    if (cell->Toggle) {
        if (PropToggleGroup) cell->Toggle->SetGroup(PropToggleGroup.get());
        // A reused cell still carries the listener from the earlier setup; without this, one press
        // would be handled twice.
        cell->Toggle->onValueChanged.RemoveAllListeners();
        cell->Toggle->onValueChanged.AddListener([this](bool on) { OnPropToggleChanged(on); }, Life());
    }
}

void PropBattle::RefreshMoreItemCost() {
    if (!AddMoreItem) return;
    const Fix64 gold = battle->Gold();
    const bool cdAffordable = gold >= PropController->BuyCdCost();
    if (PropCdDownCost) PropCdDownCost->color = cdAffordable ? engine::Color::white() : kRed;
    if (Cgp_PropCdDown) Cgp_PropCdDown->alpha = cdAffordable ? 1 : 0.5f;
    // With no slot left to sell, the slot price and its dimming stay as they were. The recharge
    // price above must come first, since it is still needed then.
    if (PropController->SlotFull()) return;
    const bool slotAffordable = gold >= Fix64(PropController->BuySlotCost());
    if (MoreItemCost) {
        MoreItemCost->color = slotAffordable ? engine::Color::white() : kRed;
        MoreItemCost->SetText(base::Format("{0}", PropController->BuySlotCost()));
    }
    if (Cgp_AddMoreItem) Cgp_AddMoreItem->alpha = slotAffordable ? 1 : 0.5f;
}

void PropBattle::OnClickPropCdDownButton() {
    if (!PropController) return;
    const int32_t count = CostCdCount();
    const Fix64 gold = battle->Gold();
    if (gold >= PropController->BuyCdCost() && PropController->TotalBuyCount < count) {
        battle->BattleInfo->BattleRecord->Record(InputType::BuyTimeCount, {});
        // The count does not include the cut just recorded. With a limit of 3 and 2 already
        // bought, this press takes the last one, so the button goes at once.
        if (PropController->TotalBuyCount >= count - 1 && PropCdDownButton)
            PropCdDownButton->gameObject()->SetActive(false);
        return;
    }
    // Missing gold is named first; the other text is left for a press after the last cut has been
    // bought.
    BattleController::Tip(gold < PropController->BuyCdCost() ? "Battle_Need_Gold" : "Battle_BagMax", true);
}

void PropBattle::OnClickAddItem() {
    if (!PropController) return;
    if (PropController->TotalSolt() == PropController->MaxSlot) {
        if (AddMoreItem) AddMoreItem->gameObject()->SetActive(false);
        return;
    }
    // A purchase still waits for its input to be applied.
    if (PropController->CurrentSlotBuyNum == static_cast<int32_t>(PropItemList.size())) return;
    if (battle->Gold() < Fix64(PropController->BuySlotCost())) {
        if (Cgp_AddMoreItem) Cgp_AddMoreItem->alpha = 0.5f;
        BattleController::Tip("Battle_Need_Gold", true);
        return;
    }
    // Raising the counter holds back further presses until a new cell joins the list. With two
    // cells and a counter of 1, a press makes it 2, and the next press is ignored until a third
    // cell is added.
    ++PropController->CurrentSlotBuyNum;
    battle->BattleInfo->BattleRecord->Record(InputType::BuySlot, {});
    if (AddMoreItem) AddMoreItem->gameObject()->SetActive(PropController->TotalSolt() < PropController->MaxSlot - 1);
}

void PropBattle::SliderDown() {
    if (!PropController) return;
    const table::ArenaDefine* grade = Grade(*battle);
    if (PropCdDownCost) PropCdDownCost->SetText(PropController->BuyCdCost().ToString());
    // A grade with a CD of 0 would divide by zero, so the last percent is kept. With CD 60, 6 less
    // per cut and two cuts, percent is 48 / 60 = 0.8 and the bar is 120 pixels long.
    if (grade && grade->CD != 0)
        percent = static_cast<float>(grade->CD - PropController->TotalBuyCount * grade->ReduceCDEach) /
                  static_cast<float>(grade->CD);
    SetBarLength(percent * kBarLength);
    const PropItemData* cur = PropController->CurCDItem;
    if (!cur || !CdSlider) return;
    CdSlider->SetValue(1 - static_cast<float>(cur->CD) / static_cast<float>(cur->TotalCd));
    base::LogDebug(base::Format("{0}******{1}", CdSlider->value(), percent));
    // Once the slider has reached the shortened length and the item is ready, it is held just
    // below full until the controller's ResetData event puts it back to 0.
    if (percent <= CdSlider->value() && cur->IsCDReady()) {
        CdSlider->SetValue(0.98f);
        // Added each time and never removed, as the bar's callbacks are.
        PropController->ResetData.Add([this] { ResetData(); }, Life());
    }
}

void PropBattle::ResetData() {
    if (CdSlider) CdSlider->SetValue(0);
}

// Switching a toggle off reaches OnPropToggleChanged with false, which it ignores, so this clears
// the marks without changing the input state.
void PropBattle::ClearUnitToggle() {
    for (PropItem* cell : PropItemList)
        if (cell->Toggle) cell->Toggle->SetIsOn(false);
}

void PropBattle::OnPropToggleChanged(bool on) {
    if (!PropController) return;
    if (PropController->ForBiddenTime != Fix64()) {
        base::LogDebug("道具不能使用");
        return;
    }
    if (!on || battle->BattleInfo->IsReplay || !PropToggleGroup) return;
    BattleInput* input = battleController ? battleController->battleInput : nullptr;
    for (engine::Toggle* toggle : PropToggleGroup->ActiveToggles()) {
        auto* cell = toggle->GetComponent<PropItem>();
        if (!cell) {
            base::LogError("skillToggle battleSkillIcon is null");
            continue;
        }
        // A cell that is not ready may not stay selected, so the whole group is switched off. The
        // calls this causes carry false and end at the check above.
        if (!cell->PropData || !cell->PropData->IsCDReady()) {
            PropToggleGroup->SetAllTogglesOff();
            continue;
        }
        if (!input) continue;
        // Going from one item to another passes through the Normal state first, so the old
        // selection is left before the new one starts. Pressing the item already selected skips
        // this step.
        if (input->CurrentState() == InputState::SelectProp && input->CurrentPropId != cell->PropData->PropID)
            input->ChangeState(InputState::Normal);
        input->SelectProp(cell->PropData->PropID, cell);
    }
}
