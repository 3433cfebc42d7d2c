/*
 * Fills one goods cell from a Shop table row, keeps its price and purchase limit current, and
 * decides what a press on it does. Init has to store a row first; until then presses, purchase
 * events and key changes do nothing. While the goods stay on sale, later purchases and key changes
 * pass through RefreshOwnPrice, which chooses the price, and RefreshPrice, which stores and draws
 * it. The discount component on the same cell reads that stored price, so it is redrawn after each
 * price change. The row is only pointed to, so the configuration holding it must outlive its use
 * here.
 */
#include "commerce/panels/ShopGoods.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "commerce/ChestHelper.h"
#include "commerce/PaymentSystem.h"
#include "commerce/PurchaseRules.h"
#include "commerce/panels/ShopParts.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "pvp/NoticeSystem.h"

using namespace shopparts;

namespace shopparts {

// The cell and the confirm dialog both ask this, so they agree on when one key stands in for the
// price. Goods 5 with no key held give an empty name and keep their table price; with one or more
// keys they give "Key2".
std::string KeySprite(int32_t goodsId) {
    if (goodsId == kKeyGoods && Held(static_cast<int32_t>(ItemId::Key)) >= 1) return "Key2";
    if (goodsId == kHeroKeyGoods && Held(static_cast<int32_t>(ItemId::HeroKey)) >= 1) return "Key1";
    return {};
}

}  // namespace shopparts

namespace {

const std::string& StoreIdOf(const table::ShopDefine& row) {
    return engine::SystemInfo::Current().platform == engine::RuntimePlatform::IPhonePlayer ? row.IosId : row.ProductId;
}

// Without a loaded player the answer is false, so the cell shows the first-purchase marker in that
// case.
bool AlreadyBought(const std::string& productId) {
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player) return false;
    const auto& bought = player->AlreadyBuyProductIdList;
    return std::find(bought.begin(), bought.end(), productId) != bought.end();
}

}  // namespace

void ShopGoods::Build(engine::UINode& cell, bool limitText) {
    BuildParts(cell, limitText);
    cell.Add<ShopGoods>();
    cell.Add<ShopGoodsDiscount>();
}

void ChestShopGoods::Build(engine::UINode& cell) {
    BuildParts(cell, true);
    cell.Add<ChestShopGoods>();
    cell.Add<ShopGoodsDiscount>();
}

void ShopGoods::BuildParts(engine::UINode& cell, bool limitText) {
    cell.Size(240, 320);
    cell.Text("Name").Size(220, 40).Pos(0, 130).Raycast(false);
    cell.Image("Icon").Size(140, 140).Pos(0, 40).Raycast(false);
    cell.Text("Info").Size(220, 30).Pos(0, -40).Raycast(false);
    cell.Text("Count").Size(100, 30).Pos(60, -10).Raycast(false);
    cell.Image("God").Size(40, 40).Pos(-80, 100).Raycast(false);
    cell.Image("Double").Size(60, 40).Pos(80, 100).Raycast(false);
    cell.Image("New").Size(40, 40).Pos(-80, 60).Raycast(false);
    cell.Text("Score").Size(220, 30).Pos(0, -70).Raycast(false);
    if (limitText) cell.Text("Limit").Size(220, 30).Pos(0, -100).Raycast(false);
    engine::UINode before = cell.Child("Before").Size(220, 30).Pos(0, -105);
    before.Image("Icon").Size(28, 28).Pos(-70, 0).Raycast(false);
    before.Text("Value").Size(80, 28).Pos(0, 0).Raycast(false);
    before.Text("Discount").Size(60, 28).Pos(80, 0).Raycast(false);
    engine::UINode price = cell.Child("Price").Size(220, 40).Pos(0, -135);
    price.Image("Icon").Size(36, 36).Pos(-50, 0).Raycast(false);
    price.Text("Value").Size(120, 36).Pos(20, 0).Raycast(false);
    // Occupies the same place as Price, so Init and CheckLimit show one of the two and hide the
    // other.
    cell.Image("SoldOut").Size(200, 60).Pos(0, -135).Raycast(false).Active(false);
    // Covers the whole cell but takes no raycasts, so a press on locked goods still reaches
    // BuyButton and OnClickBuy can name the level needed.
    engine::UINode locked = cell.Image("Locked").Size(240, 320).Raycast(false);
    locked.Text("Condition").Size(220, 40).Raycast(false);
    locked.Active(false);
    cell.Button("BuyButton").Size(240, 320);
}

