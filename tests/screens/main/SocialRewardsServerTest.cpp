// The main screen's social rewards block and the events panel's invitation page on a whole client
// booted against the local test server, pressed as a finger would: the invite ladder's step, the
// like and share rewards, invitations, and a friend entering the player's code, each checked
// against what the server keeps after the player is loaded again.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/panels/EventController.h"
#include "commerce/panels/InvitationController.h"
#include "core/Setting.h"
#include "core/ui/PanelWake.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIBuilder.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/rep.h"
#include "protocol/meta/social.h"
#include "protocol/player/personal.h"
#include "screens/main/SocialRewardsBlock.h"
#include "services/facebook/FacebookSdk.h"
#include "services/sdk/SdkService.h"
#include "support/FacebookDouble.h"
#include "support/OtherAccount.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

// Item id whose count the like test reads around the claim, which adds 30 of it.
constexpr int32_t kCrystal = 1;

// Boots a client of its own for each test and drives it through kit, while the Facebook service is
// answered by a double. Members are built in declaration order and destroyed in reverse, so
// facebook must stay declared before useFacebook, which holds it installed. SetUp runs after both,
// so the client boots with the double already in place.
class SocialRewardsServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        // Brings the main screen to a known start whatever panels the boot left open.
        UIManager::CloseAll();
        kit.Open(UIPanel::Main);
        kit.Step();
        block = UIManager::Instance->GetUI<UIController>(UIPanel::Main)->GetComponent<SocialRewardsBlock>();
        // A failed assertion in SetUp skips the test body, so the tests use block without checking
        // it.
        ASSERT_NE(block, nullptr);
    }
    // Looked up anew at each call, so no test keeps a reference to the model across a reload.
    PlayerModel& Player() { return *PlayerSystem::Instance->m_player; }
    // The player's record as the server keeps it, loaded again.
    void Reload() {
        // Boot may already have had answers to message 100, so the wait is for one more than were
        // counted before the request: after 1 answer it waits for the 2nd. Counting after
        // LoadPlayer could take an old answer for the new one.
        const size_t loads = kit.AnswersOf(100).size();
        PlayerSystem::Instance->LoadPlayer();
        ASSERT_TRUE(kit.StepUntilAnswered(100, loads + 1));
        kit.Step(3);
    }
    // The empty path stands for the block's root, which has no trailing slash.
    bool Active(const std::string& path) { return kit.IsActive(path.empty() ? "Main/FB" : "Main/FB/" + path); }
    // Counts the children beside the hidden-away model and leaves the model out: the model and one
    // icon give 2 - 1 = 1.
    size_t LikeIcons() { return block->LikeIconModel->transform()->parent()->childCount() - 1; }

    ScreenKit kit;
    testsupport::FacebookDouble facebook;
    SdkService<facebook::FacebookSdk>::Install useFacebook{facebook};
    SocialRewardsBlock* block = nullptr;
};

TEST_F(SocialRewardsServerTest, TheInviteStepShowsItsClaimProgressAndRewardOrTheAllDoneMark) {
    // The progress is the number of steps claimed, and so picks the step shown. Progress 2 picks
    // the third step, which needs 5: 7 invites read "7/5", can be claimed, and fill the slider to
    // 1 instead of 1.4. Progress 1 picks the step of 3, where 2 invites give 2/3 and no claim.
    // Progress 4 is past the last step, and -1 shows neither a step nor the all-done mark.
    struct Case {
        const char* what;
        int32_t progress;
        int32_t invited;
        bool claim;
        const char* text;  // nullptr: no progress shown
        float slider;
        const char* reward;  // the step's first reward count
        bool allDone;
    };
    // The sample steps need 1, 3, 5 and 10 invites.
    const Case cases[] = {
        {"all four claimed", 4, 30, false, nullptr, 0, "", true},
        {"more than the step needs", 2, 7, true, "7/5", 1.0f, "30", false},
        {"short of the step", 1, 2, false, "2/3", 2.0f / 3, "20", false},
        {"a progress below 0 has no step", -1, 7, false, nullptr, 0, "", false},
    };
    ASSERT_TRUE(kit.IsActive("Main/TopLeft/ButtonFB")) << "channel 1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the click because opening the block is what reads them; the close at the end
        // of the loop makes the next case a new opening.
        Player().FrendsProcessNum = c.progress;
        Player().FaceBookInviteNum = c.invited;
        ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonFB"));
        EXPECT_TRUE(Active(""));
        EXPECT_EQ(Active("Invite/ButtonGet"), c.claim);
        EXPECT_EQ(Active("Invite/AllDone"), c.allDone);
        EXPECT_EQ(Active("Invite/Step"), c.text != nullptr);
        EXPECT_EQ(Active("Invite/Progress"), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(kit.TextOf("Main/FB/Invite/Progress"), c.text);
            EXPECT_FLOAT_EQ(block->Slider_InviteProgress->value(), c.slider);
            EXPECT_EQ(kit.TextOf("Main/FB/Invite/Step/Num"), c.reward);
        }
        ASSERT_TRUE(kit.Click("Main/FB/ButtonClose"));
        EXPECT_FALSE(Active(""));
    }

    // A claim asks for the next step; the reply counts it and refreshes the block.
    Player().FrendsProcessNum = 0;
    // One invite is just enough for the first step, so its claim button can be pressed.
    Player().FaceBookInviteNum = 1;
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonFB"));
    ASSERT_TRUE(kit.Click("Main/FB/Invite/ButtonGet"));
    // Waits for the model and not for the request, since the text checked below changes with the
    // reply.
    ASSERT_TRUE(kit.StepUntil([&] { return Player().FrendsProcessNum == 1; }));
    EXPECT_NE(kit.RequestsOf(SprotoType::GetFacebookInviteAward::Tag).back().text.find("progress:1"),
              std::string::npos);
    // The same single invite is now measured against the second step, which needs 3.
    EXPECT_EQ(kit.TextOf("Main/FB/Invite/Progress"), "1/3");
    Reload();
    EXPECT_EQ(Player().FrendsProcessNum, 1);
}

