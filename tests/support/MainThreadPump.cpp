/*
 * Drains the main-thread queue on the calling thread, between checks of a condition.
 */
#include "support/MainThreadPump.h"

#include <thread>

#include "engine/MainThreadQueue.h"

namespace testsupport {

bool RunMainThreadUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        engine::MainThreadQueue::RunPending();
        // Checked before the deadline, so even a zero timeout gets one drain and one check.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testsupport
