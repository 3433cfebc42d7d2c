// The tables of hero growth, techs and runes, props, the forge, modes, items and shops, tasks,
// the museum and the common settings: one row of each, every column set to a value of its own
// (tests/config/fixtures/meta_rows.json), written under the tags the file format gives each column
// and read back; with the battle tables' fixture this covers all 79 tables.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "TableBytes.h"
#include "base/Log.h"
#include "config/Config.h"
#include "config/gen/TableFields.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/gen/TableWrite.h"

using nlohmann::json;
using table::TableWriter;

namespace {

// Falls back to the working directory when CLIENT_SOURCE_DIR is unset, as the tests then expect to
// be run from the source root.
std::string FixtureFile(const char* file) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/config/fixtures/" + file;
}

// Reads the file anew on each call, and MetaLayouts calls it too. A fixture that cannot be opened
// makes parse throw.
json Fixture() {
    std::ifstream in(FixtureFile("meta_rows.json"));
    return json::parse(in);
}

// The column layout of one table as the generated field walk lists it (AllRecordMeta is made
// from the walks): each column's name, field index and type code. The tables are those of the
// fixture, in number order.
struct Layout {
    // The table's number in the file format; HandWrittenFile puts it in the tag in front of each
    // row.
    int32_t number;
    std::string name;
    // Borrowed from the record listing, never freed here. It is the result of FindRecordMeta,
    // which is null for an unknown row type.
    const table::RecordMeta* meta;
};

// Keeps the order of AllTableMeta, which becomes the order of the tables in HandWrittenFile. A
// fixture name that matches no table is dropped without an error, so the tests compare the number
// of layouts with the size of the fixture.
std::vector<Layout> MetaLayouts() {
    const json fixture = Fixture();
    std::vector<Layout> out;
    for (const table::TableMeta& t : table::AllTableMeta())
        if (fixture.contains(t.name)) out.push_back({t.number, t.name, table::FindRecordMeta(t.rowType)});
    return out;
}

// Turns an enumeration value of the fixture into the number to store. Numbers pass through
// unchanged, which allows values without a declared name; a name is searched in the listing of its
// enumeration, and an unknown one throws instead of being written as 0.
int32_t EnumNumber(const std::string& enumName, const json& v) {
    if (v.is_number()) return v.get<int32_t>();
    for (const auto& e : table::AllEnumMeta())
        if (enumName == e.name)
            for (const auto& [name, number] : e.values)
                if (v.get<std::string>() == name) return number;
    throw std::runtime_error("no value " + v.dump() + " in " + enumName);
}

// Declared ahead because the two functions call each other: a nested record is a column value that
// has columns of its own.
void WriteFields(TableWriter& w, const table::RecordMeta& meta, const json& row);

// One value by its type code; the enumeration and record names come from the column.
void WriteColumnValue(TableWriter& w, const json& v, const table::ColumnMeta& column) {
    // Writes only the value; the caller has already written the tag. The codes must match those of
    // the generated field walk. Code 10 is left to the default branch because it marks table rows,
    // not columns.
    switch (column.code) {
        case 1: w.WriteInt32(v.get<int32_t>()); break;
        case 5: w.WriteFloat(v.get<float>()); break;
        case 6: w.WriteString(v.get<std::string>()); break;
        case 7: w.WriteBool(v.get<bool>()); break;
        // An enumeration is stored as a plain int32, so only the code in its tag tells it from
        // case 1.
        case 8: w.WriteInt32(EnumNumber(column.enumName, v)); break;
        case 9: {
            const table::RecordMeta* nested = table::FindRecordMeta(column.recordName);
            if (!nested) throw std::runtime_error(std::string("no record ") + column.recordName);
            // The mark belongs to this record alone. The recursive call closes any deeper record
            // before EndStruct closes this one.
            size_t mark = w.BeginStruct();
            WriteFields(w, *nested, v);
            w.EndStruct(mark);
            break;
        }
        // The fixture holds fixed-point columns as whole hundredths, so 150 stands for 1.5 and is
        // passed on without conversion.
        case 11: w.WriteHundredths(v.get<int64_t>()); break;
        default: throw std::runtime_error("type code " + std::to_string(column.code));
    }
}

