/*
 * Turns the text of a map into a MapInfo for one battle side, and unpacks map files into that
 * text. The text is cut at '^' into at most seven sections: header, cells, roads, object events,
 * limits, waves and difficulty. Order matters, because cells take their default theme from the
 * header and an event is kept only if its cell has been read. PresetMapInfo then completes the
 * cells, and the cell index is built last. Malformed text raises MapFormatError from the helpers,
 * which TryStringToData turns into a null result with a message.
 */
#include "battle/sim/map/MapInfoLoad.h"

#include "base/TextSplit.h"

#include <algorithm>

#include "base/FileName.h"
#include "base/Format.h"
#include "base/IntParse.h"
#include "base/TextEscape.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/Config.h"
#include "config/Lzf.h"

namespace {

// Throws the one type that TryStringToData and ParaToDic catch. Being noreturn, it lets ParseInt
// end on a call to it without a return value.
[[noreturn]] void Fail(const std::string& what) { throw MapFormatError("map text: " + what); }

// A decimal integer with an optional sign; white space around it is allowed.
int32_t ParseInt(std::string_view text, const char* what) {
    int32_t v = 0;
    // Nearly every piece of a map is one to four plain digits.
    if (!text.empty() && text.size() <= 4) {
        // With at most four characters the sum cannot overflow, so digits are checked and added in
        // one pass: "120" runs through 1, 12 and 120. Text such as "-5" clears the flag, and the
        // half-built value is reset before the full parser takes over.
        bool digits = true;
        for (const char c : text) {
            digits = digits && c >= '0' && c <= '9';
            v = v * 10 + (c - '0');
        }
        if (digits) return v;
        v = 0;
    }
    switch (base::ParseInt32(text, v)) {
        case base::IntParse::Ok: return v;
        case base::IntParse::OutOfRange: Fail(std::string("number out of range in ") + what);
        case base::IntParse::BadFormat: break;
    }
    // The parse has already failed here; trimming only decides which message fits, a blank or bare
    // sign or something that is no number. The quoted text is cut to 40 characters to keep the
    // message short.
    std::string_view t = base::TrimBlanks(text);
    if (t.empty() || t == "-" || t == "+") Fail(std::string("empty or signless number in ") + what);
    Fail(std::string("not a number in ") + what + ": " + base::QuoteText(text.substr(0, 40)));
}

// The text has to be a whole number, since it passes through ParseInt first; a piece with a
// decimal point is an error.
Fix64 ParseHundredths(std::string_view text, const char* what) { return BattleFunc::FromConfig(ParseInt(text, what)); }

// Checked access for pieces that must be present. The index in the message counts from 0, so a
// road point without its y reports piece 1.
std::string_view Piece(const std::vector<std::string_view>& pieces, size_t index, const char* what) {
    if (index >= pieces.size()) Fail(std::string("missing piece ") + std::to_string(index) + " of " + what);
    return pieces[index];
}

// Brushes of these types carry their theme in piece 5 instead of piece 3; InitEveryGridInfo asks
// here before it reads the theme.
bool ThemeAtPieceFive(int32_t type) {
    switch (static_cast<EnumBrushType>(type)) {
        case EnumBrushType::NineDecorate:
        case EnumBrushType::FourDecorate:
        case EnumBrushType::WaterFourDecorate:
        case EnumBrushType::BigMushRoom:
        case EnumBrushType::FourRuin: return true;
        default: return false;
    }
}

// Object events of these types also put a brush into their cell, where it takes part in the
// priority sort and can decide whether the cell is walkable. Events of other types stay in the
// event list alone.
bool AddsEventBrush(EnumBrushType type) {
    return type == EnumBrushType::Fence || type == EnumBrushType::Villager || type == EnumBrushType::SnowBall ||
           type == EnumBrushType::BigMushRoom || type == EnumBrushType::Grave;
}

// Points are separated by '%' and coordinates by ',', so "0,1%0,2%1,2" gives three points in
// walking order as written. Pieces after the y are ignored, while a missing y fails.
GridPath ReadRoad(std::string_view text) {
    GridPath road;
    for (std::string_view point : base::Split(text, '%')) {
        const auto xy = base::Split(point, ',');
        road.emplace_back(ParseInt(Piece(xy, 0, "road point"), "road x"),
                          ParseInt(Piece(xy, 1, "road point"), "road y"));
    }
    return road;
}

// Entries are separated by '#', the type from its parameters by ',' and the parameters by '*':
// "2,100*200" is type 2 with two parameters. An empty first entry means the map has no limits, but
// an empty entry after a filled one fails as a missing number.
void ReadLimits(MapInfo& info, std::string_view section) {
    const auto entries = base::Split(section, '#');
    if (entries[0].empty()) return;
    for (std::string_view entry : entries) {
        const auto pieces = base::Split(entry, ',');
        LimitInfo limit;
        limit.LimitType = static_cast<EnumLimitType>(ParseInt(pieces[0], "limit type"));
        for (std::string_view p : base::Split(Piece(pieces, 1, "limit"), '*'))
            limit.LimitPara.push_back(ParseHundredths(p, "limit parameter"));
        // The dictionary holds one entry per type, so a repeated type ends the load instead of
        // being merged or dropped.
        if (!info.MapLimitInfos.LimitDataDic.emplace(limit.LimitType, limit).second)
            Fail("limit type " + std::to_string(static_cast<int32_t>(limit.LimitType)) + " twice");
    }
}

// Empty pieces are passed over, so "3__5" gives 3 and 5, and an empty text gives an empty list.
std::vector<int32_t> IntList(std::string_view text, const char* what) {
    std::vector<int32_t> list;
    for (std::string_view p : base::Split(text, '_'))
        if (!p.empty()) list.push_back(ParseInt(p, what));
    return list;
}

std::vector<Fix64> HundredthsList(std::string_view text, const char* what) {
    std::vector<Fix64> list;
    for (std::string_view p : base::Split(text, '_'))
        if (!p.empty()) list.push_back(ParseHundredths(p, what));
    return list;
}

// Waves are appended in the order of the text. The order counts, because MapInfo::InitGold reads
// the gold of the first one.
void ReadWaves(MapInfo& info, std::string_view section) {
    for (std::string_view entry : base::Split(section, '#')) {
        if (entry.empty()) continue;
        const auto p = base::Split(entry, ',');
        // The first eleven pieces are required, which is why they can be indexed directly below;
        // the twelfth, the doors, is optional.
        if (p.size() < 11) Fail("wave with fewer than eleven pieces");
        SheetInfo wave;
        wave.MapId = ParseInt(p[0], "wave map id");
        wave.WaveId = ParseInt(p[1], "wave id");
        wave.IntervalWave = ParseHundredths(p[2], "wave interval");
        wave.RewardPerSecond = ParseInt(p[3], "wave reward");
        wave.MonsterID = IntList(p[4], "wave monster id");
        wave.TimeToAppear = HundredthsList(p[5], "wave appear time");
        wave.MonsterNumber = IntList(p[6], "wave monster number");
        wave.IntervalMonster = HundredthsList(p[7], "wave monster interval");
        wave.HpGrowUp = ParseHundredths(p[8], "wave hp growth");
        wave.GoldGrowUp = ParseHundredths(p[9], "wave gold growth");
        wave.InitResourceNum = ParseInt(p[10], "wave initial gold");
        // Without a door piece each entry of MonsterNumber gets door 1, so three numbers give 1,
        // 1, 1. This relies on MonsterNumber having been read above.
        if (p.size() > 11)
            wave.DoorID = IntList(p[11], "wave door");
        else
            wave.DoorID.assign(wave.MonsterNumber.size(), 1);
        info.MapEnemyInfos->EnemyInfoList.push_back(std::move(wave));
    }
}

}  // namespace

