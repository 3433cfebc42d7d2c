// A PvP battlefield into the two sides' set-ups, and relayed frames into their input logs.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "tests/battle/convert/ConvertFixture.h"

namespace {

using namespace convertfixture;

// GoogleTest builds a new fixture for each test, so every test converts against its own config and
// a change to its rows cannot leak into the next. Log echo is off while a test body runs, since
// many cases provoke log lines on purpose; LogCapture still sees those lines with the echo off.
class BattlefieldConvert : public ::testing::Test {
protected:
    BattlefieldConvert() { base::SetLogEcho(false); }
    // Runs even when an ASSERT has left the test early, so the echo is back on for whatever test
    // comes next.
    ~BattlefieldConvert() override { base::SetLogEcho(true); }
    std::unique_ptr<table::Config> config = MakeConfig();
};

// Network frame n is filed as battle frame 3n. Here frame_id is 4 but an entry sits at key 5, so
// the last network frame is 5 and the last battle frame 15. Both sides get a list for each of 0,
// 3, 6, 9, 12 and 15, even where neither acted.
TEST_F(BattlefieldConvert, TheWorkedExampleFilesEmptyListsBelowTheLastFrame) {
    S::pvp::BattleField bf = Field({Side(42), Side(17)}, 4);
    bf.mutable_inputs().insert_or_assign(2, PvpFrame(2, {PvpOne(1, 42, 0, {5, 6}), PvpOne(2, 17, 1)}));
    bf.mutable_inputs().insert_or_assign(5, PvpFrame(5, {PvpOne(1, 17, 2)}));
    auto setups = BattleConvert::ConverToBattleInfo(bf, 42, *config);
    ASSERT_TRUE(setups);
    for (const BattleInfo* side : {setups.self.get(), setups.opponent.get()}) {
        EXPECT_EQ(Frames(*side), (std::vector<int32_t>{0, 3, 6, 9, 12, 15}));
        EXPECT_EQ(side->LastFrameID(), 15);
        // Frames 6 and 15 are left out because one side acted there. at() throws on a missing key,
        // so a frame that was never filed fails here too instead of passing as empty.
        for (int32_t empty : {0, 3, 9, 12}) EXPECT_TRUE(side->BattleRecord->Inputs.at(empty).empty());
    }
    const auto& own = setups.self->BattleRecord->Inputs;
    ASSERT_EQ(own.at(6).size(), 1u);
    EXPECT_EQ(own.at(6)[0].args, (std::vector<int32_t>{5, 6}));
    EXPECT_TRUE(own.at(15).empty()) << "only the other side acted";
    EXPECT_EQ(setups.opponent->BattleRecord->Inputs.at(15)[0].type, InputType::UpgradeTower);

    // An entry past frame_id raises the last frame; no inputs leave only the empty lists.
    S::pvp::BattleField bare = Field({Side(42), Side(17)}, 3);
    // With frame_id 3 the lists stop below it, at network frames 0, 1 and 2 (battle frames 0, 3,
    // 6), while LastFrameID is already 9. Frame 9 itself has no list, unlike 15 above, which had
    // an entry of its own.
    auto plain = BattleConvert::ConverToBattleInfo(bare, 42, *config);
    ASSERT_TRUE(plain);
    EXPECT_EQ(Frames(*plain.self), (std::vector<int32_t>{0, 3, 6}));
    EXPECT_EQ(plain.self->LastFrameID(), 9);
}

// One side has every optional field set and the other none, so a value read from the wrong entry
// shows up on one of them. Unset techs, props and runes must come out as empty lists.
TEST_F(BattlefieldConvert, EachSideIsFilledFromItsOwnEntry) {
    auto own = Side(42);
    own->robot(1);
    own->map_left(1);
    own->flag(3);
    own->medal(1500);
    own->medal_change(-30);
    own->head_portrait(14001);
    own->head_frame(15001);
    own->techs({RepTech(1, 4, 25)});
    auto prop = std::make_shared<S::rep::Prop>();
    prop->id(8001);
    prop->level(2);
    own->props({prop});
    own->runes({RepRune(61, 1)});
    S::pvp::BattleField bf = Field({own, Side(17)});
    auto s = BattleConvert::ConverToBattleInfo(bf, 42, *config);
    ASSERT_TRUE(s);
    const BattleInfo& me = *s.self;
    EXPECT_EQ(me.BattleType, table::BattleType::Pvp);
    EXPECT_EQ(me.MapID, "pvp.Text");
    EXPECT_EQ(me.LogID, "BF");
    EXPECT_EQ(me.Version, "7");
    EXPECT_EQ(me.Mode, 400000);
    EXPECT_EQ(me.RandomSeed, 420);
    // The single robot flag drives both IsRobot and UseDefenseAI.
    EXPECT_TRUE(me.IsRobot);
    EXPECT_TRUE(me.UseDefenseAI);
    EXPECT_EQ(me.Side, 1);
    EXPECT_EQ(me.Playerinfo.uid, 42);
    EXPECT_EQ(me.Playerinfo.name, "p42");
    EXPECT_EQ(me.Playerinfo.flag, 3);
    EXPECT_EQ(me.Playerinfo.medal, 1500);
    EXPECT_EQ(me.Playerinfo.medalChange, -30);
    EXPECT_EQ(me.Playerinfo.headId, 14001);
    EXPECT_EQ(me.Playerinfo.frameId, 15001);
    // The wire carries tower types, not row ids: type 1 becomes row 101 and type 2 row 201, in the
    // order of the list, with the type kept beside the id.
    ASSERT_EQ(me.towerList.size(), 2u);
    EXPECT_EQ(me.towerList[0].ID, 101) << "the type's base row";
    EXPECT_EQ(me.towerList[1].ID, 201);
    EXPECT_EQ(me.towerList[1].Type, 2);
    EXPECT_EQ(me.techs.size(), 1u);
    EXPECT_EQ(me.PropList.size(), 1u);
    EXPECT_EQ(me.PropList[0].ID, 8001);
    EXPECT_EQ(me.RuneList.size(), 1u);
    const BattleInfo& them = *s.opponent;
    EXPECT_EQ(them.Playerinfo.uid, 17);
    EXPECT_FALSE(them.IsRobot);
    EXPECT_TRUE(them.techs.empty() && them.PropList.empty() && them.RuneList.empty());

    // The entries' order does not matter with a self id.
    auto swapped = BattleConvert::ConverToBattleInfo(Field({Side(17), own}), 42, *config);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped.self->Playerinfo.uid, 42);
    EXPECT_EQ(swapped.opponent->Playerinfo.uid, 17);
}

