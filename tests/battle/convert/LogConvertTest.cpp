// A stored battle log into a set-up: every field, the map from the mode, the hero order, the
// inputs by key, and the logs that make no set-up.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "tests/battle/convert/ConvertFixture.h"

namespace {

using namespace convertfixture;

// Feeds hand-made battle logs to ConvertToBattleInfo and hand-made set-ups to SerializeBattleInfo
// and DeserializeBattleInfo, then checks which values come through, which are narrowed or looked
// up, and which input yields no set-up. Hand-made logs start from MinimalLog and change only the
// parts under test. Rows come from MakeConfig: towers 101, 102 and 201, check point 7 and climbing
// level 3, so any other id in a case means a missing row. Every test gets its own fixture object
// and with it a fresh config.
class LogConvert : public ::testing::Test {
protected:
    // Echo goes off because some tests provoke log lines on purpose. Members are initialised
    // before this body, so the config is already built when the switch happens.
    LogConvert() { base::SetLogEcho(false); }
    // Echo is set to true, not back to an earlier value, so it is on after each test whatever it
    // was before.
    ~LogConvert() override { base::SetLogEcho(true); }
    std::unique_ptr<table::Config> config = MakeConfig();
};

TEST_F(LogConvert, EveryFieldReachesTheSetup) {
    S::battle::BattleLog log = MinimalLog();
    auto& player = log.mutable_player();
    // 0x80000001 is 2147483649 unsigned; read as a signed 32-bit value it is 2147483649 -
    // 4294967296 = -2147483647, the uid expected below.
    player.uid((int64_t{1} << 32) + 0x80000001LL);  // low 32 bits, sign-extended
    player.name("Ann");
    player.head_portrait(14002);
    player.head_frame(15003);
    // The 7 lies wholly above the low 32 bits, so narrowing must leave 99.
    log.random_seed((int64_t{7} << 32) + 99);
    log.version("1.4");
    log.result("uid:1,path:2,gold:3,life:4,frame5");
    // 201 is added because its row has type 2: a type that was fixed or copied from the first
    // tower would show up at once.
    log.towers({101, 201});
    // Two god towers before the main hero.
    log.heros({RepHero(2001, 1, 0, 0, false), RepHero(2002, 2, 0, 0, false), RepHero(1001, 5, 2, 30001, true)});
    log.runes({RepRune(61, 2)});
    auto tech = RepTech(1, 3, 12);
    // The second value is 2^32 + 4 and must arrive as 4. The other tech gets no detail list, which
    // must read as an empty one.
    tech->detail_weapon_value({5, (int64_t{1} << 32) + 4});
    log.techs({tech, RepTech(2, 1, 0)});
    // Leaves one_input unset for an empty list, so that a frame with the field absent can be built
    // as well as one with inputs.
    auto frame = [](int64_t elementFrame, std::vector<std::shared_ptr<S::rep::OneInput>> ones) {
        auto in = std::make_shared<S::rep::Input>();
        in->frame_id(elementFrame);
        if (!ones.empty()) in->one_input(std::move(ones));
        return in;
    };
    // The key decides the frame, not the element's frame_id.
    log.mutable_inputs().insert_or_assign(40, frame(999, {One(0, {3, -4, (int64_t{1} << 32) + 2}), One(7, {})}));
    // Filed after frame 40 yet expected before it, since the set-up's inputs are walked in
    // ascending frame order.
    log.mutable_inputs().insert_or_assign(12, frame(12, {}));  // no one_input: an empty list
    log.mutable_detail_score().kill_score(5);

    auto info = BattleConvert::ConvertToBattleInfo(log, *config);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Playerinfo.uid, -2147483647);
    EXPECT_EQ(info->Playerinfo.name, "Ann");
    EXPECT_EQ(info->Playerinfo.headId, 14002);
    EXPECT_EQ(info->Playerinfo.frameId, 15003);
    EXPECT_EQ(info->LogID, "L1");
    EXPECT_EQ(info->Mode, 100007);
    EXPECT_EQ(info->BattleType, table::BattleType::Pve);
    EXPECT_EQ(info->MapID, "given.Text");
    EXPECT_EQ(info->RandomSeed, 99);
    EXPECT_EQ(info->Version, "1.4");
    EXPECT_EQ(info->Result, "uid:1,path:2,gold:3,life:4,frame5");
    // MinimalLog sets no frame_id, and the absent field must give 0.
    EXPECT_EQ(info->LastFrameID(), 0) << "absent frame_id";
    ASSERT_EQ(info->towerList.size(), 2u);
    EXPECT_EQ(info->towerList[0].ID, 101);
    EXPECT_EQ(info->towerList[0].Type, 1);
    EXPECT_EQ(info->towerList[1].Type, 2);
    EXPECT_EQ(info->hero.ID, 1001);
    EXPECT_EQ(info->hero.Level, 5);
    EXPECT_EQ(info->hero.Star, 2);
    EXPECT_EQ(info->hero.Skin, 30001);
    ASSERT_EQ(info->godTowers.size(), 2u);
    // The conversion works on the log it is given: the list went in as 2001, 2002, 1001 and now
    // starts with the main hero. A caller that needs the old order has to keep its own copy.
    EXPECT_EQ(log.heros()[0]->id(), 1001) << "the record's own list is reordered";
    ASSERT_EQ(info->RuneList.size(), 1u);
    EXPECT_EQ(info->RuneList[0].Id, 61);
    ASSERT_EQ(info->techs.size(), 2u);
    EXPECT_EQ(info->techs[0].Value, 12);
    EXPECT_EQ(info->techs[0].Values, (std::vector<int32_t>{5, 4}));
    EXPECT_TRUE(info->techs[1].Values.empty());
    const auto& inputs = info->BattleRecord->Inputs;
    EXPECT_EQ(Frames(*info), (std::vector<int32_t>{12, 40}));
    EXPECT_TRUE(inputs.at(12).empty());
    ASSERT_EQ(inputs.at(40).size(), 2u);
    // Arguments are narrowed one by one: -4 keeps its sign and 2^32 + 2 becomes 2.
    EXPECT_EQ(inputs.at(40)[0].args, (std::vector<int32_t>{3, -4, 2}));
    EXPECT_EQ(inputs.at(40)[1].type, InputType::Quit);
    EXPECT_TRUE(inputs.at(40)[1].args.empty());
    // DetailScore is a shared pointer, so equality compares addresses: the set-up holds the log's
    // own score record, not a copy of it.
    EXPECT_EQ(info->DetailScore, log.detail_score());
}

