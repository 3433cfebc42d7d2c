// The sample data set as the build writes it: every table of the sources arrives, every
// reference between rows resolves, the maps parse into playable boards, the texts cover every
// key and the formulas answer whole numbers. Broken copies of the set fail with the file named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <iterator>
#include <lua.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/GameData.h"
#include "base/Log.h"
#include "config/Lzf.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/gen/TableWrite.h"

namespace fs = std::filesystem;

namespace {

// The built data set is loaded once for the whole suite, and the tests follow the ids, names and
// keys in its rows to the rows they refer to. SetUpTestSuite leaves the loaded set, the error text
// and the captured log lines in static members that the tests share and do not change. Some tests
// go past the client's loader and unpack files themselves, to compare them with the JSON sources
// or to run the formula script. The last test works on copies of the set, damages one file in each
// and looks for that file's name in the error.
const std::string kSample = SAMPLE_DATA_DIR;

std::string SourceDir() {
    // The sources are found at run time, with the working folder as the fallback, while the path
    // of the built set is compiled in.
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/data/sample";
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // This check does not stop the caller: a file that cannot be opened is reported and then read
    // as an empty vector.
    EXPECT_TRUE(in) << path;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Unpacked(const std::string& name) {
    auto bytes = table::LzfDecompress(ReadBytes(kSample + "/" + name));
    return std::string(bytes.begin(), bytes.end());
}

class SampleData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Opened before the load, so loadLines holds what the loader logs on the way; the first
        // test goes through those lines for errors.
        base::LogCapture capture;
        // The result is stored here and not asserted, which lets SetUp repeat the reason in every
        // test of the suite.
        base::Result<GameData> loaded = LoadGameData(kSample);
        loadLines = capture.Lines();
        if (loaded)
            data = new GameData(std::move(loaded).Value());
        else
            loadError = loaded.Error();
    }
    static void TearDownTestSuite() {
        // After a failed load data is null, and deleting null does nothing.
        delete data;
        data = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests and C() may
    // dereference data without checking it.
    void SetUp() override { ASSERT_NE(data, nullptr) << "the sample set does not load: " << loadError; }
    static const table::Config& C() { return *data->Config; }
    static GameData* data;
    static std::string loadError;
    static std::vector<base::LogCapture::Line> loadLines;
};
GameData* SampleData::data = nullptr;
std::string SampleData::loadError;
std::vector<base::LogCapture::Line> SampleData::loadLines;

// Action arguments are fixed-point numbers even where they hold an id, so they are converted
// before a lookup.
int32_t Whole(Fix64 v) { return static_cast<int32_t>(v); }

}  // namespace

// The client's own loader reads the set with every preset run and nothing logged as an error.
TEST_F(SampleData, LoadsThroughTheClientLoaderWithEveryPreset) {
    for (const auto& line : loadLines) EXPECT_NE(line.level, base::LogLevel::Error) << line.text;
    const table::Config& c = C();
    size_t heroes = 0;
    for (const auto& h : c.Hero) heroes += h.id == 99 ? 0 : 1;  // the hidden hero is not listed
    EXPECT_GE(heroes, 1u);
    EXPECT_EQ(c.HeroList.size(), heroes);
    std::set<int32_t> types;
    for (const auto& t : c.Tower) types.insert(t.TowerType);
    ASSERT_GE(types.size(), 3u);
    // One entry per type and not per row: a type with three levels counts once.
    EXPECT_EQ(c._tower_type_level.size(), types.size());
    for (int32_t type : types) {
        ASSERT_NE(c.GetTowerByTypeAndLevel(type, 1), nullptr) << type;
        EXPECT_EQ(c.GetBaseTowerByType(type), c.GetTowerByTypeAndLevel(type, 1)->id) << type;
    }
    // Derived members are in place: the first check point knows the level after it.
    ASSERT_FALSE(c.CheckPoint.empty());
    // -1 means that no level follows. With two or more check points the right side is true at
    // once, so the first must have a successor; with a single one both members have to agree.
    EXPECT_EQ(c.CheckPoint[0].next_level(c) != -1, c.CheckPoint.size() > 1 || c.CheckPoint[0].HasNextLevel(c));
}

