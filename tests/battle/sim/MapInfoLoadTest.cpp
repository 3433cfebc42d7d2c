/*
 * Writes map texts with MapTextWriter, reads them back through MapInfoLoad and checks the MapInfo
 * that comes out, section by section. Small() gives the shared starting map, and a test changes
 * the part it is about while the rest stays valid. Limits, times, growth and wave difficulty are
 * written in hundredths and read into Fix64, where raw 4096 is one. Further tests cover malformed
 * texts, packed files, parameter strings, cloning and bounds. The fixture tables decide which
 * brush and limit rows can be found.
 */
#include "battle/sim/map/MapInfoLoad.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/sim/map/MapTextWriter.h"
#include "config/Lzf.h"
#include "tests/battle/sim/MapFixture.h"

namespace {

using Cell = MapTextWriter::Cell;
using Brush = MapTextWriter::Brush;

Cell Ground(int32_t x, int32_t y, std::vector<int32_t> events = {}) {
    return Cell{x, y, {{0, 0, 1}}, std::move(events)};
}

class MapInfoLoadTest : public ::testing::Test {
protected:
    std::unique_ptr<table::Config> config = mapfixture::MakeConfig();
    // Built from *config, so it must stay declared after config: members are initialised in
    // declaration order, and the other way round would read config before it exists.
    MapInfoLoad loader{*config};

    std::unique_ptr<MapInfo> Parse(const std::string& text, int32_t side = 0) {
        return loader.StringToData(text, side);
    }

    // A 4 x 3 one-sided map: a road of three cells along y = 0.
    static MapTextWriter Small() {
        MapTextWriter w;
        w.MapX = 4;
        w.MapY = 3;
        w.MapId = 1011;
        w.FileName = "map1011";
        w.Self = {Ground(0, 0), Ground(1, 0), Ground(2, 0), Ground(3, 1)};
        w.RoadA = {{0, 0}, {1, 0}, {2, 0}};
        return w;
    }
};

}  // namespace

TEST_F(MapInfoLoadTest, HeaderOfFiveOrEightPieces) {
    MapTextWriter w = Small();
    auto five = Parse(w.ToText());
    EXPECT_EQ(five->FileName, "map1011");
    EXPECT_EQ(five->MapType, EnumMapType::Grass);
    EXPECT_EQ(five->MapX, 4);
    EXPECT_EQ(five->MapY, 3);
    EXPECT_EQ(five->MapId, 1011);
    // With no bounds in the header they come from the size: up is MapY, right is MapX, down and
    // left are 0.
    EXPECT_EQ(five->MapUp, 3);
    EXPECT_EQ(five->MapDown, 0);
    EXPECT_EQ(five->MapLeft, 0);
    EXPECT_EQ(five->MapRight, 4);
    EXPECT_EQ(five->CurrentMapAir, EnumMapAir::None);
    EXPECT_TRUE(five->WeatherPara.empty());

    w.HeaderBounds = MapTextWriter::Bounds{2, -1, -2, 3};
    w.MapAir = 2;
    w.WeatherGroups = {"1_2_3_4", "5_6_7_8"};
    auto eight = Parse(w.ToText());
    EXPECT_EQ(eight->MapUp, 2);
    EXPECT_EQ(eight->MapDown, -1);
    EXPECT_EQ(eight->MapLeft, -2);
    EXPECT_EQ(eight->MapRight, 3);
    EXPECT_EQ(eight->CurrentMapAir, EnumMapAir::Snow);
    EXPECT_EQ(eight->WeatherPara, (std::vector<std::string>{"1_2_3_4", "5_6_7_8"}));
}

