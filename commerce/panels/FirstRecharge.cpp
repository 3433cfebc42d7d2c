/*
 * Shows the first-purchase offers as bars and takes each one from its price to payment and reward.
 * FirstRechargeBar::Init fills a bar from a shop row and remembers the row and the owner, on which
 * the later steps depend. A click starts the payment; OnPayed then records the bought row on the
 * player, shows the reward and calls the owner's ButtonGray, which passes the greying on to each
 * bar under its parent node.
 */
#include "commerce/panels/FirstRecharge.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/ChestHelper.h"
#include "commerce/PaymentSystem.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "protocol/meta/shop.h"

namespace {

// The one PriceType for which Init looks up a price. A row with another type is logged, and the
// price text is left untouched.
constexpr int32_t kRealMoney = 4;

using accessors::LoadedPlayer;

}  // namespace

// ---- a bar ------------------------------------------------------------------------------------

void FirstRechargeBar::Build(engine::UINode& bar) {
    bar.Size(900, 160);
    bar.Text("Name").Size(300, 30).Pos(-280, 50).Raycast(false);
    engine::UINode list = bar.Child("Items").Size(500, 90).Pos(-150, -20);
    auto* line = list.Add<engine::HorizontalLayoutGroup>();
    line->spacing = 8;
    line->childForceExpandWidth = false;
    line->childForceExpandHeight = false;
    engine::UINode icon = list.Image("ItemIcon").Size(80, 80).Active(false);
    icon.Text("Count").Size(80, 24).Pos(0, -30).Raycast(false);
    icon.Add<ItemIcon>();
    bar.Button("ButtonBuy", "btn_yellow").Size(200, 70).Pos(330, -20).Text("Price").Size(190, 60).Raycast(false);
    engine::UINode discount = bar.Image("Discount", "badge").Size(120, 60).Pos(330, 50);
    discount.Text("Text").Size(110, 30).Pos(0, 10).Raycast(false);
    discount.Text("BeforePrice").Size(110, 24).Pos(0, -15).Raycast(false);
    bar.Add<FirstRechargeBar>();
}

void FirstRechargeBar::Awake() {
    if (BuyButton) BuyButton->onClick.AddListener([this] { OnClickBuy(); }, Life());
}

// Can be called again for another row, since the item list is cleared first. The row and the owner
// are kept as bare pointers and must outlive their use by the bar. A null row stops here, and
// OnClickBuy then does nothing. Item values {101, 2, 205, 1, 7} give two items: 101 twice and 205
// once.
void FirstRechargeBar::Init(FirstRecharge* owner, const table::ShopDefine* goods) {
    items.clear();
    playerModel = LoadedPlayer();
    firstRecharge = owner;
    goodsDefine = goods;
    if (!goods) return;
    if (Name) Name->SetText(Corvane::UILocalize::Get(goods->Name));
    // (id, count) pairs; an odd last value is no item.
    for (size_t i = 0; i + 1 < goods->Items.size(); i += 2) items.emplace_back(goods->Items[i], goods->Items[i + 1]);
    if (ItemIcon_) {
        UIManager::ClonePrefab(ItemIcon_->gameObject(), static_cast<int32_t>(items.size()));
        engine::Transform* parent = ItemIcon_->transform()->parent();
        // The cells are read back from the parent by index, so the n-th child shows the n-th item.
        // The childCount bound covers a parent with fewer cells than items.
        for (size_t i = 0; parent && i < items.size() && static_cast<int32_t>(i) < parent->childCount(); ++i)
            if (auto* icon = parent->GetChild(static_cast<int32_t>(i))->gameObject()->GetComponent<ItemIcon>())
                icon->UpdateIcon(items[i]);
    }
    std::string price;
    if (goods->PriceType == kRealMoney) {
        // The price is ready-made local text from the payment system, looked up by product id;
        // without that system it stays empty.
        price = PaymentSystem::Instance ? PaymentSystem::Instance->GetLocalPriceByProducId(goods->ProductId) : "";
        if (Price) Price->SetText(price);
    } else {
        base::LogError("first recharge pay not rmb");
    }
    if (!DiscountGo) return;
    // 100 means the full price, so the badge is hidden. A value of 80 shows the badge with "80%".
    if (goods->Discount == 100) {
        DiscountGo->SetActive(false);
        return;
    }
    DiscountGo->SetActive(true);
    if (DiscountText) DiscountText->SetText(base::Format("{0}%", goods->Discount));
    // The earlier price is not stored in the row; it is worked out from the price text and the
    // discount.
    if (BeforePriceText) BeforePriceText->SetText(Common::PayDiscount(price, goods->Discount));
}

