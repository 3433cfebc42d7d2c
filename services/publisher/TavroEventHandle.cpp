/*
 * Turns the second publisher's answers into the game's own log-in or binding. Awake settles which
 * handler is the instance and Start registers with the SDK; after that a success fills
 * Tavro_UserInfo, marks the log-in in the saved settings and goes on to AccountSystem, in that
 * order. A failure changes neither the record nor the settings.
 */
#include "services/publisher/TavroEventHandle.h"

#include <string_view>
#include <utility>

#include "base/TextEscape.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "net/login/AccountSystem.h"
#include "player/Accessors.h"
#include "services/publisher/TavroSdk.h"

namespace {

bool PublisherChannel() {
    const auto channel = static_cast<int32_t>(Setting::ChannelType);
    return channel == 10 || channel == 11;
}

using accessors::TipsRedText;

// The loading panel's log-in choices, as the panel registered them with the account manager.
// LoginTavro 1, written at once (before the server has answered).
void MarkLoggedIn() {
    SaveManager* save = SaveManager::Instance;
    if (!save) return;
    save->m_setting.LoginTavro = 1;
    save->Save();
}

}  // namespace

void TavroEventHandle::Awake() {
    // The first handler stays the one the SDK and the rest of the client reach; it lives through
    // restarts.
    if (mInstance) return;
    mInstance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void TavroEventHandle::OnDestroy() {
    // A later handler, which Awake passed over, can be destroyed without clearing the first one's
    // pointer.
    if (mInstance == this) mInstance = nullptr;
}

void TavroEventHandle::Start() {
    // On other channels the component stays alive but is never registered from here.
    if (!PublisherChannel()) return;
    engine::Debug::Log("TavroSdk SetListener!!!");
    Tavro::TavroSdk::GetInstance().SetListener(this);
}

void TavroEventHandle::onLoginSuccess(Tavro::TavroUserInfo userInfo) {
    if (AccountLoginView* view = accessors::LoginView()) view->HideTavroChoices();
    // The texts are moved out of userInfo, so the lines below have to read the member instead.
    Tavro_UserInfo.uid = std::move(userInfo.uid);
    Tavro_UserInfo.token = std::move(userInfo.token);
    Tavro_UserInfo.bind = std::move(userInfo.bind);
    MarkLoggedIn();
    engine::Debug::Log("TavroAccount:" + base::EscapeText(Tavro_UserInfo.uid) + "   Tavro_UserInfo.bind" +
                       base::EscapeText(Tavro_UserInfo.bind));
    AccountSystem* account = AccountSystem::Instance;
    // The match is exact: "bind" or an empty text takes the log-in branch. Without an
    // AccountSystem the record and the saved mark are still updated.
    if (Tavro_UserInfo.bind == "Bind") {
        engine::Debug::Log("CallBind");
        if (account) account->BindTavroAccount();
    } else {
        engine::Debug::Log("CallLogin");
        if (account) account->LoginTavroAccount(Tavro_UserInfo);
    }
}

void TavroEventHandle::onLoginFail() {
    TipsRedText(Corvane::UILocalize::Get("UI_LoginFailed2"));
    if (AccountLoginView* view = accessors::LoginView()) view->ShowTavroChoices();
}

void TavroEventHandle::onBindSuccess(Tavro::TavroUserInfo userInfo) {
    // Logged before the move below, which takes the text out of userInfo.
    engine::Debug::Log("bindSuccess:" + base::EscapeText(userInfo.uid));
    // The bind of the earlier log-in stays.
    Tavro_UserInfo.uid = std::move(userInfo.uid);
    // This answer is read without a bind member, so assigning the whole record would overwrite an
    // earlier "Bind" with an empty text.
    Tavro_UserInfo.token = std::move(userInfo.token);
    MarkLoggedIn();
    if (AccountSystem* account = AccountSystem::Instance) account->BindTavroAccount();
}

void TavroEventHandle::onBindFail() { TipsRedText(Corvane::UILocalize::Get("UI_LoginBinded2")); }
