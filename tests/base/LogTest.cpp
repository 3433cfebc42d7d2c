#include "base/Log.h"

#include <string>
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

// The terminal gets "[Level] text" a line each, outside bytes escaped, whatever the line's length;
// a listener gets the text as it came, and one added or removed between lines is heard from then on.
TEST(Log, EchoWritesEachLineWithItsLevelAndListenersHearTheTextAsItCame) {
    const std::string longLine(700, 'x');
    std::vector<std::string> heard;
    testing::internal::CaptureStderr();
    base::LogInfo("plain 1 * 2");
    const int64_t token = base::AddLogSink([&](base::LogLevel, std::string_view text) { heard.emplace_back(text); });
    base::LogWarning("bell\x07 and h\xC3\xA9ros");
    base::LogError(longLine + "\x1B");
    base::RemoveLogSink(token);
    base::LogInfo("after");
    const std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(echoed, "[Info] plain 1 * 2\n[Warning] bell\\x07 and h\xC3\xA9ros\n[Error] " + longLine +
                          "\\x1B\n[Info] after\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"bell\x07 and h\xC3\xA9ros", longLine + "\x1B"}));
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
