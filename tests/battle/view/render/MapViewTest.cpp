// The route's road sprites: each cell's sprite by the directions the route leaves it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/view/render/MapView.h"

namespace {

TEST(MapViewRoute, EachCellTakesTheSpriteOfTheDirectionsItsRouteLeavesIt) {
    struct Case {
        std::vector<BattleGrid> route;
        std::vector<std::string> sprites;
    };
    const std::vector<Case> cases{
        {{}, {}},
        {{{4, 4}}, {"road8"}},
        {{{0, 0}, {1, 0}, {1, 1}}, {"road8", "road6", "road1"}},
        {{{2, 2}, {2, 1}, {2, 0}, {3, 0}, {4, 0}}, {"road1", "road4", "road5", "road9", "road10"}},
        {{{1, 1}, {0, 1}, {0, 0}}, {"road10", "road2", "road7"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MapView::RouteSprites(c.route), c.sprites);
}

}  // namespace
