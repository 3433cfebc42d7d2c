// PvP matches on a whole client booted against the local test server (its match-maker and relay,
// server/PvpMatches.h): a scripted peer on the sample PvP map, its off-map routes, the relay held
// and released, a relay push before any battlefield, a rejoin of a running match, and a match
// against the server's robot. The client's final or stopped state is compared with a replay of the
// battlefield the server kept.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "battle/convert/BattleConvert.h"
#include "battle/run/BattleRun.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/view/BattleScene.h"
#include "battle/view/render/MapPveUILoader.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "net/NetManager.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/player/player.h"
#include "pvp/PvpSystem.h"
#include "server/PvpMatches.h"
#include "support/screens/ScreenKit.h"
#include "tests/pvp/PvpPeer.h"

namespace {

namespace S = SprotoType;

using pvptest::kPeer;
using pvptest::Peer;
// A uid that belongs to neither side of the scripted matches.
constexpr int64_t kStranger = 555;

// One scripted input. The index gives its place among the inputs of its frame, whatever their
// order in the script, and the uid names the side it is meant for.
S::rep::PvpOneInput Action(int64_t index, int64_t uid, InputType type, std::vector<int64_t> args) {
    S::rep::PvpOneInput input;
    input.index(index);
    input.uid(uid);
    input.type(static_cast<int64_t>(type));
    input.args(std::move(args));
    return input;
}

class PvpRelayServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        uid = PlayerSystem::Instance->m_player->m_player_id;
        pvptest::QuickRelay(kit);
    }
    PvpSystem& pvp() { return *PvpSystem::Instance; }
    Battle* Own() const { return BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr; }
    // The battle can exist before its panel is open, so both are needed. The test for null also
    // covers the Frame() call in RunsTo.
    bool Playing() const { return Own() && UIManager::IsOpened(UIPanel::Battle); }
    // The number is a battle frame, not a relay frame. One step of the kit may carry the side past
    // it, so after a true result the frame is at least this one; a caller that needs the exact
    // frame reads it from Own().
    bool RunsTo(int32_t frame, std::chrono::seconds limit = std::chrono::seconds(60)) {
        return kit.StepUntil([&] { return Playing() && Own()->Frame() >= frame; }, limit);
    }
    // With the relay held, the client's side runs to the last key frame's window and waits there. A
    // side behind the relay catches up first, which under the sanitizers takes seconds.
    bool WaitsAtTheKeyFrame(const std::string& bf) {
        // No frame is -1, so the first check never counts as standing still and at least two
        // checks are made.
        int32_t last = -1;
        return kit.StepUntil(
            [&] {
                const int32_t now = Own()->Frame();
                const bool still = now == last;
                last = now;
                // Both conditions are needed: a side that is catching up may pass the right frame
                // without stopping there. With relay frame 5 as the last one sent, the side stops
                // at 3 * 5 + 2 = 17. Hold the relay before calling this, or the target moves on,
                // and have a battle running, as Own() is used without a test for null.
                return still && now == 3 * kit.game().Pvp().RelayedFrame(bf) + 2;
            },
            std::chrono::seconds(60));
    }
    // The kept battlefield replayed from its own records (uid 0) on the maps the client's sides
    // were made from, stepped to `frame` (or its end).
    std::unique_ptr<BattleRun> Replay(const std::string& bfId, int32_t frame) {
        // A missing battlefield, a failed conversion and a failed pair are each recorded as a
        // failure and give null. EXPECT is used because gtest's ASSERT can't return from a
        // function with a value, so callers test the pointer themselves.
        std::optional<S::pvp::BattleField> kept = kit.game().Pvp().PvpMatch(bfId);
        EXPECT_TRUE(kept);
        if (!kept) return nullptr;
        BattleConvert::PvpSetups sides = BattleConvert::ConverToBattleInfo(*kept, 0, *ResManager::Config);
        EXPECT_TRUE(sides);
        if (!sides) return nullptr;
        // Both sides have to be marked before they are handed to the run below, since the moves
        // leave this function's two pointers empty.
        sides.self->IsReplay = true;
        sides.opponent->IsReplay = true;
        auto scene = BattleScene::Latest();
        std::shared_ptr<BattleInfo> self(std::move(sides.self)), opponent(std::move(sides.opponent));
        // The order fixes the side numbers: the own player's setup becomes side 0 and the
        // opponent's side 1, which callers rely on when they compare hashes. The maps come from
        // the latest scene, so the client must have opened its battle first.
        auto made =
            BattleRun::MakePair(*ResManager::Config, {self, scene->OwnMap, {}}, {opponent, scene->OpponentMap, {}});
        EXPECT_TRUE(made) << made.Error();
        if (!made) return nullptr;
        std::unique_ptr<BattleRun> run = std::move(made).Value();
        while (run->Frame(0) < frame && !run->IsOver()) run->Step();
        // The run may have ended before the asked frame, so a caller to whom this matters checks
        // Frame or IsOver.
        return run;
    }
    // The client's side of the uid.
    Battle* SideOf(int64_t who) {
        Battle* own = Own();
        if (!own) return nullptr;
        // The uid is passed through SetupUid because the setup holds the converted form, which is
        // what has to be compared for ids past 32 bits. A uid that isn't the own one gives the
        // opponent, even if it is in no match; tests that need to be sure also check that the
        // result isn't Own().
        return own->BattleInfo->Playerinfo.uid == BattleConvert::SetupUid(who) ? own : own->Opponent();
    }

    testsupport::ScreenKit kit;
    int64_t uid = 0;
};

