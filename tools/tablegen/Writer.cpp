#include "Writer.h"

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace tablegen {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from == to) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Retarget(std::string text, const Target& t) {
    ReplaceAll(text, "\"config/gen/", "\"" + t.readerDir + "/");
    ReplaceAll(text, "\"tools/tablewriter/gen/", "\"" + t.writerDir + "/");
    if (t.ns == "table") return text;
    // The table library's own helpers stay where they are.
    ReplaceAll(text, "::table::HundredthsToRaw", "@HundredthsToRaw");
    ReplaceAll(text, "::table::", "::" + t.ns + "::");
    ReplaceAll(text, "@HundredthsToRaw", "::table::HundredthsToRaw");
    ReplaceAll(text, "namespace table {\n", "namespace " + t.ns + " {\n");
    ReplaceAll(text, "}  // namespace table\n", "}  // namespace " + t.ns + "\n");
    ReplaceAll(text, "namespace table::parts", "namespace " + t.ns + "::parts");
    return text;
}

std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%Xu", v);
    return buf;
}

uint32_t Tag(const Member& m) {
    return (static_cast<uint32_t>(TypeCode(m.type.kind)) << 16) | static_cast<uint32_t>(m.index);
}

std::string ElementType(Kind k, const std::string& name) {
    switch (k) {
        case Kind::Int32: return "int32_t";
        case Kind::Int64: return "int64_t";
        case Kind::UInt32: return "uint32_t";
        case Kind::UInt64: return "uint64_t";
        case Kind::Float: return "float";
        case Kind::String: return "std::string";
        case Kind::Bool: return "bool";
        case Kind::Fix64: return "::Fix64";
        case Kind::Enum: return "::table::" + name;
        case Kind::Record: return "::table::" + name;
        case Kind::Raw: return name;
    }
    return "";
}

std::string CppType(const Type& t) {
    std::string e = ElementType(t.kind, t.name);
    if (t.container == "list") return "std::vector< " + e + ">";
    // Sets keep the order their elements were added in: rules walk them.
    if (t.container == "set") return "tsl::ordered_set< " + e + ">";
    if (t.container == "map") return "tsl::ordered_map< " + ElementType(t.keyKind, t.keyName) + ", " + e + ">";
    return e;
}

std::string Initializer(const Member& m) {
    const Type& t = m.type;
    if (!t.container.empty()) return "";
    const std::string& d = m.defaultText;
    switch (t.kind) {
        case Kind::Int32:
        case Kind::Int64: return " = " + (d.empty() ? std::string("0") : d);
        case Kind::UInt32:
        case Kind::UInt64: return " = " + (d.empty() ? std::string("0") : d) + "u";
        case Kind::Float: {
            if (d.empty()) return " = 0.0f";
            std::string f = d;
            if (f.find('.') == std::string::npos && f.find('e') == std::string::npos) f += ".0";
            return " = " + f + "f";
        }
        case Kind::Bool: return " = " + (d.empty() ? std::string("false") : d);
        case Kind::String: return d.empty() ? "" : " = " + d;
        case Kind::Enum: return d.empty() ? "{}" : " = ::table::" + t.name + "::" + d;
        case Kind::Fix64: return d.empty() ? "" : " = ::Fix64::FromRaw(::table::HundredthsToRaw(" + d + "))";
        case Kind::Record: return "";
        case Kind::Raw: return "{}";
    }
    return "";
}

std::string ReadExpr(const Type& t) {
    switch (t.kind) {
        case Kind::Int32: return "reader.ReadInt32()";
        case Kind::Int64: return "reader.ReadInt64()";
        case Kind::UInt32: return "reader.ReadUInt32()";
        case Kind::UInt64: return "reader.ReadUInt64()";
        case Kind::Float: return "reader.ReadFloat()";
        case Kind::String: return "reader.ReadString()";
        case Kind::Bool: return "reader.ReadBool()";
        case Kind::Fix64: return "reader.ReadFix64()";
        case Kind::Enum: return "reader.ReadEnum< ::table::" + t.name + ">()";
        case Kind::Record: return "reader.ReadStruct(" + t.name + "DeserializeHandler)";
        case Kind::Raw: return "";
    }
    return "";
}

std::string WriteCall(Kind k, const std::string& recordName, const std::string& value) {
    switch (k) {
        case Kind::Int32: return "w.WriteInt32(" + value + ");";
        case Kind::Int64: return "w.WriteInt64(" + value + ");";
        case Kind::UInt32: return "w.WriteUInt32(" + value + ");";
        case Kind::UInt64: return "w.WriteUInt64(" + value + ");";
        case Kind::Float: return "w.WriteFloat(" + value + ");";
        case Kind::String: return "w.WriteString(" + value + ");";
        case Kind::Bool: return "w.WriteBool(" + value + ");";
        case Kind::Fix64: return "w.WriteFix64(" + value + ");";
        case Kind::Enum: return "w.WriteInt32(static_cast<int32_t>(" + value + "));";
        case Kind::Record:
            (void)recordName;
            return "{ const size_t mark = w.BeginStruct(); WriteRecord(w, " + value + "); w.EndStruct(mark); }";
        case Kind::Raw: return "";
    }
    return "";
}

