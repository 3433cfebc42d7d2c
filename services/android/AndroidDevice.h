#pragma once
// The Android platform's stand-in: the device the client's Android calls reach. It holds classes
// by full dotted name, each with a constructor (or none), instance and static methods by name that
// take an ordered argument list and answer a Value, and static fields; the engine's player class
// with its field "currentActivity"; the activity's "runOnUiThread", which queues a runnable for
// the device's UI thread, run when a test says so (RunUiThread). A method refuses by throwing a
// Failure; a missing class or method raises one as the platform does.
//
// The device in use is SdkService<Device>::Get() (services/sdk/SdkService.h): a test installs
// its own; otherwise the recording default (Recording()) answers, which holds the application's
// class "com.corvane.lib.ShareUtil" ("ShareText", "openApp" and "ShowAlertDialog" recorded, "GetClipContent" "",
// "isTaptapInstalled" and "joinQQGroup" false; static and instance forms alike) and an activity
// with "copyTextToClipboard" and the first publisher's SDK methods (recorded as "BrevikSdk.<method>",
// passwords "***", never answered), each call one SdkTrace line. Every device keeps its calls in memory
// for tests (Calls), never in a log line.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/android/AndroidJava.h"
#include "services/sdk/SdkService.h"

namespace android {

class Device {
public:
    // `self` is the object called, null for a static method.
    using Method = std::function<Value(const Object& self, const Args& args)>;
    struct Class {
        // False: every construction raises InstantiationException.
        bool constructible = true;
        // Runs at each construction with its arguments; a Failure it throws refuses it.
        std::function<void(const Args&)> constructor;
        std::map<std::string, Method, std::less<>> methods;
        std::map<std::string, Method, std::less<>> staticMethods;
        std::map<std::string, Value, std::less<>> staticFields;
    };
    struct Call {
        std::string className;
        std::string method;
        bool isStatic = false;
        Args args;
    };

    // The engine's player class, whose "currentActivity" is empty until StartActivity, and the
    // activity's class, which answers "runOnUiThread".
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The device in use.
    static Device& Current() { return SdkService<Device>::Get(); }
    // The recording default.
    static Device& Recording();
    // A method of the recording kind: each call one SdkTrace line "<call>(a, b)", the argument at
    // `keyAt` (a key) written "key given" or "no key"; answers `answer`.
    static Method Recorder(std::string call, Value answer = {}, size_t keyAt = SIZE_MAX);

    // Defines a class (or gives the one defined), before the calls that use it.
    Class& Define(std::string className);
    // Makes an activity and puts it into the player class's "currentActivity"; the activity.
    Object StartActivity();
    // Empties "currentActivity".
    void ClearActivity();

    // The runnables posted to the UI thread so far run on a thread of their own, in order; this
    // waits for them. A runnable posted meanwhile waits for the next run. How many ran.
    int32_t RunUiThread();
    size_t PendingUiWork() const;

    std::vector<Call> Calls() const;
    void ClearCalls();
    // Objects of the class made so far.
    int32_t Constructed(std::string_view className) const;
    // Class handles open now, and opened in all.
    int32_t OpenClassHandles() const;
    int32_t ClassHandlesOpened() const;
    // This device's number, distinct for every device of the process.
    uint64_t Serial() const { return m_serial; }

    // The platform's side of the handles (AndroidJava.h).
    Object NewObject(std::string_view className, const Args& args);
    Value Invoke(const Object& self, std::string_view method, const Args& args);
    Value InvokeStatic(std::string_view className, std::string_view method, const Args& args);
    Value GetStatic(std::string_view className, std::string_view field);
    void OpenClass(std::string_view className);
    void ReleaseClass();

private:
    const Class* Find(std::string_view className) const;
    Value Run(std::string_view className, std::string_view method, bool isStatic, const Object& self, const Args& args);

    const uint64_t m_serial;
    mutable std::mutex m_lock;
    std::map<std::string, Class, std::less<>> m_classes;
    std::map<std::string, int32_t, std::less<>> m_constructed;
    std::vector<Call> m_calls;
    std::deque<Runnable> m_uiWork;
    int64_t m_nextObjectId = 1;
    int32_t m_openHandles = 0;
    int32_t m_handlesOpened = 0;
};

}  // namespace android
