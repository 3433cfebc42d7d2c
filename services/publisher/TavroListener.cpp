/*
 * Reads the SDK's text answers and passes them on as typed calls. RegisterMessages ties each
 * message name to an entry point; a success goes through ReadAnswer to the handler's overload of
 * the same name, while a failure goes straight there. A success text that cannot be read ends in
 * an error line, and the handler hears nothing.
 */
#include "services/publisher/TavroListener.h"

#include <utility>
#include <vector>

#include "base/TextEscape.h"
#include "engine/Debug.h"
#include "engine/Messages.h"
#include "services/publisher/AnswerText.h"

namespace Tavro {

// With withBind, {"userId":123,"token":"t"} gives uid "123", token "t" and an empty bind.
base::Result<TavroUserInfo> ReadUserInfo(std::string_view text, bool withBind) {
    base::Result<std::vector<std::string>> read = withBind ? publisher::ReadMembers(text, {"userId", "token", "bind"})
                                                           : publisher::ReadMembers(text, {"userId", "token"});
    if (!read) return base::Result<TavroUserInfo>::Fail(read.Error());
    std::vector<std::string>& members = *read;
    TavroUserInfo info;
    // The members come in the order of the names asked for; the third exists only when bind was
    // requested, hence the test before index 2.
    info.uid = std::move(members[0]);
    info.token = std::move(members[1]);
    if (withBind) info.bind = std::move(members[2]);
    return info;
}

bool TavroListener::ReadAnswer(std::string_view entryPoint, const std::string& msg, bool withBind, TavroUserInfo& out) {
    base::Result<TavroUserInfo> read = ReadUserInfo(msg, withBind);
    if (!read) {
        engine::Debug::LogError("TavroListener." + std::string(entryPoint) + ": the answer is " + read.Error());
        return false;
    }
    // Written on success only; after a false return the caller's record is as it was.
    out = std::move(read).Value();
    return true;
}

void TavroListener::onLoginSuccess(const std::string& msg) {
    TavroUserInfo info;
    if (!ReadAnswer("onLoginSuccess", msg, true, info)) return;
    // Outside texts: escaped, so that no answer writes lines of its own.
    engine::Debug::Log("userInfo.uid" + base::EscapeText(info.uid) + " userInfo.bind " + base::EscapeText(info.bind));
    // The argument's type selects the virtual overload, so this does not call itself.
    onLoginSuccess(std::move(info));
}

void TavroListener::onLoginFail(const std::string&) {
    engine::Debug::Log("Sdk回调：BrevicSdk登录失败");
    onLoginFail();
}

void TavroListener::onBindSuccess(const std::string& msg) {
    TavroUserInfo info;
    if (!ReadAnswer("onBindSuccess", msg, false, info)) return;
    engine::Debug::Log("userInfo.uid" + base::EscapeText(info.uid));
    onBindSuccess(std::move(info));
}

void TavroListener::onBindFail(const std::string&) {
    engine::Debug::Log("Sdk回调：BrevicSdk绑定失败");
    onBindFail();
}

void TavroListener::RegisterMessages() {
    using L = TavroListener;
    using Entry = void (L::*)(const std::string&);
    // Each name is overloaded, and the cast picks the version taking a text. The strings have to
    // match the names the SDK sends.
    const std::pair<const char*, Entry> entries[] = {
        {"onLoginSuccess", static_cast<Entry>(&L::onLoginSuccess)},
        {"onLoginFail", static_cast<Entry>(&L::onLoginFail)},
        {"onBindSuccess", static_cast<Entry>(&L::onBindSuccess)},
        {"onBindFail", static_cast<Entry>(&L::onBindFail)},
    };
    for (const auto& [name, entry] : entries) engine::Messages::Register<L>(name, entry);
}

}  // namespace Tavro
