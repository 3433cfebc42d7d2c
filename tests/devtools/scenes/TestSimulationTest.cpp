// The keyboard test component: number keys released as a keyboard would, the fake ranking rows it
// hands the campaign manager, the backdrop keys on the booted client's own stage, and the console
// panel switching it off while open.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientRoot.h"
#include "core/ui/UIManager.h"
#include "devtools/console/panels/GmController.h"
#include "devtools/scenes/LauncherScenes.h"
#include "devtools/scenes/TestSimulation.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "modes/PveSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/rep.h"
#include "protocol/player/social.h"
#include "screens/heroes/MapUILoader.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/PanelKit.h"

namespace {

namespace S = SprotoType;
using engine::KeyCode;
using Names = std::vector<std::string>;

// Dereferences the player of each row, so a row without one must not get here. Row order is kept,
// and the comparisons therefore test the ranking order as well as the names.
Names RowNames(const std::vector<std::shared_ptr<S::pvp::PveBranchRank>>& rows) {
    Names names;
    for (const auto& row : rows) names.push_back(row->player()->name());
    return names;
}

// The campaign manager, keeping a copy of each ranking reply handed to it.
class RecordingPve : public PveSystem {
public:
    // Copies in order of arrival; an empty list proves that no such reply reached the manager.
    std::vector<S::GetPveBranchRank::response> branch;
    std::vector<S::GetPveBranchFriendRank::response> friends;
    void SCGetPveBranchRank(const S::GetPveBranchRank::response& reply) override {
        // The copy is taken before the base class handles the reply, so the tests hold what was
        // handed over and can compare it with what the manager then stored.
        branch.push_back(reply);
        PveSystem::SCGetPveBranchRank(reply);
    }
    void SCGetPveBranchFriendRank(const S::GetPveBranchFriendRank::response& reply) override {
        friends.push_back(reply);
        PveSystem::SCGetPveBranchFriendRank(reply);
    }
};

// Holds a kit, a recording manager and the component under test. The kit is a member and so is
// built before the constructor body, which needs its root.
class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() {
        devscenes::RegisterDeveloperScenes();
        pve = kit.root()->AddComponent<RecordingPve>();
        // The cast gives null when the registry returns nothing or another type, which the first
        // test asserts against.
        sim = dynamic_cast<TestSimulation*>(
            engine::ComponentRegistry::Add(*engine::GameObject::Create("Keys"), "TestSimulation"));
        // One frame passes before any key is sent, so the new components have been through a frame
        // when a test begins.
        kit.Step();
    }
    // Releases all the keys before the single step, so they count as one frame's input. Keys meant
    // for separate frames need separate calls.
    void Release(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys) engine::Input::ReleaseKey(key);
        kit.Step();
    }
    testsupport::PanelKit kit;
    RecordingPve* pve = nullptr;
    TestSimulation* sim = nullptr;
};

