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
    static constexpr uint64_t OffsetBasis = StateHashStep::OffsetBasis;
    static constexpr uint64_t Prime = StateHashStep::Prime;

    StateHash() : BattleStateWriter(Form::Hash, OffsetBasis) {}
    uint64_t Value() const { return Chain(); }
};

// A quick 64-bit digest of the same values (one multiply a value where the hash takes nine),
// for comparing two runs frame by frame within one process: equal states give equal digests,
// and a changed value changes it as surely as it changes the hash. Not the state hash: it is not
// saved or compared across builds.
class StateDigest final : public BattleStateWriter {
public:
    StateDigest() : BattleStateWriter(Form::Digest, 0x84222325CBF29CE4ull) {}
    uint64_t Value() const { return Chain(); }
};

class StateDump final : public BattleStateWriter {
public:
    // One line per field, "Battle.Towers[0].Pos.x = 1.5 (6144)".
    const std::string& Text() const { return m_text; }

private:
    void OnBegin(StateKind kind) override;
    void OnBeginElement(StateKind kind, size_t index) override;
    void OnEnd() override;
    void OnInt(std::string_view name, int64_t value) override;
    void OnFix(std::string_view name, Fix64 value) override;
    void OnText(std::string_view name, std::string_view value) override;
    void Line(std::string_view name, const std::string& value);

    std::string m_text;
    std::vector<std::string> m_path;
};

// The first line where two dumps differ, as "line <n>:\n- <a's line>\n+ <b's line>\n"; empty when
// they are equal.
std::string FirstDifference(const std::string& a, const std::string& b);
