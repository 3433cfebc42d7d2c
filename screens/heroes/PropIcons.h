#pragma once
// The two cells of the tech screen's item page: a battle item the player does not own
// (PropLockIcon: its picture and, pressed, its unlock hint) and one it owns (PropUnlockIcon: its
// level, the piece bar with the upgrade mark, or while an upgrade job runs the job's bar and
// remaining time, refreshed every frame).
//
// An item without a row of the item table gets no picture, no texts and no bar (logged).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/WorkingModel.h"

namespace engine {
class UINode;
}  // namespace engine

class PropLockIcon : public engine::MonoBehaviour {
public:
    PropLockIcon() = default;
    PropLockIcon(const PropLockIcon&) = default;

    int32_t PropId = 0;
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Condition{this, "Condition"};
    engine::Slot<engine::Button> Button_Detail{this, "Icon"};

    void InitInfo();
    // A normal tip: the row's unlock hint with its arguments.
    void OnClickButtonDetail();

    // "Icon" (a button) and "Condition".
    static void Build(engine::UINode& cell);

protected:
    void Awake() override;
};

class PropUnlockIcon : public engine::MonoBehaviour {
public:
    PropUnlockIcon() = default;
    PropUnlockIcon(const PropUnlockIcon&) = default;

    int32_t PropId = 0;
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Level{this, "Level"};
    engine::Slot<engine::Text> Text_Time{this, "Time"};
    engine::Slot<engine::Slider> Slider_Piece{this, "PieceBar"};
    engine::Slot<engine::Text> Text_Piece{this, "PieceBar/Value"};
    engine::Slot<engine::GameObject> Obj_UpGrade{this, "UpGrade"};
    engine::Slot<engine::Button> Button_DetailInfo{this, "Icon"};
    engine::Slot<engine::Slider> Slider_Upgrade{this, "UpgradeBar"};
    // The decorations shown while an upgrade runs.
    std::vector<engine::Ref<engine::GameObject>> UpgradeList;
    // The running upgrade job as InitInfo found it, followed each frame while it runs (a copy:
    // the worker manager's records move when its job list changes), or none.
    std::optional<WorkingModel> Worker;

    void InitInfo();
    void ShowEffect(bool isStart);
    void SetTimeShow(bool isActive);
    // Empty: the item page binds the cell's press to its item view.
    void OnclickDetailInfo() {}

    // "Icon" (a button), "Level", "Time", "PieceBar" with "Value", "UpGrade", "UpgradeBar" and the
    // decoration "Working".
    static void Build(engine::UINode& cell);

protected:
    void Awake() override;
    void Update() override;
};