TEST_F(PvpRelayServer, AScriptedPeersFrameAppliesInAscendingIndexOnBothSidesAndAHeldRelayStopsTheMatchAtAKeyFrame) {
    server::PvpMatches::Script script;
    // The list is out of order on purpose, and each peer action's argument equals its index, so
    // the record shows the order of application. The stranger's index 1 would put its action first
    // if it were let through.
    script[5] = {Action(7, kPeer, InputType::DoEvent, {7}), Action(4, kPeer, InputType::DoEvent, {4}),
                 Action(1, kStranger, InputType::DoEvent, {9})};
    // As if the player had asked for the match: the loader reports its load and waits for the start.
    pvp().ReloginPushPvp = false;
    const std::string bf = kit.game().Pvp().SetPvpScript(uid, Peer(), script, 1);
    ASSERT_FALSE(bf.empty());
    // Relay frame 5 is battle frame 15, so at frame 30 the scripted inputs have long been applied.
    ASSERT_TRUE(RunsTo(30));
    EXPECT_EQ(kit.RequestsOf(S::PvpLoadUpdate::Tag).size(), 1u);
    Battle* peer = SideOf(kPeer);
    Battle* own = SideOf(uid);
    ASSERT_NE(peer, nullptr);
    ASSERT_NE(own, nullptr);
    // Ascending by index, 4 before 7, the reverse of the script. The equality below also shows
    // that the peer's record holds no third input.
    const std::vector<BattleRecord::Input> inOrder{{InputType::DoEvent, {4}}, {InputType::DoEvent, {7}}};
    ASSERT_NE(peer->BattleInfo->BattleRecord->GetInput(15), nullptr);
    EXPECT_EQ(*peer->BattleInfo->BattleRecord->GetInput(15), inOrder);
    // The stranger's action reached neither side.
    ASSERT_NE(own->BattleInfo->BattleRecord->GetInput(15), nullptr);
    for (const auto& input : *own->BattleInfo->BattleRecord->GetInput(15))
        EXPECT_NE(input.args, std::vector<int32_t>{9});

    kit.game().Pvp().HoldRelay(bf, true);
    ASSERT_TRUE(WaitsAtTheKeyFrame(bf));
    const int32_t stopped = Own()->Frame();
    const uint64_t hash = Own()->StateHash();
    // A second is time enough for many frames, so an unchanged frame number and hash mean that the
    // side really waits.
    kit.StepSeconds(1.0);
    EXPECT_EQ(Own()->Frame(), stopped);
    EXPECT_EQ(Own()->StateHash(), hash) << "a side waiting for its key frame changes nothing";
    // The stop is the last frame before a key frame: 17, for example, with 18 as the next multiple
    // of three.
    EXPECT_EQ(stopped % 3, 2);

    // The waiting side equals a replay of what the server relayed.
    std::unique_ptr<BattleRun> replay = Replay(bf, stopped);
    ASSERT_NE(replay, nullptr);
    // Hashes can be compared only at the same frame, so this first rules out a replay that ended
    // early.
    EXPECT_EQ(replay->Frame(0), stopped);
    EXPECT_EQ(replay->Side(0).StateHash(), own->StateHash());
    EXPECT_EQ(replay->Side(1).StateHash(), peer->StateHash());

    kit.game().Pvp().HoldRelay(bf, false);
    // Six battle frames take two more relay frames: from 17, the side needs key frames 18 and 21
    // to get to 23. A single late push would not be enough.
    EXPECT_TRUE(RunsTo(stopped + 6)) << "released, the match goes on";
}

