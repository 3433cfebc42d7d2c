#pragma once
// One argument of a guide building call. The content hands each call a list of loosely typed
// values (an integer, a decimal, a boolean, a text, a 2- or 3-vector; enumeration values are
// integers), and each kind reads the positions it knows with the types it expects.
//
//   model->AddEvent(GuideEventType::Move, {"UIRoot/Guide/Arrow", GuideVector3{1, 2.5f, 0}});
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

struct GuideVector2 {
    float x = 0;
    float y = 0;
    bool operator==(const GuideVector2&) const = default;
};

struct GuideVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const GuideVector3&) const = default;
};

template <class T>
concept GuideEnumeration = std::is_enum_v<T>;

class GuideValue {
public:
    using Value = std::variant<int32_t, float, bool, std::string, GuideVector2, GuideVector3>;

    GuideValue(int32_t v) : m_value(v) {}
    template <GuideEnumeration E>
    GuideValue(E v) : m_value(static_cast<int32_t>(v)) {}
    GuideValue(float v) : m_value(v) {}
    // Decimal literals of the content are doubles in C++; the content computes in single precision.
    GuideValue(double v) : m_value(static_cast<float>(v)) {}
    GuideValue(bool v) : m_value(v) {}
    GuideValue(const char* v) : m_value(std::string(v ? v : "")) {}
    GuideValue(std::string_view v) : m_value(std::string(v)) {}
    GuideValue(std::string v) : m_value(std::move(v)) {}
    GuideValue(GuideVector2 v) : m_value(v) {}
    GuideValue(GuideVector3 v) : m_value(v) {}

    const Value& value() const { return m_value; }
    template <class T>
    const T* get() const {
        return std::get_if<T>(&m_value);
    }
    bool operator==(const GuideValue&) const = default;

private:
    Value m_value;
};

namespace tutorial {

// The value in its own text form: an integer in decimal, a decimal in the general form with 7
// significant digits ("3", "0.5"), "True" or "False", a text unchanged, a vector as
// "(x, y)" / "(x, y, z)" with one decimal per coordinate.
std::string GuideValueText(const GuideValue& value);
// A vector's text: each coordinate taken to 7 significant digits first and then rounded half away
// from zero to one decimal, so -0.15 is written -0.2 and 13.75 is 13.8.
std::string GuideVectorText(const GuideVector2& v);
std::string GuideVectorText(const GuideVector3& v);
// What the value is, for messages: "an integer", "a decimal", "a boolean", "a text",
// "a 2-vector", "a 3-vector".
std::string_view GuideValueKind(const GuideValue& value);

}  // namespace tutorial
