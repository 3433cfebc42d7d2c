#pragma once
// The in-memory form of the table schema files (config/schema/*.schema, format in
// config/schema/README.md), shared by the parser and the code emitters of tablegen.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tablegen {

struct SchemaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A scalar kind as stored in the table file, or a kind that exists only for derived members.
enum class Kind { Int32, Int64, UInt32, UInt64, Float, String, Bool, Enum, Record, Fix64, Raw };

struct Type {
    Kind kind = Kind::Int32;
    std::string name;            // enum or record name; C++ text for Raw
    std::string container;       // "", "list", "set" or "map"
    Kind keyKind = Kind::Int32;  // key of a "map"
    std::string keyName;         // enum name of a map key
    bool IsList() const { return container == "list"; }
};

// A column whose values name rows of a table, or map files ("ref ..." after the column's type).
struct Reference {
    std::string table;         // the table named; empty for map files and for a column that names nothing
    std::string column;        // the column of that table the values are found in (after parsing: its
                               // first key when the schema line names none)
    bool mapFile = false;      // the values name map files of the data set
    bool pairs = false;        // a list of id and count pairs: only the ids name rows
    bool noneAllowed = false;  // 0 (or the empty text) names nothing
    std::string also;          // a text that names no row and passes ("also \"boss\""); empty: none
    bool IsSet() const { return mapFile || !table.empty(); }
};

struct Member {
    int index = -1;  // field index; -1 for a derived member
    std::string name;
    Type type;
    std::string defaultText;  // as written after '=' (empty: the shared default)
    Reference ref;
    std::string file;
    int line = 0;
};

struct EnumValue {
    std::string name;
    int64_t number = 0;
};

struct Enum {
    std::string name;
    std::vector<EnumValue> values;
};

struct Record {
    std::string name;  // C++ class name (row types carry the suffix Define)
    std::vector<Member> columns;
    std::vector<Member> derived;
    bool isRow = false;
    // Declarations of hand-written operations ("method DECLARATION"), emitted into the class;
    // an "extend NAME" block adds them to a record declared in another file.
    std::vector<std::string> methods;
    std::string file;  // the schema file that declares it: its code goes to that file's units
};

struct Table {
    int number = 0;                    // root field index
    std::string name;                  // list field name
    std::string rowType;               // record name
    std::vector<std::string> keys;     // key column names, in index order
    std::vector<std::string> singles;  // single-row accessor names
    std::string file;                  // the schema file that declares it
};

struct Schema {
    std::vector<std::string> includes;
    std::vector<Enum> enums;
    std::vector<Record> records;  // nested records first (file order), then rows
    std::vector<Table> tables;    // sorted by number after parsing

    const Enum* FindEnum(const std::string& name) const;
    const Record* FindRecord(const std::string& name) const;
};

// Reads and checks all files; throws SchemaError with "file:line: message".
Schema ParseSchemas(const std::vector<std::string>& files);

// Type code of a column kind in the table file.
int TypeCode(Kind k);

}  // namespace tablegen
