#pragma once
// JSON values of table columns, for the readable table sources and for dumps:
// numbers as JSON numbers, Fix64 as its stored hundredths (an integer), enumerations by name (a
// number is accepted too, and written for a value the enumeration does not declare), lists as
// arrays, nested records as objects. A value is read only when the column holds it as written:
// an integer outside the column's range, hundredths whose fixed-point value does not fit in 64
// bits, and a float beyond the float range (or so small that it would become 0) are refused.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Fix64.h"
#include "base/TextEscape.h"
#include "config/gen/TableEnums.h"

namespace table {

class TableJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a message names row `row` of `table`.
using RowNamer = std::function<std::string(std::string_view table, size_t row)>;
// "Hero[2]".
inline std::string PlainRowPlace(std::string_view table, size_t row) {
    return std::string(table) + "[" + std::to_string(row) + "]";
}

void JsonRead(const nlohmann::json& j, int32_t& v, const std::string& path);
void JsonRead(const nlohmann::json& j, int64_t& v, const std::string& path);
void JsonRead(const nlohmann::json& j, uint32_t& v, const std::string& path);
void JsonRead(const nlohmann::json& j, uint64_t& v, const std::string& path);
void JsonRead(const nlohmann::json& j, float& v, const std::string& path);
void JsonRead(const nlohmann::json& j, bool& v, const std::string& path);
void JsonRead(const nlohmann::json& j, std::string& v, const std::string& path);
void JsonRead(const nlohmann::json& j, Fix64& v, const std::string& path);

template <class E>
    requires std::is_enum_v<E>
void JsonRead(const nlohmann::json& j, E& v, const std::string& path) {
    if (j.is_string()) {
        if (!EnumFromName(j.get_ref<const std::string&>(), v))
            throw TableJsonError(path + ": no value " + base::QuoteText(j.get<std::string>()) + " in the enumeration");
        return;
    }
    int32_t n = 0;
    JsonRead(j, n, path);
    v = static_cast<E>(n);
}

// Nested records: FromJson is generated for each record type.
template <class R>
    requires std::is_class_v<R>
void JsonRead(const nlohmann::json& j, R& v, const std::string& path) {
    v = R{};
    FromJson(j, v, path);
}

template <class T>
void JsonRead(const nlohmann::json& j, std::vector<T>& v, const std::string& path) {
    if (!j.is_array()) throw TableJsonError(path + ": an array expected");
    v.clear();
    for (size_t i = 0; i < j.size(); ++i) JsonRead(j[i], v.emplace_back(), path + "[" + std::to_string(i) + "]");
}

inline nlohmann::json JsonWrite(int32_t v) { return v; }
inline nlohmann::json JsonWrite(int64_t v) { return v; }
inline nlohmann::json JsonWrite(uint32_t v) { return v; }
inline nlohmann::json JsonWrite(uint64_t v) { return v; }
inline nlohmann::json JsonWrite(float v) { return static_cast<double>(v); }
inline nlohmann::json JsonWrite(bool v) { return v; }
inline nlohmann::json JsonWrite(const std::string& v) { return v; }
nlohmann::json JsonWrite(Fix64 v);

template <class E>
    requires std::is_enum_v<E> nlohmann::json JsonWrite(E v) {
        const char* n = EnumName(v);
        if (n) return std::string(n);
        return static_cast<int32_t>(v);
    }

template <class R>
    requires std::is_class_v<R> nlohmann::json JsonWrite(const R& v) { return ToJson(v); }

template <class T>
nlohmann::json JsonWrite(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(JsonWrite(e));
    return a;
}

}  // namespace table