// A self id of 0 asks for a replay, where the result strings pick the viewer. Only the second
// entry's string counts: "a"/"b" and ""/"b" both show player 17, while ""/"" falls back to the
// first entry, player 42.
TEST_F(BattlefieldConvert, AReplayViewsTheSecondSideOnlyWhenItsResultIsFilled) {
    struct Case {
        std::string first, second;
        int64_t viewer;
    } cases[] = {{"a", "b", 17}, {"a", "", 42}, {"", "", 42}, {"", "b", 17}};
    for (const Case& c : cases) {
        auto s = BattleConvert::ConverToBattleInfo(Field({Side(42, c.first), Side(17, c.second)}), 0, *config);
        ASSERT_TRUE(s);
        EXPECT_EQ(s.self->Playerinfo.uid, c.viewer) << c.first << "/" << c.second;
        EXPECT_NE(s.opponent->Playerinfo.uid, c.viewer);
    }
}

// Four entries split three ways: 1001 becomes the main hero, the non-main 2001 and 2002 become god
// towers in list order, wherever they stand relative to the main one, and the second main entry
// 1002 is dropped.
TEST_F(BattlefieldConvert, OnlyTheFirstMainEntryIsTheMainHero) {
    auto own = Side(42);
    own->heros({RepHero(2001, 1, 0, 0, false), RepHero(1001, 3, 0, 0, true), RepHero(1002, 4, 0, 0, true),
                RepHero(2002, 1, 0, 0, false)});
    // Heroes without a main one still convert, leaving hero id 0; only a side with no hero entry
    // at all is refused, as the failure cases further down show.
    auto noMain = Side(17);
    noMain->heros({RepHero(2003, 1, 0, 0, false)});
    auto s = BattleConvert::ConverToBattleInfo(Field({own, noMain}), 42, *config);
    ASSERT_TRUE(s);
    EXPECT_EQ(s.self->hero.ID, 1001);
    ASSERT_EQ(s.self->godTowers.size(), 2u) << "the later main entry is neither";
    EXPECT_EQ(s.self->godTowers[0].ID, 2001);
    EXPECT_EQ(s.self->godTowers[1].ID, 2002);
    EXPECT_EQ(s.opponent->hero.ID, 0) << "no main entry leaves the main hero empty";
    EXPECT_EQ(s.opponent->godTowers.size(), 1u);
}

