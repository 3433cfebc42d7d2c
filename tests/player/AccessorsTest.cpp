// The accessors the managers and panels share: each absent case answers plainly (a null pointer,
// 0 or false with nothing shown), and the present ones reach what the managers hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/Accessors.h"
#include "tests/player/PlayerFixture.h"

namespace {

using namespace playertest;

class AccessorsTest : public PlayerFixture {};

TEST_F(AccessorsTest, WhatTheManagersHoldIsAbsentUntilLoadedAndWithoutTheManagers) {
    EXPECT_EQ(accessors::LoadedPlayer(), nullptr) << "before the first load";
    EXPECT_EQ(accessors::LoadedPlayerId(), 0);
    // The tables do not depend on a player record, so they are there before the first load.
    EXPECT_EQ(accessors::Tables(), ResManager::Config.get());

    Load(Record());
    ASSERT_NE(players->m_player, nullptr);
    EXPECT_EQ(accessors::LoadedPlayer(), players->m_player.get());
    EXPECT_EQ(accessors::LoadedPlayerId(), 4242);
    EXPECT_EQ(accessors::Held(kCrystal), 500);
    EXPECT_EQ(accessors::MuseumLevel(), 3);
    EXPECT_EQ(accessors::ServerId(), 0) << "no save manager among the fixture's managers";

    // Only the static pointers are cleared; the managers themselves live on. The player is still
    // loaded and the crystals still held, so the null and the zeros that follow come from the
    // absent instance, not from empty data.
    PlayerSystem::Instance = nullptr;
    ItemSystem::Instance = nullptr;
    MuseumSystem::Instance = nullptr;
    EXPECT_EQ(accessors::LoadedPlayer(), nullptr) << "without the player manager";
    EXPECT_EQ(accessors::LoadedPlayerId(), 0);
    EXPECT_EQ(accessors::Held(kCrystal), 0) << "without the item manager";
    EXPECT_EQ(accessors::MuseumLevel(), 0) << "without the museum manager";
    // Put back from the fixture's own pointers, so that later code, teardown included, finds the
    // managers again.
    PlayerSystem::Instance = players;
    ItemSystem::Instance = items;
    MuseumSystem::Instance = museum;

    // This copy shares ownership, which keeps the tables alive while the static pointer is null
    // and lets the same tables be restored.
    const auto tables = ResManager::Config;
    ResManager::Config = nullptr;
    EXPECT_EQ(accessors::Tables(), nullptr) << "before the tables load";
    ResManager::Config = tables;
}

TEST_F(AccessorsTest, TipsShowOnTheTipsLineAndSayWhenThereIsNone) {
    // TipsRed looks its argument up as a text key, so it needs this entry; TipsRedText shows the
    // words it is given.
    kit.SetTexts({{"Shared_Key", "A localised refusal"}});
    EXPECT_EQ(accessors::Tips(), tipsController);
    EXPECT_TRUE(accessors::TipsRed("Shared_Key"));
    EXPECT_TRUE(accessors::TipsRedText("as it stands"));
    EXPECT_TRUE(accessors::TipsNormalText("a confirmation"));
    EXPECT_EQ(RedTips(), (std::vector<std::string>{"A localised refusal", "as it stands"}));
    EXPECT_EQ(testsupport::NormalTipsOf(*tipsController), std::vector<std::string>{"a confirmation"});

    // The tips line is reached through this UI slot, so emptying it is enough to make it
    // unavailable, while the bar object is kept for restoring.
    engine::GameObject* bar = kit.ui().Tips;
    kit.ui().Tips = nullptr;
    EXPECT_EQ(accessors::Tips(), nullptr);
    EXPECT_FALSE(accessors::TipsRed("Shared_Key"));
    EXPECT_FALSE(accessors::TipsRedText("lost"));
    EXPECT_FALSE(accessors::TipsNormalText("lost"));
    kit.ui().Tips = bar;
    // Read after the bar is back: the two earlier tips are still the only red ones, so a refused
    // tip is not kept for later either.
    EXPECT_EQ(RedTips().size(), 2u) << "nothing shown while the line was missing";
}

}  // namespace
