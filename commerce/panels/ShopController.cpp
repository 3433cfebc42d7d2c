/*
 * Builds and runs the shop panel: six tabs, each switching a page of goods, market offers or
 * cards. Open fills the pages from the config and the player model while they are active, then
 * SelectTab leaves one visible; Update keeps the counts and countdowns current. Goods presses lead
 * through BuyGoods to a separate info panel. A market refresh goes from OnClickRefresh through a
 * confirmation to OnRefreshConfirmed, which spends crystals first and redraws that market when the
 * server agrees. The args carry the wanted tab and the panel to return to, which Close reopens.
 */
#include "commerce/panels/ShopController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "base/Log.h"
#include "commerce/MarketRules.h"
#include "commerce/panels/MarketShopIcon.h"
#include "commerce/panels/ShopGoods.h"
#include "commerce/panels/ShopGoodsInfo.h"
#include "commerce/panels/ShopParts.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Waits.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ConfigFormulas.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "screens/main/MainController.h"
#include "services/AppsFlyerHandle.h"

using namespace shopparts;

namespace {

// The tabs in ShopToggle order, and the goods sections this layout gives each page.
constexpr const char* kTabs[] = {"Chest", "Other", "BlackShop", "PupleShop", "Card", "Crystal"};
// One block of goods on a page. The group number is matched against ShowGroup in the shop table
// and also names the node, so Chest's block sits at Pages/Chest/Group1.
struct Section {
    const char* page;
    int32_t group;
    bool chestCells;  // the chest section's cells are ChestShopGoods
};
constexpr Section kSections[] = {{"Chest", 1, true}, {"Other", 2, false}, {"Crystal", kRealMoneyGroup, false}};
// The wait before the dialog about missing crystals, so that the refresh dialog has closed.
constexpr float kNeedCrystalDelay = 0.3f;

using accessors::LoadedPlayer;
using accessors::Tables;

// The cells of a page in rows of five.
void PlaceCell(engine::GameObject* cell, size_t index) {
    // Index 7 gives column 2 and row 1, hence x = -500 + 500 = 0 and y = 80 - 330 = -250.
    const auto column = static_cast<float>(index % 5), row = static_cast<float>(index / 5);
    engine::UINode(cell).Pos(-500 + 250 * column, 80 - 330 * row);
}

// The cells follow the market's list: cell i shows offer i, cells past the list are hidden and
// missing ones are copied from the template (a server may send a shorter or longer list than
// the first one).
template <class Cell, class RowOf>
void FillMarket(Cell* model, std::vector<Cell*>& cells, const std::vector<BlackShopItem>& offers, int32_t type,
                RowOf rowOf) {
    if (!model) return;
    // An empty list means that nothing was copied yet, so this is the time to hide the template,
    // which stays the source of later copies and never shows an offer itself.
    if (cells.empty()) model->gameObject()->SetActive(false);
    const table::Config* config = Tables();
    for (size_t i = 0; i < offers.size(); ++i) {
        // The list grows by at most one cell per step, so i never gets past its end. With 5 cells
        // and 7 offers, cells 5 and 6 are copied; if 3 offers follow, cells 3 to 6 are hidden
        // below and kept for reuse.
        if (i == cells.size()) {
            cells.push_back(UIManager::CloneChildren(model));
            if (cells.back()) cells.back()->gameObject()->SetName("Offer" + std::to_string(i));
        }
        Cell* cell = cells[i];
        if (!cell) continue;
        // Activated before Init, as a copy of the hidden template may start inactive and its parts
        // are bound only when it wakes.
        cell->gameObject()->SetActive(true);
        PlaceCell(cell->gameObject(), i);
        // The cell receives its position in the offer list together with the market type, which is
        // why cell and offer order must stay the same. Without a loaded config the row is null.
        cell->Init(config ? rowOf(*config, offers[i].BlackShopId) : nullptr, offers[i].BuyCount,
                   static_cast<int32_t>(i), type);
    }
    for (size_t i = offers.size(); i < cells.size(); ++i)
        if (cells[i]) cells[i]->gameObject()->SetActive(false);
}

std::string Countdown(int64_t next) {
    // A moment already past counts as 0 rather than negative, and the upper limit is applied in 64
    // bits before the value is narrowed for TimeShow.
    const int64_t left = std::max<int64_t>(0, next - GameTime::GameSystemTime());
    return Common::TimeShow(static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX)), false);
}

}  // namespace

// ---- sections -------------------------------------------------------------------------------

