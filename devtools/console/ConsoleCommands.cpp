/*
 * Turns words of a console line into typed Values and defaults back into text. The parameter's
 * kind selects the conversion, and a failed one carries the converter's error on to the caller.
 */
#include "devtools/console/ConsoleCommands.h"

#include "base/Format.h"
#include "base/ValueConvert.h"

namespace console {

namespace {

template <class T>
base::Result<Value> Converted(std::string_view word) {
    base::Result<T> r = base::ConvertValue<T>(std::string(word));
    if (!r) return base::Result<Value>::Fail(r.Error());
    return Value(*r);
}

}  // namespace

base::Result<Value> ConvertWord(std::string_view word, ParamKind kind) {
    switch (kind) {
        case ParamKind::Integer: return Converted<int32_t>(word);
        case ParamKind::Number: return Converted<float>(word);
        case ParamKind::Switch: return Converted<bool>(word);
        case ParamKind::Text: return Value(Text(std::string(word)));
        case ParamKind::Object: break;
    }
    return base::Result<Value>::Fail("\"" + std::string(word) + "\" cannot name an object");
}

// Each kind must yield its own alternative of Value: CommandTable::Add compares index() with this
// result to reject a default of another type, and ArgumentAs would throw on a mismatch.
Value ZeroValue(ParamKind kind) {
    switch (kind) {
        case ParamKind::Integer: return int32_t{0};
        case ParamKind::Number: return 0.0f;
        case ParamKind::Switch: return false;
        case ParamKind::Text: return Text();
        case ParamKind::Object: break;
    }
    return nullptr;
}

std::string DefaultText(const Value& value) {
    if (const auto* text = std::get_if<Text>(&value)) return text->value_or(std::string());
    if (std::holds_alternative<std::nullptr_t>(value)) return std::string();
    return std::visit(
        [](const auto& v) -> std::string {
            // Both types have returned above, but std::visit needs the lambda to compile for every
            // alternative, including those that base::Format is not meant to receive here.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Text> ||
                          std::is_same_v<std::decay_t<decltype(v)>, std::nullptr_t>)
                return std::string();
            else
                return base::Format("{0}", v);
        },
        value);
}

}  // namespace console
