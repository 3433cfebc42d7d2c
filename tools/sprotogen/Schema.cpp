/*
 * Reads sproto schema text into one tree of types and checks that C++ classes can be generated
 * from it. Each file's text goes through Schema::Parse, where a tokenizer and a recursive-descent
 * Parser declare types and messages in the shared Schema, with field types kept as plain names.
 * Once all files are in, Resolve links those names to records, since a field may name a type from
 * a later file, and refuses what the generated code could not express. The include lists and the
 * definition order read those links, so they mean something only from then on. Every refusal is a
 * thrown SchemaError that starts with a place or file name.
 */
#include "Schema.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string_view>

namespace sprotogen {
namespace {

// Besides the C++ keywords this holds a few names the generated code needs for itself, such as std
// and sproto. CppFieldName looks a field name up here, and a hit gets an underscore instead of a
// refusal.
const std::set<std::string>& Keywords() {
    static const std::set<std::string> words = {
        "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
        "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
        "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
        "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
        "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
        "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
        "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
        "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
        "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
        "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
        "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
        "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
        "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
        "xor_eq",      "final",     "override",   "int64_t",   "uint8_t",  "std",          "sproto",
        "SprotoType"};
    return words;
}

// Members every record has; a field may not take their names.
const std::set<std::string>& Reserved() {
    static const std::set<std::string> words = {"encode",       "decode",     "ToString",     "max_field_count",
                                                "SetField",     "HasField",   "LowFieldBits", "Tag",
                                                "VisitFields",  "kFieldInfo", "EncodedSize",  "EncodeTo",
                                                "EncodeFields", "LogForm",    "Values",       "HoldsSecret"};
    return words;
}

// The tokenizer keeps dots and leading digits inside a word, so this is where "a.b", ".a" and "1a"
// are turned down as names.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// The text is never empty, so the parser may look at its first character unasked. The line serves
// error messages and pairs a field with a secret marker.
struct Token {
    std::string text;
    int line = 0;
};

// The secret marker: the word "@secret" in a comment on a field's line. Comments leave the text
// valid sproto for every other reader.
constexpr std::string_view kSecretMarker = "@secret";

// A hit counts only when no letter, digit or underscore follows it. In "@secrets @secret" the
// first hit is followed by "s", so the search goes on and the second, at the end of the comment,
// counts.
bool HasSecretMarker(std::string_view comment) {
    for (size_t at = comment.find(kSecretMarker); at != std::string_view::npos;
         at = comment.find(kSecretMarker, at + 1)) {
        size_t end = at + kSecretMarker.size();
        bool wordEnd =
            end == comment.size() || !(std::isalnum(static_cast<unsigned char>(comment[end])) || comment[end] == '_');
        if (wordEnd) return true;
    }
    return false;
}

// Splits the text into single punctuation marks and words. Dots belong to words, so ".Item" and
// "Hero.Item" are one token each and the parser tells a type declaration by its leading dot.
// Comments give no token; they leave a trace only as line numbers in secretLines.
std::vector<Token> Tokenize(const std::string& text, const std::string& file, std::set<int>& secretLines) {
    std::vector<Token> tokens;
    int line = 1;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            size_t start = i;
            while (i < text.size() && text[i] != '\n') ++i;
            // The scan stopped at the newline without taking it, so the line number is still the
            // comment's own; the next turn of the loop counts the newline.
            if (HasSecretMarker(std::string_view(text).substr(start, i - start))) secretLines.insert(line);
        } else if (c == '{' || c == '}' || c == ':' || c == '*' || c == '(' || c == ')') {
            tokens.push_back({std::string(1, c), line});
            ++i;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.') {
            size_t start = i;
            while (i < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '.')) {
                ++i;
            }
            tokens.push_back({text.substr(start, i - start), line});
        } else {
            throw SchemaError(file + ":" + std::to_string(line) + ": unexpected character '" + std::string(1, c) + "'");
        }
    }
    return tokens;
}

}  // namespace