void ShopGoods::Awake() {
    if (BuyButton) BuyButton->onClick.AddListener([this] { OnClickBuy(); }, Life());
}

// Both flags are cleared before the null check because a cell can be given another row, and must
// not keep the previous row's sold-out or locked state.
void ShopGoods::Init(const table::ShopDefine* row, BuyAction action) {
    buyAction = std::move(action);
    goodsDefine = row;
    soldOut = false;
    locked = false;
    if (!row) return;
    SetText(NameText.get(), Corvane::UILocalize::Get(row->Name));
    SetText(InfoText.get(), Corvane::UILocalize::Get(row->Desc));
    ShowSprite(Icon.get(), row->Icon);
    SetShown(SoldOutGo.get(), false);
    SetShown(PriceGo.get(), true);

    const bool scoring = NoticeSystem::Instance && GameTime::GameSystemTime() < NoticeSystem::Instance->EndTime;
    SetShown(Text_GetScore.get(), scoring);
    if (scoring) SetText(Text_GetScore.get(), Corvane::UILocalize::Get("UI_IntegralGet", row->Cumulative));

    SetShown(Obj_God.get(), std::find(row->Items.begin(), row->Items.end(), 6203) != row->Items.end());

    if (ItemCountText) {
        // The second entry of Items is read as the count, hence the size check: Items of {id, 10}
        // shows "X10", while a single entry hides the text.
        const bool counted = row->Items.size() > 1;
        SetShown(ItemCountText.get(), counted);
        if (counted) SetText(ItemCountText.get(), "X" + std::to_string(row->Items[1]));
    }

    if (LockedGo) {
        const int64_t level = accessors::MuseumLevel();
        // The required level itself unlocks: with ArenaLevel 5, level 4 is locked and level 5 is
        // open.
        locked = level < row->ArenaLevel;
        SetShown(LockedGo.get(), locked);
        if (locked) SetText(UnlockConditionText.get(), Corvane::UILocalize::Get("UI_EverydayUnlock", row->ArenaLevel));
    }

    if (!CheckLimit()) {
        ShowDiscount();
        return;
    }
    RefreshOwnPrice();
    // Reached only by goods that can still be bought, since a sold-out row has returned above. The
    // event reports purchases of other goods too, so the handler compares ids.
    if (PlayerSystem::Instance)
        m_purchased =
            PlayerSystem::Instance->on_goods_purched.Subscribe([this](int32_t id) { OnGoodsPurchased(id); }, Life());
}

// A cell built without the limit text answers true at once and so never becomes sold out here.
// Otherwise the text is hidden first and shown again only for a row whose limit is to be
// displayed, for example "2/5" after two purchases of five. Reaching the limit replaces both text
// and price with the sold-out picture and sets the flag OnClickBuy tests.
bool ShopGoods::CheckLimit() {
    if (!LimitCountText) return true;
    SetShown(LimitCountText.get(), false);
    if (!goodsDefine || !commerce::GoodsShowLimit(goodsDefine->LimitCount)) return true;
    const int32_t bought = PlayerSystem::Instance ? PlayerSystem::Instance->GetPurchasedCount(goodsDefine->id) : 0;
    SetText(LimitCountText.get(),
            Corvane::UILocalize::Get("UI_LimitBuy", base::Format("{0}/{1}", bought, goodsDefine->LimitCount)));
    SetShown(LimitCountText.get(), true);
    if (!commerce::GoodsSoldOut(bought, goodsDefine->LimitCount)) return true;
    SetShown(LimitCountText.get(), false);
    soldOut = true;
    SetShown(SoldOutGo.get(), true);
    SetShown(PriceGo.get(), false);
    return false;
}

void ShopGoods::OnGoodsPurchased(int32_t goodsId) {
    if (!goodsDefine || goodsId != goodsDefine->id) return;
    if (!CheckLimit()) {
        ShowDiscount();
        return;
    }
    RefreshOwnPrice();
}

// Worker goods take their currency and amount from the item system; when it is absent or gives no
// price, they fall through to the table price like other goods.
void ShopGoods::RefreshOwnPrice() {
    if (!goodsDefine) return;
    if (goodsDefine->GoodsType == table::GoodsType::WorkerGoods && ItemSystem::Instance) {
        if (const std::optional<ItemModel> price = ItemSystem::Instance->GetWorkerPrice()) {
            RefreshPrice(price->m_id, price->m_count);
            return;
        }
    }
    RefreshPrice(goodsDefine->PriceType, goodsDefine->PriceValue);
}

