// The mail screen on the headless toolkit with a loaded player and a real mail file: the empty
// hint, the order of the rows, the marks, a claim that credits the plain items at once and leaves
// the random chest to the server, credit once whatever lists repeat, deletion, expiry within 5 s
// and the links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/RewardFixture.h"
#include "core/GameTime.h"
#include "core/SaveManager.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/Paths.h"
#include "protocol/meta/mail.h"
#include "pvp/MailSystem.h"
#include "pvp/panels/MailController.h"
#include "support/ClientParts.h"
#include "support/TempFolder.h"

namespace {

using namespace rewardtest;
using Items = std::vector<std::pair<int64_t, int64_t>>;

// Mail() measures its default times from this: sent 100 seconds earlier and expiring a day later,
// so a mail is live unless a test passes its own expiry.
constexpr int32_t kNow = 1714571107;  // the fixture's game clock

// Attachments are appended in the order given, which lets a test put an item the client skips
// ahead of one it credits. Without items the mail counts as a plain note.
std::shared_ptr<SprotoType::player::Mail> Mail(const std::string& id, Items items = {}, int64_t sent = kNow - 100,
                                               int64_t expires = kNow + 86400) {
    auto m = std::make_shared<SprotoType::player::Mail>();
    m->mail_id(id);
    m->title("title " + id);
    m->content("text " + id);
    m->send_ts(sent);
    m->expire_ts(expires);
    for (auto [item, count] : items) {
        auto i = std::make_shared<SprotoType::player::Item>();
        i->id(item);
        i->count(count);
        m->mutable_attachment().push_back(i);
    }
    return m;
}

class MailScreenTest : public RewardFixture {
protected:
    // The order matters. The data path is set before the managers are made, so their files land in
    // the temp folder, and the mail panel's template is registered before the panels are loaded,
    // so GetUI can find it at the end.
    MailScreenTest() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        testsupport::MakeManagers<SaveManager, MailSystem>(*kit.root());
        mail = MailSystem::Instance;
        mail->OnPlayerLoad();
        PanelTemplates::Register<MailController>();
        kit.LoadPanels();
        kit.SetTexts({{"Mail_Time_Start", "sent {0} ago"}, {"Mail_Time_End", "{0} left"}});
        screen = kit.ui().GetUI<MailController>(UIPanel::Mail);
    }
    // The path is static and outlives the test. This body runs before the members are destroyed,
    // so the path stops naming the temp folder before that folder goes.
    ~MailScreenTest() override { engine::Paths::SetPersistentDataPath(""); }

    // Hands the mail system a log-in reply directly, with no server involved. The reply is keyed
    // by mail id, so two mails with the same id in one call would leave only the last.
    void LoginReply(const std::vector<std::shared_ptr<SprotoType::player::Mail>>& mails) {
        SprotoType::LoadMail::response reply;
        for (const auto& m : mails) reply.mutable_mails()[m->mail_id()] = m;
        mail->SCLoadMail(reply);
    }
    void Open() {
        kit.Open(UIPanel::Mail);
        kit.Step();
    }
    // The rows from the top down.
    std::vector<std::string> Rows() const {
        // Follows the child order of the list, which is the order on screen, and skips inactive
        // rows, so a row that is merely hidden counts as gone.
        std::vector<std::string> out;
        engine::Transform* list = kit.Find("Mail/List")->transform();
        for (int32_t i = 0; i < list->childCount(); ++i) {
            engine::GameObject* row = list->GetChild(i)->gameObject();
            if (row->activeSelf()) out.push_back(row->name());
        }
        return out;
    }
    // Row("gift", "GetBox/Got") gives Mail/List/MailIcon_gift/GetBox/Got; without a child it is
    // the path of the row itself.
    static std::string Row(const std::string& id, const std::string& child = "") {
        return "Mail/List/MailIcon_" + id + (child.empty() ? "" : "/" + child);
    }
    // Each comparison adds 0 or 1. The tests never clear the sink, so the number covers every
    // claim sent since the fixture was built, including those made before the screen opened.
    size_t Claims() const {
        size_t n = 0;
        for (const auto& s : sink.sent) n += s.tag == SprotoType::MailReceive::Tag;
        return n;
    }

