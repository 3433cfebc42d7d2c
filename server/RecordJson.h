#pragma once
// Records as JSON and back, through the records' generated field walk (protocol/SprotoField.h),
// so that every record of the protocol converts without naming a field: a record is an object of
// its field names, a list an array, a map an array of its element records in wire order (each
// carrying its key field). An unknown member, a value of the wrong type or an integer out of the
// field's range is an error naming its path ("player.basic.items[2].count"). Binary fields are
// JSON strings of their bytes.
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/SprotoField.h"
#include "protocol/SprotoMap.h"

namespace server::recordjson {

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRecordMap : std::false_type {};
template <class K, class R>
struct IsRecordMap<sproto::RecordMap<K, R>> : std::true_type {};

template <class R>
nlohmann::json ToJson(const R& record);

// The integers of the records, whatever their width; booleans are not among them.
template <class V>
inline constexpr bool kIsInteger = std::is_integral_v<V> && !std::is_same_v<V, bool>;

template <class V>
nlohmann::json ValueToJson(const V& v) {
    if constexpr (kIsInteger<V> || std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
        return v;
    } else if constexpr (IsSharedPtr<V>::value) {
        return v ? ToJson(*v) : nlohmann::json::object();
    } else if constexpr (IsRecordMap<V>::value) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& [key, element] : v) a.push_back(ValueToJson(element));
        return a;
    } else if constexpr (IsVector<V>::value) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(ValueToJson(static_cast<typename V::value_type>(e)));
        return a;
    } else {
        static_assert(sizeof(V) == 0, "a field type the JSON form does not know");
    }
}

template <class R>
nlohmann::json ToJson(const R& record) {
    nlohmann::json out = nlohmann::json::object();
    R::VisitFields(record, [&](const sproto::FieldInfo& info, auto field) {
        if (field.Has()) out[std::string(info.name)] = ValueToJson(field.Get());
    });
    return out;
}

template <class R>
void FromJson(const nlohmann::json& j, R& record, const std::string& path);

template <class V>
V ValueFromJson(const nlohmann::json& j, const std::string& path) {
    auto wrong = [&](const char* want) { throw JsonError(path + ": " + want + " expected, got " + j.type_name()); };
    if constexpr (kIsInteger<V>) {
        if (!j.is_number_integer()) wrong("an integer");
        // The parser holds a non-negative number unsigned, up to 2^64-1: read as V, one beyond V's
        // range would wrap (2^63 would come back as -2^63), so it is refused, not cut.
        const bool fits = j.is_number_unsigned()
                              ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<V>::max())
                              : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<V>::min()) &&
                                    (std::is_unsigned_v<V> ||
                                     j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<V>::max()));
        if (!fits)
            throw JsonError(path + ": an integer from " + std::to_string(std::numeric_limits<V>::min()) + " to " +
                            std::to_string(std::numeric_limits<V>::max()) + " expected, got " + j.dump());
        return j.is_number_unsigned() ? static_cast<V>(j.get<uint64_t>()) : static_cast<V>(j.get<int64_t>());
    } else if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) wrong("a boolean");
        return j.get<bool>();
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) wrong("a string");
        return j.get<std::string>();
    } else if constexpr (IsSharedPtr<V>::value) {
        auto r = std::make_shared<typename V::element_type>();
        FromJson(j, *r, path);
        return r;
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) wrong("an array");
        V out;
        for (size_t i = 0; i < j.size(); ++i)
            out.push_back(ValueFromJson<typename V::value_type>(j[i], path + "[" + std::to_string(i) + "]"));
        return out;
    } else {
        static_assert(sizeof(V) == 0, "a field type the JSON form does not know");
    }
}

template <class R>
void FromJson(const nlohmann::json& j, R& record, const std::string& path) {
    if (!j.is_object()) throw JsonError(path + ": an object expected, got " + std::string(j.type_name()));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const auto& info : R::kFieldInfo)
            if (info.name == it.key()) known = true;
        if (!known) throw JsonError(path + "." + it.key() + ": no such field");
    }
    R::VisitFields(record, [&](const sproto::FieldInfo& info, auto field) {
        auto member = j.find(std::string(info.name));
        if (member == j.end()) return;
        const std::string here = path + "." + std::string(info.name);
        using V = typename decltype(field)::value_type;
        if constexpr (IsRecordMap<V>::value) {
            if (!member->is_array())
                throw JsonError(here + ": an array expected, got " + std::string(member->type_name()));
            field.Mutable();
            for (size_t i = 0; i < member->size(); ++i)
                field.Insert(
                    ValueFromJson<typename V::mapped_type>((*member)[i], here + "[" + std::to_string(i) + "]"));
        } else {
            field.Set(ValueFromJson<V>(*member, here));
        }
    });
}

// The record of a JSON text; JsonError names the path of what is wrong ("player" is the root).
template <class R>
R Parse(const std::string& text, const std::string& root) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // also a number beyond any number type
        throw JsonError(root + ": not JSON: " + e.what());
    }
    R record;
    FromJson(j, record, root);
    return record;
}

}  // namespace server::recordjson
