// The timed tips of the notice manager.
#include <gtest/gtest.h>

#include "pvp/NoticeRules.h"
#include "tests/pvp/PvpTestNames.h"

namespace {

using namespace pvp;
using pvptest::sp;

std::shared_ptr<sp::Tips> Tip(int64_t id, int64_t start, int64_t end) {
    auto t = std::make_shared<sp::Tips>();
    t->id(id);
    t->tip_content("maintenance " + std::to_string(id));
    t->StartTime(start);
    t->EndTime(end);
    return t;
}

TEST(NoticeRules, TipsAreWalkedFromTheLast) {
    TipsBoard board;
    board.OnPush({Tip(1, 100, 200), Tip(2, 300, 400)}, true);
    EXPECT_EQ(board.Tick(100), nullptr);  // start equal to now: not yet
    EXPECT_EQ(board.Tick(101)->id(), 1);
    EXPECT_EQ(board.Tick(200)->id(), 1);  // end equal to now: still shown
    EXPECT_FALSE(TipsBoard::PanelCloses(*Tip(1, 100, 200), 200));
    EXPECT_TRUE(TipsBoard::PanelCloses(*Tip(1, 100, 200), 201));
    EXPECT_EQ(board.Tick(201), nullptr);  // tip 1 removed this frame
    EXPECT_EQ(board.Held().size(), 1u);
    EXPECT_EQ(board.Tick(301)->id(), 2);
    board.OnPush({}, false);  // a push without tips keeps them
    EXPECT_EQ(board.Held().size(), 1u);
    board.OnPush({}, true);
    EXPECT_TRUE(board.Held().empty());
}

}  // namespace
