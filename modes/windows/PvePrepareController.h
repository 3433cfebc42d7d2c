#pragma once
// The prepare window (PvePrepare) of a campaign level: its number, name and description, one
// toggle per difficulty, the chosen difficulty's energy cost and rewards, start (to the level
// window of the chosen check point) and sweep (an instant clear of a won difficulty, whose reply
// the sweep result window inside this panel reveals). While open the window is the PvE mode
// manager's prepare view, so the manager reaches it without including a panel.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIModelController.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"
#include "modes/windows/SweepWindow.h"

namespace engine {
class UINode;
}  // namespace engine
namespace table {
struct CheckPointDefine;
struct CommonDefine;
}  // namespace table

// One difficulty toggle.
class PveDifficultItem : public engine::MonoBehaviour {
public:
    PveDifficultItem() = default;
    PveDifficultItem(const PveDifficultItem&) = default;

    engine::Slot<engine::Image> BgImage{this, "Background"};
    engine::Slot<engine::Toggle> Toggle{this, ""};
    engine::Slot<engine::GameObject> StarGo{this, "Star"};
    engine::Slot<engine::GameObject> LockGo{this, "Lock", engine::SlotKind::Optional};
    engine::Slot<engine::Text> DifficultText{this, "Text", engine::SlotKind::Optional};

    const table::CheckPointDefine* CheckPointDef = nullptr;
    bool passed = false;
    bool lockedByDifficult = false;
    bool locked = false;

    void Init(const table::CheckPointDefine& row, bool previousPassed);
    void OnclickStart();

    static void Build(engine::UINode& item, int32_t difficulty);
};

// The rewards a campaign check point shows before its battle: the first-clear rewards until it is
// passed, then the repeat reward followed by the branch rewards.
std::vector<ItemModel> PrepareRewards(const table::CheckPointDefine& row, const table::CommonDefine& common,
                                      bool passed);
// The branch rewards: the list's texts read in pairs (item id, count); a pair with a text that is
// not a whole 32-bit number, and an odd last text, are left out with a log line.
std::vector<ItemModel> BranchRewardPairs(const std::vector<std::string>& texts);
// Difficulties 2 to 4 wait for the campaign to reach element difficulty - 2 of PVEUnlock; a list
// too short for the difficulty keeps it locked (logged) rather than reading past its end.
bool LockedByDifficulty(const table::CommonDefine& common, int32_t difficult, int32_t lastPassLevel);

class PvePrepareController : public ArgsPanel<PvePrepareArgs, UIModelController>, public PvePrepareView {
public:
    static constexpr int32_t kSlots = 4;

    PvePrepareController() = default;
    PvePrepareController(const PvePrepareController&) = default;
    ~PvePrepareController() override;

    engine::Slot<engine::Text> MapNameText{this, "Window/MapName"};
    engine::Slot<engine::Text> MapIdText{this, "Window/MapId"};
    engine::Slot<engine::Text> MapInfoText{this, "Window/MapInfo"};
    engine::Slot<engine::ToggleGroup> DifficultToggleGroup{this, "Window/Difficults"};
    engine::Slot<PveDifficultItem> m_item_1{this, "Window/Difficults/Difficult_1"};
    engine::Slot<PveDifficultItem> m_item_2{this, "Window/Difficults/Difficult_2"};
    engine::Slot<PveDifficultItem> m_item_3{this, "Window/Difficults/Difficult_3"};
    engine::Slot<PveDifficultItem> m_item_4{this, "Window/Difficults/Difficult_4"};
    engine::Slot<engine::Button> m_lock_1{this, "Window/Difficults/Lock_1"};
    engine::Slot<engine::Button> m_lock_2{this, "Window/Difficults/Lock_2"};
    engine::Slot<engine::Button> m_lock_3{this, "Window/Difficults/Lock_3"};
    engine::Slot<engine::Button> m_lock_4{this, "Window/Difficults/Lock_4"};
    engine::Slot<engine::GameObject> RewardParent{this, "Window/Rewards"};
    engine::Slot<ItemIcon> RewardTemplate{this, "Window/Rewards/Item"};
    engine::Slot<engine::GameObject> LootMaxGo{this, "Window/LootMax"};
    engine::Slot<engine::Button> StartButton{this, "Window/Hor/ButtonFight"};
    engine::Slot<engine::GameObject> CostEnergyGo{this, "Window/Hor/ButtonFight/Cost"};
    engine::Slot<engine::Text> Text_CostEnergy{this, "Window/Hor/ButtonFight/Cost/Text"};
    engine::Slot<engine::Button> sweepButton{this, "Window/Hor/ButtonSweep"};
    engine::Slot<engine::Image> sweepImage{this, "Window/Hor/ButtonSweep"};
    engine::Slot<engine::GameObject> SweepEnergyGo{this, "Window/Hor/ButtonSweep/Cost"};
    engine::Slot<engine::Text> sweepEnergyText{this, "Window/Hor/ButtonSweep/Cost/Text"};
    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    engine::Slot<SweepWindow> sweepWindow{this, "SweepWindow"};

    const table::CheckPointDefine* CheckPointDef = nullptr;
    int32_t level = 0;

    void Open() override;
    void Close() override;
    void Refresh(const table::CheckPointDefine& row);
    void OnSweepDone(const SprotoType::PveBattleSweep::response& reply) override;

    void OnClickStart();
    void OnClickSweep();
    void OnToggleChanged(bool on);
    // The lock explanation of the slot whose lock button was pressed.
    void OnClickLock(const engine::Button* sender);

    std::vector<PveDifficultItem*> PveDifficultItems() const;
    std::vector<engine::Button*> PveDifficultButtons() const;
    // The reward icons now shown, in order.
    const std::vector<ItemIcon*>& RewardIcons() const { return m_rewards; }

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    PveDifficultItem* FirstActive() const;
    bool SweepOpen() const;

    std::vector<ItemIcon*> m_rewards;
    OffersView<&PveSystem::m_prepare_view> m_offersPrepare{this};

public:
    bool IsShown() const override;
};
