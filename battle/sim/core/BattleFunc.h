#pragma once
// Small shared rules of the battle, applied the same way by every battle class: the cell of a
// position, steps between neighbouring cells, mode numbers, configuration numbers as Fix64,
// per-level columns, clamps, list cuts, the deterministic sort and the random spawn offset of
// some monsters. Everything here is deterministic (Fix64 and the battle's own generator).
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "base/XArray.h"
#include "config/PerLevel.h"
#include "config/gen/TableEnums.h"

class BattleRandom;
class IBattleMap;
class SRandom;
class Unit;
class UnitBattle;
namespace table {
class Config;
struct ArenaDefine;
struct MonsterDefine;
struct TargetArgs;
}  // namespace table

enum class Dir : int32_t { Right = 0, Up = 1, Left = 2, Down = 3, Invalid = 4 };

// A piece of a list text that is not a number of the wanted type.
class ListItemFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class BattleFunc {
public:
    // ---- cells and plane ----------------------------------------------------------------------
    // The cell of a position: each coordinate rounded to the nearest integer, halves upward
    // (2.5 -> 3, -2.5 -> -2).
    static BattleGrid GetGridPos(FixVector2 pos) { return GetGridPos(pos.x, pos.y); }
    static BattleGrid GetGridPos(Fix64 fx, Fix64 fy) {
        const Fix64 half = Fix64::FromRaw(2048);
        return BattleGrid(static_cast<int32_t>(fx + half), static_cast<int32_t>(fy + half));
    }
    // The map plane (x, z) of a three-dimensional position.
    static FixVector2 ToFixVector2(const FixVector3& v) { return FixVector2(v.x, v.z); }
    // Half the Manhattan distance, truncated.
    static int32_t GridApprDist(BattleGrid a, BattleGrid b);
    // Degrees in [0, 360) from selfPos toward targetPos.
    static Fix64 GetAngle(FixVector2 selfPos, FixVector2 targetPos);

    // ---- directions ---------------------------------------------------------------------------
    // Equal cells: Invalid. Same column: Up or Down. Otherwise Right or Left (y is then ignored).
    static Dir GetDir(BattleGrid from, BattleGrid to);
    static BattleGrid GoTo(BattleGrid from, Dir dir);
    static Dir InverseDir(Dir dir);

    // ---- mode numbers: battle type * 100000 + argument ---------------------------------------------
    static int32_t GetMode(table::BattleType battleType, int32_t arg);
    static table::BattleType GetModeBattleType(int32_t mode) { return static_cast<table::BattleType>(mode / 100000); }
    static int32_t GetModeArg(int32_t mode) { return mode % 100000; }

    // ---- configuration numbers (hundredths) --------------------------------------------------------
    // raw = (value << 12) / 100, truncating toward zero: 150 -> 1.5, 33 -> raw 1351.
    // The arena grade row of a medal count: the row of the highest Level among the rows the count
    // reaches (a negative count counts as 0). With no such row it asks for level 0, whose lookup
    // logs its failure and answers none when the table has no level 0.
    static const table::ArenaDefine* GetGrade(const table::Config& config, int32_t medal);
    static Fix64 FromConfig(int64_t value) { return Fix64::FromRaw(Fix64::Shl(value, 12) / 100); }
    // Split at every separator, empty pieces skipped; each piece a signed 32-bit integer in
    // hundredths. A piece that is no such number raises ListItemFormatError.
    static std::vector<Fix64> ConvertListItemsFromString(std::string_view str, char separator);
    // The same splitting; each piece converted to T (int32_t, float or std::string).
    template <class T>
    static std::vector<T> ConvertListItemsFromString(std::string_view str, char separator);

    // ---- per-level columns -------------------------------------------------------------------------
    // The configuration's per-level rule: element level - 1; level 0, below 0 or past the end
    // reads element 0; an empty list gives T's zero.
    template <class T>
    static T GetArg(const std::vector<T>& args, int32_t level) {
        return table::GetArg(args, level);
    }
    // Element level - 1 becomes value; past the end, element 0 does (an empty list logs
    // "SetArg is error" and stays as it is).
    template <class T>
    static void SetArg(std::vector<T>& args, const T& value, int32_t level) {
        if (args.empty()) {
            LogSetArgError();
            return;
        }
        // Levels of 0 and below write element 0, instead of writing before the list.
        if (level > 0 && static_cast<size_t>(level) <= args.size())
            args[static_cast<size_t>(level) - 1] = value;
        else
            args[0] = value;
    }

    // ---- comparisons --------------------------------------------------------------------------
    // min when value < min; else value when value <= max; else max.
    template <class T>
    static T Clamp(const T& value, const T& min, const T& max) {
        if (value < min) return min;
        if (!(max < value)) return value;
        return max;
    }
    // Ties give the first argument.
    template <class T>
    static T Max(const T& a, const T& b) {
        return a < b ? b : a;
    }
    // Ties give the second argument.
    template <class T>
    static T Min(const T& a, const T& b) {
        return a < b ? a : b;
    }

    // ---- lists --------------------------------------------------------------------------------
    // Removes the elements from startIndex on; nothing for an empty list or a start past the end
    // (or below 0).
    template <class T>
    static void RemoveFromToEnd(std::vector<T>& list, int32_t startIndex) {
        if (list.empty() || startIndex < 0 || static_cast<size_t>(startIndex) > list.size() - 1) return;
        list.erase(list.begin() + startIndex, list.end());
    }
    // The battle's sort: the depth-limited quicksort of XArray over the whole list. Not stable; the
    // order it leaves equal elements in is part of every battle result that sorts.
    template <class T>
    static void XSort(std::vector<T>& list, const std::function<int32_t(const T&, const T&)>& comparison) {
        XArray::XSort(list, comparison);
    }