const Member& KeyColumn(const Schema& s, const Table& t, const std::string& key) {
    for (auto& c : s.FindRecord(t.rowType)->columns)
        if (c.name == key) return c;
    throw SchemaError("no key column " + key);
}

std::string IndexName(const Table& t, const std::string& key) { return "_" + t.name + "By" + key; }
std::string LookupName(const Table& t, const std::string& key) { return "Get" + t.name + "By" + key; }

std::string KeyParamType(const Member& c) {
    if (c.type.kind == Kind::String) return "const std::string&";
    return ElementType(c.type.kind, c.type.name);
}
std::string IndexType(const Member& c, const std::string& rowType) {
    std::string k = c.type.kind == Kind::String ? "std::string" : "int32_t";
    return "std::unordered_map<" + k + ", ::table::" + rowType + "*>";
}
std::string KeyValue(const Member& c, const std::string& expr) {
    return c.type.kind == Kind::Enum ? "static_cast<int32_t>(" + expr + ")" : expr;
}
std::string KeyText(const Member& c, const std::string& expr) {
    return c.type.kind == Kind::Enum ? "::table::EnumText(" + expr + ")" : expr;
}

const char* kBanner = "// Generated by tools/tablegen from table schema files. Do not edit.\n";

// ---------------------------------------------------------------- reader part

std::string EmitEnumsHeader(const Schema& s) {
    std::ostringstream o;
    o << "#pragma once\n"
      << kBanner << "#include <cstdint>\n#include <string>\n#include <string_view>\n#include <type_traits>\n\n";
    o << "namespace table {\n\n";
    for (auto& e : s.enums) {
        o << "enum class " << e.name << " : int32_t {\n";
        for (auto& v : e.values) o << "    " << v.name << " = " << v.number << ",\n";
        o << "};\n";
        o << "// The declared name of a value, or nullptr for a number the enumeration does not declare.\n";
        o << "const char* EnumName(" << e.name << " v);\n";
        o << "bool EnumFromName(std::string_view name, " << e.name << "& out);\n\n";
    }
    o << "// A value's name, or its number when the enumeration does not declare it.\n";
    o << "template <class E>\n    requires std::is_enum_v<E>\nstd::string EnumText(E v) {\n";
    o << "    const char* n = EnumName(v);\n    return n ? std::string(n) : "
         "std::to_string(static_cast<int32_t>(v));\n}\n\n";
    o << "}  // namespace table\n";
    return o.str();
}

std::string EmitEnumsSource(const Schema& s) {
    std::ostringstream o;
    o << kBanner << "#include \"config/gen/TableEnums.h\"\n\nnamespace table {\n\n";
    for (auto& e : s.enums) {
        o << "const char* EnumName(" << e.name << " v) {\n    switch (static_cast<int32_t>(v)) {\n";
        std::vector<int64_t> seen;
        for (auto& v : e.values) {
            bool dup = false;
            for (auto n : seen) dup |= n == v.number;
            if (dup) continue;  // an alias: the first name of a number is its name
            seen.push_back(v.number);
            o << "        case " << v.number << ": return \"" << v.name << "\";\n";
        }
        o << "        default: return nullptr;\n    }\n}\n\n";
        o << "bool EnumFromName(std::string_view name, " << e.name << "& out) {\n";
        for (auto& v : e.values)
            o << "    if (name == \"" << v.name << "\") { out = " << e.name << "::" << v.name << "; return true; }\n";
        o << "    return false;\n}\n\n";
    }
    o << "}  // namespace table\n";
    return o.str();
}

std::string EmitRecordsHeader(const Schema& s) {
    std::ostringstream o;
    o << "#pragma once\n" << kBanner;
    o << "#include <cstdint>\n#include <set>\n#include <string>\n#include <vector>\n\n#include "
         "<tsl/ordered_map.h>\n#include <tsl/ordered_set.h>\n\n";
    o << "#include \"base/Fix64.h\"\n#include \"config/DataReader.h\"\n#include \"config/gen/TableEnums.h\"\n";
    for (auto& inc : s.includes) o << "#include " << inc << "\n";
    o << "\nnamespace table {\n\n";
    for (auto& r : s.records) o << "struct " << r.name << ";\n";
    o << "\n";
    for (auto& r : s.records) {
        o << "struct " << r.name << " {\n";
        for (auto& m : r.columns) o << "    " << CppType(m.type) << " " << m.name << Initializer(m) << ";\n";
        if (!r.derived.empty()) {
            o << "    // Not columns: filled after loading.\n";
            for (auto& m : r.derived) o << "    " << CppType(m.type) << " " << m.name << Initializer(m) << ";\n";
        }
        if (!r.methods.empty()) {
            o << "    // Operations, written by hand in config/.\n";
            for (auto& m : r.methods) o << "    " << m << ";\n";
        }
        o << "};\n\n";
    }
    o << "}  // namespace table\n";
    return o.str();
}

