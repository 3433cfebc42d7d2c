#pragma once
// The client's --timeout for the start-up, kept by a thread of its own: a main thread stuck where
// nothing returns to the frame loop (a script, a reader) cannot hold it back. At the deadline,
// unless the start-up finished first, it writes the line naming the stage the start-up stopped at
// and the last error line of the log, runs the clean-up and ends the process with exit code 1.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "core/LoadingStage.h"

class StartupWatchdog {
public:
    StartupWatchdog(std::chrono::seconds timeout, std::function<void()> cleanUp);
    ~StartupWatchdog();
    StartupWatchdog(const StartupWatchdog&) = delete;
    StartupWatchdog& operator=(const StartupWatchdog&) = delete;

    // The stage machine entered a stage (a Begin after others is a restart).
    void StageEntered(LoadingStage stage);
    // An error line of the log (any thread).
    void ErrorLine(std::string_view line);
    // The start-up has ended (or is given up by the caller): the thread ends without a word.
    void Finish();
    // "the start-up did not end within S s: it stopped at stage N Name (R restarts); last error
    // line: ..." (the line escaped; "none" without one). A restart's stage counts when no later
    // run got further.
    std::string Report() const;

private:
    void Watch();

    const std::chrono::seconds m_timeout;
    const std::function<void()> m_cleanUp;
    mutable std::mutex m_mutex;  // everything below, held only briefly
    std::condition_variable m_wake;
    bool m_finished = false;
    LoadingStage m_current = LoadingStage::Begin;
    LoadingStage m_gaveUpAt = LoadingStage::Begin;
    int m_restarts = 0;
    std::string m_lastError;
    std::thread m_thread;  // last: started once the rest is in place
};
