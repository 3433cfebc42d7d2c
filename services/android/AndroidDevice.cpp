/*
 * Imitates the Java side of an Android phone in memory, as a table of classes whose methods and
 * constructors are C++ functions. Calls come in through Invoke, InvokeStatic, NewObject and
 * GetStatic, are looked up by name and throw a Java-style Failure when the name is unknown. Work
 * posted with runOnUiThread waits in m_uiWork until RunUiThread runs it. m_lock covers the
 * lookups, queue, call log and counters, and is released before a registered function runs, since
 * that function may call back into the device. Recording furnishes a shared device whose added
 * methods write trace lines.
 */
#include "services/android/AndroidDevice.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>
#include <utility>

#include "base/Log.h"
#include "services/sdk/SdkTrace.h"

namespace android {

namespace {

std::atomic<uint64_t> g_nextSerial{1};

// A long-running client keeps only the latest calls.
constexpr size_t kMaxCalls = 4096;

std::string At(std::string_view className, std::string_view method) {
    return "  at " + std::string(className) + "." + std::string(method);
}

// "<call>(a, ***)": the arguments from `firstSecret` on (passwords) written hidden.
Device::Method SecretRecorder(std::string call, size_t firstSecret) {
    // Hides by position: with firstSecret 1 the first argument is shown and the rest are hidden, 0
    // hides all of them, and SIZE_MAX hides none because no index reaches it.
    return [call = std::move(call), firstSecret](const Object&, const Args& args) -> Value {
        std::string line = call + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) line += ", ";
            line += i >= firstSecret ? std::string(sdk::kHidden) : Describe(args[i]);
        }
        SdkTrace::Add(line + ")");
        return {};
    };
}

// The first publisher's SDK methods on the activity (channels 8 and 9): recorded, never answered.
constexpr const char* kPublisherMethods[] = {
    "SetOmbrelGameObjectName",
    "SetSandBox",
    "SetVersion",
    "SetLanguage",
    "SetGameId",
    "SetServerId",
    "SetAccountId",
    "CreateOrder",
    "PaymentAboard",
    "SetLoginForm",
    "LoginDirect",
    "LoginSuccess",
    "LoginFail",
    "UserCenterFloatViewShow",
    "UserCenterFloatViewDismiss",
};

}  // namespace

// Builds a method that traces its call and returns a copy of the same answer each time. The
// argument at index keyAt goes through KeyGiven instead of Describe; one that is not a string is
// passed there as an empty text.
Device::Method Device::Recorder(std::string call, Value answer, size_t keyAt) {
    return [call = std::move(call), answer = std::move(answer), keyAt](const Object&, const Args& args) {
        std::string line = call + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) line += ", ";
            const auto* text = std::get_if<std::string>(&args[i]);
            line += i == keyAt ? sdk::KeyGiven(text ? *text : std::string()) : Describe(args[i]);
        }
        SdkTrace::Add(line + ")");
        return answer;
    };
}

Device::Device() : m_serial(g_nextSerial++) {
    // The field exists from the start but holds monostate, so reading it before StartActivity
    // gives that empty value rather than a NoSuchFieldError.
    Define(std::string(kPlayerClass)).staticFields["currentActivity"] = std::monostate{};
    Define(std::string(kActivityClass)).methods["runOnUiThread"] = [this](const Object&, const Args& args) -> Value {
        const Runnable* work = args.size() == 1 ? std::get_if<Runnable>(&args[0]) : nullptr;
        if (!work || !*work)
            throw Failure("java.lang.IllegalArgumentException", "runOnUiThread takes one runnable",
                          At(kActivityClass, "runOnUiThread"));
        // Only queues the work. Run calls this method without holding m_lock, so it can be taken
        // here.
        std::lock_guard lock(m_lock);
        m_uiWork.push_back(*work);
        return {};
    };
}

Device::~Device() {
    // The posted calls go first: they may hold class handles that count on this device.
    std::deque<Runnable> work;
    {
        std::lock_guard lock(m_lock);
        // The local queue outlives this block, so the runnables are destroyed after the lock is
        // released; one that owns a class handle may come back through ReleaseClass, which takes
        // m_lock itself.
        work.swap(m_uiWork);
    }
}

