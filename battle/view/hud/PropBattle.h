#pragma once
// The own side's battle item bar in PvP (PropBattle) and its cells (PropItem): one cell per slot
// of the side's item bar, a recharge bar for the recharging slot, and two purchase buttons (a
// recharge cut, a slot) priced in white or, unaffordable, in red and dimmed. The bar changes no
// battle state: purchases are recorded as inputs, and a ready cell is handed to the input machine,
// whose item states record the use. The bar's own purchase counter (CurrentSlotBuyNum) is the one
// thing it writes in the item bar; no battle rule reads it.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Fix64.h"
#include "battle/view/input/BattleDrag.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class Battle;
class BattleController;
class PropController;
class PropItemData;

class PropItem : public engine::MonoBehaviour {
public:
    PropItem() = default;
    PropItem(const PropItem&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<::BattleDrag> BattleDrag{this, "", engine::SlotKind::Optional};
    engine::Slot<engine::Image> IconForbiden{this, "IconForbiden", engine::SlotKind::Optional};
    engine::Slot<engine::Toggle> Toggle{this, "", engine::SlotKind::Optional};
    PropItemData* PropData = nullptr;
    // The bar whose ban the cell shows.
    const PropController* Bar = nullptr;
    // The run of the battle the slot belongs to: a later load frees the slot while the cell still
    // runs its frames, until the bar sets the cells up again.
    std::weak_ptr<const int> battleLife;
    bool battleLifeKnown = false;

    void InitPropInfo(PropItemData* slot, Battle* battle);
    // The empty-bag picture while the slot is empty or recharging (also a slot whose recharge was
    // cut to nothing while it still holds no item), else the item's; the ban overlay.
    void Refresh();

protected:
    void Update() override { Refresh(); }
};

class PropBattle : public engine::MonoBehaviour {
public:
    PropBattle() = default;
    PropBattle(const PropBattle&) = default;

    // The recharge bar's full length in pixels.
    static constexpr float kBarLength = 150;

    engine::Slot<engine::Button> PropCdDownButton{this, "PropCdDownButton", engine::SlotKind::Optional};
    engine::Slot<engine::Text> PropCdDownCost{this, "PropCdDownButton/PropCdDownCost", engine::SlotKind::Optional};
    engine::Slot<PropItem> Model{this, "Items/Model", engine::SlotKind::Optional};
    engine::Slot<engine::Button> AddMoreItem{this, "ButtonAdd", engine::SlotKind::Optional};
    engine::Slot<engine::Slider> CdSlider{this, "CdSlider", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MoreItemCost{this, "ButtonAdd/MoreItemCost", engine::SlotKind::Optional};
    engine::Slot<engine::RectTransform> SliderRectTransform{this, "CdSlider", engine::SlotKind::Optional};
    engine::Slot<engine::ToggleGroup> PropToggleGroup{this, "Items", engine::SlotKind::Optional};
    engine::Slot<engine::CanvasGroup> Cgp_PropCdDown{this, "PropCdDownButton", engine::SlotKind::Optional};
    engine::Slot<engine::CanvasGroup> Cgp_AddMoreItem{this, "ButtonAdd", engine::SlotKind::Optional};

    std::vector<PropItem*> PropItemList;
    int32_t propItemCount = 0;
    BattleController* battleController = nullptr;
    Battle* battle = nullptr;
    ::PropController* PropController = nullptr;
    float percent = 1;

    void Init(BattleController& screen, Battle& side);
    // The per-frame refresh: at most one new cell, prices, the recharge slider, the buttons.
    void Refresh();
    void AddOnePropItem();
    void RefreshMoreItemCost();
    void OnClickPropCdDownButton();
    void OnClickAddItem();
    void OnPropToggleChanged(bool on);
    // After each applied recharge cut: the bar's length and the slider.
    void SliderDown();
    void ResetData();
    void ClearUnitToggle();

    // The recharge bar's length in pixels (the top offset of its frame).
    float BarLength() const;

protected:
    void Awake() override;
    void Update() override { Refresh(); }

private:
    int32_t CostCdCount() const;
    void SetBarLength(float pixels);
};
