// The game services bridges over a scripted platform: the one sign-in slot, the re-sign-in after a
// player load, the reports and views, and the inert game centre.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/SaveManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Paths.h"
#include "services/ChannelSdks.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformServiceManager.h"
#include "services/sdk/SdkService.h"
#include "support/ClientParts.h"
#include "support/GameServicesDouble.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;

// Members are built in declaration order, so the temporary folder, the engine and the scripted
// platform are all in place before the constructor body creates the managers. A manager created
// before the double was installed would miss the start-up calls checked in the first test.
class GameServicesTest : public ::testing::Test {
protected:
    GameServicesTest() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        engine::GameObject* root = engine::GameObject::Create("GameApp");
        // Making the managers already produces platform calls. A test that looks at later calls
        // must clear the record first or compare just its tail.
        testsupport::MakeManagers<SaveManager, GPManager, GCManager, PlatformServiceManager>(*root);
        saves = SaveManager::Instance;
        saves->LoadSetting();
        gp = GPManager::Instance;
        gc = GCManager::Instance;
        psm = PlatformServiceManager::Instance;
    }
    // The body runs before the folder member is destroyed, so the global data path stops naming
    // the folder while it still exists.
    ~GameServicesTest() override { engine::Paths::SetPersistentDataPath(""); }

    // The scripted platform delivers its answers on a frame, so a test that expects a completion
    // has to call this after the request.
    void Frame() {
        clock->Advance(0.1);
        eng.RunFrame();
    }
    // The engine-log lines the bridges wrote, in order.
    static std::vector<std::string> Lines(const base::LogCapture& log) {
        std::vector<std::string> out;
        for (const auto& line : log.Lines()) out.push_back(line.text);
        return out;
    }
    // The saved settings as the next start reads them.
    SettingSave Reloaded() {
        // A second SaveManager loads the settings from storage, so the result shows what was
        // really saved and not what the fixture's manager holds in memory.
        engine::GameObject* other = engine::GameObject::Create("Reader");
        auto* reader = other->AddComponent<SaveManager>();
        reader->LoadSetting();
        // Taken by value, because the component that owns the setting is destroyed on the next
        // line.
        SettingSave saved = reader->m_setting;
        engine::Object::DestroyImmediate(other);
        // The static is pointed back at the fixture's manager, so the temporary reader cannot stay
        // behind as the current instance.
        SaveManager::Instance = saves;
        return saved;
    }

    testsupport::TempFolder folder;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng{clock};
    testsupport::GameServicesDouble games;
    SdkService<gameservices::GameServicesSdk>::Install use{games};
    SaveManager* saves = nullptr;
    GPManager* gp = nullptr;
    GCManager* gc = nullptr;
    PlatformServiceManager* psm = nullptr;
};

TEST_F(GameServicesTest, CreationStartsThePlatformOnceWithAnIdTokenRequest) {
    EXPECT_THAT(games.Calls(), ElementsAre("InitializeInstance idToken", "DebugLogEnabled on", "Activate"));
    EXPECT_EQ(GPManager::Ins(), gp);
    EXPECT_EQ(psm->google_rank_id, SdkSettings::GoogleRankId);
}

TEST_F(GameServicesTest, SignedInLoginAnswersTrueBeforeItReturnsLogsTheBareIdAndLeavesTheFlag) {
    games.authenticated = true;
    base::LogCapture log;
    std::vector<bool> got;
    gp->Login([&](bool ok) { got.push_back(ok); });
    // No frame has run yet, so the callback must have been called inside Login itself.
    EXPECT_THAT(got, ElementsAre(true));
    // This path logs the id alone, while a completed sign-in logs it with the prefix "UID:".
    EXPECT_THAT(Lines(log), ElementsAre("gp-user"));
    EXPECT_EQ(saves->m_setting.LoginGP, 0);
    EXPECT_TRUE(gp->IsLogin());
    EXPECT_EQ(gp->UserId(), "gp-user");
    EXPECT_EQ(gp->UserToken(), "gp-id-token");
}

