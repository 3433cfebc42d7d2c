// A part of the client made from the root's table: the managers a test names and their peers,
// peers of peers included, in the root's order, each made once; one that stands is kept.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/GameApp.h"
#include "app/ManagerTable.h"
#include "core/CoreFixture.h"
#include "support/ClientParts.h"

namespace {

class ClientPartsTest : public CoreTest {};

std::vector<std::string_view> Names(const std::vector<engine::Component*>& made) {
    std::vector<std::string_view> names;
    for (engine::Component* component : made)
        for (const GameApp::ManagerEntry& entry : GameApp::Managers())
            if (entry.is(component)) names.push_back(entry.name);
    return names;
}

TEST_F(ClientPartsTest, TheNamedManagersComeWithTheirPeersOnceEachInTheRootsOrder) {
    // The daily zones take the campaign as given, which takes the player; the heroes take the
    // player and the items.
    const std::vector<engine::Component*> made =
        testsupport::MakeManagers<DailyInstanceZoneSystem, HeroSystem, PveSystem>(*root);
    ASSERT_EQ(Names(made), (std::vector<std::string_view>{"PlayerSystem", "PveSystem", "ItemSystem", "HeroSystem",
                                                          "DailyInstanceZoneSystem"}));
    EXPECT_EQ(root->GetComponents<PlayerSystem>().size(), 1u);
    EXPECT_EQ(PveSystem::Instance, made[1]);
    EXPECT_EQ(TowerSystem::Instance, nullptr) << "a manager nobody needs is not made";
}

TEST_F(ClientPartsTest, AManagerThatStandsIsKeptAndAPeerlessOneComesAlone) {
    auto* players = root->AddComponent<PlayerSystem>();
    EXPECT_EQ(Names(testsupport::MakeManagers<PveSystem>(*root)), std::vector<std::string_view>{"PveSystem"});
    EXPECT_EQ(PlayerSystem::Instance, players);
    EXPECT_EQ(Names(testsupport::MakeManagers<BattlePassSystem>(*root)),
              std::vector<std::string_view>{"BattlePassSystem"});
    EXPECT_TRUE(testsupport::MakeManagers<PveSystem>(*root).empty());
}

}  // namespace
