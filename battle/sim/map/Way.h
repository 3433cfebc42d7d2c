#pragma once
// The monster lanes laid over a side's path: the single centre lane, two lanes, or three lanes
// (centre and one each side). Each lane has its corner points (start, every turning cell, end) and
// its full points (one per path cell). Rebuilt by the map whenever the path changes.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "base/BattleGrid.h"
#include "base/FixVector2.h"
#include "battle/sim/core/BattleFunc.h"

class Map;

// Lanes handed out in turn per monster way kind (the monster row's Way column 0 .. 4): each kind
// counts its spawns from -1 and takes the count modulo its lane count {1, 2, 3, 1, 1}. One per
// battle side, kept by the side's action hub.
class WayLaneCounter {
public:
    int32_t Next(int32_t way) {
        if (way < 0 || way > 4) return 0;  // no such kind: the centre lane
        m_counter[static_cast<size_t>(way)] += 1;
        return m_counter[static_cast<size_t>(way)] % kLaneCounts[static_cast<size_t>(way)];
    }

private:
    static constexpr std::array<int32_t, 5> kLaneCounts = {1, 2, 3, 1, 1};
    std::array<int32_t, 5> m_counter = {-1, -1, -1, -1, -1};
};

class Way {
public:
    using Offsets = std::vector<FixVector2>;
    using DirOffsets = std::map<Dir, Offsets>;

    static const DirOffsets& startWay3();
    static const DirOffsets& startWay2();
    static const DirOffsets& upway3();
    static const DirOffsets& downway3();
    static const DirOffsets& leftway3();
    static const DirOffsets& rightway3();
    static const DirOffsets& upway2();
    static const DirOffsets& downway2();
    static const DirOffsets& leftway2();
    static const DirOffsets& rightway2();

    std::map<Dir, const DirOffsets*> turnWay3;
    std::map<Dir, const DirOffsets*> turnWay2;
    const Map* map = nullptr;
    std::vector<FixVector2> Way1;
    std::array<std::vector<FixVector2>, 2> Way2;
    std::array<std::vector<FixVector2>, 3> Way3;
    std::vector<FixVector2> AllWay1;
    std::array<std::vector<FixVector2>, 2> AllWay2;
    std::array<std::vector<FixVector2>, 3> AllWay3;

    // `owner` answers the path index of a position (Map::InPathIndex).
    explicit Way(const Map* owner);
    void Init();
    void ResetPath(const std::vector<BattleGrid>& path);
    void AddStartEndPos(int32_t x, int32_t y, Dir dir);
    void AddAllWays(int32_t x, int32_t y, Dir dir);
    void AddTurnCorner(int32_t x, int32_t y, Dir before, Dir after);

    // Corner queries over a lane list, by the path index of a position (a unit's map position).
    int32_t GetPrevCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const;
    bool IsOnCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const;
    int32_t GetNextCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const;

private:
    void Add(int32_t x, int32_t y, const Offsets& two, const Offsets& three, bool corners);
    int32_t IndexOf(FixVector2 pos) const;
};