void ShopGroup::Init() {
    // goodsList holds pointers into the config's shop rows, so it is valid only for the config it
    // was listed from. Another config forces a new listing; reopening the shop with the same one
    // skips the scan.
    if (m_listedFrom != ResManager::Config) {
        m_listedFrom = ResManager::Config;
        goodsList.clear();
        if (const table::Config* config = m_listedFrom.get())
            for (const table::ShopDefine& row : config->Shop)
                if (row.ShowGroup == group) goodsList.push_back(&row);
    }
    if (!GoodsParent || !ShopGoodsModel) return;
    UIManager::ClonePrefab(GoodsParent.get(), ShopGoodsModel->gameObject(), static_cast<int32_t>(goodsList.size()));
    const std::vector<ShopGoods*> cells = Cells();
    // Bounded by both sizes, because Cells counts only children that carry a ShopGoods and may
    // return fewer than the goods asked for.
    for (size_t i = 0; i < goodsList.size() && i < cells.size(); ++i) {
        // Named after their goods, so that a cell is found by what it sells.
        cells[i]->gameObject()->SetName("Goods" + std::to_string(goodsList[i]->id));
        PlaceCell(cells[i]->gameObject(), i);
        // The handler captures nothing and looks the shop up at the press, so a cell never holds a
        // pointer to a panel that may have closed.
        cells[i]->Init(goodsList[i], [](ShopGoods& goods) {
            if (UIManager::Instance)
                if (auto* shop = UIManager::Instance->GetUI<ShopController>(UIPanel::Shop)) shop->BuyGoods(goods);
        });
    }
}

// Returns the cells in child order, which is what lets Init pair cell i with goods i. Children
// without a ShopGoods are skipped.
std::vector<ShopGoods*> ShopGroup::Cells() const {
    std::vector<ShopGoods*> cells;
    if (!GoodsParent) return cells;
    engine::Transform* parent = GoodsParent->transform();
    for (int32_t i = 0; i < parent->childCount(); ++i)
        if (auto* cell = parent->GetChild(i)->gameObject()->GetComponent<ShopGoods>()) cells.push_back(cell);
    return cells;
}

// ---- the panel ------------------------------------------------------------------------------

void ShopController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.9f});
    engine::UINode res = root.Child("Res").Size(1200, 60).Pos(0, 320);
    const char* texts[] = {"Crystal", "GemStone", "Iron", "Stardust", "Coin", "TowerPiece", "Key", "HeroKey"};
    float x = -520;
    for (const char* name : texts) {
        res.Text(name).Size(110, 50).Pos(x, 0).Raycast(false);
        x += 120;
    }
    res.Button("AddGemStone", "btn_add").Size(50, 50).Pos(460, 0);
    res.Button("AddCrystal", "btn_add").Size(50, 50).Pos(520, 0);
    root.Button("CloseButton", "btn_close").Size(80, 80).Pos(580, 320);

    engine::UINode toggles = root.Child("Toggles").Size(1200, 60).Pos(0, 250);
    auto* group = toggles.Add<engine::ToggleGroup>();
    // SelectTab turns each toggle off before it turns one on, and a group that insists on a
    // selected toggle would keep the last one on.
    group->allowSwitchOff = true;
    x = -500;
    for (const char* tab : kTabs) {
        toggles.Toggle(tab).Size(160, 50).Pos(x, 0).Get<engine::Toggle>()->SetGroup(group);
        x += 200;
    }

    engine::UINode pages = root.Child("Pages").Size(1200, 480).Pos(0, -40);
    // Pages carry the same names as their toggles, since Awake pairs Toggles/X with Pages/X by
    // name. They start hidden until Open fills them.
    for (const char* tab : kTabs) pages.Child(tab).Stretch().Active(false);
    for (const Section& section : kSections) {
        engine::UINode node = pages.Find(section.page).Child("Group" + std::to_string(section.group)).Stretch();
        engine::UINode goods = node.Child("Goods").Stretch();
        engine::UINode cell = goods.Child("Cell");
        if (section.chestCells)
            ChestShopGoods::Build(cell);
        else
            ShopGoods::Build(cell);
        cell.Active(false);
        // The number has to be set here, as ShopGroup::Init picks its goods by it.
        node.Add<ShopGroup>()->group = section.group;
    }
    for (const char* market : {"BlackShop", "PupleShop"}) {
        engine::UINode page = pages.Find(market);
        page.Text("RefreshTime").Size(300, 40).Pos(-400, 210).Raycast(false);
        page.Button("ButtonRefresh", "btn_yellow").Size(200, 60).Pos(450, 210);
        engine::UINode cell = page.Child("List").Stretch().Child("Cell");
        if (std::string(market) == "BlackShop")
            BlackShopIcon::Build(cell);
        else
            PurpleShopIcon::Build(cell);
    }
    pages.Find("PupleShop").Text("Coin").Size(150, 40).Pos(0, 210).Raycast(false);
    // The card tab: the cards with a daily collection, then the one without.
    engine::UINode cards = pages.Find("Card");
    float cardX = -400;
    // Cards 1 and 3 land at x = -400 and 0, which leaves cardX at 400 for card 2, the one of the
    // other type.
    for (int32_t id : {1, 3}) {
        engine::UINode cell = cards.Child("Card" + std::to_string(id)).Pos(cardX, 0);
        MonthlyCard::Build(cell);
        cell.Get<MonthlyCard>()->MonthlyCardId = id;
        cardX += 400;
    }
    engine::UINode times = cards.Child("Card2").Pos(cardX, 0);
    MonthlyCardTimes::Build(times);
    times.Get<MonthlyCardTimes>()->MonthlyCardId = 2;
}

