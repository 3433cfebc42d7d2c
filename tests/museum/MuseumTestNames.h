#pragma once
// The short names several museum tests spell alike, declared once: a test program compiles its
// files together, where two files' own copies of a name would meet (scripts/check-unity-names.pl).
// A file brings in the ones it spells with a using-declaration, or reaches them in museumtest.
#include <string>
#include <vector>

#include "protocol/SprotoTypeFwd.h"

namespace museumtest {

using sp = SprotoType::player;
using Strings = std::vector<std::string>;

}  // namespace museumtest
