/*
 * Shows the player's offers in two places: a panel with one tab per offer, and a small entry whose
 * two slots take turns sliding offers past. Both filter the player model's IntroduceGiftList and
 * then work on copies, so a change in the model shows only after the next Init or Open. In the
 * panel, InitAllGift builds the tabs and OpenToggle turns one on, whose event leads through
 * OnToggleChanged to InitOneGift, which fills the page. A purchase or an expiry raises
 * on_package_change. Pictures given by address arrive later, so their handlers check that the
 * offer on show still wants them.
 */
#include "commerce/panels/Package.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "base/Log.h"
#include "commerce/ChestHelper.h"
#include "commerce/DownloadTexture.h"
#include "commerce/PaymentSystem.h"
#include "commerce/PurchaseRules.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "protocol/meta/shop.h"
#include "pvp/NoticeSystem.h"
#include "tutorial/GuideManager.h"

namespace {

using accessors::LoadedPlayer;

// A null text is skipped, so callers can pass what a slot returns without checking it first.
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
// A plain prefix test: it takes "http" and "https" alike, and a built-in picture whose name began
// with "http" would be sent to the downloader.
bool IsAddress(const std::string& picture) { return picture.starts_with("http"); }

// The remaining time as the duration text; the count is held in the text's range.
std::string LeftText(int64_t left) {
    // -5 is held at 0 and 3,000,000,000 at 2,147,483,647; without the clamp the cast would turn
    // the latter into -1,294,967,296.
    return Common::TimeShow(static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX)));
}

// A picture the screens ship, by name.
std::shared_ptr<engine::Texture2D> BuiltInTexture(const std::string& name) {
    if (auto texture = engine::Resources::Load<engine::Texture2D>("UI/Texture/" + name)) return texture;
    // Pictures are names only: one not packaged is still drawn by its name.
    return std::make_shared<engine::Texture2D>(name);
}

std::shared_ptr<engine::Texture2D> DefaultPicture() {
    // Built on the first call and then shared by the tabs and entry slots that have no default
    // icon of their own.
    static const std::shared_ptr<engine::Texture2D> picture = BuiltInTexture("package_default");
    return picture;
}

// The offer's tab or slot picture: a built-in one, or the default one while the downloader fetches
// the address (its event brings the picture).
void ShowOfferPicture(engine::RawImage* image, const std::shared_ptr<engine::Texture2D>& defaultPicture,
                      const table::ShopDefine& row) {
    if (!image) return;
    if (!IsAddress(row.Icon)) {
        image->texture = BuiltInTexture(row.Icon);
        return;
    }
    // Set before the download starts, so a reused tab or slot does not go on showing the previous
    // offer's picture while it waits.
    image->texture = defaultPicture;
    if (DownloadTexture::Instance)
        DownloadTexture::Instance->DownLoad(row.Icon, row.IconFileName, DownloadTexture::TextureFormat::ARGB32);
}

// Takes an announced picture when its address is the offer's Icon.
void SubscribePicture(engine::MonoBehaviour* owner, std::function<const table::ShopDefine*()> row,
                      std::function<engine::RawImage*()> image) {
    if (!DownloadTexture::Instance) return;
    // The offer and the image are passed as functions and read when the event comes, because the
    // owner may have been given another offer since it subscribed. One announcement reaches the
    // other subscribers too: two tabs with the same address both take the picture, and a late
    // picture for a replaced offer matches nothing.
    DownloadTexture::Instance->DownloadEvent.Add(
        [row = std::move(row), image = std::move(image)](const std::string& url,
                                                         const std::shared_ptr<engine::Texture2D>& picture) {
            const table::ShopDefine* def = row();
            engine::RawImage* target = image();
            if (def && target && IsAddress(def->Icon) && def->Icon == url) target->texture = picture;
        },
        owner->Life());
}

void PlaceAt(PackageIcon* slot, float y) {
    if (!slot) return;
    if (auto* rect = slot->gameObject()->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, y});
}

