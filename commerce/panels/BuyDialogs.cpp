/*
 * Lets the player trade crystals for silver or for energy, in two dialogs that share one
 * confirmation step. A click works out the current price from the common row and the player model,
 * the confirmation checks the purse, and only then does the purchase run. The two differ in who
 * moves first: the silver purchase just sends a request, while the energy purchase changes the
 * local items and then sends one. Drawing and clicking do nothing until both the configuration and
 * the player are loaded.
 */
#include "commerce/panels/BuyDialogs.h"

#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/panels/AdsButton.h"
#include "commerce/panels/ShopController.h"
#include "commerce/panels/ShopParts.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "services/AppsFlyerHandle.h"

namespace {

constexpr float kNeedCrystalDelay = 0.3f;
constexpr int32_t kCrystal = static_cast<int32_t>(ItemId::Crystal);

using accessors::LoadedPlayer;
const table::CommonDefine* CommonRow() { return ResManager::Config ? ResManager::Config->GetCommon() : nullptr; }
int32_t Size(const std::vector<int32_t>& list) { return static_cast<int32_t>(list.size()); }

using shopparts::SetShown;
using shopparts::SetText;

}  // namespace

// ---- the shared confirmation --------------------------------------------------------------------

void CrystalExchangeDialog::Confirm(const std::string& title, const std::string& info, int32_t price,
                                    std::function<void()> buy) {
    // The purse is checked when OK is pressed, not when the dialog opens, because the crystals may
    // change in between. Holding exactly the price is enough: 50 held against a price of 50 buys,
    // 49 leads to the need-crystal dialog.
    WinTwoButtonArgs dialog;
    dialog.type = 4;
    dialog.title = title;
    dialog.info = info;
    dialog.item = ItemModel(kCrystal, price);
    // The callback is kept by another dialog and may run after this panel is gone. The Ref is
    // asked again at the press, and without an owner neither the purchase nor the need-crystal
    // dialog happens.
    engine::Ref<CrystalExchangeDialog> self(this);
    dialog.ok = [self, price, buy = std::move(buy)] {
        CrystalExchangeDialog* owner = self.Get();
        if (!owner) return;
        if (shopparts::Held(kCrystal) < price)
            owner->NeedCrystalLater();
        else
            buy();
    };
    UIManager::Open<WinTwoButtonController>(std::move(dialog));
}

void CrystalExchangeDialog::NeedCrystalLater() { StartCoroutine(NeedCrystal()); }

// Runs as a coroutine of this panel, so the wait does not block the OK handler that started it.
engine::Routine CrystalExchangeDialog::NeedCrystal() {
    co_await engine::WaitForSeconds(kNeedCrystalDelay);
    WinTwoButtonArgs dialog;
    dialog.type = 1;
    dialog.info = "Common_Need_Crystal";
    dialog.ok = [] { ShopController::OpenCrystalTab(std::nullopt); };
    UIManager::Open<WinTwoButtonController>(std::move(dialog));
}

void CrystalExchangeDialog::ReportPurchase(const std::string& event, int32_t price) {
    // Outside channels 8 to 11, or without the handle, the call does nothing, so callers need no
    // check of their own.
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    if (channel >= 8 && channel <= 11 && AppsFlyerHandle::Instance)
        AppsFlyerHandle::Instance->AddAppsflyEvent(event, {{"costCrystal", std::to_string(price)}});
}

// ---- gem stones ---------------------------------------------------------------------------------

void WinBuyCoinController::Build(engine::UINode& root) {
    // The names given here must match the paths of the Slot members in the header; a renamed node
    // leaves its slot without a target. Each chained call works on the node made last, so the
    // second Size after Text("Num") sizes the number and not "Crystal".
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    root.Text("Info").Size(500, 40).Pos(0, 120).Raycast(false);
    root.Image("Icon").Size(80, 80).Pos(-120, 30);
    root.Child("Crystal").Size(200, 60).Pos(60, 30).Text("Num").Size(200, 50).Raycast(false);
    root.Text("RemainCount").Size(500, 36).Pos(0, -50).Raycast(false);
    root.Button("ButtonBuy", "btn_yellow", "UI_CoinPay").Size(200, 70).Pos(120, -140);
    root.Button("ButtonCancel", "btn_blue", "Common_Button_No").Size(200, 70).Pos(-120, -140);
    root.Add<WinBuyCoinController>();
}

void WinBuyCoinController::Awake() {
    if (Button_Cancel) Button_Cancel->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (Button_Buy) Button_Buy->onClick.AddListener([this] { OnClickBuy(); }, Life());
}

void WinBuyCoinController::Open() {
    UIController::Open();
    UpdateShow();
}

