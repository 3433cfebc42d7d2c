/*
 * Times the start-up on a thread that sleeps until Finish wakes it or the limit passes. Stages and
 * error lines are stored under one mutex, and the reports are built from them under the same
 * mutex. The destructor finishes and joins, so the thread does not outlive the members it reads.
 */
#include "app/Watchdog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/TextEscape.h"

StartupWatchdog::StartupWatchdog(std::chrono::seconds timeout, std::function<void()> cleanUp)
    : m_timeout(timeout), m_cleanUp(std::move(cleanUp)), m_thread([this] { Watch(); }) {}

StartupWatchdog::~StartupWatchdog() {
    Finish();
    if (m_thread.joinable()) m_thread.join();
}

void StartupWatchdog::StageEntered(LoadingStage stage) {
    std::lock_guard lock(m_mutex);
    // The first Begin is no restart, as m_current starts at Begin. A later restart overwrites the
    // stage kept from an earlier one.
    if (stage == LoadingStage::Begin && m_current != LoadingStage::Begin) {
        m_gaveUpAt = m_current;
        ++m_restarts;
    }
    m_current = stage;
}

void StartupWatchdog::ErrorLine(std::string_view line) {
    std::lock_guard lock(m_mutex);
    m_lastError.assign(line);
    m_stageErrors[m_current].assign(line);
}

bool StartupWatchdog::IsFailureLine(bool errorOrWarning, std::string_view text) {
    return errorOrWarning || text.starts_with("Loading error");
}

void StartupWatchdog::Finish() {
    {
        // Set under the mutex, so the change cannot slip in between Watch's check and its sleep
        // and be missed.
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_wake.notify_all();
}

// The later stage in enum order wins: given up at 7 and now at 3 reports 7.
LoadingStage StartupWatchdog::ReportedStage() const { return std::max(m_current, m_gaveUpAt); }

std::string StartupWatchdog::LineOf(LoadingStage stage) const {
    const auto own = m_stageErrors.find(stage);
    const std::string& line = own != m_stageErrors.end() ? own->second : m_lastError;
    return line.empty() ? std::string("none") : base::EscapeText(line);
}

std::string StartupWatchdog::Report() const {
    std::lock_guard lock(m_mutex);
    const LoadingStage stage = ReportedStage();
    return "the start-up did not end within " + std::to_string(m_timeout.count()) + " s: it stopped at stage " +
           std::to_string(static_cast<int>(stage)) + " " + std::string(LoadingStageName(stage)) + " (" +
           std::to_string(m_restarts) + " restarts); last error line: " + LineOf(stage);
}

std::string StartupWatchdog::FailureReport(std::string_view cause) const {
    std::lock_guard lock(m_mutex);
    const LoadingStage stage = ReportedStage();
    return "the start-up failed: it stopped at stage " + std::to_string(static_cast<int>(stage)) + " " +
           std::string(LoadingStageName(stage)) + ", " + std::string(cause) + "; last error line: " + LineOf(stage);
}

void StartupWatchdog::Watch() {
    {
        std::unique_lock lock(m_mutex);
        // The condition also covers a Finish that came before the wait began.
        if (m_wake.wait_for(lock, m_timeout, [this] { return m_finished; })) return;
    }
    // The lock is released by now; Report takes the same mutex and would otherwise block forever.
    std::fprintf(stderr, "client: %s\n", Report().c_str());
    // _Exit need not flush the streams and runs no destructors, hence the flushes and the clean-up
    // call here.
    std::fflush(stdout);
    std::fflush(stderr);
    if (m_cleanUp) m_cleanUp();
    // The main thread may be anywhere: nothing of the program's own is torn down.
    std::_Exit(1);
}
