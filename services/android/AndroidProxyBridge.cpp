#include "services/android/AndroidProxyBridge.h"

#include <exception>

#include "base/Log.h"
#include "services/android/AndroidProxyUtils.h"

namespace {

android::Args Texts(const std::vector<std::string>& texts) { return android::Args(texts.begin(), texts.end()); }

}  // namespace

void AndroidProxyBridge::CallActivity(std::string_view method, const std::vector<std::string>& args) {
    android::Args withActivity;
    try {
        withActivity.emplace_back(AndroidProxyUtils::CurrentActivity());
    } catch (const std::exception& e) {
        // As the call's own guard would have logged it.
        base::LogError(e.what());
        return;
    }
    withActivity.insert(withActivity.end(), args.begin(), args.end());
    AndroidProxyUtils::CallActivityFuncDirectly(method, withActivity);
}

bool AndroidProxyBridge::CallStaticBool(std::string_view className, std::string_view method,
                                        const std::vector<std::string>& args) {
    return AndroidProxyUtils::CallStaticDirectly<bool>(className, method, Texts(args));
}

std::string AndroidProxyBridge::CallStaticText(std::string_view className, std::string_view method,
                                               const std::vector<std::string>& args) {
    return AndroidProxyUtils::CallStaticDirectly<std::string>(className, method, Texts(args));
}

void AndroidProxyBridge::CallStatic(std::string_view className, std::string_view method,
                                    const std::vector<std::string>& args) {
    AndroidProxyUtils::CallStaticDirectly(className, method, Texts(args));
}

int32_t AndroidProxyBridge::CallStaticIntWithActivity(std::string_view className, std::string_view method) {
    android::ClassHandle handle(className);
    android::Value answer = handle.CallStatic(method, {AndroidProxyUtils::CurrentActivity()});
    const int32_t* status = std::get_if<int32_t>(&answer);
    if (!status) throw android::Failure("java.lang.ClassCastException", "the status is not an int");
    return *status;
}
