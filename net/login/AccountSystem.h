#pragma once
// The account manager: the log-in stage (local accounts, the channels' SDK roads, the guest
// account of the second publisher's builds), the log-in, creation and bind replies, the player
// load's start and end, the clock sync and the password change of the first publisher's guests.
//
// It calls the SDK managers and facades of services/ and the player manager directly (peers), and
// refreshes two screens through the views of net/login/AccountViews.h (`m_login_view`,
// `m_bind_view`, offered by the panels while they live).
//
// The account file "AccountInfo<server>.data" in the persistent folder holds {"UserId": <64-bit
// id>, "CheckString": <the check string>}. The check string is written only in the protected form
// of the saved credentials (core/ProtectedText.h); a plain one (older files, the developer
// launcher's "AccountInfo.data") is still read. A file that is there but is no sound record (not
// such a record, or a check string that does not open: damaged, or sealed with another key), that
// cannot be read, or whose check string the key store cannot open, is left as it is and the log-in
// fails: a new account would be written over the old one.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/ui/PanelViews.h"
#include "net/BoundManager.h"
#include "net/dispatch/AccountSystemHandlers.h"
#include "net/login/AccountViews.h"
#include "services/SdkEventHandles.h"

// The saved log-in kind (SettingSave.AccountType).
enum class AccountTypeEnum : int32_t {
    None = -1,
    Local = 0,
    Facebook = 1,
    GooglePlay = 2,
    Kelpra = 3,
    BrevikJP = 4,
    Tavro = 5,
    TavroGuest = 6,
    GameCenter = 7,
};

class PasswordResultView;

class AccountSystem : public BoundManager<AccountSystem, netdispatch::AccountSystemHandlers> {
public:
    // The sub-channel of the second publisher's log-ins.
    static constexpr int32_t kTavroChannelId = 6666666;
    static constexpr int32_t kGameCenterChannelId = 88888888;

    // --- views ------------------------------------------------------------------------------------
    // Per instance, registered by the panels while they live.
    PanelView<AccountLoginView> m_login_view;
    PanelView<AccountBindView> m_bind_view;
    // The settings panel's password result page, which the first publisher's handler fills.
    PanelView<PasswordResultView> m_password_result_view;
    AccountLoginView* loginView() const { return m_login_view.get(); }
    AccountBindView* bindView() const { return m_bind_view.get(); }

    // --- state -----------------------------------------------------------------------------------
    // The decimal user id of the last successful log-in reply; empty before any. The client's
    // own (a restart keeps it, another client has its own); it needs the client's engine.
    static std::string& s_uid();
    // The logged-in account's user id (the reply's uid; before it, the local account's).
    int64_t m_user_id = 0;
    // The account kind of the current log-in (remembered when its request goes out, the reply's
    // after it succeeded).
    AccountTypeEnum m_account_type = AccountTypeEnum::None;
    // The account id the current log-in request carried.
    std::string m_account_id;
    // The local account's check string (the token of its log-in); never logged.
    std::string m_check_string;
    // Set for a freshly created account; the main screen clears it on open.
    bool m_new_account = false;
    // The log-in reply's change-token count (0 when absent) and password (when present).
    int32_t m_changeTokenCount = 0;
    std::string tokenChange;
    // Set once the player load after the log-in has finished.
    bool m_login_finished = false;
    // The callbacks: the log-in stage's (told the outcome: 0 success, otherwise the code), the
    // player load's, the Facebook binding's.
    std::function<void(int32_t)> m_login_callback;
    std::function<void()> m_load_callback;
    std::function<void(int32_t)> m_bind_callback;
    // Why the last LoadLocalAccountInfo left the account file alone ("" when it did not).
    std::string m_account_file_fault;

    // True when the account is bound to a platform account: a saved LoginFB, LoginGP, LoginGC or
    // LoginTavro of 1.
    bool IsBind() const;