// The position in the table is the type number, so entries must not be moved or removed. Type 9
// gives "Swamp"; type 6, whose entry is null, and numbers past the end come back as digits, "6" or
// "99".
std::string BrushTypeName(int32_t type) {
    static const char* const names[] = {"GroundGrass",
                                        "StoneGround",
                                        "Tree",
                                        "MoreTree",
                                        "SmallTree",
                                        "Stone",
                                        nullptr,
                                        "Stage",
                                        "Bridge",
                                        "Swamp",
                                        "Posion",
                                        "Treasurebox",
                                        "BlueHoly",
                                        "PurpleHoly",
                                        "GoldHoly",
                                        "Base",
                                        "Bone",
                                        "NeutralTower",
                                        "StageDecorate",
                                        "NineDecorate",
                                        "FourDecorate",
                                        "SignleGroundDecorate",
                                        "SignleWaterDecorate",
                                        "WaterDecorate",
                                        "WaterFourDecorate",
                                        "Wave",
                                        "Cloud",
                                        "Statue",
                                        "Door",
                                        "Fence",
                                        "Villager",
                                        "SnowBall",
                                        "BigMushRoom",
                                        "Ufo",
                                        "Tornado",
                                        "House",
                                        "FourRuin",
                                        "Wall",
                                        "Empty",
                                        "Grave",
                                        "MuseumStatue",
                                        "WindowOut",
                                        "MuseumRoad",
                                        "Story"};
    if (type == -1) return "None";
    if (type >= 0 && type < static_cast<int32_t>(std::size(names)) && names[type]) return names[type];
    return std::to_string(type);
}

