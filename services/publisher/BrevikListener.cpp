#include "services/publisher/BrevikListener.h"

#include <nlohmann/json.hpp>

#include "base/TextEscape.h"
#include "engine/Debug.h"
#include "engine/Messages.h"

namespace brevik {

namespace {

constexpr std::string_view kLoginFailed = "Sdk回调：BrevicSdk登录失败";

// A member as text: a text as it stands, null as nothing, anything else as the reader prints it
// (bytes that are not UTF-8 replaced, so that no answer makes the printing fail).
std::string TextOf(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

base::Result<BrevikUserInfo> ReadUserInfo(std::string_view text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The reader's own message quotes what it read last: only the place is kept.
        return base::Result<BrevikUserInfo>::Fail("not JSON (a syntax error at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        // A number too large for any type is reported apart from syntax errors, and would
        // otherwise end the process from inside the publisher's callback.
        return base::Result<BrevikUserInfo>::Fail("not JSON (a number out of range)");
    }
    if (!json.is_object())
        return base::Result<BrevikUserInfo>::Fail(std::string("not a JSON object but ") + json.type_name());
    BrevikUserInfo info;
    const std::pair<const char*, std::string BrevikUserInfo::*> members[] = {
        {"accoutType", &BrevikUserInfo::accountType},
        {"userName", &BrevikUserInfo::userName},
        {"userId", &BrevikUserInfo::uid},
        {"token", &BrevikUserInfo::token},
    };
    for (const auto& [key, field] : members)
        if (auto it = json.find(key); it != json.end()) info.*field = TextOf(*it);
    return info;
}

bool BrevikListener::ReadAnswer(std::string_view entryPoint, const std::string& text, BrevikUserInfo& out) {
    base::Result<BrevikUserInfo> read = ReadUserInfo(text);
    if (!read) {
        engine::Debug::LogError("BrevikListener." + std::string(entryPoint) + ": the answer is " + read.Error());
        return false;
    }
    out = std::move(read).Value();
    // Outside texts: escaped, so that no answer writes lines of its own.
    engine::Debug::Log("userInfo.accountType:" + base::EscapeText(out.accountType) + "userInfo.userName" +
                       base::EscapeText(out.userName) + "userInfo.uid" + base::EscapeText(out.uid));
    return true;
}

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

void BrevikListener::onLoginFailDirect(const std::string& text) {
    engine::Debug::Log(kLoginFailed);
    onLoginFailDirected(text);
}

void BrevikListener::onChangePwdS(const std::string& text) { onChangePwdSuccess(text); }
void BrevikListener::onChangePwdF(const std::string& text) { onChangePwdFail(text); }
void BrevikListener::onOrderId(const std::string& text) { onOrderIdback(text); }
void BrevikListener::onPaySucceed(const std::string& text) { onPaySuccess(text); }
void BrevikListener::onPayFailed(const std::string& text) { onPayFail(text); }

void BrevikListener::RegisterMessages() {
    using L = BrevikListener;
    using Entry = void (L::*)(const std::string&);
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
