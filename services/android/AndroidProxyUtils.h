#pragma once
// The client's bridge for calling the Android application's classes by name, on the device in
// use (AndroidDevice.h): a method of the current activity, an instance method of the one shared
// object of a class, or a static method of a class; at once on the calling thread ("Directly")
// or posted to the phone's UI thread through the activity's "runOnUiThread". Every operation runs
// under a guard that logs a failure and never passes it to its caller: the ones without a result
// log an error with the full description (kind, message, trace); of the ones with a result (a
// bool, a text as std::optional<std::string> or std::string, an object, or an int), the two
// activity calls log a warning with the message alone and the two class calls an error with the
// full description, and all give the result type's default (false, none, a null object).
//
// Called on the main thread only: the caches (the activity, one object per class name) take no
// lock. Posted calls run later on the UI thread and only read what posting resolved; a failure
// there is contained and logged as the guard would.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/Log.h"
#include "services/android/AndroidJava.h"

class AndroidProxyUtils {
public:
    using Args = android::Args;

    // The activity from the engine's player class's static field "currentActivity", read once
    // and kept for the process; while the field is empty a null object, read again at the next
    // use. Without a guard: a failure goes to the reader.
    static android::Object CurrentActivity();

    // Posted to the UI thread; nothing reports their outcome back.
    static void CallActivityFunc(std::string_view method, Args args = {});
    static void CallActivityStaticFunc(std::string_view method, Args args = {});
    static void Call(std::string_view className, std::string_view methodName, Args args = {});
    static void CallStatic(std::string_view className, std::string_view methodName, Args args = {});
    // At once on the calling thread.
    static void CallActivityFuncDirectly(std::string_view method, const Args& args = {});
    static void CallActivityStaticFuncDirecty(std::string_view method, const Args& args = {});
    static void CallDirectly(std::string_view className, std::string_view methodName, const Args& args = {});
    static void CallStaticDirectly(std::string_view className, std::string_view methodName, const Args& args = {});

    // At once, with the method's result as T.
    template <class T>
    static T CallActivityFuncDirectly(std::string_view method, const Args& args = {}) {
        return Guarded<T>(false, [&] { return Activity().Call(method, args); });
    }
    template <class T>
    static T CallActivityStaticFuncDirectly(std::string_view method, const Args& args = {}) {
        return Guarded<T>(false, [&] { return Activity().CallStatic(method, args); });
    }
    template <class T>
    static T CallDirectly(std::string_view className, std::string_view methodName, const Args& args = {}) {
        return Guarded<T>(true, [&]() -> android::Value {
            android::Object shared = GetOrCreateAndroidJavaObject(className, {});
            if (shared.IsNull()) return {};
            return shared.Call(methodName, args);
        });
    }
    template <class T>
    static T CallStaticDirectly(std::string_view className, std::string_view methodName, const Args& args = {}) {
        return Guarded<T>(true, [&] { return android::ClassHandle(className).CallStatic(methodName, args); });
    }

    // Whether the shared object of that class name exists, and how many there are (tests).
    static bool HasSharedObject(std::string_view className);
    static size_t SharedObjectCount();

private:
    // The shared object of the class (proxyDic): the one kept, else a new one made with the
    // arguments and kept; a null object for an empty name. A failed creation keeps nothing and
    // goes to the caller.
    static android::Object GetOrCreateAndroidJavaObject(std::string_view className, const Args& args);
    // The current activity, or a NullReferenceException failure while there is none.
    static android::Object Activity();
    // A failure's full description, for the guards' lines.
    static std::string Description(const std::exception& e);

    template <class T>
    static T Guarded(bool wholeError, const auto& call) {
        try {
            return As<T>(call());
        } catch (const std::exception& e) {
            if (wholeError)
                base::LogError(Description(e));
            else
                base::LogWarning(Message(e));
        } catch (...) {
            base::Log(wholeError ? base::LogLevel::Error : base::LogLevel::Warning, "unknown failure");
        }
        return T{};
    }
    static std::string Message(const std::exception& e);

    // The platform's result as T; nothing gives T's default, another kind is a failure.
    template <class T>
    static T As(android::Value value) {
        if (std::holds_alternative<std::monostate>(value)) return T{};
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return std::optional<std::string>(As<std::string>(std::move(value)));
        } else {
            if (T* v = std::get_if<T>(&value)) return std::move(*v);
            throw android::Failure("java.lang.ClassCastException",
                                   "the result " + android::Describe(value) + " is not of the type asked");
        }
    }
};
