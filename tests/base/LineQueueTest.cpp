// The line queue between pool threads and the main thread: past the bound the oldest lines go and
// are counted once; with threads pushing while batches are taken and partly put back (a write that
// failed half-way), every line is used or counted as dropped, once, in each thread's order.
#include "base/LineQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

base::LineQueue::Lines Texts(std::initializer_list<const char*> texts) { return {texts.begin(), texts.end()}; }

TEST(LineQueue, PastTheBoundTheOldestGoAndAreCountedOnce) {
    base::LineQueue queue;
    for (const char* text : {"a", "b", "c", "d", "e"}) queue.Push(text, 3);
    base::LineQueue::Batch batch = queue.Take();
    EXPECT_EQ(batch.lines, Texts({"c", "d", "e"}));
    EXPECT_EQ(batch.dropped, 2u);
    EXPECT_EQ(queue.Take().dropped, 0u) << "the count goes with the batch";

    // Put back before the newer lines; the bound then takes the oldest of the put-back ones.
    queue.Push("f");
    queue.Push("g");
    queue.PutBack(Texts({"d", "e"}), 3);
    EXPECT_EQ(queue.TakeDropped(), 1u);
    EXPECT_EQ(queue.Take().lines, Texts({"e", "f", "g"}));

    // A bound of none keeps nothing; Clear forgets the lines and their count.
    queue.Push("h", 0);
    EXPECT_EQ(queue.Size(), 0u);
    queue.Push("i");
    queue.Clear();
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(queue.TakeDropped(), 0u);
}

// Four pool threads push while this thread takes batches, uses part of each and puts the rest
// back; unbounded nothing may go, bounded every line is used or counted, never both.
TEST(LineQueue, PoolThreadsPushingWhileBatchesAreTakenLoseAndRepeatNoLine) {
    constexpr int kThreads = 4;
    constexpr int kLines = 3000;
    for (const size_t bound : {base::LineQueue::kUnbounded, size_t{64}}) {
        SCOPED_TRACE(bound);
        base::LineQueue queue;
        std::atomic<int> running = kThreads;
        std::vector<std::thread> pushers;
        for (int t = 0; t < kThreads; ++t)
            pushers.emplace_back([&, t] {
                for (int i = 0; i < kLines; ++i)
                    queue.Push("thread " + std::to_string(t) + " line " + std::to_string(i), bound);
                --running;
            });
        std::vector<int> next(kThreads, 0);
        size_t used = 0, dropped = 0, batches = 0;
        bool ordered = true;
        auto use = [&](const std::string& line) {
            int t = 0, i = 0;
            if (std::sscanf(line.c_str(), "thread %d line %d", &t, &i) != 2 || t < 0 || t >= kThreads) {
                ordered = false;
                return;
            }
            // Dropped lines leave gaps; a repeat or a swap goes backwards.
            ordered = ordered && i >= next[static_cast<size_t>(t)];
            next[static_cast<size_t>(t)] = i + 1;
            ++used;
        };
        for (bool last = false; !last;) {
            last = running == 0;
            base::LineQueue::Batch batch = queue.Take();
            EXPECT_LE(batch.lines.size(), bound);
            dropped += batch.dropped;
            // Every other batch is used only in half, as when a write fails half-way.
            const size_t usedNow = last || ++batches % 2 == 0 ? batch.lines.size() : batch.lines.size() / 2;
            for (size_t i = 0; i < usedNow; ++i) use(batch.lines[i]);
            batch.lines.erase(batch.lines.begin(), batch.lines.begin() + static_cast<std::ptrdiff_t>(usedNow));
            queue.PutBack(std::move(batch.lines), bound);
        }
        for (std::thread& p : pushers) p.join();
        dropped += queue.TakeDropped();
        EXPECT_EQ(queue.Size(), 0u);
        EXPECT_TRUE(ordered);
        EXPECT_EQ(used + dropped, static_cast<size_t>(kThreads * kLines));
        if (bound == base::LineQueue::kUnbounded) {
            EXPECT_EQ(dropped, 0u);
        }
    }
}

}  // namespace