// Orders the brushes of a cell by falling priority and gives the cell the walk, troop, door and
// height values of the first one. PresetMapInfo calls it after the event brushes are in, so they
// compete as well.
void MapInfoLoad::SortBrush(MapGridInfo& cell, const table::Config& config) {
    // A cell holds a few brushes: their rows in a short list, each type looked up once.
    std::vector<std::pair<int32_t, const table::BrushDefine*>> rows;
    // A null result means the type has not been looked up yet, which the loop below uses to fetch
    // each row once.
    const auto rowOf = [&rows](EnumBrushType brushType) {
        const int32_t type = static_cast<int32_t>(brushType);
        for (const auto& [t, row] : rows)
            if (t == type) return row;
        return static_cast<const table::BrushDefine*>(nullptr);
    };
    for (const auto& brush : cell.BrushObjInfoList) {
        if (rowOf(brush->BrushType)) continue;
        const int32_t type = static_cast<int32_t>(brush->BrushType);
        // Rows are fetched and checked before sorting, so the comparison can read priorities
        // without a null test. A type without a row ends the load.
        const auto* row = config.GetBrushByid(type);
        if (!row) Fail("brush type " + std::to_string(type) + " has no brush row");
        rows.emplace_back(type, row);
    }
    if (cell.BrushObjInfoList.size() > 1) {
        std::function<int32_t(const std::shared_ptr<BrushInfo>&, const std::shared_ptr<BrushInfo>&)> byPriority =
            [&rowOf](const std::shared_ptr<BrushInfo>& a, const std::shared_ptr<BrushInfo>& b) {
                // Negative puts a first: priorities 5 and 2 give -1, so the higher one leads.
                // Equal priorities give 0 and leave their order to XSort.
                const int32_t pa = rowOf(a->BrushType)->Priority;
                const int32_t pb = rowOf(b->BrushType)->Priority;
                return pb < pa ? -1 : (pb > pa ? 1 : 0);
            };
        BattleFunc::XSort(cell.BrushObjInfoList, byPriority);
    }
    // The first brush after the sort decides. A cell without brushes takes the row of type 0,
    // which must then exist.
    const table::BrushDefine* top = nullptr;
    if (!cell.BrushObjInfoList.empty())
        top = rowOf(cell.BrushObjInfoList.front()->BrushType);
    else if (!(top = config.GetBrushByid(0)))
        Fail("brush type 0 has no brush row");
    cell.CanWalk = top->CanWalk;
    cell.CanSetTroops = top->CanSetTroops;
    cell.CanSetDoor = top->CanSetDoor;
    // The cell keeps a pointer to the config's row, not a copy, so the config has to outlive the
    // map.
    cell.BrushDefine = top;
    cell.PlatHeight = top->PlatformHeight;
}

