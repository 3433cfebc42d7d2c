// The support mail as a finger sends it from the error dialog's support button: the subject of
// each kind and the values the panels give, the body's lines with the device's time zone and
// connection, the battle line, the end line, the facts before a player is loaded, and an address
// that the link takes only when it is a plain one. Every link is one the mail program is handed
// whole: every text escaped, one subject and one body. Then on a whole client against the local
// test server: the server's error notice, and the mail its support button composes.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "modes/PveSystem.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoginManager.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/account.h"
#include "screens/common/MailTo.h"
#include "support/ClientParts.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/PanelKit.h"
#include "tests/config/ConfigFixture.h"

namespace {

using testsupport::PanelKit;
using testsupport::ScreenKit;

// %0A is an escaped line break, so in the mail the dashes stand on a line of their own. The dashes
// themselves need no escaping.
const std::string kEnd = "%0A--------------------------------%0A";

// A link cut into its address, subject and body; `parts` counts the "&"-separated fields.
struct MailLink {
    std::string address, subject, body;
    size_t parts = 0;
};
MailLink Cut(const std::string& link) {
    MailLink out;
    // The link must have a "?". "mailto:" is 7 characters long, so the address runs from 7 up to
    // the "?"; in "mailto:?subject=x" the "?" is at 7 and the address comes out empty.
    const size_t q = link.find('?');
    out.address = link.substr(7, q - 7);
    std::string_view rest = std::string_view(link).substr(q + 1);
    while (!rest.empty()) {
        // Splitting comes before any unescaping, as in a mail program. An "&" within a text must
        // therefore arrive as %26; a bare one would start a further field and raise `parts` above
        // 2.
        const size_t amp = rest.find('&');
        const std::string_view field = rest.substr(0, amp);
        if (field.starts_with("subject=")) out.subject = std::string(field.substr(8));
        if (field.starts_with("body=")) out.body = std::string(field.substr(5));
        ++out.parts;
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    }
    return out;
}

// A test opens the error dialog, sets the kind and values of its support button, clicks it, and
// cuts up the link that reached Application::openedUrls. No mail program is involved.
class MailToTest : public ::testing::Test {
protected:
    MailToTest() {
        MailTo::RegisterType();
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            // Row 1 serves the Lan channel that the fixture sets. Row 8 serves Japan_Android, and
            // its address carries a "?cc=" part on purpose, to be refused as not plain.
            t.Internet.push_back({1, "support@example.invalid", "https://example.invalid/rate"});
            t.Internet.push_back({8, "help@example.invalid?cc=someone@example.invalid", ""});
        });
        Setting::ChannelType = ChannelType::Lan;
        // The managers come first, because PlayerSystem::Instance is read on the next line and the
        // panels are loaded on top of them.
        testsupport::MakeManagers<PveSystem>(*kit.root());
        players = PlayerSystem::Instance;
        RegisterDialogPanels();
        kit.LoadPanels();
    }
    ~MailToTest() override {
        // Tables, channel and device facts are static and outlive the fixture, so each is put back
        // here; otherwise the next test in the process would start with this one's values.
        ResManager::Config = nullptr;
        Setting::ChannelType = ChannelType::Tavro_Android;
        engine::SystemInfo::Reset();
    }
    void Load(const std::string& name, int64_t uid, int32_t stars) {
        players->m_player = std::make_unique<PlayerModel>();
        players->m_player->m_name = name;
        players->m_player->m_player_id = uid;
        PveSystem::Instance->PveStars.clear();
        // Three stars go to each of the stages 1011, 1012 and so on. With `stars` at 3 the mail is
        // expected to say level 3, not the sum of 9, and with 0 it says level 0.
        for (int32_t i = 0; i < stars; ++i) PveSystem::Instance->PveStars[1011 + i] = 3;
    }
    // The error dialog with that message; its support button as the panel or a caller set it up.
    MailTo* Dialog(const std::string& message = "oops") {
        // The argument is wrapped as a std::string, and std::any gives a value back only under its
        // exact type, so a bare character literal would not do in its place.
        kit.Open(UIPanel::WinOops, {std::any(message)});
        kit.Step();
        return kit.Find("WinOops/MailTo")->GetComponent<MailTo>();
    }
    // The support button pressed: the link the mail program got.
    std::string Send() {
        // The list of opened links grows over the whole process, so a click is judged by the
        // growth of one and not by the total. The checks are EXPECTs because ASSERT cannot be used
        // in a function that returns a value.
        const size_t before = engine::Application::openedUrls().size();
        EXPECT_TRUE(kit.Click("WinOops/MailTo"));
        EXPECT_EQ(engine::Application::openedUrls().size(), before + 1);
        const std::string link = engine::Application::openedUrls().back();
        EXPECT_TRUE(engine::Application::IsMailLink(link)) << link;
        // Two fields exactly: an unescaped "&" in a name or message would give more, as would a
        // repeated subject.
        EXPECT_EQ(Cut(link).parts, 2u) << "one subject, one body: " << link;
        return link;
    }

    PanelKit kit;
    PlayerSystem* players = nullptr;
};

