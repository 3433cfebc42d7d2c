// The input log's senders on battles made through the facade: what reaches the network manager's
// send road (decoded from its bytes) in each mode, live and resumed, in a test battle, against a
// robot and in a live match.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/session/BattleSenders.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/invasion.h"
#include "protocol/battle/pvp_match.h"
#include "tests/battle/session/SessionFixture.h"

namespace {

using namespace sessiontest;
using table::BattleType;

// A frame of an update as sent: its frame id and each input's type and arguments.
struct SentFrame {
    int64_t frame;
    // Inputs keep the order in which they were sent, so comparing two frames also checks that
    // order.
    std::vector<std::pair<int64_t, std::vector<int64_t>>> inputs;
    bool operator==(const SentFrame&) const = default;
};
// Copies the decoded map into plain values. The map holds its inputs through pointers, and
// comparing those would compare addresses rather than types and arguments.
std::vector<SentFrame> Frames(const sproto::RecordMap<int64_t, SprotoType::rep::Input>& map) {
    std::vector<SentFrame> out;
    for (const auto& [frame, input] : map) {
        SentFrame f{frame, {}};
        for (const auto& one : input->one_input()) f.inputs.emplace_back(one->type(), one->args());
        out.push_back(std::move(f));
    }
    return out;
}

// What an update carried: its tag, the mode's id field (none for the dungeon), its frame, its frames.
struct Update {
    int32_t tag;
    // Optional, so that a mode without an id field differs from one whose id is zero.
    std::optional<int64_t> id;
    int64_t frame;
    std::vector<SentFrame> frames;
};

// A test makes a battle's info with Record, builds the run with Make, advances it with StepTo,
// records inputs on info->BattleRecord and reads back with Updates what reached the sink. The sink
// gathers messages for the whole test, so a test that loops over cases must clear it before each
// one.
class BattleSendersTest : public SessionFixture {
protected:
    // Sets the current checkpoint and daily zone before a battle exists. The Endless and
    // EndlessLadder cases expect kCampaign as their id although their modes carry other ids, which
    // matches the checkpoint set here and not the mode.
    BattleSendersTest() {
        battles->m_check_point_battle = config->GetCheckPointByid(kCampaign);
        zones->m_cur_daily_data = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
        zones->m_cur_daily_data->DailyZoneId = 12;
    }
    // Each call gives a separate info for the same player and hero. Type and mode are set
    // independently, so the caller must pass a pair that belongs together.
    std::shared_ptr<BattleInfo> Record(BattleType type, int32_t mode) {
        auto info = FixtureSide::Info(3);
        info->hero.ID = kMainHero;
        info->BattleType = type;
        info->Mode = mode;
        info->Playerinfo.uid = kPlayer;
        return info;
    }
    // The senders are installed on the info before the run is built from it. A failed build is
    // reported with EXPECT, since a fatal assertion cannot be used in a function that returns a
    // value; the caller gets null and must check for it.
    std::unique_ptr<BattleRun> Make(const std::shared_ptr<BattleInfo>& info, BattleRecord::InputLog stored = {}) {
        BattleSenders::Install(*info);
        auto run = BattleRun::Make(*config, {info, FixtureMap(*config), std::move(stored)});
        EXPECT_TRUE(run.Ok()) << run.Error();
        return run ? std::move(run).Value() : nullptr;
    }
    // Does nothing when the run is already at or past the frame, so targets within a test have to
    // rise.
    static void StepTo(BattleRun& run, int32_t frame) {
        while (run.Frame() < frame) run.Step();
    }
    // Decodes everything in the sink since it was last cleared, in sending order, and does not
    // empty it.
    std::vector<Update> Updates() {
        std::vector<Update> out;
        for (const auto& s : kit.sink().sent) {
            const std::span<const uint8_t> b(s.bytes);
            switch (s.tag) {
                case SprotoType::PveBattleUpdate::Tag: {
                    SprotoType::PveBattleUpdate::request r(b);
                    out.push_back({s.tag, r.pve_id(), r.frame_id(), Frames(r.inputs())});
                    break;
                }
                case SprotoType::InvadeBattleUpdate::Tag: {
                    SprotoType::InvadeBattleUpdate::request r(b);
                    // An invasion update names its id field pve_level; it is stored as the id like
                    // the others.
                    out.push_back({s.tag, r.pve_level(), r.frame_id(), Frames(r.inputs())});
                    break;
                }
                case SprotoType::InstanceZoneBattleUpdate::Tag: {
                    SprotoType::InstanceZoneBattleUpdate::request r(b);
                    out.push_back({s.tag, r.instance_zone_id(), r.frame_id(), Frames(r.inputs())});
                    break;
                }
                case SprotoType::DungenBattleUpdate::Tag: {
                    SprotoType::DungenBattleUpdate::request r(b);
                    out.push_back({s.tag, std::nullopt, r.frame_id(), Frames(r.inputs())});
                    break;
                }
                case SprotoType::ClimbingTowerBattleUpdate::Tag: {
                    SprotoType::ClimbingTowerBattleUpdate::request r(b);
                    out.push_back({s.tag, r.id(), r.frame_id(), Frames(r.inputs())});
                    break;
                }
                default:
                    // Other messages are kept with only their tag, so an unexpected send breaks
                    // the size and emptiness checks. The window-operation message is the one
                    // exception, as it comes from the UI and not from a battle.
                    if (s.tag != UIManager::kOperateWindowsTag) out.push_back({s.tag, std::nullopt, 0, {}});
            }
        }
        return out;
    }
};

TEST_F(BattleSendersTest, EachModeSendsTheFrameJustFiledInItsOwnUpdate) {
    struct Case {
        BattleType type;
        int32_t mode;
        int32_t tag;  // 0: nothing is sent
        std::optional<int64_t> id;
    };
    // Pve, Endless and EndlessLadder share tag 151, so the tag alone does not tell these modes
    // apart.
    for (const Case& c : {Case{BattleType::Pve, 100000 + kCampaign, 151, kCampaign},
                          {BattleType::Endless, 200000 + kEndless, 151, kCampaign},
                          {BattleType::EndlessLadder, 600000 + kLadder, 151, kCampaign},
                          {BattleType::Invade, kCampaign, 159, kCampaign},
                          {BattleType::DailyZone, 500012, 173, 12},
                          {BattleType::Dungen, 700000, 180, std::nullopt},
                          {BattleType::ClimbingTower, 900000 + kFloor, 183, kFloor},
                          {BattleType::Museum, 800001, 0, std::nullopt}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The kit lives across all cases of this test; without clearing, the updates of earlier
        // modes would be counted again.
        kit.sink().sent.clear();
        auto info = Record(c.type, c.mode);
        auto run = Make(info);
        ASSERT_TRUE(run);
        // Stopping at 4 means that inputs recorded now are filed at 5, the frame number expected
        // below.
        StepTo(*run, 4);
        // Two inputs between frames: applied and sent together at the next frame.
        info->BattleRecord->Record(InputType::DoEvent, {1});
        info->BattleRecord->Record(InputType::DoEvent, {2, 3});
        StepTo(*run, 8);  // frames without inputs send nothing
        const std::vector<Update> updates = Updates();
        if (c.tag == 0) {
            EXPECT_TRUE(updates.empty());
        } else {
            ASSERT_EQ(updates.size(), 1u);
            EXPECT_EQ(updates[0].tag, c.tag);
            EXPECT_EQ(updates[0].id, c.id);
            EXPECT_EQ(updates[0].frame, 5);
            // One entry for frame 5 with both inputs in recording order; 6 is the type that
            // DoEvent has when sent.
            EXPECT_EQ(updates[0].frames, (std::vector<SentFrame>{{5, {{6, {1}}, {6, {2, 3}}}}}));
        }
        // Checked for the museum too: the last frame moves to 5 even where nothing is sent, and
        // the empty frames up to 8 leave it there.
        EXPECT_EQ(info->LastFrameID(), 5);
    }
}

TEST_F(BattleSendersTest, ATestBattleNeverSendsButItsLastFrameFollows) {
    auto info = Record(BattleType::Pve, 100002);
    info->IsTest = true;
    auto run = Make(info);
    ASSERT_TRUE(run);
    // Recording at 2 gives a last frame of 3, and recording at 6 gives 7. The second round shows
    // that the value keeps following after the first.
    for (int32_t frame : {2, 6}) {
        StepTo(*run, frame);
        // An input without arguments still counts as one and moves the last frame.
        info->BattleRecord->Record(InputType::DoEvent, {});
        run->Step();
        EXPECT_EQ(info->LastFrameID(), frame + 1);
    }
    EXPECT_TRUE(Updates().empty());
}

TEST_F(BattleSendersTest, AResumedBattleSendsOnlyTheFramesAfterTheServersLog) {
    auto info = Record(BattleType::Pve, 100000 + kCampaign);
    // Matches the last key of the stored log below: frames up to 120 are run through again, and
    // live play starts at 121.
    info->LastFrameID(120);
    BattleRecord::InputLog stored;
    stored[10].push_back({InputType::DoEvent, {10}});
    stored[120].push_back({InputType::DoEvent, {120}});
    auto run = Make(info, stored);
    ASSERT_TRUE(run);
    // Frame 60 lies in the middle of the stretch being run through, between the two stored inputs.
    StepTo(*run, 60);
    // Recorded during the run-through: it waits for the first live frame.
    info->BattleRecord->Record(InputType::DoEvent, {60});
    // A few frames past 120, so that a second, unwanted update would have had time to appear.
    StepTo(*run, 125);
    const std::vector<Update> updates = Updates();
    // A single update means that the stored inputs of frames 10 and 120 were not sent back to the
    // server.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].frame, 121);
    EXPECT_EQ(updates[0].frames, (std::vector<SentFrame>{{121, {{6, {60}}}}}));
}

TEST_F(BattleSendersTest, AgainstARobotTheHumanSideSavesEachKeyFrameOnceAndAnOfflineMatchSavesNothing) {
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "with the server");
        kit.sink().sent.clear();
        auto own = Record(BattleType::Pvp, 400001);
        auto robot = Record(BattleType::Pvp, 400001);
        robot->IsRobot = true;
        robot->Playerinfo.uid = 88;
        robot->Side = 1;
        // The tutorial's match and the console's are offline: the server keeps nothing of them.
        own->IsOffline = robot->IsOffline = offline;
        // Both sides need their senders, and both need them before the pair is built. Make is not
        // used here because it builds a run from one info only.
        BattleSenders::Install(*own);
        BattleSenders::Install(*robot);
        auto made = BattleRun::MakePair(*config, {own, FixtureMap(*config), {}}, {robot, FixtureMap(*config), {}});
        ASSERT_TRUE(made.Ok()) << made.Error();
        // The run is owned by made, so this reference is valid only while made lives, here to the
        // end of the loop pass.
        BattleRun& run = **made;
        StepTo(run, 6);
        own->BattleRecord->Record(InputType::DoEvent, {1});    // filed at 9
        robot->BattleRecord->Record(InputType::DoEvent, {2});  // filed at 9
        StepTo(run, 10);
        robot->BattleRecord->Record(InputType::DoEvent, {3});  // only the robot acts: filed at 12
        // Inputs of this match are filed at every third frame. Running to 16 passes 15, a key
        // frame without inputs, which must not produce a save.
        StepTo(run, 16);                                       // 15: nobody acted
        std::vector<SprotoType::PvpBattleSaveInput::request> saved = Sent<SprotoType::PvpBattleSaveInput::request>();
        // The message a live match uses for each input must not appear against a robot.
        EXPECT_TRUE(Sent<SprotoType::PvpBattleUpdate::request>().empty());
        if (offline) {
            EXPECT_TRUE(saved.empty());
            // Being offline stops only the sending: frame 9 holds its inputs just as it does with
            // the server.
            EXPECT_NE(own->BattleRecord->GetInput(9), nullptr) << "the inputs are still filed for the battle";
            continue;
        }
        ASSERT_EQ(saved.size(), 2u);
        struct One {
            int64_t index, uid;
            std::vector<int64_t> args;
            bool operator==(const One&) const = default;
        };
        // Reduces a save request to index, uid and arguments, so that a whole frame can be
        // compared at once.
        auto ones = [](const SprotoType::PvpBattleSaveInput::request& r) {
            std::vector<One> out;
            for (const auto& one : r.inputs()->one_input()) out.push_back({one->index(), one->uid(), one->args()});
            return out;
        };
        // The request counts key frames, not battle frames: 9 / 3 = 3 here, and 12 / 3 = 4 for the
        // second save.
        EXPECT_EQ(saved[0].inputs()->frame_id(), 3);
        // Both sides' inputs go up in one request, the player's first, with indexes counted from
        // 1.
        EXPECT_EQ(ones(saved[0]), (std::vector<One>{{1, kPlayer, {1}}, {2, 88, {2}}}));
        EXPECT_EQ(saved[1].inputs()->frame_id(), 4);
        // The index starts at 1 again in each request. The robot's input is saved even though the
        // player did nothing in that key frame.
        EXPECT_EQ(ones(saved[1]), (std::vector<One>{{1, 88, {3}}}));
    }
}