    testsupport::TempFolder folder;
    MailSystem* mail = nullptr;
    MailController* screen = nullptr;
};

TEST_F(MailScreenTest, AnEmptyBoxShowsOnlyTheHint) {
    Open();
    EXPECT_TRUE(kit.IsActive("Mail/Empty"));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(MailScreenTest, MailsWithAttachmentsComeFirstEachGroupNewestFirst) {
    // The ages are 900, 10, 50 and 800 seconds. The note is the newest of all, yet it must come
    // after the 900-second-old gift, because attachments outrank age.
    LoginReply({Mail("old-gift", {{kCoin, 1}}, kNow - 900), Mail("note", {}, kNow - 10),
                Mail("new-gift", {{kCoin, 2}}, kNow - 50), Mail("old-note", {}, kNow - 800)});
    // Claimed before the screen opens, so its row has to be built as already claimed, and it still
    // sorts among the mails with attachments.
    mail->ReceiveMail("old-gift");
    mail->m_mails.at("old-gift").m_alreadyget = true;
    // Raised by hand, so that the check below proves that opening the screen lowers it.
    mail->m_new = true;
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"MailIcon_new-gift", "MailIcon_old-gift", "MailIcon_note",
                                                "MailIcon_old-note"}));
    EXPECT_FALSE(kit.IsActive("Mail/Empty"));
    EXPECT_FALSE(mail->m_new) << "opening the screen clears the new mark";

    // A mail without attachments: no claim button, no attachments row, and its new mark goes.
    EXPECT_FALSE(kit.IsActive(Row("note", "GetBox")));
    EXPECT_FALSE(kit.IsActive(Row("note", "Items")));
    EXPECT_FALSE(kit.IsActive(Row("note", "New")));
    EXPECT_FALSE(mail->m_mails.at("note").m_tips);
    EXPECT_TRUE(kit.IsActive(Row("new-gift", "New")));
    EXPECT_TRUE(kit.IsActive(Row("new-gift", "GetBox/ButtonGet")));
    EXPECT_TRUE(kit.IsActive(Row("old-gift", "GetBox/Got")));
    EXPECT_FALSE(kit.IsActive(Row("old-gift", "GetBox/ButtonGet")));
    EXPECT_EQ(kit.TextOf(Row("note", "Title")), "title note");
    EXPECT_EQ(kit.TextOf(Row("note", "TimeAgo")).rfind("sent ", 0), 0u) << kit.TextOf(Row("note", "TimeAgo"));

    // A later opening adds the new mail's row and keeps the others.
    LoginReply({Mail("newest", {{kCoin, 3}}, kNow)});
    // This reply carries a single mail, so the five rows expected after reopening show that a
    // log-in list is merged into the box and does not replace the four mails already there.
    kit.Close(UIPanel::Mail);
    Open();
    EXPECT_EQ(Rows().front(), "MailIcon_newest");
    EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(MailScreenTest, AClaimCreditsTheCoinsAtOnceLeavesTheRandomChestAndCreditsOnce) {
    // The chest stands before the coins, so the credit below also shows that skipping the chest
    // does not end the walk through the attachments.
    LoginReply({Mail("gift", {{kRandomChest, 1}, {kCoin, 100}})});
    Open();
    const int32_t coins = Count(kCoin);
    ASSERT_TRUE(kit.Click(Row("gift", "GetBox/ButtonGet")));
    EXPECT_EQ(Count(kCoin), coins + 100);
    EXPECT_EQ(Count(kRandomChest), 0) << "the server opens it";
    EXPECT_FALSE(kit.IsActive(Row("gift", "GetBox/ButtonGet")));
    EXPECT_TRUE(kit.IsActive(Row("gift", "GetBox/Got")));
    EXPECT_EQ(Claims(), 1u);
    // The only mail with attachments is claimed now, so nothing is left to collect.
    EXPECT_FALSE(mail->m_unreceive);

    // The server lists it again before it has the claim, then the row is deleted: nothing more.
    LoginReply({Mail("gift", {{kRandomChest, 1}, {kCoin, 100}})});
    kit.Close(UIPanel::Mail);
    Open();
    // The handler is called directly because a claimed row hides its claim button. Neither this
    // nor the deletion may credit or send again: coins stay at 100 more and claims at one.
    screen->OnReceiveMail("gift");
    ASSERT_TRUE(kit.Click(Row("gift", "ButtonDel")));
    EXPECT_EQ(Count(kCoin), coins + 100);
    EXPECT_EQ(Claims(), 1u);
    EXPECT_FALSE(mail->m_mails.contains("gift"));
    EXPECT_TRUE(kit.IsActive("Mail/Empty"));
}

