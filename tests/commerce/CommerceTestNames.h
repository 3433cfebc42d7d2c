#pragma once
// The short names many commerce tests spell alike, declared once: a test program compiles its
// files together, where two files' own copies of a name would meet (scripts/check-unity-names.pl).
// A file brings in the ones it spells with a using-declaration.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/SprotoTypeFwd.h"

namespace commercetest {

using sp = SprotoType::player;
using Strings = std::vector<std::string>;

// Item ids of the client tables the panel tests build and of the sample player.
inline constexpr int32_t kCrystal = 1;
inline constexpr int32_t kStardust = 2;

}  // namespace commercetest
