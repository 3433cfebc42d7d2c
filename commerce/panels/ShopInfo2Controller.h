#pragma once
// The item-for-item confirm dialog (UIPanel::ShopInfo2): the item sold with its count and
// description, the price as the currency's picture and the amount, and a buy button that runs the
// opening's purchase and closes. The notice-shop cells and the markets' cells open it with
// ShopInfo2Args (commerce/CommercePanelArgs.h).
#include <cstdint>
#include <functional>
#include <string>

#include "commerce/CommercePanelArgs.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelArgs.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

class ShopInfo2Controller : public ArgsPanel<ShopInfo2Args> {
public:
    ShopInfo2Controller() = default;
    ShopInfo2Controller(const ShopInfo2Controller&) = default;

    engine::Slot<ItemIcon> itemIcon{this, "Item"};
    engine::Slot<engine::Text> itemInfoText{this, "Info"};
    engine::Slot<engine::Image> priceImage{this, "Price/Icon"};
    engine::Slot<engine::Text> priceText{this, "Price/Count"};
    engine::Slot<engine::Button> buyBtn{this, "ButtonBuy"};

    // Each opening replaces the buy button's listeners by its own purchase, so a press never runs
    // an earlier opening's.
    void Open() override;

    // "Item" (an item cell with its "Count"), "Info", "Price/Icon", "Price/Count", "ButtonBuy".
    static void Build(engine::UINode& root);
};