// Reads the cell list of one side into the map, together with its brushes, event ids and the
// extent it really covers.
void MapInfoLoad::InitEveryGridInfo(MapInfo& info, std::string_view section, int32_t battleSide) const {
    std::string_view list = section;
    int32_t selfSide = 0;
    // Without '@' there is one list, read as side 0's whatever battleSide says. With it, sides 0
    // and 1 take the first and second list, and other values take the third. selfSide follows the
    // list chosen, not battleSide.
    if (section.find('@') != std::string_view::npos) {
        const auto lists = base::Split(section, '@');
        if (lists.size() < 3) Fail("cell section with fewer than three cell lists");
        if (battleSide == 1) {
            list = lists[1];
            selfSide = 1;
        } else if (battleSide == 0) {
            list = lists[0];
        } else {
            list = lists[2];
            selfSide = 2;
        }
    }
    auto& sideList = selfSide == 0   ? info.MapGridSelfList
                     : selfSide == 1 ? info.MapGridEnemyList
                                     : info.MapGridNeutralList;
    // One list per level of pieces, reused from cell to cell.
    std::vector<std::string_view> pieces, entries, b;
    const std::vector<std::string_view> cellTexts = base::Split(list, '#');
    // A cell adds itself to two lists and, with its marker, one brush or more to the brushes.
    info.MapGridInfoList.reserve(info.MapGridInfoList.size() + cellTexts.size());
    sideList.reserve(sideList.size() + cellTexts.size());
    info.MapBrushInfoList.reserve(info.MapBrushInfoList.size() + 2 * cellTexts.size());
    for (std::string_view cellText : cellTexts) {
        // An empty cell text ends the whole list, while an empty brush piece further down skips
        // only that cell. A skipped cell never reaches PosMgifDic, so PresetMapInfo may later put
        // a filler in its place.
        if (cellText.empty()) break;
        base::SplitInto(cellText, '*', pieces);
        auto cell = std::make_shared<MapGridInfo>();
        cell->GridPosX = ParseInt(Piece(pieces, 0, "cell"), "cell x");
        cell->GridPosY = ParseInt(Piece(pieces, 1, "cell"), "cell y");
        cell->SelfSide = selfSide;
        const std::string_view brushes = Piece(pieces, 2, "cell");
        if (brushes.empty()) continue;
        const int32_t x = cell->GridPosX, y = cell->GridPosY;
        base::SplitInto(brushes, '%', entries);
        for (std::string_view entry : entries) {
            base::SplitInto(entry, ',', b);
            auto brush = std::make_shared<BrushInfo>();
            brush->Layer = ParseInt(Piece(b, 0, "brush"), "brush layer");
            const int32_t type = ParseInt(Piece(b, 1, "brush"), "brush type");
            brush->BrushType = static_cast<EnumBrushType>(type);
            brush->PicNum = ParseInt(Piece(b, 2, "brush"), "brush picture");
            // A Swamp brush reads its theme from piece 3, a NineDecorate brush from piece 5. An
            // entry too short to have one takes the theme of the header.
            const size_t themeAt = ThemeAtPieceFive(type) ? 5 : 3;
            brush->MapType =
                b.size() > themeAt ? static_cast<EnumMapType>(ParseInt(b[themeAt], "brush theme")) : info.MapType;
            brush->Pos = FloatPos{static_cast<float>(x), static_cast<float>(y)};
            // Brushes of type -1 do not widen the extent. The limits start at 0, so the origin is
            // part of it: brushes at x 5 to 9 give left 0 and right 9.
            if (type != -1) {
                info.ActualMapL = std::min(info.ActualMapL, x);
                info.ActualMapD = std::min(info.ActualMapD, y);
                info.ActualMapR = std::max(info.ActualMapR, x);
                info.ActualMapU = std::max(info.ActualMapU, y);
            }
            // The cell and the map's brush list share this object, so a change through one is seen
            // through the other.
            cell->BrushObjInfoList.push_back(brush);
            info.MapBrushInfoList.push_back(brush);
        }
        // The event piece may be empty but has to be present once the cell has brushes; a cell of
        // three pieces fails here.
        const std::string_view events = Piece(pieces, 3, "cell");
        if (!events.empty()) {
            // The loop over the brushes is finished, so its buffer can be reused for the event
            // ids.
            base::SplitInto(events, ',', entries);
            for (std::string_view id : entries) cell->EventIdList.push_back(ParseInt(id, "cell event id"));
        }
        // Each kept cell adds one more brush to the map's list with nothing but its position set.
        // It follows the cell's own brushes and is not in the cell's list.
        auto marker = std::make_shared<BrushInfo>();
        marker->Pos = FloatPos{static_cast<float>(x), static_cast<float>(y)};
        info.MapBrushInfoList.push_back(marker);
        if (!info.PosMgifDic.emplace(BattleGrid(x, y), cell).second)
            Fail("cell " + std::to_string(x) + "," + std::to_string(y) + " twice");
        info.MapGridInfoList.push_back(cell);
        sideList.push_back(cell);
    }
}

