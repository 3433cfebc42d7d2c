#pragma once
// The argument texts of map events: whole numbers separated by '#'.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class ObjEventInfo;

class MapEventText {
public:
    // Every part as an integer (empty parts included); none when a part is not one.
    static std::optional<std::vector<int32_t>> Parts(std::string_view text);
    // The error line of an event that makes nothing.
    static void Refuse(const ObjEventInfo& info);
};
