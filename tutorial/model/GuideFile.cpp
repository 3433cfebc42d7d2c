/*
 * Turns JSON text into guide records and back. Reading parses the trimmed text while a callback
 * follows the parser's position, then walks the parsed value with record readers that extend a
 * member path as they descend. The first mismatch throws a Fault, which the public function turns
 * into a failed result. Writing builds an order-keeping JSON value and checks each text first, so
 * a failure can name its field. The comparison covers the same fields, so a field added to the
 * format has to be added to reading, writing and comparing alike.
 */
#include "tutorial/model/GuideFile.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/TextEscape.h"

namespace tutorial {
namespace {

using nlohmann::json;

// A fault of the file, with the member it is in.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The top object has the empty place, so its keys get no leading dot: "guides", then with Item
// "guides[3]", then "guides[3].id".
std::string Member(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }
std::string Item(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

int32_t IntOf(const json& v, const std::string& where) {
    // Holds for signed and unsigned integers; 1.0 is parsed as a floating number and refused.
    if (!v.is_number_integer()) throw Fault(where + ": not an integer");
    // The parser stores a number without a minus sign as unsigned, so it is compared as uint64_t:
    // 18446744073709551615 read as int64_t would turn into -1 and pass.
    const bool fits = v.is_number_unsigned()
                          ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) throw Fault(where + ": " + v.dump() + " is outside 32 bits");
    return static_cast<int32_t>(v.get<int64_t>());
}

std::string TextOf(const json& v, const std::string& where) {
    if (!v.is_string()) throw Fault(where + ": not a text");
    return v.get<std::string>();
}

// The members of one record; a member that is absent leaves the field as constructed.
class Record {
public:
    Record(const json& j, std::string where) : m_j(j), m_where(std::move(where)) {
        // The message reads m_where because the parameter has already been moved from.
        if (!j.is_object()) throw Fault((m_where.empty() ? std::string("the file") : m_where) + ": not an object");
    }
    void Int(const char* key, int32_t& field) const {
        if (const json* v = Find(key)) field = IntOf(*v, Member(m_where, key));
    }
    void Text(const char* key, std::string& field) const {
        if (const json* v = Find(key)) field = TextOf(*v, Member(m_where, key));
    }
    // Each item of the list member read by `item` (with its place in the file).
    template <class ReadItem>
    void List(const char* key, ReadItem&& item) const {
        const json* v = Find(key);
        if (!v) return;
        const std::string where = Member(m_where, key);
        if (!v->is_array()) throw Fault(where + ": not a list");
        for (size_t i = 0; i < v->size(); ++i) item((*v)[i], Item(where, i));
    }
    // An absent key returns before the clear, so the constructed content stays; a list that is
    // present replaces it, even when empty.
    void Ints(const char* key, std::vector<int32_t>& field) const {
        if (!Find(key)) return;
        field.clear();
        List(key, [&](const json& v, const std::string& where) { field.push_back(IntOf(v, where)); });
    }
    void Texts(const char* key, std::vector<std::string>& field) const {
        if (!Find(key)) return;
        field.clear();
        List(key, [&](const json& v, const std::string& where) { field.push_back(TextOf(v, where)); });
    }

private:
    // A JSON null counts as present, so "id": null is refused as not an integer instead of keeping
    // the default.
    const json* Find(const char* key) const {
        auto it = m_j.find(key);
        return it == m_j.end() ? nullptr : &*it;
    }
    // Held by reference: the parsed value has to outlive the Record, as j in ReadGuideFile does
    // for the whole walk.
    const json& m_j;
    std::string m_where;
};

GuideModel ReadGuide(const json& j, const std::string& where) {
    const Record r(j, where);
    GuideModel g;
    r.Int("id", g.id);
    r.Ints("triggers", g.triggers);
    r.Texts("triggers_p", g.triggers_p);
    r.Int("skip", g.skip);
    r.Text("skip_p", g.skip_p);
    // `at` already holds the step's place, such as "guides[3].steps[7]", so a fault in a step's
    // field names the full path.
    r.List("steps", [&](const json& v, const std::string& at) {
        const Record s(v, at);
        GuideEvent step;
        s.Int("s", step.s);
        s.Int("t", step.t);
        s.Text("p", step.p);
        g.steps.push_back(std::move(step));
    });
    return g;
}

// The result is a view into the caller's buffer. For " {} " the first kept position is 1 and the
// last 2, so 2 characters remain; a text of blanks alone gives an empty view, which the parser
// refuses.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A text JSON can hold (valid UTF-8), else a fault naming its field.
const std::string& Checked(const std::string& text, const std::string& where) {
    // Constructing a json value does not check the encoding, serialising it does; the text is
    // therefore dumped once for its exception alone.
    try {
        (void)json(text).dump();
    } catch (const json::exception&) {
        throw Fault(where + ": not UTF-8 text: " + base::QuoteText(text));
    }
    // This is the caller's own string, not a copy, so it is valid only as long as the argument.
    return text;
}

// Where the parser is, so that a fault it raises (a number too large for any number type has no
// line and column of its own) names the member: one frame per open object or list, holding the
// member's key or the item's index being read.
class ParsePlace {
public:
    // Observes the parse without filtering it: returning false would make the parser discard the
    // value.
    bool operator()(int, json::parse_event_t event, const json& parsed) {
        using E = json::parse_event_t;
        switch (event) {
            case E::object_start: m_frames.push_back({false, 0, {}}); break;
            case E::array_start: m_frames.push_back({true, 0, {}}); break;
            case E::key:
                // The key stays in the frame until the next one replaces it, so it still names the
                // member when its value raises the fault.
                if (!m_frames.empty()) m_frames.back().key = parsed.get<std::string>();
                break;
            case E::object_end:
            case E::array_end:
                if (!m_frames.empty()) m_frames.pop_back();
                // A closed object or list raises no value event, yet it was one item of its
                // parent. The parent's index moves on here, after the pop: once the first guide
                // closes, the place goes from "guides[0]" to "guides[1]".
                Next();
                break;
            case E::value: Next(); break;
        }
        return true;
    }
    // Joins the frames from the outermost in: key "guides", index 2, key "id" give "guides[2].id".
    // Outside any open object or list it is empty.
    std::string Where() const {
        std::string out;
        for (const Frame& f : m_frames) out = f.list ? Item(out, f.index) : Member(out, f.key.c_str());
        return out;
    }

private:
    struct Frame {
        bool list;
        size_t index;
        std::string key;
    };
    // Only a list counts its items; in an object the next key event sets the place.
    void Next() {
        if (!m_frames.empty() && m_frames.back().list) ++m_frames.back().index;
    }
    std::vector<Frame> m_frames;
};

}  // namespace

base::Result<GuideConfig> ReadGuideFile(std::string_view text) {
    json j;
    ParsePlace place;
    try {
        // The parser takes its callback by value, so without std::ref the frames would gather in a
        // copy and place.Where() would be empty after a fault.
        j = json::parse(Trimmed(text), std::ref(place));
    } catch (const json::exception& e) {
        // A syntax error, or a number too large for any number type.
        std::string why = e.what();
        // Cuts the library's tag off the front: "[json.exception.parse_error.101] parse error"
        // becomes "parse error". A message without that prefix is kept whole.
        if (const size_t tag = why.find("] "); why.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
            why.erase(0, tag + 2);
        // The exception ended the parse with its frames still open, so they show the member being
        // read.
        const std::string where = place.Where();
        return base::Result<GuideConfig>::Fail(
            base::EscapeText((where.empty() ? "" : where + ": ") + "not JSON: " + why));
    }
    try {
        const Record r(j, "");
        GuideConfig config;
        r.Texts("names", *config.names);
        r.List("guides", [&](const json& v, const std::string& where) {
            config.guides.push_back(ReadGuide(v, where));
            // The guides share the config's list, against which the keys in their steps are read.
            config.guides.back().names = config.names;
        });
        r.List("unlockings", [&](const json& v, const std::string& where) {
            const Record u(v, where);
            GuideUnlocking unlocking;
            u.Int("unlock_t", unlocking.unlock_t);
            u.Int("unlock_p", unlocking.unlock_p);
            u.Text("b_unlock", unlocking.b_unlock);
            u.Text("b_lock", unlocking.b_lock);
            u.Text("tips", unlocking.tips);
            config.unlockings.push_back(std::move(unlocking));
        });
        r.List("tipings", [&](const json& v, const std::string& where) {
            const Record t(v, where);
            GuideTiping tip;
            t.Int("tips_t", tip.tips_t);
            t.Text("tips_p", tip.tips_p);
            config.tipings.push_back(std::move(tip));
        });
        return config;
    } catch (const Fault& f) {
        // A Fault from any depth ends here and the half-filled config is dropped, so the caller
        // gets the whole content or a failure.
        return base::Result<GuideConfig>::Fail(base::EscapeText(f.what()));
    }
}

base::Result<std::string> WriteGuideFile(const GuideConfig& config) {
    using ordered = nlohmann::ordered_json;
    try {
        // An ordered value keeps its keys as inserted, where a plain json object would sort them;
        // the lists below thus set the key order of the text.
        ordered guides = ordered::array();
        for (size_t i = 0; i < config.guides.size(); ++i) {
            const GuideModel& g = config.guides[i];
            const std::string where = Item("guides", i);
            ordered triggersP = ordered::array();
            // The texts are added one by one, not as a whole vector, so that a fault can name the
            // item, such as "guides[0].triggers_p[2]".
            for (size_t k = 0; k < g.triggers_p.size(); ++k)
                triggersP.push_back(Checked(g.triggers_p[k], Item(where + ".triggers_p", k)));
            ordered steps = ordered::array();
            for (size_t k = 0; k < g.steps.size(); ++k) {
                const GuideEvent& s = g.steps[k];
                steps.push_back({{"s", s.s}, {"t", s.t}, {"p", Checked(s.p, Item(where + ".steps", k) + ".p")}});
            }
            guides.push_back({{"id", g.id},
                              {"triggers", g.triggers},
                              {"triggers_p", std::move(triggersP)},
                              {"skip", g.skip},
                              {"skip_p", Checked(g.skip_p, where + ".skip_p")},
                              {"steps", std::move(steps)}});
        }
        ordered names = ordered::array();
        // A missing names list is written as an empty one, which SameFileContent treats as equal.
        if (config.names)
            for (size_t i = 0; i < config.names->size(); ++i)
                names.push_back(Checked((*config.names)[i], Item("names", i)));
        ordered unlockings = ordered::array();
        for (size_t i = 0; i < config.unlockings.size(); ++i) {
            const GuideUnlocking& u = config.unlockings[i];
            const std::string where = Item("unlockings", i);
            unlockings.push_back({{"unlock_t", u.unlock_t},
                                  {"unlock_p", u.unlock_p},
                                  {"b_unlock", Checked(u.b_unlock, where + ".b_unlock")},
                                  {"b_lock", Checked(u.b_lock, where + ".b_lock")},
                                  {"tips", Checked(u.tips, where + ".tips")}});
        }
        ordered tipings = ordered::array();
        for (size_t i = 0; i < config.tipings.size(); ++i) {
            const GuideTiping& t = config.tipings[i];
            tipings.push_back({{"tips_t", t.tips_t}, {"tips_p", Checked(t.tips_p, Item("tipings", i) + ".tips_p")}});
        }
        ordered file = {{"guides", std::move(guides)},
                        {"names", std::move(names)},
                        {"unlockings", std::move(unlockings)},
                        {"tipings", std::move(tipings)}};
        // Each text has passed Checked by now, so the dump meets no invalid UTF-8, whose json
        // exception the handler below would not catch. Without an indent argument the text is one
        // line.
        return file.dump();
    } catch (const Fault& f) {
        return base::Result<std::string>::Fail(base::EscapeText(f.what()));
    }
}

bool SameFileContent(const GuideConfig& a, const GuideConfig& b) {
    // Stands in for a null names pointer, so null and an empty list compare equal; it has to live
    // as long as the references below.
    const std::vector<std::string> none;
    const auto& namesA = a.names ? *a.names : none;
    const auto& namesB = b.names ? *b.names : none;
    if (namesA != namesB || a.unlockings != b.unlockings || a.tipings != b.tipings) return false;
    if (a.guides.size() != b.guides.size()) return false;
    for (size_t i = 0; i < a.guides.size(); ++i) {
        const GuideModel& x = a.guides[i];
        const GuideModel& y = b.guides[i];
        // Guides are compared by field because a GuideModel also carries members the file leaves
        // out, step_id and split_char among them. The order of triggers and steps counts.
        if (x.id != y.id || x.triggers != y.triggers || x.triggers_p != y.triggers_p || x.skip != y.skip ||
            x.skip_p != y.skip_p || x.steps != y.steps)
            return false;
    }
    return true;
}

}  // namespace tutorial
