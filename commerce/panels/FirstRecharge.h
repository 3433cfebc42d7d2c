#pragma once
// The first-purchase offers: a bar per offer (FirstRechargeBar) with its items, its store price
// and discount badge and a buy button, under an owner (FirstRecharge) that greys every bar once
// an offer is bought. No screen places them yet; Init and ButtonGray take no arguments so that
// controls can call them.
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/ItemIcon.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "protocol/SprotoTypeFwd.h"

namespace engine {
class GameObject;
class Transform;
class UINode;
}  // namespace engine
namespace table {
struct ShopDefine;
}
class PlayerModel;
class FirstRecharge;

class FirstRechargeBar : public engine::MonoBehaviour {
public:
    FirstRechargeBar() = default;
    FirstRechargeBar(const FirstRechargeBar&) = default;

    engine::Slot<engine::Text> Name{this, "Name"};
    engine::Slot<engine::Transform> ItemParent{this, "Items"};
    engine::Slot<ItemIcon> ItemIcon_{this, "Items/ItemIcon"};
    engine::Slot<engine::Button> BuyButton{this, "ButtonBuy"};
    engine::Slot<engine::Text> Price{this, "ButtonBuy/Price"};
    engine::Slot<engine::Text> DiscountText{this, "Discount/Text"};
    engine::Slot<engine::Text> BeforePriceText{this, "Discount/BeforePrice"};
    engine::Slot<engine::GameObject> DiscountGo{this, "Discount"};
    std::vector<ItemModel> items;
    const table::ShopDefine* goodsDefine = nullptr;
    PlayerModel* playerModel = nullptr;
    FirstRecharge* firstRecharge = nullptr;

    void Init(FirstRecharge* owner, const table::ShopDefine* goods);
    void OnClickBuy();
    // The purchase's reply: code 0 records the offer bought, presents its rewards and greys
    // every bar; a product no shop row sells changes nothing.
    void OnPayed(const SprotoType::PayProduct::response& msg);
    void ButtonGray();

    static void Build(engine::UINode& bar);

protected:
    void Awake() override;
};

class FirstRecharge : public engine::MonoBehaviour {
public:
    FirstRecharge() = default;
    FirstRecharge(const FirstRecharge&) = default;

    engine::Slot<engine::Transform> RechargeBarParent{this, "Bars"};
    engine::Slot<FirstRechargeBar> FirstRechargeBar_{this, "Bars/FirstRechargeBar"};
    engine::Slot<engine::Toggle> ToggleFirstRecharge{this, "ToggleFirstRecharge"};
    engine::Slot<engine::ToggleGroup> ToggleGroup{this, "Toggles"};
    engine::Slot<engine::Toggle> AnyToggle{this, "Toggles/AnyToggle"};

    // The tab's visibility by whether an offer was bought, then hidden either way.
    void Init();
    void ButtonGray();

    static void Build(engine::UINode& root);
};