TEST_F(KeyboardTest, OnlyTheFirstReleasedNumberKeyOfAFrameActsAndAPressIsNoRelease) {
    ASSERT_NE(sim, nullptr);
    // Keys pressed, not released, and the idle keys 5 to 0 do nothing.
    engine::Input::PressKey(KeyCode::Alpha1);
    // Alpha1 is still held down here and must not count, while 5, 0 and 9 are real releases that
    // have no action.
    Release({KeyCode::Alpha5, KeyCode::Alpha0, KeyCode::Alpha9});
    EXPECT_TRUE(pve->branch.empty());
    // 2 and 1 in one frame: 1 comes first in the order, so only the branch ranking arrives.
    Release({KeyCode::Alpha2, KeyCode::Alpha1, KeyCode::Alpha5});
    // One reply in this list and none in the other shows that key 2 was dropped, not merely
    // handled later in the same frame.
    ASSERT_EQ(pve->branch.size(), 1u);
    EXPECT_TRUE(pve->friends.empty());
    const auto& branch = pve->branch[0];
    EXPECT_EQ(branch.pve_level(), TestSimulation::kFakeLevel);
    EXPECT_EQ(RowNames(branch.rank_player()), (Names{"player_1", "player_2", "player_3", "player_4"}));
    EXPECT_TRUE(branch.HasRank());
    EXPECT_EQ(branch.rank(), 0);
    EXPECT_FALSE(branch.HasPage() || branch.HasRank_num() || branch.HasEnd_time()) << "left unset";
    const auto& third = *branch.rank_player()[2];
    // Index 2 is the third row: rank 3, wave 10, score 1000.
    EXPECT_EQ(std::vector<int64_t>({third.rank(), third.wave(), third.score()}), std::vector<int64_t>({3, 10, 1000}));

    // Key 2 alone now acts, so its loss in the earlier frame came from key 1 going first and did
    // not carry over.
    Release({KeyCode::Alpha2});
    ASSERT_EQ(pve->friends.size(), 1u);
    const auto& friends = pve->friends[0];
    EXPECT_EQ(RowNames(friends.rank_friend()), (Names{"friend_1", "friend_2", "friend_3"}));
    EXPECT_EQ(friends.rank(), 1);
    EXPECT_EQ(friends.rank_friend()[1]->score(), 900);
    // The manager files the reply under its level. Comparing the texts covers all the fields that
    // ToString writes, not just those picked out above.
    EXPECT_EQ(pve->m_ranks_branch_friend.at(TestSimulation::kFakeLevel)->ToString(), friends.ToString());
}

TEST_F(KeyboardTest, ASecondFakeRankingLeavesTheStoredListAsTheFirstMadeIt) {
    Release({KeyCode::Alpha1});
    ASSERT_EQ(pve->m_ranks_branch.count(TestSimulation::kFakeLevel), 1u);
    // Kept as text, since a pointer to the stored object would show later changes on both sides of
    // the comparison.
    const std::string first = pve->m_ranks_branch.at(TestSimulation::kFakeLevel)->ToString();
    // Fresh draws each press; the stored list does not take them.
    for (int32_t i = 0; i < 5; ++i) Release({KeyCode::Alpha1});
    // One release before the loop and five in it, each in a frame of its own, make six replies.
    ASSERT_EQ(pve->branch.size(), 6u);
    // Two later replies are compared with each other: their difference proves that the draws are
    // fresh, so an unchanged stored list cannot be explained by equal replies.
    EXPECT_NE(pve->branch[1].ToString(), pve->branch[2].ToString());
    EXPECT_EQ(pve->m_ranks_branch.at(TestSimulation::kFakeLevel)->ToString(), first);
}

TEST_F(KeyboardTest, RowsCarryTheFixedHeroAndTowerAndDrawnTechLevelsFromTheirOwnSource) {
    // A fixed seed makes the counts below the same on every run, so the limits on them cannot fail
    // by chance.
    sim->Seed(20240);
    int32_t withSecondTower = 0;
    const int32_t rows = 400;
    // Ten slots let a level from 1 to 9 serve directly as the index; slot 0 stays unused.
    std::vector<int32_t> levelsSeen(10, 0);
    std::vector<std::string> run;
    for (int32_t i = 0; i < rows; ++i) {
        auto row = sim->GetBranchRank("p", 7, 3, 30);
        // Both parts are dereferenced below, so a row lacking either has to end the test here.
        ASSERT_TRUE(row->HasPlayer() && row->HasBattle_log());
        EXPECT_EQ(row->player()->uid(), 7);
        EXPECT_EQ(row->player()->flag(), 156);
        const S::battle::BattleLog& log = *row->battle_log();
        ASSERT_EQ(log.heros().size(), 1u);
        EXPECT_EQ(log.heros()[0]->ToString(), S::rep::Hero({.id = 3, .level = 1, .star = 1, .skin = 0}).ToString());
        ASSERT_EQ(log.techs().size(), 2u);
        EXPECT_EQ(log.techs()[0]->type(), 10100);
        EXPECT_EQ(log.techs()[1]->type(), 20100);
        for (const auto& tech : log.techs()) {
            ASSERT_GE(tech->level(), 1);
            ASSERT_LE(tech->level(), 9);
            // The two assertions above keep this index inside the ten slots.
            ++levelsSeen[static_cast<size_t>(tech->level())];
        }
        ASSERT_FALSE(log.towers().empty());
        EXPECT_EQ(log.towers()[0], 10101);
        if (log.towers().size() == 2 && log.towers()[1] == 20101) ++withSecondTower;
        run.push_back(row->ToString());
    }
    // The second tower should turn up in about half of the rows: of 400, more than 160 and fewer
    // than 240.
    EXPECT_GT(withSecondTower, rows * 2 / 5);
    EXPECT_LT(withSecondTower, rows * 3 / 5);
    // Counting starts after slot 0, which no level fills. Two techs in each of 400 rows give 800
    // draws for nine levels.
    EXPECT_EQ(std::count(levelsSeen.begin() + 1, levelsSeen.end(), 0), 0) << "every level 1 to 9 drawn";
    // The same seed repeats the rows: the draws come from the component's source alone.
    sim->Seed(20240);
    // The arguments must match those of the first run, because they are part of the text compared.
    // Three rows are enough to show that the sequence starts over.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(sim->GetBranchRank("p", 7, 3, 30)->ToString(), run[static_cast<size_t>(i)]);
}

