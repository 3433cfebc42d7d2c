#pragma once
// The distribution channel of a build: it picks the SDKs, the server partition, the log-in path.
#include <cstdint>

enum class ChannelType : int32_t {
    Lan = 1,
    HXLA = 3,
    Kelpra_Android = 4,
    KelpraHTM_Android = 5,
    Kelpra_Ios = 6,
    KelpraHTM_Ios = 7,
    Japan_Android = 8,
    Japan_Ios = 9,
    Tavro_Android = 10,
    Tavro_Ios = 11,
};