// Finishes the cells once the sections are read. Event brushes go in before the sort because they
// can become the deciding brush, and fillers come last so that they are neither sorted nor
// searched for themes.
void MapInfoLoad::PresetMapInfo(MapInfo& info) const {
    for (const auto& e : info.EventInfos.ObjEventInfoList) {
        if (!AddsEventBrush(e->BrushType)) continue;
        // The index is not built yet, so this lookup searches PosMgifDic.
        MapGridInfo* cell = info.GetCell(e->X, e->Y);
        if (!cell) continue;
        auto brush = std::make_shared<BrushInfo>();
        brush->BrushType = e->BrushType;
        cell->BrushObjInfoList.push_back(brush);
    }
    for (const auto& cell : info.MapGridInfoList) SortBrush(*cell, m_config);
    // Runs on sorted brushes, so within a cell the theme of the higher priority is listed first.
    for (const auto& cell : info.MapGridInfoList)
        for (const auto& brush : cell->BrushObjInfoList)
            if (brush->MapType != EnumMapType::None &&
                std::find(info.MapTypes.begin(), info.MapTypes.end(), brush->MapType) == info.MapTypes.end())
                info.MapTypes.push_back(brush->MapType);
    // The bounds come from the text, so the area is checked before the loop can create a filler
    // for each position. Empty or reversed bounds pass the check, and the loop then does nothing.
    const int64_t width = int64_t{info.MapRight} - info.MapLeft;
    const int64_t height = int64_t{info.MapUp} - info.MapDown;
    if (width > 0 && height > 0 && width * height > MaxFillerCells) Fail("map bounds too large");
    const table::BrushDefine* edge = nullptr;
    bool edgeLooked = false;
    // Right and up are exclusive: left 0 and right 20 cover x 0 to 19. Fillers go into PosMgifDic
    // alone, so GetCell finds them while loops over MapGridInfoList do not.
    for (int32_t x = info.MapLeft; x < info.MapRight; ++x)
        for (int32_t y = info.MapDown; y < info.MapUp; ++y) {
            if (info.PosMgifDic.count(BattleGrid(x, y))) continue;
            // The row is looked up at the first gap only. A separate flag is needed because the
            // row may be missing; edge then stays null, and so does the BrushDefine of the
            // fillers.
            if (!edgeLooked) {
                edge = m_config.GetBrushByid(-1);
                edgeLooked = true;
            }
            auto filler = std::make_shared<MapGridInfo>();
            filler->GridPosX = x;
            filler->GridPosY = y;
            filler->BrushDefine = edge;
            info.PosMgifDic.emplace(BattleGrid(x, y), filler);
        }
}

