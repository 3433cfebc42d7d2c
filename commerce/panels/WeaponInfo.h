#pragma once
// The weapon forge page of the tower info screen (InfoTower): the 20 value slots of the tower's
// weapon in a scrolling bar, the unlock of the next slot and the forge of an unlocked one on the
// three reels. The server rolls the symbols in its ForgeWeapon reply; the reels stop on them and
// the page computes the slot's value and keeps it in the local weapon model. Automatic spinning
// repeats the forge until a stop condition; the forge counter (forge_africa) opens the chests the
// server sent once it reaches the museum tier's threshold.
//
// The page hands itself to the tower screen at Awake (InfoTowerController::SetWeaponPage).
// Costs are taken when a spin starts. A forge the server refuses (a reply without symbols) gives
// them back and frees the page; a reply that never comes ends the spin after kReplyLimit seconds
// with the costs kept (the server may have forged), and a reply after that changes nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commerce/ChestHelper.h"
#include "commerce/panels/AutoSpinSetting.h"
#include "commerce/panels/SlotMachine.h"
#include "core/ItemModel.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "player/TechModel.h"
#include "screens/heroes/WeaponInfoNode.h"

namespace engine {
class UINode;
}  // namespace engine

namespace table {
struct SlotMachineDefine;
struct TechDefine;
}  // namespace table

class InfoTowerController;
class WeaponValueBar;

class WeaponValueIcon : public engine::MonoBehaviour {
public:
    enum class IconState : int32_t { RealLocked = 0, PreLocked = 1, Locked = 2, Unlocked = 3, Forged = 4, Hide = 5 };

    WeaponValueIcon() = default;
    WeaponValueIcon(const WeaponValueIcon&) = default;

    engine::Slot<engine::Toggle> m_toggle{this, ""};
    engine::Slot<engine::GameObject> LockedStateGo{this, "Locked"};
    engine::Slot<engine::GameObject> UnlockStateGo{this, "Unlock"};
    engine::Slot<engine::GameObject> ValueState1Go{this, "Value1"};
    engine::Slot<engine::GameObject> ValueState2Go{this, "Value2"};
    engine::Slot<engine::GameObject> ValueState3Go{this, "Value3"};
    engine::Slot<engine::Button> RealLockedStateGo{this, "RealLocked"};
    engine::Slot<engine::Text> InfoText{this, "RealLocked/Info"};
    engine::Slot<engine::Text> Value1Text{this, "Value1/Text"};
    engine::Slot<engine::Text> Value2Text{this, "Value2/Text"};
    engine::Slot<engine::Text> Value3Text{this, "Value3/Text"};

    int32_t Level = 1;
    int32_t Value = 0;
    IconState state = IconState::Hide;

    void Init(IconState iconState);
    // 0: unlocked, -1: locked, 1-150, 151-299 and 300+ the three value styles with value + "%".
    void SetValue(int32_t value);
    void OnClickRealLocked();

    // A toggle (this object) with the state children above.
    static void Build(engine::UINode& node);

protected:
    void Awake() override;

private:
    void HideStates();
};

class WeaponValueBar : public engine::MonoBehaviour {
public:
    using IconState = WeaponValueIcon::IconState;
    static constexpr int32_t kIcons = 20;

    WeaponValueBar() = default;
    WeaponValueBar(const WeaponValueBar&) = default;

    // The content's first icon; the others are its siblings "Clone (1)".."Clone (19)".
    engine::Slot<WeaponValueIcon> m_first{this, "Mask/Layout/Clone"};
    engine::Slot<engine::GameObject> contentPanel{this, "Mask/Layout"};

    // Slot levels 1 to 20.
    std::vector<WeaponValueIcon*> WeaponValueIconList;

    // Builds every icon's state from the weapon and the slots available below maxLevel, then
    // selects the last Locked, Unlocked or Forged icon (running toggleChanged) and scrolls to it.
    void Init(const TechModel& techModel, int32_t maxLevel, std::function<void(bool)> toggleChanged);
    // The icon that is on; nullptr when none.
    WeaponValueIcon* Selected() const;
    void SnapTo(const WeaponValueIcon* icon);

    // "Mask/Layout" with the 20 icons ("Clone", "Clone (1)".."Clone (19)") and its toggle group.
    static void Build(engine::UINode& node);

private:
    void TakeIcons();
};