void ShopController::Awake() {
    auto child = [this](const std::string& path) -> engine::GameObject* {
        engine::Transform* found = transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    };
    // Each tab shows its page.
    for (const char* tab : kTabs) {
        engine::GameObject* go = child(std::string("Toggles/") + tab);
        engine::Toggle* toggle = go ? go->GetComponent<engine::Toggle>() : nullptr;
        // Stored even when null, and likewise the page below, so that an index in either list
        // remains the ShopToggle value that SelectTab uses.
        Toggles.push_back(toggle);
        engine::GameObject* page = child(std::string("Pages/") + tab);
        m_pages.push_back(page);
        if (toggle && page) toggle->onValueChanged.AddListener([page](bool on) { page->SetActive(on); }, Life());
    }
    // The true includes inactive objects; the pages are built hidden, and without it their groups
    // and cards would not be found.
    ShopGroupList = gameObject()->GetComponentsInChildren<ShopGroup>(true);
    MonthlyCard_ = gameObject()->GetComponentsInChildren<MonthlyCard>(true);
    if (auto times = gameObject()->GetComponentsInChildren<MonthlyCardTimes>(true); !times.empty())
        MonthlyCardTimes_ = times.front();

    if (CloseButton) CloseButton->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (AddCrystal)
        AddCrystal->onClick.AddListener(
            [this] {
                // The wanted tab is written into the args because SelectTab reads it from there,
                // the same way as when the shop is opened on a given tab.
                args.toggle = ShopToggle::Crystal;
                SelectTab();
            },
            Life());
    if (AddGemStone) AddGemStone->onClick.AddListener([] { UIManager::Open(UIPanel::WinBuyCoin); }, Life());
    if (Button_Refresh) Button_Refresh->onClick.AddListener([this] { OnClickRefresh(0); }, Life());
    if (Button_RefreshPurple) Button_RefreshPurple->onClick.AddListener([this] { OnClickRefresh(1); }, Life());
    if (Toggle_Crystal)
        Toggle_Crystal->onValueChanged.AddListener([this](bool on) { OnToggleCrystalChange(on); }, Life());
}

// The order matters: pages on, then the fills, then SelectTab, which hides the pages that were
// switched on only for filling.
void ShopController::Open() {
    UIController::Open();
    // Every page is shown while it is filled, so that its cells are awake (bound) when they are
    // given their goods; the tab selection then shows only its own.
    for (engine::GameObject* page : m_pages)
        if (page) page->SetActive(true);
    ShowResources();
    for (ShopGroup* group : ShopGroupList)
        if (group) group->Init();
    SetText(TextKey.get(), std::to_string(Held(static_cast<int32_t>(ItemId::Key))));
    SetText(TextHeroKey.get(), std::to_string(Held(static_cast<int32_t>(ItemId::HeroKey))));
    for (MonthlyCard* card : MonthlyCard_)
        if (card) card->Init();
    if (MonthlyCardTimes_) MonthlyCardTimes_->Init();
    InitBlackShop();
    InitPrupleShop();
    SelectTab();
    // The main screen's function tips stay under the shop while it is open.
    if (MainController* main = UIManager::Panel<MainController>(); main && main->TipsFunctionGo)
        main->TipsFunctionGo->SetActive(false);
}