TEST_F(GameServicesTest, TheCompletionReachesTheLatestCallbackAndASuccessSavesTheFlag) {
    games.authenticateAnswer = true;
    base::LogCapture log;
    std::vector<std::string> got;
    gp->Login([&](bool ok) { got.push_back(std::string("first ") + (ok ? "true" : "false")); });
    gp->Login([&](bool ok) { got.push_back(std::string("second ") + (ok ? "true" : "false")); });
    EXPECT_TRUE(got.empty()) << "the platform answers at the next frame";
    Frame();
    // The second Login replaces the stored callback before either answer arrives. Two completions
    // then call the second one twice, and the first is never called.
    EXPECT_THAT(got, ElementsAre("second true", "second true")) << "both completions reach the one slot";
    EXPECT_THAT(Lines(log), ElementsAre("UID:gp-user", "UID:gp-user"));
    EXPECT_EQ(saves->m_setting.LoginGP, 1);
    // The flag is checked in memory and again from storage, since setting it without saving would
    // pass the check above.
    EXPECT_EQ(Reloaded().LoginGP, 1);
}

TEST_F(GameServicesTest, AFailedReSignInAfterALoadClearsTheFlagThenLogsTheFailure) {
    // OnPlayerLoad tries to sign in again when this flag is on, so it is set and saved by hand
    // instead of going through a successful login.
    saves->m_setting.LoginGP = 1;
    saves->Save();
    base::LogCapture log;
    gp->OnPlayerLoad();
    Frame();
    EXPECT_THAT(Lines(log), ElementsAre("登录失败", "Authenticate:False"));
    EXPECT_EQ(saves->m_setting.LoginGP, 0);
    EXPECT_EQ(Reloaded().LoginGP, 0);
    // The flag is off now: the next load tries nothing.
    games.ClearCalls();
    gp->OnPlayerLoad();
    Frame();
    EXPECT_TRUE(games.Calls().empty());
}

TEST_F(GameServicesTest, ReportsPassTheRawValuesAndOnlyLogTheAnswer) {
    // The score report is scripted to fail while the achievement report keeps its default answer.
    // This gives the log "True" and then "False", which shows which answer belongs to which call.
    games.script.Answer("ReportScore", false);
    base::LogCapture log;
    psm->SetAchi("achi-7", 3);
    psm->SetScore(-2);
    Frame();
    // The list is copied because the check takes its last two entries; the start-up calls stand
    // before them. The values go through unscaled and unclamped: 3 arrives as 3.000000 and -2
    // stays negative.
    const std::vector<std::string> calls = games.Calls();
    EXPECT_EQ(
        std::vector<std::string>(calls.end() - 2, calls.end()),
        (std::vector<std::string>{"ReportProgress achi-7 3.000000", "ReportScore -2 " + SdkSettings::GoogleRankId}));
    EXPECT_THAT(Lines(log), ElementsAre("True", "False"));
}

TEST_F(GameServicesTest, ViewsAndSignOutGoToThePlatformSignedInOrNot) {
    // Drops the start-up calls so that the full list can be compared below.
    games.ClearCalls();
    base::LogCapture log;
    psm->ShowAchi();
    psm->ShowRank();
    gp->Logout();
    EXPECT_THAT(games.Calls(), ElementsAre("ShowAchievementsUI", "ShowLeaderboardUI", "SignOut"));
    EXPECT_THAT(Lines(log), ElementsAre("Call Logout"));
}

TEST_F(GameServicesTest, TheGameCentreKeepsItsCallbackAndNeverAnswers) {
    // With the flag on, the load below would have a reason to sign in again. The empty log and the
    // unchanged flag at the end show that nothing was tried.
    saves->m_setting.LoginGC = 1;
    base::LogCapture log;
    bool called = false;
    gc->Login([&](bool) { called = true; });
    EXPECT_NE(gc->on_login_finish, nullptr);
    gc->OnPlayerLoad();
    // Several frames leave room for a late answer, so the callback is shown to stay silent beyond
    // the call itself.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(called);
    EXPECT_FALSE(gc->IsLogin());
    EXPECT_EQ(gc->UserId(), "");
    EXPECT_EQ(gc->UserToken(), "");
    EXPECT_EQ(saves->m_setting.LoginGC, 1);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