// Recursive descent over the tokens of one file, with m_at as the only cursor. It writes straight
// into the shared Schema, so types declared before a refusal stay there, and a schema whose parse
// threw should be dropped.
class Parser {
public:
    Parser(Schema& schema, size_t file, const std::string& text, const std::string& name)
        : m_schema(schema), m_file(file), m_name(name), m_tokens(Tokenize(text, name, m_secretLines)) {}

    // Secret markers are applied after the whole file is read, because a comment leaves nothing in
    // the token stream to meet on the way. A marker must share the line of the field's name, which
    // is where ParseField records the field.
    void Run() {
        while (m_at < m_tokens.size()) {
            if (Peek().text[0] == '.') {
                ParseType(nullptr);
            } else {
                ParseMessage();
            }
        }
        // A marker that marks nothing would leave a secret in clear without a word.
        for (int line : m_secretLines) {
            auto fields = m_fieldsOnLine.find(line);
            if (fields == m_fieldsOnLine.end()) {
                throw SchemaError(m_name + ":" + std::to_string(line) + ": " + std::string(kSecretMarker) +
                                  " must stand on the line of the field it marks");
            }
            if (fields->second.size() > 1) {
                throw SchemaError(m_name + ":" + std::to_string(line) + ": " + std::string(kSecretMarker) +
                                  " on a line with more than one field");
            }
            fields->second.front().first->fields[fields->second.front().second].secret = true;
        }
    }

private:
    [[noreturn]] void Fail(const std::string& what) {
        // The line is that of the token at the cursor. Past the end it is the last token's line,
        // or 1 for a text without tokens.
        int line = m_at < m_tokens.size() ? m_tokens[m_at].line : (m_tokens.empty() ? 1 : m_tokens.back().line);
        throw SchemaError(m_name + ":" + std::to_string(line) + ": " + what);
    }
    const Token& Peek() {
        // This also ends the loops that wait for "}": an unclosed block runs into this refusal
        // instead of reading past the tokens.
        if (m_at >= m_tokens.size()) Fail("unexpected end of file");
        return m_tokens[m_at];
    }
    std::string Where() { return m_name + ":" + std::to_string(Peek().line); }
    void Expect(const char* s) {
        if (Peek().text != s) Fail(std::string("expected '") + s + "', found '" + Peek().text + "'");
        ++m_at;
    }
    std::string Identifier(const char* what) {
        std::string s = Peek().text;
        if (!IsIdentifier(s)) Fail(std::string("expected ") + what + ", found '" + s + "'");
        ++m_at;
        return s;
    }
    int Number(const char* what) {
        std::string s = Peek().text;
        // Five digits at most keep std::stoi from overflowing. The check below then narrows the
        // range: 65535 passes, 65536 to 99999 are refused.
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) {
            Fail(std::string("expected ") + what + ", found '" + s + "'");
        }
        ++m_at;
        int n = std::stoi(s);
        if (n > 65535) Fail(std::string(what) + " too large");
        return n;
    }

    // Reads ".Name { ... }", whose body mixes fields and nested types. The same type may be opened
    // in several blocks, even in different files, as long as just one of them has fields: one
    // block can give ".Hero" its fields and another add ".Hero.Item" inside it.
    void ParseType(Type* parent) {
        std::string where = Where();
        std::string dotted = Peek().text;
        ++m_at;
        std::string name = dotted.substr(1);
        // For ".a.b" the remaining name is "a.b", which is refused, so a nested type has to be
        // written inside its outer type's block.
        if (!IsIdentifier(name)) Fail("bad type name '" + dotted + "'");
        Type* type = m_schema.Declare(parent, name, m_file, where, false);
        // Must be read before the loop below, which adds this block's fields to the same vector.
        bool hadFields = !type->fields.empty();
        Expect("{");
        bool fields = false;
        while (Peek().text != "}") {
            if (Peek().text[0] == '.') {
                ParseType(type);
            } else {
                ParseField(type);
                fields = true;
            }
        }
        ++m_at;
        if (hadFields && fields) Fail("type " + type->FullName() + " is defined twice");
        if (fields) type->file = m_file;  // a type's class lives with its fields
    }

    void ParseField(Type* type) {
        Field f;
        f.where = Where();
        // The size before the push_back below is the index this field will get, so nothing may be
        // added to the type's fields in between.
        m_fieldsOnLine[Peek().line].emplace_back(type, type->fields.size());
        f.name = Identifier("a field name");
        f.tag = Number("a tag");
        Expect(":");
        if (Peek().text == "*") {
            f.list = true;
            ++m_at;
        }
        // Kept as text: the type may be declared further down or in another file, so Resolve looks
        // it up. Inner dots, as in "Hero.Item", are allowed.
        f.typeName = Peek().text;
        ++m_at;
        if (f.typeName.empty() || f.typeName[0] == '.' || f.typeName.back() == '.') Fail("bad type name");
        // "*Item(id)" makes a map of Item records keyed by their field "id". Whether that field
        // exists and fits as a key is checked in Resolve.
        if (Peek().text == "(") {
            ++m_at;
            if (!f.list) Fail("a key needs a list type");
            f.key = Identifier("a key field");
            Expect(")");
        }
        type->fields.push_back(std::move(f));
    }

    // Reads "name tag { request { ... } response { ... } }", where both parts may be left out. The
    // message itself never gets fields; its parts become child records named "request" and
    // "response", so their full names read like "login.request".
    void ParseMessage() {
        std::string where = Where();
        std::string name = Identifier("a message name or '.Type'");
        int tag = Number("a message tag");
        Type* message = m_schema.Declare(nullptr, name, m_file, where, true);
        message->messageTag = tag;
        Expect("{");
        while (Peek().text != "}") {
            std::string part = Peek().text;
            if (part != "request" && part != "response") Fail("expected 'request' or 'response'");
            std::string partWhere = Where();
            ++m_at;
            if (Peek().text != "{") Fail("the " + part + " of a message must be a '{ ... }' block");
            // A repeated part gets the record that already exists, so fields found in it here come
            // from an earlier block.
            Type* record = m_schema.Declare(message, part, m_file, partWhere, false);
            if (!record->fields.empty()) Fail(part + " given twice");
            ++m_at;
            while (Peek().text != "}") ParseField(record);
            ++m_at;
        }
        ++m_at;
    }

    Schema& m_schema;
    size_t m_file;
    std::string m_name;
    std::set<int> m_secretLines;  // before m_tokens: the tokenizer fills it
    std::vector<Token> m_tokens;
    size_t m_at = 0;
    // The fields that start on each line, as (type, index): a type stays where it was made, but its
    // field vector grows while the file is parsed, so a pointer to a field would not last.
    std::map<int, std::vector<std::pair<Type*, size_t>>> m_fieldsOnLine;
};

