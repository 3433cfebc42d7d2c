#pragma once
// A value as the tables write it, in hundredths, read back the way the client's reader does.
#include <cstdint>

#include "base/Fix64.h"
#include "config/DataReader.h"

namespace tabletest {

inline Fix64 Hundredths(int64_t v) { return Fix64::FromRaw(table::HundredthsToRaw(v)); }

}  // namespace tabletest
