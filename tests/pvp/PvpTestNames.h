#pragma once
// The short names several PvP tests spell alike, declared once: a test program compiles its files
// together, where two files' own copies of a name would meet (scripts/check-unity-names.pl). A
// file brings in the ones it spells with a using-declaration.
#include <cstdint>

#include "protocol/SprotoTypeFwd.h"

namespace pvptest {

using sp = SprotoType::player;
// The crystal's item id, in the client tables the tests build and in the sample player's.
inline constexpr int32_t kCrystal = 1;

}  // namespace pvptest
