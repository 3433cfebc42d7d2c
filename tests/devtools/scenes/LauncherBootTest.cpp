// The "launch_id" scene in front of a whole client booted against the local test server, which
// holds the review accounts 1 to 3: the preset's account file is read by the account loader (for
// server 100) and the client logs in as that account.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/HeadlessClient.h"
#include "core/LoadingStage.h"
#include "core/SaveManager.h"
#include "devtools/scenes/DeveloperSettings.h"
#include "devtools/scenes/LauncherScenes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "server/TestGameServer.h"
#include "support/screens/ScreenKit.h"

namespace {

// Sixteen lower-case letters, the form the settings file demands of its check string. The same
// constant goes to the test server's accounts and into the settings file, so a login as a review
// account can match.
constexpr const char* kBootCheckString = "bootreviewchecks";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LauncherBoot : public ::testing::Test {
protected:
    LauncherBoot() {
        // The accounts must be on the server before the client logs in. EXPECT_TRUE lets the
        // constructor finish when one is refused, but the test is still marked as failed.
        for (int64_t uid = 1; uid <= 3; ++uid) EXPECT_TRUE(kit.game().AddFixedAccount(uid, kBootCheckString));
        devscenes::RegisterLauncherScenes();
        // The launcher's account file is read for server 100 only: the device is on it by the
        // time the client connects to the test's server.
        stages = kit.client().Machine().onStageEntered.Subscribe([](LoadingStage stage) {
            // The handler runs at each stage the machine enters, so it picks out the one before
            // the connection is made and checks that a SaveManager exists before it touches the
            // device data.
            if (stage == LoadingStage::CreateConnect && SaveManager::Instance)
                SaveManager::Instance->m_device.ServerId = 100;
        });
    }
    void WriteSettings() {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the launcher reads it.
        std::ofstream(engine::Paths::StreamingAssetsPath() + "/" + std::string(devscenes::kDeveloperSettingsFile))
            << R"({"ReviewCheckString": ")" << kBootCheckString << R"(", "AccessCodes": ["a1"]})";
    }
    // Call this only while "launch_id" is loaded and stepped. A missing canvas throws, which fails
    // the test with a message instead of dereferencing null.
    engine::GameObject& Preset() {
        engine::GameObject* canvas = engine::GameObject::Find("LaunchId");
        if (!canvas) throw std::out_of_range("no launch_id canvas");
        return *canvas->transform()->Find("m_button_basic")->gameObject();
    }
    // The enter prompt is pressed from inside the polled condition, because the boot waits there
    // for a player. The result is false if Finished is not reached within 30 seconds.
    bool RunToFinished() {
        return kit.StepUntil(
            [this] {
                kit.client().PressEnterIfShown();
                return kit.client().Machine().m_current_stage == LoadingStage::Finished;
            },
            std::chrono::seconds(30));
    }
    std::string LauncherFile() const { return engine::Paths::PersistentDataPath() + "/AccountInfo.data"; }

    testsupport::ScreenKit kit;
    // Keeps the stage handler subscribed for the whole test. Declared after the kit, it is
    // destroyed before the client whose machine it listens to.
    engine::Subscription stages;
};

TEST_F(LauncherBoot, APresetLogsTheClientInAsThatReviewAccount) {
    WriteSettings();
    engine::SceneManager::LoadScene("launch_id");
    kit.Step();
    ASSERT_TRUE(kit.Click(Preset()));
    // Read with no step in between: the click itself has to write the file, before "main" starts
    // to load and the client boots.
    const std::string written = ReadText(LauncherFile());
    EXPECT_NE(written.find("\"UserId\":1"), std::string::npos) << written;
    EXPECT_EQ(written.find(kBootCheckString), std::string::npos) << "the check string is in the clear";
    ASSERT_TRUE(RunToFinished()) << "stage " << static_cast<int>(kit.client().Machine().m_current_stage);
    ASSERT_NE(AccountSystem::Instance, nullptr);
    EXPECT_EQ(AccountSystem::Instance->m_user_id, 1);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("launch_id"), nullptr);
    // Logging in as account 1 must leave the first uid for new accounts unused. A boot that
    // ignored the launcher's file would have taken it.
    EXPECT_EQ(kit.game().FindAccount(server::Accounts::kFirstUid), std::nullopt) << "no new account is made";
}

TEST_F(LauncherBoot, WithoutTheSettingsFileNothingIsWrittenAndTheBootMakesANewAccount) {
    engine::SceneManager::LoadScene("launch_id");
    kit.Step();
    ASSERT_TRUE(kit.Click(Preset()));
    // Three steps give a wrongly started scene change time to show itself before the checks below.
    kit.Step(3);
    EXPECT_FALSE(std::filesystem::exists(LauncherFile()));
    EXPECT_NE(engine::SceneManager::GetSceneByName("launch_id"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("main"), nullptr);
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // With no account file to read, the client registers as a new player and gets the first free
    // uid, the very one the test above expects to stay unused.
    EXPECT_EQ(AccountSystem::Instance->m_user_id, server::Accounts::kFirstUid);
}

}  // namespace
