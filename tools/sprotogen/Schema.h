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
    // Resolved.
    Kind kind = Kind::Integer;
    Type* record = nullptr;
    const Field* keyField = nullptr;
};

struct Type {
    std::string name;
    Type* parent = nullptr;
    bool message = false;
    int messageTag = 0;
    std::vector<Field> fields;
    std::vector<Type*> children;  // in order of declaration
    size_t file = 0;              // index of the file that declared it first
    std::string where;

    bool IsRecord() const { return !message; }
    std::string FullName() const;  // "player.Item"
    std::string CppPath() const;   // "player::Item"
    int MaxFieldCount() const;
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

private:
    friend class Parser;
    Type* Declare(Type* parent, const std::string& name, size_t file, const std::string& where, bool message);
    Type* Find(const std::string& fullName) const;

    std::vector<std::unique_ptr<Type>> m_types;
    std::map<std::string, Type*> m_byName;
    std::vector<Type*> m_top;
};

// Name of the C++ member of a schema field (keywords get a trailing underscore).
std::string CppFieldName(const std::string& name);
// "Has" and the field name with its first letter upper-cased.
std::string HasName(const std::string& name);

}  // namespace sprotogen
