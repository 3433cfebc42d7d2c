#pragma once
// The synced state of a battle side is written through this one interface, field by field in a
// fixed order. The same writing feeds the state hash (StateHash) and the readable dump (StateDump),
// so nothing can be dumped but not hashed, or hashed but not dumped.
//
// Each unit family writes its own synced fields in one function (its WriteSyncState), starting
// with the base unit's fields; the battle writes its own fields and then every unit in list order.
// Names are for the dump only; the hash takes the values (and the unit's kind).
#include <cstdint>
#include <string_view>

#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"

class BattleStateWriter {
public:
    virtual ~BattleStateWriter() = default;

    // A group of fields: the battle itself, one unit list, one unit ("Tower", "Monster", ...).
    virtual void Begin(std::string_view kind) = 0;
    virtual void End() = 0;

    virtual void Int(std::string_view name, int64_t value) = 0;
    // Written as its raw value: two Fix64 differ in the hash exactly when their bits differ.
    virtual void Fix(std::string_view name, Fix64 value) = 0;
    virtual void Bool(std::string_view name, bool value) { Int(name, value ? 1 : 0); }

    void Vec(std::string_view name, const FixVector2& v) {
        Begin(name);
        Fix("x", v.x);
        Fix("y", v.y);
        End();
    }
    void Vec(std::string_view name, const FixVector3& v) {
        Begin(name);
        Fix("x", v.x);
        Fix("y", v.y);
        Fix("z", v.z);
        End();
    }
};