void SlideTo(PackageIcon* slot, float y, float seconds) {
    if (!slot) return;
    auto* rect = slot->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // A slide still running on this slot would fight the new one over the position, so it is ended
    // first. SetTarget below files the new tween under the same rect, which is how a later Kill
    // finds it.
    engine::Tweens::Kill(rect);
    // The tween can outlive the slot, so it holds a Ref and both functions test it before touching
    // the rect.
    engine::Ref<engine::RectTransform> target(rect);
    engine::Tweens::To([target] { return target ? target->anchoredPosition() : engine::Vector2{}; },
                       [target](engine::Vector2 v) {
                           if (target) target->SetAnchoredPosition(v);
                       },
                       engine::Vector2{0, y}, seconds)
        .SetTarget(rect);
}

}  // namespace

// Tells whether two copies stand for the same granted offer. The same row granted at 100 and again
// at 200 gives two different offers. The bought flag is left out on purpose of the match: a copy
// taken before the purchase still finds its tab afterwards.
bool commerce::SameOffer(const PlayerModel::IntroduceGift& a, const PlayerModel::IntroduceGift& b) {
    return a.packDef == b.packDef && a.groupID == b.groupID && a.create_ts == b.create_ts;
}

// ---- a tab ------------------------------------------------------------------------------------

void PackageToggle::Build(engine::UINode& tab) {
    tab.Size(220, 90);
    engine::UINode icon = tab.Child("Icon").Size(70, 70).Pos(-70, 0);
    // Neither the picture nor the texts take raycasts, so a tap on them reaches the toggle
    // beneath.
    icon.Add<engine::RawImage>()->raycastTarget = false;
    tab.Text("Name").Size(140, 36).Pos(40, 16).Raycast(false);
    tab.Text("LeftTime").Size(140, 30).Pos(40, -20).Raycast(false);
    tab.Add<PackageToggle>();
}

void PackageToggle::Awake() {
    if (!DefaultIcon) DefaultIcon = DefaultPicture();
    SubscribePicture(
        this, [this] { return Package.packDef; }, [this] { return IconImage.get(); });
}

void PackageToggle::Init(const PlayerModel::IntroduceGift& pack, int64_t end) {
    // Stored before the picture is requested, because the handler from Awake compares the
    // announced address with this offer. It is also stored when packDef is null, which makes
    // ShowLeftTime leave the tab alone.
    Package = pack;
    SetEndTs(end);
    if (!pack.packDef) return;
    SetText(PackageName.get(), Corvane::UILocalize::Get(pack.packDef->Name));
    ShowOfferPicture(IconImage.get(), DefaultIcon, *pack.packDef);
}

void PackageToggle::SetEndTs(int64_t end) { endTs = end; }

void PackageToggle::ShowLeftTime() {
    if (!Package.packDef) return;
    if (Package.packDef->during_time > commerce::kPermanentOffer) {
        Show(LeftTimeText.get(), false);
        return;
    }
    const int64_t left = endTs - GameTime::GameSystemTime();
    // The last second still shows: with endTs 1000 the label reads 0 seconds at time 1000 and is
    // hidden from 1001 on. Here only the label goes; the tab itself stays until the panel is
    // rebuilt.
    Show(LeftTimeText.get(), left >= 0);
    if (left >= 0) SetText(LeftTimeText.get(), LeftText(left));
}

void PackageToggle::Update() { ShowLeftTime(); }

// ---- the panel --------------------------------------------------------------------------------