TEST_F(SampleData, EveryTableOfTheSourcesArrivesWhole) {
    table::ConfigTables sources;
    // A folder is listed in no particular order, so all files are gathered into one set of tables
    // and compared afterwards by table name.
    for (const auto& entry : fs::directory_iterator(SourceDir() + "/tables"))
        if (entry.path().extension() == ".json") table::ReadJsonSource(entry.path().string(), sources);
    const nlohmann::json expected = table::TablesToJson(sources);
    // The rows as the file holds them: the presets complete some columns (tags, counts) after.
    auto read = table::LoadConfigFile(ReadBytes(kSample + "/Config.bin"));
    ASSERT_TRUE(read.Ok()) << read.Error();
    const nlohmann::json loaded = table::TablesToJson(**read);
    int filled = 0;
    for (const auto& [name, rows] : expected.items()) {
        if (rows.empty()) continue;
        ++filled;
        EXPECT_EQ(loaded.at(name), rows) << name;
    }
    // Keeps the test from passing on sources with hardly any rows, where the loop above would
    // compare next to nothing.
    EXPECT_GE(filled, 15);
    ASSERT_NE(C().GetCommon(), nullptr);
}

TEST_F(SampleData, TowerTypesClimbLevelByLevel) {
    std::map<int32_t, std::set<int32_t>> levels;
    // insert reports false when the level is already in the set, so two rows of one type with the
    // same level fail here.
    for (const auto& t : C().Tower) EXPECT_TRUE(levels[t.TowerType].insert(t.Level).second) << "tower " << t.id;
    EXPECT_GE(levels.size(), 3u);
    for (const auto& [type, set] : levels) {
        ASSERT_FALSE(set.empty());
        EXPECT_EQ(*set.begin(), 1) << "tower type " << type;
        // A set has no duplicates, so if it starts at 1 and its largest value equals its size
        // there is no gap. Levels 1, 2 and 4 would give a largest value of 4 against a size of 3.
        EXPECT_EQ(*set.rbegin(), static_cast<int32_t>(set.size())) << "tower type " << type << " skips a level";
        EXPECT_GE(set.size(), 2u) << "tower type " << type << " has no upgrade";
    }
    for (const auto& t : C().Tower) {
        EXPECT_NE(C().GetGridsByID(t.GridID), nullptr) << "tower " << t.id;
        EXPECT_GT(t.Cost, 0) << "tower " << t.id;
        EXPECT_FALSE(t.AttackMin.empty()) << "tower " << t.id;
    }
}

TEST_F(SampleData, UnitsNameSkillsAndModelsThatExist) {
    // A normal attack of 0 means none and is not looked up; monsters are passed in that way.
    // Heroes and towers must have one, which their loops check separately.
    auto skills = [&](const std::string& who, int32_t normal, const std::vector<int32_t>& active,
                      const std::vector<int32_t>& passive) {
        if (normal != 0) { EXPECT_NE(C().GetActiveSkillByid(normal), nullptr) << who << " normal attack " << normal; }
        for (int32_t id : active) EXPECT_NE(C().GetActiveSkillByid(id), nullptr) << who << " skill " << id;
        for (int32_t id : passive) EXPECT_NE(C().GetPassiveSkillByid(id), nullptr) << who << " passive " << id;
    };
    auto model = [&](const std::string& who, const std::string& name) {
        EXPECT_NE(C().GetModelByModel(name), nullptr) << who << " model " << name;
    };
    ASSERT_FALSE(C().Hero.empty());
    for (const auto& h : C().Hero) {
        skills("hero " + std::to_string(h.id), h.NormalAttack, h.ActiveSkill, h.PassiveSkill);
        EXPECT_NE(h.NormalAttack, 0);
        model("hero " + std::to_string(h.id), h.Model);
    }
    for (const auto& t : C().Tower) {
        skills("tower " + std::to_string(t.id), t.NormalAttack, t.ActiveSkill, t.PassiveSkill);
        EXPECT_NE(t.NormalAttack, 0);
        model("tower " + std::to_string(t.id), t.Model);
    }
    // An exact number: adding a monster to the sample means changing it here too.
    EXPECT_EQ(C().Monster.size(), 4u);
    for (const auto& m : C().Monster) {
        skills("monster " + std::to_string(m.id), 0, m.ActiveSkill, m.PassiveSkill);
        ASSERT_FALSE(m.Model.empty());
        // A monster has a list of models, where heroes and towers have a single name, and each one
        // in the list must exist.
        for (const auto& name : m.Model) model("monster " + std::to_string(m.id), name);
        EXPECT_GT(m.HP, 0);
    }
}

