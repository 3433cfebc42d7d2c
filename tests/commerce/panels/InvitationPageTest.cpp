// The events panel's invitation page among the player managers on the panel test kit: the recruit
// tiers of each kind shown one at a time and claimed in turn through the player manager's reply,
// the own-code and bind windows against the star limits, and tiers the tables cannot show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/panels/EventController.h"
#include "commerce/panels/InvitationController.h"
#include "core/ResManager.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "player/ItemSystem.h"
#include "player/PlayerFixture.h"
#include "protocol/battle/rep.h"
#include "protocol/meta/social.h"
#include "tests/commerce/CommerceTestNames.h"
#include "tests/config/ConfigFixture.h"

namespace {

using commercetest::kCrystal;
constexpr int32_t kGemItem = 5;
// The two limits work in opposite directions: binding to a friend is allowed up to and including
// 12 stars, while the player's own code is shown from 6 stars on.
constexpr int32_t kLimitStar = 12;
constexpr int32_t kAppearStar = 6;

// Grade -> friends needed; each grade's rewards are crystals of 10 times its grade.
void AddGrades(table::ConfigTables& t, const std::vector<std::pair<int32_t, int32_t>>& grades) {
    for (auto [grade, needed] : grades) {
        table::BindFriendRewardDefine& row = t.BindFriendReward.emplace_back();
        row.Id = grade;
        row.AllNum = needed;
        // The rewards are flat lists of item id and count. Grade 2 gives 20 crystals for the
        // number of friends and 200 gems for their stars.
        row.FriendNumReward = {kCrystal, 10 * grade};
        row.StarReward = {kGemItem, 100 * grade};
        row.HeroNumReward = {};  // a kind without a reward
    }
}

class InvitationPageTest : public playertest::PlayerFixture {
protected:
    // Replaces the whole configuration, so a case may call it again midway; a page built
    // afterwards then works with the new rows.
    static void Tables(const std::vector<std::pair<int32_t, int32_t>>& grades) {
        ResManager::Config = tabletest::Prepared([&](table::ConfigTables& t) {
            table::CommonDefine& common = t.Common.emplace_back();
            // A friend counts towards the star tiers at 10 stars and towards the hero tiers at 2
            // heroes.
            common.BindFriendStarNum = 10;
            common.BindFriendOwnHeroNumber = 2;
            // Two pairs of id and count, 20 crystals and 1000 gems, which the page shows as two
            // welcome rewards.
            common.BindFriendReward = {kCrystal, 20, kGemItem, 1000};
            common.BindFirendLimitStar = kLimitStar;
            common.BindFriendViewAppearStar = kAppearStar;
            tabletest::AddItemRow(t, kCrystal, 0).Icon = "icon_crystal";
            tabletest::AddItemRow(t, kGemItem, 0).Icon = "icon_gem";
            AddGrades(t, grades);
        });
    }
    // The tables come first, then the panels, then the player. The pointer is fetched after Load,
    // and the invitation lists are emptied so that a case meets just the friends and tiers it
    // adds.
    void Prepare(const std::vector<std::pair<int32_t, int32_t>>& grades) {
        Tables(grades);
        PanelTemplates::Register<EventController>();
        kit.LoadPanels();
        kit.SetTexts({{"Activity_Recruit_Tip_Award", "Bound {0}"},
                      {"Activity_Recruit_Tip_Award1", "Bind {0}"},
                      {"Activity_Recruit_Level_Tip", "Only up to {0} stars"},
                      {"Activity_Recruit_LevelOpen_Tip", "From {0} stars"}});
        Load(Record());
        player = players->m_player.get();
        player->m_InviteCode = "IC1001";
        player->m_BindStatus = false;
        player->m_InviteInfos.clear();
        player->m_InviteRewardInfos.clear();
    }
    void BoundFriends(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            auto info = std::make_shared<SprotoType::rep::BindFriendInfo>();
            info->playerId(2000 + i);
            // The first friend has the 10 stars that count, the others 3, and each has one hero of
            // the two needed. Three friends thus give a star count of 1 and a hero count of 0.
            info->star_count(i == 0 ? 10 : 3);
            info->heroNumber(1);
            // Keyed by the player id, so a second call with the same count replaces the friends
            // and does not double them.
            player->m_InviteInfos[2000 + i] = info;
        }
    }
    // Status 0 is a tier still to be claimed, 1 a claimed one. The tiers are appended in the order
    // given, so a case that wants a new set has to clear the list first.
    void Tiers(int32_t type, const std::vector<std::pair<int32_t, int32_t>>& gradeStatus) {
        for (auto [grade, status] : gradeStatus) {
            auto info = std::make_shared<SprotoType::rep::BindFriendRewardInfo>();
            info->rewardType(type);
            info->rewardGrade(grade);
            info->rewardStatus(status);
            player->m_InviteRewardInfos.push_back(info);
        }
    }
    void Stars(int32_t stars) {
        // The limits count entries, not their values: Stars(12) makes 12 entries of 3 each and
        // stands for 12 stars, not 36. Clearing first lets a later call go down as well as up.
        pve->PveStars.clear();
        for (int32_t i = 0; i < stars; ++i) pve->PveStars[100 + i] = 3;
    }
    InvitationController* Open() {
        kit.Open(UIPanel::Event);
        auto* panel = kit.ui().GetUI<EventController>(UIPanel::Event);
        panel->ShowFixedTab(1, 1);  // as the notice manager's reply enters the invitation tab
        panel->InitSortDic();
        kit.Step();
        // Kept for the helpers below, which all read page; one of Open and FreshPage therefore has
        // to run before them.
        page = panel->BindFriendView->GetComponent<InvitationController>();
        return page;
    }
    // A fresh page object beside the panel's own, built at once.
    InvitationController* FreshPage(const std::string& name) {
        // A new node under its own name starts without the icons of earlier pages, so what a
        // helper finds belongs to the current row alone.
        engine::UINode node = engine::UINode(kit.Find("Event/Pages")).Child(name);
        InvitationController::Build(node);
        kit.Step();
        page = node.Get<InvitationController>();
        // The fresh page is filled by this direct call, since the panel knows nothing of it.
        page->UpdateInfo();
        return page;
    }
    int32_t CountOf(int32_t item) const { return ItemSystem::Instance->GetItemCount(item); }
    // The grades of the kind on show.
    std::vector<int32_t> Shown(EnumRewardType type) const {
        std::vector<int32_t> out;
        // Icons of tiers not on show stay in RewardList, switched off, so the kind alone is not
        // enough.
        for (const BindFriendRewardIcon* icon : page->RewardList)
            if (icon->RewardType == type && icon->gameObject()->activeSelf()) out.push_back(icon->RewardGrade);
        return out;
    }
    // Null when the kind shows no tier; the callers check Shown first or know that a tier is
    // there.
    BindFriendRewardIcon* ShownIcon(EnumRewardType type) const {
        for (BindFriendRewardIcon* icon : page->RewardList)
            if (icon->RewardType == type && icon->gameObject()->activeSelf()) return icon;
        return nullptr;
    }
    // Code 1 grants the claim and 0 refuses it. The items are the same 10 crystals whatever the
    // grade, so a case can tell the reply's goods from those of the tables.
    void Reply132(int64_t code) {
        SprotoType::GetBindReward::response reply;
        reply.code(code);
        auto item = std::make_shared<SprotoType::player::Item>();
        item->id(kCrystal);
        item->count(10);
        reply.items({item});
        players->SC_BindRewardResult(reply);
    }
    size_t SentOf(int32_t tag) const {
        size_t n = 0;
        for (const auto& s : sink.sent) n += s.tag == tag;
        return n;
    }
    bool DotOn() const { return page->Obj_TipsRed->activeSelf(); }

