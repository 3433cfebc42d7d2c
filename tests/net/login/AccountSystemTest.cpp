// The account manager over scripted bridges: the account file, the log-in roads per saved type and
// channel, the log-in reply (clock, counts, flags, attribution, refusals and their handling), the
// bind reply, going back to the log-in, the player load's end and the push registration.
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "engine/SystemInfo.h"
#include "net/login/OperationSystem.h"
#include "player/PlayerModel.h"
#include "protocol/meta/profile.h"
#include "protocol/meta/sdk.h"
#include "protocol/meta/social.h"
#include "protocol/player/player.h"
#include "support/TaskPoints.h"
#include "tests/net/login/AccountSupport.h"

namespace {

using namespace accounttest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Calls the account manager directly with no server behind it: a test sets the save, the channel
// and the SDK doubles, starts a log-in, and hands the reply in itself through SCCreateAccount,
// OnLogin or SCBind. What the manager did is read back from the recording sink, the funnel steps,
// the SDK trace and the log. StartLogin collects stage codes in outcomes, while
// LoadingStageMachine::Next goes through the driver, which keeps its own outcomes and can run the
// stage again when a dialog's OK asks for it. The recorders add up over a test, so table loops
// clear what they compare before a case runs.
class AccountSystemTest : public AccountFixture {};

// Builds an account file whose check string is in the clear. Nothing is escaped, so the check
// string must hold no quote or backslash. Plain(7, "ab") gives {"UserId":7,"CheckString":"ab"}.
std::string Plain(int64_t uid, const std::string& check) {
    return "{\"UserId\":" + std::to_string(uid) + ",\"CheckString\":\"" + check + "\"}";
}

// Each row writes its files into an empty folder and loads once. A row without a uid must load
// nothing, and stopped then tells a device with no account yet from a file that is present but
// bad. A row with a uid is loaded a second time, to show that the first load left a protected
// per-server file behind.
TEST_F(AccountSystemTest, TheAccountFileIsReadAsTheRulesSayAndWrittenOnlyProtected) {
    struct Case {
        const char* name;
        int32_t server;
        // Unset means the file is never written; an empty string means it exists with no bytes.
        // Both count as no account of this server's own, but they reach that result from different
        // states on disk.
        std::optional<std::string> file;      // AccountInfo<server>.data
        std::optional<std::string> launcher;  // AccountInfo.data
        std::optional<int64_t> uid;           // what is loaded
        bool stopped = false;                 // the file read is no sound account: kept, the log-in stops
        // Must be set in every stopped row: it is joined to a std::string below, and joining a
        // null pointer is undefined.
        const char* why = nullptr;            // the reason the error line gives for it
    };
    // The uid 7 appears in no per-server file of the table (those use 5, 12, 42 and 9000000000),
    // so a loaded 7 proves that the launcher's file was the one read.
    const std::string launcher = Plain(7, "plomvexartquinzo");
    const std::string sealed = *ProtectedText::Protect("sealedcheck", "CheckString");
    // The uid lies above the 32-bit range, so a narrowing anywhere on the way would show: cut to
    // 32 bits, 9000000000 becomes 410065408.
    const std::string sealedFile = "{\"UserId\":9000000000,\"CheckString\":\"" + sealed + "\"}";
    // Sealed for another field: protected in form, but it does not open as a check string.
    const std::string foreign = *ProtectedText::Protect("sealedcheck", "OtherField");
    // The JSON and the UserId are sound here, which leaves the check string as the one possible
    // reason for the refusal.
    const std::string foreignFile = "{\"UserId\":12,\"CheckString\":\"" + foreign + "\"}";
    // The launcher's file counts for server 100 when its own file is missing, empty or in the old
    // debug form; on server 3 it is ignored even when present. A launcher file that is read and
    // found bad stops the log-in like a bad per-server file. The out-of-range row uses
    // 9223372036854775808, which is 2^63, one more than the largest signed 64-bit value.
    const Case cases[] = {
        {"missing, server 100, no launcher file", 100, std::nullopt, std::nullopt, std::nullopt},
        {"missing, server 100, launcher file", 100, std::nullopt, launcher, 7},
        {"empty, server 100, launcher file", 100, std::string(), launcher, 7},
        {"old debug form, server 100, launcher file", 100, std::string("{UserId=5,CheckString=x}"), launcher, 7},
        {"old debug form, server 100, no launcher", 100, std::string("{UserId=5,CheckString=x}"), std::nullopt,
         std::nullopt},
        {"missing, another server, launcher file", 3, std::nullopt, launcher, std::nullopt},
        {"empty, another server, launcher file", 3, std::string(), launcher, std::nullopt},
        {"plain check string", 3, Plain(42, "abcdefghijklmnop"), std::nullopt, 42},
        {"protected check string", 3, sealedFile, launcher, 9000000000},
        {"not JSON", 3, std::string("not json at all"), std::nullopt, std::nullopt, true, "not a JSON object"},
        {"UserId as text", 3, std::string("{\"UserId\":\"12\",\"CheckString\":\"x\"}"), std::nullopt, std::nullopt,
         true, "\"UserId\" is no integer"},
        {"UserId not whole", 3, std::string("{\"UserId\":1.5,\"CheckString\":\"x\"}"), std::nullopt, std::nullopt, true,
         "\"UserId\" is no integer"},
        {"no UserId", 3, std::string("{\"CheckString\":\"x\"}"), std::nullopt, std::nullopt, true,
         "\"UserId\" is no integer"},
        {"UserId above the 64-bit range", 3, std::string("{\"UserId\":9223372036854775808,\"CheckString\":\"x\"}"),
         std::nullopt, std::nullopt, true, "\"UserId\" is out of range"},
        {"CheckString not text", 3, std::string("{\"UserId\":12,\"CheckString\":5}"), std::nullopt, std::nullopt, true,
         "\"CheckString\" is no text"},
        {"no CheckString", 3, std::string("{\"UserId\":12}"), std::nullopt, std::nullopt, true,
         "\"CheckString\" is no text"},
        {"protected check string that does not open", 3, foreignFile, std::nullopt, std::nullopt, true,
         "its check string does not open"},
        {"launcher file not JSON", 100, std::nullopt, std::string("garbage"), std::nullopt, true, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful load writes the per-server file, so without a fresh folder a later row on
        // the same server would find the account of an earlier one.
        std::filesystem::remove_all(saves.Path());
        std::filesystem::create_directories(saves.Path());
        // LoadLocalAccountInfo takes no argument; the server number in the device save picks the
        // file, so it has to be set before the load and agree with the name built from c.server.
        save->m_device.ServerId = c.server;
        const std::string file = AccountSystem::AccountFileName(c.server);
        // The test is on the optional, not on its text, so an empty string still creates an empty
        // file.
        if (c.file) XFile::CreatePersisitentFile(file, *c.file);
        if (c.launcher) XFile::CreatePersisitentFile("AccountInfo.data", *c.launcher);
        base::LogCapture log;
        std::optional<AccountSystem::LocalAccount> got = account->LoadLocalAccountInfo();
        // An assertion rather than an expectation, because got is dereferenced further down for
        // rows that have a uid.
        ASSERT_EQ(got.has_value(), c.uid.has_value());
        if (!c.uid) {
            // The fault text is what separates the two kinds of empty result: it stays empty when
            // there is simply no account yet, where a new one may be created, and is filled when a
            // file must be kept.
            EXPECT_EQ(account->m_account_file_fault.empty(), !c.stopped);
            if (!c.stopped) {
                EXPECT_TRUE(log.Contains("accountInfo.data file not exist or empty"));
            }
            // Works out which file the load ended on: the server's own if it exists, has bytes and
            // is not in the old debug form, otherwise the launcher's. For the row with the garbage
            // launcher file c.file is unset, so read becomes AccountInfo.data. The order of the
            // conditions matters, as c.file may only be dereferenced once it is known to be set.
            const std::string read = c.file && !c.file->empty() && c.file->find("{UserId=") == std::string::npos
                                         ? file
                                         : std::string("AccountInfo.data");
            EXPECT_FALSE(FileExists(read + ".corrupt"));
            if (c.stopped) {
                // The dereference holds because read equals file just when c.file is set, and the
                // one stopped row without c.file has a launcher text.
                EXPECT_EQ(FileText(read), read == file ? *c.file : *c.launcher) << "left as it was";
                EXPECT_TRUE(log.Contains(read + " is not a sound account file (" + c.why));
                EXPECT_TRUE(log.Contains("the file is left as it is and the log-in stops"));
                // "sealedcheck" is the text inside both protected strings, so finding it in a log
                // line would mean that the opened check string had leaked into an error message.
                for (const auto& line : log.Lines())
                    EXPECT_EQ(line.text.find("sealedcheck"), std::string::npos) << line.text;
            }
            // Nothing was loaded, so the checks below, which dereference got, must not be reached.
            continue;
        }
        EXPECT_EQ(got->userId, *c.uid);
        // The per-server file now holds the account, its check string protected.
        std::optional<AccountSystem::LocalAccount> again = account->LoadLocalAccountInfo();
        // This load has to succeed from what the first one wrote. For a launcher row the
        // launcher's file is still there as well, so the proof that the per-server file was
        // written is the text check below, not this load alone.
        ASSERT_TRUE(again);
        EXPECT_EQ(again->userId, *c.uid);
        // Sealing and opening must give back the same check string; one changed character would
        // make the server refuse the account.
        EXPECT_EQ(again->checkString, got->checkString);
        const std::string text = FileText(file);
        EXPECT_NE(text.find("protected:v1:"), std::string::npos) << text;
        EXPECT_EQ(text.find(got->checkString), std::string::npos) << "the check string is in the clear";
        // Covers both loads, the one that read the original form and the one that opened the
        // protected form.
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.text.find(got->checkString), std::string::npos) << line.text;
    }
}

// A failed save must not block the session: the account exists, so the log-in goes out with the
// check string held in memory, and the failure shows in the missing step and in an error line.
// Both ways of making an account are run, the server's reply and the device's own guest.
TEST_F(AccountSystemTest, ANewAccountWhoseFileCannotBeWrittenSaysSoAndStillLogsIn) {
    struct Case {
        const char* name;
        ChannelType channel;
        std::function<void()> run;  // creates the account and logs in with it
        int64_t accountType;
        std::vector<std::string> steps;
    };
    // Neither list of steps has "9:1.3f", which a successful save raises between "9:1.2f" and
    // "9:2.1f". The guest's list also lacks "9:0", because LoginLocalTavroAccount is called
    // directly and does not pass through LoginAccount.
    const Case cases[] = {
        {"the server's new account",
         ChannelType::Lan,
         [this] {
             // The log-in has to start first: a creation reply that nobody asked for is ignored,
             // and no account would come of it.
             StartLogin();
             SprotoType::CreateAccount::response created;
             created.errcode(0);
             created.uid(1001);
             created.check_string("qwertyuiopasdfgh");
             account->SCCreateAccount(created);
         },
         0,
         {"9:0", "9:1.1f", "9:1.2f", "9:2.1f", "9:2.2f"}},
        {"the device's guest",
         ChannelType::Tavro_Android,
         [this] { account->LoginLocalTavroAccount(); },
         6,
         {"9:1.1f", "9:1.2f", "9:2.1f", "9:2.2f"}},
    };
    const std::string file = AccountSystem::AccountFileName(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also takes away the folder standing in for the file, so that both rows begin from the
        // same state.
        std::filesystem::remove_all(saves.Path());
        // A folder where the file should be: no write can replace it, whoever runs the test.
        std::filesystem::create_directories(saves.Path() + "/" + file);
        kit.sink().sent.clear();
        funnel.steps.clear();
        bridges.Clear();
        outcomes.clear();
        // Set before run, since LoginAccount chooses its road by the channel and the request
        // carries it.
        Setting::ChannelType = c.channel;
        base::LogCapture log;
        c.run();
        // The step that marks the file as written is not raised, and the error line says which
        // file and why, without the check string.
        EXPECT_THAT(funnel.steps, ElementsAreArray(c.steps));
        const auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
        ASSERT_EQ(logins.size(), 1u) << "the log-in of this session goes on";
        EXPECT_EQ(logins[0].account_type(), c.accountType);
        const std::string check = logins[0].token();
        // Guards the search below: an empty string is found at position 0 of any text, so every
        // log line would then count as a leak.
        ASSERT_FALSE(check.empty());
        bool named = false;
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.text.find(check), std::string::npos) << line.text;
            // rfind with position 0 matches only at the start of the line, so the message must
            // begin with the file's name. "Is a directory" is the system's own text for writing to
            // a folder, which shows that the real cause is passed on.
            named = named || (line.level == base::LogLevel::Error &&
                              line.text.rfind(file + ": the account file cannot be written (", 0) == 0 &&
                              line.text.find("Is a directory") != std::string::npos);
        }
        EXPECT_TRUE(named) << "no error line names the file and the reason";
        EXPECT_TRUE(account->m_new_account);
        EXPECT_THAT(bridges.Calls(), ElementsAre("OnNewAccount:" + logins[0].account_id()));
        // The reply must carry the uid that was sent. The guest's id is made on the device and not
        // known beforehand, so it is taken from the request.
        account->OnLogin(LoginOk(std::stoll(logins[0].account_id()), c.accountType));
        EXPECT_EQ(AccountSystem::s_uid(), logins[0].account_id());
        // The obstacle is still a folder, so the failed write neither removed nor replaced what
        // stood at that path.
        EXPECT_TRUE(std::filesystem::is_directory(saves.Path() + "/" + file));
    }
}

