#pragma once
// Tests stand in for the frame loop: they run the main-thread queue until what they wait for is
// there.
#include <chrono>
#include <functional>

namespace testsupport {

// Runs engine::MainThreadQueue::RunPending() every millisecond or so until done() is true (checked
// after each run) or the time is up; returns done().
bool RunMainThreadUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testsupport
