// The second publisher's handler over the account manager's fixture and a scripted SDK: its
// registration by channel, the first handler kept as the instance, a log-in success becoming the
// game log-in or the binding (the flag saved before any reply), a bind success, and the failures'
// tips. The localised texts are not loaded here, so a tip of a key shows the key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "services/ChannelSdks.h"
#include "services/publisher/TavroEventHandle.h"
#include "services/publisher/TavroSdk.h"
#include "support/PublisherDouble.h"
#include "support/ui/TipsLine.h"
#include "tests/net/login/AccountSupport.h"

namespace {

using testsupport::PublisherDouble;

// Adds a scripted SDK and a log to the account fixture, so a test can follow an answer from the
// SDK through the handler to the saved setting and the request sent to the server.
class TavroHandlerTest : public accounttest::AccountFixture {
protected:
    TavroHandlerTest() {
        Tavro::TavroListener::RegisterMessages();
        // The fixture's own handler goes: these tests make theirs on the object the SDK answers.
        engine::Object::DestroyImmediate(bridges.tavro);
        // Nulled so that nothing later follows a pointer to the destroyed object.
        bridges.tavro = nullptr;
        tipsController = testsupport::MakeTipsBar(kit);
        // The default for these tests. The registration test sets other channels before it adds
        // its handlers.
        Setting::ChannelType = ChannelType::Tavro_Android;
    }
    // Destroys what the test left in the list. The fixture's base part is torn down after this
    // body, so what it set up is still there.
    ~TavroHandlerTest() override {
        for (engine::GameObject* o : objects) engine::Object::DestroyImmediate(o);
    }

    // A handler on its object, started by a frame.
    TavroEventHandle* AddHandler() {
        // Every handler's object gets this same name, which is also the address of the messages
        // the tests post. Two handlers at once therefore compete for one message, which the first
        // test uses.
        engine::GameObject* go = engine::GameObject::Create("TavroEventHandle");
        objects.push_back(go);
        auto* handler = go->AddComponent<TavroEventHandle>();
        kit.Step();
        return handler;
    }
    // The list grows over a test: after a second failure it holds both tips, the older first.
    std::vector<std::string> RedTips() const {
        return testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made);
    }
    // The SDK's log-in answered with the text, delivered at the next frame.
    void LogInWith(const std::string& text) {
        // The answer has to be scripted before Login is called, because the call is what sets it
        // off. The answer waits for the frame, so without the step the handler would have received
        // nothing.
        sdk.Script("Login", "onLoginSuccess", text);
        Tavro::TavroSdk::GetInstance().Login();
        kit.Step();
    }
    // Reads the file of the current server, which shows what was really written and not just what
    // the setting holds in memory.
    std::string SavedFile() const { return FileText(SaveManager::PerServerFileName("Saved", save->m_device.ServerId)); }

    PublisherDouble sdk;
    base::LogCapture log;
    TipsController* tipsController = nullptr;
    // Whoever destroys these objects earlier must also clear the list, or the destructor would
    // destroy them a second time.
    std::vector<engine::GameObject*> objects;
};

