#pragma once
// The client's --timeout for the start-up, kept by a thread of its own: a main thread stuck where
// nothing returns to the frame loop (a script, a reader) cannot hold it back. At the deadline,
// unless the start-up finished first, it writes the line naming the stage the start-up stopped at
// and that stage's last failure line of the log, runs the clean-up and ends the process with exit
// code 1. A failure line is an error or a warning, or a "Loading error" line (which the client logs
// at the plain level where a download or a version check fails and is tried again).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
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
    // A failure line of the log (any thread): it counts for the stage the machine is in.
    void ErrorLine(std::string_view line);
    // Whether a log line of this level and text is a failure line.
    static bool IsFailureLine(bool errorOrWarning, std::string_view text);
    // The start-up has ended (or is given up by the caller): the thread ends without a word.
    void Finish();
    // "the start-up did not end within S s: it stopped at stage N Name (R restarts); last error
    // line: ..." (the line escaped; "none" without one). A restart's stage counts when no later
    // run got further. The line is the last one of that stage, else the last one of any.
    std::string Report() const;
    // The same for a start-up that cannot go on, without waiting out the limit: "the start-up
    // failed: it stopped at stage N Name, CAUSE; last error line: ...".
    std::string FailureReport(std::string_view cause) const;

private:
    void Watch();
    // The reported stage and its line; the caller holds m_mutex.
    LoadingStage ReportedStage() const;
    std::string LineOf(LoadingStage stage) const;

    const std::chrono::seconds m_timeout;
    const std::function<void()> m_cleanUp;
    mutable std::mutex m_mutex;  // everything below, held only briefly
    std::condition_variable m_wake;
    bool m_finished = false;
    LoadingStage m_current = LoadingStage::Begin;
    LoadingStage m_gaveUpAt = LoadingStage::Begin;
    int m_restarts = 0;
    std::string m_lastError;
    std::map<LoadingStage, std::string> m_stageErrors;
    std::thread m_thread;  // last: started once the rest is in place
};
