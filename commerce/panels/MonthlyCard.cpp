/*
 * Draws the shop's card cells and the main screen's badge from the player's card dictionary, and
 * carries out buying and collecting. A cell's Init starts with FindRecord, which caches the card
 * row and the record that the small getters then read, so those are meaningful only after it has
 * run. A purchase runs from OnClickBuy through PaymentSystem to OnPayed, which stores the new
 * record, calls the AfterPayed hook and runs Init again. The badge shares no state with the cells
 * and polls the same dictionary. The Build functions create the nodes that the slots look up by
 * path, so a node and its slot must be renamed together.
 */
#include "commerce/panels/MonthlyCard.h"

#include <string>
#include <utility>

#include "commerce/ChestHelper.h"
#include "commerce/PaymentSystem.h"
#include "commerce/PurchaseRules.h"
#include "commerce/ShopToggle.h"
#include "commerce/panels/ShopController.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/EffectWidgets.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "protocol/meta/shop.h"
#include "pvp/NoticeSystem.h"

namespace {

using accessors::LoadedPlayer;

// The helpers down to ImageOf accept null, so a cell whose layout lacks a part still draws the
// rest.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
engine::Image* ImageOf(engine::Component* c) { return c ? c->gameObject()->GetComponent<engine::Image>() : nullptr; }

// The parts both cells lay out: the purchase group with its buy button, the bought group, the
// days-left text.
void BuildCommon(engine::UINode& cell) {
    cell.Size(360, 520);
    engine::UINode before = cell.Child("BeforePurch").Stretch();
    before.Button("BuyButton", "btn_yellow").Size(220, 70).Pos(0, -200).Text("Price").Size(200, 60).Raycast(false);
    cell.Child("AfterReceive").Stretch().Text("Label", "Shop_Card_Bought").Size(300, 40).Pos(0, -200).Raycast(false);
    cell.Text("DaysLeft").Size(300, 40).Pos(0, 200).Raycast(false);
}

}  // namespace

// ---- what both cells share --------------------------------------------------------------------

PlayerModel* MonthlyCardCell::player() const { return LoadedPlayer(); }
bool MonthlyCardCell::Purched() const { return CardState() != commerce::kCardInactive; }
// A card without a record counts as inactive, so it takes the same path as a record in the
// inactive state: the price is shown and buying is allowed.
int64_t MonthlyCardCell::CardState() const { return monthlyCard ? monthlyCard->state() : commerce::kCardInactive; }
int64_t MonthlyCardCell::LeftDay() const { return monthlyCard ? monthlyCard->left_count() : 0; }
int64_t MonthlyCardCell::GetTs() const { return monthlyCard ? monthlyCard->get_ts() : 0; }

void MonthlyCardCell::Awake() {
    if (BuyButton) BuyButton->onClick.AddListener([this] { OnClickBuy(); }, Life());
}

// Null while the config is not loaded or when the card row is unknown; every caller tests for it.
const table::ShopDefine* MonthlyCardCell::Goods() const {
    const table::Config* config = ResManager::Config.get();
    return config && monthlyCardDef ? monthlyCardDef->GoodsDef(*config) : nullptr;
}

// The row is set first because Goods() reads it. The old record is dropped before the lookup, so a
// card no longer in the dictionary does not keep its earlier state. The dictionary is keyed by the
// goods' id, not by MonthlyCardId. True does not mean the card was bought: monthlyCard may still
// be null.
bool MonthlyCardCell::FindRecord() {
    const table::Config* config = ResManager::Config.get();
    monthlyCardDef = config ? config->GetMonthlyCardByID(MonthlyCardId) : nullptr;
    monthlyCard = nullptr;
    const table::ShopDefine* goods = Goods();
    if (!goods) return false;
    const PlayerModel* model = player();
    if (model && model->monthlyCardDict) {
        const auto& cards = *model->monthlyCardDict;
        if (auto it = cards.find(goods->id); it != cards.end()) monthlyCard = it->second;
    }
    return true;
}

void MonthlyCardCell::ShowPrice() {
    const table::ShopDefine* goods = Goods();
    if (PriceText && goods && PaymentSystem::Instance)
        PriceText->SetText(PaymentSystem::Instance->GetLocalPriceByProducId(goods->ProductId));
}

void MonthlyCardCell::OnClickBuy() {
    const table::ShopDefine* goods = Goods();
    // Both the ready and the collected state count as bought, so a running card cannot be bought a
    // second time from here.
    if (!goods || Purched()) return;
    PaymentSystem::PayFor(*this, goods->ProductId, &MonthlyCardCell::OnPayed);
}

