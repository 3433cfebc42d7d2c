// The gift packages among the player managers on the panel test kit: the package panel's tabs
// (one per running offer after the filter), their remaining times, ends, purchases and selection;
// the main screen's entry and its rotation; and the pictures fetched by the downloader from a real
// local HTTP server into a temporary persistent folder.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commerce/DownloadTexture.h"
#include "commerce/PaymentSystem.h"
#include "commerce/panels/Package.h"
#include "core/GameTime.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "engine/Asset.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "player/PlayerFixture.h"
#include "protocol/meta/shop.h"
#include "support/ClientParts.h"
#include "support/LocalHttpServer.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "tests/config/ConfigFixture.h"

namespace {

using Gift = PlayerModel::IntroduceGift;

// A PNG header of 2 by 3 pixels: enough for the picture's size.
std::string Png() {
    // The literal holds no zero byte, so the plain assignment takes it whole. The next two parts
    // do hold zeros, which would cut a plain C string short, so each is built with its length of 8
    // bytes.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    bytes += std::string("\0\0\0\x02\0\0\0\x03", 8);
    return bytes;
}

// The fixture puts shop rows, a picture server and a temporary folder under the player managers. A
// test hands its offers to the model through Offers, lets the kit step, then reads the panel back
// through Tabs, Tab and Shown. Offer times are written relative to now, so a test says how long an
// offer still runs rather than when it began.
class PackageTest : public playertest::PlayerFixture {
protected:
    // The members are constructed before this body runs, so the folder's path and the server's
    // addresses can already be used here. The manager pointers are read only after MakeManagers
    // has made the instances.
    PackageTest() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        ResManager::Config = tabletest::Prepared([this](table::ConfigTables& t) {
            t.Common.emplace_back();
            // The two item ids are the ones that appear in the Items list of the packs below.
            for (int32_t id : {1, 5}) {
                auto& item = t.Item.emplace_back();
                item.id = id;
                item.StackCount = 9999999;
            }
            // id: group, length, discount, pictures by address or by name.
            auto pack = [&](int32_t id, int32_t group, int32_t during, bool remote) {
                // The reference is used only within this one call, before another row is added to
                // the table.
                table::ShopDefine& row = t.Shop.emplace_back();
                row.id = id;
                row.GoodsType = table::GoodsType::Pack;
                row.Name = "pack_" + std::to_string(id);
                row.group_id = group;
                // The priority follows the id, 3001 giving 1 and 3008 giving 8, so a test that
                // lists a higher id first can tell list order from priority order.
                row.priority = id % 100;
                row.during_time = during;
                row.Items = {1, 100, 5, 20};
                // The two ids differ by their prefix, so a purchase can be matched by either one:
                // "p.3001" or "ios.p.3001".
                row.ProductId = "p." + std::to_string(id);
                row.IosId = "ios.p." + std::to_string(id);
                row.ShowPrice = "$1.99";
                row.PriceType = 4;
                // A remote pack has a web address as its picture and a separate name for the kept
                // file. The other packs give just a picture name and leave the file name fields at
                // their defaults.
                if (remote) {
                    row.Icon = http.Url("/icon" + std::to_string(id) + ".png");
                    row.IconFileName = "icon" + std::to_string(id) + ".png";
                    row.Background = http.Url("/bg" + std::to_string(id) + ".png");
                    row.BgFileName = "bg" + std::to_string(id) + ".png";
                } else {
                    row.Icon = "Icon_Pack_" + std::to_string(id);
                    row.Background = "Bg_Pack_" + std::to_string(id);
                }
            };
            // 3001 and 3002 share group 1, and 3003 and 3004 share group 2, so each pair competes
            // for a single tab. The rows after them have a group each.
            pack(3001, 1, 3600, false);
            pack(3002, 1, 3600, false);
            pack(3003, 2, 3600, false);
            pack(3004, 2, 3600, false);
            // 900 days are 900 * 86400 = 77760000 seconds. This row is one second longer and the
            // next is exactly that long, which puts them on either side of the limit for a
            // permanent offer.
            pack(3005, 3, 77760001, false);
            pack(3006, 4, 77760000, false);
            pack(3007, 5, 3600, true);
            // With this length any start time above 100 takes the end past INT32_MAX, so the end
            // has to be summed in 64 bits.
            pack(3008, 6, INT32_MAX - 100, false);
            // This has to follow the 3008 row directly, because it changes whichever row was added
            // last. The other packs keep the default discount.
            t.Shop.back().Discount = 80;
        });
        // A path without a reply of its own gets the same small picture, so a test sets a reply
        // only for the address that must fail.
        http.SetFallback([](const testsupport::HttpRequestRecord&) { return testsupport::HttpReply::Text(Png()); });
        testsupport::MakeManagers<PaymentSystem, DownloadTexture>(*kit.root());
        downloads = DownloadTexture::Instance;
        payments = PaymentSystem::Instance;
        payments->m_can_purchase = true;
        PanelTemplates::Register<PackageController>();
        kit.LoadPanels();
        Load(Record());
        // The time is read once, so the offers of a test share one base. Game time moves on with
        // the steps while this value stays, which lets a later offer built from it have ended
        // already.
        now = GameTime::GameSystemTime();
    }
    // A destructor's body runs before the members are destroyed, so the path has left the
    // temporary folder by the time that folder goes.
    ~PackageTest() override { engine::Paths::SetPersistentDataPath(""); }

