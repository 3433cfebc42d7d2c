/*
 * Turns the text of guide sources into one flat list of GuideCall records, or into the first error
 * with its file and line number. ParseGuides cuts each source into lines, drops comments and feeds
 * Parser::Line, which reads the leading word or step number and hands the line to a handler. The
 * handlers read literals through LineReader, turn names into enumeration or panel numbers, check
 * the values against the tutorial kind tables and append calls to the last opened guide block.
 * Order matters: a guide line opens a block, its triggers and skip come before its steps, and
 * Calls joins the blocks after the last source.
 */
#include "tools/guidegen/GuideSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "core/ui/UIPanelList.h"
#include "tutorial/model/GuideEnums.h"
#include "tutorial/model/GuideKinds.h"

namespace guidegen {
namespace {

using tutorial::GuideArgs;
using tutorial::GuideArgType;
using tutorial::GuideSubKinds;

// These two boxes are the animation targets a folded step range plays: the left one around a Say,
// the right one around a Say2.
constexpr std::string_view kLeftBox = "UIRoot/Guide/Dialogue_Left";
constexpr std::string_view kRightBox = "UIRoot/Guide/Dialogue_right";

struct PanelName {
    std::string_view name;
    int32_t value;
};
// Both macros keep just the name and the number, so entries of either form in CLIENT_PANEL_LIST
// can be named in a guide. The # operator takes the name exactly as it is spelled in the list, and
// sources must match that spelling, case included.
#define GUIDEGEN_PANEL(Name, value, root, Controller, Args) {#Name, value},
#define GUIDEGEN_LATER(Name, value) {#Name, value},
constexpr PanelName kPanels[] = {CLIENT_PANEL_LIST(GUIDEGEN_PANEL, GUIDEGEN_LATER)};
#undef GUIDEGEN_PANEL
#undef GUIDEGEN_LATER

// Scans the enumeration's name table for an exact, case-sensitive match. An unknown name gives
// nullopt, which callers turn into an error that quotes the name.
template <base::NamedEnum E>
std::optional<int32_t> EnumNumber(std::string_view name) {
    for (const auto& e : base::EnumTable<E>::kEntries)
        if (e.name == name) return static_cast<int32_t>(e.value);
    return std::nullopt;
}

// The list decides which enumeration a sub-kind name is looked up in, so a name that belongs to
// another list is unknown here. None has no names and gives nullopt.
std::optional<int32_t> SubKindNumber(GuideSubKinds list, std::string_view name) {
    switch (list) {
        case GuideSubKinds::Wait: return EnumNumber<GuideWaitType>(name);
        case GuideSubKinds::Start: return EnumNumber<GuideStartType>(name);
        case GuideSubKinds::While: return EnumNumber<GuideWhileStarType>(name);
        case GuideSubKinds::None: break;
    }
    return std::nullopt;
}

std::optional<int32_t> PanelNumber(std::string_view name) {
    for (const PanelName& p : kPanels)
        if (p.name == name) return p.value;
    return std::nullopt;
}

// A literal as read, before the kind says what a name stands for.
struct Literal {
    // Stays 0 when the literal is a name, so a caller that wants an integer must test that name is
    // empty first; otherwise a bare word would pass for the number 0.
    GuideValue value{0};
    std::string name;  // an enumeration name; value unused
};

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads the literals of one line, left to right.
class LineReader {
public:
    // Keeps a view, not a copy: the text must outlive the reader. The strings and literals it
    // returns own their characters.
    explicit LineReader(std::string_view text) : m_text(text) {}

