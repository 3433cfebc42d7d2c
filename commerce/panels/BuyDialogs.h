#pragma once
// The two crystal exchanges: gem stones (WinBuyCoinController, UIPanel::WinBuyCoin) and energy
// (WinBuyEnergyController, UIPanel::WinBuyEnergy). Both read every number from the common row and
// the player model on each drawing, confirm through the two-button dialog and answer a short
// purse with the "Common_Need_Crystal" dialog leading to the shop's crystal tab. The replies are
// the player manager's; it redraws these dialogs through the views they register
// (player/PlayerViews.h) while they live.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/PlayerSystem.h"
#include "player/PlayerViews.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

// What both dialogs share: the confirmation with its crystal price and the short-purse road.
class CrystalExchangeDialog : public UIController {
public:
    CrystalExchangeDialog() = default;
    CrystalExchangeDialog(const CrystalExchangeDialog&) = default;

protected:
    // The type-4 confirmation; its "ok" runs `buy` when the player holds `price` crystals, else
    // the need-crystal dialog after the confirmation has closed.
    void Confirm(const std::string& title, const std::string& info, int32_t price, std::function<void()> buy);
    // The need-crystal dialog, 0.3 s later (the two-button dialog closing first).
    void NeedCrystalLater();
    // The attribution event of a purchase with its crystal price, on the channels that report it.
    static void ReportPurchase(const std::string& event, int32_t price);

private:
    engine::Routine NeedCrystal();
};

class WinBuyCoinController : public CrystalExchangeDialog, public BuyCoinView {
public:
    WinBuyCoinController() = default;
    WinBuyCoinController(const WinBuyCoinController&) = default;

    engine::Slot<engine::Button> Button_Cancel{this, "ButtonCancel"};
    engine::Slot<engine::Button> Button_Buy{this, "ButtonBuy"};
    engine::Slot<engine::Text> Text_Info{this, "Info"};
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Num{this, "Crystal/Num"};
    engine::Slot<engine::Text> Text_RemainCount{this, "RemainCount"};
    engine::Slot<engine::GameObject> CrystalGo{this, "Crystal"};

    void Open() override;
    void Close() override;
    void UpdateShow() override;
    void OnClickBuy();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    OffersView<&PlayerSystem::m_buyCoinViews> m_offersBuyCoin{this, UIPanel::WinBuyCoin};
};

class WinBuyEnergyController : public CrystalExchangeDialog, public BuyEnergyView {
public:
    WinBuyEnergyController() = default;
    WinBuyEnergyController(const WinBuyEnergyController&) = default;

    engine::Slot<engine::Text> Text_BuyTimeLeft{this, "BuyTimeLeft"};
    engine::Slot<engine::Text> Text_CrystalEnergyNum{this, "CrystalEnergy"};
    engine::Slot<engine::Text> Text_AdsEnergyNum{this, "AdsEnergy"};
    engine::Slot<engine::Text> Text_Price{this, "ButtonBuy/Price"};
    engine::Slot<engine::Button> Button_Buy{this, "ButtonBuy"};
    engine::Slot<engine::Button> Button_Ads{this, "ButtonAds"};
    engine::Slot<engine::GameObject> Obj_Ads{this, "ButtonAds/Obj_Ads"};
    engine::Slot<engine::Button> Button_Close{this, "ButtonClose"};
    // The advert window the advert button was given (its own flow is the advert button's).
    int32_t adsStart = 0;
    int32_t adsEnd = 0;

    void Open() override;
    void Close() override;
    void OnClickEscape() override;
    void UpdatePrice() override;
    void SetBuyTimeLeft(const std::string& text) override;
    void ResetAdsButton(int32_t start, int32_t end) override;
    void OnClickBuy();
    // The price of the next purchase: element count - left of CrystalGetPowerUseCrystal; none
    // when no purchase is left or the left count lies outside 1 to the list's length.
    std::optional<int32_t> Price() const;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    OffersView<&PlayerSystem::m_buyEnergyViews> m_offersBuyEnergy{this, UIPanel::WinBuyEnergy};
    void OnConfirmed(int32_t price);
    // The advert window into the advert button (commerce/panels/AdsButton.h).
    void InitAdsButton(int32_t start, int32_t end);
};
