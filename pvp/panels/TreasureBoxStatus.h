#pragma once
// One chest groove of the arena panel's row (TreasureBoxStatus): locked, empty (the next win fills
// it) or holding a chest, from the PvP manager's grooves; a cell with a tips button shows, while
// pressed, what its groove is waiting for.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Slot.h"

namespace engine {
class UINode;
}  // namespace engine

class TreasureBoxStatus : public engine::MonoBehaviour {
public:
    TreasureBoxStatus() = default;
    TreasureBoxStatus(const TreasureBoxStatus&) = default;

    // The status of a groove the manager does not hold.
    static constexpr int32_t kNoGroove = -1;

    engine::Slot<engine::GameObject> Obj_Lock{this, "Lock"};
    engine::Slot<engine::GameObject> Obj_Empty{this, "Empty"};
    engine::Slot<engine::GameObject> Obj_AlreadyGet{this, "AlreadyGet"};
    engine::Slot<engine::GameObject> Button_Tips{this, "ButtonTips", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Obj_TipsOpen{this, "TipsOpen", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Obj_TipsLock{this, "TipsLock", engine::SlotKind::Optional};
    int32_t Status = 0;
    int32_t Index = 0;

    // The groove `index`'s marks: 2 locked, 1 a chest, 0 empty; any other status (and a groove the
    // manager does not hold, Status kNoGroove) leaves the three marks as they are.
    void Init(int32_t index);
    // The tips button pressed: status 1 shows the open tip, 0 the lock tip, 2 neither; released:
    // both hidden.
    void OnPointDown();
    void OnPointUp();

    // The cell's children under `node`, which gets the component; `withTips` adds the button and
    // its two tips.
    static void Build(engine::UINode& node, bool withTips);

protected:
    void Awake() override;
};