// Every column the row holds, in index order; a list column repeats its tag per element.
void WriteFields(TableWriter& w, const table::RecordMeta& meta, const json& row) {
    // Follows the listing instead of the JSON object, whose members nlohmann::json keeps sorted by
    // name. Columns must go out in index order, or the bytes would differ from those of the
    // generated writer.
    for (const table::ColumnMeta& column : meta.columns) {
        if (!row.contains(column.name)) continue;
        const json& v = row[column.name];
        if (v.is_array()) {
            // No element count is written. A list of two texts becomes tag, text, tag, text, and
            // an empty list writes nothing, just like a missing column.
            for (const json& e : v) {
                w.WriteTag(column.code, column.index);
                WriteColumnValue(w, e, column);
            }
        } else {
            w.WriteTag(column.code, column.index);
            WriteColumnValue(w, v, column);
        }
    }
}

// The fixture's rows written field by field under the layouts above, tables in number order.
std::vector<uint8_t> HandWrittenFile(const json& fixture) {
    // Builds the file without the generated writer, so that the two can be checked against each
    // other. The header comes first, then one tagged record per row.
    TableWriter w;
    w.WriteHeader();
    for (const Layout& l : MetaLayouts()) {
        for (const json& row : fixture.at(l.name)) {
            // Code 10 marks a table row and is followed by the table's number instead of a column
            // index. The tag is repeated for each row, so a table with three rows has three of
            // them.
            w.WriteTag(10, l.number);
            size_t mark = w.BeginStruct();
            WriteFields(w, *l.meta, row);
            w.EndStruct(mark);
        }
    }
    return w.Take();
}

// Compares the first row of each table, and only the columns that expected names, so callers check
// separately that the fixture is complete. A failed ASSERT leaves this helper but not the test
// that called it.
void ExpectSameRows(const json& actual, const json& expected) {
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        ASSERT_TRUE(actual.contains(it.key())) << it.key();
        const json& want = it.value()[0];
        const json& got = actual[it.key()][0];
        for (auto col = want.begin(); col != want.end(); ++col)
            EXPECT_EQ(got[col.key()], col.value()) << it.key() << "." << col.key();
    }
}

}  // namespace

// The file format numbers the columns of a record from 0 without gaps, each under the type code of
// its kind; the listing and the field walk of every row type agree on them.
TEST(MetaTables, LayoutsOfTheFieldWalk) {
    size_t tables = 0;
    // Here list is a pointer to a member of ConfigTables. The two aliases below derive the list
    // type and its row type from it at compile time, so no tables are needed.
    table::WalkTables([&](const table::TableInfo& t, auto list) {
        ++tables;
        using List = std::remove_reference_t<decltype(std::declval<table::ConfigTables&>().*list)>;
        using Row = typename List::value_type;
        const table::RecordMeta* meta = table::FindRecordMeta(table::Fields<Row>::kName);
        ASSERT_NE(meta, nullptr) << t.name;
        size_t i = 0;
        table::Fields<Row>::Walk([&](const table::FieldInfo& f, auto) {
            // A row type may have fields that are not stored in the file. They are skipped before
            // counting, so i numbers columns only.
            if (!f.IsColumn()) return;
            // Guards the indexing below when the walk yields more columns than the listing. The
            // opposite case, a walk that ends early, is caught by the count after it.
            ASSERT_LT(i, meta->columns.size()) << t.name;
            EXPECT_STREQ(meta->columns[i].name, f.name) << t.name;
            // Since i goes up by one per column, equality means that the indices run 0, 1, 2 and
            // so on, with no gap or repeat.
            EXPECT_EQ(f.index, static_cast<int32_t>(i)) << t.name << "." << f.name;
            EXPECT_EQ(meta->columns[i].code, f.code) << t.name << "." << f.name;
            // Code 10 is excluded because it marks a table row in the file.
            EXPECT_TRUE(f.code >= 1 && f.code <= 11 && f.code != 10) << t.name << "." << f.name;
            ++i;
        });
        EXPECT_EQ(i, meta->columns.size()) << t.name;
    });
    EXPECT_EQ(tables, table::AllTableMeta().size());
    // MetaLayouts skips names it does not know, so a misspelled table in the fixture shows up as a
    // difference here.
    EXPECT_EQ(MetaLayouts().size(), Fixture().size()) << "every table of the fixture is a table of the schemas";
}