// A Pvp battle with neither IsRobot nor IsOffline set by the test. No step is taken between
// recording and checking, so the send has to happen inside Record itself.
TEST_F(BattleSendersTest, ALiveMatchSendsEachInputAtOnceWithoutFilingIt) {
    auto info = Record(BattleType::Pvp, 400001);
    auto run = Make(info);
    ASSERT_TRUE(run);
    // The negative argument checks that the sign survives encoding and decoding.
    info->BattleRecord->Record(InputType::BuildingTower, {101, 2, -3});
    const auto sent = Sent<SprotoType::PvpBattleUpdate::request>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].one_input()->uid(), kPlayer);
    EXPECT_EQ(sent[0].one_input()->type(), 0);
    EXPECT_EQ(sent[0].one_input()->args(), (std::vector<int64_t>{101, 2, -3}));
    // Unlike the inputs of a save request against a robot, a live input carries no index.
    EXPECT_FALSE(sent[0].one_input()->HasIndex());
    EXPECT_TRUE(info->BattleRecord->Inputs.empty());
    // Together with the empty Inputs this shows that the input is neither filed nor waiting for
    // the next frame.
    EXPECT_FALSE(info->BattleRecord->CurInput);
    // The live input itself is the one entry: Updates does not decode its tag and keeps it through
    // the default branch.
    EXPECT_EQ(Updates().size(), 1u) << "no mode update besides the live input";
}

}  // namespace