std::string EmitConfigHeader(const Schema& s) {
    std::ostringstream o;
    o << "#pragma once\n" << kBanner;
    o << "#include <cstdint>\n#include <string>\n#include <unordered_map>\n#include <vector>\n\n";
    o << "#include \"config/DataReader.h\"\n#include \"config/Logger.h\"\n#include \"config/gen/TableRecords.h\"\n\n";
    o << "namespace table {\n\n";
    o << "// The tables of the configuration: one row list per table in file order, one index per key\n"
         "// column, one lookup per index. Rows are shared by the list and the indexes, so the object\n"
         "// moves but does not copy.\n";
    o << "class ConfigTables {\npublic:\n";
    o << "    ConfigTables() = default;\n    ConfigTables(const ConfigTables&) = delete;\n"
         "    ConfigTables& operator=(const ConfigTables&) = delete;\n"
         "    ConfigTables(ConfigTables&&) = default;\n    ConfigTables& operator=(ConfigTables&&) = default;\n\n";
    o << "    static constexpr int32_t kTableCount = " << s.tables.size() << ";\n\n";
    o << "    Logger TableLogger;\n\n";
    for (auto& t : s.tables)
        o << "    std::vector< ::table::" << t.rowType << "> " << t.name << ";  // table " << t.number << "\n";
    o << "\n";
    for (auto& t : s.tables)
        for (auto& k : t.keys)
            o << "    " << IndexType(KeyColumn(s, t, k), t.rowType) << " " << IndexName(t, k) << ";\n";
    o << "\n    // Fillers, one per record type.\n";
    for (auto& r : s.records) o << "    static void Deserialize(::table::" << r.name << "& ins, DataReader& reader);\n";
    for (auto& r : s.records)
        o << "    static const DeserializeHandler< ::table::" << r.name << "> " << r.name << "DeserializeHandler;\n";
    o << "\n    // Lookups: the row of the key, else `def`, else nullptr with an error line.\n";
    for (auto& t : s.tables) {
        for (auto& k : t.keys) {
            const Member& c = KeyColumn(s, t, k);
            o << "    const ::table::" << t.rowType << "* " << LookupName(t, k) << "(" << KeyParamType(c) << " " << k
              << ", const ::table::" << t.rowType << "* def = nullptr) const;\n";
        }
        for (auto& a : t.singles)
            o << "    const ::table::" << t.rowType << "* " << a << "() const { return " << t.name
              << ".empty() ? nullptr : &" << t.name << ".front(); }\n";
    }
    o << "\n    // Appends every root field's row to its table; skips fields of tables not declared here.\n";
    o << "    static void ReadRows(ConfigTables& ins, DataReader& reader);\n";
    o << "    // Fills the key indexes from the lists; DuplicateKeyError on a repeated key.\n";
    o << "    void BuildIndexes();\n";
    o << "};\n\n}  // namespace table\n";
    return o.str();
}

// The code of one schema file's records and tables goes to a unit of its own, so that the units
// compile in parallel; the file's stem names the unit.
std::string FileStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Whether a schema file declares records or tables (else its units stay empty).
bool HasCode(const Schema& s, const std::string& file) {
    for (auto& r : s.records)
        if (r.file == file) return true;
    for (auto& t : s.tables)
        if (t.file == file) return true;
    return false;
}

std::string EmitConfigPartsHeader(const Schema& s) {
    std::ostringstream o;
    o << "#pragma once\n" << kBanner << "// Shared by the units of ConfigTables; not for use outside them.\n";
    o << "#include \"base/Format.h\"\n#include \"config/gen/ConfigTables.h\"\n\nnamespace table::parts {\n\n";
    o << "// Throws DuplicateKeyError naming the key and the index.\n";
    o << "[[noreturn]] void ThrowDuplicateKey(const base::FormatArg& keyText, const char* indexName);\n\n";
    o << "// The key indexes of one table.\n";
    for (auto& t : s.tables)
        if (!t.keys.empty()) o << "void BuildIndexes_" << t.name << "(ConfigTables& c);\n";
    o << "// Appends one row to a table.\n";
    for (auto& t : s.tables) o << "void ReadRow_" << t.name << "(ConfigTables& ins, DataReader& reader);\n";
    o << "\n}  // namespace table::parts\n";
    return o.str();
}