    PlayerModel* player = nullptr;
    InvitationController* page = nullptr;
};

TEST_F(InvitationPageTest, TiersAreClaimedInTurnUntilTheNextIsOutOfReach) {
    // Three bound friends meet the 1 of grade 1 and exactly the 3 of grade 2, but not the 5 of
    // grade 3.
    Prepare({{1, 1}, {2, 3}, {3, 5}});
    BoundFriends(3);
    Tiers(1, {{1, 0}, {2, 0}, {3, 0}});
    Open();
    EXPECT_EQ(kit.TextOf("Event/Pages/Invite/AlreadyBindFriend"), "Bound 3");
    EXPECT_EQ(page->BindFriendStarCount, 1);
    EXPECT_EQ(page->BindFriendHeroCount, 0);
    ASSERT_EQ(Shown(EnumRewardType::PlayerNumber), std::vector<int32_t>{1});
    EXPECT_TRUE(DotOn());
    const int64_t crystals = CountOf(kCrystal);

    for (int32_t grade : {1, 2}) {
        SCOPED_TRACE(grade);
        BindFriendRewardIcon* icon = ShownIcon(EnumRewardType::PlayerNumber);
        ASSERT_TRUE(icon->Button_Get->interactable());
        ASSERT_TRUE(kit.Click(*icon->Button_Get->gameObject()));
        // One request for each claim so far, so after grade 2 there are two.
        EXPECT_EQ(SentOf(SprotoType::GetBindReward::Tag), static_cast<size_t>(grade));
        Reply132(1);
        // The icon was fetched before the reply: the claimed tier is marked on the old icon while
        // the next grade takes its place on show.
        EXPECT_TRUE(icon->Button_CanNotGet->gameObject()->activeSelf());
        ASSERT_EQ(Shown(EnumRewardType::PlayerNumber), std::vector<int32_t>{grade + 1});
    }
    // Twice the 10 crystals of the reply. Crediting by the tables would give 10 + 20 = 30.
    EXPECT_EQ(CountOf(kCrystal), crystals + 20);
    BindFriendRewardIcon* third = ShownIcon(EnumRewardType::PlayerNumber);
    EXPECT_FALSE(third->Button_Get->interactable()) << "5 friends needed, 3 bound";
    EXPECT_TRUE(third->Button_Get->gameObject()->activeSelf());
    EXPECT_FALSE(third->CanGet);
    EXPECT_FALSE(DotOn());
    // The button is still on show and takes the press, but no third request may follow.
    ASSERT_TRUE(kit.Click(*third->Button_Get->gameObject()));
    EXPECT_EQ(SentOf(SprotoType::GetBindReward::Tag), 2u) << "a tier out of reach sends nothing";
}

