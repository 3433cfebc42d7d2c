// The client-log queue: lines written from any thread wait for the root's frame flush, in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameTime.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "net/connection/ClientLog.h"
#include "services/AliyunOssController.h"

namespace {

TEST(ClientLogQueueTest, LinesWaitForTheFrameFlushInOrder) {
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    auto* logs = engine::GameObject::Create("GameRoot")->AddComponent<AliyunOssController>();
    std::vector<std::string> logged;
    engine::LogHandlerScope scope(
        [&](std::string_view message, std::string_view, engine::LogType) { logged.emplace_back(message); });
    std::thread writer([] { netconn::WriteClientLog("from the network thread"); });
    // Joining before the main thread writes fixes the queue order that the flush is compared with.
    writer.join();
    netconn::WriteClientLog("from the main thread");
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(AliyunOssController::QueuedCount(), 2u);
    // The clock is set only after both lines were queued, yet both are expected with this time:
    // the stamp is taken at the flush, not when a line is written.
    GameTime::SetGameSystemTime(1700000000);
    const std::string time = GameTime::GetCurrentDateTime().ToString();
    // Drops whatever was logged since the check above, so the comparison sees the flush's output
    // alone.
    logged.clear();
    AliyunOssController::ProcessLog();
    EXPECT_EQ(logged, (std::vector<std::string>{time + " from the network thread", time + " from the main thread"}));
    EXPECT_EQ(AliyunOssController::QueuedCount(), 0u);
    engine::Object::DestroyImmediate(logs);
    // The game clock is static state, so the time set here would otherwise reach later tests.
    GameTime::Reset();
}

}  // namespace
