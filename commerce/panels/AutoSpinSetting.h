#pragma once
// The weapon forge's pause thresholds of the automatic spin: one toggle per value of the forge
// row's AutoSpin list; a toggle whose museum level (OpenSlotMax at its position) the player has
// not reached is disabled and says which level opens it. The choice is the per-server setting
// SettingSave::AutoSpinPauseCondition (the toggle's position), saved at each change. The forge
// page places it, calls Init when it shows it and reads PauseCondition after each spin.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Toggle.h"

namespace engine {
class UINode;
}  // namespace engine

class AutoSpinSetting : public engine::MonoBehaviour {
public:
    AutoSpinSetting() = default;
    AutoSpinSetting(const AutoSpinSetting&) = default;

    // The template toggle (with its "Label"); its parent holds the toggles.
    engine::Slot<engine::Toggle> m_toggle{this, "Toggles/Toggle"};

    // Rebuilds the toggles from the forge row and the museum level and switches the saved one on
    // (the first when the saved position is out of range).
    void Init();
    // The AutoSpin value at the toggle that is on (the first when none is); 0 without a forge row.
    int32_t PauseCondition() const;
    const std::vector<engine::Toggle*>& Toggles() const { return m_toggles; }

    // "Toggles" (a vertical group with its toggle group) and "Toggles/Toggle" with "Label".
    static void Build(engine::UINode& node);

private:
    std::vector<engine::Toggle*> m_toggles;
};
