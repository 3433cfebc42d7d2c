#pragma once
// A battle item the player has, at its level.
#include <cstdint>

struct PropItemInfo {
    int32_t PropID = 0;
    int32_t Level = 0;

    PropItemInfo() = default;
    PropItemInfo(int32_t propId, int32_t level) : PropID(propId), Level(level) {}
};