std::string Type::FullName() const { return parent ? parent->FullName() + "." + name : name; }

std::string Type::CppPath() const { return parent ? parent->CppPath() + "::" + name : name; }

// Counts the fields plus one for each gap in the tags. Tags 0, 1 and 5 give 4: three fields and
// one for the run 2 to 4. This needs ascending tags, which Resolve enforces.
int Type::MaxFieldCount() const {
    int count = 0;
    int next = 0;  // first tag not yet accounted for
    for (const Field& f : fields) {
        if (f.tag > next) ++count;  // a run of tags without a field
        ++count;
        next = f.tag + 1;
    }
    return count;
}

Type* Schema::Find(const std::string& fullName) const {
    auto it = m_byName.find(fullName);
    return it == m_byName.end() ? nullptr : it->second;
}

// Finds or makes the type with this full name. Plain types may be declared again and give the same
// object, while a message shares its name with nothing: a second message, or a type and a message
// of one name, is refused in either order.
Type* Schema::Declare(Type* parent, const std::string& name, size_t file, const std::string& where, bool message) {
    std::string full = parent ? parent->FullName() + "." + name : name;
    if (Type* existing = Find(full)) {
        if (message || existing->message) throw SchemaError(where + ": " + full + " is defined twice");
        return existing;
    }
    auto type = std::make_unique<Type>();
    type->name = name;
    type->parent = parent;
    type->message = message;
    type->file = file;
    type->where = where;
    // Taken before the move, which empties the unique_ptr. The object stays in place when m_types
    // grows, so the raw pointers in the name map, the child lists and the fields stay valid for as
    // long as the schema owns the type.
    Type* raw = type.get();
    m_types.push_back(std::move(type));
    m_byName[full] = raw;
    if (parent) {
        parent->children.push_back(raw);
    } else {
        m_top.push_back(raw);
    }
    return raw;
}