TEST_F(PvpRelayServer, APeerWhoseIdPasses2To31KeepsItsInputsLiveAndInTheReplayOfTheKeptBattlefield) {
    // Just above what a signed 32-bit integer can hold. Cut down to 32 bits, the id would turn
    // into another number, and inputs sent under it would no longer match their side.
    constexpr int64_t kFar = (int64_t{1} << 31) + kPeer;
    S::pvp::PvpUserInfo far = Peer();
    far.uid(kFar);
    server::PvpMatches::Script script;
    script[5] = {Action(1, kFar, InputType::DoEvent, {4})};
    pvp().ReloginPushPvp = false;
    const std::string bf = kit.game().Pvp().SetPvpScript(uid, far, script, 1);
    ASSERT_FALSE(bf.empty());
    ASSERT_TRUE(RunsTo(30));
    Battle* peer = SideOf(kFar);
    ASSERT_NE(peer, nullptr);
    // SideOf falls back to the opponent, so this makes sure that the far id was not taken for the
    // own player.
    ASSERT_NE(peer, Own());
    ASSERT_NE(peer->BattleInfo->BattleRecord->GetInput(15), nullptr);
    EXPECT_EQ(*peer->BattleInfo->BattleRecord->GetInput(15),
              (std::vector<BattleRecord::Input>{{InputType::DoEvent, {4}}}));

    kit.game().Pvp().HoldRelay(bf, true);
    ASSERT_TRUE(WaitsAtTheKeyFrame(bf));
    std::unique_ptr<BattleRun> replay = Replay(bf, Own()->Frame());
    ASSERT_NE(replay, nullptr);
    // The replay converts the kept battlefield again, by another path than the live relay, so the
    // input has to be found here as well.
    ASSERT_NE(replay->Side(1).BattleInfo->BattleRecord->GetInput(15), nullptr);
    EXPECT_EQ(replay->Side(1).BattleInfo->BattleRecord->GetInput(15)->size(), 1u);
    EXPECT_EQ(replay->Side(0).StateHash(), Own()->StateHash());
    EXPECT_EQ(replay->Side(1).StateHash(), peer->StateHash());
}

TEST_F(PvpRelayServer, AHostilePeersOffMapRoutesAreSkippedWhileTheClientPlaysItsSideOn) {
    constexpr int64_t kMin = INT32_MIN;
    constexpr int64_t kMax = INT32_MAX;
    // Routes at the ends of the 32-bit range once made the road's spread overflow and crashed the
    // client that plays the sender's side; the others leave the map just past an edge.
    const std::vector<std::pair<std::vector<int64_t>, std::string>> routes{
        {{kMax, kMax, kMin, kMin}, "a route cell 2147483647,2147483647 off the map"},
        {{kMin, kMin, kMax, kMax}, "a route cell -2147483648,-2147483648 off the map"},
        {{kMin, 0}, "a route cell -2147483648,0 off the map"},
        {{-1, -1}, "a route cell -1,-1 off the map"},
        {{0, kMax}, "a route cell 0,2147483647 off the map"},
    };
    server::PvpMatches::Script script;
    // All the routes share relay frame 5, which is battle frame 15, and their indices run from 1,
    // so they are applied in the order of the list.
    for (size_t i = 0; i < routes.size(); ++i)
        script[5].push_back(Action(static_cast<int64_t>(i + 1), kPeer, InputType::MoveHero, routes[i].first));
    // Must be in place before the match starts, or the messages about the skipped routes would be
    // missed.
    base::LogCapture log;
    pvp().ReloginPushPvp = false;
    const std::string bf = kit.game().Pvp().SetPvpScript(uid, Peer(), script, 1);
    ASSERT_FALSE(bf.empty());
    ASSERT_TRUE(RunsTo(30)) << "the match goes on past the hostile frame (15)";
    Battle* peer = SideOf(kPeer);
    ASSERT_NE(peer, nullptr);
    ASSERT_NE(peer, Own());
    EXPECT_GE(peer->Frame(), 30) << "the sender's side is stepped too";
    ASSERT_NE(peer->BattleInfo->BattleRecord->GetInput(15), nullptr);
    // The routes are dropped when they are carried out, not when they are received, so the record
    // still holds all five.
    EXPECT_EQ(peer->BattleInfo->BattleRecord->GetInput(15)->size(), routes.size()) << "every route reached the side";
    // A route is a flat list of coordinate pairs, and the message names the first cell off the
    // map: the route of kMax, kMax, kMin, kMin is reported with 2147483647,2147483647.
    for (const auto& [route, says] : routes) EXPECT_TRUE(log.Contains("input 4 skipped: " + says)) << says;

    // Skipped alike by a replay of what the server relayed.
    kit.game().Pvp().HoldRelay(bf, true);
    ASSERT_TRUE(WaitsAtTheKeyFrame(bf));
    std::unique_ptr<BattleRun> replay = Replay(bf, Own()->Frame());
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->Side(0).StateHash(), Own()->StateHash());
    EXPECT_EQ(replay->Side(1).StateHash(), peer->StateHash());
}

