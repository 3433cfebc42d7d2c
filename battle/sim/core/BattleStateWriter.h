#pragma once
// The synced state of a battle side is written through this one interface, field by field in a
// fixed order. The same writing feeds the state hash (StateHash) and the readable dump (StateDump),
// so nothing can be dumped but not hashed, or hashed but not dumped.
//
// Each unit family writes its own synced fields in one function (its WriteSyncState), starting
// with the base unit's fields; the battle writes its own fields and then every unit in list order.
// Names are for the dump only; the hash takes the values, the kinds of groups and elements, and
// the lengths of lists. A plain element of a number list is written by its index (IntAt, FixAt):
// only the dump spells that index out, so the hash walk builds no names.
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

// The kind of a group, with its characters' digest worked out once: at compile time for a literal
// (almost every kind), at the call for a name known only at run time (a bullet's kind name).
class StateKind {
public:
    template <size_t N>
    consteval StateKind(const char (&text)[N]) : StateKind(std::string_view(text, N - 1)) {}
    constexpr StateKind(std::string_view text) : m_name(text), m_chars(Chars(text)) {}

    constexpr std::string_view Name() const { return m_name; }
    // What the quick digest takes for the kind.
    constexpr uint64_t CharsDigest() const { return m_chars; }

    static constexpr uint64_t Chars(std::string_view text) {
        uint64_t h = text.size();
        for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
        return h;
    }

private:
    std::string_view m_name;
    uint64_t m_chars;
};

class BattleStateWriter {
public:
    virtual ~BattleStateWriter() = default;

    // A group of fields: the battle itself, the map, a unit's property set.
    virtual void Begin(StateKind kind) = 0;
    // One element of a list (a unit of a unit list, a skill of a unit): the hash takes its kind,
    // the dump names it by its index.
    virtual void BeginElement(StateKind kind, size_t index) = 0;
    virtual void End() = 0;

    virtual void Int(std::string_view name, int64_t value) = 0;
    // Written as its raw value: two Fix64 differ in the hash exactly when their bits differ.
    virtual void Fix(std::string_view name, Fix64 value) = 0;
    virtual void Text(std::string_view name, std::string_view value) = 0;
    virtual void Bool(std::string_view name, bool value) { Int(name, value ? 1 : 0); }
    // A plain element of a list of numbers, named "[index]" where names are read.
    virtual void IntAt(size_t index, int64_t value) { Int(Index(index), value); }
    virtual void FixAt(size_t index, Fix64 value) { Fix(Index(index), value); }

    // A list: a group whose first field is the number of its elements.
    void BeginList(StateKind name, size_t count) {
        Begin(name);
        Int("Count", static_cast<int64_t>(count));
    }
    // The name of a plain element of a list of numbers: "[3]".
    static std::string Index(size_t index) { return "[" + std::to_string(index) + "]"; }

    void Vec(StateKind name, const FixVector2& v) {
        Begin(name);
        Fix("x", v.x);
        Fix("y", v.y);
        End();
    }
    void Vec(StateKind name, const FixVector3& v) {
        Begin(name);
        Fix("x", v.x);
        Fix("y", v.y);
        Fix("z", v.z);
        End();
    }
};
