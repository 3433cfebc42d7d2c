#pragma once
// Runs with the given POSIX time zone ("CST-8" is UTC+8), then puts the old one back.
#include <cstdlib>
#include <ctime>
#include <string>

namespace testsupport {

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZoneScope() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::string m_old;
    bool m_had = false;
};

}  // namespace testsupport
