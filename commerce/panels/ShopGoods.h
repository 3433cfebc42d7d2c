#pragma once
// The shop's goods cells. `ShopGoods` is one goods row of the Shop table on the shop panel: name,
// picture, price (the worker price for worker goods, one key for the summon goods 5 and 7 while
// the player holds one), the first-purchase bonus marker, the purchase limit and the museum-level
// lock. Its buy button refuses sold-out and locked goods, buys real-money goods (ShowGroup 3)
// through the payment system and hands every other row to its owner's buy action (the shop opens
// the confirm dialog). `ShopGoodsDiscount`, beside it on the same cell, shows the struck-out full
// price; `ChestShopGoods` is the goods cell of the chest section (the Chest tab's).
#include <cstdint>
#include <functional>

#include "core/ui/PanelLinks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/ItemSystem.h"
#include "protocol/meta/shop.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
namespace table {
struct ShopDefine;
}

// The goods that may be paid with one key instead of their price: 5 with a key (21), 7 with a
// hero key (22).
inline constexpr int32_t kKeyGoods = 5;
inline constexpr int32_t kHeroKeyGoods = 7;
// The section of the real-money goods, bought straight from the cell.
inline constexpr int32_t kRealMoneyGroup = 3;

class ShopGoods : public engine::MonoBehaviour {
public:
    ShopGoods() = default;
    ShopGoods(const ShopGoods&) = default;

    using BuyAction = std::function<void(ShopGoods&)>;

    engine::Slot<engine::Text> NameText{this, "Name"};
    engine::Slot<engine::Image> Icon{this, "Icon"};
    engine::Slot<engine::Text> InfoText{this, "Info", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> PriceGo{this, "Price", engine::SlotKind::Optional};
    engine::Slot<engine::Image> CostTypeAfter{this, "Price/Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> CostValueAfter{this, "Price/Value", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LimitCountText{this, "Limit", engine::SlotKind::Optional};
    engine::Slot<engine::Button> BuyButton{this, "BuyButton"};
    engine::Slot<engine::GameObject> SoldOutGo{this, "SoldOut", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Obj_God{this, "God", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Obj_Double{this, "Double", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Obj_New{this, "New", engine::SlotKind::Optional};
    engine::Slot<engine::Text> ItemCountText{this, "Count", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> LockedGo{this, "Locked", engine::SlotKind::Optional};
    engine::Slot<engine::Text> UnlockConditionText{this, "Locked/Condition", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Text_GetScore{this, "Score", engine::SlotKind::Optional};

    bool soldOut = false;
    bool locked = false;
    const table::ShopDefine* goodsDefine = nullptr;
    int32_t priceValue = 0;
    int32_t priceType = 0;
    BuyAction buyAction;

    virtual void Init(const table::ShopDefine* row, BuyAction action);
    bool SoldOut() const { return soldOut; }
    // The payment system's reply of this cell's purchase, whatever its code.
    void OnPayed(const SprotoType::PayProduct::response& reply);
    void RefreshPrice(int32_t type, int32_t value);
    void OnClickBuy();

    // A cell as the shop's sections use it: every part above (`limitText` off leaves out the
    // limit text, as some sections' cells do), with its struck-out price (ShopGoodsDiscount).
    static void Build(engine::UINode& cell, bool limitText = true);

protected:
    // Every part of a goods cell but its components.
    static void BuildParts(engine::UINode& cell, bool limitText);
    void Awake() override;

private:
    // Whether the goods can still be bought; marks the cell sold out when not.
    bool CheckLimit();
    void OnGoodsPurchased(int32_t goodsId);
    void RefreshOwnPrice();
    void ShowDiscount();
    // The goods-purchased subscription of this cell; a copy of the cell subscribes for itself.
    WidgetSubscription m_purchased;
    // The summon goods show a key price while a key is held: any change of the keys may change it.
    FollowsItem m_followsKeys{this, ItemId::Key, [](ShopGoods& c) { c.OnKeysChanged(); }};
    FollowsItem m_followsHeroKeys{this, ItemId::HeroKey, [](ShopGoods& c) { c.OnKeysChanged(); }};
    void OnKeysChanged();
};

class ShopGoodsDiscount : public engine::MonoBehaviour {
public:
    ShopGoodsDiscount() = default;
    ShopGoodsDiscount(const ShopGoodsDiscount&) = default;

    engine::Slot<engine::GameObject> CostBefore{this, "Before"};
    engine::Slot<engine::Image> CostTypeBefore{this, "Before/Icon"};
    engine::Slot<engine::Text> CostValueBefore{this, "Before/Value"};
    engine::Slot<engine::Text> CostDiscount{this, "Before/Discount"};

    // The full price of the cell's price: priceValue x 100 / Discount; a Discount of 100 shows
    // none, and neither does one of 0 or less (it would divide by zero).
    void Show(const ShopGoods& goods);

protected:
    void OnEnable() override;
};

// A goods cell of the chest section: a ShopGoods in all but its kind.
class ChestShopGoods : public ShopGoods {
public:
    ChestShopGoods() = default;
    ChestShopGoods(const ChestShopGoods&) = default;
    void Init(const table::ShopDefine* row, BuyAction action) override { ShopGoods::Init(row, std::move(action)); }

    // The chest section's cell: the parts of ShopGoods::Build, with its limit text.
    static void Build(engine::UINode& cell);
};