    void SkipBlanks() {
        while (m_at < m_text.size() && IsBlank(m_text[m_at])) ++m_at;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_at >= m_text.size();
    }
    // Consumes the character only if it comes next after blanks, which makes it a test for
    // optional punctuation. On false the blanks are still skipped, so a Rest() in an error message
    // starts at the offending character.
    bool Take(char c) {
        SkipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    std::string Rest() const { return std::string(m_text.substr(m_at)); }

    // Returns nullopt without consuming anything but blanks when no name starts here. Parser::Line
    // depends on that: it tries a word first and then lets Step read the same text as a number. A
    // returned word is never empty.
    std::optional<std::string> Word() {
        SkipBlanks();
        if (m_at >= m_text.size() || !IsNameStart(m_text[m_at])) return std::nullopt;
        const size_t start = m_at;
        while (m_at < m_text.size() && IsNameChar(m_text[m_at])) ++m_at;
        return std::string(m_text.substr(start, m_at - start));
    }

    // One literal; the error says what is malformed.
    base::Result<Literal> Value() {
        SkipBlanks();
        if (m_at >= m_text.size()) return base::Result<Literal>::Fail("a value is missing");
        const char c = m_text[m_at];
        // The first character alone picks the form: a quote, a parenthesis, a minus sign or digit,
        // or a letter or underscore.
        if (c == '"') return Quoted();
        if (c == '(') return Vector();
        if (c == '-' || (c >= '0' && c <= '9')) {
            return Number();
        }
        if (IsNameStart(c)) {
            std::string word = *Word();
            Literal l;
            // These two words are booleans, so they never reach the panel lookup. Any other word
            // is kept as a name, because its meaning depends on the position it lands on, which is
            // known only in TypedValues.
            if (word == "true" || word == "false") {
                l.value = GuideValue(word == "true");
            } else {
                l.name = std::move(word);
            }
            return l;
        }
        return base::Result<Literal>::Fail("malformed value at \"" + Rest() + "\"");
    }

private:
    base::Result<Literal> Quoted() {
        // Steps over the opening quote that Value() has seen but not consumed.
        ++m_at;
        std::string text;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') {
                Literal l;
                l.value = GuideValue(std::move(text));
                return l;
            }
            if (c == '\\') {
                // A backslash as the last character leaves the loop and is reported as a missing
                // closing quote.
                if (m_at >= m_text.size()) break;
                const char e = m_text[m_at++];
                if (e != '"' && e != '\\')
                    return base::Result<Literal>::Fail(std::string("unknown escape \\") + e + " in a text");
                text += e;
                continue;
            }
            text += c;
        }
        return base::Result<Literal>::Fail("a text without its closing quote");
    }