void Schema::Parse(size_t fileIndex, const std::string& text, const std::string& displayName) {
    // Files may come in any index order. The size of this vector is also the length of the include
    // lists, which are indexed by file.
    if (m_fileNames.size() <= fileIndex) m_fileNames.resize(fileIndex + 1);
    m_fileNames[fileIndex] = displayName;
    Parser(*this, fileIndex, text, displayName).Run();
}

// True for messages and for types without fields that merely enclose others, provided all their
// outer types are such too. In ".A { .B { x 0 : integer } }" A qualifies and B does not. A
// message's request or response never does, even when empty. The answer can change while files are
// still being parsed, as a later block may add fields.
bool Type::InForwardHeader() const {
    if (message) return true;
    if (!fields.empty() || (parent && parent->message)) return false;
    return !parent || parent->InForwardHeader();
}

std::vector<const Type*> Schema::Messages() const {
    std::vector<const Type*> messages;
    for (const Type* t : m_top) {
        if (t->message) messages.push_back(t);
    }
    std::stable_sort(messages.begin(), messages.end(),
                     [](const Type* a, const Type* b) { return a->messageTag < b->messageTag; });
    return messages;
}

// For each file, the files whose headers must come before its own. C++ can name a nested class
// only once its outer class is defined, so what counts is the outer type of a nested type or of a
// field's record. A field of a top-level record adds nothing here. The sets drop duplicates and
// keep the lists in index order.
std::vector<std::vector<size_t>> Schema::HeaderIncludes() const {
    std::vector<std::set<size_t>> needs(m_fileNames.size());
    auto need = [&](size_t file, const Type* outer) {
        if (outer && !outer->InForwardHeader() && outer->file != file) needs[file].insert(outer->file);
    };
    for (const Type* t : AllTypes()) {
        if (t->InForwardHeader()) continue;
        need(t->file, t->parent);
        for (const Field& f : t->fields) {
            if (f.record) need(t->file, f.record->parent);
        }
    }
    std::vector<std::vector<size_t>> out;
    for (const auto& n : needs) out.emplace_back(n.begin(), n.end());

    // Headers that include each other cannot both come first.
    std::vector<int> state(out.size(), 0);  // 1 in progress, 2 done
    // Depth-first walk over the include lists. Meeting a file still in progress means the path has
    // come back to it: with 0 needing 1 and 1 needing 0, the visit of 1 finds 0 at state 1 and
    // throws. In a longer circle the message names the two files where it closes.
    std::function<void(size_t)> visit = [&](size_t file) {
        state[file] = 1;
        for (size_t other : out[file]) {
            if (state[other] == 1) {
                throw SchemaError(m_fileNames[file] + " and " + m_fileNames[other] +
                                  " each name a nested type of a record of the other; move one of the records to "
                                  "a file of its own");
            }
            if (state[other] == 0) visit(other);
        }
        state[file] = 2;
    };
    for (size_t i = 0; i < out.size(); ++i) {
        if (state[i] == 0) visit(i);
    }
    return out;
}

// Unlike HeaderIncludes this takes the file of the field's record itself, top-level ones included,
// and it refuses no circle: two files may stand in each other's lists. It relies on the record
// links that Resolve sets.
std::vector<std::vector<size_t>> Schema::SourceIncludes() const {
    std::vector<std::set<size_t>> needs(m_fileNames.size());
    for (const Type* t : AllTypes()) {
        if (t->message) continue;
        for (const Field& f : t->fields) {
            if (f.record && !f.record->InForwardHeader() && f.record->file != t->file) {
                needs[t->file].insert(f.record->file);
            }
        }
    }
    std::vector<std::vector<size_t>> out;
    for (const auto& n : needs) out.emplace_back(n.begin(), n.end());
    return out;
}

