// The screen as text in a battle: the battle screen's panel and, under it, the field with the
// side's own frame, gold, life, wave and units by kind.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "app/CampaignBattleRoad.h"
#include "app/PlayScreen.h"
#include "battle/sim/battle/Battle.h"
#include "support/screens/ScreenKit.h"
#include "tests/app/CampaignBattleSteps.h"

namespace {

// Compares the printed screen with the live Battle it describes. The kit boots and starts a
// campaign battle, the road is stepped past frame 60, and the text is then read once. Nothing
// steps between that reading and the comparisons, so frame and gold must agree exactly.
TEST(PlayScreen, ABattleShowsItsScreenAndTheFieldOfTheSide) {
    // Has to run before the boot: with no battle there is no field to describe.
    EXPECT_EQ(clientapp::DescribeField(), "");
    testsupport::ScreenKit kit;
    clientapp::CampaignBattleRoad road;
    ASSERT_TRUE(apptest::BootAndStartCampaignBattle(kit, road));
    // Also stops when the battle ends, so an early end fails at the check below instead of using
    // up the 60 seconds. Side() is tested for null before its frame is read.
    ASSERT_TRUE(apptest::StepRoadUntil(
        kit, road, [&] { return road.Ended() || (road.Side() && road.Side()->Frame() > 60); },
        std::chrono::seconds(60)));
    ASSERT_FALSE(road.Ended());
    const Battle& side = *road.Side();

    const std::vector<std::string> lines = clientapp::DescribeScreen();
    // Stays empty if no field line is printed, and the pattern below then fails.
    std::string field;
    bool battlePanel = false;
    for (const std::string& line : lines) {
        battlePanel = battlePanel || line == "panel Battle";
        if (line.rfind("field: ", 0) == 0) field = line;
    }
    EXPECT_TRUE(battlePanel) << testing::PrintToString(lines);
    std::smatch m;
    // The whole line must match. The groups point into field, which must stay unchanged while m is
    // read.
    ASSERT_TRUE(std::regex_match(
        field, m, std::regex(R"(field: frame (\d+), gold (\d+), life (\d+)/(\d+), wave (\d+)/(\d+), units: (.*))")))
        << field;
    EXPECT_EQ(std::stoi(m[1]), side.Frame());
    // The cast drops any fraction, as the line shows whole gold.
    EXPECT_EQ(std::stoi(m[2]), static_cast<int32_t>(side.Gold()));
    EXPECT_GT(std::stoi(m[4]), 0);
    EXPECT_GE(std::stoi(m[6]), std::stoi(m[5]));
    EXPECT_EQ(m[7].str().rfind("Hero 1", 0), 0u) << field;
    // With three monsters the units must contain "Monster 3"; with none, nothing is asked of the
    // text.
    if (!side.Monsters.empty()) {
        EXPECT_NE(m[7].str().find("Monster " + std::to_string(side.Monsters.size())), std::string::npos) << field;
    }
}

}  // namespace
