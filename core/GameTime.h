#pragma once
// The client's only clock for game rules: the server's time in whole Unix seconds, kept as an
// offset from the engine's monotonic seconds since start-up (which keep running in the
// background). The device's wall clock is never read. The state lives for the whole process;
// a client restart keeps it.
#include <cstdint>

#include "core/DateTime.h"

class GameTime {
public:
    // Offset + whole seconds since start-up. A result below 1 is logged as invalid and returned.
    static int32_t GameSystemTime();
    // Sets the clock to a server time (the log-in reply does this unconditionally). A value that
    // leaves an offset of 0 or less is logged as invalid and applied all the same.
    static void SetGameSystemTime(int32_t value);
    // For received frame headers: sets the clock only when the timestamp is strictly newer than
    // GameSystemTime, so that ordinary traffic only moves it forward. True when it was set.
    static bool AdvanceGameSystemTime(int32_t timestamp);
    // The first server time set in this process (the log-in time); 0 before any.
    static int32_t loginGameSystemTime() { return s_loginGameSystemTime; }

    // The Unix epoch in the device's local time zone (with the zone's offset at the epoch date),
    // plus the seconds.
    static DateTime GetDateTime(int32_t unixSeconds);
    static DateTime GetCurrentDateTime() { return GetDateTime(GameSystemTime()); }
    static DateTime GetLoginTime() { return GetDateTime(loginGameSystemTime()); }
    // The inverse of GetDateTime: whole seconds from the local epoch to the date-time (held to
    // the signed 32-bit range).
    static int32_t ConvertDateTimeInt(const DateTime& time);

    // Back to the state of a fresh process (tests and tools).
    static void Reset();

private:
    static int32_t WholeSecondsSinceStartup();

    static inline int32_t msGameSystemTime = 0;
    static inline int32_t s_loginGameSystemTime = 0;
};
