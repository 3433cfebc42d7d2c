/*
 * Writes skip entries for wide tag gaps and the data items of integer, boolean and string lists.
 * Each function takes a position and returns the next, checking no bounds: the buffer must already
 * have the counted size.
 */
#include "protocol/SprotoEncoder.h"

namespace sproto {

// A gap of 40000 gives 65535 (32768 tags) and 14463 (7232 tags), the two skips EntriesFor counts.
uint8_t* Encoder::PutSkips(uint8_t* at, int64_t gap) {
    for (; gap > 0; gap -= wire::kMaxSkip) {
        int64_t step = gap < wire::kMaxSkip ? gap : wire::kMaxSkip;
        at = wire::PutU16(at, static_cast<uint16_t>(2 * step - 1));
    }
    return at;
}

uint8_t* Encoder::PutIntegerList(uint8_t* item, const std::vector<int64_t>& list) {
    size_t width = wire::IntegerListWidth(list);
    // The extra 1 is the width byte.
    uint8_t* at = wire::PutU32(item, static_cast<uint32_t>(1 + width * list.size()));
    *at++ = static_cast<uint8_t>(width);
    if (width == 4) {
        for (int64_t v : list) at = wire::PutU32(at, static_cast<uint32_t>(v));
    } else {
        for (int64_t v : list) at = wire::Put(at, static_cast<uint64_t>(v));
    }
    return at;
}

uint8_t* Encoder::PutBooleanList(uint8_t* item, const std::vector<bool>& list) {
    uint8_t* at = wire::PutU32(item, static_cast<uint32_t>(list.size()));
    for (bool v : list) *at++ = v ? 1 : 0;
    return at;
}

uint8_t* Encoder::PutStringList(uint8_t* item, const std::vector<std::string>& list) {
    uint8_t* at = item + 4;
    for (const std::string& v : list) at = PutBytes(at, v);
    // The length is known only now, so it fills the 4 bytes left free above.
    wire::PutU32(item, static_cast<uint32_t>(at - item - 4));
    return at;
}

}  // namespace sproto