TEST_F(MailToTest, EachKindNamesItsIssueAndThePlayersWithEveryTextEscaped) {
    Load("Alice", 42, 3);
    struct Case {
        MailType type;
        std::vector<MailValue> args;
        std::string subject;
        std::string bodyStart;
    };
    // Unescaped this reads " player Alice(42)": %20 is a space, %28 and %29 are the parentheses.
    const std::string alice = "%20player%20Alice%2842%29";
    // The uid 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold;
    // passed through one it would come out ending in 992. The later cases cover text with "&" and
    // "=", too few values, and a message with a line break.
    const std::vector<Case> cases = {
        {MailType::FeedBack, {}, "Feedback%20from%20Android" + alice, "Feedback%20Category%3A%20FeedBack%0A"},
        {MailType::LoginIssue, {}, "Login%20issue%20from%20Android" + alice, "Feedback%20Category%3A%20LoginIssue"},
        {MailType::Advices, {}, "Advice%20from%20Android" + alice, "Feedback%20Category%3A%20Advices"},
        {MailType::Others, {}, "Other%20issues%20from%20Android" + alice, "Feedback%20Category%3A%20Others"},
        // The PvP result screen's: the uid as a 64-bit number, in decimal.
        {MailType::ReportPvp,
         {"Bob", int64_t{9007199254740993}, "log7"},
         "Androidplayer%20Bob%289007199254740993%29%20is%20reported%20by%20Alice%2842%29%20on%20pvp%20through%20video%"
         "20log7",
         "Feedback%20Category%3A%20ReportPvp%0A"},
        // A uid given as text is written as it stands.
        {MailType::ReportVideo,
         {"Carl & co", "77", "log=8"},
         "Androidplayer%20Carl%20%26%20co%2877%29%20is%20reported%20by%20Alice%2842%29%20through%20video%20log%3D8",
         "Feedback%20Category%3A%20ReportVideo"},
        // Tapped before the values came: empty values, nothing read past them.
        {MailType::ReportVideo,
         {"Dan"},
         "Androidplayer%20Dan%28%29%20is%20reported%20by%20Alice%2842%29%20through%20video%20",
         "Feedback%20Category%3A%20ReportVideo"},
        // The server-issue log's text leads the body, escaped like every line.
        {MailType::ServerIssueLog,
         {"Error 7 & retry=no\nnext?"},
         "Server%20issue%20log%20from%20Android" + alice,
         "Error%207%20%26%20retry%3Dno%0Anext%3F%0AFeedback%20Category%3A%20ServerIssueLog%0A"},
    };
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->Type, MailType::ServerIssueLog) << "the dialog's button is a server-issue log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        MailTo* mail = Dialog();
        // The kind and values replace those the dialog gave its button, so they are set after it
        // is open. Since the body is compared from its start, the dialog's own "oops" showing up
        // before the category would fail the case.
        mail->Type = c.type;
        mail->SetAttribute(c.args);
        const MailLink link = Cut(Send());
        EXPECT_EQ(link.address, "support@example.invalid");
        EXPECT_EQ(MailTo::MailAddress, "support@example.invalid");
        EXPECT_EQ(link.subject, c.subject);
        EXPECT_TRUE(link.body.starts_with(c.bodyStart)) << link.body;
        // The pattern includes the line breaks on both ends, so the three player lines must be
        // complete, adjacent and in this order.
        EXPECT_NE(link.body.find("%0APlayer%20Name%3A%20Alice%0APlayer%20ID%3A%2042%0APlayer%20Level%3A%203%0A"),
                  std::string::npos)
            << link.body;
        // Closing and stepping lets the next round open the dialog afresh.
        UIManager::Close(UIPanel::WinOops);
        kit.Step();
    }
}

