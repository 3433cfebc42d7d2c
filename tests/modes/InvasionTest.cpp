// The invasion of the PvE mode manager: the record held until the campaign map is built, the
// merged battle map loaded from the real map files (the sample tables' and maps' check points 1011
// and 1012), the limits bought off it, the battle messages and their replies; and the records it
// refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/sim/map/MapEnemyInfos.h"
#include "battle/sim/map/MapInfo.h"
#include "commerce/TaskSystem.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "protocol/battle/invasion.h"
#include "support/ClientParts.h"
#include "support/ConnectionPump.h"
#include "support/TaskPoints.h"
#include "support/TempFolder.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;

// The sample tables with two more invasions: 2 without a map of its own (one load), 3 whose map is
// no plain file name.
std::shared_ptr<const table::Config> Tables() {
    // Without CLIENT_SOURCE_DIR the path is taken from the working directory, so the tests then
    // have to be started from the source root.
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    const std::filesystem::path sources = std::filesystem::path(root ? root : ".") / "data/sample/tables";
    table::ConfigTables rows;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(sources)) files.push_back(entry.path());
    // Directory iteration has no defined order. Sorting makes the rows load in the same order on
    // every machine, which matters because the added invasions copy whichever Invade row comes
    // first.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) table::ReadJsonSource(file.string(), rows);
    // Each added row is a copy of the first one with only the id, map and WinExp replaced, so the
    // difficulty list and the other columns are shared. WinExp becomes 40 + id: invasion 2 gives
    // 42, which later tells it apart from invasion 1 with its 30.
    for (auto [id, map] : {std::pair{2, ""}, {3, "../map1012.Text"}}) {
        table::InvadeDefine row = rows.Invade.front();
        row.ID = id;
        row.Map = map;
        row.WinExp = 40 + id;
        rows.Invade.push_back(row);
    }
    testsupport::AddTaskRows(rows);
    // The rows go through the binary writer and reader, so the tests run on a table built by
    // ConfigFromBin and not on the hand-edited rows themselves.
    auto loaded = table::ConfigFromBin(table::WriteConfigBin(rows));
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded ? std::shared_ptr<const table::Config>(std::move(loaded).Value()) : nullptr;
}

// Builds a server record. The reward is the same for every caller, 300 of item 5, stored in the
// map under its own item id; a test that checks rewards compares against exactly that.
std::shared_ptr<S::player::InvadeBattleInfo> InvadeRecord(int64_t pveId, int64_t invadeId, int64_t count, int64_t boss,
                                                          std::vector<int64_t> limits, int64_t path = 1) {
    auto info = std::make_shared<S::player::InvadeBattleInfo>(S::player::InvadeBattleInfo::Values{
        .cur_count = count, .map_level_id = pveId, .invade_id = invadeId, .boss_id = boss, .path_idx = path});
    info->limit_id(std::move(limits));
    auto reward = std::make_shared<S::player::Item>(S::player::Item::Values{.id = 5, .count = 300});
    info->mutable_reward().insert_or_assign(5, reward);
    return info;
}

// Returns the raw fixed-point values, not the ids: one unit is 4096 raw, so limit 12 comes back as
// 49152. A map without an entry for table limits gives an empty list.
std::vector<int64_t> RawTableLimits(const MapInfo& map) {
    std::vector<int64_t> raw;
    auto it = map.MapLimitInfos.LimitDataDic.find(EnumLimitType::ConfigTableLimit);
    if (it != map.MapLimitInfos.LimitDataDic.end())
        for (Fix64 id : it->second.LimitPara) raw.push_back(id.RawValue());
    return raw;
}

