#pragma once
// The values that cross between the client and the Android platform's stand-in (AndroidDevice.h):
// arguments and results (nothing, a bool, an int, a text, an object handle, a runnable), object
// handles, class handles, and the failure the platform raises.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace android {

// The engine's Android player class: its static object field "currentActivity" holds the activity.
inline constexpr std::string_view kPlayerClass = "engine.android.Player";
// The class of the activity the stand-in starts.
inline constexpr std::string_view kActivityClass = "engine.android.PlayerActivity";
// The application's own utility class.
inline constexpr std::string_view kShareUtilClass = "com.corvane.lib.ShareUtil";

// A failure raised by the platform: the Java exception's kind, its message and its stack trace.
class Failure : public std::exception {
public:
    Failure(std::string kind, std::string message, std::string trace = {});
    // The full description: "kind: message", then the trace on the lines that follow.
    const char* what() const noexcept override { return m_description.c_str(); }
    const std::string& kind() const { return m_kind; }
    const std::string& message() const { return m_message; }
    const std::string& trace() const { return m_trace; }

private:
    std::string m_kind, m_message, m_trace, m_description;
};

class Device;
class Object;
using Runnable = std::function<void()>;
// An argument or a result; std::monostate is nothing (a method without a result, a null).
using Value = std::variant<std::monostate, bool, int32_t, std::string, Object, Runnable>;
using Args = std::vector<Value>;

// A handle of an Android object; a default one is null. Copies are the same object.
class Object {
public:
    Object() = default;
    bool IsNull() const { return !m_state; }
    explicit operator bool() const { return !IsNull(); }
    // Empty for a null handle.
    const std::string& ClassName() const;
    // The object's number on its device (0 for null).
    int64_t Id() const;
    bool operator==(const Object& other) const { return Id() == other.Id(); }

    // An instance method of the object, and a static method of its class (on the device in use).
    // A null handle raises a NullReferenceException failure.
    Value Call(std::string_view method, const Args& args = {}) const;
    Value CallStatic(std::string_view method, const Args& args = {}) const;

private:
    friend class Device;
    struct State {
        std::string className;
        int64_t id;
    };
    explicit Object(std::shared_ptr<const State> state) : m_state(std::move(state)) {}
    std::shared_ptr<const State> m_state;
};

// A handle of an Android class, opened on the device in use when made and released when gone;
// the device counts both. Opening a class the device lacks raises ClassNotFoundException.
class ClassHandle {
public:
    explicit ClassHandle(std::string_view className);
    ~ClassHandle();
    ClassHandle(const ClassHandle&) = delete;
    ClassHandle& operator=(const ClassHandle&) = delete;

    const std::string& ClassName() const { return m_className; }
    Value CallStatic(std::string_view method, const Args& args = {}) const;
    Value GetStatic(std::string_view field) const;

private:
    Device* m_device;
    std::string m_className;
};

// A value as the trace writes it: texts as they are, "true"/"false", numbers, "<class>#<id>",
// "null", "runnable".
std::string Describe(const Value& value);

}  // namespace android
