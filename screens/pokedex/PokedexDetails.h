#pragma once
// The encyclopedia's detail views, each inside its page: the monster (texts, defence blocks, the
// towers strong against it, its skill cells, its display model), the terrain piece and the battle
// item. Each stages its model in a small scene of its own (a camera-and-light piece and a
// background piece, spawned once per view from the UI pool) that the player turns by touch.
// Monster and terrain models come from a pool "UI_UNIT" made on first use and dropped when the
// resource manager cleans all bundles; battle-item models are kept per item.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIPools.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

// One skill cell of the monster view.
class PokedexTipIcon : public engine::MonoBehaviour {
public:
    PokedexTipIcon() = default;
    PokedexTipIcon(const PokedexTipIcon&) = default;

    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Name{this, "Name"};
    engine::Slot<engine::Text> Text_Des{this, "Des"};

    // The name is a key; the description is shown as it is.
    void Init(const std::string& icon, const std::string& name, const std::string& des);
};

// What the three views share: the two scene pieces and the touch rotation.
class PokedexSceneView : public engine::MonoBehaviour {
public:
    PokedexSceneView() = default;
    PokedexSceneView(const PokedexSceneView&) = default;

    engine::Slot<ModelTouch> ModelRotate{this, "Touch", engine::SlotKind::Optional};
    engine::Slot<engine::Transform> ModelParent{this, "Stage/Model"};
    engine::Slot<engine::Transform> Trans_BG{this, "Stage/BG"};
    engine::Slot<engine::Transform> Trans_Light{this, "Stage/Light"};
    engine::Ref<engine::Transform> Trans_SenseLight;
    engine::Ref<engine::Transform> Trans_SenseBg;
    engine::Ref<engine::GameObject> Model;

    static constexpr const char* kPoolName = "UI_UNIT";
    static constexpr const char* kLayer = "UITip";

    // The layout every view gets: the touch area and the stage with its three places.
    static void BuildStage(engine::UINode& view);

protected:
    // The pieces, each only while not spawned yet.
    void SpawnScene(std::string_view light, std::string_view background);
    // Resets the touch rotation, or logs that there is none.
    void RefreshRotate();
    // Under the model place at local position 0, on the tip layer, with an effect spawner.
    void Place(engine::GameObject* model);
    // The pool, the model on show handed back and every pooled model hidden.
    UISpawnPool* ReadyPool();
    void PlayStand(engine::GameObject* model);
    void DropPool();

    UISpawnPool* Pool = nullptr;
    WidgetSubscription m_cleaned;
};

class PokedexEnemyController : public PokedexSceneView {
public:
    PokedexEnemyController() = default;
    PokedexEnemyController(const PokedexEnemyController&) = default;

    int32_t PokedexId = 0;
    engine::Slot<engine::GameObject> Obj_Physic{this, "Info/Physic"};
    engine::Slot<engine::GameObject> Obj_Magic{this, "Info/Magic"};
    engine::Slot<engine::GameObject> Obj_None{this, "Skills/None"};
    engine::Slot<engine::Text> Text_Name{this, "Info/Name"};
    engine::Slot<engine::Text> Text_Info{this, "Info/Info"};
    engine::Slot<engine::Text> Text_Hp{this, "Info/Hp"};
    engine::Slot<engine::Text> Text_Level{this, "Info/Level"};
    engine::Slot<engine::Text> Text_Speed{this, "Info/Speed"};
    engine::Slot<engine::Text> Text_MoveType{this, "Info/MoveType"};
    engine::Slot<engine::Text> Text_Damage{this, "Info/Damage"};
    engine::Slot<engine::Text> Text_MagicDefense{this, "Info/Magic/Value"};
    engine::Slot<engine::Text> Text_PhysicDefense{this, "Info/Physic/Value"};
    engine::Slot<PokedexTipIcon> TipsModel{this, "Skills/List/Cell"};
    std::vector<PokedexTipIcon*> PokedexTipList;
    engine::Slot<engine::Image> Image_Tower{this, "Towers/Icon"};
    std::vector<engine::Image*> TowerImageList;

    void Open(int32_t pokedexId);
    void UpdateShowInfo(int32_t pokedexId);

    // The display version of a model name: the last character cut and "200" put in its place;
    // empty for an empty name.
    static std::string DisplayModelName(std::string_view model);
    static void Build(engine::UINode& view);

protected:
    void Awake() override;

private:
    void ShowModel(const std::string& name, int32_t size);
};

class PokedexTerrainController : public PokedexSceneView {
public:
    PokedexTerrainController() = default;
    PokedexTerrainController(const PokedexTerrainController&) = default;

    int32_t PokedexId = 0;
    engine::Slot<engine::Text> Text_Name{this, "Info/Name"};
    engine::Slot<engine::Text> Text_Info{this, "Info/Info"};
    engine::Slot<engine::Text> Text_Intro{this, "Info/Intro"};

    void Open(int32_t pokedexId);
    void UpdateShowInfo(int32_t pokedexId);

    static void Build(engine::UINode& view);

protected:
    void Awake() override;
};

class PokedexPropController : public PokedexSceneView {
public:
    PokedexPropController() = default;
    PokedexPropController(const PokedexPropController&) = default;

    int32_t PropId = 0;
    engine::Slot<engine::Text> Text_Name{this, "Info/Name"};
    engine::Slot<engine::Text> Text_Info{this, "Info/Info"};
    engine::Slot<engine::Text> Text_Des{this, "Info/Des"};
    base::OrderedMap<int32_t, engine::Ref<engine::GameObject>> PoolDic;
    // How often a battle item's model was loaded (each is loaded once for the view's life).
    int32_t loads = 0;

    static constexpr const char* kIconFolder = "UI/3dicon/";

    void Open(int32_t propId);
    void UpdateShowInfo();

    static void Build(engine::UINode& view);
};