// The main flag picks the hero, not the position. Both logs hold the same three heroes, with 1001
// at the front in one and at the back in the other.
TEST_F(LogConvert, TheMainHeroIsTheSameWhereverTheListPutsIt) {
    S::battle::BattleLog first = MinimalLog(), last = MinimalLog();
    first.heros({RepHero(1001, 5, 2, 0, true), RepHero(2001, 1, 0, 0, false), RepHero(2002, 1, 0, 0, false)});
    last.heros({RepHero(2001, 1, 0, 0, false), RepHero(2002, 1, 0, 0, false), RepHero(1001, 5, 2, 0, true)});
    auto a = BattleConvert::ConvertToBattleInfo(first, *config);
    auto b = BattleConvert::ConvertToBattleInfo(last, *config);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->hero.ID, 1001);
    EXPECT_EQ(b->hero.ID, 1001);
    EXPECT_EQ(b->godTowers.size(), 2u);
}

// Absent and empty towers must mean the same thing, because the byte form drops an empty list. If
// decoding demanded the field, a battle without towers could be written but never read back.
TEST_F(LogConvert, AnEmptyTowerListIsAValidLineUpAlsoThroughTheByteFormWhereItArrivesAbsent) {
    S::battle::BattleLog log = MinimalLog();
    log.towers({});
    auto info = BattleConvert::ConvertToBattleInfo(log, *config);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->towerList.empty());
    EXPECT_EQ(info->hero.ID, 1001);
    const std::vector<uint8_t> bytes = BattleConvert::SerializeBattleInfo(*info);
    EXPECT_FALSE(S::battle::BattleLog(bytes).HasTowers()) << "an empty list is not written";
    std::string why;
    auto back = BattleConvert::DeserializeBattleInfo(bytes, *config, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(back->towerList.empty());
}

