#pragma once
// The base of the second publisher's answer receiver: a scene component whose object the SDK's
// answers reach as named messages, each carrying one text (engine::Messages). The four entry points
// turn their text into one of four typed operations that a concrete handler implements
// (TavroEventHandle.h); the listener decides nothing itself. A success's account is read from its
// JSON text; the token never reaches a log line.
#include <string>
#include <string_view>

#include "base/Result.h"
#include "engine/Component.h"

namespace Tavro {

// The publisher's account: its user id, the log-in token the game server verifies, and "Bind"
// when the SDK's log-in was made to bind the current game account.
struct TavroUserInfo {
    std::string uid;
    std::string token;
    std::string bind;
};

// Reads a success text: a JSON object whose members "userId", "token" and, with `withBind`,
// "bind" fill `uid`, `token` and `bind` (a text as it stands, a number in decimal, null or missing
// empty; publisher::ReadMembers). The error of a text that is not a JSON object names the reason,
// never the text.
base::Result<TavroUserInfo> ReadUserInfo(std::string_view text, bool withBind);

class TavroListener : public engine::MonoBehaviour {
public:
    // The entry points, by the names the SDK calls (RegisterMessages). The failure texts are not
    // read.
    void onLoginSuccess(const std::string& msg);
    void onLoginFail(const std::string& msg);
    void onBindSuccess(const std::string& msg);
    void onBindFail(const std::string& msg);

    // The typed operations, in this order; the receiver owns the record it is given.
    virtual void onLoginSuccess(TavroUserInfo userInfo) = 0;
    virtual void onLoginFail() = 0;
    virtual void onBindSuccess(TavroUserInfo userInfo) = 0;
    virtual void onBindFail() = 0;

    // Registers the four entry points by name for every listener (again is harmless).
    static void RegisterMessages();

private:
    // Reads a success text for the entry point; false (with one error line naming the entry point
    // and the reason) for a text that is not a JSON object.
    static bool ReadAnswer(std::string_view entryPoint, const std::string& msg, bool withBind, TavroUserInfo& out);
};

}  // namespace Tavro