void ShopController::SelectTab() {
    // Without a requested tab the first one, Chest, is chosen.
    const int32_t index = args.toggle ? static_cast<int32_t>(*args.toggle) : 0;
    for (engine::Toggle* toggle : Toggles)
        if (toggle) toggle->SetIsOn(false);
    // Pages are set directly instead of relying on the toggles' listeners: Open has just activated
    // them regardless of their toggles, and a toggle that was already off would have no change to
    // report.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]) m_pages[i]->SetActive(static_cast<int32_t>(i) == index);
    // Switched on last, which also runs the toggle's listeners; for Crystal that includes
    // OnToggleCrystalChange. An index outside the list selects no toggle, and the loop above has
    // then hidden the pages.
    if (index >= 0 && static_cast<size_t>(index) < Toggles.size() && Toggles[index]) Toggles[index]->SetIsOn(true);
}

// Counts are read from the bag again each frame, so purchases and refunds appear without an event.
// The countdowns wait for a loaded player and stop at zero; the offers themselves change only
// through InitBlackShop and InitPrupleShop.
void ShopController::Update() {
    ShowResources();
    if (PlayerModel* player = LoadedPlayer()) {
        SetText(Text_RefreshTime.get(), Countdown(player->NextRefreshTime));
        SetText(Text_RefreshPurpleTime.get(), Countdown(player->NextPurpleRefreshTime));
    }
}

void ShopController::ShowResources() {
    auto count = [](ItemId id) { return std::to_string(Held(static_cast<int32_t>(id))); };
    SetText(Text_CrystalNum.get(), count(ItemId::Crystal));
    SetText(Text_GemStoneNum.get(), count(ItemId::GemStone));
    SetText(PurpleCntText.get(), count(ItemId::Coin));
    SetText(Text_CoinNum.get(), count(ItemId::Coin));
    SetText(TowerCommonPieceCountText.get(), count(ItemId::TowerCommonPiece));
    stardust = Held(static_cast<int32_t>(ItemId::Stardust));
    SetText(Text_StardustNum.get(), std::to_string(stardust));
    SetText(Text_IronNumText.get(), count(ItemId::IronIngot));
    SetText(TextKey.get(), count(ItemId::Key));
    SetText(TextHeroKey.get(), count(ItemId::HeroKey));
}

void ShopController::OnToggleCrystalChange(bool on) {
    if (!on) return;
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    // Both ends are included, so 8, 9, 10 and 11 report the event. It is sent whenever the tab
    // turns on, whether by a press or by SelectTab.
    if (channel >= 8 && channel <= 11 && AppsFlyerHandle::Instance)
        AppsFlyerHandle::Instance->AddAppsflyEvent("af_open_charge", {});
}

// Nothing is bought here: the goods' row goes to the info panel, along with the panel this shop
// should return to.
void ShopController::BuyGoods(ShopGoods& goods) {
    ShopGoodsInfo::Args info;
    info.row = goods.goodsDefine;
    info.back = args.back;
    UIManager::Open<ShopGoodsInfo>(std::move(info));
}

// Redraws both markets from the player model's present lists, reusing the cells that exist.
void ShopController::UpdateShop() {
    InitBlackShop();
    InitPrupleShop();
}

// Until a player is loaded the cells stay as they are. The config lookup is passed in because the
// two markets read different tables but share FillMarket.
void ShopController::InitBlackShop() {
    if (PlayerModel* player = LoadedPlayer())
        FillMarket(BlackShopModel.get(), BlackShopIconList, player->BlackShopList,
                   static_cast<int32_t>(commerce::kBlackMarket),
                   [](const table::Config& c, int32_t id) { return c.GetShopBlackByid(id, nullptr); });
}

void ShopController::InitPrupleShop() {
    if (PlayerModel* player = LoadedPlayer())
        FillMarket(PurpleShopModel.get(), PurpleShopIconList, player->PurpleShopList,
                   static_cast<int32_t>(commerce::kPurpleMarket),
                   [](const table::Config& c, int32_t id) { return c.GetPurpleCoinShopBlackByid(id, nullptr); });
}

