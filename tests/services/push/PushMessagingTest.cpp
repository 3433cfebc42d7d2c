// The push components over a scripted push SDK: both handle a token, the sealed device preference,
// the message lines, a failed dependency check, notices from other threads and a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "core/ProtectedText.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "services/push/FireBaseController.h"
#include "services/push/NotificationManager.h"
#include "services/sdk/SdkService.h"
#include "support/PushDouble.h"
#include "support/SecrecyCheck.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;

// A text that occurs nowhere else, so finding it in a log line or in a file means the token got
// there.
constexpr const char* kToken = "push-token-5f1e";

class PushMessagingTest : public ::testing::Test {
protected:
    PushMessagingTest() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        KeyStore::Reset();
    }
    ~PushMessagingTest() override {
        KeyStore::Reset();
        engine::Paths::SetPersistentDataPath("");
    }
    // The root's two components, as the application makes them (the controller on every channel
    // but 4); runs the first frame, where the controller starts its check.
    void Start(bool controller = true) {
        root = engine::GameObject::Create("GameApp");
        notifications = root->AddComponent<NotificationManager>();
        if (controller) root->AddComponent<FireBaseController>();
        Frame();
        // Waits for the scripted SDK's threads, so the outcome of the dependency check is in
        // before the test continues.
        push.script.Join();
    }
    // The manual clock stands still by itself, so each frame moves it on by 0.1 seconds first.
    void Frame() {
        clock->Advance(0.1);
        eng.RunFrame();
    }
    // Lines of every level are kept, so an exact comparison also fails on an unexpected extra
    // line.
    static std::vector<std::string> Lines(const base::LogCapture& log) {
        std::vector<std::string> out;
        for (const auto& line : log.Lines()) out.push_back(line.text);
        return out;
    }
    // Reads the file itself instead of asking Preferences, to see what really lies on disk. A file
    // that does not exist gives an empty text.
    std::string PreferencesFile() const {
        std::ifstream in(engine::Preferences::Shared().FilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The order of these members matters, as they are destroyed in reverse: the installation ends
    // before the double it refers to, and the folder goes last, after everything that may write to
    // it.
    testsupport::TempFolder folder;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng{clock};
    testsupport::PushDouble push;
    SdkService<push::PushSdk>::Install use{push};
    engine::GameObject* root = nullptr;
    NotificationManager* notifications = nullptr;
};

TEST_F(PushMessagingTest, BothComponentsHandleATokenWhichIsStoredSealedAndLoggedNowhere) {
    testsupport::SecrecyCheck secrecy({kToken});
    Start();
    EXPECT_THAT(push.Topics(), ElementsAre("/topics/gameplay", "Sablewick"));
    // Captured only after Start, so the exact list below holds nothing but the lines the token
    // causes.
    base::LogCapture log;
    std::thread sdk([&] { push.SendToken(kToken); });
    sdk.join();
    // Gives work left for the main thread its frame before the results are read.
    Frame();
    EXPECT_EQ(notifications->m_token.Get(), kToken);
    // One line from each component. The text ends after the colon because the token itself is left
    // out.
    EXPECT_THAT(Lines(log), ElementsAre("Received Registration Token: ", "Received Registration Token: "));
    EXPECT_THAT(push.Topics(), ElementsAre("/topics/gameplay", "Sablewick", "Sablewick"));
    const std::string stored = engine::Preferences::Shared().GetString(FireBaseController::TokenPreference);
    // Must hold before the next line, which dereferences the result of Unprotect. The preference's
    // name is passed there too, as the stored text is opened under that name.
    ASSERT_TRUE(ProtectedText::IsProtected(stored));
    EXPECT_EQ(*ProtectedText::Unprotect(stored, FireBaseController::TokenPreference), kToken);
    EXPECT_EQ(PreferencesFile().find(kToken), std::string::npos);
    EXPECT_EQ(secrecy.Leaks(folder.Path()), std::vector<std::string>{});
}

TEST_F(PushMessagingTest, MessageLinesNameOnlyThePartsTheMessageHas) {
    Start();
    base::LogCapture log;
    // A message without any parts gives two lines; the full one below gives nine, one for each
    // part, one for the data heading and one for each data pair.
    push.SendMessage(push::Message{});
    EXPECT_THAT(Lines(log), ElementsAre("OnMessageReceived", "Received a new message"));
    log.Clear();
    push::Message full;
    full.notification = push::Notification{"Hi", "Come back"};
    full.From = "sender-1";
    full.Link = "https://example.invalid/x";
    full.Data = {{"k1", "v1"}, {"k2", "v2"}};
    push.SendMessage(full);
    EXPECT_THAT(Lines(log),
                ElementsAre("OnMessageReceived", "Received a new message", "title: Hi", "body: Come back",
                            "from: sender-1", "link: https://example.invalid/x", "data:", "  k1: v1", "  k2: v2"));
}

TEST_F(PushMessagingTest, AFailedDependencyCheckLeavesOnlyTheGameTopicAndItsToken) {
    // Set before Start, because the check already runs in the first frame.
    push.dependencies = push::DependencyStatus::UnavailableMissing;
    base::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_THAT(push.Topics(), ElementsAre("/topics/gameplay"));
    push.SendToken(kToken);
    Frame();
    EXPECT_EQ(notifications->m_token.Get(), kToken) << "the token still reaches the manager";
    // Storing the token is the controller's work and depends on the check, while the manager
    // receives it either way.
    EXPECT_FALSE(engine::Preferences::Shared().HasKey(FireBaseController::TokenPreference));
}

TEST_F(PushMessagingTest, WithoutTheControllerTheTokenStillReachesTheManager) {
    Start(/*controller=*/false);
    EXPECT_THAT(push.Topics(), ElementsAre("/topics/gameplay"));
    push.SendToken(kToken);
    // No frame runs in between: the manager takes the token within the SDK's own call.
    EXPECT_EQ(notifications->m_token.Get(), kToken);
}

TEST_F(PushMessagingTest, AfterARestartNoticesReachOnlyTheNewComponents) {
    Start();
    engine::Object::DestroyImmediate(root);
    EXPECT_EQ(push.Handlers(), 0u) << "both components removed their handlers";
    EXPECT_EQ(NotificationManager::Ins(), nullptr);
    push.SendToken("after-the-end");  // reaches nobody
    // Also renews root and notifications, which until now still point at the destroyed objects.
    Start();
    base::LogCapture log;
    push.SendToken(kToken);
    // Four is the count for one pair of components; handlers left over from the first run would
    // raise it.
    EXPECT_EQ(push.Handlers(), 4u);
    EXPECT_EQ(notifications->m_token.Get(), kToken);
    EXPECT_THAT(Lines(log), ElementsAre("Received Registration Token: ", "Received Registration Token: "));
}

// Tokens replaced on the SDK's thread while the main thread reads: every read is one whole token.
TEST_F(PushMessagingTest, TokensWrittenOnAnotherThreadAreReadWhole) {
    Start();
    // The tokens differ in both length and letter, so a read that mixed two of them would equal
    // none.
    const std::vector<std::string> tokens = {std::string(64, 'a'), std::string(200, 'b'), std::string(1, 'c')};
    std::atomic<bool> done{false};
    std::thread sdk([&] {
        for (int i = 0; i < 120; ++i) push.SendToken(tokens[static_cast<size_t>(i) % tokens.size()]);
        done = true;
    });
    while (!done) {
        const std::string seen = notifications->m_token.Get();
        // Empty is allowed because the first read can come before the first token.
        EXPECT_TRUE(seen.empty() || seen == tokens[0] || seen == tokens[1] || seen == tokens[2]);
    }
    // The thread uses tokens and done by reference, so it must end before they go out of scope.
    sdk.join();
    Frame();
}

}  // namespace
