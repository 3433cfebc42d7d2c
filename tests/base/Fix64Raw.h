#pragma once
// The fixed-point tests write their values as the raw bits the type holds, so a case reads as the
// exact number under test rather than a rounded decimal. R is the short spelling for the tables
// of cases that hold many of them.
#include <cstdint>

#include "base/Fix64.h"

namespace fixtest {

inline Fix64 Raw(int64_t raw) { return Fix64::FromRaw(raw); }
inline Fix64 R(int64_t raw) { return Fix64::FromRaw(raw); }

}  // namespace fixtest