// The mode packs a type and a row id in decimal: 900003 / 100000 = 9 and 900003 % 100000 = 3,
// hence climbing level 3. The last case, 4295867299, must be cut to 32 bits before dividing; the
// full value would give the quotient 42958.
TEST_F(LogConvert, AnEmptyMapIdIsTakenFromTheModesRow) {
    struct Case {
        int64_t mode;
        std::string map;
    } cases[] = {
        {100007, "map7.Text"},                         // check point 7
        {900003, "climb3.Text"},                       // climbing tower level 3
        {200007, ""},                                  // endless: stays empty
        {(int64_t{1} << 32) + 900003, "climb3.Text"},  // the quotient of the 32-bit value
    };
    for (const Case& c : cases) {
        S::battle::BattleLog log = MinimalLog();
        // The map must be emptied first. A map id given in the log wins over the mode's row, as
        // given.Text does in EveryFieldReachesTheSetup.
        log.map_id("");
        log.mode(c.mode);
        auto info = BattleConvert::ConvertToBattleInfo(log, *config);
        ASSERT_TRUE(info) << c.mode;
        EXPECT_EQ(info->MapID, c.map) << c.mode;
        // Absent runes, techs and inputs give none.
        EXPECT_TRUE(info->RuneList.empty() && info->techs.empty() && info->BattleRecord->Inputs.empty());
        EXPECT_TRUE(info->godTowers.empty());
    }
}

// Each case breaks one thing in a log that otherwise converts, so the logged reason can only come
// from that change. A refusal is a null result plus two texts in the log: the specific reason and
// the general one that no battle opens.
TEST_F(LogConvert, ALogThatCannotMakeASetupMakesNoneAndSaysWhy) {
    struct Case {
        std::string name;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*spoil)(S::battle::BattleLog&);
        std::string line;
    } cases[] = {
        {"no heroes", [](S::battle::BattleLog& l) { l.heros({}); }, "battle log L1: no hero entry"},
        {"tower without row",
         [](S::battle::BattleLog& l) {
             // 101 has a row and 555 has none: one unknown tower refuses the whole log instead of
             // being skipped.
             l.towers({101, 555});
         },
         "no tower row 555"},
        {"check point without row",
         [](S::battle::BattleLog& l) {
             // With the map id left in place the missing check point row would not matter, so it
             // is cleared to force the lookup.
             l.map_id("");
             l.mode(100008);
         },
         "no check point 8 for its map"},
        {"climbing level without row",
         [](S::battle::BattleLog& l) {
             l.map_id("");
             l.mode(900004);
         },
         "no climbing tower level 4 for its map"},
    };
    for (const Case& c : cases) {
        S::battle::BattleLog log = MinimalLog();
        c.spoil(log);
        // A new capture for each case keeps lines from an earlier case from satisfying the checks.
        base::LogCapture capture;
        EXPECT_EQ(BattleConvert::ConvertToBattleInfo(log, *config), nullptr) << c.name;
        EXPECT_TRUE(capture.Contains(c.line)) << c.name;
        EXPECT_TRUE(capture.Contains("no battle opens")) << c.name;
    }
}

// ReplaceTowerDict maps the original tower to its replacement. With 15 replaced by 20, the list
// 10, 20, 30 loses 20 and gains 15 at the end, giving 10, 30, 15, so the order of the line-up is
// not kept.
TEST_F(LogConvert, TheByteFormWritesTheLineUpFromBeforeItsReplacements) {
    BattleInfo info;
    info.hero = BattleInfo::Hero(1001, 5, 2, 30001, true);
    info.towerList = {{10, 1, 1}, {20, 2, 1}, {30, 3, 1}};
    info.ReplaceTowerDict.insert({15, 20});
    S::battle::BattleLog log(BattleConvert::SerializeBattleInfo(info));
    EXPECT_EQ(log.towers(), (std::vector<int64_t>{10, 30, 15}));
}

