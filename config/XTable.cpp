/*
 * Keeps named values in a bag whose values may be further bags, and reads and prints such bags as
 * text. The typed getters share one lookup that follows a name and then further keys through the
 * nested bags. A missing step comes back as null, which they turn into zero, false or empty text.
 * Nested bags are held by shared pointer, so a write along a path shows in each value that holds
 * the same bag.
 */
#include "config/XTable.h"

#include "base/TextSplit.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "base/AsciiCase.h"
#include "base/Format.h"
#include "base/IntParse.h"
#include "base/XMath.h"

namespace {

constexpr const char* kSyntax = "Error syntax in XTable.";
constexpr const char* kBadNumber = "Input string was not in a correct format.";

}  // namespace

// Null stands for a value of another kind as well as for an empty table pointer; the path walks in
// Find and Set stop at both.
std::shared_ptr<XTable> XValue::Table() const {
    const auto* t = std::get_if<std::shared_ptr<XTable>>(&m_value);
    return t ? *t : nullptr;
}

std::string XValue::ToText() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The branches are chosen at compile time. A kind added to the variant without a
            // branch of its own lands in the last one and must have a `text` member to compile.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<T, bool>) {
                return base::ToText(v);
            } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return base::ToText(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<XTable>>) {
                return v ? v->ToString() : "";
            } else {
                return v.text;
            }
        },
        m_value);
}

std::vector<std::string> XTable::Keys() const {
    std::vector<std::string> out;
    out.reserve(mNodes.size());
    for (const auto& [k, v] : mNodes) out.push_back(k);
    return out;
}

// Walks the map in the same order as Keys, so with no change in between the i-th value belongs to
// the i-th key. Nested bags in the copies are still the shared ones.
std::vector<XValue> XTable::Values() const {
    std::vector<XValue> out;
    out.reserve(mNodes.size());
    for (const auto& [k, v] : mNodes) out.push_back(v);
    return out;
}

const XValue* XTable::Find(std::string_view name, Names names) const {
    auto it = mNodes.find(std::string(name));
    if (it == mNodes.end()) return nullptr;
    const XValue* v = &it->second;
    for (std::string_view key : names) {
        // Find("a", {"b", "c"}) looks up a here, b in a's bag and c in b's. `inner` is released
        // after each turn, but the value it came from still holds the bag, so `v` stays valid. The
        // result must not be kept across changes to the bags.
        std::shared_ptr<XTable> inner = v->Table();
        if (!inner) return nullptr;
        auto next = inner->mNodes.find(std::string(key));
        if (next == inner->mNodes.end()) return nullptr;
        v = &next->second;
    }
    return v;
}

XValue XTable::Node(std::string_view name, Names names) const {
    const XValue* v = Find(name, names);
    return v ? *v : XValue();
}

void XTable::Set(std::string_view name, XValue value) { mNodes.insert_or_assign(std::string(name), std::move(value)); }

void XTable::Set(std::string_view name, Names names, XValue value) {
    if (names.size() == 0) {
        Set(name, std::move(value));
        return;
    }
    // The bag that holds the last key: the path up to the one before it.
    XTable* holder = this;
    const XValue* step = nullptr;
    auto it = mNodes.find(std::string(name));
    // A step missing before the last key ends the call without storing anything; no bags are
    // created along the way.
    if (it == mNodes.end()) return;
    step = &it->second;
    size_t i = 0;
    for (std::string_view key : names) {
        std::shared_ptr<XTable> inner = step->Table();
        if (!inner) return;
        holder = inner.get();
        // The last key is written and not looked up, so it may be new to its bag.
        if (++i == names.size()) {
            holder->Set(key, std::move(value));
            return;
        }
        auto next = inner->mNodes.find(std::string(key));
        if (next == inner->mNodes.end()) return;
        step = &next->second;
    }
}

std::string XTable::String(std::string_view name, Names names) const {
    const XValue* v = Find(name, names);
    return v ? v->ToText() : std::string();
}

bool XTable::ParseInt32(std::string_view text, int32_t& out) {
    // Two kinds of failure: a malformed text returns false for the caller to handle, while a
    // number outside the int32_t range throws here.
    switch (base::ParseInt32(text, out)) {
        case base::IntParse::Ok: return true;
        case base::IntParse::OutOfRange:
            throw XTableValueError("Value was either too large or too small for an Int32.");
        case base::IntParse::BadFormat: break;
    }
    return false;
}

