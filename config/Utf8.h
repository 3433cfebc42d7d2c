#pragma once
// UTF-8 text of the table file as the client decodes it: every ill-formed sequence becomes one
// U+FFFD per maximal ill-formed part; a leading byte-order mark is kept.
#include <string>
#include <string_view>

namespace table {

std::string Utf8Decode(std::string_view bytes);

}  // namespace table