    // The id must be one of the constructor's rows, as the row is read at once for its group. Two
    // calls with the same arguments give equal offers, which is how a test names an offer that is
    // already listed.
    Gift Offer(int32_t shopId, int64_t start) const {
        Gift gift;
        gift.packDef = ResManager::Config->GetShopByid(shopId);
        gift.create_ts = start;
        gift.groupID = gift.packDef->group_id;
        return gift;
    }
    // This replaces the model's whole list and then raises the change event. Listeners must find
    // the new list when they are called, so the order matters.
    void Offers(std::vector<Gift> gifts) {
        players->m_player->IntroduceGiftList = std::move(gifts);
        players->on_package_change.Raise();
    }
    PackageController* Panel() { return kit.ui().GetUI<PackageController>(UIPanel::Package); }
    // The returned panel may already be closed again: with no running offer it closes itself
    // during the opening or the step.
    PackageController* OpenPanel(UIObjects args = {}) {
        kit.Open(UIPanel::Package, std::move(args));
        kit.Step();
        return Panel();
    }
    // The shop ids of the shown tabs, in order.
    std::vector<int32_t> Tabs() {
        std::vector<int32_t> ids;
        PackageController* panel = Panel();
        // A closed panel gives an empty list, so a test that needs to tell closed from having no
        // tabs asks IsOpened as well.
        if (!panel || !UIManager::IsOpened(UIPanel::Package)) return ids;
        // Inactive toggles stay in the panel's list, so only the active ones count as shown.
        for (engine::Toggle* toggle : panel->Toggles)
            if (toggle->gameObject()->activeSelf())
                ids.push_back(toggle->gameObject()->GetComponent<PackageToggle>()->Package.packDef->id);
        return ids;
    }
    // The index is the place in Toggles, hidden ones included, and it must lie inside that list.
    PackageToggle* Tab(size_t i) { return Panel()->Toggles.at(i)->gameObject()->GetComponent<PackageToggle>(); }
    // 0 stands for no panel or no selected offer. It can't be mistaken for a row, as the packs
    // start at 3001.
    int32_t Shown() {
        PackageController* panel = Panel();
        return panel && panel->package.packDef ? panel->package.packDef->id : 0;
    }
    // Steps until the condition holds or 10 s have passed, the web answers arriving on the way.
    bool StepUntil(const std::function<bool()>& done) {
        // The condition is tried first, so one that already holds costs no step. Each step moves
        // the game by only a thousandth of a second, so waiting for the web hardly uses up an
        // offer's time.
        return done() || testsupport::StepUntil([&] { kit.Step(1, 0.001); }, done, std::chrono::seconds(10));
    }