void WinBuyCoinController::Close() { UIController::Close(); }

void WinBuyCoinController::UpdateShow() {
    const table::CommonDefine* common = CommonRow();
    const PlayerModel* player = LoadedPlayer();
    if (!common || !player) return;
    // The count of purchases already made is also the position of the next offer, so the first
    // purchase uses position 0.
    const int32_t n = player->BuyCoinCount;
    // Both lists must reach n: a shorter price list counts as no offer left.
    const std::optional<table::CommonRules::SilverOffer> offer = table::CommonRules::SilverPurchase(*common, n);
    SetShown(Text_Info.get(), offer.has_value());
    SetShown(Image_Icon.get(), offer.has_value());
    SetShown(Text_Num.get(), offer.has_value());
    if (CrystalGo) CrystalGo->SetActive(offer.has_value());
    // Graying changes only the look. The button still takes clicks, and OnClickBuy answers them
    // with the red tip when no offer is left.
    XUtility::SetGray(Button_Buy ? Button_Buy->gameObject()->GetComponent<engine::Image>() : nullptr,
                      !offer.has_value());
    if (offer) {
        SetText(Text_Info.get(), Corvane::UILocalize::Get("UI_CoinPay_Number", offer->silver));
        shopparts::ShowItemIcon(Image_Icon.get(), kCrystal);
        SetText(Text_Num.get(), std::to_string(offer->crystals));
    }
    // Clamped because the count may exceed the list after a configuration change: 5 entries and 3
    // purchases show 2 left, 5 entries and 7 purchases show 0 rather than -2.
    const int32_t left = std::max(Size(common->CrystalGetSilverUseCrystal) - n, 0);
    SetText(Text_RemainCount.get(), Corvane::UILocalize::Get("UI_CoinPay_Limit", left));
}

void WinBuyCoinController::OnClickBuy() {
    const table::CommonDefine* common = CommonRow();
    const PlayerModel* player = LoadedPlayer();
    if (!common || !player) return;
    // Worked out afresh instead of reusing what UpdateShow drew, since the purchase count may have
    // moved since then.
    const std::optional<table::CommonRules::SilverOffer> offer =
        table::CommonRules::SilverPurchase(*common, player->BuyCoinCount);
    if (!offer) {
        playersystem::TipsRed(table::CommonRules::kSilverPurchaseEmpty);
        return;
    }
    // Copied by value so that the dialog, the purse check and the report all use the same figure.
    // The callback needs no pointer to this panel, because ReportPurchase is static.
    const int32_t price = offer->crystals;
    Confirm("UI_CoinPay", "UI_CoinPay_Info", price, [price] {
        // Nothing is charged before the server's reply.
        if (PlayerSystem::Instance) PlayerSystem::Instance->CS_CrystalBuyCoin();
        ReportPurchase("af_purchase_silver", price);
    });
}

// ---- energy -------------------------------------------------------------------------------------

void WinBuyEnergyController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    root.Text("BuyTimeLeft").Size(500, 40).Pos(0, 150).Raycast(false);
    root.Text("CrystalEnergy").Size(200, 40).Pos(-150, 60).Raycast(false);
    root.Text("AdsEnergy").Size(200, 40).Pos(150, 60).Raycast(false);
    // The price text ignores raycasts so that a tap on it reaches the button beneath.
    root.Button("ButtonBuy", "btn_yellow").Size(200, 70).Pos(-150, -60).Text("Price").Size(180, 60).Raycast(false);
    root.Button("ButtonAds", "btn_green")
        .Size(200, 70)
        .Pos(150, -60)
        .Image("Obj_Ads", "icon_ads")
        .Size(40, 40)
        .Pos(80, 30);
    root.Button("ButtonClose", "btn_close").Size(70, 70).Pos(300, 200);
    AdsButton::Build(root);
    root.Add<WinBuyEnergyController>();
}

void WinBuyEnergyController::Awake() {
    if (Button_Buy) Button_Buy->onClick.AddListener([this] { OnClickBuy(); }, Life());
    if (Button_Close) Button_Close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
}