// Builds the complete map for one side or throws MapFormatError. The header and the cell section
// are required, and later sections may be absent from the end of the text.
std::unique_ptr<MapInfo> MapInfoLoad::StringToData(std::string_view text, int32_t battleSide) const {
    auto info = std::make_unique<MapInfo>();
    info->BattleSide = battleSide;
    auto sections = base::Split(text, '^');
    // Sections past the seventh are ignored, not refused.
    if (sections.size() > 7) sections.resize(7);
    if (sections.size() < 2) Fail("no cell section");

    // Header.
    const auto header = base::Split(sections[0], '*');
    if (header.size() < 5) Fail("header with fewer than five pieces");
    // Five pieces are the short header, eight or more the one with weather and bounds; six or
    // seven fit neither. The short header "m*1*20*10*7" gives width 20, height 10 and id 7, with
    // bounds up 10, down 0, left 0 and right 20.
    if (header.size() == 6 || header.size() == 7) Fail("header of six or seven pieces");
    info->FileName = std::string(header[0]);
    info->MapType = static_cast<EnumMapType>(ParseInt(header[1], "map type"));
    info->MapX = ParseInt(header[2], "map width");
    info->MapY = ParseInt(header[3], "map height");
    info->MapId = ParseInt(header[4], "map id");
    if (header.size() >= 8) {
        info->CurrentMapAir = static_cast<EnumMapAir>(ParseInt(header[5], "map weather"));
        for (std::string_view w : base::Split(header[6], ',')) info->WeatherPara.emplace_back(w);
        const auto bounds = base::Split(header[7], ',');
        if (bounds.size() < 4) Fail("bounds with fewer than four pieces");
        // The order in the text is up, down, left, right.
        info->MapUp = ParseInt(bounds[0], "map up");
        info->MapDown = ParseInt(bounds[1], "map down");
        info->MapLeft = ParseInt(bounds[2], "map left");
        info->MapRight = ParseInt(bounds[3], "map right");
    } else {
        info->MapUp = info->MapY;
        info->MapDown = 0;
        info->MapLeft = 0;
        info->MapRight = info->MapX;
    }

    // Has to follow the header, whose MapType is the fallback theme of the brushes.
    InitEveryGridInfo(*info, sections[1], battleSide);

    // Roads.
    if (sections.size() >= 3) {
        const std::string_view roads = sections[2];
        // With '@' the pieces are road A, road B, then extra roads numbered from 1, so the third
        // piece gets key 1. Roads A and B stay empty below three points, whereas an extra road
        // only needs two characters of text. Without '@' only road A is filled.
        if (roads.find('@') != std::string_view::npos) {
            const auto pieces = base::Split(roads, '@');
            if (base::Split(pieces[0], '%').size() >= 3) *info->PathListA = ReadRoad(pieces[0]);
            if (pieces.size() > 1 && base::Split(pieces[1], '%').size() >= 3) *info->PathListB = ReadRoad(pieces[1]);
            for (size_t i = 2; i < pieces.size(); ++i)
                if (pieces[i].size() >= 2)
                    info->ExtraPathDic.emplace(static_cast<int32_t>(i - 1),
                                               std::make_shared<GridPath>(ReadRoad(pieces[i])));
        } else if (base::Split(roads, '%').size() >= 3) {
            *info->PathListA = ReadRoad(roads);
        }
    }
    // Sides other than 0 walk road B, so with a single road in the text their PathList is empty,
    // though not null.
    info->PathList = battleSide != 0 ? info->PathListB : info->PathListA;

    // Object events.
    if (sections.size() >= 4) {
        const auto entries = base::Split(sections[3], ':');
        if (!entries[0].empty()) {
            int32_t index = 0;
            for (std::string_view entry : entries) {
                // Counted before an entry can be dropped, so the id is the position in the text:
                // if the second of three events has no cell, the others keep 1 and 3.
                ++index;
                const auto p = base::Split(entry, ',');
                const int32_t type = ParseInt(Piece(p, 0, "object event"), "event type");
                const int32_t x = ParseInt(Piece(p, 1, "object event"), "event x");
                const int32_t y = ParseInt(Piece(p, 2, "object event"), "event y");
                const std::string_view str = Piece(p, 3, "object event");
                // Fillers do not exist yet, so an event survives only on a cell that the text
                // itself describes.
                if (!info->PosMgifDic.count(BattleGrid(x, y))) continue;
                auto e = std::make_shared<ObjEventInfo>();
                e->BrushType = static_cast<EnumBrushType>(type);
                e->X = x;
                e->Y = y;
                e->EventStr = std::string(str);
                e->Name = BrushTypeName(type);
                e->IndexId = index;
                info->EventInfos.ObjEventInfoList.push_back(e);
                info->EventInfos.ObjEventObjIdDic[index] = e;
            }
        }
    }

    if (sections.size() >= 5) ReadLimits(*info, sections[4]);
    if (sections.size() >= 6 && !sections[5].empty()) ReadWaves(*info, sections[5]);

    // Difficulty.
    info->MapEnemyInfos->DifficultValue = 10000;
    info->MapEnemyInfos->MapAccess = 10000;
    // Both values stay at 10000 when the section is absent or their piece is empty.
    if (sections.size() >= 7) {
        const auto p = base::Split(sections[6], '#');
        if (p.size() < 2) Fail("difficulty with fewer than two pieces");
        if (p.size() > 2 && !p[2].empty()) info->MapEnemyInfos->MapAccess = ParseInt(p[2], "map assessment");
        if (!p[1].empty()) info->MapEnemyInfos->DifficultValue = ParseInt(p[1], "difficulty");
        if (!p[0].empty()) {
            // Wave difficulties are numbered from 1, so a list of two fills keys 1 and 2. An empty
            // item inside the list is an error.
            int32_t k = 0;
            for (std::string_view d : base::Split(p[0], ','))
                info->WaveDifficultDic[++k] = ParseHundredths(d, "wave difficulty");
        }
    }

    // Needs the cells, events and bounds read above. The index comes after it, because the fillers
    // change the size of PosMgifDic and an index built earlier would no longer be used.
    PresetMapInfo(*info);
    info->IndexCells();
    return info;
}

