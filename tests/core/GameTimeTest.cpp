/*
 * Checks a game clock that reads as the engine's whole start-up seconds plus an offset fixed at
 * each write, and the calendar dates made from it. The clock state is static, so the fixture
 * resets it around each test, and it runs the engine on a manual clock that moves only through
 * Advance. Log lines are captured and compared as well, since odd values are reported there and
 * not refused. The date tests change the TZ variable of the whole process, mostly through a scope
 * object, and compare printed local dates. The last test covers plain calendar arithmetic and
 * needs neither the fixture nor a zone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "base/Log.h"
#include "core/GameTime.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "support/TimeZoneScope.h"

namespace {

// A fresh clock state on an engine whose time moves only when the test says so.
class GameTimeTest : public ::testing::Test {
protected:
    GameTimeTest() : clock(std::make_shared<engine::ManualClock>()), eng(clock) {
        GameTime::Reset();
        base::SetLogEcho(false);
    }
    ~GameTimeTest() override {
        // Static state would otherwise carry this test's offset and log-in time into whatever runs
        // next in the process.
        GameTime::Reset();
        base::SetLogEcho(true);
    }

    // Has to stay above eng: members are built in declaration order, and eng is constructed from
    // this clock.
    std::shared_ptr<engine::ManualClock> clock;
    engine::Engine eng;
    base::LogCapture log;
};

using testsupport::TimeZoneScope;

}  // namespace

TEST_F(GameTimeTest, FollowsTheWholeSecondsOfTheEngineClock) {
    GameTime::SetGameSystemTime(1700000000);
    clock->Advance(0.4);
    int32_t a = GameTime::GameSystemTime();
    clock->Advance(0.5);
    EXPECT_EQ(GameTime::GameSystemTime(), a) << "same whole second";
    EXPECT_EQ(a, 1700000000);
    // The steps add up to 0.4, 0.9 and now 1.0 seconds, so only this one reaches a new whole
    // second. The next brings 60.99, which counts as 60.
    clock->Advance(0.1);
    EXPECT_EQ(GameTime::GameSystemTime(), 1700000001) << "moves exactly when the whole second does";
    clock->Advance(59.99);
    EXPECT_EQ(GameTime::GameSystemTime(), 1700000060);
}

TEST_F(GameTimeTest, TheOffsetIsTakenFromTheWholeSecondsAtTheMomentOfTheWrite) {
    clock->Advance(10.7);
    // The offset is 5000 - 10 = 4990, with the .7 dropped. At 11.0 the clock therefore reads 4990
    // + 11 = 5001, although only 0.3 seconds have passed.
    GameTime::SetGameSystemTime(5000);
    EXPECT_EQ(GameTime::GameSystemTime(), 5000);
    clock->Advance(0.3);  // start-up time 11.0
    EXPECT_EQ(GameTime::GameSystemTime(), 5001);
    EXPECT_TRUE(log.Contains("<color=yellow>SetSystemTime:5000</color>"));
    EXPECT_TRUE(log.Contains("gameTime:5000---10.7"));
}

TEST_F(GameTimeTest, FrameHeadersOnlyMoveTheClockForward) {
    GameTime::SetGameSystemTime(1000);
    clock->Advance(2);
    ASSERT_EQ(GameTime::GameSystemTime(), 1002);
    // The return value tells whether the clock was moved. Only a time later than the current
    // reading of 1002 is taken, so a late or repeated header can't turn it back.
    EXPECT_FALSE(GameTime::AdvanceGameSystemTime(1002)) << "equal";
    EXPECT_FALSE(GameTime::AdvanceGameSystemTime(900)) << "older";
    EXPECT_EQ(GameTime::GameSystemTime(), 1002);
    EXPECT_TRUE(GameTime::AdvanceGameSystemTime(1010));
    EXPECT_EQ(GameTime::GameSystemTime(), 1010);
}

TEST_F(GameTimeTest, ASecondLogInKeepsTheFirstLogInTime) {
    EXPECT_EQ(GameTime::loginGameSystemTime(), 0);
    GameTime::SetGameSystemTime(1000);
    clock->Advance(100);
    GameTime::SetGameSystemTime(2000);  // a later log-in, e.g. after a restart
    EXPECT_EQ(GameTime::GameSystemTime(), 2000);
    EXPECT_EQ(GameTime::loginGameSystemTime(), 1000);
    EXPECT_EQ(GameTime::GetLoginTime(), GameTime::GetDateTime(1000));
}

TEST_F(GameTimeTest, InvalidValuesAreLoggedAndTolerated) {
    // Before any write at start-up second 0 the clock reads 0.
    EXPECT_EQ(GameTime::GameSystemTime(), 0);
    EXPECT_TRUE(log.Contains("Get game system time is invalid:0"));
    // Cleared so that the check for no "invalid" line below can't match the one logged for the
    // reading of 0.
    log.Clear();
    clock->Advance(3.5);
    EXPECT_EQ(GameTime::GameSystemTime(), 3);
    EXPECT_FALSE(log.Contains("invalid"));

    GameTime::SetGameSystemTime(2);  // offset 2 - 3 = -1
    EXPECT_TRUE(log.Contains("Set game system time is invalid:-1"));
    EXPECT_EQ(GameTime::GameSystemTime(), 2) << "applied all the same";
    EXPECT_FALSE(log.Contains("Get game system time is invalid:"));
    // The offset becomes -5 - 3 = -8 and the reading -8 + 3 = -5. Zero and negative readings are
    // logged, yet still returned unchanged.
    GameTime::SetGameSystemTime(-5);
    EXPECT_EQ(GameTime::GameSystemTime(), -5);
    EXPECT_TRUE(log.Contains("Get game system time is invalid:-5"));

    // The extremes wrap as 32-bit arithmetic instead of overflowing: INT32_MIN - 3 wraps to a
    // positive offset (so no invalid-write line), and reading adds the 3 back.
    log.Clear();
    // INT32_MIN - 3 wraps to 2147483645. Adding the 3 start-up seconds wraps back to INT32_MIN.
    GameTime::SetGameSystemTime(INT32_MIN);
    EXPECT_FALSE(log.Contains("Set game system time is invalid"));
    EXPECT_EQ(GameTime::GameSystemTime(), INT32_MIN);
}

TEST_F(GameTimeTest, DateTimesUseTheLocalZoneOfTheEpoch) {
    // POSIX zone strings count the hours west of UTC, so "JST-9" is nine hours ahead of it.
    TimeZoneScope tokyo("JST-9");
    DateTime epoch = GameTime::GetDateTime(0);
    EXPECT_EQ(epoch.ToString(), "1970-01-01 09:00:00");
    EXPECT_EQ(GameTime::GetDateTime(1700000000).ToString(), "2023-11-15 07:13:20");
    // The list covers both sides of the epoch. INT32_MAX - 40000 leaves more room below the 32-bit
    // limit than the zone's 32400 seconds.
    for (int32_t t : {0, 1, 86399, 1700000000, INT32_MAX - 40000, -3600})
        EXPECT_EQ(GameTime::ConvertDateTimeInt(GameTime::GetDateTime(t)), t) << t;
    EXPECT_EQ(GameTime::ConvertDateTimeInt(DateTime::FromParts(1970, 1, 1, 9)), 0);

    GameTime::SetGameSystemTime(1700000000);
    EXPECT_EQ(GameTime::GetCurrentDateTime(), GameTime::GetDateTime(1700000000));
}

TEST_F(GameTimeTest, TheZoneOffsetIsTheOneAtTheEpochDate) {
    // Central Europe: +1 in winter, +2 in summer. The summer date still gets +1: the offset
    // is the epoch's, which keeps ConvertDateTimeInt the exact inverse.
    TimeZoneScope cet("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(GameTime::GetDateTime(0).ToString(), "1970-01-01 01:00:00");
    // A wall clock there would show 14:00 in July; the expected 13:00 is 12:00 UTC plus the winter
    // hour.
    EXPECT_EQ(GameTime::GetDateTime(1688212800).ToString(), "2023-07-01 13:00:00");  // 12:00 UTC
}

// The zone's offset is remembered between reads: every change of TZ, back to no TZ at all, must
// still show in the next date.
TEST_F(GameTimeTest, EachChangeOfTheZoneShowsInTheNextDate) {
    {
        TimeZoneScope utc("UTC0");
        EXPECT_EQ(GameTime::GetDateTime(0).ToString(), "1970-01-01 00:00:00");
        {
            TimeZoneScope tokyo("JST-9");
            EXPECT_EQ(GameTime::GetDateTime(0).ToString(), "1970-01-01 09:00:00");
        }
        EXPECT_EQ(GameTime::GetDateTime(0).ToString(), "1970-01-01 00:00:00");
        // Set directly and without tzset, so the next date has to notice the changed variable by
        // itself.
        setenv("TZ", "EST5", 1);
        EXPECT_EQ(GameTime::GetDateTime(0).ToString(), "1969-12-31 19:00:00");
    }
    const char* had = std::getenv("TZ");
    // Copied because a later setenv or unsetenv may invalidate the pointer from getenv. The flag
    // below keeps an unset TZ apart from an empty one.
    const std::string kept = had ? had : "";
    const bool named = had != nullptr;
    unsetenv("TZ");
    // Without TZ the result depends on the machine, so it is recorded here and compared later
    // instead of being written out.
    const std::string unnamed = GameTime::GetDateTime(0).ToString();
    {
        TimeZoneScope tokyo("JST-9");
        EXPECT_EQ(GameTime::GetDateTime(0).ToString(), "1970-01-01 09:00:00");
    }
    EXPECT_EQ(GameTime::GetDateTime(0).ToString(), unnamed) << "the system's zone again";
    if (named) setenv("TZ", kept.c_str(), 1);
    tzset();
}

TEST(DateTime, CalendarArithmetic) {
    DateTime d = DateTime::FromParts(2024, 2, 28, 23, 59, 30);
    EXPECT_EQ(d.AddSeconds(30).ToString(), "2024-02-29 00:00:00");
    EXPECT_EQ(d.AddDays(2).ToString(), "2024-03-01 23:59:30");
    // Month 13 carries over into January of the next year.
    EXPECT_EQ(DateTime::FromParts(2023, 13, 1).ToString(), "2024-01-01 00:00:00");
    // 31 + 29 + 1 = 61, as 2024 is a leap year.
    EXPECT_EQ(DateTime::FromParts(2024, 3, 1).DayOfYear(), 61);
    EXPECT_EQ(DateTime::FromParts(2024, 3, 1).DayOfWeek(), 5);  // a Friday
    EXPECT_EQ(DateTime::FromParts(1969, 12, 31, 23).ToString(), "1969-12-31 23:00:00");
    // Days of the week count from Sunday as 0, so this Wednesday is 3, also before the epoch.
    EXPECT_EQ(DateTime::FromParts(1969, 12, 31, 23).DayOfWeek(), 3);
    EXPECT_EQ(d.Date().ToString(), "2024-02-28 00:00:00");
    EXPECT_EQ(DateTime::FromParts(2024, 1, 2) - DateTime::FromParts(2024, 1, 1), 86400);
    EXPECT_LT(DateTime::FromParts(2024, 1, 1), DateTime::FromParts(2024, 1, 2));
    EXPECT_EQ(d.Hour(), 23);
    EXPECT_EQ(d.Minute(), 59);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 28);
}