    // ---- battle helpers -----------------------------------------------------------------------
    // Where a monster of way kind `way` is put on the cell pos: kinds 3 and 4 get an offset of
    // two draws (dx, then dy) from raw -1900 up to raw 1900; the other kinds stand on the cell
    // itself without a draw.
    static FixVector2 GetSpawnMonsterPos(BattleRandom& random, int32_t way, BattleGrid pos);
    // The same for a monster row (its Way); the caller looks the row up.
    static FixVector2 GetSpawnMonsterPos(BattleRandom& random, const table::MonsterDefine& monster, BattleGrid pos);
    // The maps of the new grid levels ("map1000.Text", "map1011.Text", "map1021.Text",
    // "map1031.Text").
    static bool IsNewGrideLevel(std::string_view mapName);

    // ---- target search ------------------------------------------------------------------------
    // Defined beside the units they read (units/BattleFuncTarget.cpp). Every result is a new list
    // in the contract's order: candidates by unit list (hero, towers, monsters, robbers, god
    // towers, each only when TeamList names its team), then the rule. `optionTargets` may be none;
    // `random` none means the battle's generator. Searches draw without a log line.
    static std::vector<Unit*> FindTarget(UnitBattle& battle, Unit* source, const table::TargetArgs& targetArgs,
                                         int32_t level, const std::vector<Unit*>* optionTargets, bool addRangeBuff,
                                         FixVector2 firePos, SRandom* random = nullptr);
    // The same into `targets` (emptied first), whose buffer the next search reuses.
    static void FindTargetInto(std::vector<Unit*>& targets, UnitBattle& battle, Unit* source,
                               const table::TargetArgs& targetArgs, int32_t level,
                               const std::vector<Unit*>* optionTargets, bool addRangeBuff, FixVector2 firePos,
                               SRandom* random = nullptr);
    // Whether the previous targets may stand without a new search (single-target, caster-centred
    // Random searches whose targets still pass the area test).
    static bool CheckTarget(UnitBattle& battle, Unit* source, const table::TargetArgs& targetArgs, int32_t level,
                            const std::vector<Unit*>* optionTargets, bool addRangeBuff);
    // The area test of one unit.
    static bool IsInRange(const IBattleMap& map, FixVector2 center, BattleGrid centerGrid, const Unit& unit,
                          const table::TargetArgs& targetArgs, int32_t level, Fix64 raduis, Fix64 angle);
    // A rectangle from `source` running `w` along `angle`, `h` wide, edges included.
    static bool IsInRect(FixVector2 source, FixVector2 point, Fix64 angle, Fix64 w, Fix64 h);
    // The same with the turn given as Cos(-angle) and Sin(-angle), for a search that tests many
    // points against one rectangle.
    static bool IsInTurnedRect(FixVector2 source, FixVector2 point, Fix64 cosTurn, Fix64 sinTurn, Fix64 w, Fix64 h);
    static bool IsInOriginRect(Fix64 w, Fix64 h, FixVector2 pos);
    // The towers that may lie in the area: the quad tree's for Circle, Ring and Rect, else every
    // tower of the side.
    static std::vector<Unit*> GetFilteredUnit(UnitBattle& battle, FixVector2 center, const table::TargetArgs& args,
                                              int32_t level, Fix64 raduis);
    static void GetFilteredUnit(UnitBattle& battle, FixVector2 center, const table::TargetArgs& args, int32_t level,
                                Fix64 raduis, std::vector<Unit*>& towers);
    // Appends the units of list that pass the test; after an append, stops once the targets hold
    // more than maxCount units (maxCount >= 1).
    template <class Predicate>
    static void FindTarget(std::vector<Unit*>& targets, const std::vector<Unit*>& list, Predicate&& predicate,
                           int32_t maxCount) {
        for (Unit* unit : list) {
            if (!predicate(unit)) continue;
            targets.push_back(unit);
            if (maxCount >= 1 && static_cast<int32_t>(targets.size()) > maxCount) return;
        }
    }
    // The first monster of highest (lowest) HP above 0 (below 10000); the first unit when none
    // qualifies; none for an empty list.
    static Unit* GetHPHighest(const std::vector<Unit*>& targets);
    static Unit* GetHPLowest(const std::vector<Unit*>& targets);
    // The first unit of smallest GetDist below 100000; none when there is none.
    static Unit* GetNearest(UnitBattle& battle, const std::vector<Unit*>& targets, FixVector2 sourcePos);
    // Straight distance for a StraightFly unit; else the road-index gap plus the straight
    // distance / 100.
    static Fix64 GetDist(UnitBattle& battle, const Unit& target, FixVector2 sourcePos);
    static Fix64 GetSqrDist(const Unit& target, FixVector2 sourcePos);
    // Shuffles in place with one draw per element (none for fewer than two).
    static std::vector<Unit*>& ListRandom(SRandom& random, std::vector<Unit*>& targetList);

private:
    static void LogSetArgError();
};

template <>
std::vector<int32_t> BattleFunc::ConvertListItemsFromString<int32_t>(std::string_view str, char separator);
template <>
std::vector<float> BattleFunc::ConvertListItemsFromString<float>(std::string_view str, char separator);
template <>
std::vector<std::string> BattleFunc::ConvertListItemsFromString<std::string>(std::string_view str, char separator);
