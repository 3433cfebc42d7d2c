// The battle debug log's line kinds, written to a file kept in memory, and its Stop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Fix64.h"
#include "base/Log.h"
#include "battle/sim/core/BattleLog.h"

namespace {

// Writes through pointers to the test's own variables, because the log takes ownership of the file
// and the results are still needed after Stop.
struct MemoryFile : BattleLogFile {
    std::vector<std::string>* lines;
    int* closes;
    MemoryFile(std::vector<std::string>* l, int* c) : lines(l), closes(c) {}
    void WriteLine(std::string_view line) override { lines->emplace_back(line); }
    void Close() override { ++*closes; }
};

TEST(BattleLog, LineKindsCarryTheFrameAndStopClosesOnce) {
    int32_t frame = 7;
    // The log asks for the frame on each line, so the later change to 8 shows up without telling
    // the log.
    BattleLog log([&] { return frame; });
    log.LogFile(true);  // nothing without a file
    std::vector<std::string> lines;
    int closes = 0;
    log.OpenFile(std::make_unique<MemoryFile>(&lines, &closes));
    log.DebugOn = true;
    log.LogFile(true);
    log.LogFile(false);
    log.LogFile(1.0f / 3.0f);
    log.LogFile(uint32_t{4000000000u});
    log.LogFile(int64_t{-5});
    log.LogFile(0.1);
    // 6144 / 4096 = 1.5.
    log.LogFile(Fix64::FromRaw(6144));
    log.LogFile("spawn {0}");  // a value line: no formatting
    frame = 8;
    log.LogFile("spawnTower{0} at {1}", 101, 3);
    log.LogFileUnit(12, "enter {0}", "idle");
    // The prefix differs by kind: "7 :" for values, "8: " for formatted text, "8 : u12" for units.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"7 :True", "7 :False", "7 :0.3333333", "7 :4000000000", "7 :-5", "7 :0.1",
                                        "7 :1.5", "7 :spawn {0}", "8: spawnTower101 at 3", "8 : u12 enter idle"}));
    // Must exist before Stop to catch its message.
    base::LogCapture engineLog;
    log.Stop();
    log.Stop();
    log.LogFile("after");
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(log.DebugOn);
    // Still the ten lines from before: "after" was dropped.
    EXPECT_EQ(lines.size(), 10u);
    EXPECT_TRUE(engineLog.Contains("battle Log stop++++++++++++++++"));
}

}  // namespace
