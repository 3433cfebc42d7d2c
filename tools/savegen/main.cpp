// savegen: turns a save-record file (core/SaveRecords.records) into the C++ structs of the local
// saves and their field walks.
//
//   savegen OUT.h RECORDS
//
// The format (one statement per line, "#" starts a comment):
//
//   include "core/LanguageType.h"      a header the fields' types need
//   record NAME                        a struct NAME
//     FIELD TYPE [= DEFAULT] [secret]  a member, in the order of the stored JSON members
//   end
//
// TYPE is int32, int64, bool, float, string, "enum NAME" (an enumeration of an included header, its
// DEFAULT a value name), "list int32", "list RECORD" or "map string RECORD" (base::OrderedMap, kept
// in insertion order), RECORD being declared above. Without a DEFAULT a field starts at 0, false,
// the empty text, the enumeration's value 0 or empty. `secret` (string fields only) marks a
// credential: the walk hands it to the visitor's Secret, which never stores it in the clear.
// Comment lines right above a record or a field, and a comment after a field, are carried into
// the header.
//
// Each struct gets `template <class V> static void VisitFields(V& v, NAME& r)`, calling
// v("FIELD", r.FIELD) (or v.Secret(...)) for each field in order: the walk that the JSON and
// binary record forms are written against (core/JsonRecord.h, core/XRecordStream.h).
//
// Mistakes end with "savegen: FILE:LINE: what is wrong" and exit code 1, writing nothing; the
// header is rewritten only when its text changes.
#include <cctype>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/AtomicFile.h"

