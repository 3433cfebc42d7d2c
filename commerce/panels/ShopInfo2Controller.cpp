/*
 * Fills the item-for-item confirm dialog from its arguments each time it opens. Open draws the
 * item and the price, then binds the buy button to that opening's purchase. The panel does no
 * check of its own on whether the player can pay; that is left to the action it was given.
 */
#include "commerce/panels/ShopInfo2Controller.h"

#include <utility>

#include "config/Config.h"
#include "core/UILocalize.h"
#include "core/ui/ItemPicture.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

void ShopInfo2Controller::Build(engine::UINode& root) {
    root.Image("Bg").Size(800, 520).Tint({0, 0, 0, 0.8f});
    engine::UINode item = root.Image("Item").Size(120, 120).Pos(0, 140);
    item.Text("Count").Size(120, 30).Pos(0, -45).Raycast(false);
    item.Add<ItemIcon>();
    root.Text("Info").Size(700, 120).Pos(0, 0).Raycast(false);
    engine::UINode price = root.Child("Price").Size(300, 60).Pos(0, -110);
    price.Image("Icon").Size(50, 50).Pos(-60, 0).Raycast(false);
    price.Text("Count").Size(150, 50).Pos(40, 0).Raycast(false);
    root.Button("ButtonBuy", "btn_yellow", "Common_Button_Yes").Size(240, 90).Pos(0, -200);
}

void ShopInfo2Controller::Open() {
    ArgsPanel::Open();
    if (itemIcon) itemIcon->UpdateIcon(args.itemType, args.itemCount);
    const table::ItemDefine* sold = ItemRowOf(args.itemType);
    // An item type without a row gives an empty description, and a currency without one gives no
    // picture; the amounts are still shown.
    if (itemInfoText) itemInfoText->SetText(sold ? Corvane::UILocalize::Get(sold->Desc) : std::string());
    const table::ItemDefine* currency = ItemRowOf(args.priceType);
    if (priceImage && UIManager::Instance)
        priceImage->SetSprite(currency ? UIManager::Instance->GetSprite(currency->Icon) : nullptr);
    if (priceText) priceText->SetText(std::to_string(args.priceCount));
    if (!buyBtn) return;
    buyBtn->onClick.RemoveAllListeners();
    buyBtn->onClick.AddListener(
        [this, buy = args.buyAction] {
            if (buy) buy();
            UIManager::Close(this);
        },
        Life());
}
