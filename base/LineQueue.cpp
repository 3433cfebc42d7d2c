#include "base/LineQueue.h"

#include <algorithm>
#include <utility>

namespace base {

size_t LineQueue::Lines::WholeLines(size_t from, size_t bytes) const {
    const size_t limit = Begin(from) + bytes;
    size_t count = 0;
    while (from + count < size() && m_ends[m_first + from + count] <= limit) ++count;
    return count;
}

void LineQueue::Lines::push_back(std::string_view line) {
    m_text.append(line);
    m_text.push_back('\n');
    m_ends.push_back(m_text.size());
}

void LineQueue::Lines::EraseFront(size_t count) {
    m_first += std::min(count, size());
    if (m_first == m_ends.size()) return clear();
    // The gone lines' room is given back once they are the larger part, so that dropping the
    // oldest one at a time stays cheap.
    if (m_first * 2 < m_ends.size()) return;
    const size_t gone = m_ends[m_first - 1];
    m_text.erase(0, gone);
    m_ends.erase(m_ends.begin(), m_ends.begin() + static_cast<std::ptrdiff_t>(m_first));
    for (size_t& end : m_ends) end -= gone;
    m_first = 0;
}

void LineQueue::Lines::Append(const Lines& other) {
    if (other.empty()) return;
    const size_t from = other.Begin(0);
    const size_t shift = m_text.size();
    m_text.append(other.Text(0, other.size()));
    m_ends.reserve(m_ends.size() + other.size());
    for (size_t i = other.m_first; i < other.m_ends.size(); ++i) m_ends.push_back(other.m_ends[i] - from + shift);
}

void LineQueue::Lines::clear() {
    m_text.clear();
    m_ends.clear();
    m_first = 0;
}

void LineQueue::Push(std::string_view line, size_t bound) {
    std::lock_guard lock(m_lock);
    m_lines.push_back(line);
    KeepWithin(bound);
    m_waiting.store(true, std::memory_order_release);
}

void LineQueue::Take(Batch& into) {
    into.lines.clear();
    // Nothing was added since the last take: the lock is not needed to find the queue empty. A
    // push that comes meanwhile is taken next time, as when it comes just after the take.
    if (!Waiting()) {
        into.dropped = 0;
        return;
    }
    std::lock_guard lock(m_lock);
    into.dropped = std::exchange(m_dropped, 0);
    if (!m_lines.empty()) std::swap(into.lines, m_lines);
    m_waiting.store(false, std::memory_order_relaxed);
}

LineQueue::Batch LineQueue::Take() {
    Batch batch;
    Take(batch);
    return batch;
}

void LineQueue::PutBack(Lines&& lines, size_t bound) {
    if (lines.empty()) return;
    std::lock_guard lock(m_lock);
    lines.Append(m_lines);
    std::swap(lines, m_lines);
    lines.clear();
    KeepWithin(bound);
    m_waiting.store(true, std::memory_order_release);
}

size_t LineQueue::TakeDropped() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_dropped, 0);
}

size_t LineQueue::Size() const {
    std::lock_guard lock(m_lock);
    return m_lines.size();
}

void LineQueue::Clear() {
    std::lock_guard lock(m_lock);
    m_lines.clear();
    m_dropped = 0;
    m_waiting.store(false, std::memory_order_relaxed);
}

void LineQueue::KeepWithin(size_t bound) {
    if (m_lines.size() <= bound) return;
    const size_t drop = m_lines.size() - bound;
    m_lines.EraseFront(drop);
    m_dropped += drop;
}

}  // namespace base
