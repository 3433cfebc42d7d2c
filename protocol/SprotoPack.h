#pragma once
// Zero-packing of network frames: 8-byte words as a tag byte plus their non-zero bytes, and runs of
// dense words copied raw after FF N.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sproto {

// The largest packing of `size` bytes.
size_t MaxPackedSize(size_t size);

std::vector<uint8_t> Pack(std::span<const uint8_t> bytes);
// Accepts both forms anywhere; a truncated stream throws DecodeError. The result is a whole number
// of words, so it may end with up to 7 padding zeros.
std::vector<uint8_t> Unpack(std::span<const uint8_t> packed);

}  // namespace sproto
