#include "services/android/AndroidProxyUtils.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>

#include "services/android/AndroidDevice.h"

namespace {

// The process's caches. They belong to the device they were read from: a test that installs
// another device starts as a new process would, with both empty.
struct Caches {
    uint64_t device = 0;
    android::Object currentActivity;
    std::map<std::string, android::Object, std::less<>> proxyDic;
};

Caches& Fresh() {
    static Caches caches;
    const uint64_t device = android::Device::Current().Serial();
    if (caches.device != device) caches = Caches{device, {}, {}};
    return caches;
}

// The guard of the operations without a result.
template <class F>
void Guard(const F& body) {
    try {
        body();
    } catch (const std::exception& e) {
        base::LogError(e.what());
    } catch (...) {
        base::LogError("unknown failure");
    }
}

// A posted call as it runs on the UI thread: its failure stops there, logged as the guard would.
android::Runnable Posted(std::function<void()> call) {
    return [call = std::move(call)] { Guard(call); };
}

}  // namespace

android::Object AndroidProxyUtils::CurrentActivity() {
    Caches& caches = Fresh();
    if (caches.currentActivity) return caches.currentActivity;
    // The handle is released on the way out, a failed read included.
    android::ClassHandle player(android::kPlayerClass);
    android::Value field = player.GetStatic("currentActivity");
    if (auto* activity = std::get_if<android::Object>(&field)) caches.currentActivity = *activity;
    return caches.currentActivity;
}

android::Object AndroidProxyUtils::Activity() {
    android::Object activity = CurrentActivity();
    if (activity.IsNull())
        throw android::Failure("NullReferenceException", "the current activity is null",
                               "  at AndroidProxyUtils.CurrentActivity");
    return activity;
}

android::Object AndroidProxyUtils::GetOrCreateAndroidJavaObject(std::string_view className, const Args& args) {
    if (className.empty()) return {};
    Caches& caches = Fresh();
    if (auto it = caches.proxyDic.find(className); it != caches.proxyDic.end()) return it->second;
    android::Object made = android::Device::Current().NewObject(className, args);
    caches.proxyDic.emplace(std::string(className), made);
    return made;
}

void AndroidProxyUtils::CallActivityFunc(std::string_view method, Args args) {
    Guard([&] {
        Activity().Call(
            "runOnUiThread",
            {Posted([method = std::string(method), args = std::move(args)] { Activity().Call(method, args); })});
    });
}

void AndroidProxyUtils::CallActivityStaticFunc(std::string_view method, Args args) {
    Guard([&] {
        Activity().Call(
            "runOnUiThread",
            {Posted([method = std::string(method), args = std::move(args)] { Activity().CallStatic(method, args); })});
    });
}

void AndroidProxyUtils::Call(std::string_view className, std::string_view methodName, Args args) {
    Guard([&] {
        android::Object shared = GetOrCreateAndroidJavaObject(className, {});
        if (shared.IsNull()) return;
        Activity().Call("runOnUiThread", {Posted([shared, method = std::string(methodName), args = std::move(args)] {
                            shared.Call(method, args);
                        })});
    });
}

void AndroidProxyUtils::CallStatic(std::string_view className, std::string_view methodName, Args args) {
    Guard([&] {
        // Owned by the posted call, released when it is gone.
        auto handle = std::make_shared<android::ClassHandle>(className);
        Activity().Call("runOnUiThread", {Posted([handle, method = std::string(methodName), args = std::move(args)] {
                            handle->CallStatic(method, args);
                        })});
    });
}

void AndroidProxyUtils::CallActivityFuncDirectly(std::string_view method, const Args& args) {
    Guard([&] { Activity().Call(method, args); });
}

void AndroidProxyUtils::CallActivityStaticFuncDirecty(std::string_view method, const Args& args) {
    Guard([&] { Activity().CallStatic(method, args); });
}

void AndroidProxyUtils::CallDirectly(std::string_view className, std::string_view methodName, const Args& args) {
    Guard([&] {
        android::Object shared = GetOrCreateAndroidJavaObject(className, {});
        if (!shared.IsNull()) shared.Call(methodName, args);
    });
}

void AndroidProxyUtils::CallStaticDirectly(std::string_view className, std::string_view methodName, const Args& args) {
    Guard([&] { android::ClassHandle(className).CallStatic(methodName, args); });
}

bool AndroidProxyUtils::HasSharedObject(std::string_view className) { return Fresh().proxyDic.count(className) > 0; }

size_t AndroidProxyUtils::SharedObjectCount() { return Fresh().proxyDic.size(); }

std::string AndroidProxyUtils::Description(const std::exception& e) { return e.what(); }

std::string AndroidProxyUtils::Message(const std::exception& e) {
    if (const auto* failure = dynamic_cast<const android::Failure*>(&e)) return failure->message();
    return e.what();
}