TEST_F(MapInfoLoadTest, CellsBrushesMarkersAndFillers) {
    MapTextWriter w = Small();
    w.Self = {Cell{0, 0, {{0, 0, 1, 3}, {1, 2, 1}}, {7, 8}},  // ground of theme Ice under a tree
              Cell{1, 0, {{0, 19, 2, 5}}, {}},                // nine-piece decoration: theme at piece 5
              Cell{2, 0, {}, {}},                             // no brushes: dropped
              Ground(3, 2)};
    auto info = Parse(w.ToText());
    ASSERT_EQ(info->MapGridInfoList.size(), 3u);
    EXPECT_EQ(info->MapGridSelfList.size(), 3u);
    EXPECT_TRUE(info->MapGridEnemyList.empty());
    const MapGridInfo& first = *info->MapGridInfoList[0];
    EXPECT_EQ(first.EventIdList, (std::vector<int32_t>{7, 8}));
    ASSERT_EQ(first.BrushObjInfoList.size(), 2u);
    // The tree has the higher priority and becomes the top brush.
    EXPECT_EQ(first.BrushObjInfoList[0]->BrushType, EnumBrushType::Tree);
    // A cell takes CanWalk and BrushDefine from its top brush: the tree has priority 5 against the
    // ground's 1, so its no-walk row wins over the walkable ground below.
    EXPECT_FALSE(first.CanWalk);
    EXPECT_EQ(first.BrushDefine->id, 2);
    EXPECT_EQ(first.BrushObjInfoList[1]->MapType, EnumMapType::Ice);
    EXPECT_EQ(first.BrushObjInfoList[0]->MapType, EnumMapType::Grass);  // no theme piece: the header's
    EXPECT_EQ(info->MapGridInfoList[1]->BrushObjInfoList[0]->MapType, EnumMapType::Hell);
    // Two brushes + marker, one brush + marker, one brush + marker.
    ASSERT_EQ(info->MapBrushInfoList.size(), 7u);
    EXPECT_EQ(info->MapBrushInfoList[2]->BrushType, EnumBrushType::None);
    EXPECT_EQ(info->MapBrushInfoList[2]->Pos, (FloatPos{0, 0}));
    EXPECT_EQ(info->MapTypes, (std::vector<EnumMapType>{EnumMapType::Grass, EnumMapType::Ice, EnumMapType::Hell}));
    EXPECT_EQ(info->ActualMapL, 0);
    EXPECT_EQ(info->ActualMapR, 3);
    EXPECT_EQ(info->ActualMapD, 0);
    EXPECT_EQ(info->ActualMapU, 2);
    // Inside the 4 x 3 bounds every coordinate has a cell; the dropped one is a filler.
    EXPECT_EQ(info->PosMgifDic.size(), 12u);
    const MapGridInfo* filler = info->GetCell(2, 0);
    ASSERT_NE(filler, nullptr);
    EXPECT_FALSE(filler->CanWalk);
    EXPECT_TRUE(filler->BrushObjInfoList.empty());
    EXPECT_EQ(filler->BrushDefine, nullptr);  // the fixture has no row -1
    // The right bound is exclusive: MapRight is 4, so x runs from 0 to 3 and (4, 0) has not even a
    // filler.
    EXPECT_EQ(info->GetCell(4, 0), nullptr);
}

TEST_F(MapInfoLoadTest, CellListStopsAtFirstEmptyEntry) {
    MapTextWriter w = Small();
    std::string text = w.ToText();
    // "0*0*0,0,1*#1*0*..." -> insert an empty entry after the first cell.
    const size_t firstHash = text.find('#');
    // The first cell already ends with a hash, so one more makes the second entry empty. Reading
    // stops there without an error and the three cells after it are left out: one cell instead of
    // four.
    text.insert(firstHash, "#");
    auto info = Parse(text);
    EXPECT_EQ(info->MapGridInfoList.size(), 1u);
}

