// The gem-stone and energy dialogs on a whole client booted against the local test server (the
// sample player: 2 energy purchases left; the sample's common row, its energy prices replaced by
// 10, 20, 40 where a case needs them): buttons pressed as a finger would, the exchanges read as
// they reach the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commerce/panels/BuyDialogs.h"
#include "commerce/panels/ShopTestParts.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/energy.h"
#include "protocol/meta/shop.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

constexpr int32_t kCrystalItem = static_cast<int32_t>(ItemId::Crystal);
constexpr int32_t kEnergyItem = static_cast<int32_t>(ItemId::Energy);

// Each case gets its own fixture and so its own booted client. The destructor's body runs before
// the members are destroyed, so the table is still there when the prices go back.
class BuyDialogsServerTest : public ::testing::Test {
protected:
    ~BuyDialogsServerTest() override {
        // When Boot fails, SetUp returns early and common is still null, yet the destructor runs
        // all the same; without the check it would write through a null pointer.
        if (common) common->CrystalGetPowerUseCrystal = samplePrices;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the case's body, so the cases can use common
        // and tips without checking them again.
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        // The client's own loaded tables, changed in place for a case and put back after it.
        common = const_cast<table::CommonDefine*>(ResManager::Config->GetCommon());
        ASSERT_NE(common, nullptr);
        // The copy has to be taken here, before a case can call EnergyPrices, or the destructor
        // would put back the case's own prices.
        samplePrices = common->CrystalGetPowerUseCrystal;
        tips = UIManager::Instance->Tips->GetComponent<TipsController>();
        ASSERT_NE(tips, nullptr);
    }
    // The sample's tables with the energy prices given.
    void EnergyPrices(std::vector<int32_t> prices) { common->CrystalGetPowerUseCrystal = std::move(prices); }
    PlayerModel& Player() { return *PlayerSystem::Instance->m_player; }
    int32_t Count(int32_t item) { return ItemSystem::Instance->GetItemCount(item); }
    // Brings the count to exactly n by the difference: with 100 held and n = 40 it uses 60, with 5
    // held it adds 35, and with 40 held it does nothing. held is read once, so at most one branch
    // runs.
    void SetCrystals(int32_t n) {
        const int32_t held = Count(kCrystalItem);
        if (held > n) ItemSystem::Instance->UseItem(kCrystalItem, held - n, false);
        if (held < n) ItemSystem::Instance->AddItem(kCrystalItem, n - held, false);
    }
    // mark is the length of the tip list before the action under test, which keeps earlier tips
    // out of the answer.
    std::vector<std::string> RedTipsSince(size_t mark) { return shoptest::RedTipsSince(*tips, mark); }

    table::CommonDefine* common = nullptr;
    std::vector<int32_t> samplePrices;
    ScreenKit kit;
    TipsController* tips = nullptr;
};

TEST_F(BuyDialogsServerTest, NoGemStoneOfferLeftHidesTheOfferGreysTheButtonAndSaysSo) {
    Player().BuyCoinCount = 3;  // the sample's CrystalGetSilver has three entries
    ASSERT_NE(kit.Open(UIPanel::WinBuyCoin), nullptr);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("WinBuyCoin/Info"));
    EXPECT_FALSE(kit.IsActive("WinBuyCoin/Crystal"));
    auto* image = kit.Find("WinBuyCoin/ButtonBuy")->GetComponent<engine::Image>();
    EXPECT_EQ(image->material, UIManager::Instance->m_material_gray);
    EXPECT_EQ(kit.TextOf("WinBuyCoin/RemainCount"), "UI_CoinPay_Limit") << "no text in the sample: the key";
    const size_t mark = tips->m_list_tips.size();
    // The grey button still has to take the press: the player gets a tip that tells why nothing
    // happens, and no confirmation window.
    ASSERT_TRUE(kit.Click("WinBuyCoin/ButtonBuy"));
    const std::vector<std::string> said = RedTipsSince(mark);
    EXPECT_NE(std::find(said.begin(), said.end(), Corvane::UILocalize::Get("UI_CoinPay_Empty")), said.end());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
}

TEST_F(BuyDialogsServerTest, AGemStoneExchangeIsConfirmedSentUnchargedAndPaidOnTheReply) {
    // The sample player made one exchange today: the next is the second (20 crystals, 2000).
    const int32_t n = Player().BuyCoinCount;
    // The numbers below rest on this start. One exchange made means the second is on offer for 20
    // crystals, and the third, at 40, is drawn after the reply.
    ASSERT_EQ(n, 1);
    ASSERT_NE(kit.Open(UIPanel::WinBuyCoin), nullptr);
    kit.Step();
    EXPECT_EQ(kit.TextOf("WinBuyCoin/Crystal/Num"), "20");
    // Set to a round number after the opening, so the charge can be read off directly: 100 - 20 =
    // 80.
    SetCrystals(100);
    const int32_t gems = Count(static_cast<int32_t>(ItemId::GemStone));
    ASSERT_TRUE(kit.Click("WinBuyCoin/ButtonBuy"));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    EXPECT_EQ(Count(kCrystalItem), 100) << "nothing charged before the reply";
    // The count moves when the reply is handled, not on the press, so the case steps frames until
    // then. The charge, the gems and the redrawn price are checked after this wait.
    ASSERT_TRUE(kit.StepUntil([&] { return Player().BuyCoinCount == 2; }));
    const auto sent = kit.RequestsOf(SprotoType::CrystalBuyCoin::Tag);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the number of the exchange being made, 1 + 1 = 2, not the number already
    // made. The semicolon ends the field, so a count of 20 would not match.
    EXPECT_NE(sent[0].text.find("count:2;"), std::string::npos) << sent[0].text;
    EXPECT_EQ(Count(kCrystalItem), 80);
    EXPECT_EQ(Count(static_cast<int32_t>(ItemId::GemStone)), gems + 2000);
    EXPECT_EQ(kit.TextOf("WinBuyCoin/Crystal/Num"), "40") << "redrawn by the reply";
}

