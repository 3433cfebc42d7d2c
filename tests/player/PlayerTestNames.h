#pragma once
// The short names several player tests spell alike, declared once: a test program compiles its
// files together, where two files' own copies of a name would meet (scripts/check-unity-names.pl).
// A file brings in the ones it spells with a using-declaration.
#include "protocol/SprotoTypeFwd.h"

namespace playertest {

using sp = SprotoType::player;

}  // namespace playertest
