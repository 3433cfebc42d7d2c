#pragma once
// The reward cell of the PvP screens (ArenaItemIcon): the item's icon and " x " with its count.
#include "core/ItemModel.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

class ArenaItemIcon : public engine::MonoBehaviour {
public:
    ArenaItemIcon() = default;
    ArenaItemIcon(const ArenaItemIcon&) = default;

    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Number{this, "Number"};

    // An item without a row leaves the icon empty (the lookup logs it).
    void Init(const ItemModel& item);

    // The cell's children under `node`, which gets the component.
    static void Build(engine::UINode& node);
};
