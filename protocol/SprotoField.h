#pragma once
// The field walk of the generated records: every record class has
//
//   static constexpr std::array<sproto::FieldInfo, N> kFieldInfo;   // in declaration order
//   template <class Self, class Visitor> static void VisitFields(Self& record, Visitor&& visit);
//
// VisitFields calls visit(info, field) once per field in declaration order, where `info` is the
// field's FieldInfo and `field` a sproto::Field over the record (const when `Self` is const). It is
// what generic code over records is written against (test fillers, conversion to and from readable
// text), so that a field added to a schema reaches that code without a hand edit:
//
//   SprotoType::player::Item item;
//   SprotoType::player::Item::VisitFields(item, [](const sproto::FieldInfo& info, auto field) {
//       using V = typename decltype(field)::value_type;
//       if constexpr (std::is_same_v<V, int64_t>) field.Set(info.tag);
//   });
//
// A record is an object of its field names; a list (FieldShape::List) an array of its elements; a
// map (FieldShape::Map) an array of its element records in wire order, each carrying its own key
// field, so Field::Insert enters an element under that key exactly as decoding does.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "protocol/SprotoTypeBase.h"

namespace sproto {

// The kind of a field's value, or of each element of a list or map. Binary is held as a string
// but is not text.
enum class FieldKind { Integer, Boolean, String, Binary, Record };
enum class FieldShape { Single, List, Map };

struct FieldInfo {
    std::string_view name;  // the schema's name (the text form's), not the C++ member name
    int tag = 0;            // wire tag
    int index = 0;          // declaration index, which is also the presence bit
    FieldKind kind = FieldKind::Integer;
    FieldShape shape = FieldShape::Single;
    std::string_view type;  // element type as resolved: "integer", "boolean", "string", "binary", "player.Item"
    std::string_view key;   // a map's key field in the element, else empty
    bool secret = false;    // marked secret in the schema: the log form writes "***" for it
};

// No key: the field is not a map.
struct NoKey {};

// One field of one record: presence and value. `Record` is const for a read-only walk; the
// setters exist only when it is not. `KeyOf` reads a map element's key field.
template <class Record, class Value, class KeyOf = NoKey>
class Field {
public:
    using value_type = std::remove_const_t<Value>;
    static constexpr bool kWritable = !std::is_const_v<Record>;

    Field(Record& record, Value& value, int index, KeyOf keyOf = {})
        : m_record(&record), m_value(&value), m_index(index), m_keyOf(keyOf) {}

    bool Has() const { return static_cast<const SprotoTypeBase*>(m_record)->HasField(m_index); }
    const value_type& Get() const { return *m_value; }

    // Stores the value and raises the presence bit, like the named setter.
    void Set(value_type value) requires kWritable {
        *m_value = std::move(value);
        static_cast<SprotoTypeBase*>(m_record)->SetField(m_index);
    }
    // Raises the presence bit and gives the value for changes in place.
    value_type& Mutable() requires kWritable {
        static_cast<SprotoTypeBase*>(m_record)->SetField(m_index);
        return *m_value;
    }
    // Maps: enters the element under its key field's value (0 or "" when the key field is absent
    // or the element is null); an element with a key already present replaces that value, which
    // keeps its place.
    template <class Element>
    void Insert(Element element) requires(kWritable && !std::is_same_v<KeyOf, NoKey>) {
        using Key = typename value_type::key_type;
        Key key = element ? Key(m_keyOf(*element)) : Key{};
        Mutable()[std::move(key)] = std::move(element);
    }

private:
    Record* m_record;
    Value* m_value;
    int m_index;
    [[no_unique_address]] KeyOf m_keyOf;
};

// Used by the generated walks: deduces the record's constness from the record.
template <class Record, class Value, class KeyOf = NoKey>
Field<Record, Value, KeyOf> MakeField(Record& record, Value& value, int index, KeyOf keyOf = {}) {
    return Field<Record, Value, KeyOf>(record, value, index, keyOf);
}

}  // namespace sproto
