// Other players' details and mail.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "protocol/player/possessions.h"
#include "pvp/SocialRules.h"
#include "tests/config/ConfigFixture.h"

namespace {

using namespace pvp;
using sp = SprotoType::player;

TEST(SocialRules, UidsAreKeptAsTheirLow32Bits) {
    EXPECT_EQ(NarrowUid(12345), 12345);
    EXPECT_EQ(NarrowUid((int64_t{1} << 32) + 7), 7);
    EXPECT_EQ(NarrowUid(0xFFFFFFFFLL), -1);
    EXPECT_EQ(NarrowUid(-2), -2);
}

TEST(SocialRules, DetailsScreenReadsStatuesAndTowers) {
    sp::VisiPlayer p;
    p.statues({4, 5});
    EXPECT_EQ(VisiStatueCounts(p), std::nullopt);
    p.statues({4, 5, 6, 7});
    auto counts = VisiStatueCounts(p);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->total, 22);
    EXPECT_EQ(counts->quality[0], 4);
    EXPECT_EQ(counts->quality[2], 6);

    for (auto [type, level] : {std::pair{11, 3}, {12, 7}, {13, 9}}) {
        auto tech = std::make_shared<sp::Tech>();
        tech->tech_type(type);
        tech->tech_level(level);
        p.mutable_techs()[type] = tech;
    }
    // Techs 11 and 12 both belong to tower type 1: the first received is used.
    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        for (auto [type, tower] : {std::pair{11, 1}, {12, 1}, {13, 2}}) {
            table::TechDefine& row = t.Tech.emplace_back();
            row.TechType = type;
            row.TowerType = tower;
        }
    });
    ASSERT_NE(config, nullptr);
    const table::Config& towerType = *config;
    EXPECT_EQ(CardSetTowerLevel(p, 1, towerType), 3);
    EXPECT_EQ(CardSetTowerLevel(p, 2, towerType), 9);
    EXPECT_EQ(CardSetTowerLevel(p, 3, towerType), std::nullopt);

    sproto::RecordMap<int64_t, sp::VisiPlayer> players;
    players[5] = std::make_shared<sp::VisiPlayer>(p);
    EXPECT_NE(FindDetails(players, 5), nullptr);
    EXPECT_EQ(FindDetails(players, 6), nullptr);
}

std::shared_ptr<sp::Mail> Mail(const std::string& id, std::vector<std::pair<int64_t, int64_t>> items = {}) {
    auto m = std::make_shared<sp::Mail>();
    m->mail_id(id);
    m->title("t" + id);
    m->send_ts(100);
    m->expire_ts(1000);
    for (auto [item, count] : items) {
        auto i = std::make_shared<sp::Item>();
        i->id(item);
        i->count(count);
        m->mutable_attachment().push_back(i);
    }
    return m;
}

TEST(SocialRules, InviteRewardsInOrder) {
    EXPECT_EQ(NextInviteReward(0), 0);
    EXPECT_EQ(NextInviteReward(3), 3);
    EXPECT_EQ(NextInviteReward(4), std::nullopt);  // all four claimed
}

TEST(SocialRules, MailAttachmentsAndTheRewardsText) {
    MailEntry a = ToMailEntry(*Mail("a", {{5, 100}, {8, 20}, {5, 1}}));
    EXPECT_EQ(a.rewards.size(), 2u);
    EXPECT_EQ(a.rewards.at(5), 101);
    EXPECT_FALSE(a.collected);
    EXPECT_TRUE(ToMailEntry(*Mail("b")).collected);
    EXPECT_EQ(RewardsText(a.rewards), "5,101,8,20");

    struct Case {
        std::string text;
        std::vector<std::pair<int32_t, int32_t>> rewards;
    } cases[] = {
        {"", {}},
        {"5,100,8,20", {{5, 100}, {8, 20}}},
        {"5,100,8", {}},
        {"5,,8,20", {}},
        {"5,x", {}},
        {"5,100,", {}},
        {"99999999999,1", {}},
        {" 5,+100", {{5, 100}}},  // blanks and a sign, as every integer of data texts
        {"5,1 0", {}},
    };
    for (const auto& c : cases) {
        base::LogCapture log;
        auto parsed = ParseRewardsText(c.text);
        std::vector<std::pair<int32_t, int32_t>> got(parsed.begin(), parsed.end());
        EXPECT_EQ(got, c.rewards) << c.text;
    }
}

TEST(SocialRules, MailboxArrivals) {
    Mailbox box;
    sproto::RecordMap<std::string, sp::Mail> reply;
    reply["1"] = Mail("1", {{5, 10}});
    reply["2"] = Mail("2");
    auto forFile = box.OnLoadReply(reply);
    ASSERT_EQ(forFile.size(), 1u);
    EXPECT_EQ(forFile[0].id, "2");
    EXPECT_TRUE(box.Entries().at("1").isNew);

    base::LogCapture log;
    sproto::RecordMap<std::string, sp::Mail> push;
    push["2"] = Mail("2", {{9, 9}});
    push["3"] = Mail("3");
    forFile = box.OnPush(push);
    EXPECT_TRUE(log.Contains("重复的邮件id"));
    EXPECT_TRUE(box.Entries().at("2").rewards.empty());  // the known mail is unchanged
    EXPECT_EQ(forFile.size(), 1u);
    EXPECT_TRUE(box.IsNew());
    EXPECT_TRUE(box.OnLoadReply({}).empty());
    EXPECT_FALSE(box.IsNew());

    MailEntry old1{"7", "", "first", "", 0, 500, {}, false, false};
    MailEntry old2{"7", "", "second", "", 0, 900, {}, false, false};
    MailEntry gone{"8", "", "", "", 0, 300, {}, false, false};
    MailEntry known{"1", "", "file copy", "", 0, 900, {}, false, false};
    box.LoadLocal({old1, gone, old2, known}, 300);
    EXPECT_EQ(box.Entries().at("7").title, "second");
    EXPECT_TRUE(box.Entries().at("7").collected);
    EXPECT_FALSE(box.Entries().at("7").isNew);
    EXPECT_FALSE(box.Entries().contains("8"));  // expired
    EXPECT_EQ(box.Entries().at("1").title, "t1");
}

}  // namespace