void WinBuyEnergyController::Open() {
    UIController::Open();
    const table::CommonDefine* common = CommonRow();
    const PlayerModel* player = LoadedPlayer();
    if (!common || !player) return;
    // Three cases: channels 5 and 7 hand over the advert window and leave the icon as it is; an
    // immediate reward does the same and shows the icon; otherwise the advert offer is removed.
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    if (channel == 5 || channel == 7) {
        InitAdsButton(player->m_ads_start_time, player->m_ads_end_time);
    } else if (common->ADGetRewardImmediately != 0) {
        InitAdsButton(player->m_ads_start_time, player->m_ads_end_time);
        if (Obj_Ads) Obj_Ads->SetActive(true);
    } else if (Button_Ads) {
        Button_Ads->SetInteractable(false);
        Button_Ads->gameObject()->SetActive(false);
        // The AdsButton component sits on the panel itself and not on the button, so hiding the
        // button would not stop it; it has to be switched off separately.
        if (auto* button = gameObject()->GetComponent<AdsButton>()) button->SwitchOff();
    }
    SetBuyTimeLeft(Corvane::UILocalize::Get("UI_LiverPay_Limit", player->m_energy_left_buy_count));
    SetText(Text_CrystalEnergyNum.get(), std::to_string(common->CrystalGetPower));
    SetText(Text_AdsEnergyNum.get(), std::to_string(common->ADGetPower));
    UpdatePrice();
}

void WinBuyEnergyController::Close() { UIController::Close(); }

void WinBuyEnergyController::OnClickEscape() { UIController::OnClickEscape(); }

void WinBuyEnergyController::SetBuyTimeLeft(const std::string& text) { SetText(Text_BuyTimeLeft.get(), text); }

void WinBuyEnergyController::InitAdsButton(int32_t start, int32_t end) {
    adsStart = start;
    adsEnd = end;
    if (auto* button = gameObject()->GetComponent<AdsButton>()) button->InitButtonData(start, end);
}

// Besides handing over the new window, this clears the watching and waiting marks, which
// InitAdsButton leaves alone.
void WinBuyEnergyController::ResetAdsButton(int32_t start, int32_t end) {
    InitAdsButton(start, end);
    if (auto* button = gameObject()->GetComponent<AdsButton>()) {
        button->isWatching = false;
        button->isWaiting = false;
    }
}

std::optional<int32_t> WinBuyEnergyController::Price() const {
    const table::CommonDefine* common = CommonRow();
    const PlayerModel* player = LoadedPlayer();
    if (!common || !player) return std::nullopt;
    // The count runs down while the list runs up. With 4 prices, 4 left reads element 0, 1 left
    // reads element 3, and 5 left would read element -1, which the check below prevents.
    const int32_t left = player->m_energy_left_buy_count;
    const int32_t count = Size(common->CrystalGetPowerUseCrystal);
    if (left < 1) return std::nullopt;
    if (left > count) {
        // The server keeps the count within the list; a value beyond it names no price.
        base::LogError(base::Format("energy purchases left {0} outside 1 to {1}: no purchase offered", left, count));
        return std::nullopt;
    }
    return common->CrystalGetPowerUseCrystal[count - left];
}

void WinBuyEnergyController::UpdatePrice() {
    const std::optional<int32_t> price = Price();
    // Without a price the whole button goes, and its old text stays unseen until a price exists
    // again.
    if (Button_Buy) Button_Buy->gameObject()->SetActive(price.has_value());
    if (price) SetText(Text_Price.get(), std::to_string(*price));
}

void WinBuyEnergyController::OnClickBuy() {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return;
    // Tested before Price(), which returns nothing for several reasons; only a used-up count earns
    // the tip, the others end silently here.
    if (player->m_energy_left_buy_count < 1) {
        playersystem::TipsRed("UI_LiverPay_Empty");
        return;
    }
    const std::optional<int32_t> price = Price();
    if (!price) return;
    // A short purse is answered at once, without a confirmation first. Confirm repeats the check
    // at OK, as crystals may be spent while its dialog is open.
    if (shopparts::Held(kCrystal) < *price) {
        NeedCrystalLater();
        return;
    }
    engine::Ref<WinBuyEnergyController> self(this);
    const int32_t p = *price;
    Confirm("UI_LiverPay", "UI_LiverPay_Info", p, [self, p] {
        if (WinBuyEnergyController* dialog = self.Get()) dialog->OnConfirmed(p);
    });
}

void WinBuyEnergyController::OnConfirmed(int32_t price) {
    const table::CommonDefine* common = CommonRow();
    ItemSystem* items = ItemSystem::Instance;
    // Checked before anything changes, so a missing table or item system leaves crystals, energy
    // and the server request all untouched.
    if (!common || !items) return;
    // Client first: the crystals and the energy change at once; the reply brings the server's
    // energy count over the local one.
    items->UseItem(ItemId::Crystal, price, false);
    items->AddItem(static_cast<int32_t>(ItemId::Energy), common->CrystalGetPower, true);
    ReportPurchase("af_purchase_energy", price);
    if (PlayerSystem::Instance) PlayerSystem::Instance->BuyEnergy();
}