    testsupport::TempFolder folder;
    testsupport::LocalHttpServer http;
    DownloadTexture* downloads = nullptr;
    PaymentSystem* payments = nullptr;
    int64_t now = 0;
};

TEST_F(PackageTest, OneTabPerGroupTheNewerOrTheFirstListedAndPermanentOffersShowNoTime) {
    Offers({Offer(3001, now - 100), Offer(3002, now - 50), Offer(3003, now - 10), Offer(3004, now - 10),
            Offer(3005, now - 10), Offer(3006, now - 10)});
    OpenPanel();
    // In group 1 the later start wins, now - 50 over now - 100, so 3002 is shown. In group 2 both
    // starts are equal and the first listed, 3003, stays.
    EXPECT_EQ(Tabs(), (std::vector<int32_t>{3002, 3003, 3005, 3006}));
    EXPECT_EQ(Shown(), 3002) << "the first tab without an argument";
    EXPECT_FALSE(Tab(2)->LeftTimeText->gameObject()->activeSelf()) << "one second above 900 days: permanent";
    EXPECT_TRUE(Tab(3)->LeftTimeText->gameObject()->activeSelf()) << "exactly 900 days still counts down";
    EXPECT_TRUE(Tab(0)->LeftTimeText->gameObject()->activeSelf());
    // The end is the start plus the row's length: 3550 seconds after now for 3002.
    EXPECT_EQ(Tab(0)->endTs, now - 50 + 3600);

    ASSERT_TRUE(kit.Click(*Tab(2)->gameObject()));
    kit.Step();
    EXPECT_EQ(Shown(), 3005);
    // The panel's own time text follows the selected offer by the same 900-day rule as the tabs:
    // hidden for 3005, shown again for 3006.
    EXPECT_FALSE(Panel()->TimeLeftText->gameObject()->activeSelf());
    ASSERT_TRUE(kit.Click(*Tab(3)->gameObject()));
    kit.Step();
    EXPECT_EQ(Shown(), 3006);
    EXPECT_TRUE(Panel()->TimeLeftText->gameObject()->activeSelf());
    EXPECT_FALSE(Panel()->DiscountGo->activeSelf()) << "a discount of 100 is none";
    EXPECT_EQ(Panel()->PriceText->text(), "$1.99");
}

TEST_F(PackageTest, AnOfferEndingWhileOpenLosesItsTabAndTheLastClosesThePanel) {
    // The 64-bit end: a length near the 32-bit limit still runs (its 32-bit sum would wrap).
    Offers({Offer(3001, now - 3590), Offer(3008, now - 10)});
    OpenPanel();
    EXPECT_EQ(Tabs(), (std::vector<int32_t>{3001, 3008}));
    EXPECT_EQ(Shown(), 3001);
    EXPECT_FALSE(Panel()->DiscountGo->activeSelf());
    // 3001 began 3590 s ago and runs for 3600 s, so 10 s were left and 11 s take it past its end.
    // No event is raised here; the panel notices the end by itself.
    kit.StepSeconds(11);
    EXPECT_EQ(Tabs(), (std::vector<int32_t>{3008})) << "the ended offer's tab went on the next frame";
    EXPECT_EQ(Shown(), 3008);
    EXPECT_TRUE(Panel()->DiscountGo->activeSelf());
    EXPECT_EQ(Panel()->DiscountText->text(), "80%");
    EXPECT_FALSE(Panel()->TimeLeftText->gameObject()->activeSelf()) << "longer than 900 days: permanent";

    players->m_player->IntroduceGiftList.clear();
    // The base time is more than 11 s old by now, so this offer, due to end 10 s after it, is
    // already over. The list isn't empty, yet nothing in it runs, and that alone must close the
    // panel.
    Offers({Offer(3001, now - 3590)});
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Package));
    OpenPanel();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Package)) << "opening with no offer closes at once";
}

