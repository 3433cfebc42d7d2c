#pragma once
// Typed open arguments of panels. A controller with arguments derives from ArgsPanel<Args>, where
// Args is a plain struct that lists its fields by position:
//
//     struct WinOneButtonArgs {
//         std::string message;
//         std::function<void()> ok;
//         static constexpr size_t kRequired = 1;
//         static constexpr auto Fields() { return std::make_tuple(&WinOneButtonArgs::message, &WinOneButtonArgs::ok); }
//     };
//
// Code that knows the controller opens it with the struct (UIManager::Open<C>(C::Args{...})).
// Code that does not (managers, which never include a panel's header, and the data-driven
// callers: guides, the developer console, server notices) opens by value, UIManager::Open(panel,
// {std::any...}): each value must be of its field's type by position (a text may come as
// `const char*`; a missing or null value leaves an optional field at its default), else the open
// is refused with the panel, the position and the expected type, and nothing opens. An Args with
// a by-value form of its own declares `static bool FromObjects(const UIObjects&, Args&,
// std::string& why)` instead of Fields().
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/ui/UIController.h"

class XTable;

namespace panelargs {

// The name an error line gives a type.
template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, std::string>)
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
    else
        return engine::ReadableTypeName(typeid(T));
}
// The name of what a value holds.
std::string HeldName(const std::any& value);

// Whether the value is "nothing": no value, or a null pointer.
inline bool IsNothing(const std::any& value) { return !value.has_value() || value.type() == typeid(std::nullptr_t); }

// One value into its field: true when it is of the field's type (texts also from const char*
// and std::string_view).
template <class T>
bool Take(const std::any& value, T& field) {
    if (const T* v = std::any_cast<T>(&value)) {
        field = *v;
        return true;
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
        if constexpr (panelargs::HasOwnForm<Args>)
            return Args::FromObjects(objs, args, why);
        else
            return panelargs::FromPositions(objs, args, why);
    }
    void SetArgs(Args taken) { args = std::move(taken); }
};