TEST_F(BuyDialogsServerTest, TheEnergyPriceFollowsThePurchasesLeftAndAnUnpricedCountOffersNothing) {
    EnergyPrices({10, 20, 40});
    struct Case {
        int32_t left;
        bool offered;
        const char* price;
    };
    // The price sits at entry 3 - left: 3 left gives entry 0 (10), 1 left gives entry 2 (40). With
    // 0 left the entry would be 3, past the end, with 4 left -1, and with -2 left 5, so those rows
    // must offer nothing.
    const Case cases[] = {{3, true, "10"}, {2, true, "20"}, {1, true, "40"},
                          {0, false, ""},  {4, false, ""},  {-2, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // Set before the opening, so the dialog is drawn from this row's count.
        Player().m_energy_left_buy_count = c.left;
        ASSERT_NE(kit.Open(UIPanel::WinBuyEnergy), nullptr);
        kit.Step();
        EXPECT_EQ(kit.IsActive("WinBuyEnergy/ButtonBuy"), c.offered);
        if (c.offered) {
            EXPECT_EQ(kit.TextOf("WinBuyEnergy/ButtonBuy/Price"), c.price);
        }
        auto* dialog = UIManager::Instance->GetUI<WinBuyEnergyController>(UIPanel::WinBuyEnergy);
        ASSERT_NE(dialog, nullptr);
        const int32_t crystals = Count(kCrystalItem);
        // Called directly, because in the rows without an offer the button is hidden and cannot be
        // pressed. The handler has to refuse an unpriced count by itself.
        dialog->OnClickBuy();
        EXPECT_EQ(UIManager::IsOpened(UIPanel::WinTwoButton), c.offered) << "only a priced purchase is offered";
        // The confirmation is closed without OK, so nothing is bought. Left open, it would also
        // spoil the IsOpened check of the next row.
        UIManager::Close(UIPanel::WinTwoButton);
        EXPECT_EQ(Count(kCrystalItem), crystals);
        UIManager::Close(UIPanel::WinBuyEnergy);
        // A frame between two rows lets the closing finish before the dialog is opened again.
        kit.Step();
    }
    EXPECT_TRUE(kit.RequestsOf(SprotoType::BuyEnergy::Tag).empty());
}

TEST_F(BuyDialogsServerTest, AnEnergyPurchaseSpendsExactlyThePriceAddsAtOnceAndTakesTheServersCount) {
    EnergyPrices({10, 20, 40});
    Player().m_energy_left_buy_count = 1;
    // One purchase left costs the third price, 40, and the player holds exactly that. This is the
    // edge where the crystals still suffice and end at 0.
    SetCrystals(40);
    const int32_t energy = Count(kEnergyItem);
    ASSERT_NE(kit.Open(UIPanel::WinBuyEnergy), nullptr);
    kit.Step();
    ASSERT_TRUE(kit.Click("WinBuyEnergy/ButtonBuy"));
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    // No frame has been stepped since OK, so these two counts show the local change made before
    // the server's reply. The gem-stone exchange works the other way round and charges on the
    // reply.
    EXPECT_EQ(Count(kCrystalItem), 0);
    EXPECT_EQ(Count(kEnergyItem), energy + 30) << "CrystalGetPower at once";
    ASSERT_TRUE(kit.StepUntil([&] { return Player().m_energy_left_buy_count == 0; }));
    ASSERT_EQ(kit.RequestsOf(SprotoType::BuyEnergy::Tag).size(), 1u);
    const auto replies = kit.AnswersOf(SprotoType::BuyEnergy::Tag);
    ASSERT_EQ(replies.size(), 1u);
    const size_t at = replies[0].text.find("energy:");
    ASSERT_NE(at, std::string::npos) << replies[0].text;
    // Cuts the number out of the reply's text. "energy:" has 7 characters, so the digits start at
    // at + 7 and end before the next semicolon: in "energy:62;" found at 0 the semicolon is at 9,
    // and 9 - 0 - 7 = 2 characters remain.
    EXPECT_EQ(std::to_string(Count(kEnergyItem)),
              replies[0].text.substr(at + 7, replies[0].text.find(';', at) - at - 7))
        << "the server's count replaces the local one";
    EXPECT_FALSE(kit.IsActive("WinBuyEnergy/ButtonBuy")) << "no purchase left";
}

TEST_F(BuyDialogsServerTest, TooFewCrystalsLeadToTheCrystalTabAfterAMoment) {
    EnergyPrices({10, 20, 40});
    Player().m_energy_left_buy_count = 3;
    // Three purchases left means the first price, 10, so 5 crystals are too few.
    SetCrystals(5);
    ASSERT_NE(kit.Open(UIPanel::WinBuyEnergy), nullptr);
    kit.Step();
    ASSERT_TRUE(kit.Click("WinBuyEnergy/ButtonBuy"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton)) << "no confirmation first";
    // Eight steps of 0.05 make 0.4 s. The window that appears now is the way to the shop, not the
    // purchase confirmation, which the check before this line rules out.
    kit.Step(8, 0.05);
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Shop));
    EXPECT_TRUE(kit.IsActive("Shop/Pages/Crystal"));
    // The way to the shop spends nothing and sends no purchase.
    EXPECT_EQ(Count(kCrystalItem), 5);
    EXPECT_TRUE(kit.RequestsOf(SprotoType::BuyEnergy::Tag).empty());
}

}  // namespace
