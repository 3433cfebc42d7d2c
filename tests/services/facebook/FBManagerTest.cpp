// The social network bridge over a scripted SDK: the log-in (a still valid token, the dialog and
// its answers), the profile replies, the log-in again after the player load and the log-in a
// share asks for; the friend list, its next pages and pictures served by a local HTTP server, and
// the friend manager over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "base/Log.h"
#include "core/ChannelType.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "engine/ui/Image.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/sdk.h"
#include "protocol/meta/social.h"
#include "protocol/player/social.h"
#include "pvp/FriendSystem.h"
#include "services/FBManager.h"
#include "support/ClientParts.h"
#include "support/FacebookDouble.h"
#include "support/LocalHttpServer.h"
#include "support/SecrecyCheck.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"
#include "tests/services/facebook/FriendsGraph.h"

namespace {

// A test queues the SDK's answers on the double, calls the bridge, and then runs the main-thread
// queue, which is when the answers arrive; between the call and that frame it can check what
// happens early. Three fixtures build on each other: the bridge alone, the friend list with real
// downloads from a local server, and the friend manager with an own player and hand-made server
// replies. The two tokens double as markers, searched for in log lines, the trace and the save
// folder.
constexpr const char* kToken = "EAAB-secret-token";
// Differs from kToken, so a test can tell a token taken from the dialog's answer from the one
// already signed in.
constexpr const char* kNewToken = "EAAB-fresh-token";

// Member order matters. The SDK double is installed before the constructor body creates the
// managers, so the bridge meets it from the start, and members go in reverse order, so the kit is
// gone before the double.
class FBManagerTest : public ::testing::Test {
protected:
    FBManagerTest() {
        engine::Paths::SetPersistentDataPath(saves.Path());
        // Set before the managers are made, because the channel decides whether the bridge
        // initialises the SDK at all.
        Setting::ChannelType = ChannelType::Lan;
        kit.SetTexts({{"UI_FackBook_Open", "Open the network"}});
        kit.LoadPanels();
        testsupport::MakeManagers<SaveManager, FBManager, FriendSystem>(*kit.root());
        save = SaveManager::Instance;
        // Loads from the temporary folder set above, so the log-in flags start from defaults and
        // later saves stay inside the test.
        save->LoadSetting();
        fb = FBManager::Instance;
        engine::MainThreadQueue::RunPending();  // the SDK's init-complete
        // Start-up lines are dropped because some tests count lines exactly, such as the three of
        // a signed-in share log-in.
        log.Clear();
    }
    ~FBManagerTest() override {
        Setting::ResetDefaults();
        engine::Paths::SetPersistentDataPath("");
    }
    // Delivers the SDK answers waiting in the queue without running an engine frame. Code that
    // needs components or downloads to advance has to use kit.Step() instead.
    static void Frame() { engine::MainThreadQueue::RunPending(); }
    // Counts by message tag since the sink keeps requests of all kinds in one list.
    size_t SentCount(int32_t tag) {
        size_t n = 0;
        for (const auto& s : kit.sink().sent) n += s.tag == tag;
        return n;
    }
    bool Logged(std::string_view text) const { return log.Contains(text); }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) lines.push_back(line.text);
        return lines;
    }
    // The friend loads so far: each reads the friend list's first page.
    size_t FriendLoads() const {
        return static_cast<size_t>(
            std::count(sdk.paths.begin(), sdk.paths.end(), "/me/friends?limit=20&fields=id,name,picture"));
    }

    testsupport::TempFolder saves;
    // Holds the device clock still, so that a token with one second left stays valid and one with
    // zero left stays expired, however long the test takes.
    engine::DeviceClock::Fix now{engine::DeviceClock::Now()};
    SdkTrace trace;
    testsupport::FacebookDouble sdk;
    SdkService<facebook::FacebookSdk>::Install use{sdk};
    testsupport::PanelKit kit;
    SaveManager* save = nullptr;
    FBManager* fb = nullptr;
    base::LogCapture log;
};

