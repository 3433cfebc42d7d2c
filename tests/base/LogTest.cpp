#include "base/Log.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

TEST(Log, CaptureSeesLinesFromEveryThread) {
    base::SetLogEcho(false);
    base::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) base::LogInfo("thread " + std::to_string(t));
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(capture.Lines().size(), 200u);
    EXPECT_TRUE(capture.Contains("thread 3"));
    base::SetLogEcho(true);
}

TEST(Log, RemovedSinkGetsNoMoreLines) {
    base::SetLogEcho(false);
    int calls = 0;
    int64_t token = base::AddLogSink([&](base::LogLevel, std::string_view) { ++calls; });
    base::LogWarning("one");
    base::RemoveLogSink(token);
    base::LogWarning("two");
    EXPECT_EQ(calls, 1);
    base::SetLogEcho(true);
}

// A line is wanted while a listener is there, or the echo shows its level; a capture counts as a
// listener from its start to its end.
TEST(Log, LineIsWantedWhileSomeoneReadsItsLevel) {
    using base::LogLevel;
    base::SetLogEcho(false);
    EXPECT_FALSE(base::LogWanted(LogLevel::Error));
    {
        base::LogCapture capture;
        EXPECT_TRUE(base::LogWanted(LogLevel::Debug));
    }
    EXPECT_FALSE(base::LogWanted(LogLevel::Debug));
    base::SetLogEcho(true);
    base::SetLogEchoLevel(LogLevel::Warning);
    EXPECT_FALSE(base::LogWanted(LogLevel::Info));
    EXPECT_TRUE(base::LogWanted(LogLevel::Warning));
    EXPECT_TRUE(base::LogWanted(LogLevel::Error));
    base::SetLogEchoLevel(LogLevel::Debug);
    EXPECT_TRUE(base::LogWanted(LogLevel::Debug));
}