void ShopGoods::RefreshPrice(int32_t type, int32_t value) {
    // The stored pair stays the real price even when a key is drawn below, so the discount is
    // worked out from the price and not from the "1" of the key.
    priceType = type;
    priceValue = value;
    if (!goodsDefine) return;
    SetShown(Obj_Double.get(), !AlreadyBought(StoreIdOf(*goodsDefine)));
    // Real-money goods show the payment system's local price as plain text, with no currency icon,
    // and leave before the key override.
    if (type == static_cast<int32_t>(ItemId::RMB)) {
        SetShown(CostTypeAfter.get(), false);
        SetText(CostValueAfter.get(), PaymentSystem::Instance
                                          ? PaymentSystem::Instance->GetLocalPriceByProducId(goodsDefine->ProductId)
                                          : std::string());
        ShowDiscount();
        return;
    }
    SetShown(CostTypeAfter.get(), true);
    ShowItemIcon(CostTypeAfter.get(), type);
    SetText(CostValueAfter.get(), std::to_string(value));
    SetShown(Obj_New.get(), false);
    // The ordinary price is drawn first and the key laid over it. When the last key is spent, the
    // next refresh finds no key sprite and the ordinary price stays.
    if (const std::string key = KeySprite(goodsDefine->id); !key.empty()) {
        ShowSprite(CostTypeAfter.get(), key);
        SetText(CostValueAfter.get(), "1");
        SetShown(Obj_New.get(), true);
    }
    ShowDiscount();
}

void ShopGoods::ShowDiscount() {
    if (auto* discount = GetComponent<ShopGoodsDiscount>()) discount->Show(*this);
}

// Sold out is tested before locked, so goods that are both report sold out. The payment route is
// chosen by the row's ShowGroup, not by its currency.
void ShopGoods::OnClickBuy() {
    if (!goodsDefine) return;
    if (soldOut) {
        TipsRedText(Corvane::UILocalize::Get("Shop_Goods4"));
        return;
    }
    if (locked) {
        TipsRedText(Corvane::UILocalize::Get("UI_EverydayUnlock", goodsDefine->ArenaLevel));
        return;
    }
    if (goodsDefine->ShowGroup == kRealMoneyGroup) {
        PaymentSystem::PayFor(*this, goodsDefine->ProductId, &ShopGoods::OnPayed);
        return;
    }
    if (buyAction) buyAction(*this);
}

// A failed payment leaves the cell as it was. A doubled reply hides the bonus marker directly,
// without waiting for a price refresh.
void ShopGoods::OnPayed(const SprotoType::PayProduct::response& reply) {
    if (reply.code() != 0) return;
    if (engine::GameObject* host = gameObject()) PaymentSystem::ShowPurchaseReward(*host, reply, reply.is_double());
    if (reply.is_double()) {
        base::LogInfo("首冲翻倍true");
        SetShown(Obj_Double.get(), false);
    } else {
        base::LogInfo("首冲翻倍fase");
    }
}

// Enabling can come before the cell has a row; Show then returns without touching the parts.
void ShopGoodsDiscount::OnEnable() {
    if (auto* goods = GetComponent<ShopGoods>()) Show(*goods);
}

void ShopGoodsDiscount::Show(const ShopGoods& goods) {
    const table::ShopDefine* row = goods.goodsDefine;
    if (!row) return;
    if (row->Discount == 100 || row->Discount <= 0) {
        SetShown(CostBefore.get(), false);
        return;
    }
    SetShown(CostBefore.get(), true);
    ShowItemIcon(CostTypeBefore.get(), goods.priceType);
    // Widened to 64 bits before multiplying, because prices above 21474836 times 100 would
    // overflow 32 bits. The division drops the fraction: 50 at a Discount of 70 shows 71.
    SetText(CostValueBefore.get(), std::to_string(static_cast<int64_t>(goods.priceValue) * 100 / row->Discount));
    SetText(CostDiscount.get(), std::to_string(row->Discount) + "%");
}

void ShopGoods::OnKeysChanged() {
    // Sold-out goods are skipped because their price is hidden.
    if (goodsDefine && !soldOut) RefreshOwnPrice();
}