void FirstRechargeBar::OnClickBuy() {
    const PlayerModel* player = LoadedPlayer();
    // The purchase is checked at the click, because ButtonGray only works on the button's image.
    // Once the player has paid for a first recharge, the buttons of all bars do nothing.
    if (!goodsDefine || (player && player->payedFirstRecharge())) return;
    PaymentSystem::PayFor(*this, goodsDefine->ProductId, &FirstRechargeBar::OnPayed);
}

void FirstRechargeBar::OnPayed(const SprotoType::PayProduct::response& msg) {
    // Any code but 0 leaves the player and the bars as they were, so the offer can be tried again.
    if (msg.code() != 0) return;
    const table::Config* config = ResManager::Config.get();
    // The row is looked up by the product id in the reply, not taken from goodsDefine, so what is
    // recorded follows what was paid for.
    const table::ShopDefine* bought = nullptr;
    if (config)
        for (const table::ShopDefine& row : config->Shop)
            if (row.ProductId == msg.product_id()) {
                // The first row with the product id wins if several share it.
                bought = &row;
                break;
            }
    PlayerModel* player = LoadedPlayer();
    if (!bought || !player) {
        // A product no shop row sells records no offer as bought.
        base::LogError("first recharge: no shop row sells \"" + msg.product_id() + "\"; nothing recorded");
        return;
    }
    // Stores the shop row's id, not the product id.
    player->m_first_recharge_id = bought->id;
    if (engine::GameObject* host = gameObject()) PaymentSystem::ShowPurchaseReward(*host, msg, false);
    // Goes through the owner, as buying one offer closes the others too. A bar set up without an
    // owner skips this step.
    if (firstRecharge) firstRecharge->ButtonGray();
}

void FirstRechargeBar::ButtonGray() {
    if (!BuyButton || !UIManager::Instance) return;
    if (auto* image = BuyButton->gameObject()->GetComponent<engine::Image>()) UIManager::Instance->GrayTo(image);
}

// ---- the owner --------------------------------------------------------------------------------

void FirstRecharge::Build(engine::UINode& root) {
    root.Size(1000, 640);
    engine::UINode bars = root.Child("Bars").Size(960, 560);
    auto* column = bars.Add<engine::VerticalLayoutGroup>();
    column->childControlHeight = false;
    column->childControlWidth = false;
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    // The template starts inactive, so it is not seen as an offer of its own.
    engine::UINode bar = bars.Child("FirstRechargeBar").Active(false);
    FirstRechargeBar::Build(bar);
    root.Toggle("ToggleFirstRecharge").Size(200, 60).Pos(-400, 300);
    engine::UINode toggles = root.Child("Toggles").Size(400, 60).Pos(0, 300);
    toggles.Add<engine::ToggleGroup>();
    toggles.Toggle("AnyToggle").Size(180, 60);
    root.Add<FirstRecharge>();
}

void FirstRecharge::Init() {
    const PlayerModel* player = LoadedPlayer();
    if (!ToggleFirstRecharge) return;
    ToggleFirstRecharge->gameObject()->SetActive(!(player && player->payedFirstRecharge()));
    // Hidden either way, as the offers' tab always ended.
    ToggleFirstRecharge->gameObject()->SetActive(false);
}

void FirstRecharge::ButtonGray() {
    if (!RechargeBarParent) return;
    // Goes through the direct children only, so a bar placed deeper or elsewhere is not greyed.
    // Children without a bar component are passed over.
    for (int32_t i = 0; i < RechargeBarParent->childCount(); ++i)
        if (auto* bar = RechargeBarParent->GetChild(i)->gameObject()->GetComponent<FirstRechargeBar>())
            bar->ButtonGray();
}
