#pragma once
// One step of a guide: its number within the guide (from 1), its kind (a GuideEventType number)
// and its arguments packed into one parameter text.
#include <cstdint>
#include <string>

struct GuideEvent {
    int32_t s = 0;
    int32_t t = 0;
    std::string p;

    // "(" + s + "):" + the kind's name + " ? " + p; a kind number without a name is written as
    // the number.
    std::string ToString() const;
    bool operator==(const GuideEvent&) const = default;
};