TEST_F(MapInfoLoadTest, TwoSidedMapReadsTheAskedHalf) {
    MapTextWriter w = Small();
    w.TwoSided = true;
    w.Self = {Ground(0, 0), Ground(1, 0), Ground(2, 0)};
    w.Enemy = {Ground(0, 2), Ground(1, 2), Ground(2, 2), Ground(3, 2)};
    w.Neutral = {Ground(0, 1)};
    w.RoadB = {{0, 2}, {1, 2}, {2, 2}, {3, 2}};
    w.ExtraRoads = {{{3, 0}, {3, 1}}, {}};  // an extra road text shorter than two characters is ignored
    struct Case {
        int32_t side;
        size_t cells;
        int32_t selfSide;
        size_t roadLength;
    };
    // Side 0 reads Self with road A, side 1 reads Enemy with road B. Sides 2 and 7 both read
    // Neutral with road B; for 7 the cells are marked 2 while BattleSide keeps the 7 that was
    // asked for.
    for (const Case& c : {Case{0, 3, 0, 3}, Case{1, 4, 1, 4}, Case{2, 1, 2, 4}, Case{7, 1, 2, 4}}) {
        auto info = Parse(w.ToText(), c.side);
        ASSERT_EQ(info->MapGridInfoList.size(), c.cells) << c.side;
        EXPECT_EQ(info->MapGridInfoList[0]->SelfSide, c.selfSide);
        const auto& sideList = c.selfSide == 0   ? info->MapGridSelfList
                               : c.selfSide == 1 ? info->MapGridEnemyList
                                                 : info->MapGridNeutralList;
        EXPECT_EQ(sideList.size(), c.cells);
        EXPECT_EQ(info->PathList->size(), c.roadLength);
        // PathList is a second pointer to one of the stored roads, not a copy, so the pointers
        // themselves are compared.
        EXPECT_EQ(info->PathList == info->PathListB, c.side != 0);
        EXPECT_EQ(info->BattleSide, c.side);
        ASSERT_EQ(info->ExtraPathDic.size(), 1u);
        // The minimum of three points is for the main roads: this extra road has two and is kept.
        // Extra roads are keyed from 1.
        EXPECT_EQ(*info->ExtraPathDic.at(1), (GridPath{{3, 0}, {3, 1}}));
    }
}

TEST_F(MapInfoLoadTest, OneSidedCellsServeEverySide) {
    MapTextWriter w = Small();
    for (int32_t side : {0, 1, 2}) {
        auto info = Parse(w.ToText(), side);
        EXPECT_EQ(info->MapGridInfoList.size(), 4u);
        EXPECT_EQ(info->MapGridInfoList[0]->SelfSide, 0);
        // Road B does not exist without the at sign in the road section.
        EXPECT_EQ(info->PathList->size(), side == 0 ? 3u : 0u);
    }
}