TEST_F(FBManagerTest, AValidTokenSignsInAtOnceAndAnExpiredOneOpensTheDialog) {
    struct Case {
        const char* name;
        std::chrono::seconds valid;
        bool atOnce;
    };
    // Pins the limit: a token counts while its expiry lies after now, so 1 second left signs in
    // and 0 seconds left does not.
    const Case cases[] = {
        {"a second left", std::chrono::seconds(1), true},
        {"expires now", std::chrono::seconds(0), false},
        {"expired", -std::chrono::hours(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk.SignIn("fb-7", kToken, c.valid);
        sdk.paths.clear();
        sdk.dialogs = 0;
        // Emptied so that the id found after an immediate log-in was set by that log-in and not by
        // an earlier case.
        fb->m_user_id.clear();
        log.Clear();
        std::vector<size_t> pathsSeen;
        std::vector<bool> got;
        fb->Login([&](bool ok) {
            got.push_back(ok);
            // Notes how many profile reads had been made when the callback ran; 0 shows that the
            // caller hears of the log-in first.
            pathsSeen.push_back(sdk.paths.size());
        });
        if (c.atOnce) {
            EXPECT_EQ(got, std::vector<bool>{true});
            EXPECT_EQ(pathsSeen, std::vector<size_t>{0}) << "the callback runs before the profile reads";
            EXPECT_EQ(sdk.paths, (std::vector<std::string>{"/me", "/me/picture"}));
            EXPECT_EQ(sdk.dialogs, 0);
            EXPECT_TRUE(Logged("facebook already logged in"));
            EXPECT_EQ(fb->m_user_id, "fb-7");
            EXPECT_EQ(fb->m_access_token, kToken);
        } else {
            EXPECT_EQ(sdk.dialogs, 1);
            // The dialog's answer is still waiting in the queue, so the caller has heard nothing
            // yet.
            EXPECT_TRUE(got.empty());
            EXPECT_FALSE(Logged("facebook already logged in"));
        }
        // The token's three lines: its expiry, now and what is left.
        EXPECT_GE(log.Lines().size(), 3u);
        // Takes in the answers still waiting before the next case. The callback writes to got and
        // pathsSeen, so it has to run while they exist.
        Frame();
    }
}

TEST_F(FBManagerTest, TheDialogsAnswerReachesTheLastCallerAndOnlySuccessChangesTheIds) {
    // Recognisable old values, so that any write by a failed log-in would show.
    fb->m_user_id = "old-id";
    fb->m_access_token = "old-token";
    struct Case {
        const char* name;
        facebook::Result answer;
        bool ok;
    };
    // The empty reply carries neither an error nor a cancel, and still counts as a failure because
    // it holds no user.
    const Case cases[] = {
        {"cancelled", testsupport::FacebookDouble::Cancelled(), false},
        {"an error", testsupport::FacebookDouble::Failed("network"), false},
        {"an empty reply", testsupport::FacebookDouble::Raw(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk.AnswerLogIn(c.answer);
        std::vector<bool> got;
        fb->Login([&](bool ok) { got.push_back(ok); });
        Frame();
        EXPECT_EQ(got, std::vector<bool>{c.ok});
        EXPECT_EQ(fb->m_user_id, "old-id");
        EXPECT_EQ(fb->m_access_token, "old-token");
    }
    // Two answers are queued, a success and then a cancel, and are handed out in that order to the
    // two log-ins below.
    sdk.AnswerLogIn(
        testsupport::FacebookDouble::Raw(std::string(R"({"access_token":")") + kNewToken + R"(","user_id":"fb-9"})"));
    sdk.AnswerLogIn(testsupport::FacebookDouble::Cancelled());
    std::vector<std::string> got;
    fb->Login([&](bool ok) { got.push_back(std::string("first ") + (ok ? "true" : "false")); });
    fb->Login([&](bool ok) { got.push_back(std::string("second ") + (ok ? "true" : "false")); });
    sdk.paths.clear();
    Frame();
    // The second caller took over the single callback slot before any answer came, and the slot is
    // not emptied by an answer, so both results go to it. The share slots behave differently: they
    // are emptied by the first answer.
    EXPECT_EQ(got, (std::vector<std::string>{"second true", "second false"}));
    EXPECT_EQ(fb->m_user_id, "fb-9");
    EXPECT_EQ(fb->m_access_token, kNewToken);
    // One pair of profile reads for two answers: the cancelled one starts none, and it also leaves
    // the new ids above in place.
    EXPECT_EQ(sdk.paths, (std::vector<std::string>{"/me", "/me/picture"}));
}

TEST_F(FBManagerTest, ProfileRepliesSetTheNameAndCallThePictureListenersOnce) {
    sdk.SignIn("fb-7", kToken);
    auto picture = [](const char* name) {
        facebook::Result r;
        r.Texture = std::make_shared<engine::Texture2D>(name);
        return r;
    };
    sdk.AnswerPath("/me", testsupport::FacebookDouble::Raw(R"({"id":"fb-7","name":"Ann"})"));
    sdk.AnswerPath("/me/picture", picture("first"));
    fb->Login([](bool) {});
    Frame();
    EXPECT_EQ(fb->m_me_name, "Ann");
    ASSERT_NE(fb->m_me_pic, nullptr);
    EXPECT_EQ(fb->m_me_pic->name(), "first");

    std::vector<std::string> calls;
    fb->on_profile_pic_load.push_back([&](const auto& pic) { calls.push_back("a " + pic->name()); });
    fb->on_profile_pic_load.push_back([&](const auto& pic) { calls.push_back("b " + pic->name()); });
    sdk.AnswerPath("/me", testsupport::FacebookDouble::Failed("gone"));
    facebook::Result failed = picture("broken");
    // The reply carries a picture and an error together, which shows that the error decides and
    // the picture is ignored.
    failed.Error = "gone";
    sdk.AnswerPath("/me/picture", failed);
    fb->Login([](bool) {});
    Frame();
    EXPECT_EQ(fb->m_me_name, "Ann") << "a failed read keeps the earlier name";
    EXPECT_EQ(fb->m_me_pic->name(), "first");
    EXPECT_EQ(fb->on_profile_pic_load.size(), 2u) << "the listeners wait for a picture";

    sdk.AnswerPath("/me/picture", picture("second"));
    fb->Login([](bool) {});
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a second", "b second"}));
    // The list is emptied once a picture has been handed out, so a listener that wants the next
    // one has to add itself again.
    EXPECT_TRUE(fb->on_profile_pic_load.empty());
}

TEST_F(FBManagerTest, ThePlayerLoadSignsInAgainAndAFailureClearsTheSavedLogIn) {
    // With LoginFB set the player load signs in first, whatever the account type; the friend list
    // follows only a success.
    save->m_setting.LoginFB = 1;
    save->m_setting.AccountType = 1;
    fb->OnPlayerLoad();  // no token: the dialog, cancelled
    Frame();
    EXPECT_EQ(sdk.dialogs, 1);
    EXPECT_EQ(save->m_setting.LoginFB, 0);
    EXPECT_EQ(save->m_setting.AccountType, 1);
    // A deliberately wrong value in memory: reading 0 after the reload shows that the cleared flag
    // came from the file.
    save->m_setting.LoginFB = 7;
    save->LoadSetting();
    EXPECT_EQ(save->m_setting.LoginFB, 0) << "saved";
    EXPECT_EQ(FriendLoads(), 0u);

    fb->OnPlayerLoad();  // the Facebook account loads its friends without a log-in
    EXPECT_EQ(sdk.dialogs, 1);
    EXPECT_EQ(sdk.paths, std::vector<std::string>{"/me/friends?limit=20&fields=id,name,picture"})
        << "the friend list and no profile: nobody signed in";
    EXPECT_EQ(FriendLoads(), 1u);

    // A valid token makes the log-in succeed within the call, so the friend load that follows it
    // can be counted without a frame.
    save->m_setting.LoginFB = 1;
    sdk.SignIn("fb-7", kToken);
    fb->OnPlayerLoad();
    EXPECT_TRUE(Logged("facebook already logged in"));
    EXPECT_EQ(FriendLoads(), 2u);

    save->m_setting.LoginFB = 0;
    save->m_setting.AccountType = 2;
    const size_t lines = trace.Lines().size();
    fb->OnPlayerLoad();
    EXPECT_EQ(trace.Lines().size(), lines) << "another account type: nothing";
}

TEST_F(FBManagerTest, TheShareLogInShowsTheTipAndReportsTheNewUserOnly) {
    sdk.SignIn("fb-7", kToken);
    fb->ShareFbLogin();
    EXPECT_EQ(log.Lines().size(), 3u) << "signed in: the token's three lines and nothing else";
    EXPECT_EQ(sdk.dialogs, 0);
    EXPECT_TRUE(testsupport::RootRedTips().empty());

    // Takes away the signed-in user, so that the next share log-in has to open the dialog.
    sdk.token.reset();
    sdk.AnswerLogIn(
        testsupport::FacebookDouble::Raw(std::string(R"({"access_token":")") + kNewToken + R"(","user_id":"fb-9"})"));
    bool called = false;
    // Occupies the slot of the ordinary log-in to show that the share log-in reports through a way
    // of its own.
    fb->on_login_finish = [&](bool) { called = true; };
    fb->ShareFbLogin();
    EXPECT_EQ(testsupport::RootRedTips(), std::vector<std::string>{"Open the network"});
    EXPECT_EQ(sdk.dialogs, 1);
    Frame();
    EXPECT_TRUE(Logged("ShareLoginSuccess"));
    EXPECT_FALSE(called) << "the share log-in leaves the log-in's slot";
    ASSERT_EQ(SentCount(SprotoType::UploadFacebookUid::Tag), 1u);
    for (const auto& s : kit.sink().sent) {
        if (s.tag == SprotoType::UploadFacebookUid::Tag) {
            // The request is decoded from its bytes, so the id is checked as the server would
            // receive it.
            EXPECT_EQ(SprotoType::UploadFacebookUid::request(std::span<const uint8_t>(s.bytes)).uid(), "fb-9");
        }
    }
    EXPECT_EQ(fb->m_user_id, "fb-9");
    EXPECT_TRUE(sdk.paths.empty()) << "no profile reads";

    log.Clear();
    sdk.AnswerLogIn(testsupport::FacebookDouble::Failed("denied"));
    fb->ShareFbLogin();
    facebook::Result closed = testsupport::FacebookDouble::Cancelled();
    // The two failures log different fields: an error logs its error text, a cancel logs the raw
    // reply, so the cancelled answer needs a text here.
    closed.RawResult = "closed";
    sdk.AnswerLogIn(closed);
    fb->ShareFbLogin();
    Frame();
    EXPECT_TRUE(Logged("登录出错denied"));
    EXPECT_TRUE(Logged("取消登录closed"));
    // Still the one upload from the success above; neither failure reported a user.
    EXPECT_EQ(SentCount(SprotoType::UploadFacebookUid::Tag), 1u);
}

TEST_F(FBManagerTest, ASharePassesOnlyWithoutErrorOrCancelAndNeedsASignedInUser) {
    std::vector<std::string> got;
    auto record = [&](const char* what) {
        // Keeps a reference to got, which outlives the queued answers, and a copy of the label
        // pointer, which refers to a literal.
        return [&got, what](bool ok) { got.push_back(std::string(what) + (ok ? " true" : " false")); };
    };
    fb->Share("T", "C", "https://l.invalid", "https://p.invalid", record("share"));
    Frame();
    EXPECT_EQ(testsupport::RootRedTips(), std::vector<std::string>{"Open the network"});
    EXPECT_EQ(sdk.dialogs, 1);
    EXPECT_TRUE(sdk.feeds.empty());
    EXPECT_TRUE(got.empty()) << "the callback is dropped";

    // Neither link dialog asks for a signed-in user.
    sdk.AnswerShare(testsupport::FacebookDouble::Raw(""));
    fb->LinkImage("https://l.invalid", "T", "C", "https://i.invalid", record("image"));
    Frame();
    ASSERT_EQ(sdk.links.size(), 1u);
    EXPECT_EQ(sdk.links[0].photoURL, "https://i.invalid");
    EXPECT_TRUE(Logged("link:https://l.invalidimage:https://i.invalid"));
    EXPECT_TRUE(Logged("&&&&&&&&&&&False"));

    sdk.SignIn("fb-7", kToken);
    struct Case {
        const char* name;
        facebook::Result answer;
        bool ok;
    };
    facebook::Result withError = testsupport::FacebookDouble::Failed("posting failed");
    const Case cases[] = {
        {"cancelled", testsupport::FacebookDouble::Cancelled(), false},
        {"an error, not cancelled", withError, false},
        {"clean", testsupport::FacebookDouble::Raw(R"({"post_id":"1"})"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        sdk.AnswerShare(c.answer);
        fb->Share("T", "C", "https://l.invalid", "https://p.invalid", record("share"));
        // One answer is queued for each dialog, in the order the dialogs are opened, so share and
        // link get the same result.
        sdk.AnswerShare(c.answer);
        fb->Link("https://l.invalid", record("link"));
        Frame();
        const std::string expect = c.ok ? " true" : " false";
        EXPECT_EQ(got, (std::vector<std::string>{"share" + expect, "link" + expect}));
        // Share and link keep their callbacks in separate slots, which is why both can wait at
        // once; each slot is empty after its answer.
        EXPECT_FALSE(fb->mActionShare);
        EXPECT_FALSE(fb->mActionLink);
    }
    ASSERT_FALSE(sdk.feeds.empty());
    EXPECT_EQ(sdk.feeds.back().toId, "");
    EXPECT_EQ(sdk.feeds.back().linkName, "T");
    EXPECT_EQ(sdk.feeds.back().linkDescription, "C");
    EXPECT_TRUE(Logged("Share : T _ C _ https://l.invalid _ https://p.invalid"));

    // Two link shares before the answer: the first answer goes to the second caller, the second
    // answer finds the slot empty.
    got.clear();
    sdk.AnswerShare(testsupport::FacebookDouble::Raw(""));
    sdk.AnswerShare(testsupport::FacebookDouble::Raw(""));
    fb->Link("https://a.invalid", record("first"));
    // Link and LinkImage use the same slot, so this call replaces the callback of the one before
    // it.
    fb->LinkImage("https://b.invalid", "T", "C", "https://i.invalid", record("second"));
    Frame();
    EXPECT_EQ(got, std::vector<std::string>{"second true"});
}

TEST_F(FBManagerTest, AnInvitationHandsOnEveryAnswerAndNeedsASignedInUser) {
    kit.SetTexts({{"UI_FackBook_Open", "Open the network"},
                  {"UI_InvitationFB", "Come and play"},
                  {"UI_InvitationFB_Info", "Invite"}});
    int calls = 0;
    // Without a signed-in user the invitation turns into a log-in dialog and is not resumed
    // afterwards, so the callback stays silent even after the frame.
    fb->Invite([&](const facebook::Result*) { ++calls; });
    Frame();
    EXPECT_TRUE(sdk.requests.empty());
    EXPECT_EQ(sdk.dialogs, 1);
    EXPECT_EQ(calls, 0);

    sdk.SignIn("fb-7", kToken);
    facebook::Result nobody = testsupport::FacebookDouble::Raw(R"({"request":"1"})");
    sdk.AnswerShare(nobody);
    // Starts with an entry so that an empty list afterwards proves the callback has assigned it.
    std::vector<std::string> recipients{"x"};
    fb->Invite([&](const facebook::Result* r) {
        ++calls;
        recipients = r->To;
    });
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(recipients.empty()) << "nobody picked is still handed on";
    EXPECT_TRUE(Logged(R"({"request":"1"})"));
    ASSERT_EQ(sdk.requests.size(), 1u);
    EXPECT_EQ(sdk.requests[0].message, "Come and play");
    EXPECT_EQ(sdk.requests[0].title, "Invite");
    EXPECT_EQ(sdk.requests[0].filters, std::vector<std::string>{"app_non_users"});
    EXPECT_EQ(sdk.requests[0].maxRecipients, 10);
    EXPECT_TRUE(sdk.requests[0].to.empty());
}

TEST_F(FBManagerTest, TheSdkIsInitialisedOnEveryChannelButTwo) {
    for (ChannelType channel :
         {ChannelType::Kelpra_Android, ChannelType::Kelpra_Ios, ChannelType::Lan, ChannelType::Tavro_Android}) {
        SCOPED_TRACE(ChannelTypeName(channel));
        // A new double for each channel, since the fixture's own was already initialised when its
        // managers were made.
        testsupport::FacebookDouble fresh;
        SdkService<facebook::FacebookSdk>::Install useFresh{fresh};
        // Has to come before the component is added, because the bridge looks at the channel when
        // it starts.
        Setting::ChannelType = channel;
        engine::GameObject* holder = engine::GameObject::Create("holder");
        holder->AddComponent<FBManager>();
        const bool kelpra = channel == ChannelType::Kelpra_Android || channel == ChannelType::Kelpra_Ios;
        EXPECT_EQ(fresh.initialised, !kelpra);
        engine::Object::DestroyImmediate(holder);
        // Runs what the initialisation has queued while this round's double still exists, so
        // nothing is left over for the next channel.
        Frame();
    }
}

// Goes through the ways a token enters the bridge: a valid token, the log-in after a player load,
// the dialog's answer and the share log-in's answer. The log, the trace and the save folder are
// then searched for both tokens.
TEST_F(FBManagerTest, NoTokenReachesALineOrTheTrace) {
    testsupport::SecrecyCheck secrecy({kToken, kNewToken});
    save->m_setting.LoginFB = 1;
    sdk.SignIn("fb-7", kToken);
    fb->Login([](bool) {});
    fb->OnPlayerLoad();
    Frame();
    // From here on the token can come only from a dialog answer, which brings the second marker
    // into play.
    sdk.token.reset();
    sdk.AnswerLogIn(
        testsupport::FacebookDouble::Raw(std::string(R"({"access_token":")") + kNewToken + R"(","user_id":"fb-9"})"));
    fb->Login([](bool) {});
    Frame();
    sdk.AnswerLogIn(
        testsupport::FacebookDouble::Raw(std::string(R"({"access_token":")") + kNewToken + R"(","user_id":"fb-9"})"));
    fb->ShareFbLogin();
    Frame();
    secrecy.AddLines(trace.Lines(), "SdkTrace");
    EXPECT_EQ(secrecy.Leaks(saves.Path()), std::vector<std::string>{});
}

}  // namespace

// ---- the friend list ------------------------------------------------------------------------

namespace {

using fbtest::kFriendsPath;
using fbtest::Png;

// An empty url and "-" are two different cases: the first gives a picture record with an empty
// address, the second gives no picture record.
struct Friend {
    std::string id;
    std::string url;  // the picture's address; "-" for a friend without a picture record
};

// Builds one page of the friend list. Without a next value the page has no paging part; with an
// empty one it has paging whose next link is empty. The two are told apart because both have to
// end the list.
std::string PageJson(const std::vector<Friend>& friends, const std::optional<std::string>& next) {
    nlohmann::json page = nlohmann::json::object();
    page["data"] = nlohmann::json::array();
    for (const Friend& f : friends) {
        nlohmann::json one = {{"id", f.id}, {"name", "name " + f.id}};
        if (f.url != "-") one["picture"] = {{"data", {{"url", f.url}, {"width", 50}, {"height", 50}}}};
        page["data"].push_back(one);
    }
    if (next) page["paging"] = {{"cursors", {{"before", "b"}, {"after", "a"}}}, {"next", *next}};
    return page.dump();
}

facebook::Result Reply(const std::string& json) {
    facebook::Result r = testsupport::FacebookDouble::Raw(json);
    // The bridge's friend list is given its text in this field as well as in the raw reply that
    // Raw() sets.
    r.ResultDictionary = json;
    return r;
}

// Adds real HTTP to the bridge tests: next pages and pictures come from a local server while the
// first page still comes from the SDK double. Answers therefore need both frames and real time,
// which is what the two waiting helpers provide.
class FriendListTest : public FBManagerTest {
protected:
    FriendListTest() {
        kit.root()->AddComponent<ResManager>();
        friends = FriendSystem::Instance;
        // Paths without a reply of their own answer with a picture, so a test scripts just the
        // pages and the odd cases.
        http.SetFallback([](const testsupport::HttpRequestRecord&) { return testsupport::HttpReply::Text(Png()); });
    }
    // Steps until the condition holds or 10 s have passed, the web answers arriving on the way.
    bool StepUntil(const std::function<bool()>& done) {
        // The condition is tried before the first step, so a state already reached costs no frame.
        return done() || testsupport::StepUntil([&] { kit.Step(1, 0.001); }, done, std::chrono::seconds(10));
    }
    // A few frames more, for what should not come.
    void Settle() {
        // Twenty frames with 2 ms between them give the server at least 40 ms of real time to
        // bring an unwanted answer. Checks that something did not happen mean nothing without this
        // wait.
        for (int i = 0; i < 20; ++i) {
            kit.Step(1, 0.001);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    size_t RequestsTo(const std::string& path) const {
        size_t n = 0;
        // Compares the path without its query, so the next link with its token still counts as
        // "/page2".
        for (const auto& r : http.Requests()) n += r.path == path;
        return n;
    }
    // The link carries the token on purpose, as the address of a next page does, so that logging
    // it unmasked would be noticed.
    std::string Next(const std::string& path) const { return http.Url(path) + "?access_token=" + kToken + "&after=a"; }

    testsupport::LocalHttpServer http;
    FriendSystem* friends = nullptr;
    int loaded = 0;
};

// The first page brings f0 to f19 and a link to the second, which brings f20 and an empty link
// that ends the list. Friends are entered as soon as their page arrives, while the callback waits
// for the last page.
TEST_F(FriendListTest, PagesOfFriendsWithPicturesEndInOneCallbackAfterTheLastPage) {
    std::vector<Friend> first;
    for (int i = 0; i < 20; ++i) first.push_back({"f" + std::to_string(i), http.Url("/pic/" + std::to_string(i))});
    sdk.AnswerPath(kFriendsPath, Reply(PageJson(first, Next("/page2"))));
    http.SetReply("/page2", testsupport::HttpReply::Text(PageJson({{"f20", http.Url("/pic/20")}}, "")));

    fb->LoadFriends([&] { ++loaded; });
    kit.Step();
    EXPECT_EQ(friends->m_friends.size(), 20u);
    EXPECT_EQ(loaded, 0) << "not before the last page";
    // 22 requests are 20 pictures of the first page, the second page and its one picture. Waiting
    // for at least that many and settling afterwards lets the exact check below catch a request
    // too many.
    ASSERT_TRUE(StepUntil([&] { return loaded > 0 && http.RequestCount() >= 22; }));
    Settle();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(RequestsTo("/page2"), 1u);
    EXPECT_EQ(http.RequestCount(), 22u) << "21 pictures and one next page";
    ASSERT_EQ(friends->GetFriendAccountIds().size(), 21u);
    EXPECT_EQ(friends->GetFriendAccountIds().front(), "f0");
    // The ids keep the order of arrival; sorted as text, f9 would stand last instead.
    EXPECT_EQ(friends->GetFriendAccountIds().back(), "f20");
    const auto& last = friends->m_friends.at("f20");
    EXPECT_EQ(last->m_account_type, AccountTypeEnum::Facebook);
    EXPECT_EQ(last->m_account_name, "name f20");
    // The callback does not wait for pictures, so the last one may still be on its way here.
    ASSERT_TRUE(StepUntil([&] { return last->m_pic != nullptr; }));
    EXPECT_EQ(last->m_pic->name(), "20") << "a downloaded picture is named after its file";
    EXPECT_TRUE(Logged("LoadFriends end"));
    EXPECT_TRUE(Logged("access_token=***"));
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST_F(FriendListTest, HowAListEnds) {
    struct Case {
        const char* what;
        facebook::Result reply;
        const char* line;  // nullptr: no line of the list at all
        int callbacks;
    };
    // A list that ends normally calls back, even when the reply holds no friends. A next page that
    // cannot be loaded logs its error and does not call back, and a first reply that is cancelled,
    // failed or empty stops without a line.
    const Case cases[] = {
        {"no paging", Reply(PageJson({{"a", ""}}, std::nullopt)), "LoadFriends end", 1},
        {"an empty next link", Reply(PageJson({{"a", ""}}, "")), "LoadFriends end", 1},
        {"no friend list", Reply(R"({"paging":{"next":""}})"), "LoadFriends None", 1},
        {"a next page not found", Reply(PageJson({{"a", ""}}, Next("/gone"))), "Loading error : ", 0},
        {"cancelled", testsupport::FacebookDouble::Cancelled(), nullptr, 0},
        {"an error", testsupport::FacebookDouble::Failed("no network"), nullptr, 0},
        {"an empty reply", testsupport::FacebookDouble::Raw(""), nullptr, 0},
    };
    http.SetReply("/gone", testsupport::HttpReply::Text("", 404));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        loaded = 0;
        sdk.AnswerPath(kFriendsPath, c.reply);
        fb->LoadFriends([&] { ++loaded; });
        if (c.line) {
            ASSERT_TRUE(StepUntil([&] { return Logged(c.line); }));
        }
        // The expected line may come before a callback that should not, so the count is taken
        // after some more frames.
        Settle();
        EXPECT_EQ(loaded, c.callbacks);
        if (!c.line) {
            EXPECT_FALSE(Logged("FriendsCallback : "));
        }
        for (const std::string& line : LogLines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    }
}

TEST_F(FriendListTest, AnEmptyPictureAddressFetchesNothingAndAListedIdKeepsItsModel) {
    auto kept = std::make_shared<FriendModel>(AccountTypeEnum::Facebook, "a", "kept");
    // Placed in the list beforehand, so that the reply names an account that is already known.
    friends->m_friends.insert({"a", kept});
    sdk.AnswerPath(kFriendsPath, Reply(PageJson({{"a", ""}, {"b", "-"}, {"c", http.Url("/pic/c")}}, std::nullopt)));
    fb->LoadFriends([&] { ++loaded; });
    // The size is tested first because at("c") would throw while the friend is not yet listed.
    ASSERT_TRUE(StepUntil([&] { return friends->m_friends.size() == 3 && friends->m_friends.at("c")->m_pic; }));
    Settle();
    // The one request is for c: neither the empty address of a nor the missing record of b leads
    // to a download.
    EXPECT_EQ(http.RequestCount(), 1u);
    EXPECT_EQ(friends->m_friends.at("a"), kept);
    EXPECT_EQ(friends->m_friends.at("a")->m_account_name, "kept");
    EXPECT_EQ(friends->m_friends.at("a")->m_pic, nullptr);
    EXPECT_EQ(loaded, 1);
}

// ---- the friend manager over the bridge -------------------------------------------------------

class FriendManagerTest : public FriendListTest {
protected:
    // The own player has to exist before the friends are loaded, since the friend manager puts its
    // id into the record of the user himself.
    FriendManagerTest() {
        players = kit.root()->AddComponent<PlayerSystem>();
        players->m_player = std::make_unique<PlayerModel>();
        players->m_player->m_player_id = kOwnId;
    }
    // The server's 106 reply: (account id, uid, stars).
    void Reply106(const std::vector<std::tuple<std::string, int64_t, int64_t>>& rows) {
        SprotoType::GetFriendsInfo::response reply;
        std::vector<std::shared_ptr<SprotoType::player::FriendBaseInfo>> list;
        for (const auto& [id, uid, stars] : rows) {
            auto info = std::make_shared<SprotoType::player::FriendBaseInfo>();
            info->account_id(id);
            info->uid(uid);
            info->star_count(stars);
            // Fixed and different from the star counts in use, so a test can see which field
            // becomes a friend's level: 12 stars give level 12, not 105.
            info->cp_max_level(105);
            info->medal(30);
            list.push_back(info);
        }
        reply.friends(std::move(list));
        // Hands the reply straight to the handler, so a test chooses when the server answers and
        // nothing has to travel through the sink.
        friends->SCGetFriendsInfo(reply);
    }
    engine::RawImage* Image(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::RawImage>();
    }

    // Differs from the friends' uids used below (77, 78, 88 and 999), so that the own picture and
    // a friend's cannot be confused.
    static constexpr int64_t kOwnId = 4242;
    PlayerSystem* players = nullptr;
};

TEST_F(FriendManagerTest, WaitersRunOnceAndOnlyReportedAccountsBecomePlayers) {
    EXPECT_TRUE(friends->GetFriendAccountIds().empty());
    int before = 0, after = 0;
    friends->OnFriendLoaded([&] { ++before; });
    sdk.SignIn("fb-me", kToken);
    // No log-in runs in this test, so the id that the manager takes for the own record is set by
    // hand.
    fb->m_user_id = "fb-me";
    sdk.AnswerPath(kFriendsPath, Reply(PageJson({{"fb-b", ""}, {"fb-x", ""}}, std::nullopt)));
    friends->LoadFriends();
    // The request goes out after the bridge's list callback, so its arrival shows that both ids
    // have been collected. The waiter has still not run, because it waits for the server's reply.
    ASSERT_TRUE(StepUntil([&] { return SentCount(SprotoType::GetFriendsInfo::Tag) == 1; }));
    const auto& sent = kit.sink().sent.back();
    const SprotoType::GetFriendsInfo::request request{std::span<const uint8_t>(sent.bytes)};
    EXPECT_EQ(request.account_type(), 1);
    EXPECT_EQ(request.account_ids(), (std::vector<std::string>{"fb-b", "fb-x"}));
    EXPECT_EQ(friends->m_me->m_account_id, "fb-me");
    EXPECT_EQ(friends->m_me->m_account_type, AccountTypeEnum::Facebook);
    EXPECT_EQ(friends->m_me->m_player_id, kOwnId);
    EXPECT_EQ(before, 0);

    Reply106({{"fb-b", 77, 12}, {"fb-stranger", 88, 3}});
    EXPECT_EQ(before, 1);
    ASSERT_EQ(friends->m_friend_player_id.size(), 1u) << "an account the bridge did not report changes nothing";
    // The uid index points to the same model as the account index, so a change through one is seen
    // through the other.
    EXPECT_EQ(friends->m_friend_player_id.at(77), friends->m_friends.at("fb-b"));
    EXPECT_EQ(friends->m_friends.at("fb-b")->m_level, 12);
    EXPECT_EQ(friends->m_friends.at("fb-b")->m_medal, 30);
    // The server did not report this account as a player, so it stays in the list with id 0 and
    // without an entry in the uid index.
    EXPECT_EQ(friends->m_friends.at("fb-x")->m_player_id, 0);
    friends->OnFriendLoaded([&] { ++after; });
    EXPECT_EQ(after, 1) << "at once once loaded";
    // A later reply finds no waiters: the early one was dropped after its run, and the late one
    // ran at once without being kept.
    Reply106({});
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(friends->m_loaded);
}

// The bridge does not call back after a failed first page, so the manager neither asks the server
// nor counts as loaded.
TEST_F(FriendManagerTest, AFailedFriendsPageSendsNoRequest) {
    sdk.AnswerPath(kFriendsPath, testsupport::FacebookDouble::Failed("no network"));
    friends->LoadFriends();
    Settle();
    EXPECT_EQ(SentCount(SprotoType::GetFriendsInfo::Tag), 0u);
    EXPECT_FALSE(friends->m_loaded);
}

TEST_F(FriendManagerTest, PicturesReachTheLastImageAskedAndSkipDestroyedOnes) {
    sdk.AnswerPath(kFriendsPath,
                   Reply(PageJson({{"fb-b", http.Url("/pic/b")}, {"fb-c", http.Url("/pic/c")}}, std::nullopt)));
    // The delay keeps both pictures away until the images have been registered below; a faster
    // answer would take the path of a picture that is already here.
    http.SetReply("/pic/b", testsupport::HttpReply{200, Png(), {}, std::chrono::milliseconds(300)});
    http.SetReply("/pic/c", testsupport::HttpReply{200, Png(), {}, std::chrono::milliseconds(300)});
    friends->LoadFriends();
    ASSERT_TRUE(StepUntil([&] { return SentCount(SprotoType::GetFriendsInfo::Tag) == 1; }));
    // The icons are asked for by uid, and this reply is what links uid 77 to fb-b and 78 to fb-c.
    Reply106({{"fb-b", 77, 1}, {"fb-c", 78, 1}});
    auto* first = Image("first");
    auto* second = Image("second");
    auto* gone = Image("gone");
    friends->SetFriendIcon(first, 77);
    // Asks for the same friend as the line before, so it replaces the first image as the one
    // waiting for the picture.
    friends->SetFriendIcon(second, 77);
    friends->SetFriendIcon(gone, 78);
    // Destroyed while its picture is on the way. The wait below includes that picture, so its
    // arrival with no image left to fill is really exercised.
    engine::Object::Destroy(gone->gameObject());
    ASSERT_TRUE(
        StepUntil([&] { return friends->m_friends.at("fb-b")->m_pic && friends->m_friends.at("fb-c")->m_pic; }));
    EXPECT_EQ(first->texture, nullptr);
    ASSERT_NE(second->texture, nullptr);
    EXPECT_EQ(second->texture->name(), "b");

    auto* late = Image("late");
    // No frame follows this call, so the texture checked next must have been set within it.
    friends->SetFriendIcon(late, 78);
    ASSERT_NE(late->texture, nullptr) << "a picture already here comes at once";
    EXPECT_EQ(late->texture->name(), "c");

    auto* stranger = Image("stranger");
    // Gives the image an old picture first, to show that an unknown uid replaces it with the
    // default icon instead of leaving it.
    stranger->texture = std::make_shared<engine::Texture2D>("earlier");
    friends->SetFriendIcon(stranger, 999);
    EXPECT_EQ(stranger->texture, UIManager::Instance->GetSpritePlayerIcon());
}

TEST_F(FriendManagerTest, TheOwnIdShowsTheOwnPictureOnceItComes) {
    sdk.SignIn("fb-me", kToken);
    // An empty page is enough here: loading the friends sets up the own record, which the image
    // request below depends on.
    sdk.AnswerPath(kFriendsPath, Reply(PageJson({}, std::nullopt)));
    friends->LoadFriends();
    auto* own = Image("own");
    friends->SetFriendIcon(own, kOwnId);
    Settle();
    // The bridge has no own picture yet, so the image stays empty and waits.
    EXPECT_EQ(own->texture, nullptr);
    facebook::Result picture;
    picture.Texture = std::make_shared<engine::Texture2D>("me");
    sdk.AnswerPath("/me/picture", picture);
    // The valid token makes this log-in read the profile, and the picture from that read reaches
    // the image registered earlier.
    fb->Login([](bool) {});
    Settle();
    ASSERT_NE(own->texture, nullptr);
    EXPECT_EQ(own->texture->name(), "me");
}

}  // namespace