TEST_F(SampleData, SkillsReachTheirActionsBulletsBuffsAndEffects) {
    for (const auto& s : C().ActiveSkill) {
        EXPECT_FALSE(s.ActionList.empty()) << "skill " << s.id;
        for (int32_t a : s.ActionList) EXPECT_NE(C().GetActiveSkillActionByid(a), nullptr) << "skill " << s.id;
        // 0 in BulletID or UpgradeTo means that the skill has none, so there is nothing to look
        // up.
        if (s.BulletID != 0) { EXPECT_NE(C().GetBulletByid(s.BulletID), nullptr) << "skill " << s.id; }
        if (s.UpgradeTo != 0) { EXPECT_NE(C().GetActiveSkillByid(s.UpgradeTo), nullptr) << "skill " << s.id; }
    }
    for (const auto& s : C().PassiveSkill)
        for (int32_t a : s.ActionList) EXPECT_NE(C().GetPassiveSkillActionByid(a), nullptr) << "passive " << s.id;
    auto buffOf = [&](const std::string& who, table::SkillAction action, const std::vector<Fix64>& args) {
        // The buff id is the first argument of an AddBuff action. Other actions leave here,
        // because their arguments are not taken as buff ids.
        if (action != table::SkillAction::AddBuff) return;
        // A failed assertion returns from the lambda and not from the test, so the loops below go
        // on with the next action.
        ASSERT_FALSE(args.empty()) << who;
        const auto* buff = C().GetBuffByid(Whole(args[0]));
        ASSERT_NE(buff, nullptr) << who << " buff " << Whole(args[0]);
        if (buff->effectID != 0) { EXPECT_NE(C().GetEffectByid(buff->effectID), nullptr) << "buff " << buff->id; }
    };
    for (const auto& a : C().ActiveSkillAction) buffOf("action " + std::to_string(a.id), a.SkillAction, a.ActionArgs1);
    for (const auto& a : C().PassiveSkillAction) buffOf("passive action " + std::to_string(a.id), a.SkillAction, a.ActionArgs1);
    for (const auto& b : C().Bullet) EXPECT_FALSE(b.BulletModel.empty()) << "bullet " << b.id;
}

TEST_F(SampleData, CheckPointsAndLevelsRewardItemsThatExist) {
    auto pairs = [&](const std::string& who, const std::vector<int32_t>& list) {
        // The list is flat: item id, amount, item id, amount. An odd length would make list[i + 1]
        // read past the end, so it is ruled out before the loop.
        ASSERT_EQ(list.size() % 2, 0u) << who;
        for (size_t i = 0; i < list.size(); i += 2) {
            EXPECT_NE(C().GetItemByid(list[i]), nullptr) << who << " item " << list[i];
            EXPECT_GT(list[i + 1], 0) << who;
        }
    };
    ASSERT_GE(C().CheckPoint.size(), 2u);
    for (const auto& cp : C().CheckPoint) pairs("check point " + std::to_string(cp.id), cp.Reward);
    for (const auto& pl : C().PlayerLevel) pairs("player level " + std::to_string(pl.level), pl.Items);
}