TEST_F(PvpRelayServer, APeerWithAnEmptyLineUpStillMakesAMatch) {
    S::pvp::PvpUserInfo bare = Peer();
    // Only the peer's towers are cleared. The empty script passed below means that it sends no
    // actions either.
    bare.towers({});
    pvp().ReloginPushPvp = false;
    const std::string bf = kit.game().Pvp().SetPvpScript(uid, bare, {}, 1);
    ASSERT_FALSE(bf.empty());
    ASSERT_TRUE(RunsTo(30));
    Battle* peer = SideOf(kPeer);
    ASSERT_NE(peer, nullptr);
    // The empty list must arrive as it is, with nothing filled in, and must not empty the own
    // side's line-up.
    EXPECT_TRUE(peer->BattleInfo->towerList.empty());
    EXPECT_FALSE(Own()->BattleInfo->towerList.empty());
}

TEST_F(PvpRelayServer, ARelayPushBeforeAnyBattlefieldIsDroppedByTheDispatchGuard) {
    base::LogCapture log;
    S::PvpBattleUpdateNotify::request push;
    auto inputs = std::make_shared<S::rep::PvpInput>();
    inputs->frame_id(2);
    push.inputs(inputs);
    // The push goes to the sessions the server holds for this player, so it takes the client's
    // real path for incoming messages.
    for (const std::string& sid : kit.game().SessionsOf(uid))
        ASSERT_TRUE(kit.game().Push(sid, S::PvpBattleUpdateNotify::Tag, &push));
    // The log line is the sign that the push arrived and was turned down. Without this wait, the
    // check below would pass before the push had come in.
    ASSERT_TRUE(kit.StepUntil([&] { return log.Contains("Error when parse data or handle message:"); }));
    EXPECT_EQ(pvp().selfBattleInfo, nullptr);
}

