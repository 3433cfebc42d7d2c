#pragma once
// The languages of the client's texts.
#include <cstdint>

enum class LanguageType : int32_t {
    en = 1,
    cn = 2,
    ru = 3,
    de = 4,
    fr = 5,
    es = 6,
    pt = 7,
    it = 8,
    nl = 9,
    tr = 10,
    ja = 11,
    ko = 12,
    th = 13,
    tw = 14,
    hk = 15,
};
