#pragma once
// The encyclopedia (UIPanel::Pokedex, a model panel): the monsters, terrain pieces and battle items
// on three pages of icons, a lock on each entry the player has not met yet, a "new" mark on each
// entry met since the last look, and the chosen entry in its detail view. Opened by value with
// none or two whole numbers [entry id, jump code]: 5 from a preparation screen (the level window
// hides until the panel closes), 15 and 16 from a battle tip (monster, terrain); a single argument
// opens like none. While it exists it is the player manager's marks view, open or not, since
// entries unlock in battle while it is closed.
#include <cstdint>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIModelController.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"
#include "player/PlayerViews.h"
#include "screens/pokedex/PokedexDetails.h"

namespace engine {
class UINode;
}  // namespace engine

// The jump codes of an opening.
namespace pokedexjump {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kTower = 1;
inline constexpr int32_t kLevelWindow = 5;
inline constexpr int32_t kMonster = 15;
inline constexpr int32_t kTerrain = 16;
}  // namespace pokedexjump

// One entry icon; its own object is the selection toggle.
class PokedexIcon : public engine::MonoBehaviour {
public:
    PokedexIcon() = default;
    PokedexIcon(const PokedexIcon&) = default;

    int32_t PokedexID = 0;
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Image> Image_LockIcon{this, "Lock"};
    engine::Slot<engine::Toggle> Toggle_Introduce{this, ""};
    engine::Slot<engine::Button> Button_HaveNo{this, "HaveNo"};
    engine::Slot<engine::GameObject> Obj_new{this, "New"};
    engine::Slot<engine::GameObject> Obj_High{this, "High"};
    // The panel whose detail views it opens (set when the panel makes it).
    class PokedexController* owner = nullptr;

    // Toggle off, mark hidden, the picture of the entry and its lock by the player's statuses.
    void Init();
    void OnClickIntroduce(bool on);
    void OnClickHaveNo();
    bool Locked() const;

    static void Build(engine::UINode& icon);

protected:
    void Awake() override;
};

// One battle-item icon; its own object is the selection toggle.
class PropIcon : public engine::MonoBehaviour {
public:
    PropIcon() = default;
    PropIcon(const PropIcon&) = default;

    int32_t PropId = 0;
    engine::Slot<engine::Toggle> Toggle_Icon{this, ""};
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::GameObject> Obj_High{this, "High"};
    class PokedexController* owner = nullptr;

    void Init(int32_t propId);
    void OnClickButton(bool on);

    static void Build(engine::UINode& icon);

protected:
    void Awake() override;
};

// The tower page: no entries, only a button that closes the encyclopedia.
class PokedexTowerController : public engine::MonoBehaviour {
public:
    PokedexTowerController() = default;
    PokedexTowerController(const PokedexTowerController&) = default;

    engine::Slot<engine::Button> Button_Close{this, "Button_Close", engine::SlotKind::Optional};

protected:
    void Awake() override;
};

class PokedexController : public ArgsPanel<PokedexArgs, UIModelController>, public PokedexMarkersView {
public:
    engine::Slot<PokedexIcon> ModelMonster{this, "Window/EnemyView/List/Icon"};
    engine::Slot<PokedexIcon> ModelTerrain{this, "Window/TerrainView/List/Icon"};
    engine::Slot<PokedexIcon> ModelNeutralTower{this, "Window/TowerView/List/Icon", engine::SlotKind::Optional};
    base::OrderedMap<int32_t, PokedexIcon*> MonsterPokedexDic;
    base::OrderedMap<int32_t, PokedexIcon*> TerrainPokedexDic;
    base::OrderedMap<int32_t, PokedexIcon*> NeutralTowerPokedexDic;
    std::vector<engine::GameObject*> CameraObjList;
    engine::Slot<engine::Button> Button_Close{this, "Window/Button_Close"};
    engine::Slot<engine::Toggle> Toggle_Enemy{this, "Window/Tabs/Toggle_Enemy"};
    engine::Slot<engine::Toggle> Toggle_Terrain{this, "Window/Tabs/Toggle_Terrain"};
    engine::Slot<engine::Toggle> Toggle_Tower{this, "Window/Tabs/Toggle_Tower", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Obj_EnemyView{this, "Window/EnemyView"};
    engine::Slot<engine::GameObject> Obj_TerrainView{this, "Window/TerrainView"};
    engine::Slot<engine::GameObject> Obj_TowerView{this, "Window/TowerView", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Obj_PropView{this, "Window/PropView"};
    engine::Slot<engine::GameObject> Obj_EnemyNew{this, "Window/Tabs/Toggle_Enemy/New"};
    engine::Slot<engine::GameObject> Obj_TerrainNew{this, "Window/Tabs/Toggle_Terrain/New"};
    bool DoOnceSymbol = false;
    engine::Slot<engine::Toggle> Toggle_Prop{this, "Window/Tabs/Toggle_Prop"};
    engine::Slot<PropIcon> ModelProp{this, "Window/PropView/List/Icon"};
    base::OrderedMap<int32_t, PropIcon*> PropIconDic;
    engine::Slot<PokedexEnemyController> PokedexEnemy{this, "Window/EnemyView/Detail"};
    engine::Slot<PokedexTerrainController> PokedexTerrain{this, "Window/TerrainView/Detail"};
    engine::Slot<PokedexPropController> PokedexProp{this, "Window/PropView/Detail"};
    engine::Slot<engine::GameObject> Obj_Enemy{this, "Window/EnemyView/Detail"};
    engine::Slot<engine::GameObject> Obj_Terrain{this, "Window/TerrainView/Detail"};
    int32_t JumpId = 0;
    int32_t PokedexId = 0;
    bool JumpOnceSymbol = false;

    // Builds the three pages' icons once.
    void Init();
    void Open() override;
    void Close() override;
    void ShowView(int32_t pokedexid);
    void ShowEnemy(bool on);
    void ShowTerrain(bool on);
    void ShowProp(bool on);
    void ShowTower(bool on);

    // The detail view of an entry by its kind (monster or terrain; others open nothing).
    void OpenDetail(int32_t pokedexId);

    void ShowNewEnemy(int32_t typeId) override;
    void ShowNewTerrain(int32_t typeId) override;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    OffersView<&PlayerSystem::m_pokedexMarkerViews> m_offersMarkers{this, UIPanel::Pokedex};
    void BuildPage(int32_t page, PokedexIcon* model, base::OrderedMap<int32_t, PokedexIcon*>& icons);
    void RefreshPage(int32_t page, PokedexIcon* model, base::OrderedMap<int32_t, PokedexIcon*>& icons);
    void SelectOnPage(int32_t pokedexid, base::OrderedMap<int32_t, PokedexIcon*>& icons, bool terrain);
    void HideLevelWindow(bool hidden);
    // The panel object wakes at its first opening; the main screen and the marks reach it
    // earlier, so they wake it first (it stays as visible as it was).
    void Wake();
    bool m_awake = false;
};