// Inputs must be matched on the 64-bit wire id. Both players have the same Playerinfo.uid after
// narrowing, so matching on that field would give each side the other's inputs; WireUid() still
// tells them apart.
TEST_F(BattlefieldConvert, PlayersAreToldApartByTheirFull64BitIdsInStoredAndRelayedFrames) {
    // 2^31 and 2^32 + 2^31 share their low 32 bits, which the set-ups keep.
    constexpr int64_t kLow = int64_t{1} << 31;
    constexpr int64_t kHigh = (int64_t{1} << 32) + kLow;
    S::pvp::BattleField bf = Field({Side(kLow), Side(kHigh)}, 1);
    bf.mutable_inputs().insert_or_assign(
        1, PvpFrame(1, {PvpOne(1, kLow, 0), PvpOne(2, kHigh, 1), PvpOne(3, kHigh, 2), PvpOne(4, 42, 3)}));
    auto stored = BattleConvert::ConverToBattleInfo(bf, kLow, *config);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.self->Playerinfo.uid, BattleConvert::SetupUid(kLow));
    EXPECT_EQ(stored.self->Playerinfo.uid, stored.opponent->Playerinfo.uid);
    EXPECT_EQ(stored.self->Playerinfo.WireUid(), kLow);
    EXPECT_EQ(stored.opponent->Playerinfo.WireUid(), kHigh);

    // The same frame now goes through the relay path. Either way network frame 1 lands at battle
    // frame 3 with one input for self and two for the opponent, and the input of player 42, who is
    // on neither side, is dropped.
    auto live = BattleConvert::ConverToBattleInfo(Field({Side(kLow), Side(kHigh)}, 0), kLow, *config);
    ASSERT_TRUE(live);
    ASSERT_TRUE(BattleConvert::FileRelayedPvpFrame(*bf.inputs().at(1), *live.self, *live.opponent));
    for (const auto* sides : {&stored, &live}) {
        const auto& own = sides->self->BattleRecord->Inputs.at(3);
        const auto& other = sides->opponent->BattleRecord->Inputs.at(3);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].type, InputType::BuildingTower);
        ASSERT_EQ(other.size(), 2u);
        EXPECT_EQ(other[0].type, InputType::SellTower);
        EXPECT_EQ(other[1].type, InputType::UpgradeTower);
    }
}

// A missing tower list must read like an empty one and not stop the conversion, in contrast to a
// missing hero list. The other side keeps its own two towers.
TEST_F(BattlefieldConvert, ASideWithoutTowersIsAValidLineUpWhetherItsListIsEmptyOrAbsent) {
    auto empty = Side(17);
    empty->towers({});
    // As it arrives from the wire, where an empty list is not written.
    auto absent = std::make_shared<S::pvp::PvpUserInfo>();
    absent->uid(17);
    absent->heros(Side(17)->heros());
    for (const auto& bare : {empty, absent}) {
        auto s = BattleConvert::ConverToBattleInfo(Field({Side(42), bare}), 42, *config);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s.opponent->towerList.empty());
        EXPECT_EQ(s.opponent->hero.ID, 1001);
        EXPECT_EQ(s.self->towerList.size(), 2u);
    }
}

