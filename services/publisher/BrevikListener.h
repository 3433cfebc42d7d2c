#pragma once
// The base of the first publisher's answer receiver: a scene component whose object the SDK's
// answers reach as named messages, each carrying one text (engine::Messages). The nine entry
// points turn their text into one of nine typed operations that a concrete handler implements
// (BrevikEventHandle.h); the listener decides nothing itself. A log-in answer's account is read
// from its JSON text; the token never reaches a log line.
#include <string>
#include <string_view>

#include "base/Result.h"
#include "engine/Component.h"

namespace brevik {

// The publisher account of a log-in answer. The listener fills the first four; the handler fills
// `Destoken` in its own copy.
struct BrevikUserInfo {
    std::string accountType;
    std::string uid;
    std::string userName;
    std::string token;
    std::string Destoken;
};

// Reads a log-in answer: a JSON object whose members "accoutType" (the SDK's spelling: the one
// with the n is not read), "userName", "userId" and "token" fill `accountType`, `userName`, `uid`
// and `token`; a missing or null member leaves its field empty, a member of another kind gives
// its JSON text, others are ignored. The error of a text that is not a JSON object names the
// reader's reason and the place, never the text (it may hold the token).
base::Result<BrevikUserInfo> ReadUserInfo(std::string_view text);

class BrevikListener : public engine::MonoBehaviour {
public:
    // The entry points, by the names the SDK calls (RegisterMessages).
    void onLoginSuccess(const std::string& text);
    void onLoginFail(const std::string& text);
    void onLoginSuccessDirect(const std::string& text);
    void onLoginFailDirect(const std::string& text);
    void onChangePwdS(const std::string& text);
    void onChangePwdF(const std::string& text);
    void onOrderId(const std::string& text);
    void onPaySucceed(const std::string& text);
    void onPayFailed(const std::string& text);

    // The typed operations, in this order; the receiver owns the record it is given.
    virtual void onLoginSuccess(BrevikUserInfo userInfo) = 0;
    virtual void onLoginFail() = 0;
    virtual void onLoginSuccessDirect(BrevikUserInfo userInfo) = 0;
    virtual void onLoginFailDirected(const std::string& msg) = 0;
    virtual void onChangePwdSuccess(const std::string& msg) = 0;
    virtual void onChangePwdFail(const std::string& msg) = 0;
    virtual void onOrderIdback(const std::string& msg) = 0;
    virtual void onPaySuccess(const std::string& msg) = 0;
    virtual void onPayFail(const std::string& msg) = 0;

    // Registers the nine entry points by name for every listener (again is harmless).
    static void RegisterMessages();

private:
    // Reads a log-in answer for the entry point, logs the account without its token; false (with
    // one error line) for a text that is not a JSON object.
    static bool ReadAnswer(std::string_view entryPoint, const std::string& text, BrevikUserInfo& out);
};

}  // namespace brevik