TEST_F(InvitationPageTest, WhichTierOfAKindShows) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> grades;  // grade -> friends needed
        std::vector<std::pair<int32_t, int32_t>> tiers;   // grade -> status
        int32_t shown;
        bool claimed;
    };
    // The tier on show is the lowest unclaimed grade that has a row, or the highest grade when all
    // are claimed. In the fourth row grade 4 comes first in the list, so the grade decides and not
    // the place. In the last row grade 2 is unclaimed but has no row, and grade 3 shows.
    const Case cases[] = {
        {"all claimed: the last", {{1, 1}, {2, 3}, {3, 5}}, {{1, 1}, {2, 1}, {3, 1}}, 3, true},
        {"only the last unclaimed", {{1, 1}, {2, 3}, {3, 5}}, {{1, 1}, {2, 1}, {3, 0}}, 3, false},
        {"grades with a gap", {{1, 1}, {2, 3}, {4, 5}}, {{1, 1}, {2, 1}, {4, 0}}, 4, false},
        {"a gap, all claimed", {{1, 1}, {2, 3}, {4, 5}}, {{4, 1}, {1, 1}, {2, 1}}, 4, true},
        {"a grade without a row", {{1, 1}, {3, 5}}, {{1, 1}, {2, 0}, {3, 0}}, 3, false},
    };
    // Opened without grades or tiers, just to have the panel's pages under which each row builds
    // its own.
    Prepare({});
    Open();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tables(c.grades);
        // Tiers appends, so the tiers of the previous row have to go first.
        player->m_InviteRewardInfos.clear();
        BoundFriends(3);
        Tiers(1, c.tiers);
        FreshPage("Invite" + std::to_string(++n));
        ASSERT_EQ(Shown(EnumRewardType::PlayerNumber), std::vector<int32_t>{c.shown});
        EXPECT_EQ(ShownIcon(EnumRewardType::PlayerNumber)->Button_CanNotGet->gameObject()->activeSelf(), c.claimed);
    }
}

