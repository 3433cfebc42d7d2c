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

// The line named is the one of the stage the start-up stopped at, not a later stage's or an
// earlier one's; a start-up that cannot go on is reported with its cause.
TEST(StartupWatchdog, NamesTheStoppedStagesOwnLastFailureLine) {
    StartupWatchdog watchdog(3600s, {});
    watchdog.StageEntered(LoadingStage::Begin);
    watchdog.StageEntered(LoadingStage::HttpCheckVersion);
    watchdog.ErrorLine("Loading error : http://127.0.0.1:1/check");
    watchdog.StageEntered(LoadingStage::CreateConnect);
    watchdog.ErrorLine("cannot reach the game server");
    watchdog.StageEntered(LoadingStage::Begin);
    watchdog.StageEntered(LoadingStage::ServerConf);
    watchdog.ErrorLine("a later run's line");
    EXPECT_EQ(watchdog.FailureReport("where the client restarted itself"),
              "the start-up failed: it stopped at stage 7 CreateConnect, where the client restarted itself; last "
              "error line: cannot reach the game server");
    // A stage without a line of its own names the last line of any.
    StartupWatchdog quiet(3600s, {});
    quiet.StageEntered(LoadingStage::ServerConf);
    quiet.ErrorLine("an early warning");
    quiet.StageEntered(LoadingStage::DataVersion);
    EXPECT_NE(quiet.Report().find("stage 2 DataVersion (0 restarts); last error line: an early warning"),
              std::string::npos)
        << quiet.Report();
    EXPECT_TRUE(StartupWatchdog::IsFailureLine(false, "Loading error : http://x"));
    EXPECT_FALSE(StartupWatchdog::IsFailureLine(false, "loading stage 3 HttpCheckVersion"));
    watchdog.Finish();
    quiet.Finish();
}

}  // namespace
