/*
 * Checks how log lines travel from engine::Debug, and from the base logger below it, to registered
 * handlers. Two tests log from several threads, one with a single handler and one with handlers
 * that come and go; the third formats lines and reads them back through a capture of the base log.
 * The log echo is off while a test runs.
 */
#include "engine/Debug.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Debug;
using engine::LogType;

// Locked because four threads log at once through the one handler that fills it. The test reads
// lines without the lock, which works only because the writers are joined and the handler is
// removed by then.
struct Seen {
    std::mutex mutex;
    std::vector<std::pair<std::string, LogType>> lines;
    void Add(std::string_view message, LogType type) {
        std::lock_guard lock(mutex);
        lines.emplace_back(std::string(message), type);
    }
};

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override { base::SetLogEcho(false); }
    void TearDown() override { base::SetLogEcho(true); }
};

TEST_F(DebugTest, HandlerGetsLinesFromEveryThreadWithTheirKind) {
    Seen seen;
    int64_t token = Debug::AddLogHandler([&](std::string_view message, std::string_view stack, LogType type) {
        EXPECT_TRUE(stack.empty());
        seen.Add(message, type);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) {
                if (i % 3 == 0)
                    Debug::Log("line " + std::to_string(t));
                else if (i % 3 == 1)
                    Debug::LogWarning("warn " + std::to_string(t));
                else
                    Debug::LogError("error " + std::to_string(t));
            }
        });
    for (auto& th : threads) th.join();
    base::LogDebug("from below");
    Debug::RemoveLogHandler(token);
    Debug::Log("after removal");

    // Four threads with 100 lines each plus the one from base::LogDebug make 401; the line logged
    // after the removal must not count.
    ASSERT_EQ(seen.lines.size(), 401u);
    int errors = 0;
    for (auto& [text, type] : seen.lines) {
        if (text.starts_with("line") || text == "from below") {
            EXPECT_EQ(type, LogType::Log) << text;
        } else if (text.starts_with("warn")) {
            EXPECT_EQ(type, LogType::Warning) << text;
        } else if (text.starts_with("error")) {
            EXPECT_EQ(type, LogType::Error) << text;
            ++errors;
        }
    }
    // i % 3 == 2 holds for 33 values of i from 0 to 99 (2, 5, up to 98), so each of the 4 threads
    // logs 33 errors, 132 in all.
    EXPECT_EQ(errors, 4 * 33);
    EXPECT_EQ(seen.lines.back().first, "from below");
}

TEST_F(DebugTest, HandlersComeAndGoWhileOtherThreadsLog) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
        writers.emplace_back([&] {
            while (!stop) Debug::LogFormat("tick {0}", 1);
        });
    // Each round subscribes, sees lines of the writers, unsubscribes, and then must not see a line
    // written after that. (A writer's line already on its way may still arrive, so the state the
    // handler touches is shared, not on this stack.)
    for (int round = 0; round < 20; ++round) {
        struct State {
            std::atomic<int> count{0};
            std::atomic<bool> sawMarker{false};
        };
        auto state = std::make_shared<State>();
        std::string marker = "marker " + std::to_string(round);
        {
            engine::LogHandlerScope scope([state, marker](std::string_view message, std::string_view, LogType) {
                ++state->count;
                if (message == marker) state->sawMarker = true;
            });
            while (state->count.load() < 5) std::this_thread::yield();
        }
        Debug::Log(marker);
        EXPECT_FALSE(state->sawMarker.load()) << marker;
    }
    // The writers loop until this is set and hold it by reference, so they have to be joined
    // before it leaves scope.
    stop = true;
    for (auto& th : writers) th.join();
}

TEST_F(DebugTest, FormatsAndSurvivesBadFormatsAndThrowingHandlers) {
    base::LogCapture capture;
    // Throws on every line logged below, so each call also shows that a failing handler neither
    // reaches the caller nor keeps the line from the capture.
    engine::LogHandlerScope thrower(
        [](std::string_view, std::string_view, LogType) { throw std::runtime_error("handler broke"); });
    Debug::LogFormat("[AddItem] id:{0} count:{1} afterCount:{2}", 1001, 5, 12.5f);
    Debug::LogErrorFormat("{0} left, {1}", 12, "done");
    EXPECT_NO_THROW(Debug::LogWarningFormat("broken {0", 1));
    EXPECT_NO_THROW(Debug::LogFormat("missing {1}", 1));
    Debug::LogException(std::runtime_error("combin file crack!"));

    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "[AddItem] id:1001 count:5 afterCount:12.5");
    EXPECT_EQ(lines[0].level, base::LogLevel::Info);
    EXPECT_EQ(lines[1].text, "12 left, done");
    EXPECT_EQ(lines[1].level, base::LogLevel::Error);
    // Logged through LogWarningFormat, yet recorded as an Error: a format that cannot be applied
    // raises the level and keeps the raw format in the text.
    EXPECT_EQ(lines[2].level, base::LogLevel::Error);
    EXPECT_NE(lines[2].text.find("broken {0"), std::string::npos) << lines[2].text;
    EXPECT_NE(lines[3].text.find("missing {1}"), std::string::npos) << lines[3].text;
    EXPECT_EQ(lines[4].text, "combin file crack!");
    EXPECT_EQ(lines[4].level, base::LogLevel::Error);
}

}  // namespace
