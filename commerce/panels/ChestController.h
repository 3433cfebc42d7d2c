#pragma once
// The chest screen (UIPanel::Chest, a full-screen model panel): each chest of a reward in turn as
// its 3D model with its name and a tap hint; a tap plays the opening (the model breaks, two
// effects), then the contents appear one slot at a time and OK (or the back key, once OK shows)
// credits them to the player when asked and moves to the next chest or closes. Every reward
// presenter (commerce/ChestHelper.h) opens it with ChestArgs (commerce/CommercePanelArgs.h):
//
//   chests        at least one
//   addToItemSys  credit the contents at OK (default true)
//   showTips      the gain tips of that crediting; absent, the last opening's value stays
//   callback      run once after the last chest
//
// A chest whose contents are absent is a fixed chest, its contents read from its item row.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commerce/CommercePanelArgs.h"
#include "core/ItemModel.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/UIModelController.h"
#include "engine/Animator.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
namespace table {
struct ItemDefine;
}

// One content slot: the item's picture (the item cells' one rule, core/ui/ItemPicture.h) and its
// count.
class ChestIcon : public engine::MonoBehaviour {
public:
    ChestIcon() = default;
    ChestIcon(const ChestIcon&) = default;

    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Text> m_text_value{this, "Value"};
    engine::Slot<engine::Animation> m_animation{this, ""};
    engine::Slot<engine::Image> Image_God{this, "God"};
    engine::Slot<engine::GameObject> HeroStarGo{this, "Stars/Star"};
    engine::Slot<engine::Image> HeadImage{this, "Head"};
    engine::Slot<engine::Image> Image_Quality{this, "Quality", engine::SlotKind::Optional};

    void InitIcon(int32_t itemId, int32_t count);
    void InitIcon(const ItemModel& item) { InitIcon(item.m_id, item.m_count); }
    // Its appearing animation "Chest".
    void Play();

    // "Icon", "Value", "God", "Stars/Star", "Quality" and "Head" under the slot, and its
    // animation with the clip "Chest".
    static void Build(engine::UINode& cell);
};

class ChestController : public ArgsPanel<ChestArgs, UIModelController> {
public:
    // The chest models' names begin with it; the rest of the name names their opening effects.
    static constexpr std::string_view kModelPrefix = "cans";
    // The camera layer switched off while the screen is open, and the layer the effects are drawn on.
    static constexpr std::string_view kLensFlareLayer = "LensFlare";
    static constexpr std::string_view kEffectLayer = "UITip";
    static constexpr float kEffectDelay = 0.1f;
    static constexpr float kBreakDelay = 0.3f;
    static constexpr float kSlotDelay = 0.2f;

    ChestController() = default;
    ChestController(const ChestController&) = default;

    engine::Slot<engine::GameObject> IconRoot{this, "Window/IconRoot"};
    engine::Slot<::ChestIcon> ChestIcon{this, "Window/ChestIcon"};
    engine::Slot<engine::GameObject> chestModelRoot{this, "Model/ModelRoot"};
    engine::Slot<engine::Button> OKButton{this, "Window/ButtonOK"};
    engine::Slot<engine::GameObject> WindowGo{this, "Window"};
    engine::Slot<engine::GameObject> ModelGo{this, "Model"};
    engine::Slot<engine::Text> ChestNameText{this, "Model/Name"};
    engine::Slot<engine::GameObject> TextNode{this, "Model/TapHint"};
    engine::Slot<engine::Button> ClickButton{this, "Model/Tap"};
    // The children of "Model/ModelRoot/Models", one per chest kind, named after the Model column.
    std::vector<engine::GameObject*> ChestModels;
    std::vector<::Chest> chests;
    engine::GameObject* effect1 = nullptr;
    engine::GameObject* effect2 = nullptr;
    engine::GameObject* curChest = nullptr;
    std::optional<::Chest> curChestData;
    bool addToItemSystem = true;
    bool showTips = true;
    std::function<void()> openComplete;

    void Open() override;
    void Close() override;
    // Only while OK shows.
    void OnClickEscape() override;
    // The tap on the model: the opening sequence.
    void OnClickChest();
    // OK: credits the shown chest's contents (when asked), then the next chest or the end.
    void GetAndExit();

    // "Model" (with "ModelRoot/Point", "ModelRoot/Models/cans1".."cans3", "Name", "Tap",
    // "TapHint") and "Window" (with "IconRoot", the slot template "ChestIcon" and "ButtonOK").
    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    // Shows the next chest that has an item row; without one, the screen ends.
    void ShowNext();
    void ShowChest(::Chest chest, const table::ItemDefine& row);
    void Finish();
    engine::Routine OpeningSequence();
    // The two opening effects of the suffix, made once under "Point" and found there afterwards.
    void FindOrMakeEffects(const std::string& suffix);
};