TEST_F(PackageTest, ABoughtOfferLosesItsTabAtOnceAndRefusalsNameThemselves) {
    Offers({Offer(3001, now - 10), Offer(3003, now - 10)});
    PackageController* panel = OpenPanel();
    SprotoType::PayProduct::response refused;
    // A code other than 0 is a refusal, and both tabs have to survive it.
    refused.code(1);
    panel->OnPayed(refused);
    EXPECT_EQ(Tabs(), (std::vector<int32_t>{3001, 3003})) << "a refused reply changes nothing";

    payments->m_can_purchase = false;
    ASSERT_TRUE(kit.Click("Package/BuyButton"));
    // Calling back() on an empty list is undefined, so the test stops here if no tip was shown.
    ASSERT_FALSE(RedTips().empty());
    EXPECT_EQ(RedTips().back(), "CanNotPay");
    // Purchasing is still switched off, so the different tip shows that the bought check comes
    // before the check whether paying is possible.
    panel->package.buyed = true;
    ASSERT_TRUE(kit.Click("Package/BuyButton"));
    EXPECT_EQ(RedTips().back(), "AlreadyBuy");
    // The mark is taken back so that the real one below starts from an offer that is not bought.
    panel->package.buyed = false;

    // The payment system marks the model's offer before the panel gets the reply; an iOS build's
    // reply names the iOS id.
    SprotoType::PayProduct::response paid;
    // Only the code is set, so the reply doesn't say which offer was bought. That comes from the
    // mark made on the model first, and swapping the two steps would leave the tab in place.
    paid.code(0);
    ASSERT_TRUE(PaymentSystem::MarkGiftBought(*players->m_player, "p.3001"));
    EXPECT_FALSE(PaymentSystem::MarkGiftBought(*players->m_player, "p.3001")) << "marked once";
    panel->OnPayed(paid);
    EXPECT_EQ(Tabs(), (std::vector<int32_t>{3003})) << "the bought offer's tab goes at once";
    EXPECT_EQ(Shown(), 3003);
    // The second offer is marked through its iOS id, which must find the same row as the plain
    // product id would.
    ASSERT_TRUE(PaymentSystem::MarkGiftBought(*players->m_player, "ios.p.3003"));
    Panel()->OnPayed(paid);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Package)) << "the last bought: the panel closes";
    // Bought offers leave the model's list too, so reopening the panel can't bring them back.
    EXPECT_TRUE(players->m_player->IntroduceGiftList.empty());
}

TEST_F(PackageTest, OpeningWithAnOfferSelectsItsTabAndAnUnlistedOneTheFirst) {
    Offers({Offer(3001, now - 10), Offer(3003, now - 10), Offer(3005, now - 10)});
    OpenPanel({Offer(3003, now - 10)});
    EXPECT_EQ(Shown(), 3003);
    // 3003 is the second of three tabs, so its selection can't be confused with the default choice
    // of the first.
    EXPECT_TRUE(Panel()->Toggles[1]->isOn());
    EXPECT_FALSE(Panel()->Toggles[0]->isOn());
    kit.Close(UIPanel::Package);
    // The shop id is listed but this start time is not, so an offer is matched by more than its
    // row.
    OpenPanel({Offer(3003, now - 99)});
    EXPECT_EQ(Shown(), 3001) << "an offer no longer listed";

    // The entry slot opens the panel on its own offer.
    engine::UINode node = engine::UINode(kit.Find("UIRoot/UIpanel")).Child("Entry");
    PackageEnter::Build(node);
    kit.Close(UIPanel::Package);
    kit.Step();
    node.Get<PackageEnter>()->Init();
    // The slot gets the third offer. The panel would open on 3001 by default, so seeing 3005 shows
    // that the slot passed its own offer on.
    node.Get<PackageEnter>()->PackageIconGo[0]->Init(Offer(3005, now - 10));
    ASSERT_TRUE(kit.Click(*node.Get<PackageEnter>()->PackageIconGo[0]->gameObject()));
    kit.Step();
    EXPECT_EQ(Shown(), 3005);
}

