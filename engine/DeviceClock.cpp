/*
 * Now() gives system time unless an override is set; each Fix saves the previous override and
 * restores it, so they end in reverse order.
 */
#include "engine/DeviceClock.h"

namespace engine {

std::optional<DeviceClock::TimePoint>& DeviceClock::Fixed() {
    static std::optional<TimePoint> fixed;
    return fixed;
}

DeviceClock::TimePoint DeviceClock::Now() {
    const auto& fixed = Fixed();
    return fixed ? *fixed : std::chrono::system_clock::now();
}

DeviceClock::Fix::Fix(TimePoint now) : m_previous(Fixed()) { Fixed() = now; }
DeviceClock::Fix::~Fix() { Fixed() = m_previous; }

}  // namespace engine