void PackageController::Build(engine::UINode& root) {
    // Made first so that it is drawn behind the other children.
    root.Child("Bg").Stretch().Add<engine::RawImage>()->raycastTarget = false;
    engine::UINode tabs = root.Child("Tabs").Size(240, 600).Pos(-500, 0);
    tabs.Add<engine::ToggleGroup>();
    auto* column = tabs.Add<engine::VerticalLayoutGroup>();
    column->spacing = 8;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    engine::UINode tab = tabs.Toggle("Tab").Size(220, 90);
    // The group keeps one tab on at a time, and OnToggleChanged asks it which one that is.
    tab.Get<engine::Toggle>()->SetGroup(tabs.Get<engine::ToggleGroup>());
    PackageToggle::Build(tab);
    root.Text("Name").Size(500, 50).Pos(100, 250).Raycast(false);
    root.Text("Info").Size(600, 120).Pos(100, 170).Raycast(false);
    engine::UINode items = root.Child("Items").Size(700, 110).Pos(100, 20);
    auto* line = items.Add<engine::HorizontalLayoutGroup>();
    line->spacing = 10;
    line->childForceExpandWidth = false;
    line->childForceExpandHeight = false;
    // A hidden template; InitOneGift clones it to the number of items in the offer.
    engine::UINode icon = items.Image("ItemIcon").Size(90, 90).Active(false);
    icon.Text("Count").Size(90, 24).Pos(0, -34).Raycast(false);
    icon.Add<ItemIcon>();
    root.Text("GetScore").Size(400, 36).Pos(100, -90).Raycast(false);
    root.Text("TimeLeft").Size(400, 36).Pos(100, -140).Raycast(false);
    engine::UINode discount = root.Image("Discount", "badge").Size(160, 80).Pos(400, -200);
    discount.Text("Rate").Size(150, 36).Pos(0, 14).Raycast(false);
    discount.Text("PriceBefore").Size(150, 30).Pos(0, -20).Raycast(false);
    root.Button("BuyButton", "btn_yellow").Size(240, 80).Pos(100, -220).Text("Price").Size(220, 60).Raycast(false);
    root.Button("CloseButton", "btn_close").Size(80, 80).Pos(560, 300);
    root.Add<PackageController>();
}

void PackageController::Awake() {
    if (BuyButton) BuyButton->onClick.AddListener([this] { OnClickBuy(); }, Life());
    if (CloseButton) CloseButton->onClick.AddListener([this] { UIManager::Close(this); }, Life());
}

void PackageController::Open() {
    UIController::Open();
    // The tabs must exist before OpenToggle looks for the requested offer among them.
    InitAllGift();
    OpenToggle(args.package);
}

// Rebuilds an open panel and stays on the same offer if it is still listed; otherwise OpenToggle
// takes the first tab, or closes the panel when none is left. A hidden panel is skipped, since
// Open builds everything afresh.
void PackageController::Init() {
    if (!gameObject()->activeInHierarchy()) return;
    // A copy, because InitAllGift empties package.
    const PlayerModel::IntroduceGift shown = package;
    InitAllGift();
    OpenToggle(shown);
}

void PackageController::InitAllGift() {
    PlayerModel* model = LoadedPlayer();
    if (model) model->FilterIntroduceGift();
    package = {};
    const std::vector<PlayerModel::IntroduceGift> offers =
        model ? model->IntroduceGiftList : std::vector<PlayerModel::IntroduceGift>{};
    // Cleared before the early return, so that with no template or no offers OpenToggle finds an
    // empty list and closes the panel.
    Toggles.clear();
    if (!PackageToggle_) return;
    UIManager::ClonePrefab(PackageToggle_->gameObject(), static_cast<int32_t>(offers.size()));
    engine::Transform* parent = PackageToggle_->transform()->parent();
    for (size_t i = 0; parent && i < offers.size() && static_cast<int32_t>(i) < parent->childCount(); ++i) {
        engine::GameObject* go = parent->GetChild(static_cast<int32_t>(i))->gameObject();
        auto* tab = go->GetComponent<PackageToggle>();
        auto* toggle = go->GetComponent<engine::Toggle>();
        if (!tab || !toggle) continue;
        tab->Init(offers[i], offers[i].EndTime());
        tab->ShowLeftTime();
        // A tab object can still carry the listener of an earlier build; without this, one tap
        // would fill the page several times.
        toggle->onValueChanged.RemoveAllListeners();
        toggle->onValueChanged.AddListener([this](bool on) { OnToggleChanged(on); }, Life());
        Toggles.push_back(toggle);
    }
    // Fills the page from a tab that is already on, if there is one. With none on, package stays
    // empty until OpenToggle picks a tab.
    OnToggleChanged(true);
}