void ShopController::OnClickRefresh(int32_t marketType) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    // The listeners in Awake pass 0 for the black market and 1 for the purple one; what is not the
    // purple market is handled as black.
    const bool purple = marketType == commerce::kPurpleMarket;
    const int32_t left = purple ? player->PurpleShopRefLeftNumber : player->BlackShopRefLeftNumber;
    if (left < 1) {
        TipsRedText(Corvane::UILocalize::Get("UI_ShopBlack_Tips_RefreshOver"));
        return;
    }
    const int32_t done = purple ? player->PurpleShopAlreadyRefNum : player->BlackShopAlreadyRefNum;
    // The price follows from the refreshes already made, while the limit above and the number in
    // the dialog come from those still left.
    const std::optional<int32_t> cost =
        purple ? player::RefreshPurpleMarketCost(done) : player::RefreshBlackMarketCost(done);
    // The script could not say (logged by the reader): nothing is offered and nothing spent.
    if (!cost) return;
    WinTwoButtonArgs dialog;
    dialog.type = 4;
    dialog.item = ItemModel(static_cast<int32_t>(ItemId::Crystal), *cost);
    dialog.info = "UI_ShopBlack_Tips_Refresh";
    dialog.number = left;
    dialog.title = "UI_ShopBlack_Title_Refresh";
    engine::Ref<ShopController> self(this);
    // The price is fixed when the dialog opens, so the amount confirmed is the amount spent, even
    // if the formula would give another one by then.
    const int32_t price = *cost;
    dialog.ok = [self, marketType, price] {
        if (ShopController* shop = self.Get()) shop->OnRefreshConfirmed(marketType, price);
    };
    UIManager::Open<WinTwoButtonController>(std::move(dialog));
}

void ShopController::OnRefreshConfirmed(int32_t marketType, int32_t cost) {
    // The crystals are compared with the price only now, after the confirmation; OnClickRefresh
    // offers the dialog without looking at the bag.
    if (Held(static_cast<int32_t>(ItemId::Crystal)) < cost || !PlayerSystem::Instance) {
        StartCoroutine(NeedCrystal());
        return;
    }
    // Client first: spent now, and given back when the server refuses the refresh, so that the
    // bag never runs ahead of the server's (even when the shop has gone by the reply).
    const bool spent = ItemSystem::Instance && ItemSystem::Instance->UseItem(ItemId::Crystal, cost, false);
    engine::Ref<ShopController> self(this);
    const bool purple = marketType == commerce::kPurpleMarket;
    PlayerSystem::Instance->SplashBlackGoods(
        [self, purple, spent, cost](bool success) {
            // Gives back only what was really taken, and does so before the shop is looked up, so
            // a closed shop cannot lose the refund. With 120 crystals and a price of 50 the bag
            // drops to 70, and a refusal brings it back to 120. A free refresh returns nothing.
            if (!success && spent && cost > 0 && ItemSystem::Instance)
                ItemSystem::Instance->AddItem(static_cast<int32_t>(ItemId::Crystal), cost, false);
            if (ShopController* shop = self.Get())
                purple ? shop->SplashPurpleResult(success) : shop->SplashResult(success);
        },
        marketType);
}

engine::Routine ShopController::NeedCrystal() {
    co_await engine::WaitForSeconds(kNeedCrystalDelay);
    WinTwoButtonArgs dialog;
    dialog.type = 1;
    dialog.info = "Common_Need_Crystal";
    // Copied out of the args, because the dialog may be answered after this shop is gone; the
    // action then needs only this value.
    const std::optional<UIPanel> back = args.back;
    dialog.ok = [back] { OpenCrystalTab(back); };
    UIManager::Open<WinTwoButtonController>(std::move(dialog));
}

// Only the display is handled here, as the crystals were already settled in OnRefreshConfirmed's
// callback. On failure the old offers stay on screen.
void ShopController::SplashResult(bool success) {
    if (!success) {
        base::LogError("刷新失败");
        return;
    }
    InitBlackShop();
}

// The purple market's counterpart: a success redraws its own cells and leaves the black market's
// alone.
void ShopController::SplashPurpleResult(bool success) {
    if (!success) {
        base::LogError("刷新失败");
        return;
    }
    InitPrupleShop();
}

// Needs no open shop, and passes the return panel on so that closing the shop still leads back to
// where the player came from.
void ShopController::OpenCrystalTab(std::optional<UIPanel> back) {
    ShopArgs shop;
    shop.toggle = ShopToggle::Crystal;
    shop.back = back;
    UIManager::Open<ShopController>(std::move(shop));
}

void ShopController::Close() {
    UIController::Close();
    if (args.back) UIManager::Open(*args.back);
    // An empty return panel compares unequal, so the object is shown again only when the shop was
    // opened from RuneWeapon and handed one over.
    if (args.back == UIPanel::RuneWeapon && args.backObject) args.backObject->SetActive(true);
    if (MainController* main = UIManager::Panel<MainController>()) {
        main->UpdateChestTipsRed();
        // Undoes the hiding done in Open; without it the main screen's function tips would stay
        // off after the shop closes.
        if (main->TipsFunctionGo) main->TipsFunctionGo->SetActive(true);
    }
}