TEST_F(SocialRewardsServerTest, TheLikeIsGrantedOnceAndKeptByTheServer) {
    Player().IsFacebookLiked = false;
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonFB"));
    EXPECT_EQ(LikeIcons(), 1u);
    EXPECT_FALSE(Active("Like/ButtonGet"));
    ASSERT_TRUE(kit.Click("Main/FB/Like/ButtonLike"));
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://example.invalid/page");
    ASSERT_TRUE(Active("Like/ButtonGet"));
    // Read just before the claim, so the check rests on the difference and not on the account's
    // starting balance.
    const int32_t crystals = ItemSystem::Instance->GetItemCount(kCrystal);
    ASSERT_TRUE(kit.Click("Main/FB/Like/ButtonGet"));
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(kCrystal), crystals + 30);
    EXPECT_FALSE(Active("Like/ButtonGet"));
    EXPECT_TRUE(Active("Like/Got"));
    EXPECT_FALSE(block->Obj_LikeRewardList.front()->gameObject()->activeSelf());
    // The request has to be out before the reload further down, which expects the server to know
    // of the like.
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(SprotoType::FacebookLike::Tag).empty(); }));

    // Taken: the page still opens, no claim shows; a second opening adds no icons.
    ASSERT_TRUE(kit.Click("Main/FB/Like/ButtonLike"));
    EXPECT_FALSE(Active("Like/ButtonGet"));
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonFB"));
    EXPECT_EQ(LikeIcons(), 1u);
    EXPECT_EQ(block->Obj_ShareRewardList.size(), 2u);
    // Cleared on the client so that a true value after the reload can come only from the server's
    // record.
    Player().IsFacebookLiked = false;
    Reload();
    EXPECT_TRUE(Player().IsFacebookLiked);
}

TEST_F(SocialRewardsServerTest, SharesAndInvitationsReachTheServerOnlyWhenTheyWentThrough) {
    facebook.SignIn("fb-a", "EAAB-token-a");
    Player().IsSharedGame = false;
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonFB"));
    // The double's answer is set before the click that opens the dialog.
    facebook.AnswerShare(testsupport::FacebookDouble::Cancelled());
    ASSERT_TRUE(kit.Click("Main/FB/Share/ButtonShare"));
    // An absence cannot be waited for, so a few steps give an unwanted request time to show up.
    kit.Step(5);
    EXPECT_TRUE(kit.RequestsOf(SprotoType::ShareGame::Tag).empty()) << "a cancelled share sends nothing";
    EXPECT_FALSE(Active("Share/ButtonGet"));
    // The double records the dialog even when it was cancelled, so its link and picture can be
    // checked here.
    ASSERT_EQ(facebook.feeds.size(), 1u);
    EXPECT_EQ(facebook.feeds[0].link, "https://example.invalid/game");
    EXPECT_EQ(facebook.feeds[0].picture, "https://example.invalid/game.png");

    // An empty result object carries neither a cancel nor an error, and counts as a share that
    // went through.
    facebook.AnswerShare(testsupport::FacebookDouble::Raw("{}"));
    ASSERT_TRUE(kit.Click("Main/FB/Share/ButtonShare"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(SprotoType::ShareGame::Tag).empty(); }));
    // The closing semicolon keeps a longer number, such as 50, from matching.
    EXPECT_NE(kit.RequestsOf(SprotoType::ShareGame::Tag)[0].text.find("type:5;"), std::string::npos);
    ASSERT_TRUE(Active("Share/ButtonGet"));
    ASSERT_TRUE(kit.Click("Main/FB/Share/ButtonGet"));
    EXPECT_TRUE(Player().IsSharedGame);
    EXPECT_TRUE(Active("Share/Got"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(SprotoType::GetFacebookMainShareAward::Tag).empty(); }));

    base::LogCapture log;
    // Called directly, as no dialog here ends without a result; the capture must already exist,
    // and the text must match the client's log letter for letter.
    block->InviteCallBack(nullptr);
    EXPECT_TRUE(log.Contains("invate callback result is null"));
    const int32_t invited = Player().FaceBookInviteNum;
    facebook::Result picked;
    picked.RawResult = R"({"request":"1","to":["x1","x2"]})";
    picked.To = {"x1", "x2"};
    facebook.AnswerShare(picked);
    ASSERT_TRUE(kit.Click("Main/FB/Invite/ButtonInvite"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(SprotoType::FacebookInvite::Tag).empty(); }));
    // Both recipients travel in a single request, yet the reload below finds the count raised by
    // 2, one for each.
    EXPECT_EQ(kit.RequestsOf(SprotoType::FacebookInvite::Tag).size(), 1u);
    EXPECT_EQ(Player().FaceBookInviteNum, invited) << "counted by the server only";
    Reload();
    EXPECT_EQ(Player().FaceBookInviteNum, invited + 2);
    EXPECT_TRUE(Player().IsSharedGame);
}

