/*
 * Turns a loosely typed value into its text, or into a phrase naming its type, by visiting the
 * variant with one overload per alternative. Vectors go through GuideVectorText, so they read the
 * same alone or inside a value.
 */
#include "tutorial/model/GuideValue.h"

#include "base/Format.h"

namespace tutorial {
namespace {

// One coordinate: the single-precision value to 7 significant digits, then one decimal, half
// away from zero.
std::string Coordinate(float v) { return base::FormatNumber(static_cast<double>(v), "F1", 7); }

}  // namespace

std::string GuideVectorText(const GuideVector2& v) { return "(" + Coordinate(v.x) + ", " + Coordinate(v.y) + ")"; }

// GuideVector3{1, 2.5f, 0} gives "(1.0, 2.5, 0.0)".
std::string GuideVectorText(const GuideVector3& v) {
    return "(" + Coordinate(v.x) + ", " + Coordinate(v.y) + ", " + Coordinate(v.z) + ")";
}

std::string GuideValueText(const GuideValue& value) {
    struct Text {
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return base::ToText(v); }
        // Without this overload the code would still compile, but a bool would promote to int and
        // be written as "1" or "0".
        std::string operator()(bool v) const { return base::ToText(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const GuideVector2& v) const { return GuideVectorText(v); }
        std::string operator()(const GuideVector3& v) const { return GuideVectorText(v); }
    };
    return std::visit(Text{}, value.value());
}

// The views point at string literals, so they stay valid after the value is gone.
std::string_view GuideValueKind(const GuideValue& value) {
    struct Kind {
        std::string_view operator()(int32_t) const { return "an integer"; }
        std::string_view operator()(float) const { return "a decimal"; }
        std::string_view operator()(bool) const { return "a boolean"; }
        std::string_view operator()(const std::string&) const { return "a text"; }
        std::string_view operator()(const GuideVector2&) const { return "a 2-vector"; }
        std::string_view operator()(const GuideVector3&) const { return "a 3-vector"; }
    };
    return std::visit(Kind{}, value.value());
}

}  // namespace tutorial
