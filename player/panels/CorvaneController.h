#pragma once
// The item bag (Corvane): an item cell with its count for every item the player holds. The cells
// are made at the first open, in the inventory's order, and kept for the panel object's life;
// from then on the bag follows every change of the inventory, also while it is closed: a new item
// adds a cell at the end, a used-up one keeps its cell at 0 (cells are never removed).
#include <cstdint>
#include <optional>

#include "base/OrderedMap.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"

namespace engine {
class UINode;
}  // namespace engine

class CorvaneController : public UIController {
public:
    CorvaneController() = default;
    CorvaneController(const CorvaneController&) = default;

    engine::Slot<engine::Button> m_button_close{this, "ButtonClose"};
    engine::Slot<ItemIcon> m_icon_model{this, "Items/Item"};
    // Item id -> its cell; none until the first open.
    std::optional<base::OrderedMap<int32_t, ItemIcon*>> m_items;

    void Open() override;
    // The listener on the item manager's change event, added at the first open.
    void OnItemChange(int32_t itemId);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    ItemIcon* AddIcon(int32_t itemId, int32_t count);

    // Kept for the panel object's life: the bag's counts follow the inventory while it is closed.
    WidgetSubscription m_itemChange;
};