// Follows one account through creation, saving and log-in, then starts again with a new manager.
// The sink is not cleared between the two starts, so the counts in the second half include the
// first.
TEST_F(AccountSystemTest, ANewLocalAccountIsCreatedSavedAndLoggedInWithItsCheckString) {
    // Starts at 1 so that the 0 expected after the creation is a real change and not the default.
    save->m_setting.LoginTavro = 1;
    StartLogin();
    ASSERT_EQ(SentCount(SprotoType::CreateAccount::Tag), 1u);
    // Asking for the account raises just the first creation step; the second and third come with
    // the reply and the save.
    EXPECT_THAT(funnel.steps, ElementsAre("9:0", "9:1.1f"));
    SprotoType::CreateAccount::response created;
    created.errcode(0);
    created.uid(1001);
    created.check_string("qwertyuiopasdfgh");
    account->SCCreateAccount(created);
    EXPECT_TRUE(account->m_new_account);
    EXPECT_THAT(bridges.Calls(), ElementsAre("OnNewAccount:1001"));
    EXPECT_EQ(save->m_setting.LoginTavro, 0);
    const auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].account_type(), 0);
    EXPECT_EQ(logins[0].channel_id(), 0);
    EXPECT_EQ(logins[0].channel_type(), 1);
    EXPECT_EQ(logins[0].account_id(), "1001");
    EXPECT_EQ(logins[0].token(), "qwertyuiopasdfgh");
    // The flow record belongs to the second publisher's channels; this log-in goes out on the Lan
    // channel.
    EXPECT_FALSE(logins[0].HasTavroflow());
    EXPECT_EQ(FileText(AccountSystem::AccountFileName(0)).find("qwertyuiopasdfgh"), std::string::npos);
    account->OnLogin(LoginOk(1001, 0));
    EXPECT_THAT(funnel.steps, ElementsAre("9:0", "9:1.1f", "9:1.2f", "9:1.3f", "9:2.1f", "9:2.2f", "9:5", "9:6"));
    EXPECT_THAT(outcomes, ElementsAre(0));
    EXPECT_EQ(AccountSystem::s_uid(), "1001");
    EXPECT_EQ(account->m_user_id, 1001);
    EXPECT_EQ(account->m_changeTokenCount, 0);
    EXPECT_EQ(save->m_setting.AccountType, 0);
    EXPECT_TRUE(bridges.AfEvents().empty());

    // The next start logs in with the saved account.
    funnel.steps.clear();
    // The new manager knows nothing of the first one's uid or check string, so what it sends can
    // come only from the file. The fixture's pointer must be replaced too, as the old object is
    // gone.
    engine::Object::DestroyImmediate(account);
    account = kit.root()->AddComponent<AccountSystem>();
    StartLogin();
    // Still the one creation of the first start: a saved account must not be followed by another.
    EXPECT_EQ(SentCount(SprotoType::CreateAccount::Tag), 1u);
    const auto again = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].account_id(), "1001");
    EXPECT_EQ(again[1].token(), "qwertyuiopasdfgh");
    EXPECT_THAT(funnel.steps, ElementsAre("9:0", "9:2.1f", "9:2.2f"));
    EXPECT_FALSE(account->m_new_account);
}

