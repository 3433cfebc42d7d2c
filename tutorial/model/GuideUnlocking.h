#pragma once
// The two small lists the guide content carries beside its guides: feature buttons that stay
// locked until a campaign level is passed, and hint objects shown between the ends of two guides.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "tutorial/model/GuideEnums.h"
#include "tutorial/model/GuideValue.h"

struct GuideUnlocking {
    int32_t unlock_t = 0;  // GuideUnlockingType
    int32_t unlock_p = 0;  // for PassPve: the campaign level to pass
    std::string b_unlock;  // path of the real button (as text, not a key)
    std::string b_lock;    // path of the lock button
    std::string tips;      // localisation key of the message shown when the lock button is tapped

    GuideUnlocking() = default;
    GuideUnlocking(GuideUnlockingType type, int32_t value, std::string realButton, std::string lockButton,
                   std::string tipKey)
        : unlock_t(static_cast<int32_t>(type)),
          unlock_p(value),
          b_unlock(std::move(realButton)),
          b_lock(std::move(lockButton)),
          tips(std::move(tipKey)) {}
    bool operator==(const GuideUnlocking&) const = default;
};

struct GuideTiping {
    int32_t tips_t = 0;  // GuideTipsType
    std::string tips_p;  // "a,b,path": shown once guide a is executed and while guide b is not

    GuideTiping() = default;
    // Kind FinishGuide with guide a, guide b and the path writes "a,b,path"; another kind leaves
    // the text empty. The kind itself is not stored: tips_t stays 0, which is FinishGuide. Values
    // that do not fit (too few, a or b not an integer) are logged and leave the text empty.
    GuideTiping(GuideTipsType kind, std::span<const GuideValue> values);
    GuideTiping(GuideTipsType kind, std::initializer_list<GuideValue> values)
        : GuideTiping(kind, std::span<const GuideValue>(values.begin(), values.size())) {}
    bool operator==(const GuideTiping&) const = default;
};
