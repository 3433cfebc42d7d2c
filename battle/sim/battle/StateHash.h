#pragma once
// The two writers of a battle side's synced state: a 64-bit FNV-1a hash over the values in
// writing order, and a readable dump with one "path = value" line per field, each list element
// named by its index ("Battle.Monsters[3].ID = 12").
//
//   StateHash hash;
//   battle.WriteSyncState(hash);
//   uint64_t h = hash.Value();
//
// The hash is defined byte by byte (little-endian 64-bit values), so it is the same on every
// build; it never uses std::hash.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/sim/core/BattleStateWriter.h"

class StateHash final : public BattleStateWriter {
public:
    static constexpr uint64_t OffsetBasis = 14695981039346656037ull;
    static constexpr uint64_t Prime = 1099511628211ull;

    void Begin(StateKind kind) override;
    void BeginElement(StateKind kind, size_t index) override;
    void End() override;
    void Int(std::string_view name, int64_t value) override;
    void Fix(std::string_view name, Fix64 value) override;
    void Text(std::string_view name, std::string_view value) override;
    void IntAt(size_t index, int64_t value) override;
    void FixAt(size_t index, Fix64 value) override;

    uint64_t Value() const { return m_hash; }

private:
    void Byte(uint8_t b) {
        m_hash ^= b;
        m_hash *= Prime;
    }
    void Word(uint64_t v);
    void Chars(std::string_view text);

    uint64_t m_hash = OffsetBasis;
};

// A quick 64-bit digest of the same values (one multiply a value where the hash takes nine),
// for comparing two runs frame by frame within one process: equal states give equal digests,
// and a changed value changes it as surely as it changes the hash. Not the state hash: it is not
// saved or compared across builds.
class StateDigest final : public BattleStateWriter {
public:
    void Begin(StateKind kind) override { Mix(0x01, kind.CharsDigest()); }
    void BeginElement(StateKind kind, size_t) override { Begin(kind); }
    void End() override { Mix(0x02, 0); }
    void Int(std::string_view, int64_t value) override { Mix(0x03, static_cast<uint64_t>(value)); }
    void Fix(std::string_view, Fix64 value) override { Mix(0x04, static_cast<uint64_t>(value.RawValue())); }
    void Text(std::string_view, std::string_view value) override { Mix(0x05, StateKind::Chars(value)); }
    void IntAt(size_t, int64_t value) override { Mix(0x03, static_cast<uint64_t>(value)); }
    void FixAt(size_t, Fix64 value) override { Mix(0x04, static_cast<uint64_t>(value.RawValue())); }

    uint64_t Value() const { return m_hash; }

private:
    // One multiply on the chain: the tag's part is a constant of each caller.
    void Mix(uint64_t tag, uint64_t value) {
        m_hash = ((m_hash ^ (value + tag * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull);
        m_hash ^= m_hash >> 31;
    }

    uint64_t m_hash = 0x84222325CBF29CE4ull;
};

class StateDump final : public BattleStateWriter {
public:
    void Begin(StateKind kind) override;
    void BeginElement(StateKind kind, size_t index) override;
    void End() override;
    void Int(std::string_view name, int64_t value) override;
    void Fix(std::string_view name, Fix64 value) override;
    void Text(std::string_view name, std::string_view value) override;

    // One line per field, "Battle.Towers[0].Pos.x = 1.5 (6144)".
    const std::string& Text() const { return m_text; }

private:
    void Line(std::string_view name, const std::string& value);

    std::string m_text;
    std::vector<std::string> m_path;
};

// The first line where two dumps differ, as "line <n>:\n- <a's line>\n+ <b's line>\n"; empty when
// they are equal.
std::string FirstDifference(const std::string& a, const std::string& b);
