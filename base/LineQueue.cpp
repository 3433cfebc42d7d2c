#include "base/LineQueue.h"

#include <iterator>
#include <utility>

namespace base {

void LineQueue::Push(std::string_view line, size_t bound) {
    std::lock_guard lock(m_lock);
    m_lines.emplace_back(line);
    KeepWithin(bound);
}

LineQueue::Batch LineQueue::Take() {
    Batch batch;
    std::lock_guard lock(m_lock);
    batch.dropped = std::exchange(m_dropped, 0);
    if (m_lines.empty()) return batch;
    batch.lines.assign(std::make_move_iterator(m_lines.begin()), std::make_move_iterator(m_lines.end()));
    // Cleared, not swapped for a new one: the queue keeps its first block for the next pushes.
    m_lines.clear();
    return batch;
}

void LineQueue::PutBack(Lines lines, size_t bound) {
    if (lines.empty()) return;
    std::lock_guard lock(m_lock);
    m_lines.insert(m_lines.begin(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    KeepWithin(bound);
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
}

void LineQueue::KeepWithin(size_t bound) {
    if (m_lines.size() <= bound) return;
    const size_t drop = m_lines.size() - bound;
    m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(drop));
    m_dropped += drop;
}

}  // namespace base
