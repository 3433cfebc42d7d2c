#pragma once
// The two cells of the tech screen's item page: a battle item the player does not own
// (PropLockIcon) and one it owns (PropUnlockIcon).
//
// Stand-ins until the battle items' own cells land: they show the item's picture and, owned, its
// level; the battle items' feature fills in the rest (the unlock hint, the piece bar, the running
// upgrade).
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

class PropLockIcon : public engine::MonoBehaviour {
public:
    int32_t PropId = 0;
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Condition{this, "Condition"};
    engine::Slot<engine::Button> Button_Detail{this, "Icon"};

    void InitInfo();

    // "Icon" (a button) and "Condition".
    static void Build(engine::UINode& cell);
};

class PropUnlockIcon : public engine::MonoBehaviour {
public:
    int32_t PropId = 0;
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Level{this, "Level"};
    engine::Slot<engine::Text> Text_Time{this, "Time"};
    engine::Slot<engine::Slider> Slider_Piece{this, "PieceBar"};
    engine::Slot<engine::Text> Text_Piece{this, "PieceBar/Value"};
    engine::Slot<engine::GameObject> Obj_UpGrade{this, "UpGrade"};
    engine::Slot<engine::Button> Button_DetailInfo{this, "Icon"};
    engine::Slot<engine::Slider> Slider_Upgrade{this, "UpgradeBar"};

    void InitInfo();

    // "Icon" (a button), "Level", "Time", "PieceBar" with "Value", "UpGrade", "UpgradeBar".
    static void Build(engine::UINode& cell);
};