// One table for the choice made when the stage starts: saved account type, channel, earlier
// publisher log-in and account switch go in; steps, SDK calls, view choices, stage codes and the
// request come out. A row without a request is a road that waits for an SDK or the player, or, for
// the local account, for the creation reply.
TEST_F(AccountSystemTest, EachSavedTypeAndChannelTakesItsRoad) {
    struct Expected {
        int64_t type;
        int64_t channelId;
        std::string accountId;
        std::string token;
        std::optional<std::string> country;  // the flow record's, when it has one
    };
    struct Case {
        const char* name;
        int32_t savedType;
        ChannelType channel;
        int32_t loginTavro;
        int32_t accountSwitch;
        std::vector<std::string> steps;
        std::vector<std::string> calls;
        std::optional<Expected> request;
        // Empty means that the stage has not ended yet and still waits for a reply. A -1 is the
        // stage ended without a log-in.
        std::vector<int32_t> outcomes;
        int tavroChoices = 0, japanChoices = 0;
    };
    // Facebook as the saved type wins over the publisher's channel, which then just adds the flow
    // record. On the second publisher's channels LoginTavro decides: 0 shows the choices, 1 calls
    // the SDK's own log-in, and both end the stage with -1.
    const Case cases[] = {
        {"Facebook",
         1,
         ChannelType::Lan,
         0,
         0,
         {"9:0", "9:3.1f", "9:3.2f", "9:3.3f"},
         {"FBProfile"},
         Expected{1, 0, "fb-1", "fb-token", std::nullopt},
         {}},
        {"Facebook on the second publisher's channel",
         1,
         ChannelType::Tavro_Android,
         0,
         0,
         {"9:0", "9:3.1f", "9:3.2f", "9:3.3f"},
         {"FBProfile"},
         Expected{1, 0, "fb-1", "fb-token", "zh-TW"},
         {}},
        {"Play Games",
         2,
         ChannelType::Lan,
         0,
         0,
         {"9:0", "9:4.1f", "9:4.2f", "9:4.3f"},
         {"GPLogin"},
         Expected{2, 0, "gp-1", "gp-token", std::nullopt},
         {}},
        {"Game Center",
         7,
         ChannelType::Tavro_Ios,
         0,
         0,
         {"9:0", "9:4.1f", "9:4.2f", "9:4.3f"},
         {"GCLogin"},
         Expected{7, AccountSystem::kGameCenterChannelId, "", "", "zh-TW"},
         {}},
        {"aggregator with the account switch",
         -1,
         ChannelType::Kelpra_Android,
         0,
         1,
         {"9:0"},
         {"KelpraShowToolBar"},
         Expected{3, 42, "switch-uid", "switch-token", std::nullopt},
         {}},
        {"aggregator without it", 0, ChannelType::KelpraHTM_Ios, 0, 0, {"9:0"}, {"KelpraLogin"}, std::nullopt, {}},
        {"first publisher", -1, ChannelType::Japan_Android, 0, 0, {"9:0"}, {}, std::nullopt, {}, 0, 1},
        {"second publisher, never logged in",
         -1,
         ChannelType::Tavro_Android,
         0,
         0,
         {"9:0"},
         {"CS_GetDeviceAfDic"},
         std::nullopt,
         {-1},
         1,
         0},
        {"second publisher, logged in before",
         5,
         ChannelType::Tavro_Ios,
         1,
         0,
         {"9:0"},
         {"CS_GetDeviceAfDic", "TavroLogin"},
         std::nullopt,
         {-1},
         0,
         0},
        {"local account", 0, ChannelType::HXLA, 0, 0, {"9:0", "9:1.1f"}, {}, std::nullopt, {}},
    };
    // The answers are set once for all rows, because bridges.Clear empties the trace and the Play
    // Games sign-in but leaves these alone.
    bridges.facebook.SignIn("fb-1", "fb-token");
    bridges.games.authenticateAnswer = true;
    // Without an answer here Settle would leave the sign-in pending, and the Game Center row would
    // never send its request.
    bridges.gcAnswer = true;
    bridges.games.userId = "gp-1", bridges.games.idToken = "gp-token";
    ChannelAggregatorSdk::ChannelNumber = 42;
    accounttest::ScriptedSdks::TavroAnswers("device-9", "zh-TW");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit.sink().sent.clear();
        funnel.steps.clear();
        // Besides the trace this signs Play Games out, so that its row has to go through a real
        // sign-in.
        bridges.Clear();
        outcomes.clear();
        // Resets the counters in place. The manager holds the address of this object, so it must
        // be assigned to and not replaced by another.
        views = {};
        Setting::ChannelType = c.channel;
        save->m_setting.AccountType = c.savedType;
        save->m_setting.LoginTavro = c.loginTavro;
        save->m_device.AccountSwitch = c.accountSwitch;
        // The switch data is filled in for every row, including those with AccountSwitch 0, so
        // that a road using it without being told to would send "switch-uid" and fail.
        save->m_device.SwitchUid = "switch-uid";
        save->m_device.SwitchToken = "switch-token";
        save->m_device.SwitchName = "switch-name";
        base::LogCapture log;
        StartLogin();
        // Sign-in tokens pass through several components on these roads; none of them may write
        // one to the log.
        for (const auto& line : log.Lines())
            for (const char* secret : {"fb-token", "gp-token", "gc-token", "switch-token"})
                EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        EXPECT_THAT(funnel.steps, ElementsAreArray(c.steps));
        EXPECT_THAT(bridges.Calls(), ElementsAreArray(c.calls));
        EXPECT_THAT(outcomes, ElementsAreArray(c.outcomes));
        EXPECT_EQ(views.tavro, c.tavroChoices);
        EXPECT_EQ(views.japan, c.japanChoices);
        EXPECT_FALSE(DialogOpen());
        const auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
        if (!c.request) {
            EXPECT_TRUE(logins.empty());
        } else {
            ASSERT_EQ(logins.size(), 1u);
            const auto& r = logins[0];
            EXPECT_EQ(r.channel_type(), static_cast<int64_t>(c.channel));
            EXPECT_EQ(r.account_type(), c.request->type);
            EXPECT_EQ(r.channel_id(), c.request->channelId);
            EXPECT_EQ(r.account_id(), c.request->accountId);
            EXPECT_EQ(r.token(), c.request->token);
            EXPECT_TRUE(r.HasClient_info());
            // Asserted because the flow record is dereferenced next; a missing one must end the
            // test rather than crash it.
            ASSERT_EQ(r.HasTavroflow(), c.request->country.has_value());
            if (c.request->country) {
                EXPECT_EQ(r.tavroflow()->deviceId(), "device-9");
                EXPECT_EQ(r.tavroflow()->ustate(), *c.request->country);
                EXPECT_EQ(r.tavroflow()->area(), *c.request->country);
            }
            EXPECT_EQ(static_cast<int64_t>(account->m_account_type), c.request->type);
            EXPECT_EQ(account->m_account_id, c.request->accountId);
        }
        // Channels 4 to 7 are the aggregator's. The check does not look at c.accountSwitch: the
        // stored uid, token and name must be gone whether or not the switch was on.
        if (static_cast<int32_t>(c.channel) >= 4 && static_cast<int32_t>(c.channel) <= 7) {
            // The switch is used once: cleared and saved.
            EXPECT_EQ(save->m_device.AccountSwitch, 0);
            EXPECT_TRUE(save->m_device.SwitchUid.empty() && save->m_device.SwitchToken.empty() &&
                        save->m_device.SwitchName.empty());
            // Looks at the file and not just the memory: a switch cleared only in memory would be
            // used again at the next start.
            EXPECT_EQ(FileText("Device.data").find("switch-uid"), std::string::npos);
        }
    }
}

