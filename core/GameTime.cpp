#include "core/GameTime.h"

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Wrap32.h"
#include "engine/Time.h"

namespace {

// Clock sums and differences are signed 32-bit and wrap around on overflow, neither saturating nor
// failing (base::WrapAdd and WrapSub compute them on unsigned values).
using base::WrapAdd;
using base::WrapSub;

// Offset of the local time zone from UTC at 1970-01-01, in seconds.
int64_t LocalOffsetAtEpoch() {
    tzset();
    std::time_t epoch = 0;
    std::tm local{};
    if (!localtime_r(&epoch, &local)) return 0;
    return local.tm_gmtoff;
}

}  // namespace

int32_t GameTime::WholeSecondsSinceStartup() {
    double s = engine::Time::realtimeSinceStartup();
    if (!(s > 0)) return 0;
    if (s >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(s);  // truncated toward zero
}

int32_t GameTime::GameSystemTime() {
    int32_t value = WrapAdd(msGameSystemTime, WholeSecondsSinceStartup());
    if (value < 1) base::LogWarning("Get game system time is invalid:" + std::to_string(value));
    return value;
}

void GameTime::SetGameSystemTime(int32_t value) {
    base::LogInfo("<color=yellow>SetSystemTime:" + std::to_string(value) + "</color>");
    int32_t difference = WrapSub(value, WholeSecondsSinceStartup());
    if (difference <= 0) base::LogWarning("Set game system time is invalid:" + std::to_string(difference));
    base::LogInfo("gameTime:" + std::to_string(value) + "---" +
                  base::ToText(static_cast<float>(engine::Time::realtimeSinceStartup())));
    msGameSystemTime = WrapSub(value, WholeSecondsSinceStartup());
    if (s_loginGameSystemTime == 0) s_loginGameSystemTime = value;
}

bool GameTime::AdvanceGameSystemTime(int32_t timestamp) {
    if (timestamp <= GameSystemTime()) return false;
    SetGameSystemTime(timestamp);
    return true;
}

DateTime GameTime::GetDateTime(int32_t unixSeconds) {
    // The zone's offset is worked out again only when TZ names another zone, which is when the C
    // library itself reads the zone's rules again: the client log dates its lines every frame.
    struct Zone {
        bool known = false;
        bool named = false;
        std::string name;
        int64_t offset = 0;
    };
    thread_local Zone zone;
    const char* tz = std::getenv("TZ");
    if (!zone.known || zone.named != (tz != nullptr) || (tz && zone.name != tz)) {
        zone.offset = LocalOffsetAtEpoch();
        zone.named = tz != nullptr;
        zone.name = tz ? tz : "";
        zone.known = true;
    }
    return DateTime::FromSeconds(zone.offset + unixSeconds);
}

int32_t GameTime::ConvertDateTimeInt(const DateTime& time) {
    int64_t seconds = time.Seconds() - LocalOffsetAtEpoch();
    if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (seconds < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(seconds);
}

void GameTime::Reset() {
    msGameSystemTime = 0;
    s_loginGameSystemTime = 0;
}