std::string EmitConfigSource(const Schema& s) {
    std::ostringstream o;
    o << kBanner << "#include \"config/gen/ConfigTables.h\"\n\n#include \"config/gen/ConfigTablesParts.h\"\n\n";
    o << "namespace table {\n\n";
    o << "void parts::ThrowDuplicateKey(const base::FormatArg& keyText, const char* indexName) {\n"
         "    throw DuplicateKeyError(base::FormatList(\"An item with the same key has already been added. Key: {0} "
         "({1})\",\n"
         "                                             {keyText, base::FormatArg(indexName)}));\n"
         "}\n\n";
    o << "void ConfigTables::ReadRows(ConfigTables& ins, DataReader& reader) {\n";
    o << "    for (;;) {\n        const int32_t tag = reader.ReadTag();\n        if (tag == -1) return;\n";
    o << "        switch (static_cast<uint32_t>(tag)) {\n";
    for (auto& t : s.tables)
        o << "            case " << Hex((10u << 16) | static_cast<uint32_t>(t.number)) << ": parts::ReadRow_" << t.name
          << "(ins, reader); break;\n";
    o << "            default: reader.SkipValue(tag); break;\n        }\n    }\n}\n\n";
    o << "void ConfigTables::BuildIndexes() {\n";
    // Tables in number order, as the first repeated key found is the one reported.
    for (auto& t : s.tables)
        if (!t.keys.empty()) o << "    parts::BuildIndexes_" << t.name << "(*this);\n";
    o << "}\n\n}  // namespace table\n";
    return o.str();
}

std::string EmitConfigPart(const Schema& s, const std::string& file) {
    std::ostringstream o;
    if (!HasCode(s, file))
        return std::string(kBanner) + "// " + FileStem(file) + ".schema declares no records or tables.\n";
    o << kBanner << "#include \"config/gen/ConfigTables.h\"\n\n#include \"config/gen/ConfigTablesParts.h\"\n\n";
    o << "namespace table {\n\n";
    for (auto& r : s.records)
        if (r.file == file)
            o << "const DeserializeHandler< ::table::" << r.name << "> ConfigTables::" << r.name
              << "DeserializeHandler = &ConfigTables::Deserialize;\n";
    o << "\n";
    for (auto& r : s.records) {
        if (r.file != file) continue;
        o << "void ConfigTables::Deserialize(::table::" << r.name << "& ins, DataReader& reader) {\n";
        o << "    for (;;) {\n        const int32_t tag = reader.ReadTag();\n        if (tag == -1) return;\n";
        o << "        switch (static_cast<uint32_t>(tag)) {\n";
        for (auto& m : r.columns) {
            o << "            case " << Hex(Tag(m)) << ": ins." << m.name;
            if (m.type.IsList())
                o << ".push_back(" << ReadExpr(m.type) << ");";
            else
                o << " = " << ReadExpr(m.type) << ";";
            o << " break;\n";
        }
        o << "            default: reader.SkipValue(tag); break;\n        }\n    }\n}\n\n";
    }
    for (auto& t : s.tables)
        if (t.file == file)
            o << "void parts::ReadRow_" << t.name
              << "(ConfigTables& ins, DataReader& reader) {\n    reader.ReadStructInto(ins." << t.name
              << ".emplace_back(), ConfigTables::" << t.rowType << "DeserializeHandler);\n}\n\n";
    for (auto& t : s.tables) {
        if (t.file != file || t.keys.empty()) continue;
        o << "void parts::BuildIndexes_" << t.name << "(ConfigTables& c) {\n";
        for (auto& k : t.keys) o << "    c." << IndexName(t, k) << ".reserve(c." << t.name << ".size());\n";
        o << "    for (auto& row : c." << t.name << ") {\n";
        for (auto& k : t.keys) {
            const Member& col = KeyColumn(s, t, k);
            o << "        if (!c." << IndexName(t, k) << ".emplace(" << KeyValue(col, "row." + k) << ", &row).second)\n"
              << "            ThrowDuplicateKey(" << KeyText(col, "row." + k) << ", \"" << IndexName(t, k) << "\");\n";
        }
        o << "    }\n}\n\n";
    }
    for (auto& t : s.tables) {
        if (t.file != file) continue;
        for (auto& k : t.keys) {
            const Member& c = KeyColumn(s, t, k);
            o << "const ::table::" << t.rowType << "* ConfigTables::" << LookupName(t, k) << "(" << KeyParamType(c)
              << " " << k << ", const ::table::" << t.rowType << "* def) const {\n";
            o << "    auto it = " << IndexName(t, k) << ".find(" << KeyValue(c, k) << ");\n";
            o << "    if (it != " << IndexName(t, k) << ".end()) return it->second;\n";
            o << "    if (def) return def;\n";
            o << "    TableLogger.ErrorLine(\"" << LookupName(t, k) << " failed, " << k << ": {0}\", {base::FormatArg("
              << KeyText(c, k) << ")});\n";
            o << "    return nullptr;\n}\n\n";
        }
    }
    o << "}  // namespace table\n";
    return o.str();
}

// ---------------------------------------------------------------- field walks

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string FieldInfoText(const Member& m) {
    const bool column = m.index >= 0;
    const bool named = m.type.kind == Kind::Enum || m.type.kind == Kind::Record;
    return "FieldInfo{" + Quoted(m.name) + ", " + std::to_string(m.index) + ", " +
           std::to_string(column ? TypeCode(m.type.kind) : 0) + ", " + (m.type.IsList() ? "true" : "false") + ", " +
           Quoted(m.type.kind == Kind::Enum ? m.type.name : "") + ", " +
           Quoted(named && m.type.kind == Kind::Record ? m.type.name : "") + "}";
}