TEST_F(InvitationPageTest, ARefusedClaimKeepsTheTierAndAKindWithoutRewardIsNeverShown) {
    Prepare({{1, 1}, {2, 3}});
    BoundFriends(3);
    Tiers(1, {{1, 0}, {2, 0}});
    // Kind 3 is rewarded from HeroNumReward, which AddGrades leaves empty: the tier gets a log
    // line and no icon.
    Tiers(3, {{1, 0}});
    // Started before the opening, because the message is written while the page is filled.
    base::LogCapture log;
    Open();
    EXPECT_TRUE(Shown(EnumRewardType::HeroNumber).empty());
    EXPECT_TRUE(log.Contains("has no reward of kind 3"));
    BindFriendRewardIcon* first = ShownIcon(EnumRewardType::PlayerNumber);
    ASSERT_TRUE(kit.Click(*first->Button_Get->gameObject()));
    // The refused reply still carries items, but the tier must stay claimable with its red dot on.
    Reply132(0);
    EXPECT_EQ(RedTips().back(), "领取失败");
    EXPECT_EQ(Shown(EnumRewardType::PlayerNumber), std::vector<int32_t>{1});
    EXPECT_TRUE(first->CanGet);
    EXPECT_TRUE(DotOn());
    // The template itself is the third child; a reward too many or too few would change the count.
    EXPECT_EQ(page->IconModel->transform()->parent()->childCount(), 3) << "two welcome rewards beside the template";
}

TEST_F(InvitationPageTest, TheStarLimitsOfBindingAndOfTheOwnCode) {
    Prepare({{1, 1}});
    Open();
    struct Case {
        int32_t stars;
        bool bound;
        const char* opens;  // the window Button_New opens, nullptr: a tip
    };
    // 12 stars still open the code window and 13 give a tip. Once bound, the limit no longer
    // matters, and 0 as well as 52 stars open the bind window.
    const Case cases[] = {
        {kLimitStar, false, "Invitation"},
        {kLimitStar + 1, false, nullptr},
        {0, true, "InviteBind"},
        {kLimitStar + 40, true, "InviteBind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        Stars(c.stars);
        player->m_BindStatus = c.bound;
        // Taken before the press, so the row without a window can show that exactly one tip was
        // added.
        const size_t tips = RedTips().size();
        ASSERT_TRUE(kit.Click("Event/Pages/Invite/ButtonNew"));
        // Both windows are checked in each row, so a wrong window that opens beside the right one
        // is noticed too.
        EXPECT_EQ(kit.IsActive("Event/Pages/Invite/Invitation"), c.opens && std::string(c.opens) == "Invitation");
        EXPECT_EQ(kit.IsActive("Event/Pages/Invite/InviteBind"), c.opens && std::string(c.opens) == "InviteBind");
        EXPECT_EQ(kit.IsActive("Event/Pages/Invite/ButtonNew/AlreadyBind"), c.bound);
        if (!c.opens) {
            EXPECT_EQ(RedTips().size(), tips + 1);
        }
        if (c.opens && std::string(c.opens) == "Invitation") {
            kit.Type("Event/Pages/Invite/Invitation/InputCode", "KP4M9X");
            ASSERT_TRUE(kit.Click("Event/Pages/Invite/Invitation/ButtonInputCode"));
            ASSERT_EQ(SentOf(SprotoType::BindFriend::Tag), 1u);
            EXPECT_NE(sink.sent.back().text.find("KP4M9X"), std::string::npos);
            EXPECT_FALSE(kit.IsActive("Event/Pages/Invite/Invitation"));
        }
        if (c.opens && std::string(c.opens) == "InviteBind") {
            // Closes the window again, so that the next press starts from the bare page.
            ASSERT_TRUE(kit.Click("Event/Pages/Invite/InviteBind/ButtonOk"));
        }
    }
    // The newest tip is still the one of the 13-star row: the two bound rows after it raised none.
    EXPECT_EQ(RedTips().back(), "Only up to 12 stars");

    // One star below the limit gives the tip, and the limit itself opens the window with the
    // player's code.
    Stars(kAppearStar - 1);
    ASSERT_TRUE(kit.Click("Event/Pages/Invite/ButtonSelfCode"));
    EXPECT_FALSE(kit.IsActive("Event/Pages/Invite/InviteCode"));
    EXPECT_EQ(RedTips().back(), "From 6 stars");
    Stars(kAppearStar);
    ASSERT_TRUE(kit.Click("Event/Pages/Invite/ButtonSelfCode"));
    EXPECT_TRUE(kit.IsActive("Event/Pages/Invite/InviteCode"));
    EXPECT_EQ(kit.TextOf("Event/Pages/Invite/InviteCode/Code"), "IC1001");
}

}  // namespace
