/*
 * Receives the SDK's named text messages and passes each to a typed virtual operation.
 * RegisterMessages binds the message names to the text entry points. Log-in successes are first
 * parsed into a BrevikUserInfo, and a text that cannot be read ends there with an error line; the
 * remaining entry points forward their text unchanged or, for a plain log-in failure, drop it.
 */
#include "services/publisher/BrevikListener.h"

#include <utility>
#include <vector>

#include "base/TextEscape.h"
#include "engine/Debug.h"
#include "engine/Messages.h"
#include "services/publisher/AnswerText.h"

namespace brevik {

namespace {

constexpr std::string_view kLoginFailed = "Sdk回调：BrevicSdk登录失败";

}  // namespace

// The results come back in the order of the keys, so the indexes below must follow the key list:
// userId is third and fills `uid`. For {"userId":42} the uid is "42" and the other fields are
// empty.
base::Result<BrevikUserInfo> ReadUserInfo(std::string_view text) {
    base::Result<std::vector<std::string>> read =
        publisher::ReadMembers(text, {"accoutType", "userName", "userId", "token"});
    if (!read) return base::Result<BrevikUserInfo>::Fail(read.Error());
    std::vector<std::string>& members = *read;
    BrevikUserInfo info;
    info.accountType = std::move(members[0]);
    info.userName = std::move(members[1]);
    info.uid = std::move(members[2]);
    info.token = std::move(members[3]);
    return info;
}

bool BrevikListener::ReadAnswer(std::string_view entryPoint, const std::string& text, BrevikUserInfo& out) {
    base::Result<BrevikUserInfo> read = ReadUserInfo(text);
    if (!read) {
        // The reader's error holds no part of the answer, so it can be logged without exposing a
        // token. `out` is left untouched.
        engine::Debug::LogError("BrevikListener." + std::string(entryPoint) + ": the answer is " + read.Error());
        return false;
    }
    out = std::move(read).Value();
    // Outside texts: escaped, so that no answer writes lines of its own.
    engine::Debug::Log("userInfo.accountType:" + base::EscapeText(out.accountType) + "userInfo.userName" +
                       base::EscapeText(out.userName) + "userInfo.uid" + base::EscapeText(out.uid));
    return true;
}

// The argument type selects the overload: the text version is the SDK's entry point, and passing
// the record calls the handler's virtual one. On an unreadable answer neither the success nor the
// failure operation runs.
void BrevikListener::onLoginSuccess(const std::string& text) {
    BrevikUserInfo info;
    if (ReadAnswer("onLoginSuccess", text, info)) onLoginSuccess(std::move(info));
}

void BrevikListener::onLoginFail(const std::string&) {
    engine::Debug::Log(kLoginFailed);
    onLoginFail();
}

void BrevikListener::onLoginSuccessDirect(const std::string& text) {
    BrevikUserInfo info;
    if (ReadAnswer("onLoginSuccessDirect", text, info)) onLoginSuccessDirect(std::move(info));
}

// Unlike onLoginFail, this passes the text on, because the handler tests it for a particular
// reason. The operation's name ends in "Directed", the message's in "Direct".
void BrevikListener::onLoginFailDirect(const std::string& text) {
    engine::Debug::Log(kLoginFailed);
    onLoginFailDirected(text);
}

// These five only translate the SDK's message names into the names of the typed operations.
void BrevikListener::onChangePwdS(const std::string& text) { onChangePwdSuccess(text); }
void BrevikListener::onChangePwdF(const std::string& text) { onChangePwdFail(text); }
void BrevikListener::onOrderId(const std::string& text) { onOrderIdback(text); }
void BrevikListener::onPaySucceed(const std::string& text) { onPaySuccess(text); }
void BrevikListener::onPayFailed(const std::string& text) { onPayFail(text); }

void BrevikListener::RegisterMessages() {
    using L = BrevikListener;
    using Entry = void (L::*)(const std::string&);
    // The strings are the names the SDK sends, so renaming a method must leave them as they are.
    // The first three methods also have typed overloads, and the casts select the text versions.
    const std::pair<const char*, Entry> entries[] = {
        {"onLoginSuccess", static_cast<Entry>(&L::onLoginSuccess)},
        {"onLoginFail", static_cast<Entry>(&L::onLoginFail)},
        {"onLoginSuccessDirect", static_cast<Entry>(&L::onLoginSuccessDirect)},
        {"onLoginFailDirect", &L::onLoginFailDirect},
        {"onChangePwdS", &L::onChangePwdS},
        {"onChangePwdF", &L::onChangePwdF},
        {"onOrderId", &L::onOrderId},
        {"onPaySucceed", &L::onPaySucceed},
        {"onPayFailed", &L::onPayFailed},
    };
    for (const auto& [name, entry] : entries) engine::Messages::Register<L>(name, entry);
}

}  // namespace brevik