TEST_F(SampleData, CheckPointMapsAreWalkableBoardsWithValidWaves) {
    // The pointers are borrowed from the loaded set, which outlives the test.
    std::map<std::string, const MapInfo*> maps;
    for (const auto& m : data->Maps) maps[m.FileName] = m.Info.get();
    // The map is keyed by file name, so two entries with one name would also show up here as a
    // smaller count.
    ASSERT_EQ(maps.size(), 2u);
    for (const auto& cp : C().CheckPoint) {
        // This has to come before the lookups below: operator[] on an unknown name would insert a
        // null pointer, which the next line would dereference.
        ASSERT_TRUE(maps.count(cp.MapInfo)) << "check point " << cp.id << " map " << cp.MapInfo;
        EXPECT_EQ(cp.WaveCount, static_cast<int32_t>(maps[cp.MapInfo]->MapEnemyInfos->EnemyInfoList.size()))
            << "check point " << cp.id;
    }
    for (const auto& [name, m] : maps) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m->FileName, name);
        // The width times the height: a board of 12 by 7 needs 84 entries.
        EXPECT_EQ(static_cast<int32_t>(m->MapGridInfoList.size()), m->MapX * m->MapY) << "every cell is brushed";
        const GridPath& road = *m->PathList;
        // Also makes the call of front below valid, since an empty road has no first cell.
        ASSERT_GE(road.size(), 3u);
        EXPECT_TRUE(m->PosMgifDic.at(road.front())->CanSetDoor) << "the road starts at a gate";
        for (size_t i = 0; i < road.size(); ++i) {
            // at throws for a position without a cell, so a road that leaves the board fails the
            // test.
            const auto& cell = m->PosMgifDic.at(road[i]);
            EXPECT_TRUE(cell->CanWalk) << road[i].x << "," << road[i].y;
            EXPECT_FALSE(cell->CanSetTroops) << road[i].x << "," << road[i].y;
            // Each step must go to a direct neighbour. From 3,4 to 4,4 the sum is 1; a diagonal
            // step would give 2 and a repeated cell 0.
            if (i > 0) { EXPECT_EQ(std::abs(road[i].x - road[i - 1].x) + std::abs(road[i].y - road[i - 1].y), 1); }
        }
        int buildable = 0;
        for (const auto& cell : m->MapGridInfoList) buildable += cell->CanSetTroops ? 1 : 0;
        EXPECT_GT(buildable, 10);
        EXPECT_GT(m->InitGold(), 0);
        const auto& waves = m->MapEnemyInfos->EnemyInfoList;
        EXPECT_EQ(m->WaveDifficultDic.size(), waves.size());
        for (const auto& w : waves) {
            // The five lists of a wave must have equal lengths, one entry for each monster id. An
            // empty wave would pass those comparisons with zeros, so it is ruled out first.
            ASSERT_FALSE(w.MonsterID.empty()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MonsterID.size(), w.TimeToAppear.size()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MonsterID.size(), w.MonsterNumber.size()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MonsterID.size(), w.IntervalMonster.size()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MonsterID.size(), w.DoorID.size()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MapId, m->MapId) << "wave " << w.WaveId;
            for (int32_t id : w.MonsterID) EXPECT_NE(C().GetMonsterByid(id), nullptr) << "wave " << w.WaveId;
        }
    }
}

