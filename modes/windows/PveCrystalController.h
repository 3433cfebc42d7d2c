#pragma once
// The crystal window (PveCrystal) of a crystal check point: one bar per reward step with its star
// requirement, rewards and receive button. Receiving the last open step gives way to the branch
// window of the level + 10000; closing has the campaign map redraw the level.
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelArgs.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/PvePanelArgs.h"

namespace engine {
class UINode;
}  // namespace engine

class PveCrystalBar : public engine::MonoBehaviour {
public:
    PveCrystalBar() = default;
    PveCrystalBar(const PveCrystalBar&) = default;

    engine::Slot<engine::Text> StarText{this, "Star"};
    engine::Slot<engine::Button> GetButton{this, "ButtonGet", engine::SlotKind::Optional};
    engine::Slot<engine::Image> ButtonImage{this, "ButtonGet", engine::SlotKind::Optional};
    engine::Slot<ItemIcon> m_item_model{this, "Items/Item"};
    int32_t pveId = 0;
    int32_t grade = 0;

    void Init(int32_t checkPointId, int32_t step, int32_t stars, const std::vector<ItemModel>& rewards, bool received);
    void OnClickGet();

    static void Build(engine::UINode& bar);

protected:
    void Awake() override;

private:
    std::vector<engine::GameObject*> m_items;
};

class PveCrystalController : public ArgsPanel<PveCrystalArgs> {
public:
    PveCrystalController() = default;
    PveCrystalController(const PveCrystalController&) = default;
    static constexpr int32_t kSteps = 3;

    engine::Slot<engine::Text> TitleText{this, "Window/Title"};
    engine::Slot<engine::Text> InfoText{this, "Window/Info"};
    engine::Slot<PveCrystalBar> m_bar_1{this, "Window/Bars/PveCrystal_1"};
    engine::Slot<PveCrystalBar> m_bar_2{this, "Window/Bars/PveCrystal_2"};
    engine::Slot<PveCrystalBar> m_bar_3{this, "Window/Bars/PveCrystal_3"};
    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    int32_t level = 0;

    void Open() override;
    void Close() override;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};