void PackageController::OpenToggle(const PlayerModel::IntroduceGift& wanted) {
    if (Toggles.empty()) {
        UIManager::Close(this);
        return;
    }
    // The first tab is the fallback when no offer was asked for or the wanted one is gone.
    size_t index = 0;
    if (wanted.packDef) {
        for (size_t i = 0; i < Toggles.size(); ++i) {
            auto* tab = Toggles[i]->gameObject()->GetComponent<PackageToggle>();
            if (tab && commerce::SameOffer(tab->Package, wanted)) {
                index = i;
                break;
            }
        }
    }
    if (ToggleGroup) ToggleGroup->SetAllTogglesOff();
    // Every tab is put off silently so that the SetIsOn below is a real change and raises the
    // event that fills the page, even if that tab was on before.
    for (engine::Toggle* toggle : Toggles) toggle->SetIsOnWithoutNotify(false);
    Toggles[index]->SetIsOn(true);
}

void PackageController::OnToggleChanged(bool isOn) {
    // Changing tabs raises one event for the tab going off and one for the tab going on; only the
    // second matters.
    if (!isOn || !ToggleGroup) return;
    for (engine::Toggle* toggle : ToggleGroup->ActiveToggles()) {
        if (auto* tab = toggle->gameObject()->GetComponent<PackageToggle>(); tab && tab->Package.packDef) {
            InitOneGift(tab->Package);
            return;
        }
    }
}

// Makes the offer the current one and redraws the page for it. The background comes last and its
// branches return early, so any new part of the page has to be filled above it.
void PackageController::InitOneGift(const PlayerModel::IntroduceGift& pack) {
    package = pack;
    const table::ShopDefine* row = pack.packDef;
    if (!row) return;
    SetText(PackageName.get(), Corvane::UILocalize::Get(row->Name));
    SetText(PackageInfo.get(), Corvane::UILocalize::Get(row->Desc));
    const std::string price =
        PaymentSystem::Instance ? PaymentSystem::Instance->GetLocalPriceByProducId(row->ProductId) : std::string();
    SetText(PriceText.get(), price);
    const bool scoring = NoticeSystem::Instance && GameTime::GameSystemTime() < NoticeSystem::Instance->EndTime;
    Show(Text_GetScore.get(), scoring);
    if (scoring) SetText(Text_GetScore.get(), Corvane::UILocalize::Get("UI_IntegralGet", row->Cumulative));
    if (Item) {
        // Five values {101, 2, 102, 5, 7} give two items, 101 x2 and 102 x5; the loop stops at i =
        // 4 because 5 < 5 is false.
        std::vector<ItemModel> items;
        // (id, count) pairs; an odd last value is no item.
        for (size_t i = 0; i + 1 < row->Items.size(); i += 2) items.emplace_back(row->Items[i], row->Items[i + 1]);
        UIManager::ClonePrefab(Item->gameObject(), static_cast<int32_t>(items.size()));
        engine::Transform* parent = Item->transform()->parent();
        for (size_t i = 0; parent && i < items.size() && static_cast<int32_t>(i) < parent->childCount(); ++i)
            if (auto* icon = parent->GetChild(static_cast<int32_t>(i))->gameObject()->GetComponent<ItemIcon>())
                icon->UpdateIcon(items[i]);
    }
    if (BuyButton && UIManager::Instance) {
        if (auto* image = BuyButton->gameObject()->GetComponent<engine::Image>()) {
            if (pack.buyed)
                UIManager::Instance->GrayTo(image);
            else
                UIManager::Instance->GrayBack(image);
        }
    }
    if (DiscountGo) {
        // 100 means full price and hides the badge. With 80 it reads "80%", and the earlier price
        // is worked out from the local price text and 80.
        DiscountGo->SetActive(row->Discount != 100);
        if (row->Discount != 100) {
            SetText(DiscountText.get(), base::Format("{0}%", row->Discount));
            SetText(PriceBeforeText.get(), Common::PayDiscount(price, row->Discount));
        }
    }
    if (!IsAddress(row->Background)) {
        if (BgImage) BgImage->texture = BuiltInTexture(row->Background);
        return;
    }
    if (auto it = Textures.find(row->Background); it != Textures.end()) {
        ShowBackground(row->Background, it->second);
        return;
    }
    if (!DownloadTexture::Instance) return;
    // The download may finish after the panel is destroyed; the Ref then gives null and the
    // picture is dropped.
    engine::Ref<PackageController> self(this);
    DownloadTexture::Instance->DownLoad(
        row->Background, row->BgFileName, DownloadTexture::TextureFormat::ARGB32,
        [self](const std::string& url, const std::shared_ptr<engine::Texture2D>& picture) {
            PackageController* panel = self.Get();
            if (!panel) return;
            // Kept even if another tab is on by now, so going back to the offer needs no new
            // request. If the same address arrives twice, emplace keeps the first picture.
            panel->Textures.emplace(url, picture);
            panel->ShowBackground(url, picture);
        });
}