TEST_F(SampleData, EnglishTextsCoverEveryKeyOfTheTables) {
    const nlohmann::json texts = nlohmann::json::parse(Unpacked("localize_en.json"));
    std::set<std::string> keys;
    for (const auto& entry : texts.at("content")) {
        ASSERT_TRUE(entry.at("key").is_string() && entry.at("value").is_string());
        // A key that appears twice is reported here, because insert then returns false.
        EXPECT_TRUE(keys.insert(entry["key"].get<std::string>()).second) << "twice: " << entry["key"];
        EXPECT_FALSE(entry["value"].get<std::string>().empty()) << entry["key"];
    }
    // Taken from the loaded set, after the presets have run, so texts in columns the loader
    // completes need a key as well.
    const nlohmann::json tables = table::TablesToJson(C());
    int used = 0;
    for (const auto& [table, rows] : tables.items())
        for (const auto& row : rows)
            for (const char* column : {"Name", "Desc", "Label", "AttackType"}) {
                // Not every table has all four columns. An absent, non-text or empty one needs no
                // translation and does not count as used.
                if (!row.contains(column) || !row[column].is_string() || row[column].get<std::string>().empty()) continue;
                ++used;
                EXPECT_TRUE(keys.count(row[column].get<std::string>())) << table << "." << column << " " << row[column];
            }
    // Since the loop skips silently, this lower bound catches the case where a renamed column
    // would leave little to check.
    EXPECT_GT(used, 40);
}

namespace {

// Closes the state in its destructor, so an assertion that leaves the test early does not leak it.
struct LuaState {
    lua_State* L = luaL_newstate();
    ~LuaState() { lua_close(L); }
};

}  // namespace

TEST_F(SampleData, FormulasReturnWholeNumbers) {
    LuaState lua;
    lua_State* L = lua.L;
    luaL_openlibs(L);
    const std::string script = Unpacked("ClientConfig.lua");
    // On failure Lua leaves the message on top of the stack, which is what lua_tostring prints in
    // these assertions.
    ASSERT_EQ(luaL_loadbuffer(L, script.data(), script.size(), "chunk"), LUA_OK) << lua_tostring(L, -1);
    // The chunk itself is run first and must return one value, the table that holds the constants
    // and the functions.
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK) << lua_tostring(L, -1);
    ASSERT_TRUE(lua_istable(L, -1));
    // An absolute index, because -1 would point at something else after the next push. The results
    // of each call are counted from it.
    const int config = lua_gettop(L);

    for (const char* value : {"total_refresh_count", "total_purple_refresh_count"}) {
        lua_getfield(L, config, value);
        EXPECT_TRUE(lua_isinteger(L, -1)) << value;
        lua_pop(L, 1);
    }
    struct Call {
        const char* name;
        std::vector<double> numbers;  // whole values are passed as integers, others as numbers, as the client does
        int flag;                     // -1: none; 0 or 1: a boolean passed before the numbers
        int results;                  // how many results the client reads
    };
    const std::vector<Call> calls = {
        {"TimeCostCrystal", {61, 1}, -1, 1},
        {"GemStoneCostCrystal", {3}, -1, 2},
        {"DailyoGemUpperLimit", {25}, -1, 1},
        {"RenameCost", {0}, -1, 2},
        {"RenameCost", {2}, -1, 2},
        {"SplashTreasureSlot", {2, 3}, -1, 2},
        {"BuyTreasureSlot", {2}, -1, 2},
        {"PveCampaignScore", {1, 2, 4, 4, 185.25, 320.5, 3, 410.0, 655.75}, -1, 1},
        {"PveEndlessScore", {7, 10, 300.5, 95.5}, -1, 1},
        {"DungeonsScore", {3, 5, 120.25, 40.0}, -1, 1},
        {"exchange_common_piece", {7}, 1, 2},
        {"exchange_common_piece", {1}, 0, 2},
        {"GetStardust", {6}, -1, 2},
        {"worker_price", {2}, -1, 2},
        {"ExchangeCrystal", {101, 5}, -1, 2},
        {"calc_refresh_black_market", {1}, -1, 1},
        {"calc_refresh_purple_market", {2}, -1, 1},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        lua_getfield(L, config, call.name);
        ASSERT_TRUE(lua_isfunction(L, -1));
        int argc = 0;
        if (call.flag >= 0) {
            // Pushed ahead of the numbers, since the order of pushing is the order of the
            // arguments.
            lua_pushboolean(L, call.flag);
            ++argc;
        }
        for (double v : call.numbers) {
            // A value that survives the round trip through int64_t is whole. 61 goes in as an
            // integer, while 185.25 comes back as 185 and goes in as a number. 410.0 is whole too
            // and so is passed as an integer.
            if (v == static_cast<double>(static_cast<int64_t>(v)))
                lua_pushinteger(L, static_cast<lua_Integer>(v));
            else
                lua_pushnumber(L, v);
            ++argc;
        }
        ASSERT_EQ(lua_pcall(L, argc, LUA_MULTRET, 0), LUA_OK) << lua_tostring(L, -1);
        // The call has removed the function and its arguments, so everything above the table is a
        // result. With the table at index 1 and the top at 3 there are two.
        const int got = lua_gettop(L) - config;
        ASSERT_GE(got, call.results);
        for (int i = 1; i <= got; ++i) {
            // This tests Lua's integer subtype and not just the value. 6 / 2 gives the float 3.0
            // and would fail, whereas 6 // 2 gives the integer 3.
            EXPECT_TRUE(lua_isinteger(L, config + i)) << "result " << i - 1;
            if (lua_isinteger(L, config + i)) { EXPECT_GE(lua_tointeger(L, config + i), 0) << "result " << i - 1; }
        }
        // Drops all results at once, however many there were, so the next call starts with the
        // table on top again.
        lua_settop(L, config);
    }
}

