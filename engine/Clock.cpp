/*
 * Times are offsets from the moment of construction, so SleepUntil adds them to m_start to get an
 * absolute deadline; one already past does not wait.
 */
#include "engine/Clock.h"

#include <thread>

namespace engine {

SteadyClock::SteadyClock() : m_start(std::chrono::steady_clock::now()) {}

double SteadyClock::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void SteadyClock::SleepUntil(double seconds) {
    auto target = m_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(seconds));
    std::this_thread::sleep_until(target);
}

}  // namespace engine