// Being the instance and registering with the SDK are separate: on each of the four channels the
// first handler becomes the instance, while the SDK is told on the two Tavro channels alone.
TEST_F(TavroHandlerTest, RegistersOnItsChannelsOnlyAndTheFirstHandlerStaysTheInstance) {
    const struct {
        ChannelType channel;
        bool registers;
    } cases[] = {{ChannelType::Tavro_Android, true},
                 {ChannelType::Tavro_Ios, true},
                 {ChannelType::Lan, false},
                 {ChannelType::Japan_Android, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        // Set before the handler is added, since the channel decides whether it registers.
        Setting::ChannelType = c.channel;
        sdk.Clear();
        log.Clear();
        TavroEventHandle* first = AddHandler();
        EXPECT_EQ(TavroEventHandle::Ins(), first);
        // A new handler starts with an empty account, so nothing is left of the "tv-2" from the
        // case before.
        EXPECT_TRUE(first->Tavro_UserInfo.uid.empty() && first->Tavro_UserInfo.token.empty() &&
                    first->Tavro_UserInfo.bind.empty());
        EXPECT_EQ(log.Contains("TavroSdk SetListener!!!"), c.registers);
        const std::vector<std::string> once{SdkSettings::TavroListenerMethod};
        EXPECT_EQ(sdk.Methods(), c.registers ? once : std::vector<std::string>{});
        // A second handler registers as well on 10 and 11, but is not the instance, and the SDK's
        // answers reach the first.
        TavroEventHandle* second = AddHandler();
        EXPECT_EQ(TavroEventHandle::Ins(), first);
        // Two calls on a registering channel, one for each handler; the list still includes the
        // first handler's call.
        EXPECT_EQ(sdk.Methods().size(), c.registers ? 2u : 0u);
        // Post queues the message until the next frame. It goes by object name and does not depend
        // on the registration, so it arrives on all four channels.
        engine::Messages::Post("TavroEventHandle", "onBindSuccess", R"({"userId":"tv-2","token":"tk-2"})");
        kit.Step();
        EXPECT_EQ(first->Tavro_UserInfo.uid, "tv-2");
        EXPECT_TRUE(second->Tavro_UserInfo.uid.empty());
        // Both handlers must go before the next case, or the old first one would stay the instance
        // and the new one would never become it.
        for (engine::GameObject* o : objects) engine::Object::DestroyImmediate(o);
        objects.clear();
        EXPECT_EQ(TavroEventHandle::Ins(), nullptr);
    }
}

// Each case checks the whole path of one answer: view hidden, account kept, flag saved, then
// exactly one request, either the binding or the log-in.
TEST_F(TavroHandlerTest, ALogInSuccessBindsOnlyForBindExactlyAndSavesTheFlagBeforeAnyReply) {
    // The member is raw JSON with its own quotes, so an empty string and a missing member are
    // different cases. The comparison respects case: "bind" and "BIND" lead to the log-in.
    const struct {
        const char* bindMember;  // nullptr: none
        bool binds;
    } cases[] = {{"\"Bind\"", true}, {nullptr, false}, {"\"\"", false}, {"\"bind\"", false}, {"\"BIND\"", false}};
    // Gives each case its own account, from tv-1 to tv-5, so that values left by an earlier case
    // cannot pass for this one's.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bindMember ? c.bindMember : "none");
        TavroEventHandle* handler = AddHandler();
        const std::string uid = "tv-" + std::to_string(++n);
        const std::string token = "tk-secret-" + std::to_string(n);
        // Set back in memory and in the file; otherwise the 1 saved by the case before would
        // satisfy both flag checks even if this answer saved nothing.
        save->m_setting.LoginTavro = 0;
        save->Save();
        kit.sink().sent.clear();
        views.tavroHidden = 0;
        log.Clear();
        // The first case gives {"userId":"tv-1","token":"tk-secret-1","bind":"Bind"}. For nullptr
        // the text closes right after the token.
        LogInWith(R"({"userId":")" + uid + R"(","token":")" + token + "\"" +
                  (c.bindMember ? std::string(R"(,"bind":)") + c.bindMember : std::string()) + "}");
        EXPECT_EQ(views.tavroHidden, 1);
        EXPECT_EQ(handler->Tavro_UserInfo.uid, uid);
        EXPECT_EQ(handler->Tavro_UserInfo.token, token);
        EXPECT_EQ(save->m_setting.LoginTavro, 1);
        EXPECT_NE(SavedFile().find("\"LoginTavro\":1"), std::string::npos) << "written before the server answers";
        // Both kinds of request are collected in every case, so sending the wrong one, or both, is
        // noticed.
        const auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
        const auto binds = Sent<SprotoType::Bind::request>(SprotoType::Bind::Tag);
        ASSERT_EQ(binds.size(), c.binds ? 1u : 0u);
        ASSERT_EQ(logins.size(), c.binds ? 0u : 1u);
        if (c.binds) {
            EXPECT_EQ(binds[0].account_type(), 5);
            EXPECT_EQ(binds[0].account_id(), uid);
            EXPECT_EQ(binds[0].token(), token);
        } else {
            EXPECT_EQ(logins[0].account_type(), 5);
            EXPECT_EQ(logins[0].channel_id(), AccountSystem::kTavroChannelId);
            EXPECT_EQ(logins[0].account_id(), uid);
            EXPECT_EQ(logins[0].token(), token);
        }
        // The line joins its parts directly: the first case ends in "Tavro_UserInfo.bindBind", and
        // a case with an empty bind ends in "Tavro_UserInfo.bind".
        EXPECT_TRUE(log.Contains("TavroAccount:" + uid + "   Tavro_UserInfo.bind" + handler->Tavro_UserInfo.bind));
        EXPECT_TRUE(log.Contains(c.binds ? "CallBind" : "CallLogin"));
        EXPECT_FALSE(log.Contains("tk-secret"));
        for (engine::GameObject* o : objects) engine::Object::DestroyImmediate(o);
        objects.clear();
    }
}