namespace {

// A copy of the sample set in a folder of its own, for breaking one file.
struct SampleCopy {
    fs::path dir;
    explicit SampleCopy(const std::string& tag) {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("sample_copy_" + tag + "_" + std::to_string(::getpid()));
        // Clears what an earlier run that ended abruptly may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // copy_file takes files and throws for a folder, so the sample set has to stay flat.
        for (const auto& entry : fs::directory_iterator(kSample)) fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    ~SampleCopy() { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary and closes at the end of the statement, so the bytes are
        // written out before the loader opens the file.
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// Gives bad text a valid LZF wrapping, so a case built with it gets through unpacking and fails
// later, when the text is read.
std::string Packed(const std::string& text) {
    auto bytes = table::LzfCompress(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(SampleDataBroken, AFaultyFileFailsTheLoadNamingIt) {
    struct Case {
        const char* tag;
        const char* file;
        std::function<std::string(const std::string&)> damage;  // original bytes -> new bytes; nullptr removes
        const char* mentions;
    };
    // The expected texts also tell how far the load got. A map cut to 40 bytes is refused as a map
    // file, while the packed one with a faulty text is refused as map text.
    const std::vector<Case> cases = {
        {"no_config", "Config.bin", nullptr, "Config.bin: cannot open the file: No such file"},
        {"cut_config", "Config.bin", [](const std::string& b) { return b.substr(0, b.size() / 2); }, "Config.bin: "},
        {"no_map", "map1012.Text", nullptr, "map1012.Text: cannot open the file: No such file"},
        {"not_lzf_map", "map1011.Text", [](const std::string& b) { return b.substr(0, 40); }, "map1011.Text: map file"},
        {"bad_map_text", "map1011.Text", [](const std::string&) { return Packed("map1011.Text*1*12*7"); },
         "map1011.Text: map text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A fresh copy for each case, so one case's damage does not carry over into the next.
        SampleCopy copy(c.tag);
        // A std::function made from nullptr is empty and tests as false, which leads to the branch
        // that removes the file.
        if (c.damage) {
            std::ifstream in(copy.dir / c.file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Closed before Write truncates the same file; the contents are already held in bytes.
            in.close();
            copy.Write(c.file, c.damage(bytes));
        } else {
            fs::remove(copy.dir / c.file);
        }
        base::Result<GameData> loaded = LoadGameData(copy.dir.string());
        // Fatal, because the error text read below exists only when the load has failed.
        ASSERT_FALSE(loaded) << "loaded";
        EXPECT_NE(loaded.Error().find(c.mentions), std::string::npos) << loaded.Error();
    }
}
