#pragma once
// Lines of text handed from any thread to one consumer: any thread pushes, the consumer (the main
// thread, once a frame) takes everything queued so far in one batch and puts back, in front of
// what came meanwhile, the lines it could not use, so that none is lost, repeated or reordered.
//
// The bound is given with each call (the owner's setting, which may change between calls): past
// it the oldest lines go, and the queue counts them until the consumer asks, so that it can say
// in one line how many were lost.
//
// The lines stand end to end in one text, each followed by a line feed, and a batch trades its
// text with the queue's: a consumer that keeps its batch from frame to frame takes, pushes reuse
// the room, and neither allocates per line; a run of lines is written as it stands. Taking from
// an empty queue allocates nothing and, when nothing was added since the last take, takes no lock:
// the consumer asks every frame, and mostly there is nothing.
#include <atomic>
#include <cstddef>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class LineQueue {
public:
    static constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();

    // Lines in order, each followed by a line feed in one text.
    class Lines {
    public:
        size_t size() const { return m_ends.size() - m_first; }
        bool empty() const { return size() == 0; }
        // The line without its feed.
        std::string_view operator[](size_t i) const {
            const size_t begin = Begin(i);
            return std::string_view(m_text).substr(begin, m_ends[m_first + i] - 1 - begin);
        }
        // Lines [from, to) with their feeds, as they go into a file.
        std::string_view Text(size_t from, size_t to) const {
            const size_t begin = Begin(from);
            return std::string_view(m_text).substr(begin, (to > from ? m_ends[m_first + to - 1] : begin) - begin);
        }
        // How many whole lines, from `from` on, the first `bytes` of Text(from, ...) hold.
        size_t WholeLines(size_t from, size_t bytes) const;
        void push_back(std::string_view line);
        // Drops the first `count` lines.
        void EraseFront(size_t count);
        // Appends `other`'s lines after these.
        void Append(const Lines& other);
        // Empty, keeping the room.
        void clear();

    private:
        size_t Begin(size_t i) const { return m_first + i == 0 ? 0 : m_ends[m_first + i - 1]; }

        std::string m_text;
        // The offset just past each line's feed; the lines before m_first are gone.
        std::vector<size_t> m_ends;
        size_t m_first = 0;
    };

    struct Batch {
        Lines lines;         // in order of arrival
        size_t dropped = 0;  // dropped since the count was last taken
    };

    // Any thread: appends the line; past `bound` lines the oldest go.
    void Push(std::string_view line, size_t bound = kUnbounded);
    // Everything queued and the drop count, both emptied; `into`'s earlier lines go, its room
    // passes to the queue.
    void Take(Batch& into);
    Batch Take();
    // Lines of a taken batch go back before those pushed since; past `bound` the oldest go. `lines`
    // is left empty.
    void PutBack(Lines&& lines, size_t bound);
    // The drop count alone, emptied.
    size_t TakeDropped();
    size_t Size() const;
    // Whether lines or a drop count may wait, without the lock: false when nothing was added since
    // a take emptied the queue (a consumer may then skip its own work around the take).
    bool Waiting() const { return m_waiting.load(std::memory_order_acquire); }
    // The lines and the drop count.
    void Clear();

private:
    // Under the lock.
    void KeepWithin(size_t bound);

    mutable std::mutex m_lock;
    Lines m_lines;
    size_t m_dropped = 0;
    // Lines or a drop count may wait: set under the lock by whatever adds them, cleared by the
    // take that empties the queue, read by a take without the lock.
    std::atomic<bool> m_waiting{false};
};

}  // namespace base
