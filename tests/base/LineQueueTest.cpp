// The line queue between pool threads and the main thread: past the bound the oldest lines go and
// are counted once; with threads pushing while batches are taken and partly put back (a write that
// failed half-way), every line is used or counted as dropped, once, in each thread's order.
#include "base/LineQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

base::LineQueue::Lines Texts(std::initializer_list<const char*> texts) {
    base::LineQueue::Lines lines;
    for (const char* text : texts) lines.push_back(text);
    return lines;
}

std::vector<std::string> Strings(const base::LineQueue::Lines& lines) {
    std::vector<std::string> strings;
    for (size_t i = 0; i < lines.size(); ++i) strings.emplace_back(lines[i]);
    return strings;
}

std::vector<std::string> Strings(std::initializer_list<const char*> texts) { return {texts.begin(), texts.end()}; }

TEST(LineQueue, PastTheBoundTheOldestGoAndAreCountedOnce) {
    base::LineQueue queue;
    for (const char* text : {"a", "b", "c", "d", "e"}) queue.Push(text, 3);
    base::LineQueue::Batch batch = queue.Take();
    EXPECT_EQ(Strings(batch.lines), Strings({"c", "d", "e"}));
    EXPECT_EQ(batch.dropped, 2u);
    EXPECT_EQ(queue.Take().dropped, 0u) << "the count goes with the batch";

    // Put back before the newer lines; the bound then takes the oldest of the put-back ones.
    queue.Push("f");
    queue.Push("g");
    queue.PutBack(Texts({"d", "e"}), 3);
    EXPECT_EQ(queue.TakeDropped(), 1u);
    EXPECT_EQ(Strings(queue.Take().lines), Strings({"e", "f", "g"}));

    // Lines put back alone, after a take that emptied the queue, are there for the next take.
    EXPECT_TRUE(queue.Take().lines.empty());
    EXPECT_FALSE(queue.Waiting());
    queue.PutBack(Texts({"f", "g"}), 3);
    EXPECT_TRUE(queue.Waiting());
    EXPECT_EQ(Strings(queue.Take().lines), Strings({"f", "g"}));

    // A bound of none keeps nothing; Clear forgets the lines and their count.
    queue.Push("h", 0);
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(queue.Take().dropped, 1u) << "a drop alone is taken too";
    queue.Push("h", 0);
    queue.Push("i");
    queue.Clear();
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(queue.TakeDropped(), 0u);
}

// A run of lines is its text as it goes into a file; a write that took part of it tells the whole
// lines it holds; what was used goes from the front, also once the room behind it is given back.
TEST(LineQueue, ARunsTextAndTheWholeLinesAPartOfItHolds) {
    base::LineQueue::Lines lines = Texts({"ab", "", "c\nd", "efg"});
    EXPECT_EQ(lines.Text(0, 4), "ab\n\nc\nd\nefg\n");
    EXPECT_EQ(lines.Text(1, 3), "\nc\nd\n");
    EXPECT_EQ(lines[2], "c\nd") << "a feed inside a line is part of it";
    const struct {
        size_t from, bytes, whole;
    } cases[] = {{0, 0, 0}, {0, 2, 0}, {0, 3, 1}, {0, 4, 2}, {0, 7, 2}, {0, 8, 3}, {0, 12, 4}, {2, 4, 1}, {3, 3, 0}};
    for (const auto& c : cases) EXPECT_EQ(lines.WholeLines(c.from, c.bytes), c.whole) << c.from << " " << c.bytes;

    lines.EraseFront(1);
    EXPECT_EQ(lines.Text(0, lines.size()), "\nc\nd\nefg\n");
    EXPECT_EQ(lines.WholeLines(0, 1), 1u);
    base::LineQueue::Lines joined = Texts({"x"});
    joined.Append(lines);
    EXPECT_EQ(Strings(joined), Strings({"x", "", "c\nd", "efg"}));
    lines.EraseFront(2);
    EXPECT_EQ(Strings(lines), Strings({"efg"})) << "after the room of the gone lines was given back";
    lines.push_back("h");
    EXPECT_EQ(lines.Text(0, 2), "efg\nh\n");
    EXPECT_EQ(lines.WholeLines(0, 4), 1u);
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
        // Kept from one take to the next, as the consumers keep theirs.
        base::LineQueue::Batch batch;
        auto use = [&](std::string_view text) {
            const std::string line(text);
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
            queue.Take(batch);
            EXPECT_LE(batch.lines.size(), bound);
            dropped += batch.dropped;
            // Every other batch is used only in half, as when a write fails half-way.
            const size_t usedNow = last || ++batches % 2 == 0 ? batch.lines.size() : batch.lines.size() / 2;
            for (size_t i = 0; i < usedNow; ++i) use(batch.lines[i]);
            batch.lines.EraseFront(usedNow);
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