// These accounts come in through their own entry points, after an SDK's answer or the guest
// choice, and not through LoginAccount. The first half checks one request per publisher; the
// second follows a guest over three log-ins.
TEST_F(AccountSystemTest, ThePublishersAccountsAndTheGuestSendTheirOwnRequests) {
    accounttest::ScriptedSdks::TavroAnswers("device-9", "ja-JP");
    struct Case {
        const char* name;
        ChannelType channel;
        std::function<void(AccountSystem&)> run;
        int64_t type, channelId;
        std::string accountId, token;
        std::optional<std::string> country;
    };
    // The two tokens differ on purpose: the request must carry "bv-destoken", and sending
    // "bv-token" would fail the case.
    brevik::BrevikUserInfo brevikUser{"1", "bv-uid", "name", "bv-token", "bv-destoken"};
    const Case cases[] = {
        {"second publisher", ChannelType::Tavro_Android,
         [](AccountSystem& a) {
             a.LoginTavroAccount({"tv-uid", "tv-token", ""});
         },
         5, AccountSystem::kTavroChannelId, "tv-uid", "tv-token", "ja-JP"},
        {"first publisher", ChannelType::Japan_Ios, [&](AccountSystem& a) { a.LoginBrevikJPAccount(brevikUser); }, 4, 0,
         "bv-uid", "bv-destoken", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit.sink().sent.clear();
        Setting::ChannelType = c.channel;
        c.run(*account);
        const auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0].account_type(), c.type);
        EXPECT_EQ(logins[0].channel_id(), c.channelId);
        EXPECT_EQ(logins[0].account_id(), c.accountId);
        EXPECT_EQ(logins[0].token(), c.token);
        ASSERT_EQ(logins[0].HasTavroflow(), c.country.has_value());
        if (c.country) {
            EXPECT_EQ(logins[0].tavroflow()->ustate(), *c.country);
            EXPECT_EQ(logins[0].tavroflow()->appId(), SdkSettings::AndAppId);
        }
    }

    // The guest: made on the device at the first log-in, kept in the account file, sent as type 6
    // with the country "US".
    Setting::ChannelType = ChannelType::Tavro_Ios;
    kit.sink().sent.clear();
    funnel.steps.clear();
    // Left over from an earlier publisher log-in; making a guest has to set it back to 0, or the
    // next start would take the publisher's road.
    save->m_setting.LoginTavro = 1;
    account->LoginLocalTavroAccount();
    EXPECT_THAT(funnel.steps, ElementsAre("9:1.1f", "9:1.2f", "9:1.3f", "9:2.1f", "9:2.2f"));
    EXPECT_TRUE(account->m_new_account);
    EXPECT_EQ(save->m_setting.LoginTavro, 0);
    // The sink is not cleared from here on, so each later read returns the earlier guest requests
    // too, and the indexes 0, 1 and 2 are the three log-ins in order.
    auto guest = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
    ASSERT_EQ(guest.size(), 1u);
    EXPECT_EQ(guest[0].account_type(), 6);
    EXPECT_EQ(guest[0].channel_id(), AccountSystem::kTavroChannelId);
    EXPECT_EQ(guest[0].token().size(), 16u);
    ASSERT_TRUE(guest[0].HasTavroflow());
    EXPECT_EQ(guest[0].tavroflow()->deviceId(), "device-9");
    // The SDK double reports "ja-JP", so "US" shows that a guest's country does not come from the
    // SDK, unlike that of the publisher's account above.
    EXPECT_EQ(guest[0].tavroflow()->ustate(), "US");
    EXPECT_EQ(guest[0].tavroflow()->area(), "US");
    // The store app id by the platform, not by the channel.
    EXPECT_EQ(guest[0].tavroflow()->appId(), SdkSettings::AndAppId);
    // Read back from the file, so the guest is kept under the same id that went to the server. If
    // the two differed, the next log-in would be another account.
    std::optional<AccountSystem::LocalAccount> kept = account->LoadLocalAccountInfo();
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::to_string(kept->userId), guest[0].account_id());
    EXPECT_EQ(FileText(AccountSystem::AccountFileName(0)).find(guest[0].token()), std::string::npos);
    EXPECT_THAT(bridges.Calls(), ElementsAre("OnNewAccount:" + guest[0].account_id()));

    funnel.steps.clear();
    account->LoginLocalTavroAccount();
    guest = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
    ASSERT_EQ(guest.size(), 2u);
    // The second log-in must reuse id and token, and none of the creation steps "9:1.x" may come
    // up again.
    EXPECT_EQ(guest[1].account_id(), guest[0].account_id());
    EXPECT_EQ(guest[1].token(), guest[0].token());
    EXPECT_THAT(funnel.steps, ElementsAre("9:2.1f", "9:2.2f"));

    // On an iPhone: the iOS store id, and the device id as the advertising id too.
    const engine::RuntimePlatform platform = engine::SystemInfo::Current().platform;
    engine::SystemInfo::Current().platform = engine::RuntimePlatform::IPhonePlayer;
    account->LoginLocalTavroAccount();
    // The platform is process-wide state. It is put back right after the call and before any
    // assertion can leave the test, otherwise later tests would run as an iPhone.
    engine::SystemInfo::Current().platform = platform;
    guest = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
    ASSERT_EQ(guest.size(), 3u);
    EXPECT_EQ(guest[2].tavroflow()->appId(), SdkSettings::IosAppId);
    EXPECT_EQ(guest[2].tavroflow()->adId(), "device-9");
}

