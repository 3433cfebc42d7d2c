/*
 * Checks how configuration bytes turn into a table::Config, from single tags up to the complete
 * client load. The tests write tables tag by tag with TableWriter, or from filled ConfigTables
 * with WriteTableData and WriteConfigBin, and read them through three entries: LoadConfigData
 * takes plain table bytes, LoadConfigFile takes compressed ones, and ConfigFromBin runs the
 * presets as well. These three return a value or an error text, whereas Config::Deserialize,
 * called directly on a DataReader, throws. The last two tests follow log lines from a logger
 * through its targets to the engine log.
 */
#include "config/Config.h"

#include <gtest/gtest.h>

#include "TableBytes.h"
#include "base/Log.h"
#include "config/Lzf.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/TableWriter.h"

using table::TableWriter;
using tabletest::FileWithRow;
using tabletest::Tag;

namespace {

// Gives the loaded configuration, or null after a failed load. When error is passed it is written
// either way, as empty text on success, so one string can serve several loads in a test.
std::unique_ptr<table::Config> Load(const std::vector<uint8_t>& data, std::string* error = nullptr) {
    auto read = table::LoadConfigData(data);
    if (error) *error = read ? "" : read.Error();
    return read ? std::move(read).Value() : nullptr;
}

std::string LoadError(const std::vector<uint8_t>& data) {
    auto read = table::LoadConfigData(data);
    EXPECT_FALSE(read.Ok());
    return read.Error();
}

// An ActiveSkill row (table 1) with id and cd.
void SkillRow(TableWriter& w, int32_t id, int64_t cdHundredths) {
    // A tag is four bytes, the type code in the upper half and the index in the lower, so (10, 1)
    // is 0x000A0001. At the root, code 10 opens a row and the index picks the table; inside the
    // row the index picks the column, here id at 0 and cd at 7.
    w.WriteTag(10, 1);
    // The mark goes back to EndStruct, because the byte count in front of a record is known once
    // its columns are written.
    size_t m = w.BeginStruct();
    w.WriteTag(1, 0);
    w.WriteInt32(id);
    w.WriteTag(11, 7);
    w.WriteHundredths(cdHundredths);
    w.EndStruct(m);
}

}  // namespace

TEST(ConfigLoad, HeaderOnlyGivesEmptyTablesAndTrailingBytesAreIgnored) {
    TableWriter w;
    w.WriteHeader();
    auto c = Load(w.Bytes());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->ActiveSkill.empty());
    EXPECT_TRUE(c->AITowerSkill.empty());

    // The same writer goes on after the header, so this is the first file plus one row. The three
    // loose bytes after the row are fewer than the four of a tag, and the load ends there without
    // an error.
    SkillRow(w, 7, 150);
    w.WriteByte(1);
    w.WriteByte(2);
    w.WriteByte(3);
    c = Load(w.Bytes());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->ActiveSkill.size(), 1u);
    // Hundredths become fixed point with 12 fractional bits: 150 * 4096 / 100 = 6144, which is
    // 1.5.
    EXPECT_EQ(c->ActiveSkill[0].cd.RawValue(), 6144);
}

TEST(ConfigLoad, WrongHeaderIsCombinFileCrack) {
    TableWriter bad;
    // One file differs in the number after the name, the other writes the name in lower case. The
    // row behind the first header does not change the error, since the header is checked before
    // it.
    bad.WriteHeader("TABTOY", 3);
    SkillRow(bad, 1, 100);
    EXPECT_EQ(LoadError(bad.Bytes()), "combin file crack!");
    TableWriter lower;
    lower.WriteHeader("tabtoy", 2);
    EXPECT_EQ(LoadError(lower.Bytes()), "combin file crack!");
    // With no bytes at all, reading the header runs past the end before there is a name to
    // compare, hence the bounds error.
    EXPECT_EQ(LoadError({}), "Out of struct bound");
}