    // A number: an integer, or a decimal when it has a point.
    base::Result<Literal> Number() {
        const size_t start = m_at;
        if (m_text[m_at] == '-') ++m_at;
        const size_t digits = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
        bool point = false;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            point = true;
            ++m_at;
            const size_t fraction = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            if (m_at == fraction) return base::Result<Literal>::Fail("malformed number");
        }
        // Rejects a lone minus sign and a number that runs into a letter, underscore or digit, so
        // 12abc and 1.5f are malformed instead of being split in two. A minus sign may follow
        // directly, which lets a step range such as 4-6 be read as 4, then the sign, then 6.
        if (m_at == digits || (m_at < m_text.size() && IsNameChar(m_text[m_at])))
            return base::Result<Literal>::Fail("malformed number");
        const std::string_view text = m_text.substr(start, m_at - start);
        if (point) {
            // The content's decimals are written as C++ double literals would be.
            double d = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
            // The whole text must be used, and the value must also fit a float: a decimal such as
            // 1 followed by forty zeros and .0 fits a double but becomes infinite as a float, and
            // is refused.
            if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(static_cast<float>(d)))
                return base::Result<Literal>::Fail("malformed number");
            Literal l;
            l.value = GuideValue(d);
            return l;
        }
        // from_chars reports overflow instead of wrapping: -2147483648 is accepted, 2147483648 is
        // out of range.
        int32_t i = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
        if (ec != std::errc() || end != text.data() + text.size())
            return base::Result<Literal>::Fail("the number " + std::string(text) + " is out of range");
        Literal l;
        l.value = GuideValue(i);
        return l;
    }

    base::Result<Literal> Vector() {
        ++m_at;
        std::vector<float> parts;
        while (true) {
            SkipBlanks();
            // Checked before Number(), which reads the current character without testing for the
            // end of the line. It also refuses an empty vector and a trailing comma, as in (1, ).
            if (m_at >= m_text.size() || !(m_text[m_at] == '-' || (m_text[m_at] >= '0' && m_text[m_at] <= '9')))
                return base::Result<Literal>::Fail("malformed vector");
            auto number = Number();
            if (!number) return base::Result<Literal>::Fail("malformed vector");
            // Number() yields either an integer or a decimal, so one of these two lines adds the
            // coordinate. Integers are widened, so (1, 2.5) gives a GuideVector2 of 1.0 and 2.5.
            if (const int32_t* i = number->value.get<int32_t>()) parts.push_back(static_cast<float>(*i));
            if (const float* f = number->value.get<float>()) parts.push_back(*f);
            if (Take(')')) break;
            if (!Take(',')) return base::Result<Literal>::Fail("malformed vector");
        }
        Literal l;
        if (parts.size() == 2) {
            l.value = GuideValue(GuideVector2{parts[0], parts[1]});
        } else if (parts.size() == 3) {
            l.value = GuideValue(GuideVector3{parts[0], parts[1], parts[2]});
        } else {
            return base::Result<Literal>::Fail("a vector has 2 or 3 coordinates, not " + std::to_string(parts.size()));
        }
        return l;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

// The literals after the kind, separated by commas.
base::Result<std::vector<Literal>> ReadValues(LineReader& line, bool leadingComma) {
    // An empty rest of the line is a valid empty list, even where a leading comma is asked for.
    // After a comma a value must follow, so "1," fails with a missing value.
    std::vector<Literal> values;
    if (line.AtEnd()) return values;
    if (leadingComma && !line.Take(','))
        return base::Result<std::vector<Literal>>::Fail("a comma is expected at \"" + line.Rest() + "\"");
    while (true) {
        auto value = line.Value();
        if (!value) return base::Result<std::vector<Literal>>::Fail(value.Error());
        values.push_back(std::move(*value));
        if (line.AtEnd()) return values;
        if (!line.Take(','))
            return base::Result<std::vector<Literal>>::Fail("a comma is expected at \"" + line.Rest() + "\"");
    }
}

// The position a value lands on, for the names it may hold.
const tutorial::GuideArg* PositionOf(const GuideArgs& args, size_t at) {
    // With a repeated table the last described position stands for all later ones: with a count of
    // 2, index 5 uses position 1. Without repetition an index past the count has no position.
    if (at < args.count) return &args.at[at];
    if (args.repeated && args.count > 0) return &args.at[args.count - 1];
    return nullptr;
}

// The values of the positions `args` describes from the literals, names resolved; checked for
// type and count against the kind's table. `first` values are already in `out`.
std::optional<std::string> TypedValues(const GuideArgs& args, std::vector<Literal> literals, size_t first,
                                       std::vector<GuideValue>& out) {
    // Index i counts from the start of args, while first is added for messages only, because a
    // sub-kind number already takes slot 0 of out. A bare name is accepted only at a Panel
    // position.
    for (size_t i = 0; i < literals.size(); ++i) {
        Literal& l = literals[i];
        if (l.name.empty()) {
            out.push_back(std::move(l.value));
            continue;
        }
        const tutorial::GuideArg* position = PositionOf(args, i);
        if (!position || position->type != GuideArgType::Panel)
            return "value " + std::to_string(first + i) + " is the name " + l.name + ", which no position here takes";
        auto panel = PanelNumber(l.name);
        if (!panel) return "unknown panel " + l.name;
        out.emplace_back(*panel);
    }
    // out.size() includes the values that were there before the call. For a sub-kind with one
    // argument and two literals, first is 1 and the message says that 2 values are read, 3 given.
    if (!args.repeated && literals.size() > args.count)
        return std::to_string(first + args.count) +
               (first + args.count == 1 ? " value is read, " : " values are read, ") + std::to_string(out.size()) +
               " given";
    return tutorial::CheckGuideValues(args, out, first);
}

struct GuideBlock {
    int32_t id = 0;
    std::vector<GuideCall> calls;  // its triggers, skip and steps, in file order
    // Number of the last step taken, not of lines: a folded range raises it by three, in step with
    // the three event calls it adds.
    int32_t steps = 0;
    bool skip = false;
};

class Parser {
public:
    // A guide block ends with its file.
    void BeginFile() { m_open = false; }

    base::Status Line(const std::string& file, size_t number, std::string_view text) {
        // Set before anything is parsed, since Fail() puts it in front of each message and Guide()
        // stores it as the place of definition.
        m_where = file + ":" + std::to_string(number) + ": ";
        LineReader line(text);
        if (line.AtEnd()) return {};
        auto word = line.Word();
        if (word && *word == "guide") return Guide(line);
        if (word && *word == "trigger") return Trigger(line);
        if (word && *word == "skip") return Skip(line);
        if (word) return Fail("unknown line \"" + *word + "\"");
        return Step(line);
    }

    base::Result<std::vector<GuideCall>> Calls() {
        // Output order follows the guide id, not the order of the sources. Guide() refuses
        // duplicate ids, so no two blocks compare equal and the result does not depend on how the
        // sort treats ties.
        std::sort(m_guides.begin(), m_guides.end(),
                  [](const GuideBlock& a, const GuideBlock& b) { return a.id < b.id; });
        std::vector<GuideCall> calls;
        for (GuideBlock& g : m_guides) {
            calls.push_back({GuideCall::Op::NewGuide, g.id, {}});
            // Moves the calls out of the blocks, so the parser's guides are spent afterwards and
            // this is to be called once, at the end.
            for (GuideCall& c : g.calls) calls.push_back(std::move(c));
        }
        return calls;
    }

private:
    base::Status Fail(const std::string& reason) const { return base::Status::Fail(m_where + reason); }

    base::Status Guide(LineReader& line) {
        auto values = ReadValues(line, false);
        if (!values) return Fail(values.Error());
        const int32_t* id =
            values->size() == 1 && values->front().name.empty() ? values->front().value.get<int32_t>() : nullptr;
        if (!id || *id <= 0) return Fail("a guide line holds one guide id, a positive integer");
        // The map covers all sources of the run, so an id used in two files is also refused. The
        // stored place is m_where without its final colon and blank.
        if (auto seen = m_seen.find(*id); seen != m_seen.end())
            return Fail("guide " + std::to_string(*id) + " is defined twice (first at " + seen->second + ")");
        m_seen.emplace(*id, m_where.substr(0, m_where.size() - 2));
        m_guides.push_back({*id, {}, 0, false});
        m_open = true;
        return {};
    }

    // Null until a guide line has been read in the current file, so steps at the top of a file
    // cannot join the last guide of the previous one. The pointer goes into m_guides and is valid
    // only until Guide() adds another block.
    GuideBlock* Current() { return m_open && !m_guides.empty() ? &m_guides.back() : nullptr; }

    base::Status Trigger(LineReader& line) {
        GuideBlock* g = Current();
        if (!g) return Fail("a trigger before the first guide line");
        if (g->steps > 0) return Fail("a trigger after the guide's steps");
        auto name = line.Word();
        if (!name) return Fail("a trigger kind is missing");
        auto kind = EnumNumber<GuideTrigger>(*name);
        if (!kind) return Fail("unknown trigger " + *name);
        auto values = ReadValues(line, false);
        if (!values) return Fail(values.Error());
        GuideCall call{GuideCall::Op::Trigger, *kind, {}};
        // The kind lookup is dereferenced directly, so a new GuideTrigger name needs its kind
        // entry too. The same holds for the skip and step kinds below.
        if (auto fault = TypedValues(tutorial::GuideTriggerKind(*kind)->args, std::move(*values), 0, call.values))
            return Fail("trigger " + *name + ": " + *fault);
        g->calls.push_back(std::move(call));
        return {};
    }

    base::Status Skip(LineReader& line) {
        GuideBlock* g = Current();
        if (!g) return Fail("a skip before the first guide line");
        // A guide may have many triggers but one skip; the two may come in either order as long as
        // both precede the steps.
        if (g->skip) return Fail("a second skip for guide " + std::to_string(g->id));
        if (g->steps > 0) return Fail("a skip after the guide's steps");
        auto name = line.Word();
        if (!name) return Fail("a skip kind is missing");
        auto kind = EnumNumber<GuideSkip>(*name);
        if (!kind) return Fail("unknown skip " + *name);
        auto values = ReadValues(line, false);
        if (!values) return Fail(values.Error());
        GuideCall call{GuideCall::Op::Skip, *kind, {}};
        if (auto fault = TypedValues(tutorial::GuideSkipKind(*kind)->args, std::move(*values), 0, call.values))
            return Fail("skip " + *name + ": " + *fault);
        g->skip = true;
        g->calls.push_back(std::move(call));
        return {};
    }

    base::Status Step(LineReader& line) {
        GuideBlock* g = Current();
        if (!g) return Fail("a step before the first guide line");
        auto first = line.Value();
        const int32_t* from = first && first->name.empty() ? first->value.get<int32_t>() : nullptr;
        if (!from) return Fail("a line starts with a step number, guide, trigger or skip");
        // Without a range the step covers just itself. A range whose ends are equal, such as 4-4,
        // is treated the same way.
        int32_t to = *from;
        if (line.Take('-')) {
            auto last = line.Value();
            const int32_t* end = last && last->name.empty() ? last->value.get<int32_t>() : nullptr;
            if (!end) return Fail("malformed step range");
            to = *end;
        }
        // Numbers are written out in the source yet must run without gaps from 1. After a range
        // 4-6 the next line has to start with 7.
        if (*from != g->steps + 1)
            return Fail("step " + std::to_string(*from) + " out of sequence: guide " + std::to_string(g->id) +
                        " expects step " + std::to_string(g->steps + 1));
        auto name = line.Word();
        if (!name) return Fail("a step kind is missing");
        auto kind = EnumNumber<GuideEventType>(*name);
        if (!kind) return Fail("unknown step kind " + *name);
        const bool fold = to != *from;
        if (fold) {
            if (to != *from + 2)
                return Fail("a step range spans three steps (" + std::to_string(*from) + "-" +
                            std::to_string(*from + 2) + ")");
            if (*kind != static_cast<int32_t>(GuideEventType::Say) &&
                *kind != static_cast<int32_t>(GuideEventType::Say2))
                return Fail("a step range shows a Say or Say2, not " + *name);
        }
        const tutorial::GuideKindSpec* spec = tutorial::GuideEventKind(*kind);
        GuideCall call{GuideCall::Op::Event, *kind, {}};
        const GuideArgs* args = &spec->args;
        size_t firstArg = 0;
        // For kinds with sub-kinds the first value is the sub-kind's number, and the sub-kind's
        // own table describes the rest. In the source a comma separates the sub-kind from its
        // values, while the values of a plain kind follow the kind directly.
        if (spec->sub != GuideSubKinds::None) {
            auto subName = line.Word();
            if (!subName) return Fail(*name + " needs its sub-kind first");
            auto sub = SubKindNumber(spec->sub, *subName);
            if (!sub) return Fail("unknown " + *name + " sub-kind " + *subName);
            call.values.emplace_back(*sub);
            args = &tutorial::GuideSubKind(spec->sub, *sub)->args;
            firstArg = 1;
        }
        auto values = ReadValues(line, spec->sub != GuideSubKinds::None);
        if (!values) return Fail(values.Error());
        if (auto fault = TypedValues(*args, std::move(*values), firstArg, call.values))
            return Fail(*name + ": " + *fault);
        // A range such as 4-6 Say becomes three events: step 4 plays "In" on the box, step 5 is
        // the Say itself, step 6 plays "Out". The two animation calls are built here without
        // passing through TypedValues, so a change to PlayAnim's arguments has to be made here as
        // well.
        if (fold) {
            const std::string box(*kind == static_cast<int32_t>(GuideEventType::Say) ? kLeftBox : kRightBox);
            const int32_t anim = static_cast<int32_t>(GuideEventType::PlayAnim);
            g->calls.push_back({GuideCall::Op::Event, anim, {GuideValue(box), GuideValue("In"), GuideValue("")}});
            g->calls.push_back(std::move(call));
            g->calls.push_back({GuideCall::Op::Event, anim, {GuideValue(box), GuideValue("Out"), GuideValue("")}});
        } else {
            g->calls.push_back(std::move(call));
        }
        g->steps = to;
        return {};
    }

    std::string m_where;
    std::vector<GuideBlock> m_guides;
    std::map<int32_t, std::string> m_seen;
    bool m_open = false;
};

// The line without its comment ('#' outside a text).
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Skips the escaped character, so that \" does not end the text. In "a \" # b" # note, the
        // first # is kept as text and the second starts the comment.
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

}  // namespace

base::Result<std::vector<GuideCall>> ParseGuides(const std::vector<GuideSource>& sources) {
    Parser parser;
    for (const GuideSource& source : sources) {
        std::string_view text = source.text;
        size_t number = 0;
        parser.BeginFile();
        while (!text.empty()) {
            ++number;
            const size_t end = text.find('\n');
            // With no newline left, end is npos and substr takes the whole rest, so a last line
            // without a line break is still read. A carriage return before the newline stays in
            // the line and counts as a blank.
            const std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            // The first faulty line ends the whole parse, and no partial list is returned.
            if (base::Status s = parser.Line(source.file, number, WithoutComment(line)); !s)
                return base::Result<std::vector<GuideCall>>::Fail(s.Error());
        }
    }
    return parser.Calls();
}

}  // namespace guidegen