void MonthlyCardCell::OnPayed(const SprotoType::PayProduct::response& msg) {
    if (msg.code() != 0) return;
    if (engine::GameObject* host = gameObject()) PaymentSystem::ShowPurchaseReward(*host, msg, false);
    // The order matters: the record goes into the dictionary before AfterPayed and Init, because
    // Init finds the card by reading that dictionary again. The map itself may not exist before
    // the first card, so it is made here.
    if (PlayerModel* model = player()) {
        if (!model->monthlyCardDict) model->monthlyCardDict = std::make_shared<MonthlyCardMap>();
        commerce::PutCard(*model->monthlyCardDict, msg.monthly_card_info());
    }
    AfterPayed();
    Init();
}

// ---- the cell with daily collection -----------------------------------------------------------

void MonthlyCard::Build(engine::UINode& cell) {
    BuildCommon(cell);
    // BeforePurch comes from BuildCommon, which therefore has to run first.
    cell.Find("BeforePurch").Text("GetScore").Size(300, 36).Pos(0, -140).Raycast(false);
    cell.Child("BeforeReceive").Stretch().Text("Label", "Shop_Card_Ready").Size(300, 40).Pos(0, -140).Raycast(false);
    engine::UINode receive = cell.Button("ReceiveButton", "btn_green").Size(220, 70).Pos(0, -120);
    receive.Text("LeftTime").Size(200, 30).Pos(0, -50).Raycast(false);
    engine::UINode list = cell.Child("Items").Size(320, 90).Pos(0, 60);
    auto* line = list.Add<engine::HorizontalLayoutGroup>();
    line->spacing = 8;
    line->childForceExpandWidth = false;
    line->childForceExpandHeight = false;
    // The template for the daily items; it stays hidden until Init has icons cloned from it.
    engine::UINode icon = list.Image("ItemIcon").Size(80, 80).Active(false);
    icon.Text("Count").Size(80, 24).Pos(0, -30).Raycast(false);
    icon.Add<ItemIcon>();
    cell.Add<MonthlyCard>();
}

void MonthlyCard::Awake() {
    // The base hooks up the buy button; without this call only collecting would react.
    MonthlyCardCell::Awake();
    if (ReceiveButton) ReceiveButton->onClick.AddListener([this] { OnClickReceive(); }, Life());
}

void MonthlyCard::Init() {
    // With no row or goods the cell stays as it was last drawn.
    if (!FindRecord()) return;
    const int64_t state = CardState();
    // One state selects one of the three groups, so at most one of them is visible.
    Show(BeforePurch.get(), state == commerce::kCardInactive);
    Show(BeforeReceive.get(), state == commerce::kCardReady);
    Show(AfterReceive.get(), state == commerce::kCardCollected);
    const table::ShopDefine* goods = Goods();
    // Collecting belongs to a bought card only.
    Show(ReceiveButton.get(), Purched());
    if (Purched()) {
        Show(Text_GetScore.get(), false);
        SetText(ShopCardTip5.get(), Corvane::UILocalize::Get("Shop_Card_Tip_5", LeftDay()));
        // DayGet {3, 50, 8, 2} gives the items (3, 50) and (8, 2). Comparing i + 1 with the size
        // also holds for an empty list, where size - 1 would wrap around.
        std::vector<ItemModel> items;
        // (id, count) pairs; an odd last value is no item.
        for (size_t i = 0; i + 1 < monthlyCardDef->DayGet.size(); i += 2)
            items.emplace_back(monthlyCardDef->DayGet[i], monthlyCardDef->DayGet[i + 1]);
        if (ItemIcon_) {
            UIManager::ClonePrefab(ItemIcon_->gameObject(), static_cast<int32_t>(items.size()));
            engine::Transform* parent = ItemParent.get();
            // Bounded by the items and by the children really present, so a clone that was not
            // made costs an icon and not an access past the end.
            for (size_t i = 0; parent && i < items.size() && static_cast<int32_t>(i) < parent->childCount(); ++i)
                if (auto* icon = parent->GetChild(static_cast<int32_t>(i))->gameObject()->GetComponent<ItemIcon>())
                    icon->UpdateIcon(items[i]);
        }
        // A collected card shows the grey button with the countdown on it. The grey is only a
        // look: OnClickReceive makes its own check before it sends anything.
        const bool ready = state == commerce::kCardReady;
        Show(ReceiveLeftTimeText.get(), !ready);
        XUtility::SetGray(ImageOf(ReceiveButton.get()), !ready);
        return;
    }
    ShowPrice();
    // The score hint appears only while the notice runs, that is while the current time is before
    // its EndTime.
    const bool scoring = NoticeSystem::Instance && GameTime::GameSystemTime() < NoticeSystem::Instance->EndTime;
    Show(Text_GetScore.get(), scoring);
    if (scoring && goods) SetText(Text_GetScore.get(), Corvane::UILocalize::Get("UI_IntegralGet", goods->Cumulative));
}

