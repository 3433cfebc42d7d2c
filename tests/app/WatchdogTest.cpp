// The start-up's --timeout, kept by the watchdog's own thread: a main thread that never returns to
// the frame loop is still ended, with the stage it stopped at and the last error line.
#include <chrono>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "app/Watchdog.h"

namespace {

using namespace std::chrono_literals;

TEST(StartupWatchdog, EndsAStuckStartUpWithItsStageAndTheLastErrorLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartupWatchdog watchdog(1s, [] { std::fputs("cleaned up\n", stderr); });
            for (LoadingStage s :
                 {LoadingStage::Begin, LoadingStage::ServerConf, LoadingStage::DataVersion,
                  LoadingStage::HttpCheckVersion, LoadingStage::UpdateResources, LoadingStage::LoadResources})
                watchdog.StageEntered(s);
            watchdog.ErrorLine("an earlier error");
            watchdog.ErrorLine("the last error\x01");
            volatile unsigned long spin = 0;
            while (true) spin = spin + 1;  // a main thread stuck in a loop of its own
        },
        ::testing::ExitedWithCode(1),
        "client: the start-up did not end within 1 s: it stopped at stage 5 LoadResources \\(0 restarts\\); last error "
        "line: the last error\\\\x01\ncleaned up");
}

TEST(StartupWatchdog, NamesTheStageARestartGaveUpAtUnlessALaterRunGotFurther) {
    StartupWatchdog watchdog(3600s, {});
    EXPECT_EQ(
        watchdog.Report(),
        "the start-up did not end within 3600 s: it stopped at stage 0 Begin (0 restarts); last error line: none");
    for (LoadingStage s :
         {LoadingStage::Begin, LoadingStage::CreateConnect, LoadingStage::Begin, LoadingStage::ServerConf})
        watchdog.StageEntered(s);
    EXPECT_EQ(watchdog.Report(),
              "the start-up did not end within 3600 s: it stopped at stage 7 CreateConnect (1 restarts); last error "
              "line: none");
    watchdog.StageEntered(LoadingStage::LoginAccount);
    EXPECT_NE(watchdog.Report().find("stage 9 LoginAccount (1 restarts)"), std::string::npos);
    // Finished in time: the process goes on.
    watchdog.Finish();
}

}  // namespace
