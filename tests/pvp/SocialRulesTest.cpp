// Other players' details and mail.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "protocol/player/possessions.h"
#include "pvp/SocialRules.h"
#include "tests/config/ConfigFixture.h"
#include "tests/pvp/PvpTestNames.h"

namespace {

using namespace pvp;
using pvptest::sp;

// The low 32 bits are read as a signed number: 2^32 + 7 becomes 7, and 0xFFFFFFFF, all ones,
// becomes -1. Two wide uids that differ only in their upper bits therefore end up equal.
TEST(SocialRules, UidsAreKeptAsTheirLow32Bits) {
    EXPECT_EQ(NarrowUid(12345), 12345);
    EXPECT_EQ(NarrowUid((int64_t{1} << 32) + 7), 7);
    EXPECT_EQ(NarrowUid(0xFFFFFFFFLL), -1);
    EXPECT_EQ(NarrowUid(-2), -2);
}

// Statue counts need the full list: two entries give nothing, four give the total 4 + 5 + 6 + 7 =
// 22 and one count per quality in list order.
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
        // The tower type of a tech comes from the table and not from the player. Tower 1 therefore
        // reads level 3 from tech 11, not 7 from tech 12, and tower 3, which no row names, has no
        // level.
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

// Takes the items as a list of pairs, not a map, so a test can attach the same item id twice.
// Without items the mail has no attachment, which the mailbox treats as already claimed.
std::shared_ptr<sp::Mail> MailRecord(const std::string& id, std::vector<std::pair<int64_t, int64_t>> items = {}) {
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

// The argument is the number of rewards already claimed and the result the index of the next one,
// so 0 to 3 give themselves and 4 gives none.
TEST(SocialRules, InviteRewardsInOrder) {
    EXPECT_EQ(NextInviteReward(0), 0);
    EXPECT_EQ(NextInviteReward(3), 3);
    EXPECT_EQ(NextInviteReward(4), std::nullopt);  // all four claimed
}

// Item 5 comes twice, 100 and 1, and is held once as 101. A mail with nothing to claim starts as
// claimed and due for saving, while one with items starts unclaimed, marked and unsaved.
TEST(SocialRules, MailModelsAndTheRewardsText) {
    MailModel a(*MailRecord("a", {{5, 100}, {8, 20}, {5, 1}}));
    EXPECT_EQ(a.m_attachment.size(), 2u);
    EXPECT_EQ(a.m_attachment.at(5), 101) << "a repeated item id is summed";
    EXPECT_FALSE(a.m_alreadyget);
    EXPECT_FALSE(a.m_save);
    EXPECT_TRUE(a.m_tips);
    MailModel b(*MailRecord("b"));
    EXPECT_TRUE(b.m_alreadyget);
    EXPECT_TRUE(b.m_save);
    EXPECT_EQ(RewardsText(a.m_attachment), "5,101,8,20");
    MailModel empty;
    EXPECT_TRUE(empty.m_alreadyget);
    EXPECT_TRUE(empty.m_attachment.empty());

    // The times kept whole; the file's record field by field and back (the third way: claimed,
    // no new mark).
    auto wide = MailRecord("w", {{8, 3}});
    // Does not fit in 32 bits: a narrowed time would read 5 here and after the copy into the saved
    // record.
    wide->send_ts((int64_t{1} << 32) + 5);
    MailModel w(*wide);
    EXPECT_EQ(w.m_send_ts, (int64_t{1} << 32) + 5);
    MailSave save = GetMailSave(w);
    EXPECT_EQ(save.sendts, (int64_t{1} << 32) + 5);
    EXPECT_EQ(save.rewards, "8,3");
    EXPECT_EQ(save.expirets, 1000);
    MailModel back(save);
    EXPECT_EQ(back.m_attachment.at(8), 3);
    EXPECT_TRUE(back.m_alreadyget);
    EXPECT_FALSE(back.m_tips);
    EXPECT_FALSE(back.m_save);
    EXPECT_TRUE(back.Expired(1000)) << "expired once less than a second is left";
    EXPECT_FALSE(back.Expired(999));

    struct Case {
        std::string text;
        std::vector<std::pair<int32_t, int32_t>> rewards;
        // Set when the text is broken. A broken part discards the whole result and not just its
        // pair: "5,,8,20" gives nothing although 8,20 is well formed. An unpaired end is dropped
        // silently and keeps the pairs before it.
        bool logged = false;
    } cases[] = {
        {"", {}},
        {"5,100,8,20", {{5, 100}, {8, 20}}},
        {"8,100,2", {{8, 100}}},  // a last unpaired part is ignored
        {"5,100,", {{5, 100}}},
        {"5", {}},
        {"5,,8,20", {}, true},
        {"5,x", {}, true},
        {"99999999999,1", {}, true},
        {" 5,+100", {{5, 100}}},  // blanks and a sign, as every integer of data texts
        {"5,1 0", {}, true},
        {"5,1,5,2", {{5, 3}}},
    };
    for (const auto& c : cases) {
        // A new capture per row, so a message logged for one text cannot count for the next.
        base::LogCapture log;
        auto parsed = ParseRewardsText(c.text);
        std::vector<std::pair<int32_t, int32_t>> got(parsed.begin(), parsed.end());
        EXPECT_EQ(got, c.rewards) << c.text;
        EXPECT_EQ(log.Contains("mail rewards text is broken"), c.logged) << c.text;
    }
}

TEST(SocialRules, MailboxArrivalsClaimsAndTheFilesMails) {
    Mailbox box;
    sproto::RecordMap<std::string, sp::Mail> reply;
    reply["1"] = MailRecord("1", {{5, 10}});
    reply["2"] = MailRecord("2");
    // Returns the mails due for the file. Only mail 2 is, since it has nothing to claim; mail 1
    // still holds its items.
    auto forFile = box.OnLoadReply(reply);
    ASSERT_EQ(forFile.size(), 1u);
    EXPECT_EQ(forFile[0].id, "2");
    EXPECT_TRUE(box.m_mails.at("1").m_tips);
    EXPECT_FALSE(box.m_new) << "the log-in list raises no new mark";
    // At 500 mail 1 is unclaimed and has until 1000, so the mailbox reports something to receive.
    // The flag is recomputed by this call, which is why it is repeated after the claim.
    box.UpdateUnreceive(500);
    EXPECT_TRUE(box.m_unreceive);

    base::LogCapture log;
    sproto::RecordMap<std::string, sp::Mail> push;
    // Pushes a known id with new items together with an unknown one. Mail 2 is logged and skipped,
    // and only mail 3 is taken in and returned for the file.
    push["2"] = MailRecord("2", {{9, 9}});
    push["3"] = MailRecord("3");
    forFile = box.OnPush(push);
    EXPECT_TRUE(log.Contains("重复的邮件id"));
    EXPECT_TRUE(box.m_mails.at("2").m_attachment.empty()) << "the known mail is unchanged";
    EXPECT_EQ(forFile.size(), 1u);
    EXPECT_TRUE(box.m_new);
    // An empty list lowers the new mark but removes no mail: the claim of mail 1 below still finds
    // it.
    EXPECT_TRUE(box.OnLoadReply({}).empty());
    EXPECT_FALSE(box.m_new);

    // A claim is once per run: a later list of the same mail keeps it claimed.
    ASSERT_TRUE(box.Claim("1"));
    EXPECT_FALSE(box.Claim("1"));
    EXPECT_FALSE(box.Claim("nope"));
    box.OnLoadReply(reply);
    EXPECT_TRUE(box.m_mails.at("1").m_alreadyget);
    box.UpdateUnreceive(500);
    EXPECT_FALSE(box.m_unreceive);

    // The file's mails enter as claimed unless the box holds their id.
    MailSave known;
    known.id = "1";
    known.title = "file copy";
    box.AddSavedMail(known);
    EXPECT_EQ(box.m_mails.at("1").m_title, "t1");
    MailSave saved;
    saved.id = "7";
    // Earlier than the 950 asked about below, so mail 7 enters the box but is left out of the
    // list, while the others last until 1000.
    saved.expirets = 900;
    saved.rewards = "5,1";
    ASSERT_FALSE(box.HasMail("7"));
    box.AddSavedMail(saved);
    EXPECT_TRUE(box.m_mails.at("7").m_alreadyget);

    std::vector<std::string> left;
    for (const MailSave& m : box.ClaimedWithTimeLeft(950)) left.push_back(m.id);
    EXPECT_EQ(left, (std::vector<std::string>{"3", "1", "2"}))
        << "replaced mails move to the end; 7 has no time left at 950";
}

}  // namespace