TEST_F(PackageTest, TheEntryRotatesEveryTenSecondsInListOrderDroppingEndedOffers) {
    engine::UINode node = engine::UINode(kit.Find("UIRoot/UIpanel")).Child("Entry");
    PackageEnter::Build(node);
    kit.Step();
    auto* entry = node.Get<PackageEnter>();
    // This is valid only while the entry has an offer in the current slot, as it follows the
    // slot's row without a check.
    auto shownId = [&] { return entry->PackageIconGo[entry->iconIndex]->pack.packDef->id; };

    Offers({Offer(3005, now - 10)});
    EXPECT_TRUE(entry->gameObject()->activeSelf());
    // 35 s would be three turns with several offers, so an index still at 0 shows that a single
    // offer isn't turned.
    kit.StepSeconds(35);
    EXPECT_EQ(entry->iconIndex, 0) << "one offer never rotates";
    EXPECT_EQ(shownId(), 3005);
    EXPECT_FALSE(entry->PackageIconGo[0]->LeftTimeText->gameObject()->activeSelf()) << "a permanent offer";

    // 3003 ends after about 15 s; 3001 and 3007 run on for an hour.
    Offers({Offer(3001, now - 10), Offer(3003, now + 50 - 3600), Offer(3007, now - 10)});
    // The first offer is noted before any turn, so four rounds give five entries.
    std::vector<int32_t> seen{shownId()};
    for (int round = 0; round < 4; ++round) {
        // Each round is slightly longer than a turn, so one turn falls in each. The surplus is 0.4
        // s after four rounds, far too little for an extra turn. 3003 has about 5 s left when it
        // is shown after the first round, and it is gone by the time its place comes round again.
        kit.StepSeconds(10.1);
        seen.push_back(shownId());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{3001, 3003, 3007, 3001, 3007})) << "3003 ended and was dropped";
    EXPECT_EQ(entry->giftList.size(), 2u);
    EXPECT_TRUE(entry->PackageIconGo[entry->iconIndex]->LeftTimeText->gameObject()->activeSelf());
    kit.StepSeconds(1.1);
    auto* rect = entry->PackageIconGo[entry->iconIndex]->gameObject()->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition().y, 0, 0.01) << "the shown slot slid into place in 1 s";

    // Both left offers end: the rotation empties the list and hides the entry (no division by 0).
    kit.StepSeconds(3600, 1.0);
    EXPECT_FALSE(entry->gameObject()->activeSelf());
    EXPECT_TRUE(entry->giftList.empty());
    Offers({});
    EXPECT_FALSE(entry->gameObject()->activeSelf());
}

