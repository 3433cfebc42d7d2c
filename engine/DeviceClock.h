#pragma once
// The device's wall clock: the local date and time the phone shows, which an outside SDK's
// expiry times are compared with. The game clock (the server's time) is another thing; only the
// bridges that hold such expiry times read this one. Tests fix it for a scope.
#include <chrono>
#include <optional>

namespace engine {

class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The system clock, or the moment a test fixed.
    static TimePoint Now();

    // Fixes Now() for this object's life; fixings nest.
    class Fix {
    public:
        explicit Fix(TimePoint now);
        ~Fix();
        Fix(const Fix&) = delete;
        Fix& operator=(const Fix&) = delete;

    private:
        std::optional<TimePoint> m_previous;
    };

private:
    static std::optional<TimePoint>& Fixed();
};

}  // namespace engine