// Fills nearly every part of a set-up, including some that the byte form leaves out, so that both
// the values kept and the values lost are checked after one round trip.
TEST_F(LogConvert, TheByteFormReadsBackWhatReachesTheBattle) {
    BattleInfo info;
    info.MapID = "given.Text";
    info.Mode = 100007;
    info.BattleType = table::BattleType::Pve;
    info.RandomSeed = -5;
    info.Version = "1.4";
    info.Result = "uid:1,path:2,gold:3,life:4,frame5";
    info.LogID = "L9";
    info.hero = BattleInfo::Hero(1001, 5, 2, 30001, true);
    info.godTowers.push_back(BattleInfo::Hero(2001, 3, 1, 0, false));
    info.towerList = {{101, 1, 1}, {201, 2, 1}};
    info.techs.push_back({4, 2, 7, {1, -2}});
    info.RuneList.push_back({61, 2});
    // PropList, Playerinfo, Side, IsRobot and LastFrameID get values other than their defaults
    // here; otherwise their loss could not be told from a correct copy.
    info.PropList.push_back({2000100, 1});
    info.Playerinfo.uid = 77;
    info.Playerinfo.name = "Ann";
    info.Side = 1;
    info.IsRobot = true;
    info.LastFrameID(30);
    info.BattleRecord->Inputs[3] = {{InputType::SpawnWave, {}}};
    // Covers a negative argument, an input without arguments and two inputs in one frame, whose
    // order must survive.
    info.BattleRecord->Inputs[9] = {{InputType::BuildingTower, {101, -1, 2}}, {InputType::Quit, {}}};
    auto score = std::make_shared<S::rep::DetailScore>();
    score->kill_score(5);
    info.DetailScore = score;

    const std::vector<uint8_t> bytes = BattleConvert::SerializeBattleInfo(info);
    // The reason argument may be left out, as here.
    auto back = BattleConvert::DeserializeBattleInfo(bytes, *config);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->MapID, "given.Text");
    EXPECT_EQ(back->Mode, 100007);
    EXPECT_EQ(back->BattleType, table::BattleType::Pve);
    EXPECT_EQ(back->RandomSeed, -5) << "sign-extended on the wire";
    EXPECT_EQ(back->Version, "1.4");
    EXPECT_EQ(back->Result, info.Result);
    EXPECT_EQ(back->LogID, "L9");
    EXPECT_EQ(back->hero.ID, 1001);
    EXPECT_EQ(back->hero.Skin, 30001);
    ASSERT_EQ(back->godTowers.size(), 1u);
    EXPECT_EQ(back->godTowers[0].ID, 2001);
    ASSERT_EQ(back->towerList.size(), 2u);
    EXPECT_EQ(back->towerList[1].ID, 201);
    EXPECT_EQ(back->towerList[1].Type, 2) << "from the tower row";
    // Level was 1 before writing. Only the tower's id travels, so the type is looked up again and
    // the level comes back as 0.
    EXPECT_EQ(back->towerList[1].Level, 0);
    ASSERT_EQ(back->techs.size(), 1u);
    EXPECT_EQ(back->techs[0].Values, (std::vector<int32_t>{1, -2}));
    ASSERT_EQ(back->RuneList.size(), 1u);
    EXPECT_EQ(back->RuneList[0].Id, 61);
    EXPECT_EQ(back->BattleRecord->Inputs, info.BattleRecord->Inputs);
    ASSERT_TRUE(back->DetailScore);
    // The set-up keeps the score under a more general pointer type, so it must be cast back before
    // its fields can be read.
    EXPECT_EQ(std::static_pointer_cast<S::rep::DetailScore>(back->DetailScore)->kill_score(), 5);
    // Not carried by the byte form.
    EXPECT_EQ(back->Playerinfo.uid, 0);
    EXPECT_TRUE(back->Playerinfo.name.empty());
    EXPECT_EQ(back->Side, 0);
    EXPECT_FALSE(back->IsRobot);
    EXPECT_TRUE(back->PropList.empty());
    EXPECT_EQ(back->LastFrameID(), 0);

    std::string why;
    // Five bytes are too few for the record, so decoding itself fails, before any check of the
    // content.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 5);
    EXPECT_EQ(BattleConvert::DeserializeBattleInfo(cut, *config, &why), nullptr);
    EXPECT_NE(why.find("do not decode"), std::string::npos) << why;
    // These bytes decode well and are refused for their content. The reason is compared as a
    // whole, which also shows that the text of the failure above was replaced and not added to.
    S::battle::BattleLog noHero = MinimalLog();
    noHero.heros({});
    EXPECT_EQ(BattleConvert::DeserializeBattleInfo(noHero.encode(), *config, &why), nullptr);
    EXPECT_EQ(why, "no hero entry");
}

}  // namespace
