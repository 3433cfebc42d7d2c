/*
 * Draws one market cell and carries its purchase through, for two markets whose row types differ.
 * The Init of either cell type goes through FillRow into Fill, which keeps the row's values and
 * draws them. A press runs OnClickBuy, which checks stock, ownership and funds and opens the
 * confirmation window; its buy action calls Buy. Buy counts the purchase before sending the
 * request, and OnBought then either gives it back or pays the price and shows what was bought. The
 * remaining count is held both in the cell and in the player's market list, and CountPurchase
 * changes the two together.
 */
#include "commerce/panels/MarketShopIcon.h"

#include <functional>
#include <string>
#include <vector>

#include "commerce/ChestHelper.h"
#include "commerce/MarketRules.h"
#include "commerce/panels/SellItemIcon.h"
#include "commerce/panels/ShopInfo2Controller.h"
#include "commerce/panels/ShopParts.h"
#include "config/Config.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/ItemPicture.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"

using namespace shopparts;

// Creates the parts both markets share but adds no component; each Build adds its own cell type
// after it.
void MarketShopIcon::BuildParts(engine::UINode& cell) {
    cell.Size(220, 300);
    cell.Text("Name").Size(200, 40).Pos(0, 120).Raycast(false);
    cell.Image("Icon").Size(120, 120).Pos(0, 40).Raycast(false);
    cell.Text("Count").Size(120, 30).Pos(40, -10).Raycast(false);
    cell.Image("Discount").Size(60, 40).Pos(-70, 110).Raycast(false).Text("Value").Size(60, 40).Raycast(false);
    cell.Image("OwnSkin").Size(60, 60).Pos(70, 100).Raycast(false);
    cell.Text("Left").Size(200, 30).Pos(0, -40).Raycast(false);
    engine::UINode cost = cell.Child("Cost").Size(200, 60).Pos(0, -80);
    cost.Text("Before").Size(100, 24).Pos(30, 20).Raycast(false);
    cost.Image("Icon").Size(36, 36).Pos(-40, -5).Raycast(false);
    cost.Text("Num").Size(100, 36).Pos(30, -5).Raycast(false);
    cell.Image("SoldOut").Size(200, 60).Pos(0, -80).Raycast(false).Active(false);
    cell.Button("ButtonBuy", "btn_yellow").Size(180, 60).Pos(0, -125);
}

void BlackShopIcon::Build(engine::UINode& cell) {
    BuildParts(cell);
    cell.Add<BlackShopIcon>();
}

void PurpleShopIcon::Build(engine::UINode& cell) {
    BuildParts(cell);
    cell.Add<PurpleShopIcon>();
}

void BlackShopIcon::Init(const table::ShopBlackDefine* row, int32_t left, int32_t index, int32_t type) {
    FillRow(row, left, index, type);
}

void PurpleShopIcon::Init(const table::PurpleCoinShopBlackDefine* row, int32_t left, int32_t index, int32_t type) {
    FillRow(row, left, index, type);
}

// Both row types use the same field names, so one template can read either and hand plain values
// to Fill.
template <class Row>
void MarketShopIcon::FillRow(const Row* row, int32_t left, int32_t index, int32_t type) {
    if (!row) {
        // A missing row still draws a cell: discount 100 keeps the badge and full price hidden,
        // and Fill sets the remaining count to 0, so the cell shows as sold out and cannot be
        // bought.
        Fill(false, 0, 0, 0, 0, 0, 100, left, index, type);
        return;
    }
    Fill(true, row->id, row->ItemsType, row->ItemsValue, row->PriceType, row->PriceValue, row->Discount, left, index,
         type);
}

void MarketShopIcon::Awake() {
    if (Button_Buy) Button_Buy->onClick.AddListener([this] { OnClickBuy(); }, Life());
}

void MarketShopIcon::Fill(bool hasRow, int32_t rowId, int32_t itemId, int32_t itemCount, int32_t priceType,
                          int32_t priceValue, int32_t discount, int32_t left, int32_t index, int32_t marketType) {
    m_row_id = rowId;
    m_item_id = itemId;
    m_item_count = itemCount;
    m_price_type = priceType;
    m_full_price = priceValue;
    m_discount = discount;
    // The discounted price is worked out once and kept, so the price drawn, the funds check, the
    // confirmation window and the final payment all use the same number.
    m_price = static_cast<int32_t>(commerce::MarketPrice(priceValue, discount));
    m_left = hasRow ? left : 0;
    m_index = index;
    m_market_type = marketType;

    const table::ItemDefine* sold = ItemRowOf(itemId);
    SetText(Text_Name.get(), sold ? Corvane::UILocalize::Get(sold->Name) : std::string());
    ShowItemPicture(*this, {Image_Icon.get()}, sold);
    SetText(Text_Count.get(), "X" + std::to_string(itemCount));
    // 100 means full price. A discount of 80 shows the badge \"80%\" and the price before the
    // discount; at 100 both are hidden.
    const bool discounted = discount < 100;
    SetShown(Obj_Discount.get(), discounted);
    SetShown(Text_FullPrice.get(), discounted);
    if (discounted) {
        SetText(Text_Discount.get(), std::to_string(discount) + "%");
        SetText(Text_FullPrice.get(), std::to_string(priceValue));
    }
    ShowItemIcon(Image_CostIcon.get(), priceType);
    SetText(Text_CostNum.get(), std::to_string(m_price));
    SetShown(Obj_OwnSkin.get(), hasRow && SellItemIcon::OwnsSkinItem(itemId));
    ShowLeft();
}

