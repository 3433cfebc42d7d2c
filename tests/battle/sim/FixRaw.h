#pragma once
// The battle tests write fixed-point values as the raw bits the battle keeps, so a case reads as
// the exact number the frames compute rather than a rounded decimal.
#include <cstdint>

#include "base/Fix64.h"

namespace simtest {

inline Fix64 Raw(int64_t raw) { return Fix64::FromRaw(raw); }

}  // namespace simtest
