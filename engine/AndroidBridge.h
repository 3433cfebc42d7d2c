#pragma once
// The bridge to the Android platform's application classes: calls of the current activity's
// methods and of static methods of platform classes. It is the platform's, one per process:
// SystemInfo::Current().android; the client installs its own (services/android/AndroidProxyBridge.h),
// a test may install another.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // A method of the current activity, given the activity and the arguments.
    virtual void CallActivity(std::string_view method, const std::vector<std::string>& args) = 0;
    // A static method of a platform class answering a bool.
    virtual bool CallStaticBool(std::string_view className, std::string_view method,
                                const std::vector<std::string>& args) = 0;
    // A static method of a platform class answering an int, given the current activity.
    virtual int32_t CallStaticIntWithActivity(std::string_view className, std::string_view method) = 0;
    // A static method of a platform class answering nothing; a bridge without it drops the call.
    virtual void CallStatic(std::string_view /*className*/, std::string_view /*method*/,
                            const std::vector<std::string>& /*args*/) {}
    // A static method of a platform class answering a text; empty when it answers none.
    virtual std::string CallStaticText(std::string_view /*className*/, std::string_view /*method*/,
                                       const std::vector<std::string>& /*args*/) {
        return {};
    }
};

}  // namespace engine
