/*
 * Reads the table schema files line by line into one Schema and refuses input that breaks its
 * rules with a SchemaError. Each line is cut into words, a small state machine in ParseSchemas
 * picks the block it belongs to, and the Parse helpers turn the words into members. Names of
 * enums, records, tables and columns may be used before they are declared, so most of them are
 * only looked up once every file is read. After reading, tables are sorted by number, row records
 * are appended behind the nested ones, extensions are merged, and then the cross checks run in an
 * order where later ones rely on earlier ones.
 */
#include "Schema.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace tablegen {
namespace {

// Words that pass IsIdentifier yet cannot name a C++ member; the member check in ParseSchemas
// looks names up here. The set is built on the first call and shared afterwards.
const std::set<std::string>& CppKeywords() {
    static const std::set<std::string> words = {
        "alignas",     "alignof",   "and",      "asm",       "auto",      "bool",      "break",
        "case",        "catch",     "char",     "class",     "const",     "constexpr", "continue",
        "default",     "delete",    "do",       "double",    "else",      "enum",      "explicit",
        "export",      "extern",    "false",    "float",     "for",       "friend",    "goto",
        "if",          "inline",    "int",      "long",      "mutable",   "namespace", "new",
        "noexcept",    "not",       "nullptr",  "operator",  "or",        "private",   "protected",
        "public",      "register",  "return",   "short",     "signed",    "sizeof",    "static",
        "struct",      "switch",    "template", "this",      "throw",     "true",      "try",
        "typedef",     "typeid",    "typename", "union",     "unsigned",  "using",     "virtual",
        "void",        "volatile",  "while",    "xor",       "concept",   "requires",  "co_await",
        "co_yield",    "co_return", "char8_t",  "consteval", "constinit", "decltype",  "static_assert",
        "thread_local"};
    return words;
}

// A position for error messages. While a file is read its line moves along; the later checks build
// a fresh one from the file and line stored in a member or extension, so late errors still point
// at the declaring line.
struct Cursor {
    std::string file;
    int line = 0;
    [[noreturn]] void Fail(const std::string& msg) const {
        throw SchemaError(file + ":" + std::to_string(line) + ": " + msg);
    }
};

// Splits a line into words; a {...} group (raw C++ type) and a "..." text stay one word each.
std::vector<std::string> Words(const std::string& text, const Cursor& cur) {
    // Example: 3 title string = "a b" # note gives the words 3, title, string, = and "a b", the
    // last with its quotes. Callers rely on those quotes and braces to tell texts and raw types
    // from plain words.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // The carriage return counts as a blank so that files with CRLF line ends give the same
        // words.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment ends the line only between words or right after a plain one; inside braces or
        // quotes the '#' belongs to the word, because those branches consume it whole.
        if (c == '#') break;
        if (c == '{') {
            // Depth counting lets a raw type contain braces of its own: the word ends at the brace
            // that brings the count back to zero, not at the first closing one.
            int depth = 0;
            size_t j = i;
            for (; j < text.size(); ++j) {
                if (text[j] == '{') ++depth;
                if (text[j] == '}' && --depth == 0) break;
            }
            if (j == text.size()) cur.Fail("unclosed '{'");
            out.push_back(text.substr(i, j - i + 1));
            i = j + 1;
            continue;
        }
        if (c == '"') {
            size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            // A backslash skips the character after it, so an escaped quote does not end the text.
            // If the backslash is the last character, j lands one past the end, hence >= rather
            // than ==.
            if (j >= text.size()) cur.Fail("unclosed text");
            out.push_back(text.substr(i, j - i + 1));
            i = j + 1;
            continue;
        }
        // A plain word ends only at a blank or '#', so braces inside it stay part of it: attr{} is
        // one word, which the numbered column runs need.
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r' && text[j] != '#') ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// Succeeds only if the whole word is a decimal number that fits int64: "-5" passes, while "12a",
// "+5" and an empty word fail. The out value is meaningful only on true, since "12a" stores 12
// before failing.
bool ParseInt(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// ASCII-style name check: a letter or underscore first, then letters, digits or underscores. The
// casts matter because the character functions have undefined behaviour for negative char values,
// which bytes of UTF-8 text can be.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Leaves k untouched when the word is no scalar name, so the caller can report the unknown word
// itself.
bool ScalarKind(const std::string& w, Kind& k) {
    static const std::map<std::string, Kind> kinds = {
        {"int32", Kind::Int32}, {"int64", Kind::Int64},   {"uint32", Kind::UInt32}, {"uint64", Kind::UInt64},
        {"float", Kind::Float}, {"string", Kind::String}, {"bool", Kind::Bool},     {"fix64", Kind::Fix64}};
    auto it = kinds.find(w);
    if (it == kinds.end()) return false;
    k = it->second;
    return true;
}

// Reads one element type (scalar, "enum E", "record R" or "{raw}") starting at words[i].
void ParseElement(const std::vector<std::string>& w, size_t& i, Kind& kind, std::string& name, const Cursor& cur) {
    // The index i is advanced past what was read, so ParseType can call this twice for a map,
    // first for the key and then for the value. For scalars the name is left as it was.
    if (i >= w.size()) cur.Fail("type expected");
    const std::string& t = w[i++];
    if (t == "enum" || t == "record") {
        if (i >= w.size() || !IsIdentifier(w[i])) cur.Fail(t + " needs a type name");
        kind = t == "enum" ? Kind::Enum : Kind::Record;
        name = w[i++];
        return;
    }
    if (t.front() == '{') {
        kind = Kind::Raw;
        // Strips the outer braces, so {std::vector<int>} is stored as std::vector<int>.
        name = t.substr(1, t.size() - 2);
        // Rows are only read after a load (a loaded configuration is shared between threads), so
        // the presets fill derived members once; nothing may change them on a read.
        if (name.rfind("mutable", 0) == 0) cur.Fail("derived members are filled by the presets, never mutable");
        return;
    }
    if (!ScalarKind(t, kind)) cur.Fail("unknown type '" + t + "'");
}

// Parses what follows "ref": TABLE, TABLE.COLUMN or map-file, then "pairs", "or 0" / "or \"\"" and
// "also \"TEXT\"".
// Whether the named table and column exist is checked once every file is read.
void ParseReference(const std::vector<std::string>& w, size_t i, Member& m, const Cursor& cur) {
    // ParseType has already filled the member's type when this runs; the kind checks at the end
    // depend on that. For example, list int32 ref Item.id pairs or 0 sets table Item, column id,
    // pairs and noneAllowed.
    Reference& r = m.ref;
    if (i == w.size()) cur.Fail("'ref TABLE', 'ref TABLE.COLUMN' or 'ref map-file' expected");
    const std::string& target = w[i++];
    if (target == "map-file") {
        // The table name stays empty for map files, which is how ResolveReferences knows to pass
        // over them.
        r.mapFile = true;
    } else {
        const size_t dot = target.find('.');
        r.table = target.substr(0, dot);
        if (dot != std::string::npos) r.column = target.substr(dot + 1);
        if (!IsIdentifier(r.table) || (dot != std::string::npos && !IsIdentifier(r.column)))
            cur.Fail("'ref TABLE', 'ref TABLE.COLUMN' or 'ref map-file' expected, not '" + target + "'");
    }
    // Keeps the word that followed "or" until the options are read. It also blocks a second "or",
    // and lets the checks below match 0 to int32 columns and the quoted empty text to string
    // columns.
    std::string none;
    // The options may come in any order but each at most once: a repeated one fails its own
    // condition and falls through to the error.
    while (i < w.size()) {
        if (w[i] == "pairs" && !r.pairs) {
            r.pairs = true;
            ++i;
        } else if (w[i] == "or" && i + 1 < w.size() && none.empty() && (w[i + 1] == "0" || w[i + 1] == "\"\"")) {
            none = w[i + 1];
            r.noneAllowed = true;
            i += 2;
        } else if (w[i] == "also" && i + 1 < w.size() && r.also.empty() && w[i + 1].size() > 2 &&
                   w[i + 1].front() == '"' && w[i + 1].back() == '"') {
            r.also = w[i + 1].substr(1, w[i + 1].size() - 2);
            i += 2;
        } else {
            cur.Fail("after 'ref TARGET' only 'pairs', 'or 0' (or 'or \"\"' for texts) and 'also \"TEXT\"' may follow");
        }
    }
    // Checked after the loop because the rules combine the target, the options and the column's
    // type, whatever order the options were written in.
    const Kind k = m.type.kind;
    if (k != Kind::Int32 && k != Kind::String) cur.Fail("a reference column holds int32 or string values");
    if (r.mapFile && k != Kind::String) cur.Fail("map files are named by string columns");
    if (r.pairs && (k != Kind::Int32 || !m.type.IsList())) cur.Fail("'pairs' is for list int32 columns");
    if (none == "0" && k != Kind::Int32) cur.Fail("'or 0' is for int32 columns; a string column has 'or \"\"'");
    if (none == "\"\"" && k != Kind::String) cur.Fail("'or \"\"' is for string columns; an int32 column has 'or 0'");
    if (!r.also.empty() && k != Kind::String) cur.Fail("'also \"TEXT\"' is for string columns");
}

// Parses "TYPE... [= DEFAULT]" from words[i].
void ParseType(const std::vector<std::string>& w, size_t i, Member& m, bool derived, const Cursor& cur) {
    // Example: map int32 record Item gives container map, key kind Int32, and then kind Record
    // with the name Item from the second ParseElement call. Without a container word the container
    // stays empty, which marks a single value.
    if (i < w.size() && (w[i] == "list" || w[i] == "set" || w[i] == "map")) {
        m.type.container = w[i++];
        if (!derived && m.type.container != "list") cur.Fail("columns are scalars or lists");
        if (m.type.container == "map") {
            std::string keyName;
            ParseElement(w, i, m.type.keyKind, keyName, cur);
            if (m.type.keyKind == Kind::Record || m.type.keyKind == Kind::Raw)
                cur.Fail("map keys are scalars or enums");
            m.type.keyName = keyName;
        }
    }
    ParseElement(w, i, m.type.kind, m.type.name, cur);
    // Raw types are for derived members only. Together with the container check above, this limits
    // columns to scalars, enums, records and lists of them.
    if (!derived && m.type.kind == Kind::Raw) cur.Fail("a column cannot have a raw C++ type");
    // The default comes before any reference, as in int32 = 0 ref Item. Its text is kept as
    // written and checked in ParseSchemas, because an enum's values may not be known yet.
    if (i < w.size() && w[i] == "=") {
        if (i + 1 == w.size()) cur.Fail("a default after '=' expected");
        if (!m.type.container.empty()) cur.Fail("lists and containers start empty");
        m.defaultText = w[i + 1];
        i += 2;
    }
    if (i < w.size() && w[i] == "ref" && !derived) {
        ParseReference(w, i + 1, m, cur);
        return;
    }
    if (i < w.size())
        cur.Fail(derived ? "expected '= DEFAULT' or the end of the line"
                         : "expected '= DEFAULT', 'ref TARGET' or the end of the line");
}

// Every "ref" names a table and a column that exist, of the referring column's kind; a reference
// without a column gets the table's first key.
void ResolveReferences(Schema& s) {
    // Runs after the member checks, so column names are unique and each table's row record is in
    // s.records. The first inner loop finds that row by hand because the members are changed here,
    // while FindRecord returns a const pointer.
    for (const Table& t : s.tables) {
        Record* row = nullptr;
        for (auto& r : s.records)
            if (r.name == t.rowType) row = &r;
        for (Member& m : row->columns) {
            Reference& ref = m.ref;
            // Covers both columns without a reference and references to map files, since neither
            // names a table.
            if (ref.table.empty()) continue;
            const Cursor cur{m.file, m.line};
            const std::string from = t.name + "." + m.name + ": ref " + ref.table;
            const Table* target = nullptr;
            for (const Table& other : s.tables)
                if (other.name == ref.table) target = &other;
            if (!target) cur.Fail(from + " names no table of the schemas");
            // Example: ref Item, where Item has the keys id and level, becomes a reference to
            // Item.id. Keys are validated only after this function, but a key that is no column is
            // caught by the lookup below.
            if (ref.column.empty()) {
                if (target->keys.empty())
                    cur.Fail(from + ": the table has no key, so name its column (ref " + ref.table + ".COLUMN)");
                ref.column = target->keys.front();
            }
            // The referred column must hold one value of the same kind. A list column may refer to
            // it, as its elements are what is compared, but a list cannot be the target.
            const Member* column = nullptr;
            for (const Member& c : s.FindRecord(target->rowType)->columns)
                if (c.name == ref.column) column = &c;
            if (!column) cur.Fail(from + "." + ref.column + ": table " + ref.table + " has no column " + ref.column);
            if (!column->type.container.empty() || column->type.kind != m.type.kind)
                cur.Fail(from + "." + ref.column +
                         (m.type.kind == Kind::String ? ": a string column refers to a single string column"
                                                      : ": an int32 column refers to a single int32 column"));
        }
    }
}

}  // namespace

// Maps each kind to its number explicitly, so reordering the enum does not change the codes. They
// are not consecutive: Fix64 is 11. Raw has no code of its own and shares 0 with the fallback.
int TypeCode(Kind k) {
    switch (k) {
        case Kind::Int32: return 1;
        case Kind::Int64: return 2;
        case Kind::UInt32: return 3;
        case Kind::UInt64: return 4;
        case Kind::Float: return 5;
        case Kind::String: return 6;
        case Kind::Bool: return 7;
        case Kind::Enum: return 8;
        case Kind::Record: return 9;
        case Kind::Fix64: return 11;
        case Kind::Raw: return 0;
    }
    return 0;
}

// Linear search that returns null when nothing matches. The pointer goes into the enums vector, so
// it must not be kept while enums are added.
const Enum* Schema::FindEnum(const std::string& name) const {
    for (auto& e : enums)
        if (e.name == name) return &e;
    return nullptr;
}

// Finds nested records and table rows alike, but rows only once ParseSchemas has appended them to
// records. Null means no such record, and the pointer is invalid once the vector grows.
const Record* Schema::FindRecord(const std::string& name) const {
    for (auto& r : records)
        if (r.name == name) return &r;
    return nullptr;
}

// Files are read in the given order, which matters for nested records: one must be declared before
// the record whose column holds it, even across files. Tables may come in any order, since they
// are sorted by number afterwards.
Schema ParseSchemas(const std::vector<std::string>& files) {
    Schema s;
    // Nested records and table rows are collected apart, because the rows are later put in table
    // order behind all nested ones.
    std::vector<Record> nested, rows;
    struct Extension {
        std::string record;
        std::vector<std::string> methods;
        std::string file;
        int line = 0;
    };
    // Extensions wait here until all records exist, so an extend block may stand before its target
    // or in another file.
    std::vector<Extension> extensions;
    for (const std::string& path : files) {
        std::ifstream in(path);
        if (!in) throw SchemaError(path + ": cannot open");
        Cursor cur{path, 0};
        std::string text;
        enum class Block { None, Enum, Record, Table, Extend } block = Block::None;
        // These point at the last element of their vectors and are set anew when a block opens.
        // Blocks do not nest, so no element is added to those vectors while the pointer of the
        // open block is in use.
        Enum* en = nullptr;
        Record* rec = nullptr;
        Table* tab = nullptr;
        std::vector<Enum> fileEnums;
        while (std::getline(in, text)) {
            // Counted before the line is split, so messages number lines from 1 and blank or
            // comment lines count too.
            ++cur.line;
            auto w = Words(text, cur);
            if (w.empty()) continue;
            if (block == Block::None) {
                if (w[0] == "include" && w.size() == 2) {
                    s.includes.push_back(w[1]);
                } else if (w[0] == "enum" && w.size() == 2 && IsIdentifier(w[1])) {
                    s.enums.push_back(Enum{w[1], {}});
                    en = &s.enums.back();
                    block = Block::Enum;
                } else if (w[0] == "record" && w.size() == 2 && IsIdentifier(w[1])) {
                    nested.push_back(Record{w[1], {}, {}, false, {}, path});
                    rec = &nested.back();
                    block = Block::Record;
                } else if (w[0] == "table" && w.size() == 3 && IsIdentifier(w[2])) {
                    int64_t n = 0;
                    if (!ParseInt(w[1], n) || n < 0 || n > 0xFFFF) cur.Fail("table number 0 to 65535 expected");
                    s.tables.push_back(Table{static_cast<int>(n), w[2], w[2] + "Define", {}, {}, path});
                    tab = &s.tables.back();
                    // Each table opens a row record named after it: table 12 Item gives the record
                    // ItemDefine. The column, method and derived branches below then fill rec
                    // without caring whether it is a record or a table.
                    rows.push_back(Record{tab->rowType, {}, {}, true, {}, path});
                    rec = &rows.back();
                    block = Block::Table;
                } else if (w[0] == "extend" && w.size() == 2 && IsIdentifier(w[1])) {
                    extensions.push_back(Extension{w[1], {}, path, cur.line});
                    block = Block::Extend;
                } else {
                    cur.Fail("expected 'include', 'enum NAME', 'record NAME', 'table NUMBER NAME' or 'extend NAME'");
                }
                continue;
            }
            // The size test keeps "end" usable as an enum value: "end 3" has two words and is read
            // as a value.
            if (w[0] == "end" && w.size() == 1) {
                block = Block::None;
                continue;
            }
            if (block == Block::Enum) {
                int64_t n = 0;
                if (w.size() != 2 || !IsIdentifier(w[0]) || !ParseInt(w[1], n) || n < INT32_MIN || n > INT32_MAX)
                    cur.Fail("enum value 'NAME NUMBER' expected");
                for (auto& v : en->values)
                    if (v.name == w[0]) cur.Fail("enum value " + w[0] + " declared twice");
                en->values.push_back(EnumValue{w[0], n});
                continue;
            }
            // Handled ahead of the block-specific lines because records, tables and extend blocks
            // all take methods. The raw line is used instead of the words, since splitting would
            // lose the spacing. Example: method int Total() const; # sum is stored as int Total()
            // const.
            if (w[0] == "method") {
                // The rest of the line as written: a C++ member function declaration.
                std::string decl = text.substr(text.find("method") + 6);
                if (auto hash = decl.find('#'); hash != std::string::npos) decl.erase(hash);
                while (!decl.empty() &&
                       (decl.back() == ' ' || decl.back() == '\t' || decl.back() == '\r' || decl.back() == ';'))
                    decl.pop_back();
                decl.erase(0, decl.find_first_not_of(" \t"));
                if (decl.find('(') == std::string::npos) cur.Fail("'method DECLARATION' expected");
                (block == Block::Extend ? extensions.back().methods : rec->methods).push_back(decl);
                continue;
            }
            if (block == Block::Extend) cur.Fail("an extend block holds only 'method' lines");
            // The name is stored unchecked because the column may be declared further down. The
            // order of key lines is kept, and the first one serves as the default target of
            // references.
            if (block == Block::Table && w[0] == "key") {
                if (w.size() != 2) cur.Fail("'key COLUMN' expected");
                tab->keys.push_back(w[1]);
                continue;
            }
            if (block == Block::Table && w[0] == "single") {
                if (w.size() != 2 || !IsIdentifier(w[1])) cur.Fail("'single ACCESSOR' expected");
                tab->singles.push_back(w[1]);
                continue;
            }
            if (w[0] == "derived") {
                if (w.size() < 3 || !IsIdentifier(w[1])) cur.Fail("'derived NAME TYPE' expected");
                Member m;
                m.name = w[1];
                m.file = path;
                m.line = cur.line;
                ParseType(w, 2, m, true, cur);
                // Once a derived member is stored, any further column in the block is refused, so
                // columns form an unbroken run at the front.
                rec->derived.push_back(m);
                continue;
            }
            // A column: "IDX NAME TYPE..." or "FIRST..LAST NAME{} TYPE..." for a numbered run.
            if (!rec->derived.empty()) cur.Fail("columns come before derived members");
            if (w.size() < 3) cur.Fail("column 'INDEX NAME TYPE' expected");
            // Example: with three columns already present, 3..5 attr{} int32 adds attr3, attr4 and
            // attr5 with the indexes 3, 4 and 5. A single index is treated as a run of one.
            int64_t first = 0, last = 0;
            auto dots = w[0].find("..");
            if (dots != std::string::npos) {
                if (!ParseInt(w[0].substr(0, dots), first) || !ParseInt(w[0].substr(dots + 2), last) || last < first)
                    cur.Fail("bad index range");
                if (w[1].find("{}") == std::string::npos) cur.Fail("a run of columns needs '{}' in its name");
            } else if (!ParseInt(w[0], first)) {
                cur.Fail("column index expected");
            } else {
                last = first;
            }
            for (int64_t idx = first; idx <= last; ++idx) {
                Member m;
                m.index = static_cast<int>(idx);
                m.name = w[1];
                // Applies to single columns too, so 7 slot{} becomes slot7. Only the first pair of
                // braces is replaced; a second would then fail the identifier check.
                if (auto p = m.name.find("{}"); p != std::string::npos) m.name.replace(p, 2, std::to_string(idx));
                if (!IsIdentifier(m.name)) cur.Fail("bad column name " + m.name);
                m.file = path;
                m.line = cur.line;
                // The type words are parsed again for each column of a run, so every column gets
                // its own type, default and reference.
                ParseType(w, 2, m, false, cur);
                // ResolveReferences walks tables only, so a reference in a nested record would
                // never be resolved.
                if (m.ref.IsSet() && block != Block::Table) cur.Fail("'ref' is for the columns of tables");
                if (m.index != static_cast<int>(rec->columns.size()))
                    cur.Fail("column " + m.name + " has index " + std::to_string(m.index) + ", expected " +
                             std::to_string(rec->columns.size()) + " (indexes run from 0 without gaps)");
                rec->columns.push_back(m);
            }
        }
        // The block state is local to the file, so a block cannot continue in the next one.
        if (block != Block::None) cur.Fail("missing 'end'");
    }
    std::stable_sort(s.tables.begin(), s.tables.end(),
                     [](const Table& a, const Table& b) { return a.number < b.number; });
    // Row types in table order, after the nested types, which must not refer forward.
    s.records = std::move(nested);
    // A record column may only name a nested record earlier in the list, so a record cannot
    // contain itself, directly or through others. Rows are not in the list yet, so naming one here
    // fails as well. Derived members are not held to this order.
    for (size_t i = 0; i < s.records.size(); ++i)
        for (auto& c : s.records[i].columns)
            if (c.type.kind == Kind::Record) {
                bool earlier = false;
                for (size_t k = 0; k < i; ++k) earlier |= s.records[k].name == c.type.name;
                if (!earlier)
                    Cursor{c.file, c.line}.Fail("record " + c.type.name + " must be declared before " +
                                                s.records[i].name);
            }
    // Walking the sorted tables and picking the matching row gives the rows the order of the table
    // numbers, whatever order the files had.
    for (auto& t : s.tables)
        for (auto& r : rows)
            if (r.name == t.rowType) s.records.push_back(std::move(r));

    // An extension may name a record directly or a table by its plain name: extend Item reaches
    // ItemDefine. Its methods go behind those the target already has.
    for (auto& x : extensions) {
        Record* target = nullptr;
        for (auto& r : s.records)
            if (r.name == x.record || r.name == x.record + "Define") target = &r;
        if (!target) Cursor{x.file, x.line}.Fail("extend: no record or table " + x.record);
        target->methods.insert(target->methods.end(), x.methods.begin(), x.methods.end());
    }

    // Cross checks.
    std::set<std::string> typeNames;
    // Enums, nested records and rows share one set of names, so a record called ItemDefine clashes
    // with the row type of table Item.
    for (auto& e : s.enums) {
        if (!typeNames.insert(e.name).second) throw SchemaError("type " + e.name + " declared twice");
        if (e.values.empty()) throw SchemaError("enum " + e.name + " has no values");
    }
    for (auto& r : s.records)
        if (!typeNames.insert(r.name).second) throw SchemaError("type " + r.name + " declared twice");
    // Comparing neighbours is enough because the tables are sorted by number, which puts equal
    // numbers side by side.
    for (size_t i = 1; i < s.tables.size(); ++i)
        if (s.tables[i].number == s.tables[i - 1].number)
            throw SchemaError("table number " + std::to_string(s.tables[i].number) + " used twice");
    std::set<std::string> tableNames;
    for (auto& t : s.tables)
        if (!tableNames.insert(t.name).second) throw SchemaError("table " + t.name + " declared twice");

    for (auto& r : s.records) {
        // One set per record for both columns and derived members, so a derived member cannot
        // reuse a column's name. Names made by a run, such as attr3, are checked like written
        // ones.
        std::set<std::string> names;
        auto check = [&](const Member& m) {
            Cursor cur{m.file, m.line};
            if (!names.insert(m.name).second) cur.Fail("member " + m.name + " declared twice in " + r.name);
            if (CppKeywords().count(m.name)) cur.Fail("member name " + m.name + " is a C++ keyword");
            if (m.type.kind == Kind::Enum && !s.FindEnum(m.type.name)) cur.Fail("unknown enum " + m.type.name);
            if (m.type.kind == Kind::Record && !s.FindRecord(m.type.name)) cur.Fail("unknown record " + m.type.name);
            // Only columns are given an index from 0 up, and they may not hold table rows. The
            // lookup cannot return null here, because the line before has already refused unknown
            // records.
            if (m.type.kind == Kind::Record && s.FindRecord(m.type.name)->isRow && m.index >= 0)
                cur.Fail("a column holds nested records, not rows");
            if (m.type.container == "map" && m.type.keyKind == Kind::Enum && !s.FindEnum(m.type.keyName))
                cur.Fail("unknown enum " + m.type.keyName);
            // ParseType refuses defaults on containers, so the kind alone decides how the text is
            // checked.
            if (!m.defaultText.empty()) {
                int64_t n = 0;
                switch (m.type.kind) {
                    case Kind::Int32:
                    case Kind::Int64:
                    case Kind::UInt32:
                    case Kind::UInt64:
                    case Kind::Fix64:
                        if (!ParseInt(m.defaultText, n)) cur.Fail("integer default expected");
                        break;
                    case Kind::Float: try { (void)std::stod(m.defaultText);
                        } catch (...) {
                            cur.Fail("number default expected");
                        }
                        break;
                    case Kind::Bool:
                        if (m.defaultText != "true" && m.defaultText != "false") cur.Fail("true or false expected");
                        break;
                    case Kind::String:
                        if (m.defaultText.front() != '"') cur.Fail("text default in quotes expected");
                        break;
                    case Kind::Enum: {
                        bool found = false;
                        // The default is the bare name of a value, as in enum Color = Red. The
                        // enum is known to exist, since an unknown one was refused above.
                        for (auto& v : s.FindEnum(m.type.name)->values) found |= v.name == m.defaultText;
                        if (!found) cur.Fail("default is not a value of " + m.type.name);
                        break;
                    }
                    case Kind::Record:
                    case Kind::Raw:
                        // A raw type's default is accepted as written, since its C++ type is not
                        // understood here.
                        if (m.type.kind == Kind::Record) cur.Fail("nested records start with their own defaults");
                        break;
                }
            }
        };
        for (auto& m : r.columns) check(m);
        for (auto& m : r.derived) check(m);
    }
    // Must follow the member checks, which establish unique column names, and the appending of
    // rows, without which a table's row record would not be found.
    ResolveReferences(s);
    for (auto& t : s.tables) {
        const Record* r = s.FindRecord(t.rowType);
        // Keys are stored as bare names without their line, so these errors name the table instead
        // of a position. A key must be a single int32, string or enum column; lists and the other
        // kinds are refused.
        for (auto& k : t.keys) {
            const Member* col = nullptr;
            for (auto& c : r->columns)
                if (c.name == k) col = &c;
            if (!col) throw SchemaError("table " + t.name + ": key " + k + " is not a column");
            if (!col->type.container.empty() ||
                (col->type.kind != Kind::Int32 && col->type.kind != Kind::String && col->type.kind != Kind::Enum))
                throw SchemaError("table " + t.name + ": key " + k + " must be a scalar int32, string or enum");
        }
    }
    return s;
}

}  // namespace tablegen