TEST(ConfigLoad, CompressedFileRoundTrip) {
    table::ConfigTables rows;
    rows.Grids.emplace_back().ID = 3;
    rows.Grids.back().Grid = {1, 2, 3};
    std::vector<uint8_t> bin = table::WriteConfigBin(rows);
    EXPECT_NE(bin, table::WriteTableData(rows));  // compressed, not the plain bytes
    auto c = tabletest::Loaded(table::LoadConfigFile(bin));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->GetGridsByID(3), nullptr);
    EXPECT_EQ(c->GetGridsByID(3)->Grid, (std::vector<int32_t>{1, 2, 3}));

    // Junk has to fail in the decompressor, before any table is read. In LZF, 0xE0 starts a back
    // reference, and with no output written yet there is nothing it could point at.
    const uint8_t junk[] = {0xE0, 0xFF, 0xFF, 0x01};
    auto read = table::LoadConfigFile(junk);
    EXPECT_FALSE(read.Ok());
    EXPECT_EQ(read.Error(), "LZF data is corrupt");
}

// The client's loader: the whole configuration, presets run, with the log targets attached before
// them (the hero preset's lookup of the built-in hero reaches them), or the error of any step.
TEST(ConfigLoad, ConfigFromBinIsTheWholeLoad) {
    struct Lines : table::LogTarget {
        std::vector<std::string> lines;
        void WriteLog(table::LogLevel, std::string_view text) override { lines.emplace_back(text); }
    };
    table::ConfigTables rows;
    rows.Hero.emplace_back().id = 5;
    rows.ActiveSkill.emplace_back().id = 1;
    rows.ActiveSkill.back().TargetArgs.R1 = "10,20";
    auto target = std::make_shared<Lines>();
    auto loaded = table::ConfigFromBin(table::WriteConfigBin(rows), {target});
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const table::Config& c = **loaded;
    EXPECT_EQ(c.HeroList.size(), 1u);
    EXPECT_EQ(c.GetActiveSkillByid(1)->TargetArgs.R1List, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(c.GetActiveSkillByid(1)->TargetArgs.Count, 1000) << "the presets ran";
    // One line is expected: the table holds hero 5 and no hero 99, so the preset's lookup misses,
    // while the GetActiveSkillByid calls above find their row and add nothing.
    EXPECT_EQ(target->lines, (std::vector<std::string>{"GetHeroByid failed, id: 99"}));

    TableWriter bad;
    // The bad header is compressed first, so decompression succeeds and the error comes from the
    // header check. The next case fails one step earlier, on two bytes that are no complete LZF
    // stream.
    bad.WriteHeader("TABTOX");
    EXPECT_EQ(table::ConfigFromBin(table::LzfCompress(bad.Bytes())).Error(), "combin file crack!");
    EXPECT_EQ(table::ConfigFromBin(std::vector<uint8_t>{0xE0, 0xFF}).Error(), "LZF data is corrupt");
    // R1 is plain text to the table reader, so this row still reads; the failure comes when the
    // presets split it into R1List and x is no number. The caller gets it as an error value, not
    // as an exception.
    rows.ActiveSkill.back().TargetArgs.R1 = "10,x";
    auto broken = table::ConfigFromBin(table::WriteConfigBin(rows));
    EXPECT_FALSE(broken.Ok());
    EXPECT_EQ(broken.Error(), "PreSet failed: Input string was not in a correct format: '10,x'");
}

TEST(ConfigLoad, RowsKeepFileOrderAcrossInterleavedTables) {
    TableWriter w;
    w.WriteHeader();
    // Ids 3, 1, 2 would show up a sort by id, and the empty Grids record would show up a reader
    // that closes or restarts the ActiveSkill list when a row of another table comes in.
    SkillRow(w, 3, 0);
    w.WriteTag(10, 11);  // a Grids row in between
    size_t m = w.BeginStruct();
    w.EndStruct(m);
    SkillRow(w, 1, 0);
    SkillRow(w, 2, 0);
    auto c = Load(w.Bytes());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->ActiveSkill.size(), 3u);
    EXPECT_EQ(c->ActiveSkill[0].id, 3);
    EXPECT_EQ(c->ActiveSkill[1].id, 1);
    EXPECT_EQ(c->ActiveSkill[2].id, 2);
    EXPECT_EQ(c->Grids.size(), 1u);
}

