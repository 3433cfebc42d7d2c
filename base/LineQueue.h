#pragma once
// Lines of text handed from any thread to one consumer: any thread pushes, the consumer (the main
// thread, once a frame) takes everything queued so far in one batch and puts back, in front of
// what came meanwhile, the lines it could not use, so that none is lost, repeated or reordered.
//
// The bound is given with each call (the owner's setting, which may change between calls): past
// it the oldest lines go, and the queue counts them until the consumer asks, so that it can say
// in one line how many were lost.
//
// Taking from an empty queue allocates nothing: the consumer asks every frame, and mostly there
// is nothing.
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class LineQueue {
public:
    static constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();

    using Lines = std::vector<std::string>;

    struct Batch {
        Lines lines;         // in order of arrival
        size_t dropped = 0;  // dropped since the count was last taken
    };

    // Any thread: appends the line; past `bound` lines the oldest go.
    void Push(std::string_view line, size_t bound = kUnbounded);
    // Everything queued and the drop count, both emptied.
    Batch Take();
    // Lines of a taken batch go back before those pushed since; past `bound` the oldest go.
    void PutBack(Lines lines, size_t bound);
    // The drop count alone, emptied.
    size_t TakeDropped();
    size_t Size() const;
    // The lines and the drop count.
    void Clear();

private:
    // Under the lock.
    void KeepWithin(size_t bound);

    mutable std::mutex m_lock;
    std::deque<std::string> m_lines;
    size_t m_dropped = 0;
};

}  // namespace base