// Every column of every row, written under its tag by hand, reads back to the fixture's value;
// the generated writer writes the very same bytes.
TEST(MetaTables, EveryColumnReadsFromItsTag) {
    const json fixture = Fixture();
    const std::vector<Layout> layouts = MetaLayouts();
    ASSERT_EQ(fixture.size(), layouts.size());
    // A column absent from the fixture would be neither written nor compared, so completeness is
    // checked before anything is built from it.
    for (const Layout& l : layouts)
        EXPECT_EQ(fixture[l.name][0].size(), l.meta->columns.size()) << l.name << ": the fixture leaves a column out";
    const std::vector<uint8_t> bytes = HandWrittenFile(fixture);
    auto c = tabletest::Loaded(table::LoadConfigData(bytes));
    ASSERT_NE(c, nullptr);
    const json actual = table::TablesToJson(*c);
    EXPECT_EQ(actual.size(), layouts.size());
    ExpectSameRows(actual, fixture);

    table::ConfigTables rows;
    table::ReadJsonSource(FixtureFile("meta_rows.json"), rows);
    // Holds only because both writers go through tables in number order and columns in index
    // order. Changing either order breaks this line even if the file still reads back correctly.
    EXPECT_EQ(table::WriteTableData(rows), bytes);
    // The first load took bare table data; this one takes the packed form that WriteConfigBin
    // makes and LoadConfigFile reads.
    auto again = tabletest::Loaded(table::LoadConfigFile(table::WriteConfigBin(rows)));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(table::TablesToJson(*again), actual);
}