// Root fields of tables this client does not have, and root fields of other type codes, are
// passed over as whole values; the rows after them still read.
TEST(ConfigLoad, UnknownRootFieldsAreSkippedWhole) {
    TableWriter w;
    w.WriteHeader();
    for (int32_t n : {26, 29, 48, 67, 83, 500, 9 /* a table a later client adds */}) {
        // Skipping must cover the full byte count of the record: stopping short would have the
        // inner tag (1, 0) read as a root field.
        w.WriteTag(10, n);
        size_t m = w.BeginStruct();
        w.WriteTag(1, 0);
        w.WriteInt32(12345);
        w.EndStruct(m);
    }
    // Outside records the length of a value follows from its type code: four bytes for an Int32,
    // the stored count for a text. The reader needs it to find the next tag.
    w.WriteTag(1, 1);  // a root Int32 field
    w.WriteInt32(99);
    w.WriteTag(6, 1);
    w.WriteString("text");
    SkillRow(w, 5, 15);
    auto c = Load(w.Bytes());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->ActiveSkill.size(), 1u);
    EXPECT_EQ(c->ActiveSkill[0].id, 5);
    // 15 * 4096 / 100 = 614.4, and the fraction is dropped.
    EXPECT_EQ(c->ActiveSkill[0].cd.RawValue(), 614);
}

// Columns a newer file has and this client does not know, or known indexes under another type
// code, are passed over without disturbing the known columns around them.
TEST(ConfigLoad, ExtraColumnsOfANewerFileAreSkipped) {
    auto data = FileWithRow(30, [](TableWriter& w) {  // MapLimit
        w.WriteTag(1, 0);
        w.WriteInt32(8);
        w.WriteTag(1, 40);  // unknown Int32 column
        // The value looks like a tag, code 6 with index 1. A reader that passed over the tag of
        // column 40 but not its four bytes would take it for a text column. The value 0x00060002
        // further down likewise equals the tag of Name.
        w.WriteInt32(0x00060001);
        w.WriteTag(6, 41);  // unknown text column
        w.WriteString("newer");
        w.WriteTag(9, 42);  // unknown nested record
        size_t m = w.BeginStruct();
        w.WriteTag(6, 0);
        w.WriteString("inner");
        w.EndStruct(m);
        w.WriteTag(1, 2);  // Name is text: under code 1 it is not Name
        w.WriteInt32(0x00060002);
        w.WriteTag(6, 2);
        w.WriteString("LimitName");
        w.WriteTag(11, 6);
        w.WriteHundredths(-33);
    });
    auto c = Load(data);
    ASSERT_NE(c, nullptr);
    const table::MapLimitDefine* row = c->GetMapLimitByID(8);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Name, "LimitName");
    // -33 * 4096 / 100 = -1351.68, cut toward zero; rounding down or to the nearest would give
    // -1352.
    EXPECT_EQ(row->ActionArgs1.RawValue(), -1351);
}

