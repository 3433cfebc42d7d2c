#pragma once
// A publisher's SDK as the tests script it, on an Android device of the test's own (installed for
// the double's scope): the activity answers every method the publisher's bridge calls, keeps each
// call (method, ordered arguments) in memory only, and a queued answer to a method is posted as
// the named message of one of the listener's entry points, to the object the listener registered
// (the first publisher's "SetOmbrelGameObjectName", the second's SdkSettings::TavroListenerMethod),
// so it arrives on the main thread at the frame after the request. The second publisher's three
// queries are static methods of the activity's class answering what the test set (Answers), ""
// otherwise. Passwords and keys stay in the calls kept here: never in a log line or an SdkTrace line.
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Messages.h"
#include "services/ChannelSdks.h"
#include "services/android/AndroidDevice.h"
#include "services/android/AndroidJava.h"
#include "services/sdk/SdkService.h"

namespace testsupport {

class PublisherDouble {
public:
    struct Call {
        std::string method;
        android::Args args;
        bool isStatic = false;
    };
    struct Answer {
        std::string entryPoint;
        std::string text;
    };

    // Every method a publisher's SDK of this client takes.
    static constexpr std::string_view kMethods[] = {
        "SetOmbrelGameObjectName",
        "SetSandBox",
        "SetVersion",
        "SetLanguage",
        "SetGameId",
        "SetServerId",
        "SetAccountId",
        "Login",
        "LoginDirect",
        "LoginSuccess",
        "LoginFail",
        "SetLoginForm",
        "CreateOrder",
        "PaymentAboard",
        "VisitorsModelChangePassWords",
        "UserCenterFloatViewShow",
        "UserCenterFloatViewDismiss",
        "InitSdk",
        "Bind",
        "Tavro_InitData",
        "Tavro_PlatFormLogin",
        "Tavro_CreateRole",
        "Tavro_EnterGame",
        "Tavro_LevelUp",
        "Tavro_PayCharge",
    };
    // The second publisher's queries, static methods of the activity's class.
    static constexpr std::string_view kQueries[] = {"GetDeviceID", "GetCountry", "GetLanguage"};

    // `withActivity` false: the player class's "currentActivity" stays empty.
    explicit PublisherDouble(bool withActivity = true) {
        android::Device::Class& activity = device.Define(std::string(android::kActivityClass));
        for (std::string_view method : kMethods)
            activity.methods[std::string(method)] = [this, name = std::string(method)](const android::Object&,
                                                                                       const android::Args& args) {
                return Answered(name, args);
            };
        activity.methods[SdkSettings::TavroListenerMethod] = [this](const android::Object&, const android::Args& args) {
            return Answered(SdkSettings::TavroListenerMethod, args);
        };
        for (std::string_view query : kQueries)
            activity.staticMethods[std::string(query)] = [this, name = std::string(query)](const android::Object&,
                                                                                           const android::Args&) {
                std::lock_guard lock(m_lock);
                auto it = m_answers.find(name);
                return android::Value(it == m_answers.end() ? std::string() : it->second);
            };
        if (withActivity) device.StartActivity();
    }

    // The next call of `method` is answered with the entry point's message carrying `text`.
    void Script(std::string method, std::string entryPoint, std::string text) {
        std::lock_guard lock(m_lock);
        m_script[std::move(method)].push_back({std::move(entryPoint), std::move(text)});
    }

    // What a query of the second publisher answers from now on.
    void Answers(std::string query, std::string text) {
        std::lock_guard lock(m_lock);
        m_answers[std::move(query)] = std::move(text);
    }

    // The publisher's methods called on the activity so far, in order.
    std::vector<Call> Calls() const {
        std::vector<Call> out;
        for (const android::Device::Call& c : device.Calls())
            if (c.className == android::kActivityClass && c.method != "runOnUiThread")
                out.push_back({c.method, c.args, c.isStatic});
        return out;
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const Call& c : Calls()) out.push_back(c.method);
        return out;
    }
    void Clear() { device.ClearCalls(); }
    // The object name the listener registered last ("" before).
    std::string Listener() const {
        std::lock_guard lock(m_lock);
        return m_listener;
    }

    android::Device device;
    SdkService<android::Device>::Install use{device};

private:
    android::Value Answered(const std::string& method, const android::Args& args) {
        std::string target;
        std::vector<Answer> answers;
        {
            std::lock_guard lock(m_lock);
            if ((method == "SetOmbrelGameObjectName" || method == SdkSettings::TavroListenerMethod) && !args.empty())
                if (const auto* name = std::get_if<std::string>(&args[0])) m_listener = *name;
            target = m_listener;
            auto it = m_script.find(method);
            if (it != m_script.end() && !it->second.empty()) {
                answers.push_back(std::move(it->second.front()));
                it->second.pop_front();
            }
        }
        for (Answer& a : answers) engine::Messages::Post(target, std::move(a.entryPoint), std::move(a.text));
        return {};
    }

    mutable std::mutex m_lock;
    std::map<std::string, std::deque<Answer>, std::less<>> m_script;
    std::map<std::string, std::string, std::less<>> m_answers;
    std::string m_listener;
};

}  // namespace testsupport