// The walks live in namespace table (where Fields is declared) whatever the records' namespace,
// so their namespace lines are written apart from the ones Retarget moves.
std::string EmitFieldsHeader(const Schema& s) {
    static const std::regex levelGetter(R"(^(.*\S)\s+(Get\w+ByLevel)\(int32_t \w+\) const$)");
    std::ostringstream o;
    o << "#pragma once\n"
      << kBanner << "#include <cstdint>\n\n#include \"config/FieldWalk.h\"\n"
      << "#include \"config/gen/ConfigTables.h\"\n\n";
    o << "namespace table {  // the walks, for the records below\n\n";
    for (auto& r : s.records) {
        o << "template <>\nstruct Fields< ::table::" << r.name << "> {\n";
        o << "    using Record = ::table::" << r.name << ";\n";
        o << "    static constexpr const char* kName = " << Quoted(r.name) << ";\n";
        o << "    static constexpr bool kIsRow = " << (r.isRow ? "true" : "false") << ";\n";
        o << "    template <class V>\n    static void Walk(V&& v) {\n";
        for (auto& m : r.columns) o << "        v(" << FieldInfoText(m) << ", &Record::" << m.name << ");\n";
        for (auto& m : r.derived) o << "        v(" << FieldInfoText(m) << ", &Record::" << m.name << ");\n";
        if (r.columns.empty() && r.derived.empty()) o << "        (void)v;\n";
        o << "    }\n    template <class V>\n    static void WalkLevelGetters(V&& v) {\n";
        bool any = false;
        for (auto& method : r.methods) {
            std::smatch m;
            if (!std::regex_match(method, m, levelGetter)) continue;
            any = true;
            o << "        v(" << Quoted(m[2]) << ", static_cast<" << m[1].str()
              << " (Record::*)(int32_t) const>(&Record::" << m[2] << "));\n";
        }
        if (!any) o << "        (void)v;\n";
        o << "    }\n};\n\n";
    }
    o << "}  // namespace table (walks)\n\n";
    o << "namespace table {\n\n";
    o << "// Every table of ConfigTables in number order: its number and name, and its row list.\n";
    o << "template <class V>\nvoid WalkTables(V&& v) {\n";
    for (auto& t : s.tables)
        o << "    v(TableInfo{" << t.number << ", " << Quoted(t.name) << "}, &ConfigTables::" << t.name << ");\n";
    if (s.tables.empty()) o << "    (void)v;\n";
    o << "}\n\n}  // namespace table\n";
    return o.str();
}

// ---------------------------------------------------------------- writer part

std::string EmitWriterHeader(const Schema& s) {
    std::ostringstream o;
    o << "#pragma once\n" << kBanner;
    o << "#include <string>\n#include <vector>\n\n#include <nlohmann/json.hpp>\n\n";
    o << "#include \"config/gen/ConfigTables.h\"\n#include \"tools/tablewriter/TableJson.h\"\n#include "
         "\"tools/tablewriter/TableWriter.h\"\n\n";
    o << "namespace table {\n\n";
    o << "// The fields of one record (every column; list columns once per element).\n";
    for (auto& r : s.records) o << "void WriteRecord(TableWriter& w, const ::table::" << r.name << "& v);\n";
    o << "// One root field per row, tables in number order.\nvoid WriteRows(TableWriter& w, const ConfigTables& "
         "c);\n\n";
    o << "// JSON form of a record: an object with one member per column (all optional when read).\n";
    for (auto& r : s.records) {
        o << "void FromJson(const nlohmann::json& j, ::table::" << r.name << "& v, const std::string& path);\n";
        o << "nlohmann::json ToJson(const ::table::" << r.name << "& v);\n";
    }
    o << "// {\"Table\": [row, ...], ...}: appends the rows; unknown tables and columns are errors.\n";
    o << "void TablesFromJson(const nlohmann::json& doc, ConfigTables& c, const std::string& path);\n";
    o << "nlohmann::json TablesToJson(const ConfigTables& c);\n\n";
    o << "// Problems of the key columns of hand-made data: repeated keys and empty text keys, each row\n"
         "// named by `place` (\"Hero[2]\" by default; RowSources names the source file as well).\n";
    o << "std::vector<std::string> CheckSampleKeys(const ConfigTables& c, const RowNamer& place = PlainRowPlace);\n\n";
    o << "struct ColumnMeta {\n    const char* name;\n    int32_t index;\n    int32_t code;\n    bool list;\n"
         "    const char* enumName;    // \"\" unless an enumeration column\n"
         "    const char* recordName;  // \"\" unless a nested-record column\n};\n";
    o << "struct RecordMeta {\n    const char* name;\n    std::vector<ColumnMeta> columns;\n};\n";
    o << "struct EnumMeta {\n    const char* name;\n    std::vector<std::pair<const char*, int32_t>> values;\n};\n";
    o << "struct TableMeta {\n    int32_t number;\n    const char* name;\n    const char* rowType;\n"
         "    std::vector<const char*> keys;\n};\n";
    o << "const std::vector<RecordMeta>& AllRecordMeta();\nconst std::vector<TableMeta>& AllTableMeta();\n"
         "const std::vector<EnumMeta>& AllEnumMeta();\nconst RecordMeta* FindRecordMeta(std::string_view name);\n\n";
    o << "}  // namespace table\n";
    return o.str();
}