namespace {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Field {
    std::string name;
    std::string kind;     // int32, bool, float, string, enum, list, map
    std::string element;  // enum name; element of a list (int32 or a record); value record of a map
    std::string defaultText;
    bool secret = false;
    std::vector<std::string> comments;
    std::string trailing;
};

struct Record {
    std::string name;
    std::vector<std::string> comments;
    std::vector<Field> fields;
};

struct Records {
    std::vector<std::string> includes;
    std::vector<Record> records;
};

bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

bool IsInteger(const std::string& s) {
    size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

bool IsNumber(const std::string& s) {
    const size_t dot = s.find('.');
    if (dot == std::string::npos) return IsInteger(s);
    const std::string fraction = s.substr(dot + 1);
    return IsInteger(s.substr(0, dot)) && !fraction.empty() && IsInteger(fraction) && fraction[0] != '-';
}

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

Records Parse(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Error(path + ": cannot open");
    Records out;
    std::set<std::string> recordNames;
    Record* record = nullptr;
    std::set<std::string> fieldNames;
    std::vector<std::string> comments;  // the comment lines right above the next statement
    std::string text;
    int line = 0;
    auto fail = [&](const std::string& what) { throw Error(path + ":" + std::to_string(line) + ": " + what); };
    while (std::getline(in, text)) {
        ++line;
        const size_t hash = text.find('#');
        const std::string comment = hash == std::string::npos ? "" : Trim(text.substr(hash + 1));
        std::istringstream words(hash == std::string::npos ? text : text.substr(0, hash));
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) {
            if (hash == std::string::npos)
                comments.clear();
            else
                comments.push_back(comment);
            continue;
        }
        if (!record) {
            if (w[0] == "include" && w.size() == 2 && w[1].size() > 2 && w[1].front() == '"' && w[1].back() == '"') {
                out.includes.push_back(w[1]);
            } else if (w[0] == "record" && w.size() == 2 && IsIdentifier(w[1])) {
                if (!recordNames.insert(w[1]).second) fail("record " + w[1] + " declared twice");
                out.records.push_back(Record{w[1], comments, {}});
                record = &out.records.back();
                fieldNames.clear();
            } else {
                fail("expected 'include \"HEADER\"' or 'record NAME'");
            }
            comments.clear();
            continue;
        }
        if (w.size() == 1 && w[0] == "end") {
            record = nullptr;
            comments.clear();
            continue;
        }
        Field f;
        f.name = w[0];
        f.comments = comments;
        f.trailing = comment;
        comments.clear();
        if (!IsIdentifier(f.name)) fail("field 'NAME TYPE' expected");
        if (f.name == "VisitFields") fail("a field cannot be named VisitFields");
        if (!fieldNames.insert(f.name).second) fail("field " + f.name + " declared twice in " + record->name);
        size_t i = 1;
        auto next = [&](const char* what) -> const std::string& {
            if (i == w.size()) fail(std::string(what) + " expected");
            return w[i++];
        };
        auto knownRecord = [&](const std::string& name) {
            // The record being declared is incomplete until its end, so it cannot hold itself.
            if (!recordNames.count(name) || name == record->name)
                fail("record " + name + " is not declared above " + record->name);
        };
        f.kind = next("a type");
        if (f.kind == "enum") {
            f.element = next("an enumeration name");
            if (!IsIdentifier(f.element)) fail("an enumeration name expected");
        } else if (f.kind == "list") {
            f.element = next("a list element");
            if (f.element != "int32") knownRecord(f.element);
        } else if (f.kind == "map") {
            if (next("a map key") != "string") fail("map keys are strings");
            f.element = next("a map value");
            knownRecord(f.element);
        } else if (f.kind != "int32" && f.kind != "int64" && f.kind != "bool" && f.kind != "float" &&
                   f.kind != "string") {
            fail("unknown type '" + f.kind + "'");
        }
        if (i < w.size() && w[i] == "=") {
            ++i;
            f.defaultText = next("a default");
            const std::string& d = f.defaultText;
            const bool fits = ((f.kind == "int32" || f.kind == "int64") && IsInteger(d)) ||
                              (f.kind == "float" && IsNumber(d)) ||
                              (f.kind == "bool" && (d == "true" || d == "false")) ||
                              (f.kind == "string" && d.size() >= 2 && d.front() == '"' && d.back() == '"') ||
                              (f.kind == "enum" && IsIdentifier(d));
            if (f.kind == "list" || f.kind == "map") fail("lists and maps start empty");
            if (!fits) fail("'" + d + "' is no default of a " + f.kind + " field");
        }
        if (i < w.size() && w[i] == "secret") {
            ++i;
            if (f.kind != "string") fail("only string fields can be secret");
            f.secret = true;
        }
        if (i < w.size()) fail("expected '= DEFAULT', 'secret' or the end of the line");
        record->fields.push_back(std::move(f));
    }
    if (record) fail("missing 'end' of record " + record->name);
    return out;
}

std::string CppType(const Field& f) {
    if (f.kind == "int32") return "int32_t";
    if (f.kind == "int64") return "int64_t";
    if (f.kind == "string") return "std::string";
    if (f.kind == "enum") return f.element;
    if (f.kind == "list") return "std::vector<" + (f.element == "int32" ? std::string("int32_t") : f.element) + ">";
    if (f.kind == "map") return "base::OrderedMap<std::string, " + f.element + ">";
    return f.kind;  // bool, float
}

std::string Initializer(const Field& f) {
    const std::string& d = f.defaultText;
    if (f.kind == "int32" || f.kind == "int64" || f.kind == "float") return " = " + (d.empty() ? std::string("0") : d);
    if (f.kind == "bool") return " = " + (d.empty() ? std::string("false") : d);
    if (f.kind == "enum") return d.empty() ? "{}" : " = " + f.element + "::" + d;
    if (f.kind == "string" && d != "\"\"") return d.empty() ? "" : " = " + d;
    return "";
}

std::string Emit(const Records& in, const std::string& source) {
    std::ostringstream o;
    o << "#pragma once\n// Generated by tools/savegen from " << source << ". Do not edit.\n";
    o << "#include <cstdint>\n#include <string>\n#include <vector>\n";
    if (!in.includes.empty()) o << "\n";
    for (const std::string& inc : in.includes) o << "#include " << inc << "\n";
    for (const Record& r : in.records) {
        o << "\n";
        for (const std::string& c : r.comments) o << "//" << (c.empty() ? "" : " " + c) << "\n";
        o << "struct " << r.name << " {\n";
        for (const Field& f : r.fields) {
            for (const std::string& c : f.comments) o << "    //" << (c.empty() ? "" : " " + c) << "\n";
            o << "    " << CppType(f) << " " << f.name << Initializer(f) << ";";
            if (!f.trailing.empty()) o << "  // " << f.trailing;
            o << "\n";
        }
        o << "\n    template <class V>\n    static void VisitFields(V& v, " << r.name << "& r) {\n";
        for (const Field& f : r.fields)
            o << "        v" << (f.secret ? ".Secret" : "") << "(\"" << f.name << "\", r." << f.name << ");\n";
        if (r.fields.empty()) o << "        (void)v;\n        (void)r;\n";
        o << "    }\n};\n";
    }
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: savegen OUT.h RECORDS\n";
        return 2;
    }
    try {
        const std::string source = argv[2];
        const Records records = Parse(source);
        const std::string name = source.substr(source.find_last_of('/') + 1);
        const base::Status written =
            base::WriteFileIfChanged(argv[1], Emit(records, name), base::MissingFolders::Create);
        if (!written) throw Error(written.Error());
    } catch (const std::exception& e) {
        std::cerr << "savegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
