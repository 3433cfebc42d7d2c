#pragma once
// The parsed protocol schema: record types, groups and messages, with every field's type resolved.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sprotogen {

struct SchemaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Kind { Integer, Boolean, String, Record };

struct Type;

struct Field {
    std::string name;
    int tag = 0;
    bool list = false;
    std::string typeName;  // as written
    std::string key;       // map key field, empty when not a map
    std::string where;     // "file:line" for messages
    // Marked "@secret" in a comment on its line: the log form writes "***" for its value.
    bool secret = false;
    // Resolved.
    Kind kind = Kind::Integer;
    Type* record = nullptr;
    const Field* keyField = nullptr;

    bool IsBinary() const { return typeName == "binary"; }
};

struct Type {
    std::string name;
    Type* parent = nullptr;
    bool message = false;
    int messageTag = 0;
    std::vector<Field> fields;
    std::vector<Type*> children;  // in order of declaration
    size_t file = 0;              // index of the file that gives its fields (else that declared it first)
    std::string where;

    bool IsRecord() const { return !message; }
    std::string FullName() const;  // "player.Item"
    std::string CppPath() const;   // "player::Item"
    int MaxFieldCount() const;
    // A field of its own or of a record it nests, at any depth, is secret (set by Resolve), so
    // its log form differs from its text form.
    bool holdsSecret = false;
    // Groups (types without fields whose outer types are groups too) and messages are defined
    // whole in the set's forward header, since every file nests its classes in them; every other
    // type is defined in the header of its file.
    bool InForwardHeader() const;
};

struct SchemaFile {
    std::string path;      // as given
    std::string relative;  // relative to the source root, without ".sproto"
};

class Schema {
public:
    void Parse(size_t fileIndex, const std::string& text, const std::string& displayName);
    void Resolve();

    const std::vector<Type*>& TopLevel() const { return m_top; }
    // Every type in declaration order, parents before their children.
    std::vector<Type*> AllTypes() const;
    // Class definitions in an order that C++ accepts (see Schema.cpp).
    std::vector<const Type*> DefinitionOrder() const;
    // Messages sorted by tag.
    std::vector<const Type*> Messages() const;
    // Per schema file, the other files whose headers its header includes (in index order): the
    // files that define an outer class of a type it defines or names in a field, where that outer
    // class is not in the forward header. Refuses two files that would include each other.
    std::vector<std::vector<size_t>> HeaderIncludes() const;
    // Per schema file, the files whose headers its source includes besides its own: those that
    // define a record its records name in fields, so that the record is complete there.
    std::vector<std::vector<size_t>> SourceIncludes() const;

private:
    friend class Parser;
    Type* Declare(Type* parent, const std::string& name, size_t file, const std::string& where, bool message);
    Type* Find(const std::string& fullName) const;

    std::vector<std::unique_ptr<Type>> m_types;
    std::map<std::string, Type*> m_byName;
    std::vector<Type*> m_top;
    std::vector<std::string> m_fileNames;  // by file index, for messages
};

// Name of the C++ member of a schema field (keywords get a trailing underscore).
std::string CppFieldName(const std::string& name);
// "Has" and the field name with its first letter upper-cased.
std::string HasName(const std::string& name);

}  // namespace sprotogen