std::string EmitWriterPartsHeader(const Schema& s) {
    std::ostringstream o;
    o << "#pragma once\n" << kBanner << "// Shared by the units of TableWrite; not for use outside them.\n";
    o << "#include \"tools/tablewriter/gen/TableWrite.h\"\n\nnamespace table::parts {\n\n";
    o << "// One table's share of WriteRows, TablesFromJson, TablesToJson and CheckSampleKeys.\n";
    for (auto& t : s.tables) {
        o << "void WriteRows_" << t.name << "(TableWriter& w, const ConfigTables& c);\n";
        o << "void RowsFromJson_" << t.name
          << "(const nlohmann::json& rows, ConfigTables& c, const std::string& path);\n";
        o << "void RowsToJson_" << t.name << "(const ConfigTables& c, nlohmann::json& doc);\n";
        o << "void CheckKeys_" << t.name
          << "(const ConfigTables& c, const RowNamer& place, std::vector<std::string>& problems);\n";
    }
    o << "\n}  // namespace table::parts\n";
    return o.str();
}

// One table's share of the whole-configuration functions, in the unit of its schema file.
void EmitWriterTableParts(std::ostringstream& o, const Schema& s, const Table& t) {
    o << "void parts::WriteRows_" << t.name << "(TableWriter& w, const ConfigTables& c) {\n";
    o << "    for (const auto& row : c." << t.name << ") { w.WriteTag(10, " << t.number
      << "); const size_t mark = w.BeginStruct(); WriteRecord(w, row); w.EndStruct(mark); }\n}\n\n";
    o << "void parts::RowsFromJson_" << t.name
      << "(const nlohmann::json& rows, ConfigTables& c, const std::string& path) {\n";
    o << "    for (size_t i = 0; i < rows.size(); ++i)\n"
      << "        FromJson(rows[i], c." << t.name << ".emplace_back(), path + \"." << t.name
      << "[\" + std::to_string(i) + \"]\");\n}\n\n";
    o << "void parts::RowsToJson_" << t.name << "(const ConfigTables& c, nlohmann::json& doc) {\n";
    o << "    if (!c." << t.name << ".empty()) {\n        nlohmann::json rows = nlohmann::json::array();\n"
      << "        for (const auto& row : c." << t.name << ") rows.push_back(ToJson(row));\n        doc[\"" << t.name
      << "\"] = std::move(rows);\n    }\n}\n\n";
    o << "void parts::CheckKeys_" << t.name
      << "(const ConfigTables& c, const RowNamer& place, std::vector<std::string>& problems) {\n";
    for (auto& k : t.keys) {
        const Member& col = KeyColumn(s, t, k);
        bool text = col.type.kind == Kind::String;
        o << "    {\n        std::map<" << (text ? "std::string" : "int32_t") << ", size_t> seen;\n";
        o << "        for (size_t i = 0; i < c." << t.name << ".size(); ++i) {\n";
        o << "            const auto& key = c." << t.name << "[i]." << k << ";\n";
        if (text)
            o << "            if (key.empty()) problems.push_back(place(\"" << t.name << "\", i) + \": empty key " << k
              << "\");\n";
        o << "            auto [at, added] = seen.emplace(" << KeyValue(col, "key") << ", i);\n";
        o << "            if (!added) problems.push_back(place(\"" << t.name << "\", i) + \": key " << k << " \" + "
          << (text ? "base::QuoteText(key)" : "JsonWrite(key).dump()") << " + \" used by an earlier row (\" + place(\""
          << t.name << "\", at->second) + \")\");\n";
        o << "        }\n    }\n";
    }
    o << "    (void)place;\n";
    o << "    (void)c;\n    (void)problems;\n}\n\n";
}