// Lists an outer type before its nested ones, and siblings in the order they were first declared.
std::vector<Type*> Schema::AllTypes() const {
    std::vector<Type*> all;
    std::function<void(Type*)> walk = [&](Type* t) {
        all.push_back(t);
        for (Type* c : t->children) walk(c);
    };
    for (Type* t : m_top) walk(t);
    return all;
}

// Call it once all files are parsed. The order of the steps matters: the record links set in the
// first loop feed the definition order, the secret flags and the header includes. The first
// problem throws and leaves the schema partly resolved.
void Schema::Resolve() {
    for (Type* type : AllTypes()) {
        std::string full = type->FullName();
        for (Type* c : type->children) {
            // C++ does not allow a member class to have the name of the class around it.
            if (c->name == type->name)
                throw SchemaError(c->where + ": " + c->FullName() + " has its outer type's name");
            if (c->name == "Values" && !type->fields.empty()) {
                throw SchemaError(c->where + ": " + c->FullName() +
                                  ": this name is taken by the record's field values");
            }
        }
        // Starts below zero so that tag 0 is accepted as the first.
        int lastTag = -1;
        std::set<std::string> names;
        for (Field& f : type->fields) {
            std::string at = f.where + ": " + full + "." + f.name + ": ";
            if (f.tag <= lastTag) throw SchemaError(at + "tags must be unique and ascending");
            lastTag = f.tag;
            if (!names.insert(f.name).second) throw SchemaError(at + "field defined twice");
            // The last test catches a type "HasId" with a field "id": its presence test would have
            // the class's own name, which C++ reserves for constructors.
            if (Reserved().count(f.name) || f.name == type->name || HasName(f.name) == type->name) {
                throw SchemaError(at + "this field name is taken by the record class itself");
            }
            if (f.typeName == "integer") {
                f.kind = Kind::Integer;
            } else if (f.typeName == "boolean") {
                f.kind = Kind::Boolean;
            } else if (f.typeName == "string" || f.typeName == "binary") {
                // Both names give the same kind; typeName still tells them apart.
                f.kind = Kind::String;
            } else if (f.typeName == "double" || f.typeName.rfind("integer", 0) == 0) {
                // rfind at position 0 tests for a prefix, so "integer64" is refused here, and so
                // is a record whose name starts with "integer". Plain "integer" was taken above.
                throw SchemaError(at + "type " + f.typeName + " is not supported");
            } else {
                f.kind = Kind::Record;
                // Looks from the innermost scope outwards: a field of A.B with type "C" tries
                // "A.B.C", then "A.C", then "C", and the nearest match wins. A message of that
                // name is passed over. The null scope stands for the top level, and the break
                // below must come before the loop step, which would follow that null pointer.
                for (const Type* scope = type; !f.record; scope = scope->parent) {
                    std::string candidate = scope ? scope->FullName() + "." + f.typeName : f.typeName;
                    Type* found = Find(candidate);
                    if (found && !found->message) f.record = found;
                    if (!scope) break;
                }
                if (!f.record) throw SchemaError(at + "unknown type " + f.typeName);
            }
            if (!f.key.empty()) {
                if (f.kind != Kind::Record) throw SchemaError(at + "only a record list can be a map");
                for (const Field& k : f.record->fields) {
                    // Points into the other record's field vector, so no fields may be added to
                    // that record from here on.
                    if (k.name == f.key) f.keyField = &k;
                }
                if (!f.keyField) throw SchemaError(at + "no field " + f.key + " in " + f.record->FullName());
                // Compares the type name and not the kind, because the keyed record may come later
                // in this loop and have no kind set yet.
                if (f.keyField->list || (f.keyField->typeName != "integer" && f.keyField->typeName != "string" &&
                                         f.keyField->typeName != "binary")) {
                    throw SchemaError(at + "a map key must be an integer or string field");
                }
            }
        }
        // Has-names of two fields may meet (e.g. "a_b" and "A_b"); keep them apart.
        std::set<std::string> hasNames;
        // A second pass, because the clash with a plain field name needs the complete set of
        // names: a field "HasId" may stand before or after the field "id".
        for (const Field& f : type->fields) {
            if (!hasNames.insert(HasName(f.name)).second) {
                throw SchemaError(f.where + ": " + full + "." + f.name + ": two fields have the same presence test");
            }
            if (names.count(HasName(f.name))) throw SchemaError(f.where + ": field name clashes with a presence test");
        }
    }
    DefinitionOrder();  // refuses circles

    // Which records hold a secret at any depth. Records may name each other in circles through
    // their shared pointers, so spread the flag until nothing changes.
    std::vector<Type*> all = AllTypes();
    for (Type* t : all) {
        for (const Field& f : t->fields) t->holdsSecret = t->holdsSecret || f.secret;
    }
    // Each pass carries the flag at least one step further, and it never goes back to false, so
    // the loop ends. If A holds B, B holds C and C has the secret field, then in that order the
    // first pass marks B, the second A, and the third changes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (Type* t : all) {
            if (t->holdsSecret) continue;
            for (const Field& f : t->fields) {
                if (f.record && f.record->holdsSecret) {
                    t->holdsSecret = true;
                    changed = true;
                    break;
                }
            }
        }
    }

    // The tag table of the network layer has one entry per tag.
    std::map<int, const Type*> byTag;
    for (const Type* t : m_top) {
        if (!t->message) continue;
        // emplace leaves an existing entry alone, so on a clash "it" is the earlier message and
        // the error can give both places.
        auto [it, fresh] = byTag.emplace(t->messageTag, t);
        if (!fresh) {
            throw SchemaError(t->where + ": messages " + it->second->name + " (" + it->second->where + ") and " +
                              t->name + " both have tag " + std::to_string(t->messageTag));
        }
    }
    HeaderIncludes();  // refuses files that would include each other
}

