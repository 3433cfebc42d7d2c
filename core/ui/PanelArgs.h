#pragma once
// Typed open arguments of panels. A controller with arguments derives from ArgsPanel<Args>, where
// Args is a plain struct that lists its fields by position, in a small header beside its feature's
// manager (a manager never includes a panel's header), and the panel's line of the panel list
// (core/ui/UIPanelList.h) names it:
//
//     struct WinOneButtonArgs {
//         std::string message;
//         std::function<void()> ok;
//         static constexpr size_t kRequired = 1;
//         static constexpr auto Fields() { return std::make_tuple(&WinOneButtonArgs::message, &WinOneButtonArgs::ok); }
//     };
//
// Code opens a panel with the struct: UIManager::Open(ChestArgs{...}) finds the one panel that
// takes it; UIManager::Open<UIPanel::WinOops>({...}) names the panel of a struct several share.
// The data-driven callers (guides, the developer console, server notices) open by value,
// UIManager::Open(panel, {std::any...}): the one conversion below takes each value into its field
// by position (a text may come as `const char*`, an enumeration as a whole number, an optional
// field as its value; a missing or null value leaves a field after the required ones at its
// default), else the open is refused with the panel, the position and the expected type, and
// nothing opens. An Args whose by-value form is not its fields by position declares `static bool
// FromObjects(const UIObjects&, Args&, std::string& why)` instead of Fields().
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ui/UIController.h"

class XTable;

namespace panelargs {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// The name an error line gives a type.
template <class T>
std::string TypeName() {
    if constexpr (IsOptional<T>::value)
        return TypeName<typename T::value_type>();
    else if constexpr (IsList<T>::value)
        return "a list of " + TypeName<typename T::value_type>();
    else if constexpr (std::is_same_v<T, std::string>)
        return "a text";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "a whole number";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "a 64-bit whole number";
    else if constexpr (std::is_same_v<T, bool>)
        return "a switch";
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return "a number";
    else if constexpr (std::is_same_v<T, std::function<void()>>)
        return "an action";
    else if constexpr (std::is_same_v<T, std::shared_ptr<XTable>>)
        return "a table (XTable)";
    else if constexpr (std::is_enum_v<T>)
        return engine::ReadableTypeName(typeid(T)) + " (or its whole number)";
    else
        return engine::ReadableTypeName(typeid(T));
}
// The name of what a value holds.
std::string HeldName(const std::any& value);

// Whether the value is "nothing": no value, or a null pointer.
inline bool IsNothing(const std::any& value) { return !value.has_value() || value.type() == typeid(std::nullptr_t); }

// One value into its field: true when it is of the field's type (texts also from const char*
// and std::string_view, an enumeration also from its whole number, an optional field also from
// its value).
template <class T>
bool Take(const std::any& value, T& field) {
    if (const T* v = std::any_cast<T>(&value)) {
        field = *v;
        return true;
    }
    if constexpr (IsOptional<T>::value) {
        typename T::value_type inner{};
        if (!Take(value, inner)) return false;
        field = std::move(inner);
        return true;
    }
    if constexpr (std::is_enum_v<T>) {
        if (const auto* n = std::any_cast<std::underlying_type_t<T>>(&value)) {
            field = static_cast<T>(*n);
            return true;
        }
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (const auto* c = std::any_cast<const char*>(&value)) {
            field = *c ? *c : "";
            return true;
        }
        if (const auto* v = std::any_cast<std::string_view>(&value)) {
            field = std::string(*v);
            return true;
        }
    }
    return false;
}

// The by-value road of an Args that lists its fields.
template <class Args>
bool FromPositions(const UIObjects& objs, Args& out, std::string& why) {
    constexpr auto fields = Args::Fields();
    constexpr size_t count = std::tuple_size_v<decltype(fields)>;
    if (objs.size() > count) {
        why = std::to_string(objs.size()) + " arguments given, it takes at most " + std::to_string(count);
        return false;
    }
    Args taken{};
    bool ok = true;
    auto one = [&](size_t i, auto member) {
        if (!ok) return;
        using Field = std::remove_reference_t<decltype(taken.*member)>;
        if (i >= objs.size() || IsNothing(objs[i])) {
            // (less<> keeps a kRequired of 0 from warning that the test is always false)
            if (std::less<size_t>{}(i, Args::kRequired)) {
                why = "argument " + std::to_string(i) + " is missing, expected " + TypeName<Field>();
                ok = false;
            }
            return;
        }
        if (!Take(objs[i], taken.*member)) {
            why = "argument " + std::to_string(i) + " is " + HeldName(objs[i]) + ", expected " + TypeName<Field>();
            ok = false;
        }
    };
    [&]<size_t... I>(std::index_sequence<I...>) { (one(I, std::get<I>(fields)), ...); }
    (std::make_index_sequence<count>{});
    if (ok) out = std::move(taken);
    return ok;
}

template <class Args>
concept HasFields = requires {
    Args::Fields();
};

// The struct as loose values, its fields in order (an optional field as its value or nothing); a
// struct without Fields() as itself, the one value. What a controller that is no ArgsPanel of the
// struct (a stand-in) is handed by a typed open.
template <class Args>
UIObjects ToPositions(const Args& args) {
    if constexpr (HasFields<Args>) {
        UIObjects loose;
        std::apply(
            [&](auto... member) {
                auto one = [&](const auto& field) {
                    using Field = std::remove_cvref_t<decltype(field)>;
                    if constexpr (IsOptional<Field>::value)
                        loose.push_back(field ? std::any(*field) : std::any());
                    else
                        loose.push_back(std::any(field));
                };
                (one(args.*member), ...);
            },
            Args::Fields());
        return loose;
    } else {
        return UIObjects{std::any(args)};
    }
}

template <class Args>
concept HasOwnForm = requires(const UIObjects& objs, Args& out, std::string& why) {
    { Args::FromObjects(objs, out, why) } -> std::same_as<bool>;
};

}  // namespace panelargs

// A controller whose open takes `Args`: `args` holds the latest open's (its defaults before).
// `Base` is the panel base it derives from (UIModelController for a full-screen model panel).
template <class A, class Base = UIController>
class ArgsPanel : public Base {
public:
    using Args = A;
    Args args{};

    bool TakeArgs(const UIObjects& objs, std::string& why) override {
        // A loose list that carries the whole struct (a jump kept as one value).
        if (objs.size() == 1) {
            if (const auto* whole = std::any_cast<Args>(&objs[0])) {
                args = *whole;
                return true;
            }
        }
        if constexpr (panelargs::HasOwnForm<Args>)
            return Args::FromObjects(objs, args, why);
        else
            return panelargs::FromPositions(objs, args, why);
    }
    bool TakeTypedArgs(const std::any& typed, const UIObjects&, std::string& why) override {
        if (const auto* taken = std::any_cast<Args>(&typed)) {
            args = *taken;
            return true;
        }
        why = "it takes " + engine::ReadableTypeName(typeid(Args)) + ", not " + engine::ReadableTypeName(typed.type());
        return false;
    }
    void SetArgs(Args taken) { args = std::move(taken); }
};