int32_t XTable::Int(std::string_view name, Names names) const {
    const XValue* v = Find(name, names);
    if (!v || v->IsNull()) return 0;
    int32_t out = 0;
    if (!ParseInt32(v->ToText(), out)) throw XTableValueError(kBadNumber);
    return out;
}

// Despite its name this has Int's int32_t range and Int's errors.
int32_t XTable::ULong(std::string_view name, Names names) const { return Int(name, names); }

float XTable::Float(std::string_view name, Names names) const {
    const XValue* v = Find(name, names);
    if (!v || v->IsNull()) return 0.0f;
    return XMath::ToFloat(v->ToText());
}

double XTable::Double(std::string_view name, Names names) const {
    const XValue* v = Find(name, names);
    if (!v || v->IsNull()) return 0.0;
    std::string text(base::TrimBlanks(v->ToText()));
    std::string_view s = text;
    // std::from_chars takes a leading minus but no plus, so the plus is removed first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    double out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    // Checked before the range, since from_chars reports where the number ended even when it does
    // not fit: "1e999x" is a format error, "1e999" a range error.
    if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size())
        throw XTableValueError(kBadNumber);
    if (ec == std::errc::result_out_of_range) {
        throw XTableValueError("Value was either too large or too small for a Double.");
    }
    return out;
}

bool XTable::Bool(std::string_view name, Names names) const {
    const XValue* v = Find(name, names);
    if (!v || v->IsNull()) return false;
    // A stored bool is returned directly. Other kinds go through their text, where only true and
    // false count, so a stored number 1 throws.
    if (const bool* b = v->As<bool>()) return *b;
    std::string text = v->ToText();
    std::string_view s = base::TrimBlanks(text);
    if (base::AsciiEqualIgnoringCase(s, "true")) return true;
    if (base::AsciiEqualIgnoringCase(s, "false")) return false;
    throw XTableValueError("String was not recognized as a valid Boolean.");
}

std::shared_ptr<XTable> XTable::ParseString(std::string_view text) {
    std::string_view s = base::TrimBlanks(text);
    auto out = std::make_shared<XTable>();
    if (s.empty()) return out;
    // The minimum of three characters means that "{}" is refused, while a blank text gave an empty
    // bag above.
    if (s.size() < 3 || s.front() != '{' || s.back() != '}') throw XTableFormatError(kSyntax);
    std::string_view inner = base::TrimBlanks(s.substr(1, s.size() - 2));
    for (std::string_view piece : base::SplitSkippingEmpty(inner, ';')) {
        std::vector<std::string_view> parts = base::SplitSkippingEmpty(piece, ':');
        // "{a:1; b:2}" gives a and b with the texts "1" and "2"; values stay texts until a getter
        // converts them. A second colon makes three parts and throws, so a nested bag cannot be
        // written this way.
        if (parts.size() != 2) throw XTableFormatError(kSyntax);
        std::string key(base::TrimBlanks(parts[0]));
        // Must come before Set, which would silently overwrite the earlier value. The key is
        // already trimmed, so "a" and " a " clash.
        if (out->Contains(key)) throw XTableFormatError("The key[" + key + "] has already defined in XTable.");
        out->Set(key, XValue(std::string(base::TrimBlanks(parts[1]))));
    }
    return out;
}

std::string XTable::ToString() const {
    // A bag may hold itself (values are shared, not copied); such a loop prints as {...}.
    thread_local std::vector<const XTable*> printing;
    for (const XTable* t : printing)
        if (t == this) return "{...}";
    printing.push_back(this);
    // The destructor also runs when an exception leaves the loop. Without it this bag would stay
    // on the list and print as {...} from then on in this thread.
    struct Pop {
        ~Pop() { printing.pop_back(); }
    } pop;
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : mNodes) {
        if (!first) out += ',';
        first = false;
        out += key;
        out += '=';
        // The quotes tell the text 'null' from a null value. The result, such as {a='1',b=null},
        // is not in the form that ParseString reads.
        if (const std::string* text = value.As<std::string>()) {
            out += '\'';
            out += *text;
            out += '\'';
        } else if (value.IsNull()) {
            out += "null";
        } else {
            out += value.ToText();
        }
    }
    out += '}';
    return out;
}