// Gives each test its own package folder with copies of the four sample map files, the extended
// tables and a capture of the log. The map root stays unset here, so a test chooses whether a
// record is held or loaded at once.
class Invasions : public pvetest::PveFixture {
protected:
    Invasions() {
        testsupport::MakeManagers<ResManager, TaskSystem>(*kit.root());
        tasks = TaskSystem::Instance;
        // Map loads are pointed at the temporary folder, which holds just the files copied below.
        engine::Paths::SetStreamingAssetsPath(package.Path());
        for (const char* map : {"map1011.Text", "map1011b.Text", "map1012.Text", "map1012b.Text"}) {
            auto bytes = engine::Files::ReadBytes(std::string(SAMPLE_DATA_DIR) + "/" + map);
            EXPECT_TRUE(bytes) << map;
            EXPECT_TRUE(engine::Files::WriteBytes(package.File(map), *bytes));
        }
        ResManager::Config = Tables();
        // The sink captures this and appends to lines, so it must be removed before the fixture's
        // members are destroyed; the destructor body does that, since it runs ahead of them.
        logs = base::AddLogSink([this](base::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~Invasions() override { base::RemoveLogSink(logs); }

    // Setting the root does not apply a record that is already held; ApplyHeldInvasion has to be
    // called for that. Records arriving afterwards start loading directly.
    void BuildMap() { pve->m_map_root = kit.root(); }
    // Frames until the invasion's merged map is there (the loads read real files).
    bool Merged() {
        // Returns at once if a map is already present. Calling it after a second Invade is
        // meaningful only because a new record clears the previous map first.
        return testsupport::StepUntil([this] { kit.Step(); }, [this] { return pve->m_invade_map != nullptr; },
                                      std::chrono::seconds(5));
    }
    // Searches everything captured since lines was last cleared, so a test that repeats a case has
    // to clear it or an earlier match would count.
    bool Logged(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& p) { return p.find(part) != p.npos; });
    }

    testsupport::TempFolder package;
    TaskSystem* tasks = nullptr;
    int64_t logs = 0;
    std::vector<std::string> lines;
};

TEST_F(Invasions, ARecordWaitsForTheMapThenMergesTheInvasionIntoTheLevelsMap) {
    // Check point 1012 belongs to level 102, the number IsInvade is asked about; 1011 belongs to
    // 101 in the same way.
    pve->Invade(InvadeRecord(1012, 1, 2, 5004, {1002, 1008}, 1));
    ASSERT_NE(pve->invadeInfo, nullptr) << "held until the map is built";
    EXPECT_EQ(pve->invadeInfo->invade_id(), 1);
    EXPECT_FALSE(pve->IsInvade(102));

    BuildMap();
    pve->ApplyHeldInvasion();
    EXPECT_EQ(pve->invadeInfo, nullptr);
    EXPECT_EQ(pve->m_invade_pve_id, 1012);
    EXPECT_EQ(pve->m_invade_id, 1);
    EXPECT_EQ(pve->m_boss_id, 5004);
    EXPECT_EQ(pve->m_invade_count, 2);
    EXPECT_EQ(pve->m_limits, (std::vector<int32_t>{1002, 1008}));
    EXPECT_EQ(pve->m_invade_reward, std::vector<ItemModel>{ItemModel(5, 300)});
    EXPECT_EQ(pve->m_invade_heroexp, 30) << "the row's WinExp, a boss or not";
    EXPECT_TRUE(pve->IsInvade(102));
    EXPECT_FALSE(pve->IsInvade(101));
    EXPECT_FALSE(pve->IsInvade(103)) << "1013 shares 1012's map but is another level";

    ASSERT_TRUE(Merged());
    const MapInfo& map = *pve->m_invade_map;
    EXPECT_EQ(map.MapId, 1012);
    EXPECT_EQ(RawTableLimits(map), (std::vector<int64_t>{1002 * 4096, 1008 * 4096}));
    // The count picks the value and starts at one: count 2 reads the second entry of 10000, 11000,
    // 12000.
    EXPECT_EQ(map.MapEnemyInfos->DifficultValue, 11000) << "the second invasion's difficulty";
    EXPECT_TRUE(map.InvadeBoss);
    // The boss is expected as the last enemy entry, alone in its monster list.
    EXPECT_EQ(map.MapEnemyInfos->EnemyInfoList.back().MonsterID, std::vector<int32_t>{5004});

    pve->SetCurInvadeRewards();
    EXPECT_EQ(pve->m_cur_invade_heroexp, 30);
    EXPECT_EQ(pve->m_cur_invade_reward, std::vector<ItemModel>{ItemModel(5, 300)});

    // A record without an invasion ends it for every level at once and leaves the map alone.
    const MapInfo* before = pve->m_invade_map.get();
    S::InvadeBattleNotify::request push;
    // The invasion id is 0 while the count and boss differ in meaning from the first record: boss
    // 0 here against the 5004 still kept shows that the remaining fields are skipped once the id
    // says there is no invasion.
    push.invade_info(InvadeRecord(1012, 0, 2, 0, {}));
    pve->SCInvadeBattleNotify(push);
    EXPECT_FALSE(pve->IsInvade(102));
    EXPECT_EQ(pve->m_invade_map.get(), before);
    EXPECT_EQ(pve->m_invade_pve_id, 1012);
    EXPECT_EQ(pve->m_boss_id, 5004) << "kept, not read";
}

TEST_F(Invasions, AMergeFinishingForASupersededRecordIsDropped) {
    BuildMap();
    // The older one needs two loads, the newer one (no map of its own) one: the older finishes last.
    pve->Invade(InvadeRecord(1012, 1, 1, 0, {1002}));
    pve->Invade(InvadeRecord(1011, 2, 1, 0, {1008}));
    EXPECT_EQ(pve->m_invade_map, nullptr) << "none until the invasion in force is merged";
    // Waits for both signs, the log line of the dropped merge and the map in force, because
    // stopping at the first would leave the late merge untested.
    ASSERT_TRUE(testsupport::StepUntil(
        [this] { kit.Step(); }, [this] { return Logged("dropped") && pve->m_invade_map; }, std::chrono::seconds(5)));
    EXPECT_EQ(pve->m_invade_map->MapId, 1011);
    EXPECT_EQ(RawTableLimits(*pve->m_invade_map), std::vector<int64_t>{1008 * 4096});
    EXPECT_EQ(pve->m_invade_heroexp, 42);
    // Runs further frames after the drop, so that a late overwrite of the newer map would still be
    // caught.
    for (int i = 0; i < 20; ++i) kit.Step();
    EXPECT_EQ(pve->m_invade_map->MapId, 1011);
}

TEST_F(Invasions, TheDifficultyOfACountOutsideTheListIsItsFirstValue) {
    BuildMap();
    // Count 3 is the last valid position and reads 12000. Counts 0 and 4 lie just outside on
    // either side; both fall back to 10000 and must say so in the log.
    for (auto [count, difficulty, logged] : {std::tuple{3, 12000, false}, {0, 10000, true}, {4, 10000, true}}) {
        SCOPED_TRACE(count);
        lines.clear();
        pve->Invade(InvadeRecord(1011, 2, count, 0, {}));
        ASSERT_TRUE(Merged());
        EXPECT_EQ(pve->m_invade_map->MapEnemyInfos->DifficultValue, difficulty);
        EXPECT_EQ(Logged("no difficulty value"), logged);
    }
}

TEST_F(Invasions, ARecordTheTablesCannotReadLeavesNoInvasion) {
    BuildMap();
    // The last case is 2 to the power 32, whose low 32 bits are all zero: cut down to 32 bits it
    // would turn into id 0, so the range has to be checked before narrowing.
    struct Case {
        const char* what;
        int64_t pveId, invadeId;
    } cases[] = {{"an unknown invasion", 1012, 99},
                 {"an unknown check point", 9999, 1},
                 {"a map that is no plain file name", 1012, 3},
                 {"an id past 32 bits", 1012, int64_t{1} << 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A valid invasion is merged first in each round. The zeros and the null map checked
        // afterwards therefore prove that a refused record clears the old state, not that nothing
        // was ever set.
        pve->Invade(InvadeRecord(1011, 2, 1, 0, {}));
        ASSERT_TRUE(Merged());
        lines.clear();
        pve->Invade(InvadeRecord(c.pveId, c.invadeId, 1, 0, {}));
        EXPECT_TRUE(Logged("no invasion in force"));
        EXPECT_EQ(pve->m_invade_pve_id, 0);
        EXPECT_EQ(pve->m_invade_id, 0);
        EXPECT_FALSE(pve->IsInvade(101));
        EXPECT_EQ(pve->m_invade_map, nullptr);
    }
    // Both a null record and a notification without one must be accepted quietly and leave no
    // invasion.
    pve->Invade(nullptr);
    pve->SCInvadeBattleNotify(S::InvadeBattleNotify::request());
    EXPECT_EQ(pve->m_invade_id, 0);
}

TEST_F(Invasions, ALimitIsBoughtOffAtItsPriceAndLeavesTheMergedMap) {
    BuildMap();
    // The sample's ratio is 10.
    struct Price {
        int64_t count;
        std::vector<int64_t> limits;
        std::optional<int64_t> price;
    } prices[] = {{3, {12}, 20}, {2, {12, 1002}, 0}, {1, {12, 1002, 1008}, std::nullopt}};
    // The last row stays in force after the loop, and the refusal checked next depends on it.
    for (const Price& p : prices) {
        pve->Invade(InvadeRecord(1011, 2, p.count, 0, p.limits));
        EXPECT_EQ(pve->InvadeRemoveLimitCost(), p.price) << p.count;
    }
    // More limits than the invasion's number: refused, nothing sent, nothing removed.
    EXPECT_FALSE(pve->InvadeRemoveLimit(12));
    EXPECT_TRUE(SentOf(S::InvadeRemoveLimit::Tag).empty());
    EXPECT_EQ(pve->m_limits.size(), 3u);

    pve->Invade(InvadeRecord(1011, 2, 3, 0, {1002, 12}));
    // The merge has to finish before the purchase, since the test also checks that the limit
    // leaves the merged map and not just m_limits.
    ASSERT_TRUE(Merged());
    ASSERT_TRUE(pve->InvadeRemoveLimit(12));
    EXPECT_EQ(pve->m_limits, std::vector<int32_t>{1002});
    EXPECT_EQ(RawTableLimits(*pve->m_invade_map), std::vector<int64_t>{1002 * 4096}) << "raw 49152 removed";
    ASSERT_EQ(SentOf(S::InvadeRemoveLimit::Tag).size(), 1u);
    EXPECT_EQ(
        S::InvadeRemoveLimit::request(std::span<const uint8_t>(SentOf(S::InvadeRemoveLimit::Tag)[0].bytes)).limit_id(),
        12);
}

TEST_F(Invasions, TheEndCountsAWinsTasksAndItsReplyShowsTheBossChestOnlyWhenThereIsOne) {
    BuildMap();
    struct Case {
        int64_t boss;
        bool win;
        std::vector<std::string> points;
    } cases[] = {
        {5004, true, {"task 15: 1", "task 17: 1"}}, {0, true, {"task 15: 1", "task 16: 1"}}, {5004, false, {}}};
    for (const Case& c : cases) {
        // The task group is given anew for each case, so that the second win is again expected at
        // 1 for task 15 and not at 2.
        testsupport::GiveTaskGroup(*players->m_player, *ResManager::Config);
        pve->Invade(InvadeRecord(1012, 1, 1, c.boss, {}));
        pve->CSInvadeBattleEnd(1012, c.win, "r", false);
        EXPECT_EQ(testsupport::TaskPoints(*players->m_player), c.points) << c.boss << " " << c.win;
    }
    // The last message sent belongs to the third case, the defeat, hence the is_win of 0 below.
    const auto end =
        S::InvadeBattleEnd::request(std::span<const uint8_t>(SentOf(S::InvadeBattleEnd::Tag).back().bytes));
    EXPECT_EQ(end.map_level_id(), 1012);
    EXPECT_EQ(end.is_win(), 0);
    EXPECT_TRUE(end.HasDetail_score());

    S::InvadeBattleEnd::response reply;
    pve->SCInvadeBattleEnd(reply);
    reply.boss_chest_item({});  // present and empty: no chest either
    pve->SCInvadeBattleEnd(reply);
    auto chest = std::make_shared<S::player::Chest>();
    chest->id(502);
    reply.boss_chest_item({chest});
    pve->SCInvadeBattleEnd(reply);
    // Every reply opens the end panel, chest or not; only the third carries chests, so bossChests
    // is unset for the first two, including the one with an empty list.
    ASSERT_EQ(End()->opens.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const BattleEndArgs end = testsupport::OpenedArgs<BattleEndArgs>(End()->opens[i]);
        EXPECT_EQ(end.type, table::BattleType::Invade);
        EXPECT_EQ(end.bossChests.has_value(), i == 2) << i;
        EXPECT_TRUE(end.items.empty());
    }
    EXPECT_EQ(testsupport::OpenedArgs<BattleEndArgs>(End()->opens[2]).bossChests->at(0).id, 502);

    // The end of a declined resume: its reply shows nothing, once.
    pve->CSInvadeBattleEnd(1012, false, "", true);
    // The first reply after the declined end uses up the suppression and the second opens the
    // panel as usual, taking the total from 3 to 4.
    pve->SCInvadeBattleEnd(reply);
    pve->SCInvadeBattleEnd(reply);
    EXPECT_EQ(End()->opens.size(), 4u);
}

TEST_F(Invasions, TheStartRestartAndUploadGoUnderTheirTagsAndTheStartReplyKeepsTheLogId) {
    Own(1001, 10, 3);
    cards->SetDefaultCardSet(std::make_shared<CardSetModel>(1, std::vector<int32_t>{1001}, std::vector<int32_t>{101}));
    // CSInvadeBattleUpdate is given no check point, yet its message must carry 1012, the one set
    // here and named in the start.
    battles->m_check_point_battle = C().GetCheckPointByid(1012);
    pve->CSInvadeBattleStart(1012, 77, nullptr);
    pve->CSInvadeBattleRestart(1012, 78);
    pve->CSInvadeBattleUpdate(30, {});
    // The tags are written as numbers to pin the values used on the wire. Present lists the names
    // of the fields that were set, so a field left out, such as runes or mode, must not appear in
    // the text.
    const std::string fields = pvetest::Present<S::InvadeBattleStart::request>(SentOf(158).at(0).bytes);
    EXPECT_TRUE(fields.starts_with("pve_level ") && fields.ends_with(" version random_seed")) << fields;
    EXPECT_EQ(fields.find("runes"), std::string::npos) << fields;
    EXPECT_EQ(fields.find("mode"), std::string::npos) << fields;
    EXPECT_EQ(pvetest::Present<S::InvadeBattleRestart::request>(SentOf(161).at(0).bytes), "map_level_id random_seed");
    EXPECT_EQ(S::InvadeBattleRestart::request(std::span<const uint8_t>(SentOf(161)[0].bytes)).random_seed(), 78);
    EXPECT_EQ(S::InvadeBattleUpdate::request(std::span<const uint8_t>(SentOf(159).at(0).bytes)).pve_level(), 1012);

    // The reply stores its log id in this object, which is why it is put in place before the reply
    // is delivered.
    battles->BattleInfo = std::make_shared<BattleInfo>();
    pve->SCInvadeBattleStart(S::InvadeBattleStart::response({.log_id = "L-9"}));
    EXPECT_EQ(battles->BattleInfo->LogID, "L-9");
}

}  // namespace