// The client first gets a real battlefield from the match-maker; altered copies of it are then
// given straight to the handler, so the timing of each step is in the test's hands.
TEST_F(PvpRelayServer,
       AnUnreadyBattlefieldKeepsItselfForThePrepareScreenAndLoadsAFrameLaterWhileOneWithoutTheOwnEntryOpensNothing) {
    server::PvpMatches::Options options;
    options.robot = true;
    // The test never sends the ready message, and the long wait leaves it time to work on a match
    // that is still being prepared.
    options.readyWait = std::chrono::seconds(60);
    kit.game().Pvp().SetOptions(options);
    bool found = false;
    pvp().CSPvpMatch([&](bool f) { found = f; });
    ASSERT_TRUE(kit.StepUntil([&] { return found; }));
    ASSERT_NE(pvp().m_battle_field, nullptr);
    auto unready = std::make_shared<S::pvp::BattleField>(*pvp().m_battle_field);
    // The new id tells the copy from the battlefield the match-maker sent, which has the same
    // content.
    unready->bf_id("unready");
    ASSERT_EQ(unready->user_info().at(uid)->ready(), 0);

    // Without the own entry: refused before anything opens.
    {
        base::LogCapture log;
        auto stranger = std::make_shared<S::pvp::BattleField>(*unready);
        stranger->bf_id("stranger");
        // Taken from a second copy, so the unready battlefield used further down still has its own
        // entry.
        stranger->mutable_user_info().erase(uid);
        S::PvpBattleFieldNotify::request push;
        push.battlefield(stranger);
        pvp().SCPvpBattleFieldNotify(push);
        // A good battlefield opens its loading screen after one step, so three steps are enough to
        // show that this one opens nothing.
        kit.Step(3);
        EXPECT_TRUE(log.Contains("the battlefield stranger makes no match"));
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleLoad));
        EXPECT_EQ(pvp().selfBattleInfo, nullptr);
        EXPECT_NE(pvp().m_battle_field->bf_id(), "stranger");
    }
    S::PvpBattleFieldNotify::request push;
    push.battlefield(unready);
    pvp().SCPvpBattleFieldNotify(push);
    // The handler stores the pushed object itself, at once. The loading screen is still closed at
    // this point and opens only in the next step, which is why both moments are checked.
    EXPECT_EQ(pvp().m_battle_field, unready);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleLoad));
    kit.Step(1);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::BattleLoad));
    ASSERT_NE(pvp().selfBattleInfo, nullptr);
    EXPECT_EQ(pvp().selfBattleInfo->LogID, "unready");
    EXPECT_EQ(pvp().opponentBattleInfo->BattleType, table::BattleType::Pvp);
}

TEST_F(PvpRelayServer, TheMapPreviewsOwnSideIsTheOwnEntrysMapSideOfTheMatchBeingPrepared) {
    EXPECT_EQ(MapPveUILoader::OwnPvpSide(), 0) << "no battlefield yet";
    auto field = std::make_shared<S::pvp::BattleField>();
    // The own player gets side 1 because 0 is also the answer when there is no entry: only a 1
    // shows that the entry was read.
    for (auto [who, side] : {std::pair<int64_t, int64_t>{kPeer, 0}, {uid, 1}}) {
        auto entry = std::make_shared<S::pvp::PvpUserInfo>();
        entry->uid(who);
        entry->map_left(side);
        field->mutable_user_info().insert_or_assign(who, entry);
    }
    pvp().m_battle_field = field;
    EXPECT_EQ(MapPveUILoader::OwnPvpSide(), 1);
    // The system holds the same object as this pointer, so removing the entry here changes what
    // OwnPvpSide sees, with no need to set the battlefield again.
    field->mutable_user_info().erase(uid);
    EXPECT_EQ(MapPveUILoader::OwnPvpSide(), 0) << "no own entry";
}

TEST_F(PvpRelayServer, APlayerWhoLoadsAgainDuringARunningMatchRejoinsItWithoutALoadReportAndCatchesUp) {
    server::PvpMatches::Script script;
    // One wave falls before the relay frame 40 at which the client comes in, and one after it. The
    // first can reach the client only with the battlefield's kept frames, the second only through
    // the running relay.
    script[12] = {Action(1, kPeer, InputType::SpawnWave, {})};
    script[44] = {Action(2, kPeer, InputType::SpawnWave, {})};
    const std::string bf = kit.game().Pvp().SetPvpScript(uid, Peer(), script, 40);
    ASSERT_FALSE(bf.empty());
    // Held while the client loads again, so that the frames it takes are the push's alone.
    kit.game().Pvp().HoldRelay(bf, true);
    ASSERT_TRUE(pvp().ReloginPushPvp) << "this run never asked for a match";
    // Loading the player again makes the server push the battlefield of the match that is already
    // under way.
    NetManager::Instance->Send(S::LoadPlayer::request());
    ASSERT_TRUE(kit.StepUntil([&] { return pvp().selfBattleInfo != nullptr; }));
    const auto pushes = kit.AnswersOf(S::PvpBattleFieldNotify::Tag);
    ASSERT_FALSE(pushes.empty());
    EXPECT_NE(pushes.back().text.find("frame_id:40;"), std::string::npos) << pushes.back().text.substr(0, 300);
    // Relay frame 40 times three battle frames each.
    EXPECT_EQ(pvp().selfBattleInfo->LastFrameID(), 120);
    kit.game().Pvp().HoldRelay(bf, false);
    // Beyond battle frame 132, where the wave of relay frame 44 falls, so both waves are part of
    // the states compared below.
    ASSERT_TRUE(RunsTo(150));
    // Covers the whole test, as the list holds the requests since the boot: a rejoin must not
    // report a load at any point.
    EXPECT_TRUE(kit.RequestsOf(S::PvpLoadUpdate::Tag).empty());
    kit.game().Pvp().HoldRelay(bf, true);
    ASSERT_TRUE(WaitsAtTheKeyFrame(bf));
    const int32_t stopped = Own()->Frame();
    std::unique_ptr<BattleRun> replay = Replay(bf, stopped);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->Side(0).StateHash(), SideOf(uid)->StateHash());
    EXPECT_EQ(replay->Side(1).StateHash(), SideOf(kPeer)->StateHash());
}

