// Received message bodies as the dispatch reads them: the first byte picks a message of the tag
// table and its part, the rest is the body. Malformed bytes raise DecodeError and nothing else;
// whatever decodes encodes again to bytes that decode to the same record, and its log form is made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "protocol/SprotoMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::span<const sproto::MessageInfo> table = protocol::MessageTable();
    if (table.empty()) return 0;
    const sproto::MessageInfo& message = table[(data[0] >> 1) % table.size()];
    const sproto::MessagePart& part = (data[0] & 1) ? message.response : message.request;
    if (!part.exists) return 0;
    std::span<const uint8_t> body(data + 1, size - 1);
    std::unique_ptr<sproto::SprotoTypeBase> record;
    try {
        record = part.make(body);
    } catch (const sproto::DecodeError&) {
        return 0;
    }
    std::string text = record->ToString();
    std::string log = part.log(*record);
    std::vector<uint8_t> again = record->encode();
    std::unique_ptr<sproto::SprotoTypeBase> back = part.make(again);
    if (back->ToString() != text || back->encode() != again || part.log(*back) != log) __builtin_trap();
    return 0;
}
