/*
 * Shows one goods row for confirmation and starts its purchase. Open passes the row from the
 * panel's arguments to Init, which stores it for OnClickConfirm. Confirming then goes one of three
 * ways: the payment system, an order through the item system, or a refusal when the player cannot
 * pay. The dialog closes after each of these except the plain refusal, which leaves it open.
 */
#include "commerce/panels/ShopGoodsInfo.h"

#include <memory>
#include <string>

#include "commerce/ChestHelper.h"
#include "commerce/PaymentSystem.h"
#include "commerce/ShopToggle.h"
#include "commerce/panels/ShopController.h"
#include "commerce/panels/ShopGoods.h"
#include "commerce/panels/ShopParts.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/ItemSystem.h"

using namespace shopparts;

// The names given here are the paths the header's slots look up, such as "Price/Icon", so a rename
// has to be made in both places.
void ShopGoodsInfo::Build(engine::UINode& root) {
    root.Image("Bg").Size(800, 560).Tint({0, 0, 0, 0.8f});
    root.Text("Name").Size(600, 50).Pos(0, 230).Raycast(false);
    root.Image("Icon").Size(300, 200).Pos(0, 100).Raycast(false);
    root.Text("Desc").Size(700, 100).Pos(0, -40).Raycast(false);
    engine::UINode price = root.Child("Price").Size(300, 60).Pos(0, -130);
    price.Image("Icon").Size(50, 50).Pos(-60, 0).Raycast(false);
    price.Text("Value").Size(150, 50).Pos(40, 0).Raycast(false);
    root.Button("CancelButton", "btn_blue", "Common_Button_No").Size(220, 90).Pos(-150, -220);
    root.Button("ConfirmButton", "btn_yellow", "Common_Button_Yes").Size(220, 90).Pos(150, -220);
}

void ShopGoodsInfo::Awake() {
    if (GoodsInfoCancelButton) GoodsInfoCancelButton->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (GoodsInfoConfirmButton) GoodsInfoConfirmButton->onClick.AddListener([this] { OnClickConfirm(); }, Life());
}

void ShopGoodsInfo::Open() {
    UIController::Open();
    Init(args.row);
}

// A null row stores id 0 and leaves the widgets untouched; OnClickConfirm then does nothing.
void ShopGoodsInfo::Init(const table::ShopDefine* row) {
    goodsDef = row;
    goodsID = row ? row->id : 0;
    if (!row) return;
    SetText(GoodsInfoName.get(), Corvane::UILocalize::Get(row->Name));
    ShowSprite(GoodsInfoIcon.get(), row->Background);
    SetText(GoodsDesc.get(), Corvane::UILocalize::Get(row->Desc));
    SetShown(GoodsDesc.get(), true);
    if (row->PriceType == static_cast<int32_t>(ItemId::RMB)) {
        SetShown(GoodsInfoPriceType.get(), false);
        SetText(GoodsInfoPriceValue.get(), PaymentSystem::Instance
                                               ? PaymentSystem::Instance->GetLocalPriceByProducId(row->ProductId)
                                               : std::string());
        return;
    }
    SetShown(GoodsInfoPriceType.get(), true);
    ShowItemIcon(GoodsInfoPriceType.get(), row->PriceType);
    SetText(GoodsInfoPriceValue.get(), std::to_string(row->PriceValue));
    // Drawn over the table price, so it stays in place when no key applies.
    if (const std::string key = KeySprite(row->id); !key.empty()) {
        ShowSprite(GoodsInfoPriceType.get(), key);
        SetText(GoodsInfoPriceValue.get(), "1");
    }
}

void ShopGoodsInfo::OnClickConfirm() {
    const table::ShopDefine* row = goodsDef;
    if (!row) return;
    if (row->PriceType == static_cast<int32_t>(ItemId::RMB)) {
        PaymentSystem::PayFor(*this, row->ProductId, &ShopGoodsInfo::OnPayed);
        UIManager::Close(this);
        return;
    }
    const bool summon = row->id == kKeyGoods || row->id == kHeroKeyGoods;
    // Summon goods skip this check because a held key can pay for them even when the player lacks
    // the listed price. For the rest, only a shortage of crystals offers a way to get more.
    if (!summon && ItemSystem::Instance && !ItemSystem::Instance->EnoughItem(row->PriceType, row->PriceValue)) {
        if (row->PriceType != static_cast<int32_t>(ItemId::Crystal)) {
            TipsRedText(Corvane::UILocalize::Get("Buy_Error_Code_1"));
            return;
        }
        // Copied out so that the dialog's callback holds its own value: this panel is closed
        // below, before the player can answer, and the callback must not read its arguments.
        const std::optional<UIPanel> back = args.back;
        WinTwoButtonArgs dialog;
        dialog.type = 1;
        dialog.info = "Common_Need_Crystal";
        dialog.ok = [back] { ShopController::OpenCrystalTab(back); };
        UIManager::Open<WinTwoButtonController>(std::move(dialog));
        UIManager::Close(this);
        return;
    }
    if (ItemSystem::Instance) ItemSystem::Instance->CSBuyGoods(goodsID);
    UIManager::Close(this);
}

// Called with the payment's outcome after the dialog was told to close, so the host object is
// checked before a reward is shown on it. A non-zero code shows nothing.
void ShopGoodsInfo::OnPayed(const SprotoType::PayProduct::response& reply) {
    if (reply.code() != 0) return;
    if (engine::GameObject* host = gameObject()) PaymentSystem::ShowPurchaseReward(*host, reply, false);
}