TEST(ConfigLoad, BrokenFilesGiveErrorsNeverPartialConfigs) {
    auto truncatedRow = [] {
        TableWriter w;
        w.WriteHeader();
        // A complete row comes first, so a reader that kept what it had so far would leave skill 1
        // behind. The 12 bytes of the second record are tag, id and the cd tag at four each, with
        // none left for the value.
        SkillRow(w, 1, 0);
        w.WriteTag(10, 1);
        w.WriteInt32(12);  // record of 12 bytes...
        w.WriteTag(1, 0);
        w.WriteInt32(2);
        w.WriteTag(11, 7);  // ...whose cd needs 8 more
        return w.Take();
    };
    auto fieldPastRecord = FileWithRow(1, [](TableWriter& w) {
        w.WriteTag(11, 7);
        w.WriteInt32(0);  // only 4 of the 8 bytes inside the record
    });
    auto negativeRow = [] {
        TableWriter w;
        w.WriteHeader();
        w.WriteTag(10, 1);
        w.WriteInt32(-4);
        w.WriteTag(1, 0);
        w.WriteInt32(2);
        return w.Take();
    };
    // The nested count claims 100 bytes where eight follow, a tag and an Int32. A nested record
    // must lie inside the row that holds it.
    auto oversizedNested = FileWithRow(1, [](TableWriter& w) {
        w.WriteTag(9, 13);
        w.WriteInt32(100);  // TargetArgs larger than the row
        w.WriteTag(1, 9);
        w.WriteInt32(3);
    });
    auto negativeText = FileWithRow(1, [](TableWriter& w) {
        w.WriteTag(6, 14);
        w.WriteInt32(-1);
    });
    auto unknownCode = FileWithRow(1, [](TableWriter& w) {
        w.WriteTag(13, 0);
        w.WriteInt32(1);
    });
    // -1 is no end marker here: it is read as a tag like any other, with 0xFFFF = 65535 as its
    // type code. The well-formed column after it does not rescue the load.
    auto storedEndTag = FileWithRow(1, [](TableWriter& w) {
        w.WriteTag(1, 0);
        w.WriteInt32(4);
        w.WriteInt32(-1);
        w.WriteTag(1, 2);
        w.WriteInt32(5);
    });
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* error;
    };
    const Case cases[] = {
        {"truncated row", truncatedRow(), "Out of struct bound"},
        {"field past its record", fieldPastRecord, "Out of struct bound"},
        {"negative row count", negativeRow(), "Negative byte count -4"},
        {"oversized nested count", oversizedNested, "Out of struct bound"},
        {"negative text count", negativeText, "Negative byte count -1"},
        {"unknown type code", unknownCode, "Unknown type code 13"},
        {"stored -1 tag", storedEndTag, "Unknown type code 65535"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.data), c.error) << c.name;

    // Deserialize into an object: a failed read leaves it as it was.
    table::Config config;
    {
        TableWriter good;
        good.WriteHeader();
        SkillRow(good, 42, 100);
        table::DataReader r(good.Bytes(), static_cast<int64_t>(good.Bytes().size()));
        ASSERT_TRUE(r.ReadHeader());
        table::Config::Deserialize(config, r);
    }
    auto bad = truncatedRow();
    table::DataReader r(bad, static_cast<int64_t>(bad.size()));
    ASSERT_TRUE(r.ReadHeader());
    EXPECT_THROW(table::Config::Deserialize(config, r), table::TableFormatError);
    ASSERT_EQ(config.ActiveSkill.size(), 1u);
    EXPECT_EQ(config.ActiveSkill[0].id, 42);
    // The index still points at the row held in config, so the failed read touched neither rows
    // nor index. Skill 1 was complete in the broken data, yet its lookup gives the fallback passed
    // as second argument.
    EXPECT_EQ(config.GetActiveSkillByid(42), &config.ActiveSkill[0]);
    EXPECT_EQ(config.GetActiveSkillByid(1, &config.ActiveSkill[0]), &config.ActiveSkill[0]);
}

TEST(ConfigLoad, DuplicateKeysFailTheLoad) {
    table::ConfigTables twoIds;
    twoIds.Bullet.emplace_back().id = 9;
    twoIds.Bullet.emplace_back().id = 9;
    std::string error;
    // The indexes are built as part of the load, so a repeated key gives no configuration at all.
    // The message ends with the name of the index that refused it.
    EXPECT_EQ(Load(table::WriteTableData(twoIds), &error), nullptr);
    EXPECT_EQ(error, "An item with the same key has already been added. Key: 9 (_BulletByid)");

    // Text keys compare exactly; the empty text counts as a value like any other.
    table::ConfigTables models;
    models.Model.emplace_back().Model = "";
    models.Model.emplace_back().Model = "Hero";
    models.Model.emplace_back().Model = "hero";
    auto c = Load(table::WriteTableData(models), &error);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetModelByModel(""), &c->Model[0]);
    models.Model.emplace_back().Model = "";
    EXPECT_EQ(Load(table::WriteTableData(models), &error), nullptr);
    // The key printed is the empty text, which is why two spaces stand between the colon and the
    // bracket.
    EXPECT_EQ(error, "An item with the same key has already been added. Key:  (_ModelByModel)");
}