class WeaponInfo : public engine::MonoBehaviour, public WeaponInfoNode {
public:
    static constexpr float kUnlockSeconds = 0.5f;
    // How long a forge waits for its symbols before it ends the spin on its own.
    static constexpr float kReplyLimitDefault = 10.0f;
    static constexpr int32_t kMaxValue = 300;
    static constexpr int32_t kShareRow = 3;

    WeaponInfo() = default;
    WeaponInfo(const WeaponInfo&) = default;

    // ---- widgets ----
    engine::Slot<engine::Text> WeaponNameText{this, "Info/Name"};
    engine::Slot<engine::Text> WeaponLevel{this, "Info/Level"};
    engine::Slot<engine::Text> WeaponLevelText{this, "Info/ForgeLevel"};
    engine::Slot<engine::Text> WeaponLevelPlusText{this, "Info/ForgeLevelPlus"};
    engine::Slot<engine::Text> AddedAttackText{this, "Info/AddedAttack"};
    engine::Slot<engine::Text> SumWeaponValueText{this, "Info/SumValue"};
    engine::Slot<engine::Text> WeaponInfoText{this, "Info/Desc"};
    engine::Slot<engine::Text> WeaponValueInfoText{this, "Info/SkillDesc"};
    engine::Slot<engine::Text> StandardText{this, "Info/Standard"};
    engine::Slot<engine::Image> WeaponIcon{this, "Info/Icon"};
    engine::Slot<engine::Text> GrowText{this, "Roll/Grow"};
    engine::Slot<engine::Text> GrowRealValueText{this, "Roll/GrowReal"};
    engine::Slot<engine::Text> SpinText{this, "Buttons/ButtonFunction/Text"};
    engine::Slot<engine::Text> NowWeaponInfo{this, "UnlockInfo/Now"};
    engine::Slot<engine::Text> NextWeaponInfo{this, "UnlockInfo/Next"};
    engine::Slot<engine::Text> ForgeAfricaValueText{this, "Africa/Value"};
    engine::Slot<engine::Slider> ForgeAfricaSlider{this, "Africa/Slider"};
    engine::Slot<engine::Text> FlyValueText{this, "FlyAnim/Text"};
    engine::Slot<engine::Text> CostRes1Text{this, "Costs/Cost1/Count"};
    engine::Slot<engine::Text> CostRes2Text{this, "Costs/Cost2/Count"};
    engine::Slot<engine::GameObject> CostRes1{this, "Costs/Cost1"};
    engine::Slot<engine::GameObject> CostRes2{this, "Costs/Cost2"};
    engine::Slot<engine::Text> OwnRes1{this, "Costs/Own1"};
    engine::Slot<engine::Text> OwnRes2{this, "Costs/Own2"};
    engine::Slot<engine::Text> CrystalItemIcon{this, "Costs/Crystal"};
    engine::Slot<engine::Button> SpinButton{this, "Buttons/ButtonFunction"};
    engine::Slot<engine::Button> AutoSettingButton{this, "Buttons/ButtonAuto"};
    engine::Slot<engine::Button> CloseButton{this, "ButtonClose"};
    engine::Slot<engine::Button> AutoSpinButton{this, "AutoSetting/ButtonStart"};
    engine::Slot<engine::Button> AutoSettingCancelButton{this, "AutoSetting/ButtonCancel"};
    engine::Slot<engine::Button> AutoSpinStopButton{this, "AutoSpin/ButtonStop"};
    engine::Slot<engine::Button> GetCrystalButton{this, "Costs/ButtonCrystal"};
    engine::Slot<engine::Button> PrevGradeButton{this, "Info/ButtonPrev"};
    engine::Slot<engine::Button> NextGradeButton{this, "Info/ButtonNext"};
    engine::Slot<engine::Button> Button_Share{this, "Roll/ButtonShare"};
    engine::Slot<engine::Button> WeaponValueBarBlock{this, "ListBlock"};
    engine::Slot<engine::GameObject> Tips3Skull{this, "Roll/Tips3Skull"};
    engine::Slot<engine::GameObject> Tips3Crow{this, "Roll/Tips3Crow"};
    engine::Slot<engine::GameObject> FlyAnimGo{this, "FlyAnim"};
    engine::Slot<engine::GameObject> AutoSpinGo{this, "AutoSpin"};
    engine::Slot<engine::GameObject> UnlockInfo{this, "UnlockInfo"};
    engine::Slot<engine::GameObject> WeaponTips{this, "Tips"};
    engine::Slot<engine::GameObject> WeaponTipsUnlock{this, "Tips/Unlock"};
    engine::Slot<engine::GameObject> WeaponTipsSlot{this, "Tips/Slot"};
    engine::Slot<engine::GameObject> TipsHotGo{this, "TipsHot"};
    engine::Slot<engine::Text> TipsHotText{this, "TipsHot/Text"};
    engine::Slot<SlotMachineNode> SlotMachine{this, "Roll/SlotMachine"};
    engine::Slot<AutoSpinSetting> AutoSpinSettingPart{this, "AutoSetting"};
    engine::Slot<WeaponValueBar> WeaponValueBarPart{this, "List"};
    std::vector<engine::Text*> SlotValueTexts;

