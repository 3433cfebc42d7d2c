#pragma once
// The goods confirm dialog (UIPanel::ShopInfo): the goods' name, picture, description and price
// (the summon goods' key price while a key is held). Its confirm buys: real-money goods through
// the payment system; the summon goods 5 and 7 at once (the server decides); other goods the
// player cannot pay refuse with "Buy_Error_Code_1", or, in crystals, lead to the crystal tab
// through the "Common_Need_Crystal" dialog; the rest through the item manager (BuyGoods, 124).
#include <cstdint>
#include <optional>
#include <tuple>

#include "commerce/CommercePanelArgs.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/UIPanel.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "protocol/meta/shop.h"

namespace engine {
class UINode;
}
namespace table {
struct ShopDefine;
}

class ShopGoodsInfo : public ArgsPanel<ShopGoodsInfoArgs> {
public:
    ShopGoodsInfo() = default;
    ShopGoodsInfo(const ShopGoodsInfo&) = default;

    engine::Slot<engine::Text> GoodsInfoName{this, "Name"};
    engine::Slot<engine::Image> GoodsInfoIcon{this, "Icon"};
    engine::Slot<engine::Button> GoodsInfoCancelButton{this, "CancelButton"};
    engine::Slot<engine::Button> GoodsInfoConfirmButton{this, "ConfirmButton"};
    engine::Slot<engine::Image> GoodsInfoPriceType{this, "Price/Icon"};
    engine::Slot<engine::Text> GoodsInfoPriceValue{this, "Price/Value"};
    engine::Slot<engine::Text> GoodsDesc{this, "Desc"};

    int32_t goodsID = 0;
    const table::ShopDefine* goodsDef = nullptr;

    void Open() override;
    void Init(const table::ShopDefine* row);
    void OnPayed(const SprotoType::PayProduct::response& reply);
    void OnClickConfirm();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};
