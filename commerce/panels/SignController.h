#pragma once
// The sign-in tab of the events panel: 28 day cells (SignIcon) in four rows of seven, the day
// text, the claim button and a red dot. The cells are built once, at the first view, for the
// cycle the player is in then (rows 1 to 28, or 29 to 56 once repeating). While the tab is shown
// it tests the day change every frame. It is the sign-in manager's SignView while it lives.
#include <cstdint>
#include <vector>

#include "commerce/SignSystem.h"
#include "core/ui/PanelLinks.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Transform;
class UINode;
}  // namespace engine

// One day cell.
class SignIcon : public engine::MonoBehaviour {
public:
    SignIcon() = default;
    SignIcon(const SignIcon&) = default;

    // Its reward row id (1 to 56).
    int32_t SignId = 0;
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Image> Image_God{this, "God"};
    engine::Slot<engine::GameObject> Obj_Reach{this, "Reach"};
    engine::Slot<engine::Text> Text_Day{this, "Day"};
    engine::Slot<engine::Text> Text_Name{this, "Info/Name"};
    engine::Slot<engine::Text> Text_Des{this, "Info/Des"};
    engine::Slot<engine::Text> Text_Value{this, "Value"};
    engine::Slot<engine::GameObject> Obj_Get{this, "Get"};
    engine::Slot<engine::Button> Button_Info1{this, "Info1"};
    engine::Slot<engine::Button> Button_Info2{this, "Info2"};
    engine::Slot<engine::Button> Button_Info3{this, "Info3"};
    engine::Slot<engine::GameObject> HeroStarGo{this, "Stars/Star"};
    engine::Slot<engine::Image> HeadImage{this, "Head"};
    engine::Slot<engine::Image> Image_HeroQuality{this, "Quality", engine::SlotKind::Optional};

    // Fills the cell from its reward row: the item's picture (heads and frames as their plain
    // icon), the day in cycle and the count. A missing row leaves the cell empty (logged).
    void InitSignInfo(int32_t id);
    void SetIconStatus(EnumSignType status);
    // The item's name and description in the info texts.
    void ShowInfo();

    static void Build(engine::UINode& cell);

protected:
    void Awake() override;

private:
    int32_t m_itemId = 0;
};

class SignController : public engine::MonoBehaviour, public SignView {
public:
    SignController() = default;
    SignController(const SignController&) = default;

    engine::Slot<SignIcon> Model{this, "Row1_7/SignIcon"};
    engine::Slot<engine::Transform> Transform8_14{this, "Row8_14"};
    engine::Slot<engine::Transform> Transform15_21{this, "Row15_21"};
    engine::Slot<engine::Transform> Transform22_28{this, "Row22_28"};
    engine::Slot<engine::Text> Text_AlreadySignDay{this, "AlreadySignDay"};
    engine::Slot<engine::Button> Button_Sign{this, "ButtonSign"};
    engine::Slot<engine::GameObject> Obj_TipsRed{this, "ButtonSign/TipsRed"};
    int32_t ViewSignId = 0;
    std::vector<SignIcon*> SignList;

    // SignView
    void UpdateSignView(int32_t signId) override;
    void ShowButton(bool enabled) override;

    void InitView(bool isRepeat);
    void UpdateView(int32_t v);
    void OnClickSign();

    // "Row1_7" (holding the hidden cell "SignIcon"), "Row8_14", "Row15_21", "Row22_28",
    // "AlreadySignDay", "ButtonSign" with its "TipsRed".
    static void Build(engine::UINode& page);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool m_shownOnce = false;
    OffersView<&SignSystem::m_view> m_offersSign{this};
};