void MonthlyCard::Update() {
    // Only a collected card has something to count down to; the ready and inactive states cost
    // nothing per frame.
    if (!monthlyCard || monthlyCard->state() != commerce::kCardCollected) return;
    const int64_t now = GameTime::GameSystemTime();
    const int64_t left = monthlyCard->get_ts() - now;
    // The clamp keeps an overdue time at 0 and a far one within 32 bits.
    SetText(ReceiveLeftTimeText.get(), Common::TimeShow(static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX))));
    // With get_ts 1000, the time 999 still shows one second; at 1000 nothing is left, the record
    // is refreshed and Init redraws the groups and the button from it.
    if (left < 1) {
        commerce::RefreshCardOnScreen(*monthlyCard, now);
        Init();
    }
}

void MonthlyCard::OnClickReceive() {
    const table::ShopDefine* goods = Goods();
    if (!goods || !monthlyCard || !commerce::CardCollectOffered(*monthlyCard) || !NetManager::Instance) return;
    SprotoType::ReceiveMonthlyCard::request request;
    // The request names the store's product id, while the player's dictionary uses the goods' id.
    request.product_id(goods->ProductId);
    NetManager::Instance->SendToServer(&request, SprotoType::ReceiveMonthlyCard::Tag);
}

// ---- the cell without daily collection --------------------------------------------------------

void MonthlyCardTimes::Build(engine::UINode& cell) {
    BuildCommon(cell);
    cell.Add<MonthlyCardTimes>();
}

void MonthlyCardTimes::Init() {
    if (!FindRecord()) return;
    // This cell knows only two looks: every state but inactive shows the bought group and the days
    // left.
    Show(BeforePurch.get(), !Purched());
    Show(AfterReceive.get(), Purched());
    if (Purched())
        SetText(ShopCardTip5.get(), Corvane::UILocalize::Get("Shop_Card_Tip_11", LeftDay()));
    else
        ShowPrice();
}

// Runs between storing the record and the redraw, so the new card is already in the player's
// dictionary.
void MonthlyCardTimes::AfterPayed() {
    if (PlayerSystem::Instance) PlayerSystem::Instance->MonthlyBuyPvpChest();
}

// ---- the main screen's badge ------------------------------------------------------------------

void MonthlyCardStatus::Build(engine::UINode& badge) {
    badge.Size(240, 80);
    badge.Add<engine::Image>();
    badge.Add<engine::Button>();
    // The three centres fall at -80, 0 and 80; icons 70 wide leave gaps of 10.
    float x = -80;
    for (const char* name : {"Icon0", "Icon1", "Icon2"}) {
        badge.Image(name, "Icon_MonthlyCard").Size(70, 70).Pos(x, 0).Raycast(false).Add<SpriteBlink>();
        x += 80;
    }
    badge.Add<MonthlyCardStatus>();
}

void MonthlyCardStatus::Awake() {
    Icons = {Icon0.get(), Icon1.get(), Icon2.get()};
    sbList.clear();
    // A missing gloss is stored as null and not skipped, because Refresh uses one index for Icons,
    // sbList and kCardIds. Icon1 thus belongs to card row 3 and Icon2 to row 2.
    for (engine::Image* icon : Icons) sbList.push_back(icon ? icon->GetComponent<SpriteBlink>() : nullptr);
    if (FuncButton)
        FuncButton->onClick.AddListener(
            [] {
                ShopArgs shop;
                shop.toggle = ShopToggle::Card;
                UIManager::Open<ShopController>(std::move(shop));
            },
            Life());
}

// Draws at once, without waiting for the next polling frame.
void MonthlyCardStatus::OnEnable() { Refresh(); }

void MonthlyCardStatus::Update() {
    // The badge follows no change event, so a new or ended card shows up within ten frames.
    if (engine::Time::frameCount() % 10 == 0) Refresh();
}

void MonthlyCardStatus::Refresh() {
    const PlayerModel* model = LoadedPlayer();
    const table::Config* config = ResManager::Config.get();
    if (!model || !config) return;
    for (size_t i = 0; i < Icons.size(); ++i) {
        const table::MonthlyCardDefine* row = config->GetMonthlyCardByID(kCardIds[i]);
        const table::ShopDefine* goods = row ? row->GoodsDef(*config) : nullptr;
        std::shared_ptr<SprotoType::player::MonthlyCard> card;
        if (goods && model->monthlyCardDict)
            if (auto it = model->monthlyCardDict->find(goods->id); it != model->monthlyCardDict->end())
                card = it->second;
        // A missing row, goods, dictionary or record all end up here as not active.
        const bool active = card && commerce::CardActive(*card);
        if (!active) {
            XUtility::SetGray(Icons[i], true);
        } else if (sbList[i]) {
            sbList[i]->SetBlink(true);
        } else {
            // An active icon without a gloss still loses the grey of an earlier drawing.
            XUtility::SetGray(Icons[i], false);
        }
    }
}