TEST_F(BattlefieldConvert, ABattlefieldThatCannotMakeBothSidesMakesNoneAndSaysWhy) {
    auto noHeros = Side(17);
    noHeros->heros({});
    auto badType = Side(17);
    badType->towers({1, 9});
    auto farKey = Field({Side(42), Side(17)});
    // The key alone puts the battlefield out of bounds: the frame under it holds no inputs.
    farKey.mutable_inputs().insert_or_assign(432001, PvpFrame(432001, {}));
    auto hugeKey = Field({Side(42), Side(17)});
    // The frame's own id is a harmless 0, so it is the map key that is judged. The low 32 bits of
    // INT64_MIN are all zero, so a bound tested after narrowing would take it for frame 0; the
    // same goes for INT64_MIN / 2 below.
    hugeKey.mutable_inputs().insert_or_assign(INT64_MIN, PvpFrame(0, {}));
    struct Case {
        std::string name;
        S::pvp::BattleField bf;
        int64_t self;
        std::string line;
    } cases[] = {
        {"no entry for self", Field({Side(42), Side(17)}), 5, "no entry for player 5"},
        {"one entry", Field({Side(42)}), 42, "no second entry"},
        {"one entry, replay", Field({Side(42)}), 0, "no second entry"},
        {"no heroes", Field({Side(42), noHeros}), 42, "side 17: no hero entry"},
        {"type without base row", Field({Side(42), badType}), 42, "tower type 9 has no base row"},
        {"last frame past a day", Field({Side(42), Side(17)}, 432001), 42, "last network frame 432001 out of bounds"},
        {"last frame leaves 32 bits", Field({Side(42), Side(17)}, INT64_MIN / 2), 42, "out of bounds"},
        {"input key past a day", farKey, 42, "input frame 432001 out of bounds"},
        {"input key leaves 32 bits", hugeKey, 42, "out of bounds"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a line logged by an earlier case cannot satisfy this one.
        // Each refusal must log its specific reason and the common closing line.
        base::LogCapture capture;
        EXPECT_FALSE(BattleConvert::ConverToBattleInfo(c.bf, c.self, *config)) << c.name;
        EXPECT_TRUE(capture.Contains(c.line)) << c.name;
        EXPECT_TRUE(capture.Contains("no battle opens")) << c.name;
    }
    // The last day's frame itself is accepted.
    EXPECT_TRUE(BattleConvert::ConverToBattleInfo(Field({Side(42), Side(17)}, 432000), 42, *config));
}

// The wire order 7, 4, 4 with types 3, 1, 2 must become 1, 2, 3. The sort has to be stable, or the
// two inputs of index 4 could swap and the stored and relayed logs would differ.
TEST_F(BattlefieldConvert, RelayedInputsApplyInAscendingIndexOrderEverywhere) {
    // Two own inputs of one frame, index 7 first on the wire; an input of nobody's is dropped.
    auto frame =
        PvpFrame(2, {PvpOne(7, 42, 3), PvpOne(4, 42, 1), PvpOne(5, 99, 0), PvpOne(4, 42, 2), PvpOne(1, 17, 5)});
    S::pvp::BattleField bf = Field({Side(42), Side(17)}, 1);
    bf.mutable_inputs().insert_or_assign(2, frame);
    auto converted = BattleConvert::ConverToBattleInfo(bf, 42, *config);
    ASSERT_TRUE(converted);
    auto live = BattleConvert::ConverToBattleInfo(Field({Side(42), Side(17)}, 1), 42, *config);
    ASSERT_TRUE(live);
    // Frame 0 already has its empty lists from the conversion with frame_id 1, so filing it again
    // succeeds and changes nothing.
    EXPECT_TRUE(BattleConvert::FileRelayedPvpFrame(*PvpFrame(0, {}), *live.self, *live.opponent));
    EXPECT_TRUE(BattleConvert::FileRelayedPvpFrame(*PvpFrame(1, {}), *live.self, *live.opponent));
    EXPECT_TRUE(BattleConvert::FileRelayedPvpFrame(*frame, *live.self, *live.opponent));
    for (const BattleInfo* info : {converted.self.get(), live.self.get()}) {
        const auto& at6 = info->BattleRecord->Inputs.at(6);
        std::vector<InputType> types;
        for (const auto& in : at6) types.push_back(in.type);
        // Index 4 before 7; the two of index 4 keep their wire order.
        EXPECT_EQ(types, (std::vector<InputType>{InputType::SellTower, InputType::UpgradeTower, InputType::UseSkill}));
    }
    // Compares whole logs, empty lists included, so a battle fed by relay holds the same record as
    // one converted from the stored battlefield.
    EXPECT_EQ(live.self->BattleRecord->Inputs, converted.self->BattleRecord->Inputs);
    EXPECT_EQ(live.opponent->BattleRecord->Inputs, converted.opponent->BattleRecord->Inputs);
    EXPECT_EQ(live.self->LastFrameID(), converted.self->LastFrameID());
    EXPECT_EQ(live.opponent->BattleRecord->Inputs.at(6).size(), 1u);
}

// Filing a frame twice is not an error: the call returns true, logs a line and keeps the first
// lists. False is kept for a frame out of bounds.
TEST_F(BattlefieldConvert, ARelayedFrameIsFiledOnceAndAnEmptyOneStoresEmptyLists) {
    auto s = BattleConvert::ConverToBattleInfo(Field({Side(42), Side(17)}, 1), 42, *config);
    ASSERT_TRUE(s);
    EXPECT_TRUE(BattleConvert::FileRelayedPvpFrame(*PvpFrame(1, {}), *s.self, *s.opponent));
    EXPECT_TRUE(s.self->BattleRecord->Inputs.at(3).empty());
    EXPECT_TRUE(s.opponent->BattleRecord->Inputs.at(3).empty());
    EXPECT_EQ(s.self->LastFrameID(), 3);

    EXPECT_TRUE(BattleConvert::FileRelayedPvpFrame(*PvpFrame(2, {PvpOne(1, 42, 3)}), *s.self, *s.opponent));
    // Opened just before the repeat and kept to the end, so it also catches the out-of-bounds
    // line.
    base::LogCapture capture;
    EXPECT_TRUE(
        BattleConvert::FileRelayedPvpFrame(*PvpFrame(2, {PvpOne(1, 42, 0), PvpOne(2, 17, 0)}), *s.self, *s.opponent));
    EXPECT_TRUE(capture.Contains("frame 6 already filed; the first lists stay"));
    ASSERT_EQ(s.self->BattleRecord->Inputs.at(6).size(), 1u);
    EXPECT_EQ(s.self->BattleRecord->Inputs.at(6)[0].type, InputType::UseSkill);
    // The repeat carried an input for player 17, yet the opponent's list stays empty: the frame is
    // closed for both sides at once, even for one that had nothing in the first delivery.
    EXPECT_TRUE(s.opponent->BattleRecord->Inputs.at(6).empty());

    // A frame past the bound changes nothing, not even the last frames.
    EXPECT_FALSE(BattleConvert::FileRelayedPvpFrame(*PvpFrame(432001, {}), *s.self, *s.opponent));
    EXPECT_FALSE(BattleConvert::FileRelayedPvpFrame(*PvpFrame(INT64_MIN, {}), *s.self, *s.opponent));
    EXPECT_TRUE(capture.Contains("network frame 432001 out of bounds; dropped"));
    // Still 6, from network frame 2: the bound is tested before either side is touched.
    EXPECT_EQ(s.self->LastFrameID(), 6);
    EXPECT_EQ(Frames(*s.self), (std::vector<int32_t>{0, 3, 6}));
}

}  // namespace
