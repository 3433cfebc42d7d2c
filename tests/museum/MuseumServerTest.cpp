// The museum's requests against the local test server over real TCP on 127.0.0.1: a whole client
// booted with the sample player (data/sample/player/sample.json), whose museum places a statue,
// finishes a statue's targets, counts a battle's attacks and receives tourists; the server's copy
// of the record gives back at the next load what the client dropped; a tourist's random chest
// comes back rolled to the museum screen, or without one to the chest screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameTime.h"
#include "core/ui/UIManager.h"
#include "museum/MuseumSystem.h"
#include "museum/MuseumViews.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/museum.h"
#include "support/screens/ScreenKit.h"
#include "tests/museum/MuseumTestNames.h"

namespace {

using museumtest::Strings;
using testsupport::ScreenKit;

Strings Texts(const std::vector<server::TestGameServer::Request>& requests) {
    Strings out;
    for (const auto& r : requests) out.push_back(r.text);
    return out;
}

struct ChestScreen : MuseumScreenView {
    std::vector<SprotoType::MuseumOpenRandomChest::response> replies;
    bool PickupItem(const SprotoType::player::Museum::DropItem&) override { return true; }
    void HandleMuseumOpenRandomChest(const SprotoType::MuseumOpenRandomChest::response& r) override {
        replies.push_back(r);
    }
};

void AskChest(int64_t item) {
    SprotoType::MuseumOpenRandomChest::request request;
    auto drop = std::make_shared<SprotoType::player::Museum::DropItem>();
    drop->time(GameTime::GameSystemTime());
    drop->type(item);
    drop->count(1);
    request.item(drop);
    NetManager::Instance->Send(request);
}

TEST(MuseumServerTest, TheMuseumsRequestsReachTheServerWithTheirFields) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    MuseumSystem* museum = MuseumSystem::Instance;
    ASSERT_NE(museum, nullptr);
    ASSERT_NE(museum->museum, nullptr);
    EXPECT_EQ(museum->museum->level(), 3);
    EXPECT_EQ(museum->museum->statues().at(1)->id(), 10001) << "the sample museum";

    // A waiting statue is placed.
    EXPECT_TRUE(museum->ActiveStatue(5));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1401).empty(); }));
    EXPECT_EQ(Texts(kit.RequestsOf(1401)), Strings{"{type:5;}"});

    // A battle's win counts for the Ranger's statue; its other target (level 5) the hero has: the
    // next frame's check finishes the statue.
    EXPECT_EQ(museum->UpdateAchievement(35, 1001, 2, true), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1402).empty() && !kit.RequestsOf(1403).empty(); }));
    EXPECT_EQ(Texts(kit.RequestsOf(1402)), Strings{"{type:3501001;value:3;}"});
    EXPECT_EQ(Texts(kit.RequestsOf(1403)), Strings{"{statue:1;}"});
    EXPECT_EQ(museum->museum->unlock_statues().at(1)->id(), 20001);

    // A tourist visit.
    const int32_t start = GameTime::GameSystemTime();
    museum->TouristStart(start);
    museum->TouristStop();
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1406).empty() && !kit.RequestsOf(1407).empty(); }));
    EXPECT_EQ(Texts(kit.RequestsOf(1406)), Strings{"{time:" + std::to_string(start) + ";}"});
    EXPECT_EQ(Texts(kit.RequestsOf(1407)), Strings{"{drop_silver_count:0;drop_props_count:0;}"});
    EXPECT_TRUE(kit.AnswersOf(1401).empty() && kit.AnswersOf(1406).empty()) << "none of them is answered";
}

TEST(MuseumServerTest, ARefusedPlacingKeepsTheWaitingStatueAsTheServerDoes) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The server's record holds a waiting copper Ranger beside the placed one: a placing refuses it.
    ASSERT_TRUE(kit.game().EditPlayer(AccountSystem::Instance->m_user_id, [](SprotoType::player::Player& p) {
        auto statue = std::make_shared<SprotoType::player::Museum::Statue>();
        statue->id(10001);
        statue->type(1);
        p.mutable_personal().mutable_museum().mutable_unlock_statues()[1] = statue;
    }));
    MuseumSystem* museum = MuseumSystem::Instance;
    auto reload = [&] {
        const auto* before = museum->museum.get();
        PlayerSystem::Instance->LoadPlayer();
        return kit.StepUntil([&] { return museum->museum && museum->museum.get() != before; });
    };
    ASSERT_TRUE(reload());
    ASSERT_TRUE(museum->museum->unlock_statues().contains(1));
    EXPECT_FALSE(museum->ActiveStatue(1));
    ASSERT_TRUE(museum->museum->unlock_statues().contains(1)) << "kept waiting when the placing refused";
    EXPECT_EQ(museum->museum->unlock_statues().at(1)->id(), 10001);
    ASSERT_TRUE(reload());
    EXPECT_EQ(museum->museum->unlock_statues().at(1)->id(), 10001) << "the server's copy agrees";
    kit.Step();
    EXPECT_TRUE(kit.RequestsOf(1401).empty());
}

TEST(MuseumServerTest, ARandomChestReplyReachesTheMuseumScreenOrTheChestScreen) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ChestScreen screen;
    MuseumSystem::Instance->m_screenView.Set(&screen);
    AskChest(502);
    ASSERT_TRUE(kit.StepUntil([&] { return !screen.replies.empty(); }));
    ASSERT_TRUE(screen.replies[0].chest());
    EXPECT_EQ(screen.replies[0].chest()->id(), 502);
    ASSERT_EQ(screen.replies[0].chest()->items().size(), 2u) << "the contents the template names";
    EXPECT_EQ(screen.replies[0].chest()->items()[0]->count(), 80);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));

    MuseumSystem::Instance->m_screenView.Set(nullptr);
    AskChest(502);
    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::Chest); })) << "the chest is not lost";
    EXPECT_EQ(screen.replies.size(), 1u);
}

}  // namespace