TEST_F(PvpRelayServer, TheServersRobotStartsOnTheLoadReportRelaysNothingAndKeepsTheSavedFrames) {
    server::PvpMatches::Options options;
    options.robot = true;
    kit.game().Pvp().SetOptions(options);
    bool found = false;
    // The line-up is sent from inside the match's callback, the first moment at which there is a
    // match to be ready for.
    pvp().CSPvpMatch([&](bool f) {
        found = f;
        pvp().CSReadyForBattle();
    });
    ASSERT_TRUE(RunsTo(60));
    EXPECT_TRUE(found);
    // The ready line-up is the Default one, its first hero the main one; the server keeps it.
    const auto ready = kit.RequestsOf(S::ReadyForBattle::Tag);
    ASSERT_EQ(ready.size(), 1u);
    // A copy of the server's record, so the line-up sent and the one kept are both compared with
    // what the server holds for the player.
    const S::player::Player record = *kit.game().PlayerOf(uid);
    const auto& set = record.basic()->card_sets().at(1);
    ASSERT_FALSE(set->heros().empty());
    EXPECT_NE(ready[0].text.find("{id:" + std::to_string(set->heros()[0]) + ";"), std::string::npos) << ready[0].text;
    EXPECT_NE(ready[0].text.find("main:1;"), std::string::npos) << ready[0].text;
    const auto kept = kit.game().Pvp().PvpMatch(pvp().selfBattleInfo->LogID);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->user_info().at(uid)->towers(), set->towers());
    EXPECT_EQ(kept->user_info().at(uid)->ready(), 1);
    EXPECT_EQ(kit.RequestsOf(S::PvpLoadUpdate::Tag).size(), 1u);
    EXPECT_EQ(kit.AnswersOf(S::PvpBattleStartNotify::Tag).size(), 1u);
    // The player's side plays; the robot's automatic player acts for the other side.
    Own()->BattleInfo->BattleRecord->Record(InputType::Quit, {});
    ASSERT_TRUE(kit.StepUntil([&] { return !Own()->EndLine().empty(); }, std::chrono::seconds(30)));
    // Gives a late request or push time to show up before the checks that there were none.
    kit.StepSeconds(0.5);
    // Against the robot, nothing is relayed in either direction; the client saves its inputs to
    // the server instead, and the replay below depends on them.
    EXPECT_TRUE(kit.RequestsOf(S::PvpBattleUpdate::Tag).empty());
    EXPECT_TRUE(kit.AnswersOf(S::PvpBattleUpdateNotify::Tag).empty());
    EXPECT_FALSE(kit.RequestsOf(S::PvpBattleSaveInput::Tag).empty());
    const std::string bf = pvp().selfBattleInfo->LogID;
    std::unique_ptr<BattleRun> replay = Replay(bf, Own()->Frame());
    ASSERT_NE(replay, nullptr);
    // The replay reaches its end only if the own Quit is among the saved frames.
    EXPECT_TRUE(replay->IsOver());
    EXPECT_EQ(replay->Side(0).StateHash(), SideOf(uid)->StateHash());
    // The robot's moves were made on the client, so equal hashes on this side show that they were
    // saved too.
    EXPECT_EQ(replay->Side(1).StateHash(), Own()->Opponent()->StateHash());
    EXPECT_EQ(replay->Result(0), Own()->EndLine());
}

}  // namespace
