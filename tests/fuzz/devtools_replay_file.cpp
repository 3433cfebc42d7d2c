// A replay file of the persistent folder may hold anything: as base64 text it is either refused or
// decoded to bytes that encode back to a text the strict decoder reads as the same bytes; any
// bytes either decode as a battle field and a battle log or are refused, never more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "core/Base64.h"
#include "protocol/SprotoError.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/battlefield.h"

namespace {

void DecodeRecords(std::span<const uint8_t> bytes) {
    try {
        SprotoType::pvp::BattleField field(bytes);
    } catch (const sproto::DecodeError&) {}
    try {
        SprotoType::battle::BattleLog log(bytes);
    } catch (const sproto::DecodeError&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> raw(data, size);
    DecodeRecords(raw);
    // Any bytes survive the trip through their text.
    const auto back = base64::Decode(base64::Encode(raw));
    if (size > 0 && (!back || *back != std::vector<uint8_t>(data, data + size))) std::abort();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = base64::Decode(text);
    if (!decoded) return 0;
    if (decoded->size() != text.size() / 4 * 3 - (text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0)) std::abort();
    const auto again = base64::Decode(base64::Encode(*decoded));
    if (!again || *again != *decoded) std::abort();
    DecodeRecords(*decoded);
    return 0;
}