void MarketShopIcon::ShowLeft() {
    const bool soldOut = m_left < 1;
    SetText(Text_Left.get(),
            soldOut ? Corvane::UILocalize::Get("UI_SellOut") : Corvane::UILocalize::Get("UI_NumberOfBuy", m_left));
    SetShown(Obj_SoldOut.get(), soldOut);
}

// The first check that fails decides the tip: sold out, then skin already owned, then too little
// of the price item. Holding exactly the price is enough. Nothing is sent from here; the request
// waits for the window's buy action.
void MarketShopIcon::OnClickBuy() {
    if (m_left < 1) {
        TipsRedText(Corvane::UILocalize::Get("UI_SellOut"));
        return;
    }
    if (SellItemIcon::OwnsSkinItem(m_item_id)) {
        TipsRedText(Corvane::UILocalize::Get("UI_Owned"));
        return;
    }
    if (Held(m_price_type) < m_price) {
        TipsRedText(Corvane::UILocalize::Get("Buy_Error_Code_1"));
        return;
    }
    // A press after the cell is gone buys nothing.
    engine::Ref<MarketShopIcon> self(this);
    UIManager::Open<ShopInfo2Controller>({.itemType = m_item_id,
                                          .itemCount = m_item_count,
                                          .priceType = m_price_type,
                                          .priceCount = m_price,
                                          .buyAction = [self] {
                                              if (MarketShopIcon* cell = self.Get()) cell->Buy();
                                          }});
}

void MarketShopIcon::Buy() {
    // Leaves before anything is counted, so a purchase that cannot be sent does not lower the
    // remaining count.
    if (!PlayerSystem::Instance) return;
    CountPurchase(-1);
    ShowLeft();
    engine::Ref<MarketShopIcon> self(this);
    PlayerSystem::Instance->BuyBlackShopItem(
        m_row_id,
        [self](bool success, const SprotoType::BuyBlackMarketGoods::response& reply) {
            if (MarketShopIcon* cell = self.Get()) cell->OnBought(success, reply);
        },
        m_market_type);
}

// A purchase passes -1 and a refusal +1. BuyCount moves in the same direction as m_left, so in
// this list it goes down with each purchase.
void MarketShopIcon::CountPurchase(int32_t change) {
    if (PlayerModel* player = accessors::LoadedPlayer()) {
        auto& list = m_market_type == commerce::kPurpleMarket ? player->PurpleShopList : player->BlackShopList;
        // The list may have changed since the cell was filled, so the entry is touched only if the
        // index is in range and it still carries this cell's row id. The cell's own count changes
        // either way.
        if (m_index >= 0 && static_cast<size_t>(m_index) < list.size() && list[m_index].BlackShopId == m_row_id)
            list[m_index].BuyCount += change;
    }
    m_left += change;
}

void MarketShopIcon::OnBought(bool success, const SprotoType::BuyBlackMarketGoods::response& reply) {
    if (!success) {
        // Counted ahead of the reply: a refusal gives the purchase back.
        CountPurchase(+1);
        ShowLeft();
        TipsRedText(Corvane::UILocalize::Get("UI_Fail"));
        return;
    }
    // The price is passed on only after a success, unlike the count, so a refusal has no payment
    // to return.
    if (ItemSystem::Instance) ItemSystem::Instance->UseItem(m_price_type, m_price, false);
    ChestHelper* helper = XUtility::AddMissingComponent<ChestHelper>(gameObject());
    const table::ItemDefine* sold = ItemRowOf(m_item_id);
    // An item without a table row is not taken for a chest and is shown as a plain item below.
    const bool chest = sold && (static_cast<ItemType>(sold->item_type) == ItemType::Chest ||
                                static_cast<ItemType>(sold->item_type) == ItemType::ChestRandom);
    if (chest) {
        // The server opened it: its items and those of its chests are the one chest shown.
        helper->SetItems({}, {}, {commerce::MergeIntoOneChest(m_item_id, reply.items(), reply.chests())}, false);
        helper->OpenChest(true, nullptr, true);
        return;
    }
    helper->SetItems({ItemModel(m_item_id, m_item_count)}, {}, {}, false);
    helper->UseNotInChestItems(true);
}
