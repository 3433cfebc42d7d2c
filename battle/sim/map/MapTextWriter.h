#pragma once
// Writes map texts (and LZF map files) from plain values, so that tests and tools build their
// maps in code. It writes only well-formed texts; a test that wants a broken one edits the result.
//
//   MapTextWriter w;
//   w.Self = {{0, 0, {{0, 0, 1}}}, {1, 0, {{0, 0, 1}}}};
//   w.RoadA = {{0, 0}, {1, 0}, {2, 0}};
//   std::string text = w.ToText();
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/BattleGrid.h"

class MapTextWriter {
public:
    struct Brush {
        int32_t Layer = 0;
        int32_t BrushType = 0;
        int32_t PicNum = 0;
        std::optional<int32_t> Theme;  // without it the reader takes the header's map type

        Brush() = default;
        Brush(int32_t layer, int32_t type, int32_t pic, std::optional<int32_t> theme = std::nullopt)
            : Layer(layer), BrushType(type), PicNum(pic), Theme(theme) {}
    };
    struct Cell {
        int32_t X = 0;
        int32_t Y = 0;
        std::vector<Brush> Brushes;  // none: the cell is written with an empty brushes piece
        std::vector<int32_t> Events;
    };
    struct Event {
        int32_t Type = 0;
        int32_t X = 0;
        int32_t Y = 0;
        std::string Text;
    };
    struct Limit {
        int32_t Type = 0;
        std::vector<int32_t> Params;  // hundredths
    };
    struct Wave {
        int32_t MapId = 0;
        int32_t WaveId = 1;
        int32_t IntervalWave = 0;  // hundredths
        int32_t RewardPerSecond = 0;
        std::vector<int32_t> MonsterID;
        std::vector<int32_t> TimeToAppear;  // hundredths
        std::vector<int32_t> MonsterNumber;
        std::vector<int32_t> IntervalMonster;  // hundredths
        int32_t HpGrowUp = 100;
        int32_t GoldGrowUp = 100;
        int32_t InitResourceNum = 0;
        std::optional<std::vector<int32_t>> DoorID;
    };

    std::string FileName = "map1.Text";
    int32_t MapType = 1;
    int32_t MapX = 8;
    int32_t MapY = 8;
    int32_t MapId = 1;
    // With bounds the header has eight pieces: weather, weather groups, bounds.
    struct Bounds {
        int32_t Up = 0, Down = 0, Left = 0, Right = 0;
    };
    std::optional<Bounds> HeaderBounds;
    int32_t MapAir = 0;
    std::vector<std::string> WeatherGroups;  // each "a_b_c_d"

    bool TwoSided = false;  // three cell lists joined by the at sign
    std::vector<Cell> Self, Enemy, Neutral;
    std::vector<BattleGrid> RoadA, RoadB;
    std::vector<std::vector<BattleGrid>> ExtraRoads;
    std::vector<Event> Events;
    std::vector<Limit> Limits;
    std::vector<Wave> Waves;
    struct Difficulty {
        std::vector<int32_t> PerWave;  // hundredths
        std::optional<int32_t> DifficultValue;
        std::optional<int32_t> MapAccess;
    };
    std::optional<Difficulty> WaveDifficulty;
    int32_t Sections = 7;  // how many sections are written (2 .. 7)

    std::string ToText() const;
    // The text, LZF-compressed as map files are.
    std::vector<uint8_t> ToFile() const;

    static std::string CellsText(const std::vector<Cell>& cells);
    static std::string RoadText(const std::vector<BattleGrid>& road);
};