// A bind success replaces the uid and the token but leaves the bind field alone, and always leads
// to a binding request, never to a log-in.
TEST_F(TavroHandlerTest, ABindSuccessKeepsTheEarlierBindAndBindsTheNewAccount) {
    TavroEventHandle* handler = AddHandler();
    // Uid, token and bind in this order. All three are filled so that it shows which the answer
    // replaces and which it leaves.
    handler->Tavro_UserInfo = {"tv-old", "tk-old", "Bind"};
    log.Clear();
    engine::Messages::Post("TavroEventHandle", "onBindSuccess",
                           R"({"userId":"tv-new","token":"tk-secret-new","bind":"other"})");
    kit.Step();
    EXPECT_EQ(handler->Tavro_UserInfo.uid, "tv-new");
    EXPECT_EQ(handler->Tavro_UserInfo.token, "tk-secret-new");
    // The listener hands over an account with an empty bind, whatever the text says. Copying that
    // account whole would lose the "Bind" kept here, and "other" must not appear either.
    EXPECT_EQ(handler->Tavro_UserInfo.bind, "Bind");
    EXPECT_EQ(save->m_setting.LoginTavro, 1);
    EXPECT_NE(SavedFile().find("\"LoginTavro\":1"), std::string::npos);
    const auto binds = Sent<SprotoType::Bind::request>(SprotoType::Bind::Tag);
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].account_id(), "tv-new");
    EXPECT_EQ(binds[0].token(), "tk-secret-new");
    EXPECT_TRUE(Sent<SprotoType::Login::request>(SprotoType::Login::Tag).empty());
    EXPECT_TRUE(log.Contains("bindSuccess:tv-new"));
    EXPECT_FALSE(log.Contains("tk-secret"));
}

// Both failures run in one test, so the checks at the end cover the two together.
TEST_F(TavroHandlerTest, FailuresShowTheirTipsAndChangeNeitherTheAccountNorTheFlag) {
    TavroEventHandle* handler = AddHandler();
    // Known values are set first, so that a failure which emptied or replaced the account would
    // show.
    handler->Tavro_UserInfo = {"tv-5", "tk-5", ""};
    save->m_setting.LoginTavro = 0;
    // Counts how often the log-in choices are shown, so it has to start from zero here.
    views.tavro = 0;
    kit.sink().sent.clear();
    engine::Messages::Post("TavroEventHandle", "onLoginFail", "");
    kit.Step();
    EXPECT_EQ(RedTips(), std::vector<std::string>{"UI_LoginFailed2"});
    EXPECT_EQ(views.tavro, 1) << "the log-in choices again";
    engine::Messages::Post("TavroEventHandle", "onBindFail", "cancelled");
    kit.Step();
    EXPECT_EQ(RedTips(), (std::vector<std::string>{"UI_LoginFailed2", "UI_LoginBinded2"}));
    // Still 1: a failed binding shows its tip without opening the log-in choices again.
    EXPECT_EQ(views.tavro, 1);
    EXPECT_EQ(handler->Tavro_UserInfo.uid, "tv-5");
    EXPECT_EQ(handler->Tavro_UserInfo.token, "tk-5");
    EXPECT_EQ(save->m_setting.LoginTavro, 0);
    // The sink was cleared before the first failure, so neither of them sent the server anything.
    EXPECT_EQ(kit.sink().sent.size(), 0u);
}

}  // namespace
