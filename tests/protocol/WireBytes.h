#pragma once
// The bytes of a record or frame on the wire, as the protocol tests compare them.
#include <cstdint>
#include <vector>

namespace prototest {

using Bytes = std::vector<uint8_t>;

}  // namespace prototest
