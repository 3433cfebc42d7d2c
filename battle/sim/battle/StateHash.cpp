/*
 * Builds the readable dump of a synced state and finds where two dumps part. Begin and end calls
 * keep a stack of path names, and each value call turns that stack plus the field's own name into
 * one line of text. Begins and ends must pair up, or later lines carry the wrong path.
 */
#include "battle/sim/battle/StateHash.h"

#include "base/Format.h"

void StateDump::OnBegin(StateKind kind) { m_path.emplace_back(kind.Name()); }

void StateDump::OnBeginElement(StateKind, size_t index) { m_path.push_back(Index(index)); }

void StateDump::OnEnd() {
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

void StateDump::OnInt(std::string_view name, int64_t value) { Line(name, std::to_string(value)); }

void StateDump::OnText(std::string_view name, std::string_view value) { Line(name, "\"" + std::string(value) + "\""); }

void StateDump::OnFix(std::string_view name, Fix64 value) {
    // The raw value tells apart numbers whose decimal text might look alike.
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
