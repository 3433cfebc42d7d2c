#pragma once
// The cells of the two rotating markets: one offer of the black market (BlackShopIcon, market
// type 0, a ShopBlack row) or of the purple-coin market (PurpleShopIcon, type 1, a
// PurpleCoinShopBlack row): the item and its amount, the discount below 100 with the full price,
// the price charged (commerce::MarketPrice), the purchases left and the owned-skin mark. Buying
// asks for confirmation (UIPanel::ShopInfo2), lowers the offer's purchases left in the player
// model at once and sends BuyBlackMarketGoods (146); its result shows "UI_Fail" on failure, and
// on success takes the price and grants the goods through the cell's own reward presenter.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "protocol/meta/shop.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
namespace table {
struct ShopBlackDefine;
struct PurpleCoinShopBlackDefine;
}  // namespace table

class MarketShopIcon : public engine::MonoBehaviour {
public:
    MarketShopIcon() = default;
    MarketShopIcon(const MarketShopIcon&) = default;

    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Name{this, "Name"};
    engine::Slot<engine::Text> Text_Count{this, "Count"};
    engine::Slot<engine::GameObject> Obj_Discount{this, "Discount"};
    engine::Slot<engine::Text> Text_Discount{this, "Discount/Value"};
    engine::Slot<engine::Text> Text_FullPrice{this, "Cost/Before"};
    engine::Slot<engine::Image> Image_CostIcon{this, "Cost/Icon"};
    engine::Slot<engine::Text> Text_CostNum{this, "Cost/Num"};
    engine::Slot<engine::Text> Text_Left{this, "Left"};
    engine::Slot<engine::GameObject> Obj_OwnSkin{this, "OwnSkin"};
    engine::Slot<engine::GameObject> Obj_SoldOut{this, "SoldOut"};
    engine::Slot<engine::Button> Button_Buy{this, "ButtonBuy"};

    int32_t m_row_id = 0;
    int32_t m_item_id = 0;
    int32_t m_item_count = 0;
    int32_t m_price_type = 0;
    int32_t m_full_price = 0;
    int32_t m_price = 0;
    int32_t m_discount = 100;
    int32_t m_left = 0;
    int32_t m_index = 0;
    int32_t m_market_type = 0;

    // Sold out, an owned skin and a short price refuse with a red tip, in that order; otherwise
    // the confirmation opens with the purchase.
    void OnClickBuy();
    void Buy();

protected:
    void Awake() override;
    // One offer (an absent row shows nothing and sells nothing).
    void Fill(bool hasRow, int32_t rowId, int32_t itemId, int32_t itemCount, int32_t priceType, int32_t priceValue,
              int32_t discount, int32_t left, int32_t index, int32_t marketType);
    // The same from a market's row.
    template <class Row>
    void FillRow(const Row* row, int32_t left, int32_t index, int32_t type);
    // The cell's parts as the slots name them.
    static void BuildParts(engine::UINode& cell);

private:
    void ShowLeft();
    // The offer's purchases left, here and in the player's market list, moved by `change`.
    void CountPurchase(int32_t change);
    void OnBought(bool success, const SprotoType::BuyBlackMarketGoods::response& reply);
};

class BlackShopIcon : public MarketShopIcon {
public:
    BlackShopIcon() = default;
    BlackShopIcon(const BlackShopIcon&) = default;
    void Init(const table::ShopBlackDefine* row, int32_t left, int32_t index, int32_t type);
    static void Build(engine::UINode& cell);
};

class PurpleShopIcon : public MarketShopIcon {
public:
    PurpleShopIcon() = default;
    PurpleShopIcon(const PurpleShopIcon&) = default;
    void Init(const table::PurpleCoinShopBlackDefine* row, int32_t left, int32_t index, int32_t type);
    static void Build(engine::UINode& cell);
};
