#pragma once
// The result window of a sweep (an instant clear of a won level): a component inside its host
// panel (the campaign prepare window, the daily zone window). The host hands it a sweep reply; it
// takes the sweep's energy, pays the museum experience that energy earns, reveals the rewards one
// by one on the frame loop, credits them, opens the chests and then offers sweep-again or close.
//
//   sweepWindow->OnSweepDone(cost, cost, reply.chests(), reply.items(), [this] { Sweep(); }, affordable);
//
// Both buttons stay hidden while the reveal runs, so a second sweep cannot start before the
// rewards are credited and the chests handled. The reveal belongs to this object and stops with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIManager.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "museum/MuseumPanelArgs.h"
#include "museum/MuseumSystem.h"
#include "protocol/SprotoTypeFwd.h"

namespace engine {
class UINode;
}  // namespace engine
class ChestHelper;

class SweepWindow : public engine::MonoBehaviour {
public:
    using ItemRecords = std::vector<std::shared_ptr<SprotoType::player::Item>>;
    using ChestRecords = std::vector<std::shared_ptr<SprotoType::player::Chest>>;

    // Between two icons of the reveal, and between two looks at the pop-up queue.
    static constexpr float kRevealStep = 0.2f;
    static constexpr float kTipsPoll = 1.0f;

    SweepWindow() = default;
    SweepWindow(const SweepWindow&) = default;

    engine::Slot<engine::GameObject> Container{this, "Items"};
    engine::Slot<ItemIcon> IconTemplate{this, "Items/Item"};
    engine::Slot<engine::Button> CloseButton{this, "ButtonClose"};
    engine::Slot<engine::Button> SweepButton{this, "ButtonSweep"};
    engine::Slot<engine::Image> SweepImage{this, "ButtonSweep"};
    engine::Slot<engine::Text> EneryCostText{this, "ButtonSweep/Cost"};

    std::function<void()> continueSweepAction;
    ChestHelper* chestHelper = nullptr;

    void OnSweepDone(int32_t energy, int32_t nextEnergy, const ChestRecords& chests, const ItemRecords& items,
                     std::function<void()> continueSweep, bool canContinueSweep);
    void OnClickClose();
    void OnClickSweep();
    // True while the reveal has not yet shown the buttons.
    bool Revealing() const { return m_revealing; }

    // The window's children, under a node the host names (inactive until the first reply).
    static void Build(engine::UINode& window);

protected:
    void Awake() override;

private:
    // A rise of the museum level while this window is shown shows the level-up panel: the sweep's
    // experience, credited as the result opens, is the cause. Windows held hidden by other panels
    // (the daily zones keep one too) stay quiet, so one rise opens the panel once.
    Follows<&MuseumSystem::onLevelChanged> m_followsMuseumLevel{
        this, [](SweepWindow& c, int32_t from, int32_t to) {
            if (c.gameObject()->activeInHierarchy()) UIManager::Open(MuseumUpArgs{.from = from, .to = to});
        }};
    engine::Routine Reveal(std::vector<::Chest> chests, std::vector<ItemModel> items);
    void ShowButtons(bool shown);

    engine::Coroutine m_reveal;
    bool m_revealing = false;
};
