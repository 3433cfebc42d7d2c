#pragma once
// The synced state of a battle side is written through this one interface, field by field in a
// fixed order. The same writing feeds the state hash (StateHash) and the readable dump (StateDump),
// so nothing can be dumped but not hashed, or hashed but not dumped.
//
// Each unit family writes its own synced fields in one function (its WriteSyncState), starting
// with the base unit's fields; the battle writes its own fields and then every unit in list order.
// Names are for the dump only; the hash takes the values, the kinds of groups and elements, and
// the lengths of lists.
//
//   w.BeginList("Monsters", monsters.size());        // Battle.Monsters.Count = 2
//   w.BeginElement("Monster", 1);                    // Battle.Monsters[1].ID = 7
//   w.Int("ID", 7);
//   w.End();
//   w.End();
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"

class BattleStateWriter {
public:
    virtual ~BattleStateWriter() = default;

    // A group of fields: the battle itself, the map, a unit's property set.
    virtual void Begin(std::string_view kind) = 0;
    // One element of a list (a unit of a unit list, a skill of a unit): the hash takes its kind,
    // the dump names it by its index.
    virtual void BeginElement(std::string_view kind, size_t index) = 0;
    virtual void End() = 0;

    virtual void Int(std::string_view name, int64_t value) = 0;
    // Written as its raw value: two Fix64 differ in the hash exactly when their bits differ.
    virtual void Fix(std::string_view name, Fix64 value) = 0;
    virtual void Text(std::string_view name, std::string_view value) = 0;
    virtual void Bool(std::string_view name, bool value) { Int(name, value ? 1 : 0); }

    // A list: a group whose first field is the number of its elements.
    void BeginList(std::string_view name, size_t count) {
        Begin(name);
        Int("Count", static_cast<int64_t>(count));
    }
    // The name of a plain element of a list of numbers: "[3]".
    static std::string Index(size_t index) { return "[" + std::to_string(index) + "]"; }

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