// Reads the limits and waves only. The result has no cells and empty roads, and PathList is
// pointed at road A so that it is not null. Missing sections are accepted, but malformed limits or
// waves still throw.
std::unique_ptr<MapInfo> MapInfoLoad::StringToDataForUI(std::string_view text) const {
    auto info = std::make_unique<MapInfo>();
    info->PathList = info->PathListA;
    auto sections = base::Split(text, '^');
    if (sections.size() > 7) sections.resize(7);
    if (sections.size() >= 5) ReadLimits(*info, sections[4]);
    if (sections.size() >= 6 && !sections[5].empty()) ReadWaves(*info, sections[5]);
    return info;
}

// Only format errors become a null result; other exceptions, such as a failed allocation, pass
// through. The message is written on failure alone, and error may be null.
std::unique_ptr<MapInfo> MapInfoLoad::TryStringToData(std::string_view text, int32_t battleSide,
                                                      std::string* error) const {
    try {
        return StringToData(text, battleSide);
    } catch (const MapFormatError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

std::string MapInfoLoad::DecodeMapFile(std::span<const uint8_t> compressed) {
    if (compressed.empty()) throw MapFormatError("map file: the file is empty");
    std::vector<uint8_t> bytes;
    try {
        // The size limit is handed to the decompressor, and its errors are rethrown as
        // MapFormatError so that callers have one type to handle.
        bytes = table::LzfDecompress(compressed, MaxMapTextBytes);
    } catch (const table::LzfError& e) {
        throw MapFormatError(std::string("map file: ") + e.what());
    }
    size_t start = 0;
    // A UTF-8 byte order mark is skipped, since it would otherwise become part of the file name,
    // the first piece of the header.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
    return std::string(reinterpret_cast<const char*>(bytes.data()) + start, bytes.size() - start);
}

// Gives no path for a name that is not a plain file name. The slash is added only where needed:
// "maps" and "maps/" both give "maps/a" for the name "a", and an empty folder gives just "a".
std::optional<std::string> MapInfoLoad::MapFilePath(std::string_view folder, std::string_view mapName) {
    if (!base::IsPlainFileName(mapName)) return std::nullopt;
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += mapName;
    return path;
}

// Groups are numbered from 0 and keep their number even when empty: "1**2" fills groups 0 and 2
// and leaves group 1 as an empty list. An empty text gives no groups.
std::map<int32_t, std::vector<Fix64>> MapInfoLoad::ParaToDic(std::string_view text) {
    std::map<int32_t, std::vector<Fix64>> dic;
    if (text.empty()) return dic;
    int32_t group = 0;
    for (std::string_view g : base::Split(text, '*')) {
        auto& list = dic[group++];
        for (std::string_view p : base::Split(g, ',')) {
            if (p.empty()) continue;
            try {
                list.push_back(ParseHundredths(p, "parameter"));
            } catch (const MapFormatError&) {
                // Pieces that are not numbers are skipped.
            }
        }
    }
    return dic;
}

// Writes the lists in key order but not the keys, so lists under 2 and 5 are read back by
// ParaToDic as groups 0 and 1.
std::string MapInfoLoad::DicToParaStr(const std::map<int32_t, std::vector<float>>& dic) {
    std::string text;
    bool firstList = true;
    for (const auto& [key, list] : dic) {
        (void)key;
        // A flag is used because an empty first list leaves the text empty, yet the separator
        // after it is still needed to keep the later groups in place.
        if (!firstList) text += '*';
        firstList = false;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) text += ',';
            text += base::ToText(list[i]);
        }
    }
    return text;
}