    // ---- state ----
    ChestHelper chestHelper;
    bool spinning = false;
    const table::TechDefine* techDefine = nullptr;
    const table::TechDefine* weaponDefine = nullptr;
    const table::SlotMachineDefine* slotMachineDef = nullptr;
    TechModel weaponModel;
    int32_t maxGrade = 0;
    int32_t towerType = 0;
    int32_t towerLevel = 1;
    int32_t curGrade = 1;
    int32_t weaponValue = 0;
    int32_t curWeaponValue = 0;
    bool enoughItemToSpin = true;
    std::vector<ItemModel> needItemDict;
    float ReplyLimit = kReplyLimitDefault;

    // ---- WeaponInfoNode ----
    void InitMyWeapon(int32_t towerType, int32_t grade) override;
    void InitOtherWeapon(int32_t towerType, int32_t techId, int32_t level, int32_t value,
                         const std::vector<int32_t>& values, int32_t grade) override;
    void Show(int32_t towerType) override;
    void OnClickClose() override;
    bool IsShown() const override;
    bool AutoSpin() const override { return m_autoSpin; }
    double weaponGrowValue() const override;

    void SetAutoSpin(bool on);
    double curWeaponGrowValue() const;
    void SetCurWeaponValue(int32_t value);
    void SetCurGrade(int32_t grade);
    void OnClickPrevGrade() { SetCurGrade(curGrade - 1); }
    void OnClickNextGrade() { SetCurGrade(curGrade + 1); }
    void OnClickSpin();
    void OnClickGetCrystal();
    void OnClickAutoSetting();
    void OnClickAutoSpin();
    void OnClickShare();
    void Exit();

    // Derived values at the player's museum level.
    int32_t maxWeaponLevel() const;
    // AutoSpin at the museum tier of OpenSlotMax; nothing when the list has no such element.
    std::optional<int32_t> WeaponMaxValue() const;
    std::string WeaponHotTips() const;
    // The counter's threshold; nothing when no tier is open or no counter row exists.
    std::optional<int64_t> MaxForgeAfrica() const;
    // The selected slot's level (0 without one).
    int32_t SelectedLevel() const;
    bool IsGreyed(const engine::Button* button) const;

    static void Build(engine::UINode& node);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SwitchGrade();
    std::string WeaponSkillText(int32_t level) const;
    void OnToggleChanged(bool on);
    void UpdateResource();
    void RefreshLevelTexts();
    void RefreshAfrica();
    void RefreshWeaponTips();
    void StartSpin();
    void OnSpined(std::vector<int32_t> symbols, std::vector<::Chest> chests, int32_t extraRolls);
    void OnForgeRefused();
    void FinishSpin(const std::vector<int32_t>& symbols, const std::vector<::Chest>& chests);
    void EndAwaitedSpin(bool giveBack);
    void SetGreyed(engine::Button* button, bool greyed);
    int64_t ForgeAfrica() const;
    void SetForgeAfrica(int64_t value);
    int64_t MuseumLevel() const;
    int32_t TierOfOpenSlotMax() const;

    engine::Routine UnlockRoutine();
    engine::Routine ExtraRollRoutine(std::vector<int32_t> symbols, std::vector<::Chest> chests);
    engine::Routine ReplyLimitRoutine(int32_t spin);
    engine::Routine FlyIn();

    InfoTowerController* m_tower = nullptr;
    bool m_autoSpin = false;
    // The forge whose symbols are awaited (0: none); each forge takes the next number.
    int32_t m_awaited = 0;
    int32_t m_spinCount = 0;
    // What the awaited forge took, given back when the server refuses it.
    std::vector<ItemModel> m_taken;
    int32_t m_spinLevel = 0;
    WidgetSubscription m_spined;
    WidgetSubscription m_refused;
    WidgetSubscription m_items;
};