void PackageController::ShowBackground(const std::string& url, const std::shared_ptr<engine::Texture2D>& picture) {
    // A picture that arrives after another tab was chosen belongs to that tab's offer only.
    if (BgImage && package.packDef && package.packDef->Background == url) BgImage->texture = picture;
}

void PackageController::Update() {
    const table::ShopDefine* row = package.packDef;
    if (!row) return;
    if (row->during_time > commerce::kPermanentOffer) {
        Show(TimeLeftText.get(), false);
        return;
    }
    const int64_t left = package.EndTime() - GameTime::GameSystemTime();
    // An offer with 0 seconds left still counts as running; the change is raised from -1 on.
    if (left < 0) {
        // The rebuild drops the ended offer.
        if (PlayerSystem::Instance) PlayerSystem::Instance->on_package_change.Raise();
        return;
    }
    Show(TimeLeftText.get(), true);
    SetText(TimeLeftText.get(), LeftText(left));
}

void PackageController::OnClickBuy() {
    const table::ShopDefine* row = package.packDef;
    if (!row) return;
    if (package.buyed) {
        playersystem::TipsRedText("AlreadyBuy");
        return;
    }
    PaymentSystem::PayFor(*this, row->ProductId, &PackageController::OnPayed);
}

void PackageController::OnPayed(const SprotoType::PayProduct::response& msg) {
    // Any code but 0 leaves the offer unbought and the panel as it is.
    if (msg.code() != 0) return;
    if (engine::GameObject* host = gameObject()) PaymentSystem::ShowPurchaseReward(*host, msg, false);
    // The model's offer was marked bought by the payment system, which handled the reply.
    package.buyed = true;
    // Raised after the flag is set, so listeners that read this panel's offer already see it as
    // bought.
    if (PlayerSystem::Instance) PlayerSystem::Instance->on_package_change.Raise();
}

void PackageController::Close() {
    if (PlayerModel* model = LoadedPlayer())
        std::erase_if(model->IntroduceGiftList, [](const PlayerModel::IntroduceGift& g) { return g.buyed; });
    UIController::Close();
    Textures.clear();
}

// ---- an entry slot ----------------------------------------------------------------------------

void PackageIcon::Build(engine::UINode& slot) {
    slot.Size(160, 100);
    slot.Add<engine::RawImage>();
    slot.Add<engine::Button>();
    slot.Text("Name").Size(150, 30).Pos(0, 20).Raycast(false);
    slot.Text("LeftTime").Size(150, 30).Pos(0, -25).Raycast(false);
    slot.Add<PackageIcon>();
}

void PackageIcon::Awake() {
    if (!DefaultIcon) DefaultIcon = DefaultPicture();
    if (IconButton)
        IconButton->onClick.AddListener(
            [this] {
                if (pack.packDef) UIManager::Open(PackageArgs{.package = pack});
            },
            Life());
    SubscribePicture(
        this, [this] { return pack.packDef; }, [this] { return BgImage.get(); });
}

// Goes negative once the offer has ended; LeftText then shows it as 0.
int64_t PackageIcon::LeftTime() const { return pack.EndTime() - GameTime::GameSystemTime(); }

void PackageIcon::Init(const PlayerModel::IntroduceGift& gift) {
    pack = gift;
    if (!gift.packDef) return;
    SetText(NameText.get(), Corvane::UILocalize::Get(gift.packDef->Name));
    SetText(LeftTimeText.get(), LeftText(LeftTime()));
    ShowOfferPicture(BgImage.get(), DefaultIcon, *gift.packDef);
}

