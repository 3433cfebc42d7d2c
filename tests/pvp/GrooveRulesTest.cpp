// The PvP chest grooves.
#include <gtest/gtest.h>

#include "pvp/GrooveRules.h"

namespace {

using namespace pvp;

SprotoType::player::Personal WithGrooves(std::initializer_list<int64_t> statuses) {
    SprotoType::player::Personal p;
    int64_t idx = 1;
    for (int64_t s : statuses) {
        auto g = std::make_shared<SprotoType::player::PvpChestGroove>();
        g->idx(idx++);
        g->status(s);
        p.mutable_pvp_chest_groove().push_back(g);
    }
    return p;
}

std::vector<int64_t> Statuses(const base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>& t) {
    std::vector<int64_t> out;
    for (int64_t idx = 1; idx <= static_cast<int64_t>(t.size()); ++idx) {
        out.push_back(t.at(idx)->status());
    }
    return out;
}

TEST(GrooveRules, ChestGroovesChangeByTheirRules) {
    SprotoType::player::Personal personal = WithGrooves({1, 1, 0, 2});
    auto grooves = LoadGrooves(personal);
    EXPECT_EQ(GrooveBoxesShown(grooves), 3);
    EXPECT_TRUE(GrooveRedPoint(grooves));
    EXPECT_EQ(TakeChestOnWin(grooves), personal.pvp_chest_groove()[2]) << "the groove it took";
    EXPECT_EQ(Statuses(grooves), (std::vector<int64_t>{1, 1, 1, 2}));
    EXPECT_EQ(personal.pvp_chest_groove()[2]->status(), 1);  // the record's own groove
    EXPECT_FALSE(GrooveRedPoint(grooves));
    EXPECT_EQ(GrooveBoxesShown(grooves), 3);
    EXPECT_EQ(TakeChestOnWin(grooves), nullptr);  // no open groove: unchanged
    EXPECT_EQ(Statuses(grooves), (std::vector<int64_t>{1, 1, 1, 2}));

    EXPECT_TRUE(OpenLockedGroove(grooves));
    EXPECT_EQ(Statuses(grooves), (std::vector<int64_t>{1, 1, 1, 0}));
    EXPECT_FALSE(OpenLockedGroove(grooves));

    SprotoType::player::Personal five = WithGrooves({0, 0, 2, 2, 2});
    auto card = LoadGrooves(five);
    OpenMonthlyCardGrooves(card, 3, 5);  // grooves 4 to 8, no further than 5
    EXPECT_EQ(Statuses(card), (std::vector<int64_t>{0, 0, 2, 0, 0}));

    auto reply = WithGrooves({0, 0, 0, 0, 0, 2});
    ApplyServerGrooves(card, reply.pvp_chest_groove());
    EXPECT_EQ(Statuses(card), (std::vector<int64_t>{0, 0, 0, 0, 0, 2}));

    SprotoType::player::Personal none;  // a new player without grooves
    auto empty = LoadGrooves(none);
    EXPECT_EQ(TakeChestOnWin(empty), nullptr);
    EXPECT_EQ(GrooveBoxesShown(empty), 0);
}

}  // namespace