TEST_F(MapInfoLoadTest, RoadsNeedThreePoints) {
    MapTextWriter w = Small();
    // Two points are too few and leave an empty road, not an error. The hero fallback then halves
    // the box: 3 / 2 and 1 / 2 drop their fractions and give (1, 0).
    w.RoadA = {{0, 0}, {1, 0}};
    auto two = Parse(w.ToText());
    EXPECT_TRUE(two->PathList->empty());
    // Hero falls back to the centre of the brushed box (0..3, 0..1).
    EXPECT_EQ(two->GetHeroPathPos(), BattleGrid(1, 0));
    // The first point has no such fallback, so a caller must know that the road is not empty
    // before asking for it.
    EXPECT_THROW(two->GetFirstPathPos(), std::out_of_range);
    w.RoadA = {{0, 0}, {1, 0}, {2, 0}};
    auto three = Parse(w.ToText());
    EXPECT_EQ(*three->PathList, (GridPath{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(three->GetFirstPathPos(), BattleGrid(0, 0));
    EXPECT_EQ(three->GetHeroPathPos(), BattleGrid(2, 0));
}

TEST_F(MapInfoLoadTest, ObjectEventsKeepTheirNumbersAndAddBrushes) {
    MapTextWriter w = Small();
    // The second event lies at (9, 9), outside the map, and is dropped, but it uses up number 2.
    // The kept events are therefore numbered 1, 3 and 4.
    w.Events = {{11, 0, 0, "a#b#2"}, {17, 9, 9, "gone"}, {29, 1, 0, "fence"}, {77, 2, 0, "x"}};
    auto info = Parse(w.ToText());
    const auto& list = info->EventInfos.ObjEventInfoList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->IndexId, 1);
    EXPECT_EQ(list[0]->Name, "Treasurebox");
    EXPECT_EQ(list[0]->EventStr, "a#b#2");
    EXPECT_EQ(list[1]->IndexId, 3);  // the event outside every cell still counts
    EXPECT_EQ(list[1]->Name, "Fence");
    EXPECT_EQ(list[2]->Name, "77");
    // The lookup is keyed by IndexId, not by list position, and shares its objects with the list:
    // key 3 is the entry at position 1.
    EXPECT_EQ(info->EventInfos.ObjEventObjIdDic.at(3), list[1]);
    // The fence brush outranks the ground: the cell is no longer walkable.
    const MapGridInfo* fenced = info->GetCell(1, 0);
    ASSERT_EQ(fenced->BrushObjInfoList.size(), 2u);
    EXPECT_EQ(fenced->BrushObjInfoList[0]->BrushType, EnumBrushType::Fence);
    EXPECT_FALSE(fenced->CanWalk);
    EXPECT_EQ(info->MapBrushInfoList.size(), 8u);  // event brushes are not listed there
}

TEST_F(MapInfoLoadTest, LimitsOfEveryKind) {
    MapTextWriter w = Small();
    for (int32_t type = 0; type <= 15; ++type) w.Limits.push_back({type, {type * 100, 33, -1}});
    auto info = Parse(w.ToText());
    ASSERT_EQ(info->MapLimitInfos.LimitDataDic.size(), 16u);
    for (int32_t type = 0; type <= 15; ++type) {
        const LimitInfo& l = info->MapLimitInfos.LimitDataDic.at(static_cast<EnumLimitType>(type));
        EXPECT_EQ(l.LimitType, static_cast<EnumLimitType>(type));
        ASSERT_EQ(l.LimitPara.size(), 3u);
        EXPECT_EQ(l.LimitPara[0], Fix64(type));
        // 33 hundredths are 33 * 4096 / 100 = 1351.68, and the fraction is cut. The value -1 gives
        // -40.96 and is cut toward zero to -40, not down to -41.
        EXPECT_EQ(l.LimitPara[1].RawValue(), 1351);
        EXPECT_EQ(l.LimitPara[2].RawValue(), -40);
    }
}

TEST_F(MapInfoLoadTest, ConfigTableLimitNamesRowsInHundredths) {
    MapTextWriter w = Small();
    // Kind 15 holds table ids, and they are hundredths like all limit values: 100200 becomes row
    // 1002 and 100100 becomes row 1001.
    w.Limits = {{15, {100200, 100100}}};
    auto info = Parse(w.ToText());
    EXPECT_TRUE(info->IsPlaceDoor(*config));
    EXPECT_TRUE(info->IsReplaceHero(*config));
    EXPECT_FALSE(info->HasLimitType(table::MapLimitType::NoGold, *config));
    // Id 9999 has no row, which is logged and not thrown. Under kind 4 the value 100100 names no
    // row, so IsPlaceDoor stays false.
    w.Limits = {{15, {999900}}, {4, {100100}}};
    base::LogCapture log;
    auto missing = Parse(w.ToText());
    EXPECT_FALSE(missing->IsPlaceDoor(*config));
    EXPECT_TRUE(log.Contains("GetMapLimitByID failed, ID: 9999"));
}

TEST_F(MapInfoLoadTest, WavesAndDoors) {
    MapTextWriter w = Small();
    MapTextWriter::Wave a;
    a.MapId = 1011;
    a.WaveId = 1;
    a.IntervalWave = 100;
    a.RewardPerSecond = 3;
    a.MonsterID = {101, 102};
    a.TimeToAppear = {0, 33};
    a.MonsterNumber = {2, 3};
    a.IntervalMonster = {150, 50};
    a.HpGrowUp = 120;
    a.GoldGrowUp = 80;
    a.InitResourceNum = 500;
    MapTextWriter::Wave b = a;
    b.WaveId = 2;
    b.DoorID = std::vector<int32_t>{2, 3};
    w.Waves = {a, b};
    auto info = Parse(w.ToText());
    const auto& waves = info->MapEnemyInfos->EnemyInfoList;
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0].MapId, 1011);
    // Times and growth are hundredths: 100 is raw 4096, 120 is 4915.2 cut to 4915, 80 is 3276.8
    // cut to 3276. Ids, counts, the reward and the starting gold are plain whole numbers.
    EXPECT_EQ(waves[0].IntervalWave.RawValue(), 4096);
    EXPECT_EQ(waves[0].RewardPerSecond, 3);
    EXPECT_EQ(waves[0].MonsterID, (std::vector<int32_t>{101, 102}));
    EXPECT_EQ(waves[0].TimeToAppear[1].RawValue(), 1351);
    EXPECT_EQ(waves[0].MonsterNumber, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(waves[0].IntervalMonster[0].RawValue(), 6144);
    EXPECT_EQ(waves[0].HpGrowUp.RawValue(), 4915);
    EXPECT_EQ(waves[0].GoldGrowUp.RawValue(), 3276);
    // A wave written without doors gets door 1 for each monster entry, so the list is as long as
    // MonsterID.
    EXPECT_EQ(waves[0].DoorID, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(waves[1].DoorID, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(info->InitGold(), 500);
}

TEST_F(MapInfoLoadTest, DifficultySection) {
    MapTextWriter w = Small();
    // Wave entries are keyed from 1 and written in hundredths: 150 is 1.5, raw 6144. The two
    // values left out default to 10000.
    w.WaveDifficulty = MapTextWriter::Difficulty{{150, 200}, std::nullopt, std::nullopt};
    auto info = Parse(w.ToText());
    EXPECT_EQ(info->WaveDifficultDic, (std::map<int32_t, Fix64>{{1, Fix64::FromRaw(6144)}, {2, Fix64::FromRaw(8192)}}));
    EXPECT_EQ(info->MapEnemyInfos->DifficultValue, 10000);
    EXPECT_EQ(info->MapEnemyInfos->MapAccess, 10000);
    w.WaveDifficulty = MapTextWriter::Difficulty{{}, 12000, 15000};
    auto both = Parse(w.ToText());
    EXPECT_TRUE(both->WaveDifficultDic.empty());
    EXPECT_EQ(both->MapEnemyInfos->DifficultValue, 12000);
    EXPECT_EQ(both->MapEnemyInfos->MapAccess, 15000);
    // Six sections cut the difficulty section from the text although WaveDifficulty is still set,
    // so all three results go back to their defaults.
    w.Sections = 6;
    auto none = Parse(w.ToText());
    EXPECT_TRUE(none->WaveDifficultDic.empty());
    EXPECT_EQ(none->MapEnemyInfos->DifficultValue, 10000);
    EXPECT_EQ(none->MapEnemyInfos->MapAccess, 10000);
}

TEST_F(MapInfoLoadTest, ShortTextsHaveNoLaterSections) {
    MapTextWriter w = Small();
    w.Limits = {{4, {100}}};
    w.Sections = 2;
    auto info = Parse(w.ToText());
    EXPECT_EQ(info->MapGridInfoList.size(), 4u);
    EXPECT_TRUE(info->PathList->empty());
    EXPECT_TRUE(info->MapLimitInfos.LimitDataDic.empty());
}

TEST_F(MapInfoLoadTest, ReadForUiTakesOnlyLimitsAndWaves) {
    MapTextWriter w = Small();
    w.Limits = {{15, {100100}}};
    MapTextWriter::Wave a;
    a.MonsterID = {1};
    a.TimeToAppear = {0};
    a.MonsterNumber = {1};
    a.IntervalMonster = {100};
    a.InitResourceNum = 250;
    w.Waves = {a};
    w.WaveDifficulty = MapTextWriter::Difficulty{{100}, 12000, 15000};
    auto info = loader.StringToDataForUI(w.ToText());
    EXPECT_TRUE(info->MapGridInfoList.empty());
    EXPECT_TRUE(info->PosMgifDic.empty());
    EXPECT_TRUE(info->PathList->empty());
    EXPECT_TRUE(info->WaveDifficultDic.empty());
    // The value is 0, not 10000: this reading passes over the difficulty section, so neither the
    // written 12000 nor the default of a full reading is applied.
    EXPECT_EQ(info->MapEnemyInfos->DifficultValue, 0);
    EXPECT_EQ(info->InitGold(), 250);
    EXPECT_TRUE(info->IsPlaceDoor(*config));
}

TEST_F(MapInfoLoadTest, MalformedTextsFailWithoutAMap) {
    const std::string good = Small().ToText();
    // Replaces the first match only. The searched text must occur in the good map: otherwise find
    // returns npos and replace throws, which ends the test.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    MapTextWriter twoSided = Small();
    twoSided.TwoSided = true;
    MapTextWriter dupLimit = Small();
    dupLimit.Limits = {{4, {100}}, {4, {200}}};
    MapTextWriter shortWave = Small();
    shortWave.Waves = {MapTextWriter::Wave{}};
    std::string shortWaveText = shortWave.ToText();
    shortWaveText.replace(shortWaveText.rfind(",0^"), 2, "");  // drop the initial gold piece
    MapTextWriter unknownBrush = Small();
    unknownBrush.Self[0].Brushes[0].BrushType = 40;
    // The width 2147483648 is one more than a signed 32-bit number can hold. The huge bounds span
    // 4,000,000 by 4,000,000 positions, and as each position inside the bounds gets an entry, they
    // must be refused before the fillers are made.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty text", ""},
        {"header only", "m*1*4*3*1"},
        {"header of four", replaced("map1011*1*4*3*1011", "map1011*1*4*3")},
        {"header of six", replaced("map1011*1*4*3*1011", "map1011*1*4*3*1011*0")},
        {"header of seven", replaced("map1011*1*4*3*1011", "map1011*1*4*3*1011*0*1_2_3_4")},
        {"bounds of three", replaced("map1011*1*4*3*1011", "map1011*1*4*3*1011*0**1,2,3")},
        {"width not a number", replaced("*4*3*", "*4x*3*")},
        {"width too large", replaced("*4*3*", "*2147483648*3*")},
        {"empty map id", replaced("*1011^", "*^")},
        {"cell x not a number", replaced("0*0*0,0,1", "a*0*0,0,1")},
        {"cell without events piece", replaced("0*0*0,0,1*", "0*0*0,0,1")},
        {"brush of two pieces", replaced("0*0*0,0,1*", "0*0*0,0*")},
        {"empty event id", replaced("0*0*0,0,1*", "0*0*0,0,1*3,")},
        {"duplicate cell", replaced("1*0*0,0,1*", "0*0*0,0,1*")},
        {"two cell lists", twoSided.ToText().replace(twoSided.ToText().find("@"), 1, "#")},
        {"road point without y", replaced("0,0%1,0%2,0", "0,0%1%2,0")},
        {"empty road point", replaced("0,0%1,0%2,0", "0,0%%2,0")},
        {"duplicate limit", dupLimit.ToText()},
        {"wave of ten pieces", shortWaveText},
        {"difficulty of one piece", good.substr(0, good.rfind('^') + 1) + "100,200"},
        {"brush kind without row", unknownBrush.ToText()},
        {"huge bounds", replaced("map1011*1*4*3*1011", "map1011*1*4*3*1011*0**2000000,-2000000,-2000000,2000000")},
    };
    for (const auto& [name, text] : cases) {
        std::string error;
        // Both ways in must agree on each text: this one returns null and fills in a message, the
        // other throws.
        EXPECT_EQ(loader.TryStringToData(text, 0, &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_THROW(loader.StringToData(text, 0), MapFormatError) << name;
    }
}

TEST_F(MapInfoLoadTest, NumbersAllowSpaceAndSign) {
    MapTextWriter w = Small();
    w.WaveDifficulty = MapTextWriter::Difficulty{{}, std::nullopt, 12000};
    // The last number of the section ends the text, so the line end stands right behind 12000 and
    // must count as space.
    std::string text = w.ToText() + "\r\n";
    text.replace(text.find("*4*3*"), 5, "* +4 *3\t*");
    auto info = Parse(text);
    EXPECT_EQ(info->MapX, 4);
    EXPECT_EQ(info->MapUp, 3);
    EXPECT_EQ(info->MapEnemyInfos->MapAccess, 12000);
}

TEST_F(MapInfoLoadTest, MapFilesAreLzfTextsOfPlainNames) {
    MapTextWriter w = Small();
    auto info = loader.LoadMapFile(w.ToFile(), 0);
    EXPECT_EQ(info->MapGridInfoList.size(), 4u);
    // A byte order mark left in place would become part of the first header piece, the file name,
    // so comparing that name shows it is removed.
    const std::string bom = "\xEF\xBB\xBF" + w.ToText();
    const auto packed =
        table::LzfCompress(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bom.data()), bom.size()));
    EXPECT_EQ(loader.LoadMapFile(packed, 0)->FileName, "map1011");
    const std::vector<uint8_t> broken = {0xE0, 0x05};
    EXPECT_THROW(loader.LoadMapFile(broken, 0), MapFormatError);

    EXPECT_EQ(MapInfoLoad::MapFilePath("data/maps", "map1011.Text"), "data/maps/map1011.Text");
    // Only one plain file name is accepted. Separators, a drive colon, a control character, a dot
    // name or an empty name give no path at all, so a name cannot lead out of the given folder.
    for (const char* bad : {"", ".", "..", "../map1011.Text", "maps/map1011.Text", "..\\x", "c:map", "a\nb"})
        EXPECT_FALSE(MapInfoLoad::MapFilePath("data/maps", bad).has_value()) << bad;
}

TEST_F(MapInfoLoadTest, ParameterTexts) {
    // Stars separate the entries, keyed from 0, and commas separate values in hundredths. The
    // piece x and the empty piece are skipped without an error, so entry 0 is {1, 1.5}. The two
    // closing stars leave entries 2 and 3 empty.
    const auto dic = MapInfoLoad::ParaToDic("100,x,,150*200**");
    ASSERT_EQ(dic.size(), 4u);
    EXPECT_EQ(dic.at(0), (std::vector<Fix64>{Fix64(1), Fix64::FromRaw(6144)}));
    EXPECT_EQ(dic.at(1), (std::vector<Fix64>{Fix64(2)}));
    EXPECT_TRUE(dic.at(2).empty());
    EXPECT_TRUE(MapInfoLoad::ParaToDic("").empty());
    // This does not reverse ParaToDic: values are written as they are, not times 100, and the keys
    // are lost. Keys 0, 3 and 5 become the first, second and third place, and the empty one leaves
    // two stars in a row.
    EXPECT_EQ(MapInfoLoad::DicToParaStr({{0, {1.5f, 2.0f}}, {3, {}}, {5, {-0.25f}}}), "1.5,2**-0.25");
    EXPECT_EQ(MapInfoLoad::DicToParaStr({}), "");
}

TEST_F(MapInfoLoadTest, CloneIsDeepAndKeepsTheRoadChoice) {
    MapTextWriter w = Small();
    w.TwoSided = true;
    w.Enemy = {Ground(0, 2)};
    w.RoadB = {{0, 2}, {1, 2}, {2, 2}};
    auto info = Parse(w.ToText(), 1);
    auto copy = info->Clone();
    EXPECT_EQ(copy->PathList, copy->PathListB);
    EXPECT_NE(copy->PathList, info->PathList);
    EXPECT_EQ(*copy->PathList, *info->PathList);
    EXPECT_NE(copy->MapEnemyInfos, info->MapEnemyInfos);
    ASSERT_EQ(copy->MapGridInfoList.size(), 1u);
    EXPECT_NE(copy->MapGridInfoList[0], info->MapGridInfoList[0]);
    // The list and the position lookup must share one cell object in the copy too, as must the
    // cell and the flat brush list for a brush. Cloned apart, a change made through one would not
    // show in the other.
    EXPECT_EQ(copy->MapGridInfoList[0].get(), copy->GetCell(0, 2));
    EXPECT_EQ(copy->MapGridInfoList[0]->BrushObjInfoList[0], copy->MapBrushInfoList[0]);
}

TEST_F(MapInfoLoadTest, MapCentreAndBounds) {
    MapInfo info;
    info.ActualMapL = 1;
    info.ActualMapR = 4;
    info.ActualMapU = 3;
    info.ActualMapD = 0;
    EXPECT_EQ(info.MapCenterPos(), (FloatPos{2.5f, 1.5f}));
    // Each axis is widened by itself, so the corners (-2, -1) and (3, 5) mix coordinates of both
    // points.
    info.SetBounds(-2, 5);
    info.SetBounds(3, -1);
    EXPECT_EQ(info.MinBounds, BattleGrid(-2, -1));
    EXPECT_EQ(info.MaxBounds, BattleGrid(3, 5));
}
