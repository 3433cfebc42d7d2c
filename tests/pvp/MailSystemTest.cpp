// The mail manager with a real mail file: what arrives is stored when it needs no claim, the file
// read once with its last entry of an id and without expired ones, the log-in list replacing the
// file's copy, pushes and their repeats, claims sent once, deletion, the rewrite after an expiry,
// the flag of unclaimed mails and an unreadable file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <string>

#include "base/Log.h"
#include "core/GameTime.h"
#include "pvp/MailFixture.h"

namespace mailtest {
namespace {

constexpr int32_t kNow = 1714571107;  // the fixture's game clock

class MailSystemTest : public MailFixture {};

TEST_F(MailSystemTest, ArrivalsWithoutAttachmentsAreStoredAtOnceAndNeverClaimable) {
    Start();
    EXPECT_EQ(Sent(SprotoType::LoadMail::Tag), 1u) << "asked at the player's load";
    EXPECT_NE(sink.sent.back().text.find("4242"), std::string::npos) << sink.sent.back().text;
    EXPECT_TRUE(File().empty()) << "a missing file is written empty";

    LoginReply({Mail("note"), Mail("gift", {{8, 100}, {5, 2}, {8, 20}})});
    EXPECT_EQ(File(), (std::vector<std::pair<std::string, std::string>>{{"note", ""}}));
    EXPECT_TRUE(mail->m_mails.at("note").m_alreadyget);
    EXPECT_TRUE(mail->m_mails.at("note").m_save);
    EXPECT_EQ(mail->m_mails.at("gift").m_attachment.at(8), 120);
    EXPECT_TRUE(mail->m_unreceive);
    EXPECT_FALSE(mail->m_new);

    int changed = 0;
    mail->on_mail_changed.Add([&] { ++changed; });
    Push({Mail("note2")});
    EXPECT_EQ(File().size(), 2u);
    EXPECT_TRUE(mail->m_new);
    EXPECT_EQ(changed, 1);

    // The claim reaches the file at once, the repeated id once, and one request goes out.
    mail->ReceiveMail("gift");
    EXPECT_EQ(File().back(), (std::pair<std::string, std::string>{"gift", "8,120,5,2"}));
    EXPECT_FALSE(mail->m_unreceive);
    EXPECT_EQ(Sent(SprotoType::MailReceive::Tag), 1u);
}

TEST_F(MailSystemTest, TheFileKeepsTheLastEntryOfAnIdDropsTheExpiredAndYieldsToTheLoginList) {
    const std::string last = std::to_string(kNow + 100);
    Start(R"({"mails":[)"
          R"({"id":"a","title":"first","sendts":1,"expirets":)" +
          last +
          R"(,"rewards":""},)"
          R"({"id":"gone","title":"now","sendts":1,"expirets":)" +
          std::to_string(kNow) +
          R"(,"rewards":"8,1"},)"
          R"({"id":"a","title":"second","sendts":2,"expirets":)" +
          last +
          R"(,"rewards":"8,100,2"},)"
          R"({"id":"b","title":"claimed","sendts":3,"expirets":)" +
          last + R"(,"rewards":"9,5"}]})");
    ASSERT_EQ(mail->m_mails.size(), 2u);
    EXPECT_EQ(mail->m_mails.at("a").m_title, "second");
    EXPECT_EQ(mail->m_mails.at("a").m_attachment.size(), 1u) << "8,100,2 reads as 8 -> 100";
    EXPECT_EQ(mail->m_mails.at("a").m_attachment.at(8), 100);
    EXPECT_FALSE(mail->m_mails.contains("gone")) << "expiring at this very second is expired";
    EXPECT_TRUE(mail->m_mails.at("b").m_alreadyget);

    // The server lists b unclaimed: its copy replaces the file's and can be claimed.
    LoginReply({Mail("b", {{9, 5}})});
    EXPECT_FALSE(mail->m_mails.at("b").m_alreadyget);
    EXPECT_TRUE(mail->m_unreceive);
    EXPECT_EQ(mail->m_mails.begin()->first, "a");
}

TEST_F(MailSystemTest, ARepeatedPushIsLoggedYetMarksNewAndRaisesTheEvent) {
    Start();
    LoginReply({Mail("x", {{8, 1}})});
    int changed = 0;
    mail->on_mail_changed.Add([&] { ++changed; });
    base::LogCapture log;
    Push({Mail("x", {{8, 999}})});
    EXPECT_TRUE(log.Contains("重复的邮件id"));
    EXPECT_EQ(mail->m_mails.at("x").m_attachment.at(8), 1);
    EXPECT_TRUE(mail->m_new);
    EXPECT_EQ(changed, 1);

    // A log-in reply without mails clears only the new mark.
    LoginReply({});
    EXPECT_FALSE(mail->m_new);
    EXPECT_TRUE(mail->m_unreceive);
}

TEST_F(MailSystemTest, AClaimIsSentOnceAndAnotherListOfTheMailKeepsItClaimed) {
    Start();
    LoginReply({Mail("gift", {{8, 100}})});
    mail->ReceiveMail("gift");
    LoginReply({Mail("gift", {{8, 100}})});  // the server has not had the claim yet
    EXPECT_TRUE(mail->m_mails.at("gift").m_alreadyget);
    Push({Mail("other")});
    mail->DeleteMail("gift");
    mail->ReceiveMail("gift");
    EXPECT_EQ(Sent(SprotoType::MailReceive::Tag), 1u);
    EXPECT_FALSE(mail->m_mails.contains("gift"));
    for (const auto& [id, rewards] : File()) EXPECT_NE(id, "gift") << "deleted from the file too";
}

TEST_F(MailSystemTest, AfterAnExpiryTheFileHoldsTheClaimedMailsWithTimeLeftAndTheFlagWaits) {
    Start();
    LoginReply({Mail("soon", {{8, 1}}, 1714000000, kNow + 10), Mail("later", {{9, 2}}), Mail("read"),
                Mail("taken", {{7, 3}})});
    mail->ReceiveMail("taken");
    EXPECT_TRUE(mail->m_unreceive);
    GameTime::SetGameSystemTime(kNow + 10);
    mail->OnExpireMail();
    // The unclaimed mail with time left stays out: the file would give it back as claimed.
    EXPECT_EQ(File(), (std::vector<std::pair<std::string, std::string>>{{"read", ""}, {"taken", "7,3"}}));
    EXPECT_EQ(mail->m_mails.size(), 4u) << "the box itself is left";

    // The expired unclaimed mail keeps the flag until a push, a claim or a log-in reply.
    mail->ReceiveMail("later");
    EXPECT_FALSE(mail->m_unreceive);
    LoginReply({Mail("soon", {{8, 1}}, 1714000000, kNow + 10)});
    EXPECT_FALSE(mail->m_unreceive) << "expired";
}

// Times past 2038 and counts past 32 bits: the times kept whole through the box and the file, a
// repeated id's counts held at the top rather than wrapped into a loss.
TEST_F(MailSystemTest, FarTimesStayWholeAndLargeCountsAreHeldThroughTheBoxAndTheFile) {
    constexpr int64_t k2100 = 4102444800;
    Start(R"({"mails":[{"id":"kept","title":"t","sendts":1,"expirets":)" + std::to_string(k2100) +
          R"(,"rewards":"8,5"}]})");
    ASSERT_TRUE(mail->m_mails.contains("kept")) << "a far expiry reads back and is not expired";
    EXPECT_EQ(mail->m_mails.at("kept").m_expire_ts, k2100);

    LoginReply({Mail("big", {{8, INT32_MAX}, {8, 5}, {9, int64_t{1} << 40}}, 1714000000, k2100)});
    const pvp::MailModel& big = mail->m_mails.at("big");
    EXPECT_EQ(big.m_expire_ts, k2100);
    EXPECT_FALSE(big.Expired(kNow));
    EXPECT_EQ(big.m_attachment.at(8), INT32_MAX);
    EXPECT_EQ(big.m_attachment.at(9), INT32_MAX);
    EXPECT_TRUE(mail->m_unreceive);

    mail->ReceiveMail("big");
    const nlohmann::json file = nlohmann::json::parse(FileText().substr(FileText().find('{')));
    EXPECT_EQ(file["mails"].back()["expirets"].get<int64_t>(), k2100);
    EXPECT_EQ(file["mails"].back()["rewards"], "8,2147483647,9,2147483647");
    // A damaged text repeating an id is summed the same way.
    EXPECT_EQ(pvp::ParseRewardsText("8,2147483647,8,9").at(8), INT32_MAX);
}

TEST_F(MailSystemTest, AnUnreadableFileIsKeptAsideAndTheServersMailsStillShow) {
    base::LogCapture log;
    Start("{not json");
    EXPECT_TRUE(engine::Files::Exists(folder.File("Mail0.data.corrupt")));
    EXPECT_TRUE(log.Contains("fileContent is empty"));
    LoginReply({Mail("m", {{8, 1}})});
    EXPECT_TRUE(mail->m_mails.contains("m"));
    EXPECT_TRUE(File().empty());
}

}  // namespace
}  // namespace mailtest
