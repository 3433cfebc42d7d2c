// The system share over the Android device's stand-in: the texts handed to the share utility, and
// a received record id waiting for the client to be ready.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/LoadingStage.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "net/login/LoadingStageMachine.h"
#include "services/ShareManager.h"
#include "services/android/AndroidDevice.h"
#include "services/android/AndroidJava.h"
#include "support/ClientParts.h"
#include "tutorial/GuideManager.h"

namespace {

using ::testing::ElementsAre;

// Stands in for the real record window and keeps the ids in the order they were opened.
struct RecordWindow : RecordWindowView {
    std::vector<std::string> opened;
    void OpenRecord(const std::string& rid) override { opened.push_back(rid); }
};

class ShareManagerTest : public ::testing::Test {
protected:
    ShareManagerTest() {
        device.Define(std::string(android::kShareUtilClass)).staticMethods["ShareText"] =
            [this](const android::Object&, const android::Args& args) -> android::Value {
            posted.push_back(std::get<std::string>(args.at(0)));
            return {};
        };
        // The activity is started after the share utility is defined and before ShareManager is
        // created, so the manager finds a complete device.
        device.StartActivity();
        root = engine::GameObject::Create("GameApp");
        stages = root->AddComponent<LoadingStageMachine>();
        testsupport::MakeManagers<UIManager, Corvane::UILocalize, GuideManager, ShareManager>(*root);
        Corvane::UILocalize* localize = Corvane::UILocalize::Instance;
        // The placeholders make the arguments visible in the posted text, so a wrong order or a
        // missing value changes the result.
        localize->texts["Activity_Recruit_Button_Share"] = "Join me: {0}";
        localize->texts["Battle_Share_Info"] = "Watch #{0}# lang {1} id {2}";
        // The texts are filled in by hand, so the table is also marked as loaded by hand.
        localize->load = Corvane::LoadStat::LoadFinish;
        ui = UIManager::Instance;
        guides = GuideManager::Instance;
        share = ShareManager::Instance;
        share->m_recordView.Set(&window);
    }

    void Frame(double seconds = 0.1) {
        clock->Advance(seconds);
        eng.RunFrame();
    }
    // The game counts as entered with the loading stage finished and the main panel open. Both are
    // set directly, with no real loading.
    void Enter() {
        stages->m_current_stage = LoadingStage::Finished;
        ui->opentable.push_back(UIPanel::Main);
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng{clock};
    android::Device device;
    SdkService<android::Device>::Install use{device};
    std::vector<std::string> posted;
    RecordWindow window;
    engine::GameObject* root = nullptr;
    LoadingStageMachine* stages = nullptr;
    UIManager* ui = nullptr;
    GuideManager* guides = nullptr;
    ShareManager* share = nullptr;
};

TEST_F(ShareManagerTest, SharesPostOneShareTextOnTheUiThread) {
    base::LogCapture log;
    // The number is put in front of the id, so "abc" with 1 becomes "1abc". That value fills both
    // {0} and {2} of the text.
    share->ShareRecord("abc", 1);
    // An empty id is logged and dropped. It must not add a third entry to the posted texts below.
    share->ShareRecord("", 4);
    share->ShareText("CODE7");
    EXPECT_TRUE(log.Contains("ShareRecord : 1abc"));
    EXPECT_TRUE(log.Contains("录像id是空"));
    EXPECT_TRUE(posted.empty()) << "posted to the UI thread, not run in the call";
    device.RunUiThread();
    // Built from the current setting, so the expected text does not depend on which language is
    // the default.
    const std::string language = std::to_string(static_cast<int32_t>(Setting::Language));
    EXPECT_THAT(posted, ElementsAre("Watch #1abc# lang " + language + " id 1abc", "Join me: CODE7"));
}

TEST_F(ShareManagerTest, AReceivedIdWaitsForTheGameThenOpensTheRecordWindowWhenTheGuidesAllow) {
    // The replay guide is marked as done, so the wait for the game is the one thing that holds the
    // window back here.
    guides->excuted = {ShareManager::kRecordGuide};
    share->OnReceiveRid("4abc");
    for (int i = 0; i < 5; ++i) Frame(ShareManager::kReadyPoll);
    EXPECT_TRUE(window.opened.empty()) << "not entered yet";
    Enter();
    // The last poll has just started a new wait, and 0.1 s is shorter than it. The next frame
    // brings the total to 0.4 s, past the 0.3 s poll.
    Frame(0.1);
    EXPECT_TRUE(window.opened.empty()) << "tested again only after 0.3 s";
    Frame(ShareManager::kReadyPoll);
    EXPECT_THAT(window.opened, ElementsAre("4abc"));
    // Once entered, a new id opens at once.
    share->OnReceiveRid("1xyz");
    // No frame has run since the second id arrived, so the window was opened inside the call.
    EXPECT_THAT(window.opened, ElementsAre("4abc", "1xyz"));
}

TEST_F(ShareManagerTest, ARunningGuideOrAnUnfinishedReplayGuideDropsTheId) {
    // The game is entered first, so readiness cannot be the reason why the ids below are refused.
    Enter();
    share->OnReceiveRid("4abc");  // guide 9 not done
    // With the replay guide now done, the running guide alone blocks the second id.
    guides->excuted = {ShareManager::kRecordGuide};
    guides->excute_id = 3;
    share->OnReceiveRid("4def");  // a guide runs
    // Both conditions now allow the window. The polls that follow would open an id that had been
    // kept.
    guides->excute_id = 0;
    for (int i = 0; i < 3; ++i) Frame(ShareManager::kReadyPoll);
    EXPECT_TRUE(window.opened.empty()) << "dropped, not kept for later";
}

}  // namespace
