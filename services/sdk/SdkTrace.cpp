#include "services/sdk/SdkTrace.h"

#include <atomic>

namespace {

// The recorder installed last; nullptr: the lines are written nowhere.
std::atomic<SdkTrace*> g_recorder{nullptr};

}  // namespace

SdkTrace::SdkTrace() : m_previous(g_recorder.exchange(this)) {}

SdkTrace::~SdkTrace() {
    SdkTrace* self = this;
    // Only the recorder installed last puts the one before it back.
    g_recorder.compare_exchange_strong(self, m_previous);
}

void SdkTrace::Add(std::string line) {
    SdkTrace* recorder = g_recorder.load();
    if (!recorder) return;
    std::lock_guard guard(recorder->m_lock);
    recorder->m_lines.push_back(std::move(line));
}

std::vector<std::string> SdkTrace::Lines() const {
    std::lock_guard guard(m_lock);
    return m_lines;
}

void SdkTrace::Clear() {
    std::lock_guard guard(m_lock);
    m_lines.clear();
}