void PackageIcon::Update() {
    if (!pack.packDef) return;
    if (pack.packDef->during_time > commerce::kPermanentOffer) {
        Show(LeftTimeText.get(), false);
        return;
    }
    // Shown again: the slot may have held a permanent offer before.
    const int64_t left = LeftTime();
    Show(LeftTimeText.get(), true);
    SetText(LeftTimeText.get(), LeftText(left));
    // An inactive slot gets no more updates, so it stays hidden until PackageEnter turns it on
    // again in Init or ShowNext.
    if (left <= 0) gameObject()->SetActive(false);
}

// ---- the main screen's entry ------------------------------------------------------------------

void PackageEnter::Build(engine::UINode& entry) {
    entry.Size(160, 100);
    engine::UINode first = entry.Child("Icon0");
    PackageIcon::Build(first);
    engine::UINode second = entry.Child("Icon1");
    PackageIcon::Build(second);
    second.Pos(0, -kSlotStep);
    entry.Add<PackageEnter>();
}

void PackageEnter::Awake() { PackageIconGo = {Icon0.get(), Icon1.get()}; }

// Starts the rotation over from the first offer, and is the only place here that shows the entry
// again after it has hidden itself. giftList is a copy, so offers dropped by ShowNext stay in the
// model.
void PackageEnter::Init() {
    giftList.clear();
    PlayerModel* model = LoadedPlayer();
    if (model) model->FilterIntroduceGift();
    if (!model || model->IntroduceGiftList.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    giftList = model->IntroduceGiftList;
    time = kShowSeconds;
    dataIndex = 0;
    iconIndex = 0;
    // A slide left from the previous round would go on moving a slot after it has been placed.
    for (PackageIcon* slot : PackageIconGo)
        if (slot) engine::Tweens::Kill(slot->gameObject()->GetComponent<engine::RectTransform>());
    PlaceAt(PackageIconGo[0], 0);
    PlaceAt(PackageIconGo[1], -kSlotStep);
    if (PackageIconGo[0]) {
        PackageIconGo[0]->gameObject()->SetActive(true);
        PackageIconGo[0]->Init(giftList[0]);
    }
}

void PackageEnter::Update() {
    if (giftList.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    if (GuideManager::Instance && GuideManager::Instance->IsRuning()) {
        // This also stops Update, so the entry does not come back by itself when the guide ends;
        // Init has to be called.
        gameObject()->SetActive(false);
        return;
    }
    // The frame that uses up the time still returns: with 0.01 s left, a 0.02 s frame leaves -0.01
    // and the next frame changes the offer.
    if (time > 0) {
        time -= engine::Time::deltaTime();
        return;
    }
    time = kShowSeconds;
    ShowNext();
}

void PackageEnter::ShowNext() {
    // A lone offer has nothing to take turns with and stays in its slot, which hides itself when
    // its time is up.
    if (giftList.size() == 1) return;
    // The next offer in list order; ended ones are dropped on the way, and the one after a dropped
    // offer moves into its place, so it is the next tried.
    int32_t next = (dataIndex + 1) % static_cast<int32_t>(giftList.size());
    while (!giftList[next].Valid()) {
        giftList.erase(giftList.begin() + next);
        if (giftList.empty()) {
            gameObject()->SetActive(false);
            return;
        }
        // Wraps when the dropped offer was the last one: from A, B, C with B on show, next is 2;
        // if C has ended, two remain and 2 % 2 gives 0, so A is tried. Each pass removes one
        // offer, so the loop ends.
        next %= static_cast<int32_t>(giftList.size());
    }
    dataIndex = next;
    PackageIcon* previous = PackageIconGo[iconIndex];
    // The two slots swap roles at each change, so the outgoing offer stays visible while the new
    // one comes in.
    iconIndex = (iconIndex + 1) % 2;
    PackageIcon* current = PackageIconGo[iconIndex];
    if (!current) return;
    current->gameObject()->SetActive(true);
    current->Init(giftList[dataIndex]);
    // The slot was left one step above by its last exit and has to start below, so that both move
    // upwards together.
    PlaceAt(current, -kSlotStep);
    SlideTo(current, 0, kSlideSeconds);
    SlideTo(previous, kSlotStep, kSlideSeconds);
}