std::string EmitWriterPart(const Schema& s, const std::string& file) {
    std::ostringstream o;
    if (!HasCode(s, file))
        return std::string(kBanner) + "// " + FileStem(file) + ".schema declares no records or tables.\n";
    o << kBanner << "#include \"tools/tablewriter/gen/TableWrite.h\"\n\n#include <map>\n\n"
      << "#include \"tools/tablewriter/gen/TableWriteParts.h\"\n\nnamespace table {\n\n";
    for (auto& r : s.records) {
        if (r.file != file) continue;
        o << "void WriteRecord(TableWriter& w, const ::table::" << r.name << "& v) {\n";
        for (auto& m : r.columns) {
            int code = TypeCode(m.type.kind);
            if (m.type.IsList())
                o << "    for (const auto& e : v." << m.name << ") { w.WriteTag(" << code << ", " << m.index << "); "
                  << WriteCall(m.type.kind, m.type.name, "e") << " }\n";
            else
                o << "    w.WriteTag(" << code << ", " << m.index << "); "
                  << WriteCall(m.type.kind, m.type.name, "v." + m.name) << "\n";
        }
        if (r.columns.empty()) o << "    (void)w;\n    (void)v;\n";
        o << "}\n\n";
    }
    for (auto& r : s.records) {
        if (r.file != file) continue;
        o << "void FromJson(const nlohmann::json& j, ::table::" << r.name << "& v, const std::string& path) {\n";
        o << "    if (!j.is_object()) throw TableJsonError(path + \": an object expected\");\n";
        o << "    for (auto it = j.begin(); it != j.end(); ++it) {\n        const std::string& k = it.key();\n";
        for (auto& m : r.columns)
            o << "        if (k == \"" << m.name << "\") { JsonRead(it.value(), v." << m.name << ", path + \"."
              << m.name << "\"); continue; }\n";
        o << "        throw TableJsonError(path + \": no column \" + base::QuoteText(k) + \" in " << r.name
          << "\");\n    }\n";
        if (r.columns.empty()) o << "    (void)v;\n";
        o << "}\n\n";
        o << "nlohmann::json ToJson(const ::table::" << r.name
          << "& v) {\n    nlohmann::json j = nlohmann::json::object();\n";
        for (auto& m : r.columns) o << "    j[\"" << m.name << "\"] = JsonWrite(v." << m.name << ");\n";
        if (r.columns.empty()) o << "    (void)v;\n";
        o << "    return j;\n}\n\n";
    }
    for (auto& t : s.tables)
        if (t.file == file) EmitWriterTableParts(o, s, t);
    o << "}  // namespace table\n";
    return o.str();
}

std::string EmitWriterSource(const Schema& s) {
    std::ostringstream o;
    o << kBanner << "#include \"tools/tablewriter/gen/TableWrite.h\"\n\n#include \"config/gen/TableFields.h\"\n"
      << "#include \"tools/tablewriter/gen/TableWriteParts.h\"\n\nnamespace table {\n\n";
    o << "void WriteRows(TableWriter& w, const ConfigTables& c) {\n";
    for (auto& t : s.tables) o << "    parts::WriteRows_" << t.name << "(w, c);\n";
    o << "    (void)w;\n    (void)c;\n}\n\n";
    o << "void TablesFromJson(const nlohmann::json& doc, ConfigTables& c, const std::string& path) {\n";
    o << "    if (!doc.is_object()) throw TableJsonError(path + \": an object of tables expected\");\n";
    o << "    for (auto it = doc.begin(); it != doc.end(); ++it) {\n        const std::string& k = it.key();\n";
    o << "        if (!it.value().is_array())\n"
         "            throw TableJsonError(path + \": table \" + base::QuoteText(k) + \": an array of rows "
         "expected\");\n";
    for (auto& t : s.tables)
        o << "        if (k == \"" << t.name << "\") {\n            parts::RowsFromJson_" << t.name
          << "(it.value(), c, path);\n            continue;\n        }\n";
    o << "        throw TableJsonError(path + \": no table \" + base::QuoteText(k));\n    }\n    (void)c;\n}\n\n";
    o << "nlohmann::json TablesToJson(const ConfigTables& c) {\n    nlohmann::json doc = nlohmann::json::object();\n";
    for (auto& t : s.tables) o << "    parts::RowsToJson_" << t.name << "(c, doc);\n";
    o << "    (void)c;\n    return doc;\n}\n\n";
    o << "std::vector<std::string> CheckSampleKeys(const ConfigTables& c, const RowNamer& place) {\n"
         "    std::vector<std::string> problems;\n";
    for (auto& t : s.tables)
        if (!t.keys.empty()) o << "    parts::CheckKeys_" << t.name << "(c, place, problems);\n";
    o << "    (void)c;\n    (void)place;\n    return problems;\n}\n\n";
    o << "// The listing of the columns, made from the field walks.\n";
    o << "template <class R>\nRecordMeta MetaOf() {\n    RecordMeta meta{Fields<R>::kName, {}};\n"
         "    Fields<R>::Walk([&](const FieldInfo& f, auto) {\n"
         "        if (f.IsColumn())\n"
         "            meta.columns.push_back({f.name, f.index, f.code, f.list, f.enumName, f.recordName});\n"
         "    });\n    return meta;\n}\n\n";
    o << "const std::vector<RecordMeta>& AllRecordMeta() {\n    static const std::vector<RecordMeta> all = {\n";
    for (auto& r : s.records) o << "        MetaOf< ::table::" << r.name << ">(),\n";
    o << "    };\n    return all;\n}\n\n";
    o << "const std::vector<TableMeta>& AllTableMeta() {\n    static const std::vector<TableMeta> all = {\n";
    for (auto& t : s.tables) {
        o << "        {" << t.number << ", \"" << t.name << "\", \"" << t.rowType << "\", {";
        for (auto& k : t.keys) o << "\"" << k << "\", ";
        o << "}},\n";
    }
    o << "    };\n    return all;\n}\n\n";
    o << "const std::vector<EnumMeta>& AllEnumMeta() {\n    static const std::vector<EnumMeta> all = {\n";
    for (auto& e : s.enums) {
        o << "        {\"" << e.name << "\", {";
        for (auto& v : e.values) o << "{\"" << v.name << "\", " << v.number << "}, ";
        o << "}},\n";
    }
    o << "    };\n    return all;\n}\n\n";
    o << "const RecordMeta* FindRecordMeta(std::string_view name) {\n    for (const auto& r : AllRecordMeta())\n"
         "        if (name == r.name) return &r;\n    return nullptr;\n}\n\n";
    o << "}  // namespace table\n";
    return o.str();
}