TEST(ConfigLoad, LookupMissesLogThroughTheTableLogger) {
    base::SetLogEcho(false);
    table::ConfigTables rows;
    rows.Monster.emplace_back().id = 1;
    rows.AIMain.emplace_back().Monsterid = 1;
    auto c = Load(table::WriteTableData(rows));
    ASSERT_NE(c, nullptr);
    base::LogCapture capture;

    // Before the loader adds the engine-log target, misses reach no one.
    EXPECT_EQ(c->GetMonsterByid(2), nullptr);
    EXPECT_TRUE(capture.Lines().empty());

    c->TableLogger.AddTarget(std::make_shared<table::DebuggerTarget>());
    EXPECT_EQ(c->GetMonsterByid(1), &c->Monster[0]);
    // A miss with a fallback returns the fallback and logs nothing. The misses below pass none,
    // and they log one error line each.
    EXPECT_EQ(c->GetMonsterByid(2, &c->Monster[0]), &c->Monster[0]);
    EXPECT_TRUE(capture.Lines().empty());

    EXPECT_EQ(c->GetMonsterByid(-7), nullptr);
    EXPECT_EQ(c->GetModelByModel("Orc"), nullptr);
    EXPECT_EQ(c->GetAITowerAttackByTowerID(3), nullptr);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, base::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "tabtoy [Error] GetMonsterByid failed, id: -7");
    EXPECT_EQ(lines[1].text, "tabtoy [Error] GetModelByModel failed, Model: Orc");
    EXPECT_EQ(lines[2].text, "tabtoy [Error] GetAITowerAttackByTowerID failed, TowerID: 3");
    base::SetLogEcho(true);
}

TEST(ConfigLoad, LoggerLevelsAndTargets) {
    base::SetLogEcho(false);
    base::LogCapture capture;
    struct Recorder : table::LogTarget {
        std::vector<std::string> lines;
        void WriteLog(table::LogLevel, std::string_view text) override { lines.emplace_back(text); }
    };
    auto rec = std::make_shared<Recorder>();
    table::Logger logger;
    logger.AddTarget(rec);
    logger.AddTarget(std::make_shared<table::DebuggerTarget>());
    logger.InfoLine("{0}+{1}", {1, "two"});
    logger.WarningLine("w");
    // A target receives the formatted text without a level; DebuggerTarget puts the prefix in
    // front before it writes to the engine log. {0} and {1} take numbers and text alike, by
    // position.
    EXPECT_EQ(rec->lines, (std::vector<std::string>{"1+two", "w"}));
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, base::LogLevel::Info);
    EXPECT_EQ(lines[0].text, "tabtoy [Info] 1+two");
    EXPECT_EQ(lines[1].text, "tabtoy [Warn] w");
    // DebuggerTarget drops a line whose level it does not know, while LevelToString still gives
    // such a level a prefix, Unknown.
    table::DebuggerTarget().WriteLog(static_cast<table::LogLevel>(7), "dropped");
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(table::LogTarget::LevelToString(static_cast<table::LogLevel>(-1)), "tabtoy [Unknown] ");
    EXPECT_EQ(table::LogTarget::LevelToString(table::LogLevel::Debug), "tabtoy [Debug] ");
    logger.ClearTargets();
    logger.ErrorLine("gone");
    // After ClearTargets the logger still accepts lines but passes them to no one, so the count
    // stays at two.
    EXPECT_EQ(rec->lines.size(), 2u);
    base::SetLogEcho(true);
}
