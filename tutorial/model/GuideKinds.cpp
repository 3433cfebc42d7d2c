/*
 * Finds argument shapes by number in the header's tables, checks values against them and gives the
 * text of single positions. CheckGuideValues has to accept the values before GuideParameterText
 * joins them, because that template reads a key position's string without testing its type. What
 * Fits lets through and what GuideArgText writes therefore have to change together.
 */
#include "tutorial/model/GuideKinds.h"

#include "base/Format.h"

namespace tutorial {
namespace {

// The number can serve as the index because the header's static_assert proves that entry i holds
// number i. With the 7 skip kinds, 6 finds an entry and 7 gives null. The pointer leads into a
// constant table and stays valid for the whole run.
template <class T, size_t N>
const T* Entry(const std::array<T, N>& table, int32_t number) {
    if (number < 0 || static_cast<size_t>(number) >= N) return nullptr;
    return &table[static_cast<size_t>(number)];
}

std::string_view TypeName(GuideArgType type) {
    switch (type) {
        case GuideArgType::Path: return "an object path";
        case GuideArgType::Text: return "a text";
        case GuideArgType::Integer: return "an integer";
        case GuideArgType::Decimal: return "a decimal";
        case GuideArgType::Boolean: return "a boolean";
        case GuideArgType::Vector2: return "a 2-vector";
        case GuideArgType::Vector3: return "a 3-vector";
        case GuideArgType::Panel: return "a panel number";
        case GuideArgType::Enumeration: return "a kind number";
        case GuideArgType::Value: return "a value";
    }
    return "a value";
}

// Types match exactly but for Decimal, which also takes an integer; a float at an Integer position
// is refused.
bool Fits(GuideArgType type, const GuideValue& v) {
    switch (type) {
        case GuideArgType::Path:
        case GuideArgType::Text: return v.get<std::string>() != nullptr;
        case GuideArgType::Integer:
        case GuideArgType::Panel:
        case GuideArgType::Enumeration: return v.get<int32_t>() != nullptr;
        case GuideArgType::Decimal: return v.get<float>() != nullptr || v.get<int32_t>() != nullptr;
        case GuideArgType::Boolean: return v.get<bool>() != nullptr;
        case GuideArgType::Vector2: return v.get<GuideVector2>() != nullptr;
        case GuideArgType::Vector3: return v.get<GuideVector3>() != nullptr;
        case GuideArgType::Value: return true;
    }
    return false;
}

}  // namespace

const GuideKindSpec* GuideTriggerKind(int32_t number) { return Entry(kGuideTriggerKinds, number); }
const GuideKindSpec* GuideSkipKind(int32_t number) { return Entry(kGuideSkipKinds, number); }
const GuideKindSpec* GuideEventKind(int32_t number) { return Entry(kGuideEventKinds, number); }
const GuideKindSpec* GuideTipsKind(int32_t number) { return Entry(kGuideTipsKinds, number); }

const GuideSubKindSpec* GuideSubKind(GuideSubKinds list, int32_t number) {
    switch (list) {
        case GuideSubKinds::Wait: return Entry(kGuideWaitKinds, number);
        case GuideSubKinds::Start: return Entry(kGuideStartKinds, number);
        case GuideSubKinds::While: return Entry(kGuideWhileKinds, number);
        case GuideSubKinds::None: break;
    }
    return nullptr;
}

// Names come from the enumerations' own tables, not from the shape tables; a step kind without
// sub-kinds has None and gets no name.
std::optional<std::string_view> GuideSubKindName(GuideSubKinds list, int32_t number) {
    switch (list) {
        case GuideSubKinds::Wait: return GuideEnumName<GuideWaitType>(number);
        case GuideSubKinds::Start: return GuideEnumName<GuideStartType>(number);
        case GuideSubKinds::While: return GuideEnumName<GuideWhileStarType>(number);
        case GuideSubKinds::None: break;
    }
    return std::nullopt;
}

std::optional<std::string> CheckGuideValues(const GuideArgs& args, std::span<const GuideValue> values, size_t first) {
    // `at` counts from the start of `values`, not from `first`, so the message gives the caller's
    // own position, with 0 as the first.
    auto wrong = [&](size_t at, GuideArgType type) {
        return "value " + std::to_string(at) + " is " + std::string(GuideValueKind(values[at])) + ", " +
               std::string(TypeName(type)) + " is read there";
    };
    for (size_t i = 0; i < args.count; ++i) {
        const GuideArg& arg = args.at[i];
        const size_t at = first + i;
        // The repeated last position takes all values left. With none left the loop does not run
        // and the list is accepted as empty.
        if (args.repeated && i + 1 == args.count) {
            for (size_t k = at; k < values.size(); ++k)
                if (!Fits(arg.type, values[k])) return wrong(k, arg.type);
        } else if (at < values.size()) {
            if (!Fits(arg.type, values[at])) return wrong(at, arg.type);
        } else if (i < args.required) {
            // Counts the values before `first` too: two required positions with `first` 1 and 2
            // values given yield "3 values are read, 2 given".
            const size_t needed = first + args.required;
            return std::to_string(needed) + (needed == 1 ? " value is read, " : " values are read, ") +
                   std::to_string(values.size()) + " given";
        }
    }
    return std::nullopt;
}

std::string GuideArgText(GuideArgType type, const GuideValue& value) {
    // Fits accepts an integer here, so it is widened to get the decimal form. Float holds whole
    // numbers exactly only up to 16777216; 16777217 is written as its neighbour.
    if (type == GuideArgType::Decimal)
        if (const int32_t* whole = value.get<int32_t>()) return base::ToText(static_cast<float>(*whole));
    return GuideValueText(value);
}

std::string GuideArgDefaultText(GuideArgType type) {
    switch (type) {
        case GuideArgType::Integer:
        case GuideArgType::Decimal:
        case GuideArgType::Panel:
        case GuideArgType::Enumeration: return "0";
        case GuideArgType::Boolean: return "False";
        case GuideArgType::Vector2: return GuideVectorText(GuideVector2{});
        case GuideArgType::Vector3: return GuideVectorText(GuideVector3{});
        // These types have an empty default. GuideParameterText still puts the separator before
        // it, so the number of parts does not change.
        case GuideArgType::Path:
        case GuideArgType::Text:
        case GuideArgType::Value: break;
    }
    return "";
}

}  // namespace tutorial
