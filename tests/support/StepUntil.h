#pragma once
// Waits of the tests on what other threads deliver (web workers, sockets, pools): within a deadline
// of real time, never a number of frames, which a busy machine can outlast.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Runs step() about every millisecond until done() (checked after each step) or the time is up;
// returns whether done() came. The step stands for a frame: a connection's update, a whole engine
// frame or the panel kit's.
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace testsupport
