#pragma once
// The tech screen (Tech): the tower page, a cell per tower tech (owned ones with their level,
// forge percent, pieces and upgrade marks, the others locked), and the battle-item page with the
// item view. A cell pressed opens the tower info screen. The chest screen rebuilds the tower
// page of the registered panel after its last chest (TowerPage->Open()).
#include <cstdint>
#include <map>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/TechSystem.h"
#include "screens/heroes/PropIcons.h"

namespace engine {
class UINode;
}  // namespace engine

// An owned tower tech's cell.
class TechUnlockTowerIcon : public engine::MonoBehaviour {
public:
    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Button> m_button{this, ""};
    engine::Slot<engine::Text> m_text_level{this, "Level"};
    engine::Slot<engine::Text> m_text_forge{this, "Forge"};
    engine::Slot<engine::Slider> m_slider_piece{this, "PieceBar"};
    engine::Slot<engine::Text> m_text_piece{this, "PieceBar/Value"};
    // Shown when the upgrade can be paid now; the job mark while a worker upgrades it.
    engine::Slot<engine::GameObject> Obj_UpGrade{this, "UpGrade"};
    engine::Slot<engine::GameObject> Obj_Working{this, "Working"};
    int32_t m_tech_type = 0;
    int32_t m_tower_type = 0;

    void Init(int32_t techType, int32_t towerType);
    // Level, forge percent, pieces and upgrade marks from the tech manager.
    void UpdateInfo();

    // The cell a button with its picture "Icon", "Level", "Forge", "PieceBar" with "Value", "UpGrade", "Working".
    static void Build(engine::UINode& cell);

protected:
    void Awake() override;
};

// A tower tech the player does not own: its picture greyed and its pieces.
class TechLockTowerIcon : public engine::MonoBehaviour {
public:
    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Button> m_button{this, ""};
    engine::Slot<engine::Text> m_text_piece{this, "Pieces"};
    int32_t m_tech_type = 0;
    int32_t m_tower_type = 0;

    void Init(int32_t techType, int32_t towerType);
    // The cell a button with its picture "Icon", and "Pieces".
    static void Build(engine::UINode& cell);

protected:
    void Awake() override;
};

class TechTowerPage : public engine::MonoBehaviour {
public:
    engine::Slot<TechUnlockTowerIcon> m_unlock_template{this, "List1/UnlockIcon"};
    engine::Slot<TechLockTowerIcon> m_lock_template{this, "List1/LockIcon"};
    // Tower type -> the owned tower's cell, named "TowerIcon" + the tower type.
    base::OrderedMap<int32_t, TechUnlockTowerIcon*> m_unlock_techs;
    base::OrderedMap<int32_t, TechLockTowerIcon*> m_lock_techs;

    // The cells made again: an unlocked one per owned tower tech whose action upgrades the tower
    // level, in tech type order, a locked one for the others (a tower type without tower rows
    // gets none, logged), then Refresh.
    void Open();
    void Refresh();

protected:
    void Awake() override;
};

// The battle-item view: one item's picture, level and pieces, its upgrade and the hourglass.
class InfoPvpItemController : public engine::MonoBehaviour {
public:
    static constexpr int32_t kHourGlass = 8000;

    engine::Slot<engine::Image> m_image_icon{this, "Window/Icon"};
    engine::Slot<engine::Text> m_text_name{this, "Window/Name"};
    engine::Slot<engine::Text> m_text_level{this, "Window/Level"};
    engine::Slot<engine::Text> m_text_piece{this, "Window/Pieces"};
    engine::Slot<engine::Button> m_button_upgrade{this, "Window/ButtonUpgrade"};
    engine::Slot<engine::Button> m_button_speed_up{this, "Window/ButtonSpeedUp"};
    engine::Slot<engine::Text> m_text_hour_glass{this, "Window/ButtonSpeedUp/Count"};
    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    int32_t m_prop_id = 0;

    void Show(int32_t propId);
    void Refresh();
    // With the pieces of the level and free workers for it: the battle items' upgrade, and the
    // analytics' advert report while the player's advert count is below the common limit.
    // Otherwise the red tip "TH_UI_Level_Max", "Tech_Not_Enough_Card" or "Worker_Working" (no free workers).
    void OnClickUpgrade();
    // Nothing without an hourglass; else one is spent, the count left shown and the item's
    // upgrade shortened (PlayerSystem::CSHourGlassReduceTime).
    void OnClickSpeedUp();

    static void Build(engine::UINode& view);

protected:
    void Awake() override;
};

class TechPropPage : public engine::MonoBehaviour {
public:
    engine::Slot<PropUnlockIcon> m_unlock_template{this, "Grid/UnlockIcon"};
    engine::Slot<PropLockIcon> m_lock_template{this, "Grid/LockIcon"};
    engine::Slot<InfoPvpItemController> m_item_view{this, "InfoPvpItem"};
    // Item id -> its cell, named "Prop" + the id.
    base::OrderedMap<int32_t, PropUnlockIcon*> m_unlock_props;
    base::OrderedMap<int32_t, PropLockIcon*> m_lock_props;

    // A cell per battle item in table order; an owned one's press opens the item view.
    void Open();

protected:
    void Awake() override;
};

class TechController : public UIController {
public:
    TechController() = default;
    TechController(const TechController&) = default;

    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    engine::Slot<engine::Button> m_button_towers{this, "Window/Tabs/ButtonTower"};
    engine::Slot<engine::Button> m_button_items{this, "Window/Tabs/ButtonItem"};
    engine::Slot<TechTowerPage> TowerPage{this, "Window/Mask/Layout"};
    engine::Slot<TechPropPage> PropPage{this, "Window/Props"};

    void Open() override;
    // Which page shows (the tower page at each open).
    void ShowTowerPage(bool towers);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    Follows<&TechSystem::on_tech_change> m_followsTech{this, [](TechController& c) {
                                                           if (c.TowerPage && UIManager::IsOpened(UIPanel::Tech))
                                                               c.TowerPage->Refresh();
                                                       }};
};