// The doubles are left without a signed-in user or an answer. Facebook and Play Games then report
// a failure that ends the stage, while Game Center's sign-in stays open, so its row has neither a
// second step nor a code.
TEST_F(AccountSystemTest, FailedSignInsEndTheStageWithMinusOneAndGameCenterNeverAnswers) {
    struct Case {
        int32_t savedType;
        std::vector<std::string> steps;
        std::vector<int32_t> outcomes;
        const char* line;
    };
    const Case cases[] = {
        {1, {"9:0", "9:3.1f", "9:3.2f"}, {-1}, nullptr},
        {2, {"9:0", "9:4.1f", "9:4.2f"}, {-1}, "loginFail"},
        {7, {"9:0", "9:4.1f"}, {}, nullptr},
    };
    Setting::ChannelType = ChannelType::Kelpra_Android;  // no retry dialog on this channel
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedType);
        funnel.steps.clear();
        outcomes.clear();
        save->m_setting.AccountType = c.savedType;
        base::LogCapture log;
        StartLogin();
        engine::MainThreadQueue::RunPending();  // the log-in dialog answers at the next frame
        EXPECT_THAT(funnel.steps, ElementsAreArray(c.steps));
        EXPECT_THAT(outcomes, ElementsAreArray(c.outcomes));
        // A sign-in that failed has no id or token to send, so the server must not hear of it.
        EXPECT_EQ(SentCount(SprotoType::Login::Tag), 0u);
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line));
        }
    }
}

// Goes through the stage machine and not StartLogin, because the dialog's OK sends the machine
// back to the stage. The codes therefore arrive in driver->outcomes.
TEST_F(AccountSystemTest, ARefusedLogInShowsTheDialogWhoseOkRunsTheStageAgain) {
    // With a saved account the stage sends a log-in at once; without one it would ask for a
    // creation, and there would be no log-in to refuse.
    XFile::CreatePersisitentFile(AccountSystem::AccountFileName(0), Plain(1001, "abcdefghijklmnop"));
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_EQ(SentCount(SprotoType::Login::Tag), 1u);
    SprotoType::Login::response refused;
    refused.errcode(-1);
    account->OnLogin(refused);
    EXPECT_THAT(funnel.steps, ElementsAre("9:0", "9:2.1f", "9:2.2f", "9:5", "9:7"));
    EXPECT_THAT(driver->outcomes, ElementsAre(-1));
    ASSERT_TRUE(DialogOpen());
    ASSERT_TRUE(kit.Click("WinOneButton/ButtonOK"));
    EXPECT_FALSE(DialogOpen());
    // The first entry is the test's own start, the second comes from the OK button. The second
    // request below shows that the stage really ran again.
    EXPECT_THAT(driver->stages, ElementsAre(LoadingStage::LoginAccount, LoadingStage::LoginAccount));
    ASSERT_EQ(SentCount(SprotoType::Login::Tag), 2u);
    account->OnLogin(LoginOk(1001, 0));
    EXPECT_THAT(driver->outcomes, ElementsAre(-1, 0));
    EXPECT_FALSE(DialogOpen());

    // Another code ends the stage the same way, without the step of -1.
    funnel.steps.clear();
    // A third run, so the driver now holds one code from each: -1, 0 and -3. The server's code is
    // passed on as it is and not turned into -1.
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    refused.errcode(-3);
    account->OnLogin(refused);
    EXPECT_THAT(funnel.steps, ElementsAre("9:0", "9:2.1f", "9:2.2f", "9:5"));
    EXPECT_THAT(driver->outcomes, ElementsAre(-1, 0, -3));
    EXPECT_TRUE(DialogOpen());
}

TEST_F(AccountSystemTest, ACreationReplyIsTakenOnlyWhenAskedForAndARefusedOneEndsTheStage) {
    SprotoType::CreateAccount::response created;
    created.errcode(0);
    created.uid(1001);
    created.check_string("qwertyuiopasdfgh");
    // Comes before any log-in was started, so a stray reply must neither write a file nor send a
    // log-in. Taking it could put a strange account over a saved one.
    account->SCCreateAccount(created);
    EXPECT_EQ(SentCount(SprotoType::Login::Tag), 0u) << "no creation was asked for";
    EXPECT_FALSE(FileExists(AccountSystem::AccountFileName(0)));
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    SprotoType::CreateAccount::response refused;
    refused.errcode(-2);
    account->SCCreateAccount(refused);
    EXPECT_THAT(driver->outcomes, ElementsAre(-2));
    EXPECT_FALSE(FileExists(AccountSystem::AccountFileName(0)));
    EXPECT_FALSE(account->m_new_account);
    EXPECT_TRUE(DialogOpen());
    ASSERT_TRUE(kit.Click("WinOneButton/ButtonOK"));
    // One request from the start and one from the rerun. The refusal left no file, so the stage
    // has to ask for a creation again.
    EXPECT_EQ(SentCount(SprotoType::CreateAccount::Tag), 2u) << "the stage runs again";
}

// On these channels a refused log-in leads back to the publisher's sign-in in place of the retry
// dialog: with LoginTavro 1 the SDK's log-in is called, with 0 the choices are shown.
TEST_F(AccountSystemTest, ARefusalOnTheSecondPublishersChannelsTakesTheSdkOrItsChoices) {
    SprotoType::Login::response refused;
    refused.errcode(-1);
    for (int32_t loginTavro : {1, 0}) {
        SCOPED_TRACE(loginTavro);
        bridges.Clear();
        views = {};
        Setting::ChannelType = ChannelType::Tavro_Android;
        save->m_setting.LoginTavro = loginTavro;
        account->LoginTavroAccount({"tv-uid", "tv-token", ""});
        account->OnLogin(refused);
        EXPECT_EQ(bridges.Calls(), loginTavro ? std::vector<std::string>{"TavroLogin"} : std::vector<std::string>{});
        EXPECT_EQ(views.tavro, loginTavro ? 0 : 1);
        EXPECT_FALSE(DialogOpen());
    }
}

