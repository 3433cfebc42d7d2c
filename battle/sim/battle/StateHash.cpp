#include "battle/sim/battle/StateHash.h"

#include "base/Format.h"

void StateHash::Word(uint64_t v) {
    for (int32_t i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
}

// A group's kind is hashed so that the same values under another kind (a tower's fields read as a
// monster's) give another hash; its length first, so that kinds cannot run into the next value.
void StateHash::Begin(std::string_view kind) {
    Byte(0x01);
    Word(kind.size());
    for (char c : kind) Byte(static_cast<uint8_t>(c));
}

// An element is a group of its kind; its index follows from the order.
void StateHash::BeginElement(std::string_view kind, size_t) { Begin(kind); }

void StateHash::End() { Byte(0x02); }

void StateHash::Int(std::string_view, int64_t value) {
    Byte(0x03);
    Word(static_cast<uint64_t>(value));
}

void StateHash::Fix(std::string_view, Fix64 value) {
    Byte(0x04);
    Word(static_cast<uint64_t>(value.RawValue()));
}

void StateHash::Text(std::string_view, std::string_view value) {
    Byte(0x05);
    Word(value.size());
    for (char c : value) Byte(static_cast<uint8_t>(c));
}

void StateDump::Begin(std::string_view kind) { m_path.emplace_back(kind); }

void StateDump::BeginElement(std::string_view, size_t index) { m_path.push_back(Index(index)); }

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
