#pragma once
// The window of the invaded campaign level (PveInvade, no arguments): the level's number and name,
// the boss marks, the invasion's rewards and monsters, its limits (each removable for crystals),
// the time until the invasion resets, the level's map in the rotating preview, and the fight.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/ItemIcon.h"
#include "core/ui/UIController.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/map/PveMapUITouch.h"

namespace engine {
class UINode;
}  // namespace engine
namespace table {
struct MapLimitDefine;
}  // namespace table
class MapInfo;

// One removable limit of the invasion.
class PveInvadeLimit : public engine::MonoBehaviour {
public:
    PveInvadeLimit() = default;
    PveInvadeLimit(const PveInvadeLimit&) = default;

    engine::Slot<engine::Button> RemoveButton{this, "ButtonRemove"};
    engine::Slot<engine::Image> Icon{this, "Icon"};
    engine::Slot<engine::Text> Name{this, "Name"};
    engine::Slot<engine::Text> Info{this, "Info"};
    const table::MapLimitDefine* mapLimit = nullptr;

    void Init(const table::MapLimitDefine& row);
    // The price is taken now: the dialog charges what it showed even if the invasion changes.
    void OnClickRemove();
    // The dialog's OK: the price paid, the limit removed, the row hidden; or "Common_Need_Crystal".
    void Remove(const ItemModel& cost);

    static void Build(engine::UINode& row);

protected:
    void Awake() override;
};

class PveInvadeController : public UIController {
public:
    PveInvadeController() = default;
    PveInvadeController(const PveInvadeController&) = default;

    engine::Slot<engine::Text> LevelNumber{this, "Window/LevelNumber"};
    engine::Slot<engine::Text> LevelName{this, "Window/LevelName"};
    engine::Slot<engine::Image> m_obj_loading{this, "Window/Loading"};
    engine::Slot<PveMapUITouch> m_map_touch{this, "Window/MapView"};
    engine::Slot<CommonIcon> EnemyNode{this, "Window/EnemyNodes/EnemyNode"};
    engine::Slot<ItemIcon> ItemNode{this, "Window/ItemNodes/ItemNode"};
    engine::Slot<PveInvadeLimit> LimitNode{this, "Window/LimitNodes/LimitNode"};
    engine::Slot<engine::Button> FightButton{this, "Window/ButtonFight"};
    engine::Slot<engine::Button> CloseButton{this, "Window/ButtonClose"};
    engine::Slot<engine::Button> FightGrayButton{this, "Window/ButtonFightGray"};
    engine::Slot<engine::Text> ResetTimeText{this, "Window/ResetTime"};
    engine::Slot<engine::Image> BossFlag{this, "Window/BossFlag"};
    engine::Slot<engine::Image> BossFlag1{this, "Window/BossFlag1"};

    int32_t pveId = 0;
    std::shared_ptr<MapInfo> mapInfo;
    // The window closed the main screen at an open; it reopens it when it closes. Kept for good.
    bool open_main = false;

    void Open() override;
    // Also switches the map preview's camera off; the built preview stays for the next open.
    void Close() override;
    // The close button and the back key.
    void OnClickClose();
    void OnClickEscape() override { OnClickClose(); }
    // Starts the invasion battle; nothing while the grey button shows or the merged map is not
    // ready.
    void OnClickFight();
    // The reset time's text and the grey fight button, from the player's reset time and the clock.
    void UpdateResetTime();

    // The objects made at the last open.
    std::vector<engine::GameObject*> m_enemies;
    std::vector<engine::GameObject*> m_items;
    std::vector<engine::GameObject*> m_limits;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override { UpdateResetTime(); }

private:
    void ClearMade();
    // The level's own map (not the invasion's merged one) in the screens' map preview, under the
    // window's look-at point; the loader shows a map it has built already without building it again.
    void ShowPreview(const std::string& mapName);
};
