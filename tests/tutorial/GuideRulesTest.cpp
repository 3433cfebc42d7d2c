// The guide progress record at the entry into the game.
#include <gtest/gtest.h>

#include "tutorial/GuideRules.h"

namespace {

TEST(GuideRules, FirstGuideFinished) {
    using tutorial::FirstGuideFinished;
    EXPECT_TRUE(FirstGuideFinished(nullptr));
    auto progress = std::make_shared<SprotoType::player::GuideProgress>();
    EXPECT_FALSE(FirstGuideFinished(progress));  // no list
    progress->excuted_ids({1});
    EXPECT_FALSE(FirstGuideFinished(progress));
    progress->excuted_ids({1, 2});
    EXPECT_TRUE(FirstGuideFinished(progress));
}

}  // namespace
