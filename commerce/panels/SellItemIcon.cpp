/*
 * Shows one notice-shop offer and runs its purchase. UpdateItemInfo copies the offer into the
 * cell's fields, and the later steps read those fields: ShowLeftCount, OwnsSkin, OnClickBuy and
 * Buy. A press goes through OnClickBuy's checks to the confirmation, whose action calls Buy
 * through a reference that yields null once the cell is gone. Buy changes the local bag before the
 * notices' manager is told, and hands over a callback that undoes the change if the purchase is
 * refused.
 */
#include "commerce/panels/SellItemIcon.h"

#include <functional>
#include <string>

#include "base/Log.h"
#include "commerce/CommercePanelArgs.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/ItemPicture.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "pvp/NoticeSystem.h"

namespace {

using accessors::Held;

using accessors::TipsRed;

}  // namespace

void SellItemIcon::Build(engine::UINode& cell) {
    cell.Size(220, 300);
    cell.Text("Name").Size(200, 40).Pos(0, 120).Raycast(false);
    cell.Image("Icon").Size(120, 120).Pos(0, 40).Raycast(false);
    cell.Image("God").Size(120, 120).Pos(0, 40).Raycast(false);
    cell.Child("Stars").Size(120, 24).Pos(0, -10).Image("Star").Size(24, 24).Raycast(false);
    cell.Image("Quality").Size(130, 130).Pos(0, 40).Raycast(false);
    cell.Image("Head").Size(120, 120).Pos(0, 40).Raycast(false);
    cell.Text("IconCount").Size(120, 30).Pos(40, -10).Raycast(false);
    cell.Image("OwnSkin").Size(60, 60).Pos(70, 100).Raycast(false);
    cell.Text("LeftCount").Size(200, 30).Pos(0, -40).Raycast(false);
    // Price picture and number share this parent, so that ShowLeftCount can hide both with one
    // switch when the offer is sold out.
    engine::UINode cost = cell.Child("Cost").Size(200, 40).Pos(0, -80);
    cost.Image("Icon").Size(36, 36).Pos(-40, 0).Raycast(false);
    cost.Text("Num").Size(100, 36).Pos(30, 0).Raycast(false);
    cell.Button("ButtonBuy", "btn_yellow").Size(180, 60).Pos(0, -125);
    // Added after the children, so that the parts its slots name exist by the time it wakes.
    cell.Add<SellItemIcon>();
}

void SellItemIcon::Awake() {
    // One listener serves the cell for its whole life: OnClickBuy reads the fields at the press,
    // so refilling the cell needs no new listener.
    if (Button_Buy) Button_Buy->onClick.AddListener([this] { OnClickBuy(); }, Life());
}

// The fields are stored before anything is drawn, because ShowLeftCount and OwnsSkin take the
// count and the item from them, not from the parameters. An item without a config row gets an
// empty name, and a currency without one gets no sprite.
void SellItemIcon::UpdateItemInfo(int32_t notice, int32_t id, int32_t buyleftCount, int32_t buyItemId,
                                  int32_t buyItemNum, int32_t costItemid, int32_t costItemNum) {
    noticeId = notice;
    ID = id;
    BuyLeftCount = buyleftCount;
    ItemId = buyItemId;
    ItemCount = buyItemNum;
    CostItemId = costItemid;
    CostItemCount = costItemNum;

    const table::ItemDefine* sold = ItemRowOf(ItemId);
    if (Text_Name) Text_Name->SetText(sold ? Corvane::UILocalize::Get(sold->Name) : std::string());
    if (Text_IconCount) Text_IconCount->SetText("X" + std::to_string(ItemCount));
    ShowItemPicture(*this, {Image_Icon, Image_God, Image_HeroQuality, HeroStarGo, HeadImage}, sold);
    if (Text_CostNum) Text_CostNum->SetText(std::to_string(CostItemCount));
    const table::ItemDefine* currency = ItemRowOf(CostItemId);
    if (Image_CostIcon && UIManager::Instance)
        Image_CostIcon->SetSprite(currency ? UIManager::Instance->GetSprite(currency->Icon) : nullptr);
    ShowLeftCount();
    if (Obj_OwnSkin) Obj_OwnSkin->SetActive(OwnsSkin());
}