TEST_F(PackageTest, PicturesComeFromOneFetchPerAddressAndAreKeptAsFiles) {
    const std::string icon = http.Url("/icon3007.png");
    std::vector<std::string> announced;
    // The event is counted apart from the callbacks: two requests for one address give two
    // callbacks but a single announcement.
    downloads->DownloadEvent.Add(
        [&](const std::string& url, const std::shared_ptr<engine::Texture2D>&) { announced.push_back(url); });
    int called = 0;
    auto count = [&](const std::string&, const std::shared_ptr<engine::Texture2D>&) { ++called; };
    // Both requests are made before any step, so the second arrives while the first is still under
    // way.
    downloads->DownLoad(icon, "icon3007.png", DownloadTexture::TextureFormat::ARGB32, count);
    downloads->DownLoad(icon, "icon3007.png", DownloadTexture::TextureFormat::ARGB32, count);
    ASSERT_TRUE(StepUntil([&] { return called == 2; }));
    EXPECT_EQ(http.RequestCount(), 1u) << "the second request waited for the first";
    EXPECT_EQ(announced, std::vector<std::string>{icon});
    EXPECT_EQ(*engine::Files::ReadText(engine::Folder::Persistent, "icon3007.png"), Png());

    // No step follows this call, so the callback must have run inside it, from the file kept by
    // the first fetch.
    downloads->DownLoad(icon, "icon3007.png", DownloadTexture::TextureFormat::ARGB32, count);
    EXPECT_EQ(called, 3) << "the kept file is read at once";
    EXPECT_EQ(http.RequestCount(), 1u);

    for (const char* name : {"../x.png", "a/b.png", ""}) {
        SCOPED_TRACE(name);
        downloads->DownLoad(http.Url("/x.png"), name, DownloadTexture::TextureFormat::ARGB32, count);
        // The steps give a fetch started by mistake the time to show itself before the checks.
        kit.Step(20, 0.001);
        EXPECT_FALSE(downloads->InFlight(http.Url("/x.png")));
    }
    EXPECT_EQ(http.RequestCount(), 1u);
    // This would exist if the folder part were cut off the name and the rest used, instead of the
    // name being turned down.
    EXPECT_FALSE(engine::Files::Exists(engine::Folder::Persistent, "x.png"));
    EXPECT_EQ(called, 3);

    // A failed fetch calls nothing and may be asked again.
    http.SetReply("/missing.png", testsupport::HttpReply::Text("", 404));
    downloads->DownLoad(http.Url("/missing.png"), "missing.png", DownloadTexture::TextureFormat::ARGB32, count);
    // The callback never comes after a failure, so the wait is on the address no longer being
    // under way.
    ASSERT_TRUE(StepUntil([&] { return !downloads->InFlight(http.Url("/missing.png")); }));
    EXPECT_EQ(called, 3);
    EXPECT_FALSE(engine::Files::Exists(engine::Folder::Persistent, "missing.png"));
}

TEST_F(PackageTest, ATabShowsTheDefaultPictureThenTheDownloadedOneAndThePanelKeepsBackgrounds) {
    Offers({Offer(3007, now - 10), Offer(3001, now - 10)});
    // Read before the first frame: the local server's picture may arrive by then.
    kit.Open(UIPanel::Package, {});
    PackageController* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(Tab(0), nullptr);
    // The first tab is 3007 although 3001 has the lower id and priority, so the tabs keep the
    // order of the model's list.
    PackageToggle* remote = Tab(0);
    EXPECT_EQ(remote->IconImage->texture, remote->DefaultIcon);
    EXPECT_EQ(Tab(1)->IconImage->texture->name(), "Icon_Pack_3001") << "a built-in picture by name";
    ASSERT_TRUE(StepUntil([&] { return remote->IconImage->texture != remote->DefaultIcon; }));
    EXPECT_EQ(remote->IconImage->texture->name(), engine::AssetNameOf(http.Url("/icon3007.png")));
    // Only the downloaded background enters this store; the tab's icon has arrived by now and
    // isn't counted in it.
    ASSERT_TRUE(StepUntil([&] { return panel->Textures.size() == 1; }));
    EXPECT_EQ(panel->BgImage->texture->name(), engine::AssetNameOf(http.Url("/bg3007.png")));

    ASSERT_TRUE(kit.Click(*Tab(1)->gameObject()));
    kit.Step();
    EXPECT_EQ(panel->BgImage->texture->name(), "Bg_Pack_3001");
    // The count is taken after both pictures have come, so coming back to the first tab must leave
    // it unchanged.
    const size_t fetches = http.RequestCount();
    ASSERT_TRUE(kit.Click(*Tab(0)->gameObject()));
    kit.Step();
    EXPECT_EQ(panel->BgImage->texture->name(), engine::AssetNameOf(http.Url("/bg3007.png")));
    EXPECT_EQ(http.RequestCount(), fetches) << "the kept background";
    kit.Close(UIPanel::Package);
    // The panel object outlives its closing, so it can still be asked whether it let go of its
    // kept backgrounds.
    EXPECT_TRUE(panel->Textures.empty());
}

}  // namespace
