#include "battle/sim/battle/StateHash.h"

#include <array>

#include "base/Format.h"

namespace {

constexpr uint64_t kPrime = StateHash::Prime;

// kPow[k] = Prime^k: k zero bytes only multiply the hash by the prime.
constexpr std::array<uint64_t, 9> kPow = [] {
    std::array<uint64_t, 9> p{};
    p[0] = 1;
    for (size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * kPrime;
    return p;
}();

// A byte reaches only the hash's low byte before the multiply, so k bytes of 0xFF (the top of a
// negative number) turn h into h * Prime^k plus a term that depends on h's low byte alone:
// kOnes[k][low byte] is that term.
constexpr std::array<std::array<uint64_t, 256>, 9> kOnes = [] {
    std::array<std::array<uint64_t, 256>, 9> t{};
    for (size_t k = 1; k < t.size(); ++k) {
        for (uint64_t lo = 0; lo < 256; ++lo) {
            uint64_t h = lo;
            for (size_t i = 0; i < k; ++i) h = (h ^ 0xFFu) * kPrime;
            t[k][lo] = h - lo * kPow[k];
        }
    }
    return t;
}();

}  // namespace

// The eight little-endian bytes of v, hashed one by one as FNV-1a does; most values are small or
// small negatives, so the run of 0x00 or 0xFF bytes at the top is done in one step with the same
// result.
[[gnu::always_inline]] inline void StateHash::Word(uint64_t v) {
    if (static_cast<int64_t>(v) >= 0) {
        size_t n = 0;
        for (; v != 0; v >>= 8, ++n) Byte(static_cast<uint8_t>(v));
        m_hash *= kPow[8 - n];
        return;
    }
    size_t n = 0;
    for (; v != ~uint64_t{0}; v = (v >> 8) | (uint64_t{0xFF} << 56), ++n) Byte(static_cast<uint8_t>(v));
    const size_t k = 8 - n;
    m_hash = m_hash * kPow[k] + kOnes[k][m_hash & 0xFF];
}

void StateHash::Chars(std::string_view text) {
    Word(text.size());
    for (char c : text) Byte(static_cast<uint8_t>(c));
}

// A group's kind is hashed so that the same values under another kind (a tower's fields read as a
// monster's) give another hash; its length first, so that kinds cannot run into the next value.
void StateHash::Begin(StateKind kind) {
    if (const StateKindHash* k = kind.Hash()) {
        m_hash = m_hash * k->power + k->terms[m_hash & 0xFF];
        return;
    }
    Byte(StateKindHash::GroupTag);
    Chars(kind.Name());
}

// An element is a group of its kind; its index follows from the order.
void StateHash::BeginElement(StateKind kind, size_t) { Begin(kind); }

void StateHash::End() { Byte(0x02); }

void StateHash::Int(std::string_view, int64_t value) {
    Byte(0x03);
    Word(static_cast<uint64_t>(value));
}

void StateHash::Fix(std::string_view, Fix64 value) {
    Byte(0x04);
    Word(static_cast<uint64_t>(value.RawValue()));
}

void StateHash::IntAt(size_t, int64_t value) {
    Byte(0x03);
    Word(static_cast<uint64_t>(value));
}

void StateHash::FixAt(size_t, Fix64 value) {
    Byte(0x04);
    Word(static_cast<uint64_t>(value.RawValue()));
}

void StateHash::Text(std::string_view, std::string_view value) {
    Byte(0x05);
    Chars(value);
}

void StateDump::Begin(StateKind kind) { m_path.emplace_back(kind.Name()); }

void StateDump::BeginElement(StateKind, size_t index) { m_path.push_back(Index(index)); }

void StateDump::End() {
    if (!m_path.empty()) m_path.pop_back();
}

void StateDump::Line(std::string_view name, const std::string& value) {
    // An index follows its list's name directly: "Monsters[3]", "TimeToAppear[0]".
    bool first = true;
    const auto part = [&](std::string_view p) {
        if (!first && (p.empty() || p.front() != '[')) m_text += '.';
        m_text += p;
        first = false;
    };
    for (const std::string& p : m_path) part(p);
    part(name);
    m_text += " = ";
    m_text += value;
    m_text += '\n';
}

void StateDump::Int(std::string_view name, int64_t value) { Line(name, std::to_string(value)); }

void StateDump::Text(std::string_view name, std::string_view value) { Line(name, "\"" + std::string(value) + "\""); }

void StateDump::Fix(std::string_view name, Fix64 value) {
    Line(name, base::Format("{0} ({1})", static_cast<double>(value.RawValue()) / 4096.0, value.RawValue()));
}

std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t pa = 0, pb = 0;
    int32_t line = 1;
    while (pa < a.size() || pb < b.size()) {
        const size_t ea = a.find('\n', pa);
        const size_t eb = b.find('\n', pb);
        const std::string la = pa < a.size() ? a.substr(pa, ea == std::string::npos ? std::string::npos : ea - pa) : "";
        const std::string lb = pb < b.size() ? b.substr(pb, eb == std::string::npos ? std::string::npos : eb - pb) : "";
        if (la != lb) return base::Format("line {0}:\n- {1}\n+ {2}\n", line, la, lb);
        pa = ea == std::string::npos ? a.size() : ea + 1;
        pb = eb == std::string::npos ? b.size() : eb + 1;
        ++line;
    }
    return {};
}