TEST_F(AccountSystemTest, OnTheAggregatorsAndTheFirstPublishersChannelsARefusalLeavesTheStageWaitingWithNothingShown) {
    // Their SDKs sign in again by their own screens; the stage waits for the next log-in.
    SprotoType::Login::response refused;
    refused.errcode(-1);
    brevik::BrevikUserInfo brevikUser{"4", "bv-uid", "name", "bv-token", "bv-destoken"};
    // By the branch below, 4 to 7 are the aggregator's channels and 8 and 9 the first publisher's.
    for (int32_t channel = 4; channel <= 9; ++channel) {
        SCOPED_TRACE(channel);
        kit.sink().sent.clear();
        bridges.Clear();
        driver->stages.clear();
        driver->outcomes.clear();
        views = {};
        save->m_setting = SettingSave{};
        Setting::ChannelType = static_cast<ChannelType>(channel);
        // The start itself makes one call: the SDK's log-in on channels 4 to 7, the choices on 8
        // and 9. The counts of 1 at the end are this call, so a 2 would mean that the refusal had
        // started the sign-in again.
        LoadingStageMachine::Next(LoadingStage::LoginAccount);
        if (channel <= 7)
            account->LoginKelpraAccount({"kp-uid", "kp-name", "kp-token"});
        else
            account->LoginBrevikJPAccount(brevikUser);
        ASSERT_EQ(SentCount(SprotoType::Login::Tag), 1u);
        account->OnLogin(refused);
        // Gives a dialog one frame to open, so that finding none afterwards means something.
        kit.Step();
        EXPECT_THAT(driver->outcomes, ElementsAre(-1));
        EXPECT_THAT(driver->stages, ElementsAre(LoadingStage::LoginAccount)) << "the stage is not run again";
        EXPECT_EQ(LoadingStageMachine::CurrentStage(), LoadingStage::LoginAccount);
        EXPECT_FALSE(DialogOpen());
        EXPECT_EQ(views.tavro, 0);
        EXPECT_EQ(views.japan, channel >= 8 ? 1 : 0) << "only the stage's own start shows the choices";
        EXPECT_EQ(bridges.Count("TavroLogin"), 0);
        EXPECT_EQ(bridges.Count("KelpraLogin"), channel <= 7 ? 1 : 0);
        EXPECT_EQ(SentCount(SprotoType::Login::Tag), 1u);
    }
}

// The reply's account type is saved with its flag before the stage callback runs, and the
// publishers are told after it. The attribution event needs type and channel to fit: type 4 on the
// first publisher's channels, 5 and 6 on the second's.
TEST_F(AccountSystemTest, TheLogInReplySavesItsKindAndSendsAfLoginOnlyWhereDue) {
    struct Case {
        int64_t type;
        ChannelType channel;
        bool afLogin;
        int32_t fb, gp, gc;
        const char* step;
    };
    const Case cases[] = {
        {4, ChannelType::Japan_Android, true, 0, 0, 0, "9:6.4"},
        {4, ChannelType::Tavro_Android, false, 0, 0, 0, "9:6.4"},
        {5, ChannelType::Tavro_Ios, true, 0, 0, 0, "9:6.5"},
        {6, ChannelType::Tavro_Android, true, 0, 0, 0, "9:6.6"},
        {5, ChannelType::Japan_Ios, false, 0, 0, 0, "9:6.5"},
        {6, ChannelType::Lan, false, 0, 0, 0, "9:6.6"},
        {0, ChannelType::Lan, false, 0, 0, 0, "9:6"},
        {1, ChannelType::Lan, false, 1, 0, 0, "9:6.1"},
        {2, ChannelType::Tavro_Android, false, 0, 1, 0, "9:6.2"},
        {7, ChannelType::Lan, false, 0, 0, 1, "9:6.7"},
        {3, ChannelType::Kelpra_Android, false, 0, 0, 0, "9:6.3"},
    };
    // Differs from the uid 77 of the replies, which shows the two sources: the attribution event
    // takes the reply's uid, the publisher's own report the one its SDK stored.
    bridges.tavro->Tavro_UserInfo.uid = "stored-uid";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " on " + std::to_string(static_cast<int32_t>(c.channel)));
        funnel.steps.clear();
        bridges.ClearAfEvents();
        bridges.Clear();
        outcomes.clear();
        save->m_setting = SettingSave{};
        Setting::ChannelType = c.channel;
        // Stores a callback that leaves a mark in the SDK trace, which makes its place among the
        // publishers' calls visible. OnLogin later runs this same callback.
        account->LoginAccount([&](int32_t code) {
            outcomes.push_back(code);
            bridges.Mark("stage goes on");
        });
        // Starting the log-in already records steps and calls, and on the second publisher's
        // channels a -1 as well. They are cleared again so that what follows comes from the reply
        // alone.
        funnel.steps.clear();
        bridges.Clear();
        outcomes.clear();
        account->OnLogin(LoginOk(77, c.type));
        EXPECT_THAT(outcomes, ElementsAre(0));
        EXPECT_THAT(funnel.steps, ElementsAre("9:5", c.step));
        EXPECT_EQ(bridges.AfEvents(),
                  c.afLogin ? std::vector<std::string>{"af_login uid=77"} : std::vector<std::string>{});
        EXPECT_EQ(save->m_setting.AccountType, c.type);
        EXPECT_EQ(save->m_setting.LoginFB, c.fb);
        EXPECT_EQ(save->m_setting.LoginGP, c.gp);
        EXPECT_EQ(save->m_setting.LoginGC, c.gc);
        // Saved before the stage goes on, and the publishers hear of it after.
        std::vector<std::string> calls = {"stage goes on"};
        if (c.type == 5) calls.push_back("TavroLoginSuccess:stored-uid");
        if (c.type == 4) calls.insert(calls.end(), {"BrevikSdk.LoginSuccess()", "BrevikSdk.SetLoginForm()"});
        EXPECT_EQ(bridges.Calls(), calls);
        // The kind must be on disk and not just in memory, because the next start picks its road
        // from it.
        EXPECT_NE(FileText("Saved0.data").find("\"AccountType\":" + std::to_string(c.type)), std::string::npos);
    }
}

TEST_F(AccountSystemTest, TheReplysChangeCountAndPasswordAreKept) {
    SprotoType::Login::response r = LoginOk(5, 4);
    // A leftover from an earlier log-in. A reply without a count must set it to 0 and not leave
    // the 9 standing.
    account->m_changeTokenCount = 9;
    account->OnLogin(r);
    EXPECT_EQ(account->m_changeTokenCount, 0) << "no count in the reply";
    EXPECT_TRUE(account->tokenChange.empty());
    r.change_token_count(2);
    r.password("new-pass");
    base::LogCapture log;
    account->OnLogin(r);
    EXPECT_EQ(account->m_changeTokenCount, 2);
    EXPECT_EQ(account->tokenChange, "new-pass");
    EXPECT_FALSE(log.Contains("new-pass"));
    // The request carries the argument, not the password kept from the reply, which is why the two
    // texts differ.
    account->CS_BrevikChangePwd("other-pass");
    const auto sent = Sent<SprotoType::ChangePassword::request>(SprotoType::ChangePassword::Tag);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].password(), "other-pass");
}

