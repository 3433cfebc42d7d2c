#pragma once
// Standard base64 (RFC 4648 alphabet "+/", "=" padding) over OpenSSL's block codec.
//
//     std::string text = base64::Encode(bytes);
//     base::Result<std::vector<uint8_t>> back = base64::Decode(text);   // strict: see below
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace base64 {

std::string Encode(std::span<const uint8_t> bytes);
// Strict: a non-empty text of whole four-character groups, padded, of the standard alphabet
// only; "=" only as the last one or two characters. Anything else (blanks and line breaks
// included) is refused.
base::Result<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace base64
