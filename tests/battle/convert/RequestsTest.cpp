// Record ids, the version gate, rank page merges and the battle mode requests, sent through the
// network manager as their senders do.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/convert/RankPages.h"
#include "battle/convert/RecordId.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "net/NetManager.h"
#include "tests/battle/convert/ConvertFixture.h"

namespace {

using namespace convertfixture;

// Checks the requests built for records, rank pages and battles by their text form, and sends some
// of them through a real NetManager into this sink. The sink keeps the tag and the text of each
// send in order, so a test can look at the latest entry or count them. Text is taken during the
// call, which means a request need not outlive its send. The rank page, forge value and price
// tests call their functions directly and send nothing.
struct RecordingSink : NetSendSink {
    struct Sent {
        int32_t tag;
        std::string text;  // "" without a record
    };
    std::vector<Sent> sent;
    void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override {
        sent.push_back({tag, request ? request->ToString() : ""});
    }
    // Always reports an empty cache, so nothing ever appears to be waiting.
    bool IsSendCacheEmpty() const override { return true; }
};

class Requests : public ::testing::Test {
protected:
    // The engine is a member initialised before this body, so it exists when the game object and
    // its NetManager are created. The fixture owns the sink and hands over only its address.
    Requests() : eng(std::make_shared<engine::ManualClock>()) {
        net = engine::GameObject::Create("GameApp")->AddComponent<NetManager>();
        net->SetSink(&sink);
    }
    engine::Engine eng;
    NetManager* net = nullptr;
    RecordingSink sink;
};

// The first character picks the request: 2 and 4 take the rest as the log id, while & expects a
// uid, another & and a log id. Parts after the log id are dropped, as with &-5&abc&more. A missing
// or empty log id or a bad uid gives the tip.
TEST_F(Requests, RecordIdsFetchTheirBattleOrShowTheTip) {
    struct Case {
        std::string id;
        int32_t tag;
        std::string text;  // the request's text form, or the tip
    } cases[] = {
        {"2abc", 117, "{log_id:abc;battle_type:2;is_share:True;}"},
        {"4abc", 212, "{log_id:abc;}"},
        {"&1001&abc", 1022, "{uid:1001;log_id:abc;}"},
        {"&-5&abc&more", 1022, "{uid:-5;log_id:abc;}"},
        {"x1", 0, "UI_Videotape2"},
        {"&12", 0, "UI_Videotape2"},
        {"&12&", 0, "UI_Videotape2"},
        {"&x&abc", 0, "UI_Videotape2"},
        {"&4294967297&abc", 0, "UI_Videotape2"},  // not a 32-bit number
    };
    for (const Case& c : cases) {
        const RecordIdRequest r = RecordId::Parse(c.id);
        EXPECT_EQ(r.tag, c.tag) << c.id;
        // Tag 0 marks an id that makes no request; the text column then holds the tip, and there
        // must be no record to send. 4294967297 lands here, since cutting it to 32 bits would turn
        // it into uid 1.
        if (c.tag == 0) {
            EXPECT_EQ(r.tip, c.text) << c.id;
            EXPECT_EQ(r.request, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(r.request, nullptr) << c.id;
        net->SendToServer(r.request.get(), r.tag);
        EXPECT_EQ(sink.sent.back().tag, c.tag);
        EXPECT_EQ(sink.sent.back().text, c.text) << c.id;
    }
    EXPECT_TRUE(RecordId::Parse("").Empty());
}

// Versions are compared as plain text: no trimming of the trailing space and no numeric reading
// that would make 1.20 equal 1.2.
TEST_F(Requests, TheVersionGateIsExactEquality) {
    EXPECT_TRUE(RecordId::VersionMatches("1.2", "1.2"));
    EXPECT_FALSE(RecordId::VersionMatches("1.2 ", "1.2"));
    EXPECT_FALSE(RecordId::VersionMatches("1.20", "1.2"));
    EXPECT_FALSE(RecordId::VersionMatches("", "1.2"));
}

std::shared_ptr<S::pvp::PveBranchRank> Entry(int64_t rank) {
    auto e = std::make_shared<S::pvp::PveBranchRank>();
    e->rank(rank);
    return e;
}

// Entries get consecutive ranks from first, so Page(2, 21, 20) holds 21 to 40 and each entry shows
// where it came from after a merge.
S::GetPveBranchRank::response Page(int64_t page, int64_t first, int count, int64_t rankNum = 100) {
    S::GetPveBranchRank::response r;
    r.pve_level(5);
    r.page(page);
    r.rank(3);
    r.rank_num(rankNum);
    for (int i = 0; i < count; ++i) r.mutable_rank_player().push_back(Entry(first + i));
    return r;
}

std::vector<int64_t> Ranks(const S::GetPveBranchRank::response& cached) {
    std::vector<int64_t> out;
    for (const auto& e : cached.rank_player()) out.push_back(e->rank());
    return out;
}

// A page holds 20 entries, so page p belongs at index (p - 1) * 20 and is placed only if the cache
// already reaches that index. Page 3 needs 40 entries and the cache has none, so its entries are
// refused.
TEST_F(Requests, PagesAreMergedByTheirPlace) {
    std::shared_ptr<S::GetPveBranchRank::response> cached;
    // Page 3 first: the level is cached with rank and rank_num but no entries, and not placed.
    EXPECT_FALSE(RankPages::MergeBranchRank(cached, Page(3, 41, 20, 77)));
    // A refused page still creates the cache and fills in its summary values, so callers must not
    // read false as nothing changed.
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->rank_num(), 77);
    EXPECT_EQ(cached->rank(), 3);
    EXPECT_TRUE(cached->rank_player().empty());

    EXPECT_TRUE(RankPages::MergeBranchRank(cached, Page(1, 1, 20)));
    // Page 2 starts at index 20, exactly the end of the cached list, so it is appended.
    EXPECT_TRUE(RankPages::MergeBranchRank(cached, Page(2, 21, 20)));
    EXPECT_EQ(cached->rank_player().size(), 40u);
    // Page 1 again with three entries: they replace the first three in place, the rest stay.
    EXPECT_TRUE(RankPages::MergeBranchRank(cached, Page(1, 101, 3)));
    std::vector<int64_t> ranks = Ranks(*cached);
    ASSERT_EQ(ranks.size(), 40u);
    // Indexes 0 to 2 now hold 101 to 103 and index 3 still has its old rank 4: a short page does
    // not cut the list.
    EXPECT_EQ((std::vector<int64_t>(ranks.begin(), ranks.begin() + 4)), (std::vector<int64_t>{101, 102, 103, 4}));
    EXPECT_EQ(ranks.back(), 40);
    // Pages below 1 have no place, and page 4 would start at 60 with only 40 entries cached. The
    // extreme values must be refused without the index calculation overflowing.
    for (int64_t page : {int64_t{0}, int64_t{-1}, int64_t{4}, INT64_MAX, INT64_MIN})
        EXPECT_FALSE(RankPages::MergeBranchRank(cached, Page(page, 1, 1))) << page;
    EXPECT_EQ(cached->rank_player().size(), 40u);

    // The dungeon list goes through the same placement.
    std::shared_ptr<S::GetDungenRank::response> dungeon;
    S::GetDungenRank::response reply;
    reply.page(3);
    reply.my_rank(9);
    reply.rank_num(50);
    reply.mutable_rank().push_back(std::make_shared<S::pvp::DungenRank>());
    EXPECT_FALSE(RankPages::MergeDungenRank(dungeon, reply));
    EXPECT_EQ(dungeon->my_rank(), 9);
    EXPECT_EQ(dungeon->rank_num(), 50);
    // The same reply becomes acceptable once it claims page 1, because index 0 exists even in an
    // empty list.
    reply.page(1);
    EXPECT_TRUE(RankPages::MergeDungenRank(dungeon, reply));
    EXPECT_EQ(dungeon->rank().size(), 1u);
}

// Zeros after the last filled slot are cut and zeros before it are kept, so a value's position
// still tells its slot: 5, 0, 3 and seventeen zeros are sent as 5, 0, 3.
TEST_F(Requests, TheDungeonSendsForgeValuesThroughTheLastFilledSlot) {
    auto values = [](std::vector<int32_t> head) {
        // Pads to the full 20 slots, so the cases can list only the leading values.
        head.resize(20, 0);
        return head;
    };
    struct Case {
        std::vector<int32_t> forge;
        int64_t sum;
        bool present;
        std::vector<int64_t> sent;
    } cases[] = {
        {values({5, 0, 3}), 8, true, {5, 0, 3}},
        {values({0, 7}), 7, true, {0, 7}},
        {values({}), 0, false, {}},
        {values({4, -4}), 0, false, {}},
        {[&] {
             auto v = values({1});
             // Filling the last slot leaves nothing to cut, so all 20 values go out.
             v[19] = 2;
             return v;
         }(),
         3, true, std::vector<int64_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        auto tech = BattleRequests::DungenTech(3, 2, c.forge);
        EXPECT_EQ(tech->weapon_extra_pct(), c.sum);
        // The list depends on the sum and not on the slots: 4 and -4 fill two slots but add up to
        // 0, so no list is sent.
        EXPECT_EQ(tech->HasDetail_weapon_value(), c.present);
        EXPECT_EQ(tech->detail_weapon_value(), c.sent);
    }
}

// Each mode has four tags; the first is its start request, the third its end and the fourth its
// restart. The endless modes differ from Pve only in the end tag, 153 instead of 152.
TEST_F(Requests, TheModeTableAndTheRemovalPrice) {
    using T = table::BattleType;
    using M = BattleRequests::ModeMessages;
    EXPECT_EQ(BattleRequests::ForMode(T::Pve), (M{150, 151, 152, 154}));
    EXPECT_EQ(BattleRequests::ForMode(T::Endless), (M{150, 151, 153, 154}));
    EXPECT_EQ(BattleRequests::ForMode(T::EndlessLadder), (M{150, 151, 153, 154}));
    EXPECT_EQ(BattleRequests::ForMode(T::Invade), (M{158, 159, 160, 161}));
    EXPECT_EQ(BattleRequests::ForMode(T::DailyZone), (M{172, 173, 174, 176}));
    // 0 in the fourth place means that this mode has no such message.
    EXPECT_EQ(BattleRequests::ForMode(T::Dungen), (M{179, 180, 181, 0}));
    EXPECT_EQ(BattleRequests::ForMode(T::ClimbingTower), (M{182, 183, 184, 185}));
    // Modes without an entry give a default-made value rather than an error.
    EXPECT_EQ(BattleRequests::ForMode(T::Pvp), M{});
    EXPECT_EQ(BattleRequests::ForMode(T::Museum), M{});

    // The results follow first * (second - third): 10 * (3 - 2) = 10. Zero is a valid price, while
    // a negative or overflowing product gives no value at all, so callers must tell the two apart.
    EXPECT_EQ(BattleRequests::InvadeRemoveLimitCost(10, 3, 2), 10);
    EXPECT_EQ(BattleRequests::InvadeRemoveLimitCost(10, 2, 2), 0);
    EXPECT_EQ(BattleRequests::InvadeRemoveLimitCost(10, 1, 3), std::nullopt) << "never a gain";
    EXPECT_EQ(BattleRequests::InvadeRemoveLimitCost(-10, 3, 1), std::nullopt);
    EXPECT_EQ(BattleRequests::InvadeRemoveLimitCost(INT64_MAX, INT64_MAX, 0), std::nullopt);
}

// The team is taken from the set-up alone, without a config, which is why tower 301 may appear
// although MakeConfig has no row for it.
TEST_F(Requests, TheStartAgainRebuildsTheTeamFromTheSetup) {
    BattleInfo info;
    info.towerList = {{101, 1, 1}, {301, 3, 1}, {201, 2, 1}};
    // The original 102 is sent where 301 stood, giving 101, 102, 201. The byte form of a log
    // differs here, as it moves originals to the end.
    info.ReplaceTowerDict.insert({102, 301});  // 301 replaced 102 in the battle
    info.hero = BattleInfo::Hero(1001, 5, 2, 30001, true);
    info.godTowers = {BattleInfo::Hero(2001, 1, 0, 0, false)};
    info.RuneList = {{61, 2}};
    info.techs = {{1, 3, 12, {5, 7}}};
    info.MapID = "map7.Text";
    const auto r = BattleRequests::PveBattleStart(7, 1234, table::BattleType::Pve, info, "1.4");
    // The main hero comes before the god towers, and the mode is built from the battle type and
    // the id as 100007. The tech's detail values 5 and 7 do not appear in the expected text.
    EXPECT_EQ(r.ToString(),
              "{pve_id:7;random_seed:1234;101;102;201;{id:1001;level:5;star:2;main:1;skin:30001;};"
              "{id:2001;level:1;star:0;main:0;skin:0;};{type:1;level:3;weapon_extra_pct:12;};version:1.4;mode:100007;"
              "{id:61;level:2;};map_id:map7.Text;}");
    net->SendToServer(&r, 150);
    EXPECT_EQ(sink.sent.back().tag, 150);
}

// The second argument is the last frame already sent, and only later frames are returned. Hence -1
// for a new battle: 0 would skip the inputs of frame 0.
TEST_F(Requests, UpdatesCarryTheFramesAfterTheLastSent) {
    BattleRecord::InputLog log;
    log[0] = {{InputType::BuildingTower, {3, 4}}};
    log[5] = {{InputType::UseSkill, {-1}}, {InputType::Quit, {}}};
    const auto all = BattleRequests::UpdateInputs(log, -1);
    // Counts frames, not inputs: frame 5 holds two inputs but is one entry.
    EXPECT_EQ(all.size(), 2u) << "a new battle's frame 0 is included";
    const auto later = BattleRequests::UpdateInputs(log, 0);
    ASSERT_EQ(later.size(), 1u);
    const S::PveBattleUpdate::request r({.pve_id = 7, .frame_id = 5, .inputs = later});
    // The frame number appears twice, as the map key and as the element's frame_id, and both must
    // agree. An input without arguments writes its type alone.
    EXPECT_EQ(r.ToString(), "{pve_id:7;frame_id:5;5,{frame_id:5;{type:3;-1;};{type:7;};};}");
    // Frame 5 is the newest, so nothing is left to send and the result is empty.
    EXPECT_TRUE(BattleRequests::UpdateInputs(log, 5).empty());
}

// Pins the exact text of each request, so a field that is added, lost or reordered shows up. An
// unset difficulty is left out, whereas an empty result is still written. For PveBattleEnd the
// last two arguments are false and true, yet both flags read 1, so one flag is the opposite of its
// argument. Start requests join type and id into the mode, as in 500004 for zone 4.
TEST_F(Requests, EndsAndTheOtherRequests) {
    struct Case {
        // Only labels a failing case; the tag is not compared with anything.
        int32_t tag;
        std::string text;
        // Built while the table is being filled, straight from the request functions, without
        // passing through the network manager.
        std::string built;
    } cases[] = {
        {152, "{pve_id:7;star:0;score:80;result:r;detail_score:{};wave:5;is_hero_hurt:1;is_used_robot:1;}",
         BattleRequests::PveBattleEnd(7, false, 80, "r", 5, false, true).ToString()},
        {153, "{pve_id:7;wave:3;score:9;result:r;detail_score:{};}",
         BattleRequests::PveSeasonBattleEnd(7, 3, 9, "r").ToString()},
        {160, "{map_level_id:7;is_win:1;result:r;detail_score:{};}",
         BattleRequests::InvadeBattleEnd(7, true, "r").ToString()},
        {174, "{instance_zone_id:4;result:;is_win:0;}",
         BattleRequests::InstanceZoneBattleEnd(4, std::nullopt, "", false).ToString()},
        {174, "{instance_zone_id:4;diffculty_level:2;result:r;is_win:1;}",
         BattleRequests::InstanceZoneBattleEnd(4, 2, "r", true).ToString()},
        {181, "{wave:0;result:;score:0;}",
         S::DungenBattleEnd::request({.wave = 0, .result = "", .score = 0}).ToString()},
        {184, "{id:3;star:2;result:r;score:50;}",
         S::ClimbingTowerBattleEnd::request({.id = 3, .star = 2, .result = "r", .score = 50}).ToString()},
        {185, "{id:3;random_seed:9;}", S::ClimbingTowerBattleRestart::request({.id = 3, .random_seed = 9}).ToString()},
        {156, "{pve_level:-1;page:1;page_count:20;}", BattleRequests::GetPveBranchRank(-1, 1).ToString()},
        {187, "{page:2;page_count:20;}", BattleRequests::GetDungenRank(2).ToString()},
        {215, "{uid:42;page:1;page_count:100;}", BattleRequests::PvpRank(42).ToString()},
        {205, "{progress:100;}", BattleRequests::PvpLoadUpdate().ToString()},
        {207, "{one_input:{uid:42;type:0;3;4;};}",
         BattleRequests::PvpBattleUpdate(42, {InputType::BuildingTower, {3, 4}}).ToString()},
        {221, "{inputs:{frame_id:2;{index:1;uid:42;type:0;};{index:2;uid:17;type:3;5;};};}",
         BattleRequests::PvpBattleSaveInput(
             2, {{1, 42, {InputType::BuildingTower, {}}}, {2, 17, {InputType::UseSkill, {5}}}})
             .ToString()},
        {209, "{winner:0;result:t;wave:4;}",
         S::PvpBattleResult::request({.winner = 0, .result = "t", .wave = 4}).ToString()},
        {299, "{typeid:1;id:8001;}", S::HourGlassReduceTime::request({.typeid_ = 1, .id = 8001}).ToString()},
        {179, "{random_seed:5;201;version:pkg;mode:700000;map_id:d.Text;}",
         BattleRequests::DungenBattleStart(5, BattleRequests::Team{{201}, {}, {}, {}}, "pkg", "d.Text").ToString()},
        {182, "{id:3;random_seed:5;101;version:v;mode:900003;}",
         BattleRequests::ClimbingTowerBattleStart(3, 5, BattleRequests::Team{{101}, {}, {}, {}}, "v").ToString()},
        {172, "{instance_zone_id:4;random_seed:5;version:v;mode:500004;}",
         BattleRequests::InstanceZoneBattleStart(4, 5, {}, "v").ToString()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.text) << c.tag;
    // The requests without a record go out as the frame header alone.
    for (int32_t tag : {1429, 1430, 163}) net->SendToServer(nullptr, tag);
    // Exactly three sends also shows that building the requests in the table sent nothing.
    ASSERT_EQ(sink.sent.size(), 3u);
    EXPECT_EQ(sink.sent[2].text, "");
}

// Code 1 ends the line with the text for a correct result and code 4 with the one for differing
// versions. Codes without a text, such as 0 and 9, still give the full line, with nothing after
// its last label.
TEST_F(Requests, TheLogCheckLine) {
    EXPECT_EQ(BattleRequests::CheckBattleLogLine(42, "L9", 4), "战斗结果============:uid42 id:L9   结果:版本号不一致");
    EXPECT_EQ(BattleRequests::CheckBattleLogLine(42, "L9", 1), "战斗结果============:uid42 id:L9   结果:正确");
    EXPECT_EQ(BattleRequests::CheckBattleLogLine(42, "L9", 9), "战斗结果============:uid42 id:L9   结果:");
    EXPECT_EQ(BattleRequests::CheckBattleLogLine(42, "L9", 0), "战斗结果============:uid42 id:L9   结果:");
}

}  // namespace
