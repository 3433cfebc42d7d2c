/*
 * Helpers of the battle rules that keep nothing between calls: grid distance and direction,
 * angles, number lists from text, spawn positions and the arena row for a medal count. The number
 * list parsers split on a separator, convert piece by piece and throw at the first bad piece, so a
 * caller gets the whole list or none. The spawn position may advance the random source it is
 * given.
 */
#include "battle/sim/core/BattleFunc.h"

#include "base/TextSplit.h"

#include <charconv>

#include "base/Format.h"
#include "base/IntParse.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "config/Config.h"
#include "config/gen/TableRecords.h"

namespace {

[[noreturn]] void ThrowNotANumber(std::string_view piece, std::string_view type) {
    throw ListItemFormatError(base::Format("'{0}' is not a {1}", piece, type));
}

int32_t ParseInt32(std::string_view piece) {
    int32_t value = 0;
    // Every result but Ok throws, so a number outside 32 bits fails with the same text as a word.
    if (base::ParseInt32(piece, value) != base::IntParse::Ok) ThrowNotANumber(piece, "32-bit integer");
    return value;
}

// Number texts may carry surrounding white space, as the table tools write them.
float ParseFloat(std::string_view piece) {
    std::string_view s = base::TrimBlanks(piece);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float value = 0;
    // from_chars reads the decimal point whatever the process locale is.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // Checking the end rejects trailing text: "1.5x" parses as 1.5 but stops at the x.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) ThrowNotANumber(piece, "number");
    return value;
}

}  // namespace

int32_t BattleFunc::GridApprDist(BattleGrid a, BattleGrid b) {
    // In 64 bits: cells far apart must not overflow the sum.
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    // The halved sum drops its remainder: cells 2 apart in x and 1 in y give 3 / 2 = 1.
    return static_cast<int32_t>(((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy)) / 2);
}

Fix64 BattleFunc::GetAngle(FixVector2 selfPos, FixVector2 targetPos) {
    const FixVector2 d = targetPos - selfPos;
    // Adding 360 before the remainder lifts negative angles: about -90 becomes 270, while 90
    // becomes 450 and then 90 again.
    return ((Fix64::Atan2(d.y, d.x) * BattleDefine::Rad2Deg) + 360) % Fix64(360);
}

Dir BattleFunc::GetDir(BattleGrid from, BattleGrid to) {
    if (from == to) return Dir::Invalid;
    if (from.x == to.x) return from.y < to.y ? Dir::Up : Dir::Down;
    // Once x differs, y is ignored: from (0, 0) to (1, 5) is Right.
    return from.x < to.x ? Dir::Right : Dir::Left;
}

BattleGrid BattleFunc::GoTo(BattleGrid from, Dir dir) {
    switch (dir) {
        case Dir::Right: return BattleGrid(from.x + 1, from.y);
        case Dir::Up: return BattleGrid(from.x, from.y + 1);
        case Dir::Left: return BattleGrid(from.x - 1, from.y);
        case Dir::Down: return BattleGrid(from.x, from.y - 1);
        default: return from;
    }
}

Dir BattleFunc::InverseDir(Dir dir) {
    switch (dir) {
        case Dir::Right: return Dir::Left;
        case Dir::Left: return Dir::Right;
        case Dir::Up: return Dir::Down;
        case Dir::Down: return Dir::Up;
        default: return dir;
    }
}

int32_t BattleFunc::GetMode(table::BattleType battleType, int32_t arg) {
    const auto type = static_cast<uint32_t>(static_cast<int32_t>(battleType));
    // Unsigned arithmetic makes a large type or argument wrap instead of overflowing a signed int.
    // Type 2 with argument 15 gives 200015.
    return static_cast<int32_t>(type * 100000u + static_cast<uint32_t>(arg));
}

std::vector<Fix64> BattleFunc::ConvertListItemsFromString(std::string_view str, char separator) {
    std::vector<Fix64> out;
    for (std::string_view piece : base::SplitSkippingEmpty(str, separator))
        out.push_back(FromConfig(ParseInt32(piece)));
    return out;
}

template <>
std::vector<int32_t> BattleFunc::ConvertListItemsFromString<int32_t>(std::string_view str, char separator) {
    std::vector<int32_t> out;
    for (std::string_view piece : base::SplitSkippingEmpty(str, separator)) out.push_back(ParseInt32(piece));
    return out;
}

template <>
std::vector<float> BattleFunc::ConvertListItemsFromString<float>(std::string_view str, char separator) {
    std::vector<float> out;
    for (std::string_view piece : base::SplitSkippingEmpty(str, separator)) out.push_back(ParseFloat(piece));
    return out;
}

template <>
std::vector<std::string> BattleFunc::ConvertListItemsFromString<std::string>(std::string_view str, char separator) {
    std::vector<std::string> out;
    for (std::string_view piece : base::SplitSkippingEmpty(str, separator)) out.emplace_back(piece);
    return out;
}

FixVector2 BattleFunc::GetSpawnMonsterPos(BattleRandom& random, int32_t way, BattleGrid pos) {
    if (way == 3 || way == 4) {
        // 1900 / 4096 is about 0.46, just under half a cell, so the shifted position still rounds
        // to the same cell.
        const Fix64 lo = Fix64::FromRaw(-1900), hi = Fix64::FromRaw(1900);
        // Drawn into named locals because C++ leaves the evaluation order of arguments open; x
        // must take the first number for runs to repeat. Other ways draw nothing, so the way also
        // decides how far the random sequence moves.
        const Fix64 dx = random.Next(lo, hi);
        const Fix64 dy = random.Next(lo, hi);
        return FixVector2(Fix64(pos.x) + dx, Fix64(pos.y) + dy);
    }
    return FixVector2(pos.x, pos.y);
}

FixVector2 BattleFunc::GetSpawnMonsterPos(BattleRandom& random, const table::MonsterDefine& monster, BattleGrid pos) {
    return GetSpawnMonsterPos(random, monster.Way, pos);
}

bool BattleFunc::IsNewGrideLevel(std::string_view mapName) {
    return mapName == "map1000.Text" || mapName == "map1011.Text" || mapName == "map1021.Text" ||
           mapName == "map1031.Text";
}

void BattleFunc::LogSetArgError() { BattleLog::LogError("SetArg is error"); }

const table::ArenaDefine* BattleFunc::GetGrade(const table::Config& config, int32_t medal) {
    int32_t medals = medal < 0 ? 0 : medal;
    int32_t level = 0;
    bool found = false;
    for (const table::ArenaDefine& row : config.Arena) {
        // Picks the highest level whose limit is reached, whatever the row order. With limits 0,
        // 100 and 300 for levels 1, 2 and 3, 150 medals give level 2. The found flag lets the
        // first reached row count even if its level is not above 0.
        if (row.LimitMedalNumber <= medals && (!found || row.Level > level)) {
            level = row.Level;
            found = true;
        }
    }
    // When no row's limit is reached, this looks up level 0.
    return config.GetArenaByLevel(level);
}