TEST_F(KeyboardTest, KeysWhoseManagerIsAbsentDoNothing) {
    // The panel kit has no backdrop stage; without the campaign manager keys 1 and 2 do nothing.
    ASSERT_EQ(kit.ui().MapLoader, nullptr);
    // With no stage to drive, the test passes if these two frames run through without a failure.
    Release({KeyCode::Alpha3});
    Release({KeyCode::Alpha4});
    engine::Object::Destroy(pve);
    // The destroyed manager is gone after this frame, which the next assertion confirms before
    // keys 1 and 2 are tried. The fixture's pointer to it must not be used from here on.
    kit.Step();
    ASSERT_EQ(PveSystem::Instance, nullptr);
    Release({KeyCode::Alpha1});
    Release({KeyCode::Alpha2});
}

// Boots the whole client instead of using the fixture above, because the backdrop keys need a real
// stage and the switching off needs the real console panel.
TEST(KeyboardTestOnTheClient, BackdropKeysDriveTheStageAndTheConsolePanelSwitchesTheKeysOff) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    devscenes::RegisterDeveloperScenes();
    auto* sim = dynamic_cast<TestSimulation*>(
        engine::ComponentRegistry::Add(*ClientRoot::Instance->RootObject(), "TestSimulation"));
    ASSERT_NE(sim, nullptr);
    ASSERT_NE(UIManager::Instance->MapLoader, nullptr);
    auto* stage = UIManager::Instance->MapLoader->GetComponent<MapUILoader>();
    ASSERT_NE(stage, nullptr);
    // Exactly one style root makes index 0 the backdrop that keys 3 and 4 act on.
    ASSERT_EQ(stage->StyleRoots().size(), 1u);
    engine::GameObject* grassland = stage->StyleRoots()[0];
    auto release = [&](KeyCode key) {
        engine::Input::ReleaseKey(key);
        kit.Step();
    };

    release(KeyCode::Alpha3);
    EXPECT_TRUE(grassland->activeSelf());
    EXPECT_TRUE(stage->m_tower_camera->enabled());
    // Key 4 leaves the backdrop off, which the console part needs: a key 3 that wrongly got
    // through would show by turning it on.
    release(KeyCode::Alpha4);
    EXPECT_FALSE(grassland->activeSelf());
    EXPECT_FALSE(stage->m_tower_camera->enabled());

    // While the console panel is open the keys do nothing; closed, they act again.
    ASSERT_NE(kit.Open(UIPanel::Gm), nullptr);
    kit.Step();
    EXPECT_FALSE(sim->enabled());
    release(KeyCode::Alpha3);
    EXPECT_FALSE(grassland->activeSelf());
    ASSERT_TRUE(kit.Click("Gm/CloseButton"));
    // Closing is given a full second of frames before the component is expected to be enabled
    // again.
    kit.StepSeconds(1);
    EXPECT_TRUE(sim->enabled());
    release(KeyCode::Alpha3);
    EXPECT_TRUE(grassland->activeSelf());
}

}  // namespace
