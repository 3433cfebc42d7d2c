#pragma once
// XTable: the key/value bag that systems and screens hand to one another as named arguments.
//
//   auto args = std::make_shared<XTable>();
//   args->Set("mode", 2);
//   args->Set("level", XTable::ParseString("{id:105;difficult:1}"));
//   int id = args->Int("level", {"id"});          // 105, parsed from the text "105"
//   std::string shown = args->ToString();          // {mode=2,level={id='105',difficult='1'}}
//
// Keys are texts and keep the order in which they were first stored. Values are of any kind;
// nested bags are shared, not copied, so a write along a path reaches the bag that was stored.
// The parsed form {k:v;k:v} and the printed form {k=v,k='text'} differ on purpose: the printed
// form is for logs and display and is not read back.
#include <any>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/OrderedMap.h"

class XTable;

// Broken bag text: "Error syntax in XTable." or "The key[k] has already defined in XTable.".
class XTableFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A typed reader whose text does not parse ("Input string was not in a correct format.",
// "Value was either too large or too small for an Int32.", "String was not recognized as a
// valid Boolean.", "Requested value 'x' was not found.").
class XTableValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value of a bag. `Other` holds anything else (lists, callbacks, records) as std::any; its
// text form is "System.Object" unless a text is given with it.
class XValue {
public:
    struct Other {
        std::any value;
        std::string text = "System.Object";
    };
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                                 std::shared_ptr<XTable>, Other>;

    XValue() = default;
    XValue(std::nullptr_t) {}
    XValue(bool v) : m_value(v) {}
    XValue(int32_t v) : m_value(v) {}
    XValue(int64_t v) : m_value(v) {}
    XValue(float v) : m_value(v) {}
    XValue(double v) : m_value(v) {}
    XValue(const char* v) : m_value(std::string(v ? v : "")) {}
    XValue(std::string_view v) : m_value(std::string(v)) {}
    XValue(std::string v) : m_value(std::move(v)) {}
    XValue(std::shared_ptr<XTable> v) : m_value(std::move(v)) {}
    XValue(Other v) : m_value(std::move(v)) {}
    // Any other value (a list, a callback, a record), kept as it is.
    template <class T>
        requires(!std::is_convertible_v<T, Storage> && !std::is_same_v<std::decay_t<T>, XValue>)
    static XValue Of(T&& v, std::string text = "System.Object") {
        return XValue(Other{std::any(std::forward<T>(v)), std::move(text)});
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
    const Storage& storage() const { return m_value; }
    // The bag held by this value, or nullptr.
    std::shared_ptr<XTable> Table() const;
    // The value when it is a T (for kinds outside Storage: the T held in `Other`), else nullptr.
    template <class T>
    const T* As() const {
        if constexpr (InStorage<T>(static_cast<Storage*>(nullptr))) {
            return std::get_if<T>(&m_value);
        } else {
            const Other* o = std::get_if<Other>(&m_value);
            return o ? std::any_cast<T>(&o->value) : nullptr;
        }
    }
    // The value's text form: numbers as the runtime writes them, booleans "True"/"False", a bag
    // in its printed form, nothing as the empty text.
    std::string ToText() const;

private:
    template <class T, class... Kinds>
    static constexpr bool InStorage(std::variant<Kinds...>*) {
        return (std::is_same_v<T, Kinds> || ...);
    }

    Storage m_value;
};

// Fields of a record type for ParseObject and ToObject:
//   template <> struct XRecordFields<Reward> {
//       static auto Fields() { return std::make_tuple(XField("id", &Reward::id), XField("count", &Reward::count)); }
//   };
template <class T>
struct XRecordFields;

template <class T, class M>
struct XFieldRef {
    const char* name;
    M T::*member;
};
template <class T, class M>
constexpr XFieldRef<T, M> XField(const char* name, M T::*member) {
    return {name, member};
}

class XTable {
public:
    using Map = base::OrderedMap<std::string, XValue>;
    using Names = std::initializer_list<std::string_view>;

    XTable() = default;
    explicit XTable(Map nodes) : mNodes(std::move(nodes)) {}

    int32_t Count() const { return static_cast<int32_t>(mNodes.size()); }
    std::vector<std::string> Keys() const;
    std::vector<XValue> Values() const;
    Map& Nodes() { return mNodes; }
    const Map& Nodes() const { return mNodes; }

    // Path reads: the value at name/names..., nothing when a key is absent or a step on the way
    // is not a bag.
    XValue Node(std::string_view name, Names names = {}) const;
    template <class T>
    const T* NodeAs(std::string_view name, Names names = {}) const {
        const XValue* v = Find(name, names);
        return v ? v->As<T>() : nullptr;
    }
    // Path write: stores at the path when every step before the last is a bag; otherwise nothing.
    void Set(std::string_view name, XValue value);
    void Set(std::string_view name, Names names, XValue value);

    std::string String(std::string_view name, Names names = {}) const;  // "" for nothing
    int32_t Int(std::string_view name, Names names = {}) const;         // 0 for nothing
    int32_t ULong(std::string_view name, Names names = {}) const;       // 0 for nothing
    float Float(std::string_view name, Names names = {}) const;         // 0 for nothing
    double Double(std::string_view name, Names names = {}) const;       // 0 for nothing
    bool Bool(std::string_view name, Names names = {}) const;           // false for nothing
    // A value name in exact case, or a decimal number; T{} for nothing. T needs an
    // EnumFromName(text, T&) found by argument-dependent lookup (every table enumeration has one).
    template <class T>
    T Enum(std::string_view name, Names names = {}) const {
        const XValue* v = Find(name, names);
        if (!v || v->IsNull()) return T{};
        std::string text = v->ToText();
        T out{};
        if (EnumFromName(text, out)) return out;
        int32_t number = 0;
        if (ParseInt32(text, number)) return static_cast<T>(number);
        throw XTableValueError("Requested value '" + text + "' was not found.");
    }

    bool Contains(std::string_view name) const { return mNodes.find(std::string(name)) != mNodes.end(); }
    void Clear() { mNodes.clear(); }

    static std::shared_ptr<XTable> ParseString(std::string_view text);
    std::string ToString() const;

    template <class T>
    static std::shared_ptr<XTable> ParseObject(const T& record) {
        auto out = std::make_shared<XTable>();
        std::apply([&](const auto&... f) { (out->Set(f.name, ToValue(record.*(f.member))), ...); },
                   XRecordFields<T>::Fields());
        return out;
    }
    // A new T with its defaults, each field named by a key set from that entry (converted through
    // its text when the kinds differ). Keys that name no field, and values of nothing, are passed
    // over; a value that does not convert raises XTableValueError.
    template <class T>
    T ToObject() const {
        T out{};
        for (const auto& entry : mNodes) {
            const std::string& key = entry.first;
            const XValue& value = entry.second;
            if (value.IsNull()) continue;
            std::apply(
                [&](const auto&... f) { ((key == f.name ? (void)FromValue(value, out.*(f.member)) : (void)0), ...); },
                XRecordFields<T>::Fields());
        }
        return out;
    }

    static bool ParseInt32(std::string_view text, int32_t& out);

private:
    const XValue* Find(std::string_view name, Names names) const;

    template <class M>
    static XValue ToValue(const M& v) {
        if constexpr (std::is_constructible_v<XValue, M> && !std::is_enum_v<M>) {
            return XValue(v);
        } else if constexpr (std::is_enum_v<M>) {
            return XValue(static_cast<int32_t>(v));
        } else {
            return XValue::Of(v);
        }
    }
    template <class M>
    static void FromValue(const XValue& v, M& field) {
        if (const M* same = v.As<M>()) {
            field = *same;
            return;
        }
        XTable one;
        one.Set("v", v);
        if constexpr (std::is_same_v<M, bool>) {
            field = one.Bool("v");
        } else if constexpr (std::is_same_v<M, int32_t> || std::is_enum_v<M>) {
            if (const int64_t* l = v.As<int64_t>()) {
                field = static_cast<M>(static_cast<int32_t>(*l));
            } else if (const double* d = v.As<double>()) {
                field = static_cast<M>(static_cast<int32_t>(*d));
            } else if (const float* f = v.As<float>()) {
                field = static_cast<M>(static_cast<int32_t>(*f));
            } else {
                field = static_cast<M>(one.Int("v"));
            }
        } else if constexpr (std::is_same_v<M, int64_t>) {
            field = static_cast<int64_t>(one.Double("v"));
        } else if constexpr (std::is_same_v<M, float>) {
            field = one.Float("v");
        } else if constexpr (std::is_same_v<M, double>) {
            field = one.Double("v");
        } else if constexpr (std::is_same_v<M, std::string>) {
            field = v.ToText();
        } else {
            throw XTableValueError("Invalid cast.");
        }
    }

    Map mNodes;
};