// ---------------------------------------------------------------- reference columns

std::string RefTargetName(const Reference& r) { return r.mapFile ? "MapFile" : r.table + "By" + r.column; }

std::string EmitRefsHeader(const Schema& s) {
    std::set<std::string> targets;
    for (auto& t : s.tables)
        for (auto& m : s.FindRecord(t.rowType)->columns)
            if (m.ref.IsSet()) targets.insert(RefTargetName(m.ref));
    std::ostringstream o;
    o << "#pragma once\n" << kBanner << "#include <cstdint>\n\n#include \"config/gen/ConfigTables.h\"\n\n";
    o << "namespace table {\n\n";
    o << "// What reference columns name: the rows of a table by one of its columns, or map files.\n";
    o << "enum class RefTarget : int32_t {\n";
    for (auto& name : targets) o << "    " << name << ",\n";
    o << "};\n\n";
    o << "// One reference column (\"ref\" in its schema line).\n";
    o << "struct RefInfo {\n    const char* table;  // the table and column that refer\n    const char* column;\n"
         "    RefTarget target;\n    const char* targetTable;  // \"\" for map files\n    const char* targetColumn;\n"
         "    bool pairs;        // id and count pairs: the ids stand at the even places\n"
         "    bool noneAllowed;  // 0 (or the empty text) names nothing\n"
         "    const char* also;  // a text that names no row and passes; \"\" for none\n};\n\n";
    o << "// The reference columns of a row type in column order, each as v(info, &Row::Column).\n";
    o << "template <class Row>\nstruct ColumnRefs {\n    template <class V>\n    static void Walk(V&&) {}\n};\n\n";
    for (auto& t : s.tables) {
        const Record& r = *s.FindRecord(t.rowType);
        bool any = false;
        for (auto& m : r.columns) any |= m.ref.IsSet();
        if (!any) continue;
        o << "template <>\nstruct ColumnRefs< ::table::" << r.name << "> {\n    using Row = ::table::" << r.name
          << ";\n    template <class V>\n    static void Walk(V&& v) {\n";
        for (auto& m : r.columns) {
            if (!m.ref.IsSet()) continue;
            o << "        v(RefInfo{" << Quoted(t.name) << ", " << Quoted(m.name)
              << ", RefTarget::" << RefTargetName(m.ref) << ", " << Quoted(m.ref.table) << ", " << Quoted(m.ref.column)
              << ", " << (m.ref.pairs ? "true" : "false") << ", " << (m.ref.noneAllowed ? "true" : "false") << ", "
              << Quoted(m.ref.also) << "},\n          &Row::" << m.name << ");\n";
        }
        o << "    }\n};\n\n";
    }
    o << "}  // namespace table\n";
    return o.str();
}

}  // namespace

Outputs Generate(const Schema& s, const std::vector<std::string>& files, Part part, const Target& target) {
    Outputs out;
    auto put = [&](const std::string& name, const std::string& text) { out[name] = Retarget(text, target); };
    if (part == Part::Reader) {
        put("TableEnums.h", EmitEnumsHeader(s));
        put("TableEnums.cpp", EmitEnumsSource(s));
        put("TableRecords.h", EmitRecordsHeader(s));
        put("ConfigTables.h", EmitConfigHeader(s));
        put("ConfigTablesParts.h", EmitConfigPartsHeader(s));
        put("ConfigTables.cpp", EmitConfigSource(s));
        put("TableFields.h", EmitFieldsHeader(s));
        for (auto& f : files) put("ConfigTables_" + FileStem(f) + ".cpp", EmitConfigPart(s, f));
    } else {
        put("TableWrite.h", EmitWriterHeader(s));
        put("TableWriteParts.h", EmitWriterPartsHeader(s));
        put("TableWrite.cpp", EmitWriterSource(s));
        put("TableRefs.h", EmitRefsHeader(s));
        for (auto& f : files) put("TableWrite_" + FileStem(f) + ".cpp", EmitWriterPart(s, f));
    }
    return out;
}

}  // namespace tablegen