Device& Device::Recording() {
    static Device device;
    // The lambda runs only on the first call, which furnishes the device once; later calls just
    // return it.
    static const bool furnished = [] {
        // The application's utility class answers as a phone without the partner apps would.
        const std::string util(kShareUtilClass);
        Class& share = device.Define(util);
        // Both tables are filled because Run looks up instance and static calls separately.
        for (auto* table : {&share.methods, &share.staticMethods}) {
            (*table)["ShareText"] = Recorder(util + ".ShareText");
            (*table)["openApp"] = Recorder(util + ".openApp");
            (*table)["GetClipContent"] = Recorder(util + ".GetClipContent", std::string());
            (*table)["ShowAlertDialog"] = Recorder(util + ".ShowAlertDialog");
            (*table)["isTaptapInstalled"] = Recorder(util + ".isTaptapInstalled", false);
            (*table)["joinQQGroup"] = Recorder(util + ".joinQQGroup", false, 0);
        }
        device.Define(std::string(kActivityClass)).methods["copyTextToClipboard"] =
            Recorder("Activity.copyTextToClipboard");
        // Define returns the entry the constructor already made, so runOnUiThread stays beside the
        // methods added here.
        Class& activity = device.Define(std::string(kActivityClass));
        for (const char* method : kPublisherMethods)
            activity.methods[method] = SecretRecorder(std::string("BrevikSdk.") + method, SIZE_MAX);
        activity.methods["Login"] = SecretRecorder("BrevikSdk.Login", 1);
        activity.methods["VisitorsModelChangePassWords"] = SecretRecorder("BrevikSdk.VisitorsModelChangePassWords", 0);
        // No store services on this device (status 1, missing).
        device.Define("com.google.android.gms.common.GoogleApiAvailability")
            .staticMethods["isGooglePlayServicesAvailable"] =
            Recorder("GoogleApiAvailability.isGooglePlayServicesAvailable", int32_t{1});
        device.StartActivity();
        return true;
    }();
    (void)furnished;
    return device;
}

// Makes an empty class on first use and returns the existing one after that, so repeated
// definitions add up.
Device::Class& Device::Define(std::string className) {
    std::lock_guard lock(m_lock);
    return m_classes[std::move(className)];
}

Object Device::StartActivity() {
    // Made before the lock is taken, because NewObject locks m_lock itself.
    Object activity = NewObject(kActivityClass, {});
    std::lock_guard lock(m_lock);
    m_classes[std::string(kPlayerClass)].staticFields["currentActivity"] = activity;
    return activity;
}

void Device::ClearActivity() {
    std::lock_guard lock(m_lock);
    m_classes[std::string(kPlayerClass)].staticFields["currentActivity"] = std::monostate{};
}

int32_t Device::RunUiThread() {
    std::deque<Runnable> work;
    {
        std::lock_guard lock(m_lock);
        // Takes the whole queue at once, so work posted by a running item waits for the next
        // RunUiThread and is not in this count.
        work.swap(m_uiWork);
    }
    std::thread ui([&work] {
        for (Runnable& r : work) {
            // An uncaught failure on the UI thread would end the application; the stand-in says so.
            try {
                // Caught item by item, so one failure does not keep the rest from running; an
                // exception leaving the thread's function would end the process.
                r();
            } catch (const std::exception& e) {
                base::LogError(std::string("android UI thread: uncaught ") + e.what());
            } catch (...) {
                base::LogError("android UI thread: uncaught failure");
            }
        }
    });
    // The caller waits here, so the taken work is finished on return; the count includes runnables
    // that failed.
    ui.join();
    return static_cast<int32_t>(work.size());
}

size_t Device::PendingUiWork() const {
    std::lock_guard lock(m_lock);
    return m_uiWork.size();
}

std::vector<Device::Call> Device::Calls() const {
    std::lock_guard lock(m_lock);
    // Returns a copy, so the caller can walk it while other threads go on recording.
    return m_calls;
}

void Device::ClearCalls() {
    std::lock_guard lock(m_lock);
    m_calls.clear();
}