// Class definitions in an order that C++ accepts: an outer class before its nested classes, and the
// outer class of a nested type before any class whose members name that nested type.
std::vector<const Type*> Schema::DefinitionOrder() const {
    // A type is appended after everything it depends on, so the result can be written out front to
    // back.
    std::vector<const Type*> order;
    std::map<const Type*, int> state;  // 1 in progress, 2 done
    std::function<void(const Type*, const std::string&)> visit = [&](const Type* t, const std::string& from) {
        int& s = state[t];
        if (s == 2) return;
        // Still in progress means the path has led back here: A has a field of type B.X while B
        // has one of type A.Y, so neither class can be defined first.
        if (s == 1) throw SchemaError(from + ": types name each other's nested types in a circle");
        s = 1;
        if (t->parent) visit(t->parent, t->where);
        for (const Field& f : t->fields) {
            // A field of a top-level record puts no order on the classes, so such records may
            // refer to each other freely.
            if (!f.record || !f.record->parent) continue;
            // A nested type of this class itself or of one of its outer classes is declared already.
            bool enclosing = false;
            // Without this, a record with a field of its own nested type would visit itself while
            // in progress and be refused as a circle.
            for (const Type* p = t; p; p = p->parent) enclosing = enclosing || p == f.record->parent;
            if (!enclosing) visit(f.record->parent, f.where);
        }
        state[t] = 2;
        order.push_back(t);
    };
    for (const Type* t : AllTypes()) visit(t, t->where);
    return order;
}

// A field "class" becomes "class_". The schema's own name for the field is left as it is.
std::string CppFieldName(const std::string& name) { return Keywords().count(name) ? name + "_" : name; }

// Changes just the first letter: "id" gives "HasId", "max_hp" gives "HasMax_hp". So "id" and "Id"
// meet in one name, which Resolve refuses within a record.
std::string HasName(const std::string& name) {
    std::string s = name;
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return "Has" + s;
}

}  // namespace sprotogen