TEST_F(SocialRewardsServerTest, OnAnotherChannelTheBlockShowsOnlyItsFrame) {
    Setting::ChannelType = ChannelType::Kelpra_Android;
    block->UpdateFBShow();
    EXPECT_TRUE(Active(""));
    EXPECT_TRUE(block->Obj_LikeRewardList.empty());
    EXPECT_TRUE(block->Obj_ShareRewardList.empty());
    // The channel is static and outlives the fixture, so it is put back for the tests that follow.
    Setting::ChannelType = ChannelType::Lan;
}

TEST_F(SocialRewardsServerTest, AFriendEnteringTheCodeMakesTheFirstTierClaimable) {
    const int64_t me = Player().m_player_id;
    // The player's tiers: bound friends 1, 3 and 5, none claimed.
    kit.game().EditPlayer(me, [](SprotoType::player::Player& record) {
        // Edits the server's record, which the client does not see until the reload below.
        auto& tiers = record.mutable_personal().mutable_invite_reward_info();
        tiers.clear();
        for (int64_t grade : {1, 2, 3}) {
            auto tier = std::make_shared<SprotoType::rep::BindFriendRewardInfo>();
            tier->rewardType(1);
            // Grades 1, 2 and 3 are the tiers' places on the ladder, not friend counts: grade 2
            // needs 3 friends.
            tier->rewardGrade(grade);
            tier->rewardStatus(0);
            tiers.push_back(tier);
        }
    });
    testsupport::OtherAccount friendB(kit.game(), {131});
    SprotoType::BindFriend::request bind;
    bind.playerId(friendB.uid);
    // The code is the link between the accounts: the friend sends it under its own id, and the
    // server finds the player by it.
    bind.bindCode(Player().m_InviteCode);
    EXPECT_EQ(friendB.Call<SprotoType::BindFriend::response>(131, bind).code(), 1);
    Reload();
    // As the log-in road asks right after the player load.
    PlayerSystem::Instance->CS_GetBindFriendInfo();
    ASSERT_TRUE(kit.StepUntil([&] { return Player().m_InviteInfos.size() == 1; }));

    // On the invitation tab: the notices of the log-in entered the other tabs already, and the
    // first of them would show once the opening's own notices come.
    auto* events = dynamic_cast<EventController*>(WakePanel(UIPanel::Event));
    ASSERT_NE(events, nullptr);
    kit.Open(UIPanel::Event, {std::any(events->Toggle_Invite.get())});
    events->ShowFixedTab(1, 1);
    events->InitSortDic();
    kit.Step();
    ASSERT_TRUE(kit.Click("Event/Tabs/Invite"));
    // The panel's own page was built when the main screen first checked its dots, and keeps the
    // tiers of then: a page made now shows the reloaded record.
    EXPECT_FALSE(events->BindFriendView->GetComponent<InvitationController>()->RewardList.empty());
    // Built beneath the existing page, which is why the red dot is looked up under Invite/Fresh.
    engine::UINode fresh = engine::UINode(events->BindFriendView.get()).Child("Fresh");
    InvitationController::Build(fresh);
    kit.Step();
    auto* page = fresh.Get<InvitationController>();
    page->UpdateInfo();
    kit.Step();
    EXPECT_EQ(page->BindFriendCount, 1);
    // Keyed by grade, so key 2 is the tier of 3 friends.
    ASSERT_EQ(page->RewardFriendNumDic.size(), 3u);
    BindFriendRewardIcon* first = page->RewardFriendNumDic.at(1);
    ASSERT_TRUE(first->gameObject()->activeSelf());
    ASSERT_TRUE(first->CanGet);
    EXPECT_TRUE(kit.IsActive("Event/Pages/Invite/Fresh/TipsRed"));
    ASSERT_TRUE(kit.Click(*first->Button_Get->gameObject()));
    // The chest opens once the claim is answered, so the status is read after this wait.
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Chest); })) << "the tier pays a chest";
    EXPECT_EQ(first->Status, 1);
    // With 1 friend bound out of 3 the second tier is shown but cannot be claimed.
    EXPECT_TRUE(page->RewardFriendNumDic.at(2)->gameObject()->activeSelf());
    EXPECT_FALSE(page->RewardFriendNumDic.at(2)->CanGet) << "3 friends needed";
}

}  // namespace
