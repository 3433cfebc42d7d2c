// The daily sign-in and the gift codes on a whole client booted against the local test server
// with the sample player: the events panel asks for the next day's time and counts down to it,
// a claim pressed on the tab reaches the server, credits the day and is kept over a reload, the
// random-chest day opens the chest screen with the server's roll, and the template's gift codes
// give their tips.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "commerce/SignSystem.h"
#include "commerce/panels/ChestController.h"
#include "commerce/panels/EventController.h"
#include "core/GameTime.h"
#include "core/ui/PanelWake.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "player/ItemSystem.h"
#include "player/PlayerFixture.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/shop.h"
#include "protocol/meta/tasks.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tests/commerce/CommerceTestNames.h"

namespace {

using testsupport::ScreenKit;

constexpr int32_t kGemStone = 5;
using commercetest::kCrystal;
constexpr int32_t kTechPiece = 3201;

class SignServerTest : public ::testing::Test {
protected:
    SignServerTest() {}
    // The stored record on that day, unclaimed, and the client reloaded from it.
    bool ReloadOn(int32_t day) {
        const int64_t uid = PlayerSystem::Instance->m_player->m_player_id;
        kit.game().EditPlayer(uid, [&](SprotoType::player::Player& player) {
            player.mutable_basic().sign_count(day);
            player.mutable_basic().sign_symbol(0);
        });
        return Reload();
    }
    bool Reload() {
        const PlayerModel* before = PlayerSystem::Instance->m_player.get();
        PlayerSystem::Instance->LoadPlayer();
        return kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; });
    }
    EventController* OpenSignTab() {
        // On the sign-in tab, as the entry opens it: the notices of the log-in entered the other
        // tabs already, and the first of them would show otherwise.
        auto* panel = dynamic_cast<EventController*>(WakePanel(UIPanel::Event));
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        kit.Open(UIPanel::Event, {std::any(panel->Toggle_Sign.get())});
        // As the notice manager's reply enters it.
        panel->ShowFixedTab(3, 1);
        panel->InitSortDic();
        kit.Step();
        return panel;
    }
    // Every red line the bar made: a line hides when its tip's time is up, which a slow server's
    // answer can outlast.
    std::vector<std::string> RedTips() const { return testsupport::RootRedTips(testsupport::TipLines::Made); }

    ScreenKit kit;
};

TEST_F(SignServerTest, TheCountdownFollowsTheServersTimeAndAClaimIsCreditedAndKept) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_TRUE(ReloadOn(10));
    SignSystem& sign = *SignSystem::Instance;
    ASSERT_EQ(sign.CurrentSignId, 10);
    ASSERT_FALSE(sign.SignSymbol);

    EventController* panel = OpenSignTab();
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::SignGetTimestamp::Tag, 1));
    kit.Step();
    const std::string answer = kit.AnswersOf(SprotoType::SignGetTimestamp::Tag)[0].text;
    const size_t at = answer.find("ts:");
    ASSERT_NE(at, std::string::npos) << answer;
    const int64_t ts = std::stoll(answer.substr(at + 3));
    EXPECT_EQ(ts % 86400, 0) << "the next whole day";
    EXPECT_NEAR(static_cast<double>(static_cast<int64_t>(sign.NextUpdateTime)),
                static_cast<double>(ts - GameTime::GameSystemTime()), 1.0);

    const int32_t gems = ItemSystem::Instance->GetItemCount(kGemStone);
    ASSERT_TRUE(kit.Click("Event/Pages/Sign/ButtonSign"));
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::SignGetReward::Tag, 1));
    kit.Step(2);
    EXPECT_EQ(kit.RequestsOf(SprotoType::SignGetReward::Tag).size(), 1u);
    EXPECT_TRUE(sign.SignSymbol);
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(kGemStone), gems + 1000) << "day 10's row";
    // Claimed: the countdown runs on the game clock.
    EXPECT_NEAR(static_cast<double>(static_cast<int64_t>(sign.NextUpdateTime)),
                static_cast<double>(ts - GameTime::GameSystemTime()), 1.0);

    kit.Click("Event/ButtonBack");
    ASSERT_TRUE(Reload());
    EXPECT_TRUE(SignSystem::Instance->SignSymbol);
    OpenSignTab();
    EXPECT_FALSE(panel->SignView->Button_Sign->interactable());
}

TEST_F(SignServerTest, TheRandomChestDayOpensTheChestScreenWithTheServersRoll) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_TRUE(ReloadOn(7));
    OpenSignTab();
    ASSERT_TRUE(kit.Click("Event/Pages/Sign/ButtonSign"));
    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::Chest); }));
    auto* chest = UIManager::Instance->GetUI<ChestController>(UIPanel::Chest);
    kit.Step();
    ASSERT_TRUE(chest->curChestData.has_value());
    EXPECT_TRUE(chest->chests.empty()) << "one chest";
    EXPECT_EQ(chest->curChestData->id, 503);
    EXPECT_EQ(chest->curChestData->items, (std::vector<ItemModel>{{kCrystal, 30}, {kTechPiece, 20}}));
}

TEST_F(SignServerTest, TheTemplatesGiftCodesGiveTheirTipsAndAnEmptyCodeIsNotSent) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // On the code tab: the notices of the log-in entered the other tabs already.
    auto* panel = dynamic_cast<EventController*>(WakePanel(UIPanel::Event));
    ASSERT_NE(panel, nullptr);
    kit.Open(UIPanel::Event, {std::any(panel->Toggle_Exchange.get())});
    panel->ShowFixedTab(5, 1);
    panel->InitSortDic();
    kit.Step();
    ASSERT_TRUE(kit.Click("Event/Pages/Exchange/ButtonExchange"));
    ASSERT_FALSE(RedTips().empty());
    EXPECT_EQ(RedTips().back(), "Enter a gift code.");
    EXPECT_TRUE(kit.RequestsOf(SprotoType::ExchangeCode::Tag).empty());

    struct Case {
        const char* code;
        const char* tip;  // nullptr: none
    };
    size_t sent = 0;
    for (const Case& c : {Case{"WELCOME", "Gift code redeemed."},
                          {"EXPIRED", "This gift code is not valid."},
                          {"NOPE", "This gift code is not valid."},
                          {"TAKEN", "This gift code was used already."},
                          {"BUSY", nullptr}}) {
        SCOPED_TRACE(c.code);
        const size_t tips = RedTips().size();
        auto* field = kit.Find("Event/Pages/Exchange/KeyInput")->GetComponent<engine::InputField>();
        field->SetText(c.code);
        ASSERT_TRUE(kit.Click("Event/Pages/Exchange/ButtonExchange"));
        ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::ExchangeCode::Tag, sent + 1));
        ++sent;
        // The server has answered; the client has it once its waiting overlay goes.
        EXPECT_TRUE(kit.StepUntil([] { return !UIManager::Instance->m_obj_waiting->activeSelf(); }))
            << "the overlay goes with every reply";
        const auto requests = kit.RequestsOf(SprotoType::ExchangeCode::Tag);
        EXPECT_NE(requests.back().text.find(std::string("cdkey:") + c.code), std::string::npos) << requests.back().text;
        if (c.tip) {
            ASSERT_GT(RedTips().size(), tips);
            EXPECT_EQ(RedTips().back(), c.tip);
        } else {
            EXPECT_EQ(RedTips().size(), tips);
        }
    }
}

}  // namespace