// The two fixtures together hold a row of each of the 79 tables, and every lookup finds it.
TEST(MetaTables, AllTablesAndLookups) {
    table::ConfigTables rows;
    table::ReadJsonSource(FixtureFile("battle_rows.json"), rows);
    // Reading a second source into the same tables adds to them and leaves the rows of the first
    // in place.
    table::ReadJsonSource(FixtureFile("meta_rows.json"), rows);
    auto c = tabletest::Loaded(table::LoadConfigFile(table::WriteConfigBin(rows)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(table::AllTableMeta().size(), 79u);
    EXPECT_EQ(table::TablesToJson(*c).size(), 79u);
    size_t keys = 0;
    // Counts lookup keys, not tables. One table can have several, as Shop does with id, ProductId
    // and IosId.
    for (const auto& t : table::AllTableMeta()) keys += t.keys.size();
    EXPECT_EQ(keys, 85u);

    // The lambdas made by LOOKUP hold this object by reference, so it has to outlive the lookups
    // array.
    const json f = Fixture();
    struct Lookup {
        const char* name;
        std::function<bool(const table::Config&)> finds;
    };
// Makes one check from a table and a key column: LOOKUP(Shop, IosId) takes the key from the
// fixture's Shop row and calls GetShopByIosId. The key has the type of the row's own member, so
// JsonRead also converts enumeration names. The result must be the address of row 0, so a copy or
// another row would fail. K has to be spelled exactly as the column, and id, Id and ID all occur.
#define LOOKUP(T, K)                                         \
    Lookup {                                                 \
        "Get" #T "By" #K, [&f](const table::Config& cfg) {   \
            std::remove_cvref_t<decltype(cfg.T[0].K)> key{}; \
            table::JsonRead(f.at(#T)[0].at(#K), key, #T);    \
            return cfg.Get##T##By##K(key) == &cfg.T[0];      \
        }                                                    \
    }
    const Lookup lookups[] = {
        LOOKUP(Achievement, id),
        LOOKUP(Achievement, Sort),
        LOOKUP(PlayerLevel, level),
        LOOKUP(SlotMachineData, id),
        LOOKUP(CheckPoint, id),
        LOOKUP(Tech, TechType),
        LOOKUP(Item, id),
        LOOKUP(ClimbingTower, id),
        LOOKUP(BattlePassChallenge, Id),
        LOOKUP(BattlePassDailyTask, id),
        LOOKUP(FaceBookShare, id),
        LOOKUP(BattlePassReward, Id),
        LOOKUP(Arena, id),
        LOOKUP(Arena, Level),
        LOOKUP(Worker, id),
        LOOKUP(HeroFeature, id),
        LOOKUP(HeroWake, id),
        LOOKUP(ChestRandom, id),
        LOOKUP(Music, ID),
        LOOKUP(Prop, Id),
        LOOKUP(Prop, PropEnum),
        LOOKUP(Pokedex, Id),
        LOOKUP(Task, id),
        LOOKUP(TaskGroup, id),
        LOOKUP(Shop, id),
        LOOKUP(Shop, ProductId),
        LOOKUP(Shop, IosId),
        LOOKUP(HeroFeatureAction, id),
        LOOKUP(HeroWakeAction, id),
        LOOKUP(Guide, id),
        LOOKUP(PropAction, Id),
        LOOKUP(DailySign, Id),
        LOOKUP(BindFriendReward, Id),
        LOOKUP(BindFriendReward, AllNum),
        LOOKUP(Servers, id),
        LOOKUP(ServerPartition, id),
        LOOKUP(DailyInstanceZone, id),
        LOOKUP(DailyModeA, id),
        LOOKUP(Invade, ID),
        LOOKUP(Rune, Id),
        LOOKUP(Rune, RuneEnum),
        LOOKUP(Rune, ItemId),
        LOOKUP(RuneAction, Id),
        LOOKUP(RuneFormula, Id),
        LOOKUP(RuneFormula, Goldenid),
        LOOKUP(RuneGodWeapon, Id),
        LOOKUP(SlotMachineAfrica, id),
        LOOKUP(MonthlyCard, ID),
        LOOKUP(EndLessReward, id),
        LOOKUP(DailyTask, id),
        LOOKUP(Internet, id),
        LOOKUP(MuseumLevel, Level),
        LOOKUP(MuseumStatue, Id),
        LOOKUP(MuseumFacility, Id),
        LOOKUP(DailyTaskReward, id),
        LOOKUP(ShopBlack, id),
        LOOKUP(DungeonsCard, id),
        LOOKUP(PurpleCoinShopBlack, id),
        LOOKUP(DungeonsTech, id),
        LOOKUP(GamePlayEnter, BattleType),
        LOOKUP(HeroSkin, id),
        LOOKUP(HeroSkin, ItemId),
        LOOKUP(HeroSkin, ItemPieceId),
        LOOKUP(HeroSkinAction, id),
        LOOKUP(UniversalPiece, itemid),
    };
#undef LOOKUP
    // Adds up the keys of the fixture's tables, so that a key added to one of them fails here
    // until the list above gets its LOOKUP line.
    size_t ourKeys = 0;
    for (const Layout& l : MetaLayouts())
        for (const auto& t : table::AllTableMeta())
            if (t.number == l.number) ourKeys += t.keys.size();
    EXPECT_EQ(std::size(lookups), ourKeys);
    for (const Lookup& l : lookups) EXPECT_TRUE(l.finds(*c)) << l.name;
    // These three tables are reached without a key and answer their first row.
    EXPECT_EQ(c->GetCommon(), &c->Common[0]);
    EXPECT_EQ(c->GetSlotMachine(), &c->SlotMachine[0]);
    EXPECT_EQ(c->GetDungeons(), &c->Dungeons[0]);

    // The misses below are meant to log errors, so echoing is off until the end of the test.
    base::SetLogEcho(false);
    base::LogCapture capture;
    // Added only after the successful lookups. It passes the table logger's messages on to the log
    // that capture records.
    c->TableLogger.AddTarget(std::make_shared<table::DebuggerTarget>());
    EXPECT_EQ(c->GetShopByIosId("com.none"), nullptr);
    EXPECT_EQ(c->GetMusicByID(""), nullptr);
    // The message for this miss carries the enumeration's name, Museum, where a numeric key such
    // as -3 is printed as digits.
    EXPECT_EQ(c->GetGamePlayEnterByBattleType(table::BattleType::Museum), nullptr);
    EXPECT_EQ(c->GetBindFriendRewardByAllNum(-3), nullptr);
    auto lines = capture.Lines();
    // Each miss logs exactly one line. The count is asserted because the checks below index all
    // four.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "tabtoy [Error] GetShopByIosId failed, IosId: com.none");
    EXPECT_EQ(lines[1].text, "tabtoy [Error] GetMusicByID failed, ID: ");
    EXPECT_EQ(lines[2].text, "tabtoy [Error] GetGamePlayEnterByBattleType failed, BattleType: Museum");
    EXPECT_EQ(lines[3].text, "tabtoy [Error] GetBindFriendRewardByAllNum failed, AllNum: -3");
    base::SetLogEcho(true);
}

// Rows whose records carry no field keep their defaults: the shared ones (0, empty, false, the
// enumeration's 0) and the few columns with a default of their own.
TEST(MetaTables, EmptyRowsKeepTheirDefaults) {
    // Writes one record without fields for each table of the fixture, so whatever the rows hold
    // after loading comes from their defaults.
    TableWriter w;
    w.WriteHeader();
    const std::vector<Layout> layouts = MetaLayouts();
    for (const Layout& l : layouts) {
        w.WriteTag(10, l.number);
        w.EndStruct(w.BeginStruct());
    }
    auto c = tabletest::Loaded(table::LoadConfigData(w.Bytes()));
    ASSERT_NE(c, nullptr);
    // A column whose default differs from the shared one of its kind.
    struct Special {
        const char* table;
        const char* column;
        json value;
    };
    const Special specials[] = {
        {"HeroFeature", "God", true},
        {"HeroWake", "God", true},
        {"Shop", "Discount", 100},
        {"ShopBlack", "ItemsValue", 1},
        {"ShopBlack", "PlayLevel", 1},
        {"ShopBlack", "Discount", 100},
        {"ShopBlack", "LimitCount", 1},
        {"PurpleCoinShopBlack", "ItemsValue", 1},
        {"PurpleCoinShopBlack", "PlayLevel", 1},
        {"PurpleCoinShopBlack", "Discount", 100},
        {"PurpleCoinShopBlack", "LimitCount", 1},
    };
    const json all = table::TablesToJson(*c);
    for (const Layout& l : layouts) {
        const json& row = all.at(l.name)[0];
        for (auto col = row.begin(); col != row.end(); ++col) {
            // Stays null for columns that follow the shared default. The exceptions are tested
            // first, because Shop's Discount of 100 would otherwise fail the check for 0.
            const json* want = nullptr;
            for (const Special& s : specials)
                if (l.name == std::string(s.table) && col.key() == s.column) want = &s.value;
            const json& v = col.value();
            const std::string where = std::string(l.name) + "." + col.key();
            if (want) {
                EXPECT_EQ(v, *want) << where;
            } else if (v.is_object()) {
                for (auto n = v.begin(); n != v.end(); ++n) {
                    // A nested record starts with its own defaults: Factor of a reference is 1.0.
                    json expect = n.key() == "Factor" ? json(1.0) : json();
                    if (expect.is_null()) {
                        // Enumerations are dumped by name, so a nested string is either an empty
                        // text or the name of its enumeration's 0: None, FullRange or All,
                        // depending on the enumeration.
                        if (n.value().is_string()) {
                            EXPECT_TRUE(n.value() == "" || n.value() == "None" || n.value() == "FullRange" ||
                                        n.value() == "All")
                                << where << "." << n.key() << " " << n.value();
                        } else {
                            // A JSON false does not equal a JSON 0, so the expected value has to
                            // be of the same kind as the actual one.
                            EXPECT_EQ(n.value(), n.value().is_boolean() ? json(false) : json(0))
                                << where << "." << n.key();
                        }
                    } else {
                        EXPECT_EQ(n.value(), expect) << where << "." << n.key();
                    }
                }
            } else if (v.is_array()) {
                EXPECT_TRUE(v.empty()) << where;
            } else if (v.is_boolean()) {
                EXPECT_EQ(v, false) << where;
            } else if (v.is_number()) {
                // Covers integers and floats alike, since nlohmann::json compares numbers by value
                // and 0.0 equals 0.
                EXPECT_EQ(v, 0) << where;
            } else {
                EXPECT_TRUE(v == "" || v == "None") << where << " " << v;
            }
        }
    }
}

namespace {

using Fill = std::function<void(TableWriter&)>;

// Returns a function that writes the column once per value, tag first. The code is a parameter
// because int32 columns (1) and enumerations (8) store their values the same way. The values are
// captured by copy, so the function can be kept and called later.
Fill Int32s(int32_t code, int32_t index, std::vector<int32_t> values) {
    return [=](TableWriter& w) {
        for (int32_t v : values) {
            w.WriteTag(code, index);
            w.WriteInt32(v);
        }
    };
}
// The hundredths counterpart of Int32s, with its code fixed at 11. Values are given as stored, so
// 20 means 0.2.
Fill HundredthValues(int32_t index, std::vector<int64_t> values) {
    return [=](TableWriter& w) {
        for (int64_t v : values) {
            w.WriteTag(11, index);
            w.WriteHundredths(v);
        }
    };
}
Fill Texts(int32_t index, std::vector<std::string> values) {
    return [=](TableWriter& w) {
        for (const auto& v : values) {
            w.WriteTag(6, index);
            w.WriteString(v);
        }
    };
}
// Joins two fills into one record. The fields of a are written before those of b, so pass the
// lower column index first to keep index order.
Fill Both(Fill a, Fill b) {
    return [=](TableWriter& w) {
        a(w);
        b(w);
    };
}

}  // namespace

// Each case writes one record with only the columns it names, checks what they become, and in some
// cases that columns left out keep their defaults. The tags use literal table numbers and column
// indices, so a renumbered column fails here even when the generated writer and reader still
// agree.
TEST(MetaTables, RowsReadFromHandMadeRecords) {
    using namespace table;
    struct Case {
        const char* name;
        int32_t table;
        Fill fill;
        std::function<void(const Config&)> check;
    };
    const Case cases[] = {
        {"wake HPAddition stored 20 is a hair under 0.2", 28, HundredthValues(6, {20}),
         [](const Config& c) { EXPECT_EQ(c.HeroWake[0].HPAddition.RawValue(), 819); }},
        {"tech CostTime eight times", 14, Int32s(1, 10, {60, 120, 300, 600, 1800, 3600, 7200, 14400}),
         [](const Config& c) {
             EXPECT_EQ(c.Tech[0].CostTime, (std::vector<int32_t>{60, 120, 300, 600, 1800, 3600, 7200, 14400}));
         }},
        {"prop action ActionPara1 150 and 200", 42, HundredthValues(4, {150, 200}),
         [](const Config& c) {
             ASSERT_EQ(c.PropAction[0].ActionPara1.size(), 2u);
             // 150 * 4096 / 100 = 6144, which is 1.5, and 200 gives 8192, which is 2.0. Neither
             // loses anything in the division.
             EXPECT_EQ(c.PropAction[0].ActionPara1[0], Fix64::FromRaw(6144));
             EXPECT_EQ(c.PropAction[0].ActionPara1[1], Fix64::FromRaw(8192));
         }},
        {"check point Brach_reward three times", 13, Texts(4, {"1,101,2", "2,102,3", "3,103,4"}),
         [](const Config& c) {
             EXPECT_EQ(c.CheckPoint[0].Brach_reward, (std::vector<std::string>{"1,101,2", "2,102,3", "3,103,4"}));
         }},
        {"game-play entry of battle type 9", 78, Int32s(8, 0, {9}),
         [](const Config& c) {
             // The stored 9 has to arrive as ClimbingTower and also serve as the key under which
             // the row is found.
             EXPECT_EQ(c.GetGamePlayEnterByBattleType(BattleType::ClimbingTower), &c.GamePlayEnter[0]);
         }},
        {"goods found by both store ids", 38, Both(Texts(22, {"gem.pack.1"}), Texts(23, {"ios.gem.pack.1"})),
         [](const Config& c) {
             EXPECT_EQ(c.GetShopByProductId("gem.pack.1"), &c.Shop[0]);
             EXPECT_EQ(c.GetShopByIosId("ios.gem.pack.1"), &c.Shop[0]);
             // The record carries only the two store ids, so Discount shows its own default of 100
             // and not 0.
             EXPECT_EQ(c.Shop[0].Discount, 100);
         }},
        {"achievement Rewards one text per level", 0, Texts(3, {"1,10", "1,20", "1,30"}),
         [](const Config& c) { EXPECT_EQ(c.Achievement[0].Rewards.size(), 3u); }},
        {"daily reward band without BattlePassReward", 71, Int32s(1, 3, {1, 5}),
         [](const Config& c) {
             EXPECT_EQ(c.DailyTaskReward[0].Rewards1, (std::vector<int32_t>{1, 5}));
             EXPECT_TRUE(c.DailyTaskReward[0].BattlePassReward.empty());
         }},
        {"statue with goal 1 only", 69, Both(Int32s(1, 10, {4}), Texts(13, {"Statue_Goal"})),
         [](const Config& c) {
             const auto& s = c.MuseumStatue[0];
             // Only columns 10 and 13 were written, so the second and third goals stay at 0 and
             // empty text.
             EXPECT_EQ(s.TargetType1, 4);
             EXPECT_EQ(s.TargetTips1, "Statue_Goal");
             EXPECT_EQ(s.TargetType2, 0);
             EXPECT_EQ(s.TargetTypeN3, 0);
             EXPECT_EQ(s.TargetTips3, "");
         }},
        {"common Languages four times and PvpMaxTime as a float", 24,
         Both(Int32s(1, 115, {0, 1, 2, 7}),
              [](TableWriter& w) {
                  // The tag written out as a number: the upper 16 bits hold the code 5 for a
                  // float, the lower 16 the column index 3.
                  w.WriteRawTag(0x50003);
                  w.WriteFloat(180.5f);
              }),
         [](const Config& c) {
             EXPECT_EQ(c.GetCommon()->Languages, (std::vector<int32_t>{0, 1, 2, 7}));
             EXPECT_EQ(c.GetCommon()->PvpMaxTime, 180.5f);
         }},
        {"common spawn times are hundredths", 24, HundredthValues(1, {150, -33}),
         [](const Config& c) {
             // The -33 becomes -135168 / 100 = -1351.68 and is cut toward zero to -1351.
             EXPECT_EQ(c.GetCommon()->SpawnMonsterRandomTime,
                       (std::vector<Fix64>{Fix64::FromRaw(6144), Fix64::FromRaw(-1351)}));
         }},
    };
    for (const Case& k : cases) {
        // The checks are lambdas that do not know which case they belong to; the trace adds the
        // case's name to their failures.
        SCOPED_TRACE(k.name);
        // FileWithRow puts the record written by fill into a file as a row of the given table,
        // which the checks then read at index 0.
        auto c = tabletest::Loaded(table::LoadConfigData(tabletest::FileWithRow(k.table, k.fill)));
        ASSERT_NE(c, nullptr);
        k.check(*c);
    }
}

// Single-row tables answer their first row; with no row at all they answer nothing.
TEST(MetaTables, SingleRowAccessors) {
    table::ConfigTables rows;
    // Two rows with different values, so that answering the last row instead of the first would
    // show as 900.
    rows.Dungeons.emplace_back().InitGold = 300;
    rows.Dungeons.emplace_back().InitGold = 900;
    rows.SlotMachine.emplace_back().MaxUpgradeLevel = 12;
    auto c = tabletest::Loaded(table::LoadConfigData(table::WriteTableData(rows)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetDungeons()->InitGold, 300);
    EXPECT_EQ(c->GetSlotMachine()->MaxUpgradeLevel, 12);
    // Common got no row, so its accessor returns null; callers have to test the result before
    // using it.
    EXPECT_EQ(c->GetCommon(), nullptr);
}