TEST_F(MailScreenTest, DeletingClaimsFirstAndAClaimedMailIsOnlyRemoved) {
    LoginReply({Mail("a", {{kCoin, 7}}), Mail("b", {{kCoin, 5}})});
    // This goes through the mail system and not the screen, so it sends b's claim. The coins are
    // counted only afterwards, so the sums below cover the deletions alone.
    mail->ReceiveMail("b");
    mail->m_mails.at("b").m_alreadyget = true;
    Open();
    const int32_t coins = Count(kCoin);
    // An unclaimed mail is claimed by its deletion, which brings its 7 coins; deleting b
    // afterwards must not add its 5.
    ASSERT_TRUE(kit.Click(Row("a", "ButtonDel")));
    EXPECT_EQ(Count(kCoin), coins + 7);
    ASSERT_TRUE(kit.Click(Row("b", "ButtonDel")));
    EXPECT_EQ(Count(kCoin), coins + 7);
    EXPECT_EQ(Claims(), 2u) << "b's own claim and a's";
    kit.Step();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(kit.IsActive("Mail/Empty"));
}

TEST_F(MailScreenTest, AnItemWithoutARowIsCreditedAsItIsAndLogged) {
    LoginReply({Mail("odd", {{kNoRow, 3}, {kCoin, 1}})});
    Open();
    base::LogCapture log;
    const int32_t coins = Count(kCoin);
    // The item without a row comes first, so the coin credited after it shows that the unknown
    // item does not stop the claim.
    screen->OnReceiveMail("odd");
    EXPECT_TRUE(log.Contains("item 4242 has no row"));
    EXPECT_EQ(Count(kCoin), coins + 1);
    EXPECT_EQ(Claims(), 1u);
}

TEST_F(MailScreenTest, ARowWhoseMailExpiresGoesWithinFiveSeconds) {
    LoginReply({Mail("short", {{kCoin, 1}}, kNow - 10, kNow + 3), Mail("long", {{kCoin, 1}})});
    Open();
    ASSERT_EQ(Rows().size(), 2u);
    // The clock is put exactly on the expiry time, so a mail counts as expired at that second and
    // not only after it.
    GameTime::SetGameSystemTime(kNow + 3);
    // Just over five seconds, enough for one periodic check of the rows wherever the screen is in
    // its interval.
    kit.StepSeconds(5.1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"MailIcon_long"}));
    EXPECT_TRUE(mail->m_mails.contains("short")) << "the box keeps it until the next start";
}

TEST_F(MailScreenTest, LinksOpenOnlyWebAddresses) {
    LoginReply({Mail("links")});
    Open();
    MailIcon* row = screen->m_mails.at("links");
    // The list of opened addresses is static and may hold entries from earlier tests, so only its
    // growth is checked.
    const size_t before = engine::Application::openedUrls().size();
    base::LogCapture log;
    // Three links go through the same click handler and only the https one may reach the
    // application, so the list grows by exactly one.
    for (const char* link : {"https://example.com/event", "javascript:alert(1)", "file:///etc/passwd"})
        row->m_text_content->onHrefClick().Invoke(link);
    const auto& opened = engine::Application::openedUrls();
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), "https://example.com/event");
}

}  // namespace