TEST_F(MailToTest, TheBodyTellsTheDeviceTheTimeZoneTheConnectionAndTheBattleAndEndsWithItsLine) {
    Load("Alice", 42, 0);
    engine::SystemInfo& device = engine::SystemInfo::Current();
    device.deviceModel = "Pixel 9";
    device.operatingSystem = "Android OS 14 / API-34";
    device.systemLanguage = engine::SystemLanguage::German;
    // The game language differs from the device's German, so the two language lines cannot be
    // mixed up unnoticed.
    Setting::Language = LanguageType::fr;
    struct Case {
        int32_t offset;
        engine::NetworkReachability reach;
        int32_t battleTime;
        std::string zone, connection;
    };
    using R = engine::NetworkReachability;
    // Offsets are in seconds. -(3:30) is -12600, and the hours are cut towards zero with the sign
    // written once: "-3:30", not "-4:30". Half an hour keeps its sign as "+0:30", while 0 has
    // none. NotReachable reads "3G/4G" just like the carrier network; only the local network reads
    // "Wifi".
    const std::vector<Case> cases = {
        {8 * 3600, R::ReachableViaLocalAreaNetwork, 0, "%2B8", "Wifi"},
        {0, R::ReachableViaCarrierDataNetwork, 1700000000, "0", "3G%2F4G"},
        {-5 * 3600, R::NotReachable, 1, "-5", "3G%2F4G"},
        {-(3 * 3600 + 30 * 60), R::NotReachable, 0, "-3%3A30", "3G%2F4G"},
        {5 * 3600 + 45 * 60, R::NotReachable, 0, "%2B5%3A45", "3G%2F4G"},
        {30 * 60, R::NotReachable, 0, "%2B0%3A30", "3G%2F4G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        device.utcOffsetSeconds = c.offset;
        device.internetReachability = c.reach;
        MailTo* mail = Dialog();
        mail->Type = MailType::FeedBack;
        mail->battleTime = c.battleTime;
        const MailLink link = Cut(Send());
        // The body is compared whole, so an added, missing or moved line fails. The client version
        // is the one piece escaped by the code under test, as its value is not fixed here.
        std::string expected =
            "Feedback%20Category%3A%20FeedBack%0APlayer%20Name%3A%20Alice%0APlayer%20ID%3A%2042"
            "%0APlayer%20Level%3A%200%0ADevice%20Model%3A%20Pixel%209"
            "%0ADevice%20OS%3A%20Android%20OS%2014%20%2F%20API-34%0ASystem%20Language%3A%20German"
            "%0AGame%20Language%3A%20fr%0AClient%3A%20" +
            MailTo::MyEscapeURL(Setting::ClientVersion) + "%0ATimezone%3AGMT%20" + c.zone +
            "%0AConnection%20Status%3A%20" + c.connection;
        // A battle time of 0 means no battle and adds no line; 1 is the smallest value that does.
        if (c.battleTime >= 1) expected += "%0ABattle%20TimeStamp%3A%20" + std::to_string(c.battleTime);
        EXPECT_EQ(link.body, expected + kEnd);
        UIManager::Close(UIPanel::WinOops);
        kit.Step();
    }
    // The fixture's destructor does not reset the language, so the test does it here.
    Setting::Language = LanguageType::en;
}

TEST_F(MailToTest, BeforeThePlayerLoadsAndWithoutAPlainAddressTheMailStillGoes) {
    struct Case {
        ChannelType channel;
        std::string address;
        const char* logged;
    };
    // Load is never called in this test, so there is no player and the name and uid read "none". A
    // null `logged` means that no particular message is looked for.
    const std::vector<Case> cases = {
        {ChannelType::Lan, "support@example.invalid", nullptr},
        // A channel without its row, and one whose address would add a recipient.
        {ChannelType::Kelpra_Android, "", "has no Internet row"},
        {ChannelType::Japan_Android, "", "is not a plain address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Setting::ChannelType = c.channel;
        // A new capture in each round keeps one channel's message from satisfying the check of the
        // next.
        base::LogCapture log;
        MailTo* mail = Dialog();
        mail->Type = MailType::TechnicalBug;
        const std::string sent = Send();
        const MailLink link = Cut(sent);
        // With the address refused the link starts "mailto:?subject=", which Send still accepts as
        // a mail link, so the player can fill in the recipient.
        EXPECT_EQ(link.address, c.address);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(link.subject, "Bug%20from%20Android%20player%20none%28none%29");
        // "Device Model" directly after the player's id shows that the level line is left out
        // altogether, not written as "none".
        EXPECT_NE(link.body.find("%0APlayer%20Name%3A%20none%0APlayer%20ID%3A%20none%0ADevice%20Model"),
                  std::string::npos)
            << "no level line: " << link.body;
        EXPECT_TRUE(log.Contains(sent)) << "the link is logged";
        UIManager::Close(UIPanel::WinOops);
        kit.Step();
    }
}

TEST(MailLinkOpener, OnlyAPlainMailtoLinkOpensTheMailProgram) {
    struct Case {
        std::string link;
        bool opens;
    };
    // The scheme may be in capitals and the query may be absent. A raw space, line break, angle
    // bracket or byte above 0x7F is refused; the line break matters most, as the text after it
    // could be read as a further mail header, here a Bcc.
    const std::vector<Case> cases = {
        {"mailto:a@b.invalid?subject=Hi%20there&body=x%0Ay", true},
        {"MAILTO:a@b.invalid", true},
        {"mailto:a@b.invalid?subject=Hi there", false},
        {"mailto:a@b.invalid?subject=x\r\nBcc: c@d.invalid", false},
        {"mailto:a@b.invalid?body=\xC3\xA9", false},
        {"mailto:<a@b.invalid>", false},
        {"javascript:alert(1)", false},
        {"https://example.invalid/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Application::IsMailLink(c.link), c.opens) << c.link;
}

TEST(MailToServer, TheErrorNoticesSupportButtonSendsTheNoticeWithTheLoadedPlayerAndTheDataVersion) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The push is addressed by the sid of the client's latest request, so the boot must have
    // finished before it is read.
    const std::string sid = kit.RequestsOf().back().sid;
    kit.Step();
    SprotoType::OopsNotify::request oops;
    oops.code("E-1042 lost & found");
    ASSERT_TRUE(kit.game().Push(sid, SprotoType::OopsNotify::Tag, &oops));
    // The notice travels through the local server, so the dialog appears only some steps after the
    // push.
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::WinOops); }));

    const size_t before = engine::Application::openedUrls().size();
    ASSERT_TRUE(kit.Click("WinOops/MailTo"));
    ASSERT_EQ(engine::Application::openedUrls().size(), before + 1);
    const std::string sent = engine::Application::openedUrls().back();
    const PlayerModel& player = *PlayerSystem::Instance->m_player;
    // The list is dereferenced for its version further down; stopping here gives a clear failure
    // in place of a crash.
    ASSERT_NE(LoginManager::Instance->GetDataList(), nullptr);
    const MailLink link = Cut(sent);
    EXPECT_EQ(link.parts, 2u) << sent;
    EXPECT_EQ(link.address, "support@example.invalid");
    // Name and uid come from the server's player, so the expected subject is composed from the
    // loaded model and then escaped as a whole.
    EXPECT_EQ(link.subject, MailTo::MyEscapeURL("Server issue log from Android player " + player.m_name + "(" +
                                                std::to_string(player.m_player_id) + ")"));
    EXPECT_TRUE(link.body.starts_with("E-1042%20lost%20%26%20found%0AFeedback%20Category%3A%20ServerIssueLog%0A"))
        << link.body;
    // With a data list loaded, the client line carries that list's version, where the fixture
    // tests above expect Setting::ClientVersion.
    EXPECT_NE(
        link.body.find("%0AClient%3A%20" + MailTo::MyEscapeURL(LoginManager::Instance->GetDataList()->version) + "%0A"),
        std::string::npos)
        << link.body;
    // With an empty name the subject comparison would hold just as well, so this makes sure that a
    // real one was in it.
    EXPECT_FALSE(player.m_name.empty());
}

}  // namespace
