#pragma once
// Names the record tests share: the bytes of a record or frame on the wire, and the test
// schema's item record that the list and map tests fill.
#include <cstdint>
#include <vector>

#include "tests/protocol/schema/sprototest.h"

namespace prototest {

using Bytes = std::vector<uint8_t>;
using Item = SprotoType::sprototest::Item;

}  // namespace prototest
