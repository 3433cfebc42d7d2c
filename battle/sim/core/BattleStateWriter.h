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
//   w.BeginList("Monsters"_kind, monsters.size());        // Battle.Monsters.Count = 2
//   w.BeginElement("Monster"_kind, 1);                    // Battle.Monsters[1].ID = 7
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

// What the state hash does with a group's kind: FNV-1a over the group's tag, the kind's length
// as eight bytes and its characters. A byte reaches only the hash's low byte before the multiply,
// so over that fixed run of bytes the hash h becomes h * Prime^length plus a term that depends on
// h's low byte alone: Terms holds it for each of the 256 low bytes.
struct StateKindHash {
    static constexpr uint64_t Prime = 1099511628211ull;
    static constexpr uint8_t GroupTag = 0x01;

    uint64_t power = 1;
    uint64_t terms[256] = {};

    static constexpr StateKindHash Of(std::string_view text) {
        uint8_t bytes[9] = {GroupTag};
        for (size_t i = 0; i < 8; ++i)
            bytes[1 + i] = static_cast<uint8_t>(static_cast<uint64_t>(text.size()) >> (8 * i));
        StateKindHash k;
        for (size_t i = 0; i < 9 + text.size(); ++i) k.power *= Prime;
        for (uint64_t lo = 0; lo < 256; ++lo) {
            uint64_t h = lo;
            for (uint8_t b : bytes) h = (h ^ b) * Prime;
            for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * Prime;
            k.terms[lo] = h - lo * k.power;
        }
        return k;
    }
};

// A kind's text as a template argument: "Monster"_kind.
template <size_t N>
struct StateKindText {
    char text[N] = {};
    consteval StateKindText(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    constexpr std::string_view View() const { return std::string_view(text, N - 1); }
};

template <StateKindText T>
inline constexpr StateKindHash kStateKindHash = StateKindHash::Of(T.View());

// The kind of a group, with what the writers take from it worked out once: at compile time for a
// literal ("Monster"_kind also brings the hash's terms; a plain "Monster" the digest's only), at
// the call for a name known only at run time.
class StateKind {
public:
    template <size_t N>
    consteval StateKind(const char (&text)[N]) : StateKind(std::string_view(text, N - 1)) {}
    constexpr StateKind(std::string_view text, const StateKindHash* hash = nullptr)
        : m_name(text), m_chars(Chars(text)), m_hash(hash) {}

    constexpr std::string_view Name() const { return m_name; }
    // A kind reads as its name (a unit's or a bullet's kind name).
    constexpr operator std::string_view() const { return m_name; }
    // What the quick digest takes for the kind.
    constexpr uint64_t CharsDigest() const { return m_chars; }
    // The state hash's step over the kind; none for a kind known only at run time.
    constexpr const StateKindHash* Hash() const { return m_hash; }

    static constexpr uint64_t Chars(std::string_view text) {
        uint64_t h = text.size();
        for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
        return h;
    }

private:
    std::string_view m_name;
    uint64_t m_chars;
    const StateKindHash* m_hash;
};

template <StateKindText T>
consteval StateKind operator""_kind() {
    return StateKind(T.View(), &kStateKindHash<T>);
}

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
