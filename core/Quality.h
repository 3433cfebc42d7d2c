#pragma once
// Graphics quality levels, as saved in the device settings.
#include <cstdint>

enum class Quality : int32_t { None = 0, Low = 1, Medium = 2, High = 3, VeryLow = 4 };