// Two clocks with different rules: the game time follows each reply, even backwards, while the
// log-in time keeps the first value it was given until GameTime::Reset.
TEST_F(AccountSystemTest, TheLogInTimeIsTakenEvenWhenOlderAndTheFirstOneIsKeptThroughARestart) {
    GameTime::SetGameSystemTime(2000000000);
    const int32_t first = GameTime::loginGameSystemTime();
    EXPECT_EQ(first, 2000000000);
    account->OnLogin(LoginOk(5, 0, 1700000000));
    // The game clock runs on by itself, so a few seconds are allowed. Had the reply been refused
    // as too old, the difference would be about 300000000.
    EXPECT_LT(GameTime::GameSystemTime() - 1700000000, 5) << "the older server time is taken";
    // Forgets the log-in time of 2000000000, so that the next reply counts as the first.
    GameTime::Reset();
    account->OnLogin(LoginOk(5, 0, 1700000000));
    EXPECT_EQ(GameTime::loginGameSystemTime(), 1700000000);
    // A restart makes a new account manager; the process keeps the clock's log-in time.
    engine::Object::DestroyImmediate(account);
    account = kit.root()->AddComponent<AccountSystem>();
    account->OnLogin(LoginOk(5, 0, 1700000500));
    // The reply was 500 seconds later, yet the log-in time stays at the first value while the game
    // time below moves to the new one.
    EXPECT_EQ(GameTime::loginGameSystemTime(), 1700000000);
    EXPECT_LT(GameTime::GameSystemTime() - 1700000500, 5);
}

// Runs each type and code against three saved types. Success sets the type's flag and asks for
// fresh user info; a failure clears the flag and signs Facebook or Play Games out again.
TEST_F(AccountSystemTest, TheBindReplyOverTypesAndCodes) {
    struct Case {
        int64_t type;
        int64_t code;
        const char* tip;  // the dialog's key, nullptr for none
        std::vector<std::string> calls;
        std::vector<int32_t> bindCallback;
        bool refresh;           // RefreshUserInfo sent
        bool bindTask = false;  // the binding task's point given
    };
    // The stored callback is called for type 1 alone, which shows no dialog and hands the code on.
    // Codes without a text of their own, such as -7 for type 2 or -5 for type 5, still clear the
    // flag but open nothing. Type 3 cannot be bound, so even code 0 changes nothing but the button
    // refresh.
    const Case cases[] = {
        {1, 0, nullptr, {"LoadFriends"}, {0}, true, true},
        {2, 0, "Bind_Tip_1", {}, {}, true, true},
        {7, 0, "Bind_Tip_1", {}, {}, true},
        {5, 0, "Bind_TavroTip_0", {}, {}, true},
        {1, -1, nullptr, {"FBLogout"}, {-1}, false},
        {1, -7, nullptr, {"FBLogout"}, {-7}, false},
        {2, -1, "Bind_Tip_6", {"GPLogout"}, {}, false},
        {2, -2, "Bind_Tip_3", {"GPLogout"}, {}, false},
        {2, -3, "Bind_Tip_7", {"GPLogout"}, {}, false},
        {2, -4, "Bind_Tip_8", {"GPLogout"}, {}, false},
        {2, -7, nullptr, {"GPLogout"}, {}, false},
        {7, -1, "Bind_Tip_6", {}, {}, false},
        {7, -4, "Bind_Tip_8", {}, {}, false},
        {7, 3, nullptr, {}, {}, false},
        {5, -1, "Bind_TavroTip_1", {}, {}, false},
        {5, -2, "Bind_TavroTip_2", {}, {}, false},
        {5, -3, "Bind_TavroTip_3", {}, {}, false},
        {5, -4, "Bind_TavroTip_4", {}, {}, false},
        {5, -5, nullptr, {}, {}, false},
        {3, 0, nullptr, {}, {}, false},
    };
    // A player whose task group takes the binding task's point.
    const auto tables = std::make_unique<table::Config>();
    testsupport::AddTaskRows(*tables);
    tables->BuildIndexes();
    player->m_player = std::make_unique<PlayerModel>();
    player->m_player->Init(std::make_shared<SprotoType::player::Player>(), *tables);
    // A local account (0) or a guest (6) takes over the newly bound type; an aggregator account
    // (3) keeps its own.
    for (int32_t savedType : {0, 6, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + " code " + std::to_string(c.code) + " saved " +
                         std::to_string(savedType));
            // A new task group per case, since the points of an earlier successful bind would
            // otherwise still be counted.
            testsupport::GiveTaskGroup(*player->m_player, *tables);
            // A dialog left open by the case before would pass for this one's; the step lets the
            // closing take effect.
            UIManager::CloseAll();
            kit.Step();
            kit.sink().sent.clear();
            bridges.Clear();
            views = {};
            save->m_setting = SettingSave{};
            save->m_setting.AccountType = savedType;
            // The flags start at the opposite of the expected result, so each case has to change
            // its flag: 0 becomes 1 on success, 1 becomes 0 on failure.
            const int32_t before = c.code == 0 ? 0 : 1;
            save->m_setting.LoginFB = save->m_setting.LoginGP = save->m_setting.LoginGC = save->m_setting.LoginTavro =
                before;
            std::vector<int32_t> bindCalls;
            account->m_bind_callback = [&](int32_t code) { bindCalls.push_back(code); };
            SprotoType::Bind::response r;
            r.account_type(c.type);
            r.errcode(c.code);
            account->SCBind(r);
            EXPECT_EQ(views.refreshes, 1) << "every reply refreshes the bind buttons";
            EXPECT_EQ(bridges.Calls(), c.calls);
            EXPECT_EQ(testsupport::TaskPoints(*player->m_player),
                      c.bindTask ? std::vector<std::string>{"task 31: 1"} : std::vector<std::string>{});
            EXPECT_EQ(bindCalls, c.bindCallback);
            EXPECT_EQ(SentCount(SprotoType::RefreshUserInfo::Tag), c.refresh ? 1u : 0u);
            // The dialog is checked one frame after the reply, once the panel manager has had a
            // step to open it.
            kit.Step();
            EXPECT_EQ(DialogOpen(), c.tip != nullptr);
            if (c.tip) {
                EXPECT_EQ(kit.TextOf("WinOneButton/Content"), c.tip);
            }
            const bool known = c.type == 1 || c.type == 2 || c.type == 5 || c.type == 7;
            // Type 3 also ends at LoginTavro here, but has no flag of its own; the check on known
            // below keeps that value from being compared.
            const int32_t flag = c.type == 1   ? save->m_setting.LoginFB
                                 : c.type == 2 ? save->m_setting.LoginGP
                                 : c.type == 7 ? save->m_setting.LoginGC
                                               : save->m_setting.LoginTavro;
            if (known) {
                EXPECT_EQ(flag, c.code == 0 ? 1 : 0);
            }
            // For example, type 1 with code 0 turns a saved 6 into 1, but leaves a saved 3 as it
            // is.
            const bool promoted = known && c.code == 0 && savedType != 3;
            EXPECT_EQ(save->m_setting.AccountType, promoted ? c.type : savedType);
        }
    }
    // The model was set up with the tables, which are local to this test; it is dropped while they
    // still exist.
    player->m_player.reset();
}