    // --- log-in stage ------------------------------------------------------------------------------
    // Stores the callback and takes the road of the saved account type (1, 2, 7), otherwise of the
    // channel: 1 and 3 (and any other) the local account; 4 to 7 the aggregator (the device's
    // account switch first); 8 and 9 the first publisher's choices; 10 and 11 the attribution
    // events' query, then the end with -1 (the second publisher's log-in or its choices).
    void LoginAccount(std::function<void(int32_t)> callback);
    // The account file of the device's server; nullopt when there is none to use. A file that is
    // there but cannot be used as it stands (it cannot be read, or the key store that opens it
    // fails) is left untouched: nullopt with the reason in m_account_file_fault, and the log-in
    // ends with -1 instead of making a new account over it.
    struct LocalAccount {
        int64_t userId = 0;
        std::string checkString;
    };
    std::optional<LocalAccount> LoadLocalAccountInfo();
    // The account record of an account file's text; the error says why it is none (never the
    // check string). A sealed check string that does not open because the key store fails sets
    // `keyStoreFault`: the record is sound, and opens again once the key is back.
    struct ReadAccount {
        LocalAccount account;
        bool plain = false;  // the check string was stored in the clear
    };
    static base::Result<ReadAccount> ReadAccountText(const std::string& text, bool& keyStoreFault);
    // Writes the account file of the device's server (the check string protected); false, after
    // an error line naming the file and the reason, when it cannot.
    bool SaveLocalAccountInfo(const LocalAccount& account);
    static std::string AccountFileName(int32_t serverId);
    static constexpr std::string_view LauncherAccountFileName = "AccountInfo.data";

    // Local account: CreateAccount (3) when none is saved, Login (2) with it otherwise.
    void CreateAccount();
    void Login();
    // The SDK roads.
    void LoginFacebook();
    void LoginFacebookAccount();
    void LoginGooglePlay();
    void LoginGooglePlayAccount();
    void LoginGameCenter();
    void LoginGameCenterAccount();
    void LoginKelpra();
    void LoginKelpraAccount(const KelpraUserInfo& user);
    void LoginTavroAccount(const Tavro::TavroUserInfo& user);
    void LoginBrevikJPAccount(const brevik::BrevikUserInfo& user);
    // The second publisher's guest: the account kept in the account file (made on the device when
    // there is none), logged in as account type 6.
    void LoginLocalTavroAccount();
    // Ends the log-in stage with `code`: the stage's callback, then for a non-zero code the
    // refusal's handling (channels 10 and 11: the SDK log-in or its choices; 1 and 3: a dialog
    // whose OK runs the stage again).
    void EndLogin(int32_t code);

    // --- binding -----------------------------------------------------------------------------------
    void BindFaceBook(std::function<void(int32_t)> callback);
    void BindFacebookAccount();
    void BindGooglePlay(std::function<void(int32_t)> callback);
    void BindGooglePlayAccount();
    void BindGameCenter(std::function<void(int32_t)> callback);
    void BindGameCenterAccount();
    void BindTavroAccount();
    // Back to the log-in: saved type -1, every log-in flag 0 (signing out where one was 1).
    void ClearLoginInfo();
    // RefreshUserInfo (130) with the current account type and id.
    void CSRefreshUserInfo();
    // ChangePassword (5) with the new password.
    void CS_BrevikChangePwd(const std::string& pwd);

    // --- player load -------------------------------------------------------------------------------
    // Stores the callback and starts the player load.
    void LoadPlay(std::function<void()> callback);
    // The player load has finished: marks the log-in finished, reports the stage, runs the stored
    // callback and, when there was one, asks for the user info and the invited friends.
    void OnLoadFinish();

    // Sends SyncTime with the game clock; the server answers nothing the client waits for.
    void SyncTime();

    void OnLogin(const SprotoType::Login::response& reply) override;                  // 2
    void SCCreateAccount(const SprotoType::CreateAccount::response& reply) override;  // 3
    void SCBind(const SprotoType::Bind::response& reply) override;                    // 4

private:
    void SendLogin(AccountTypeEnum type, int32_t channelId, std::string accountId, std::string token, bool withFlow,
                   bool guestCountry);
    void SendBind(AccountTypeEnum type, std::string accountId, std::string token);
    void LoginRefused(int32_t code);
    void RefreshBindButton();

    // A CreateAccount request waits for its reply (a reply nobody asked for is ignored).
    bool m_creating = false;
};
