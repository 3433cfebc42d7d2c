/*
 * Turns the publisher SDK's typed answers into game actions: log-ins, password changes, orders and
 * payment results. BV_UserInfo carries the account from a log-in to later answers, so a password
 * change is shown and saved under the uid that the last log-in left there. Game singletons are
 * looked up at each use and skipped when null, so an answer arriving while one is absent still
 * does the rest of its work. Order posts run as a coroutine whose outcome is only logged.
 */
#include "services/publisher/BrevikEventHandle.h"

#include <memory>
#include <string_view>
#include <utility>

#include "base/TextEscape.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/PanelWake.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "engine/Web.h"
#include "engine/WebRequest.h"
#include "net/login/AccountSystem.h"
#include "player/Accessors.h"
#include "services/ChannelSdks.h"
#include "services/publisher/BrevikSdk.h"

namespace {

constexpr float kAidNilTipSeconds = 2.0f;

bool PublisherChannel() {
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    return channel == 8 || channel == 9;
}

using accessors::TipsRedText;

void HideJapan() {
    if (AccountLoginView* view = accessors::LoginView()) view->HideJapanChoices();
}

void HideWaiting() {
    if (UIManager::Instance) UIManager::Instance->SetActivePurchaseWaiting(false);
}

}  // namespace

void BrevikEventHandle::Awake() {
    // The first handler stays the one the SDK and the facade reach; it lives through restarts.
    if (mInstance) return;
    mInstance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void BrevikEventHandle::OnDestroy() {
    // Only the registered handler clears the pointer, so destroying a later duplicate leaves the
    // first one reachable.
    if (mInstance == this) mInstance = nullptr;
}

void BrevikEventHandle::Start() {
    // On other channels the component exists but never hands itself to the SDK.
    if (!PublisherChannel()) return;
    engine::Debug::Log("brevikSdk SetListener!!!");
    brevik::BrevikSdk::GetInstance().SetListener(this);
}

void BrevikEventHandle::Update() {
    // Counts down by frame time once the flag is set. With the initial 2.0 seconds the first
    // repeated tip comes about two seconds after the failure's own tip, and each further one at
    // least two seconds after the last.
    if (!AidNill) return;
    TimeShowTips -= engine::Time::deltaTime();
    if (TimeShowTips > 0) return;
    TipsRedText("Sdk return aid nil");
    TimeShowTips = kAidNilTipSeconds;
}

// The two token fields differ here: `token` takes the password stored on the device, and
// `Destoken` takes the SDK's token. Without a SaveManager `token` is empty, and the log-in is
// still attempted.
void BrevikEventHandle::onLoginSuccess(brevik::BrevikUserInfo userInfo) {
    HideJapan();
    BV_UserInfo.accountType = userInfo.accountType;
    BV_UserInfo.userName = userInfo.userName;
    BV_UserInfo.uid = userInfo.uid;
    // The password the log-in form saved on the device before the log-in.
    BV_UserInfo.token = SaveManager::Instance ? SaveManager::Instance->m_device.BrevikPwd : std::string();
    BV_UserInfo.Destoken = std::move(userInfo.token);
    engine::Debug::Log("BrevikAccount:" + base::EscapeText(BV_UserInfo.uid));
    if (AccountSystem::Instance) AccountSystem::Instance->LoginBrevikJPAccount(BV_UserInfo);
}

void BrevikEventHandle::onLoginSuccessDirect(brevik::BrevikUserInfo userInfo) {
    HideJapan();
    BV_UserInfo.accountType = userInfo.accountType;
    BV_UserInfo.userName = userInfo.userName;
    BV_UserInfo.uid = userInfo.uid;
    // Both fields get the SDK's token. The copy has to come before the move on the next line,
    // which leaves the source without a dependable value.
    BV_UserInfo.token = userInfo.token;
    BV_UserInfo.Destoken = std::move(userInfo.token);
    // Stores the account before the game log-in starts. The saved BrevikPwd is what onLoginSuccess
    // later reads back as `token`.
    if (SaveManager* save = SaveManager::Instance) {
        save->m_device.BrevikAccount = BV_UserInfo.uid;
        // Sealed by the device save (BrevikPwd is one of its protected fields).
        save->m_device.BrevikPwd = BV_UserInfo.token;
        save->SaveDevice();
    }
    engine::Debug::Log("BrevikAccountDirect:" + base::EscapeText(BV_UserInfo.uid));
    if (AccountSystem::Instance) AccountSystem::Instance->LoginBrevikJPAccount(BV_UserInfo);
}

// Besides the tip, brings the publisher's log-in form back so that the player can try again.
void BrevikEventHandle::onLoginFail() {
    TipsRedText(Corvane::UILocalize::Get("UI_LoginFailed2"));
    if (AccountLoginView* view = accessors::LoginView()) view->ShowBrevikLogin();
}

void BrevikEventHandle::onLoginFailDirected(const std::string& msg) {
    // Only the exact text "AidNil" starts the repeating tip in Update; any other message gives the
    // single tip below.
    if (msg == "AidNil") AidNill = true;
    TipsRedText(Corvane::UILocalize::Get("UI_LoginFailed1"));
}

void BrevikEventHandle::onChangePwdSuccess(const std::string& msg) {
    // The message is the new password, so only the label is logged.
    engine::Debug::Log("ChangePwdSuccess:");
    // The panel is woken before its result page is looked up, because the page is offered by the
    // panel. If there is still no page, only the display is skipped; saving and reporting go on.
    WakePanel(UIPanel::Setting);
    if (PasswordResultView* page =
            AccountSystem::Instance ? AccountSystem::Instance->m_password_result_view.get() : nullptr)
        page->ShowPasswordResult(BV_UserInfo.uid, msg);
    // Keeps the account in memory in step with the device save below; both hold the new password
    // from here on.
    BV_UserInfo.token = msg;
    if (SaveManager* save = SaveManager::Instance) {
        save->m_device.BrevikAccount = BV_UserInfo.uid;
        save->m_device.BrevikPwd = msg;
        save->m_device.IsChangePwd = true;
        save->SaveDevice();
    }
    if (AccountSystem* account = AccountSystem::Instance) {
        // The server is told after the device save, so the new password is already stored locally
        // when the request goes out.
        account->CS_BrevikChangePwd(msg);
        account->m_changeTokenCount = 1;
        account->tokenChange = msg;
    }
}

void BrevikEventHandle::onChangePwdFail(const std::string& msg) {
    engine::Debug::Log("ChangePwdFail:" + base::EscapeText(msg));
    TipsRedText(msg);
}

// An order id triggers two steps in a fixed order: the stored post action, if there is one, and
// then the SDK payment. The action is not cleared, so a further id runs it again unless it was
// replaced.
void BrevikEventHandle::onOrderIdback(const std::string& orderId) {
    engine::Debug::Log(base::EscapeText(orderId));
    if (payLoadAction) {
        // A copy: the post may store the next order's action meanwhile.
        std::function<void(const std::string&)> action = payLoadAction;
        action(orderId);
    }
    // The payment starts in the same step, whatever becomes of the post.
    brevik::BrevikSdk::GetInstance().PaymentAboard(orderId);
}

void BrevikEventHandle::onPaySuccess(const std::string& msg) {
    engine::Debug::Log(base::EscapeText(msg));
    TipsRedText("支付成功Key");
    HideWaiting();
}

// The publisher's reason is shown to the player as it came, while the log gets the escaped form.
// The purchase waiting display is removed as it is after a success, so it does not stay up when a
// payment fails.
void BrevikEventHandle::onPayFail(const std::string& msg) {
    engine::Debug::Log(base::EscapeText(msg));
    TipsRedText("支付失败:" + msg);
    HideWaiting();
}

void BrevikEventHandle::PayLoadBack(const std::string& s) { engine::Debug::Log(base::EscapeText(s)); }

void BrevikEventHandle::SendPost(const engine::WebForm& tempform) {
    StartCoroutine(SendPost(SdkSettings::PayEndpoint + "/pay/create_order.php", tempform));
}

// Address and form are taken by value because the routine continues after its caller has returned;
// references could dangle across the wait.
engine::Routine BrevikEventHandle::SendPost(std::string url, engine::WebForm form) {
    struct Outcome {
        bool done = false;
        bool failed = false;
        std::string reply;
    };
    // Shared with both callbacks, so one that fires after the routine was destroyed still writes
    // into live memory.
    auto outcome = std::make_shared<Outcome>();
    engine::Web::PostForm(
        std::move(url), form,
        [outcome](const engine::WebRequest& request) {
            // The reply is stored before `done` is set, since `done` is what releases the waiting
            // routine.
            outcome->reply = request.Text();
            outcome->done = true;
        },
        [outcome](const engine::WebRequest&) {
            outcome->failed = true;
            outcome->done = true;
        });
    // A plain pointer is enough for the condition: `outcome` lives in the routine's frame and
    // keeps the record alive throughout the wait.
    Outcome* state = outcome.get();
    engine::WaitUntil completed([state] { return state->done; });
    co_await completed;
    // The endpoint's reply is outside text.
    if (!outcome->failed) engine::Debug::Log("errorMsg:" + base::EscapeText(outcome->reply));
}