// Five binds are started and two requests go out, because a bind without a finished sign-in sends
// nothing. The callbacks share one list, so its single entry also shows that no other bind
// answered early.
TEST_F(AccountSystemTest, BindingSignsInFirstAndSendsTheSignedInAccount) {
    bridges.facebook.SignIn("fb-1", "fb-token");
    bridges.tavro->Tavro_UserInfo = {"tv-uid", "tv-token", ""};
    std::vector<int32_t> got;
    account->BindFaceBook([&](int32_t code) { got.push_back(code); });
    // With the token gone the second bind has to open the sign-in dialog, which is cancelled at
    // the next frame.
    bridges.facebook.token.reset();
    account->BindFaceBook([&](int32_t code) { got.push_back(code); });
    engine::MainThreadQueue::RunPending();  // the dialog's cancel
    EXPECT_THAT(got, ElementsAre(1)) << "a failed sign-in answers 1";
    base::LogCapture log;
    account->BindGooglePlay([&](int32_t code) { got.push_back(code); });
    bridges.Settle();
    EXPECT_TRUE(log.Contains("google登录失败"));
    // gcAnswer is unset, so this sign-in stays pending: it sends no request and does not call
    // back.
    account->BindGameCenter([&](int32_t code) { got.push_back(code); });
    account->BindTavroAccount();
    EXPECT_THAT(got, ElementsAre(1));
    const auto binds = Sent<SprotoType::Bind::request>(SprotoType::Bind::Tag);
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].account_type(), 1);
    EXPECT_EQ(binds[0].account_id(), "fb-1");
    EXPECT_EQ(binds[0].token(), "fb-token");
    EXPECT_EQ(binds[1].account_type(), 5);
    EXPECT_EQ(binds[1].account_id(), "tv-uid");
    EXPECT_EQ(binds[1].token(), "tv-token");
    account->CSRefreshUserInfo();
    const auto refresh = Sent<SprotoType::RefreshUserInfo::request>(SprotoType::RefreshUserInfo::Tag);
    ASSERT_EQ(refresh.size(), 1u);
    // Type and id are those of the publisher's account, the last one bound, and not of the earlier
    // Facebook bind.
    EXPECT_EQ(refresh[0].account_type(), 5);
    EXPECT_EQ(refresh[0].account_id(), "tv-uid");
}

TEST_F(AccountSystemTest, BackToTheLogInClearsTheKindAndEveryFlag) {
    struct Case {
        int32_t fb, gp, gc, tavro;
        std::vector<std::string> calls;
    };
    // Facebook and Play Games are signed out only when their flag was set. The other two flags
    // have no sign-out call and are just cleared.
    const Case cases[] = {
        {1, 1, 1, 1, {"FBLogout", "GPLogout"}},
        {0, 1, 0, 0, {"GPLogout"}},
        {0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        bridges.Clear();
        save->m_setting.AccountType = 2;
        save->m_setting.LoginFB = c.fb, save->m_setting.LoginGP = c.gp, save->m_setting.LoginGC = c.gc;
        save->m_setting.LoginTavro = c.tavro;
        EXPECT_EQ(account->IsBind(), c.fb || c.gp || c.gc || c.tavro);
        account->ClearLoginInfo();
        EXPECT_EQ(bridges.Calls(), c.calls);
        EXPECT_FALSE(account->IsBind());
        // Loads the settings from disk again, so the checks below see what was saved and not what
        // was changed in memory.
        save->LoadSetting();
        // -1 stands for no saved kind, so the next start does not go straight back to Play Games,
        // which was type 2 here.
        EXPECT_EQ(save->m_setting.AccountType, -1);
        EXPECT_EQ(
            save->m_setting.LoginFB + save->m_setting.LoginGP + save->m_setting.LoginGC + save->m_setting.LoginTavro,
            0);
    }
}

// The follow-up requests belong to the start-up. A player load that nobody waits for still marks
// the log-in as finished and raises its step, but sends neither of them.
TEST_F(AccountSystemTest, ThePlayerLoadsEndRunsItsFollowUpsOnlyWithAStoredCallback) {
    account->OnLoadFinish();
    EXPECT_TRUE(account->m_login_finished);
    EXPECT_THAT(funnel.steps, ElementsAre("10:2"));
    EXPECT_EQ(SentCount(SprotoType::RefreshUserInfo::Tag), 0u);
    EXPECT_EQ(SentCount(SprotoType::GetBindFriendInfo::Tag), 0u);

    funnel.steps.clear();
    int done = 0;
    account->LoadPlay([&] {
        ++done;
        // Checked inside the callback, because afterwards the request has been sent and the order
        // could no longer be seen.
        EXPECT_EQ(SentCount(SprotoType::RefreshUserInfo::Tag), 0u) << "the stage goes on first";
    });
    EXPECT_EQ(SentCount(SprotoType::LoadPlayer::Tag), 1u);
    EXPECT_EQ(done, 0);
    account->OnLoadFinish();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(SentCount(SprotoType::RefreshUserInfo::Tag), 1u);
    EXPECT_EQ(SentCount(SprotoType::GetBindFriendInfo::Tag), 1u);
    EXPECT_THAT(funnel.steps, ElementsAre("10:1", "10:2"));
    // A later load of the player does not move the start-up machine again.
    account->OnLoadFinish();
    // The callback is used up by the first finish, so a second one must neither call it again nor
    // repeat the requests.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(SentCount(SprotoType::GetBindFriendInfo::Tag), 1u);
}

// The registration hangs on the player-loaded event, which the test raises by hand: without a
// token, with one, and after the manager is destroyed.
TEST_F(AccountSystemTest, EveryPlayerLoadRegistersThePushTokenWhenThereIsOne) {
    auto* operation = kit.root()->AddComponent<OperationSystem>();
    base::LogCapture log;
    player->m_on_player_loaded.Raise();
    // The log text says that push was not initialised; without a token there is nothing to
    // register, and no request may go out.
    EXPECT_TRUE(log.Contains("推送没有初始化成功!"));
    EXPECT_EQ(SentCount(SprotoType::PushRegister::Tag), 0u);
    bridges.push->m_token = "push-token";
    player->m_on_player_loaded.Raise();
    const auto sent = Sent<SprotoType::PushRegister::request>(SprotoType::PushRegister::Tag);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].device_token(), "push-token");
    EXPECT_EQ(sent[0].platform(), "android");
    EXPECT_EQ(sent[0].LogForm().find("push-token"), std::string::npos) << "the message log masks the token";
    // The event lives in the player manager and outlasts this component. A handler left behind
    // would be called on a destroyed object at the next raise.
    engine::Object::DestroyImmediate(operation);
    player->m_on_player_loaded.Raise();
    EXPECT_EQ(SentCount(SprotoType::PushRegister::Tag), 1u) << "the handler goes with the manager";
}

}  // namespace