int32_t Device::Constructed(std::string_view className) const {
    std::lock_guard lock(m_lock);
    auto it = m_constructed.find(className);
    return it == m_constructed.end() ? 0 : it->second;
}

int32_t Device::OpenClassHandles() const {
    std::lock_guard lock(m_lock);
    return m_openHandles;
}

int32_t Device::ClassHandlesOpened() const {
    std::lock_guard lock(m_lock);
    return m_handlesOpened;
}

// Takes no lock: the callers hold m_lock and use the pointer only while they do.
const Device::Class* Device::Find(std::string_view className) const {
    auto it = m_classes.find(className);
    return it == m_classes.end() ? nullptr : &it->second;
}

Object Device::NewObject(std::string_view className, const Args& args) {
    std::function<void(const Args&)> constructor;
    {
        std::lock_guard lock(m_lock);
        const Class* c = Find(className);
        if (!c) throw Failure("java.lang.ClassNotFoundException", std::string(className), At(className, "<init>"));
        if (!c->constructible)
            throw Failure("java.lang.InstantiationException", std::string(className), At(className, "<init>"));
        constructor = c->constructor;
    }
    // Runs unlocked. If it throws, neither the construction count nor the next object id advances.
    if (constructor) constructor(args);
    std::lock_guard lock(m_lock);
    ++m_constructed[std::string(className)];
    return Object(std::make_shared<const Object::State>(Object::State{std::string(className), m_nextObjectId++}));
}

Value Device::Run(std::string_view className, std::string_view method, bool isStatic, const Object& self,
                  const Args& args) {
    Method found;
    {
        std::lock_guard lock(m_lock);
        const Class* c = Find(className);
        if (!c) throw Failure("java.lang.ClassNotFoundException", std::string(className), At(className, method));
        const auto& table = isStatic ? c->staticMethods : c->methods;
        auto it = table.find(method);
        // Thrown before the call is logged, so Calls lists only calls whose method was found; a
        // method that itself throws is still listed.
        if (it == table.end())
            throw Failure("java.lang.NoSuchMethodError",
                          std::string(isStatic ? "no static method " : "no method ") + std::string(method) + " in " +
                              std::string(className),
                          At(className, method));
        // Copied out so the method can run after the lock is released, even if the table changes
        // meanwhile.
        found = it->second;
        // At 4096 entries the oldest 2048 go in one step, so the remaining ones are shifted once
        // in 2048 calls instead of on each call.
        if (m_calls.size() >= kMaxCalls) m_calls.erase(m_calls.begin(), m_calls.begin() + kMaxCalls / 2);
        // A runnable is kept as an empty one: the log must not keep a posted call (and the class
        // handle it owns) alive.
        Call call{std::string(className), std::string(method), isStatic, args};
        for (Value& a : call.args)
            if (std::holds_alternative<Runnable>(a)) a = Runnable{};
        m_calls.push_back(std::move(call));
    }
    return found(self, args);
}

Value Device::Invoke(const Object& self, std::string_view method, const Args& args) {
    return Run(self.ClassName(), method, false, self, args);
}

Value Device::InvokeStatic(std::string_view className, std::string_view method, const Args& args) {
    return Run(className, method, true, Object(), args);
}

Value Device::GetStatic(std::string_view className, std::string_view field) {
    std::lock_guard lock(m_lock);
    const Class* c = Find(className);
    if (!c) throw Failure("java.lang.ClassNotFoundException", std::string(className), At(className, field));
    auto it = c->staticFields.find(field);
    if (it == c->staticFields.end())
        throw Failure("java.lang.NoSuchFieldError", std::string(field) + " in " + std::string(className),
                      At(className, field));
    return it->second;
}

void Device::OpenClass(std::string_view className) {
    std::lock_guard lock(m_lock);
    if (!Find(className))
        throw Failure("java.lang.ClassNotFoundException", std::string(className), At(className, "<clinit>"));
    // Counted only after the class is found, so a failed open must not be matched by a
    // ReleaseClass. m_openHandles falls again on release, while m_handlesOpened only grows.
    ++m_openHandles;
    ++m_handlesOpened;
}

void Device::ReleaseClass() {
    std::lock_guard lock(m_lock);
    --m_openHandles;
}

}  // namespace android