void SellItemIcon::ShowLeftCount() {
    // With 3 left the text carries the 3 and the price shows; at 0 or below the sold-out text
    // replaces it and the price disappears.
    const bool soldOut = BuyLeftCount < 1;
    if (Text_LeftCount)
        Text_LeftCount->SetText(soldOut ? Corvane::UILocalize::Get("UI_SellOut")
                                        : Corvane::UILocalize::Get("UI_NumberOfBuy", BuyLeftCount));
    if (Obj_Cost) Obj_Cost->SetActive(!soldOut);
}

bool SellItemIcon::OwnsSkinItem(int32_t itemId) {
    const table::ItemDefine* sold = ItemRowOf(itemId);
    if (!sold) return false;
    switch (static_cast<ItemType>(sold->item_type)) {
        case ItemType::Skin: return Held(itemId) > 0;
        case ItemType::SkinPiece: {
            const table::Config* config = ResManager::Config.get();
            // Pieces in the bag do not count as owning: the piece leads to its skin's row, and the
            // item of that whole skin must be held.
            const table::HeroSkinDefine* skin = config ? config->GetHeroSkinByItemPieceId(itemId) : nullptr;
            return skin && Held(skin->ItemId) > 0;
        }
        default: return false;
    }
}

void SellItemIcon::OnClickBuy() {
    if (BuyLeftCount < 1) {
        TipsRed("UI_SellOut");
        return;
    }
    if (OwnsSkin()) {
        TipsRed("UI_Owned");
        return;
    }
    // Holding exactly the price is enough: 500 held against a price of 500 passes, 499 is refused.
    if (Held(CostItemId) < CostItemCount) {
        TipsRed("Buy_Error_Code_1");
        return;
    }
    base::LogInfo("开始购买公告商品");
    // A press after the cell is gone buys nothing.
    engine::Ref<SellItemIcon> self(this);
    UIManager::Open(ShopInfo2Args{.itemType = ItemId,
                                  .itemCount = ItemCount,
                                  .priceType = CostItemId,
                                  .priceCount = CostItemCount,
                                  .buyAction = [self] {
                                      if (SellItemIcon* cell = self.Get()) cell->Buy();
                                  }});
}

void SellItemIcon::Buy() {
    bool applied = false;
    if (ItemSystem::Instance) {
        applied = ItemSystem::Instance->UseItem(CostItemId, CostItemCount, false);
        // Credited only once the price was really taken. The reply handler reads the same flag to
        // know whether the bag has anything to undo.
        if (applied) ItemSystem::Instance->AddItem(ItemId, ItemCount, true);
    }
    // Lowered before the reply arrives, so that a further press already meets the new count: with
    // 1 left it becomes 0 and OnClickBuy refuses.
    --BuyLeftCount;
    ShowLeftCount();
    // A refusal gives the price back and takes the item again, so that the bag never stays ahead
    // of the server's; the cell, when it is still there, counts the purchase back.
    engine::Ref<SellItemIcon> self(this);
    // Price and item travel as copies inside the callback, since the bag must be put right even
    // when the cell no longer exists at the reply.
    auto answered = [self, applied, cost = ItemModel(CostItemId, CostItemCount),
                     item = ItemModel(ItemId, ItemCount)](bool bought) {
        if (bought) return;
        if (applied && ItemSystem::Instance) {
            ItemSystem::Instance->AddItem(cost, false);
            // The item may have been used up before the refusal came. The price has already been
            // returned by then, and the shortfall is only logged.
            if (!ItemSystem::Instance->UseItem(item, false))
                base::LogWarning("refused notice purchase: the item " + std::to_string(item.m_id) +
                                 " is no longer held to take back");
        }
        if (SellItemIcon* cell = self.Get()) {
            ++cell->BuyLeftCount;
            cell->ShowLeftCount();
        }
    };
    if (NoticeSystem::Instance) NoticeSystem::Instance->OnCSBuyNoticeSell(ID, noticeId, std::move(answered));
}
