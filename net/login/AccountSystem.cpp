/*
 * Gets the player from start-up to a logged-in account and links that account to outside sign-ins.
 * LoginAccount stores the stage's callback and picks a path by the saved account type, then the
 * channel, then the local account file. The log-in requests go out through SendLogin; OnLogin
 * takes the reply and EndLogin hands the result code to the callback, 0 meaning success. Binding
 * runs likewise through SendBind and SCBind. Both senders leave the account id and type in shared
 * members before a reply can come, and CSRefreshUserInfo reads them later. The account file must
 * not be replaced while it is unreadable, so a fault there ends the log-in rather than creating an
 * account.
 */
#include "net/login/AccountSystem.h"

#include <openssl/rand.h>

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "commerce/TaskSystem.h"
#include "core/ChannelType.h"
#include "core/ClientKept.h"
#include "core/GameTime.h"
#include "core/ProtectedText.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/XFile.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/LifeToken.h"
#include "engine/Paths.h"
#include "engine/SystemInfo.h"
#include "net/NetManager.h"
#include "net/connection/Sessions.h"
#include "net/login/LoadingStageMachine.h"
#include "net/login/LoginManager.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/account.h"
#include "pvp/FriendSystem.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/SdkEventHandles.h"

namespace {

struct LoggedInUid {
    std::string uid;
};

}  // namespace

// Returns a reference, so OnLogin stores the uid by assigning to it. It holds the decimal text of
// m_user_id from the last accepted log-in.
std::string& AccountSystem::s_uid() { return ClientKept<LoggedInUid>().uid; }

namespace {

// The SDK managers and facades of services/. A manager that is not there answers as a failed
// sign-in (Game Center's never answers) with empty ids and tokens.
void FBLogin(std::function<void(bool)> done) {
    // Without the manager `done` runs before this function returns, so a log-in or a bind can
    // already have ended by the time its caller gets control back.
    if (FBManager::Instance)
        FBManager::Instance->Login(std::move(done));
    else if (done)
        done(false);
}
void FBLogout() {
    if (FBManager::Instance) FBManager::Instance->Logout();
}
std::string FBUserId() { return FBManager::Instance ? FBManager::Instance->m_user_id : std::string(); }
std::string FBAccessToken() { return FBManager::Instance ? FBManager::Instance->m_access_token : std::string(); }
void GPLogin(std::function<void(bool)> done) {
    if (GPManager::Instance)
        GPManager::Instance->Login(std::move(done));
    else if (done)
        done(false);
}
void GPLogout() {
    if (GPManager::Instance) GPManager::Instance->Logout();
}
std::string GPUserId() { return GPManager::Instance ? GPManager::Instance->UserId() : std::string(); }
std::string GPUserToken() { return GPManager::Instance ? GPManager::Instance->UserToken() : std::string(); }
void GCLogin(std::function<void(bool)> done) {
    if (GCManager::Instance) GCManager::Instance->Login(std::move(done));
}
std::string GCUserId() { return GCManager::Instance ? GCManager::Instance->UserId() : std::string(); }
std::string GCUserToken() { return GCManager::Instance ? GCManager::Instance->UserToken() : std::string(); }
Tavro::TavroUserInfo TavroStoredAccount() {
    return TavroEventHandle::Ins() ? TavroEventHandle::Ins()->Tavro_UserInfo : Tavro::TavroUserInfo{};
}
void AddAppsflyEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> values) {
    if (AppsFlyerHandle::Instance) AppsFlyerHandle::Instance->AddAppsflyEvent(name, values);
}
void OnNewAccount(const std::string& uid) {
    if (DataAnalytics::Instance) DataAnalytics::Instance->OnNewAccount(uid);
}
void LoadFriends() {
    if (FriendSystem::Instance) FriendSystem::Instance->LoadFriends();
}
// A point of the account tasks of kind BindFbOrGp (31).
void AddBindTaskPoint() {
    if (TaskSystem::Instance) TaskSystem::Instance->AddPoint(31, 1, 0);
}

// Serves as the JSON field name and as the second argument of both Protect and Unprotect, so
// saving and loading must go on sharing it. With another name here, the files already written
// would fail the field lookup in ReadAccountText.
constexpr std::string_view kCheckStringField = "CheckString";

int32_t Channel() { return static_cast<int32_t>(Setting::ChannelType); }
// Decides whether SendLogin adds the flow block and whether OnLogin reports a Tavro or guest
// log-in to AppsFlyer.
bool TavroChannel() { return Channel() == 10 || Channel() == 11; }

// Null without a SaveManager, so callers check it first. Writes through the pointer change the
// live settings and are followed by SaveSetting.
SettingSave* Saved() { return SaveManager::Instance ? &SaveManager::Instance->m_setting : nullptr; }

void SaveSetting() {
    if (SaveManager::Instance) SaveManager::Instance->Save();
}

// Fixes the stage to LoginAccount. The player-load steps at the end call LoginManager::Funnel
// themselves because they belong to another stage.
void Funnel(float step, std::string_view text) { LoginManager::Funnel(LoadingStage::LoginAccount, step, text); }

void ShowDialog(std::string text) {
    if (UIManager::Instance) UIManager::Open<UIPanel::WinOneButton>({.message = std::move(text)});
}

// 16 random lower-case letters from the system's cryptographic source.
std::string RandomCheckString() {
    unsigned char bytes[16];
    // RAND_bytes returns 1 only on success. The empty text is the failure sign that
    // LoginLocalTavroAccount tests before it saves anything.
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    std::string text;
    // The remainder lies in 0 to 25, so the result stays within a to z: a byte of 29 gives 29 % 26
    // = 3, the letter d.
    for (unsigned char b : bytes) text.push_back(static_cast<char>('a' + b % 26));
    return text;
}

// A positive 63-bit id from the same source; 0 when it fails.
int64_t RandomGuestId() {
    uint64_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) return 0;
    // Clears the top bit so that the cast below cannot give a negative id: 0x8000000000000005
    // becomes 5.
    value &= 0x7fffffffffffffffULL;
    // 0 is reserved as the failure sign, so a drawn 0 is turned into 1.
    return value == 0 ? 1 : static_cast<int64_t>(value);
}

}  // namespace

// Checks the text field by field and touches neither the file nor any member, so the caller
// decides what a failure means. `plain` in the result tells the caller that the check string was
// stored unprotected and should be written again. keyStoreFault is reset on entry and set only
// when a protected string does not open and the key itself cannot be had.
base::Result<AccountSystem::ReadAccount> AccountSystem::ReadAccountText(const std::string& text, bool& keyStoreFault) {
    keyStoreFault = false;
    using Json = nlohmann::json;
    // With the third argument false the parser does not throw on bad text but returns a discarded
    // value, which the next line tests. Empty text ends up there too.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return base::Result<ReadAccount>::Fail("not a JSON object");
    auto id = json.find("UserId");
    // Signed and unsigned integers both pass; 12.0 and "12" do not. A number too large for 64 bits
    // is parsed as floating point and is refused here as well.
    if (id == json.end() || !id->is_number_integer())
        return base::Result<ReadAccount>::Fail("\"UserId\" is no integer");
    // The parser keeps non-negative integers as unsigned, so a value above INT64_MAX can get this
    // far. 9223372036854775808, one past the limit, would turn negative in the int64_t read below.
    if (id->is_number_unsigned() && id->get<uint64_t>() > uint64_t{INT64_MAX})
        return base::Result<ReadAccount>::Fail("\"UserId\" is out of range");
    auto check = json.find(kCheckStringField);
    if (check == json.end() || !check->is_string())
        return base::Result<ReadAccount>::Fail("\"CheckString\" is no text");
    ReadAccount parsed;
    parsed.account.userId = id->get<int64_t>();
    const std::string stored = check->get<std::string>();
    if (ProtectedText::IsProtected(stored)) {
        base::Result<std::string> open = ProtectedText::Unprotect(stored, kCheckStringField);
        if (!open) {
            // Asks for the key only after the opening has failed, to tell a key store that does
            // not answer from a text that does not fit the key. The caller leaves the file alone
            // in both cases; the difference is in what it logs.
            if (base::Result<std::vector<uint8_t>> key = KeyStore::StoredKey(); !key) {
                keyStoreFault = true;
                return base::Result<ReadAccount>::Fail("the key store fails: " + key.Error());
            }
            return base::Result<ReadAccount>::Fail("its check string does not open: " + open.Error());
        }
        parsed.account.checkString = std::move(open).Value();
    } else {
        parsed.account.checkString = stored;
        parsed.plain = true;
    }
    return parsed;
}

namespace {

void FillClientInfo(SprotoType::ClientInfo& info) {
    const engine::SystemInfo& device = engine::SystemInfo::Current();
    info.client_version(Setting::ClientVersion);
    info.data_version(Setting::DataVersion);
    info.device_model(device.deviceModel);
    info.os(device.operatingSystem);
    info.device_id(device.deviceUniqueIdentifier);
}

}  // namespace

// Counts the marks of the four outside sign-ins, so a purely local account is unbound, and so is
// everything while there is no SaveManager. Login resets the Tavro mark, which means a local
// log-in can turn this from true to false.
bool AccountSystem::IsBind() const {
    const SettingSave* s = Saved();
    return s && (s->LoginFB == 1 || s->LoginGP == 1 || s->LoginGC == 1 || s->LoginTavro == 1);
}

void AccountSystem::SyncTime() {
    if (!NetManager::Instance) return;
    SprotoType::SyncTime::request request;
    request.timestamp(GameTime::GameSystemTime());
    NetManager::Instance->Send(request);
}

// --- log-in stage ----------------------------------------------------------------------------------

void AccountSystem::LoginAccount(std::function<void(int32_t)> callback) {
    Funnel(0, "0");
    // Stays stored after the attempt ends, so a later attempt started from a sign-in choice still
    // reports to the same stage.
    m_login_callback = std::move(callback);
    // -1 fits none of the three cases, so without saved settings the channel decides.
    // ClearLoginInfo writes the same value to get the same effect.
    const int32_t saved = Saved() ? Saved()->AccountType : -1;
    switch (static_cast<AccountTypeEnum>(saved)) {
        case AccountTypeEnum::Facebook: LoginFacebook(); return;
        case AccountTypeEnum::GooglePlay: LoginGooglePlay(); return;
        case AccountTypeEnum::GameCenter: LoginGameCenter(); return;
        default: break;
    }
    const int32_t channel = Channel();
    if (channel >= 4 && channel <= 7) {
        if (SaveManager* save = SaveManager::Instance) {
            SettingDevice& device = save->m_device;
            // A pending switch names the account to enter, so the SDK's own sign-in is skipped and
            // the stored id and token go straight to the server.
            if (device.AccountSwitch == 1)
                LoginKelpraAccount({device.SwitchUid, device.SwitchName, device.SwitchToken});
            else
                LoginKelpra();
            // The switch holds for one start only. It is cleared and saved after its values have
            // been used; left in place, it would send the same stored token at each later start.
            device.AccountSwitch = 0;
            device.SwitchUid.clear();
            device.SwitchToken.clear();
            device.SwitchName.clear();
            save->SaveDevice();
        } else {
            LoginKelpra();
        }
        return;
    }
    if (channel == 8 || channel == 9) {
        // Returns without a result: the attempt stays open until a choice in the view leads to a
        // log-in.
        if (m_login_view) m_login_view->ShowJapanChoices();
        return;
    }
    if (channel == 10 || channel == 11) {
        if (AppsFlyerHandle::Instance) AppsFlyerHandle::Instance->CS_GetDeviceAfDic();
        // Here -1 is the normal way on, not a refusal by the server. EndLogin passes it to the
        // callback and then to LoginRefused, which for these channels starts the SDK's sign-in or
        // shows the choices.
        EndLogin(-1);
        return;
    }
    // An empty result has two meanings, told apart by m_account_file_fault: with a text there, an
    // account file exists but cannot be used; without one there is no account and a new one may be
    // made.
    if (std::optional<LocalAccount> account = LoadLocalAccountInfo()) {
        m_user_id = account->userId;
        m_check_string = std::move(account->checkString);
        Login();
    } else if (!m_account_file_fault.empty()) {
        EndLogin(-1);  // a new account would be written over the old one
    } else {
        CreateAccount();
    }
}

std::string AccountSystem::AccountFileName(int32_t serverId) {
    return SaveManager::PerServerFileName("AccountInfo", serverId);
}

// Tries the server's own file, then on server 100 the launcher's file, and parses the first that
// has text. It returns nothing both for "no account" and for "unusable file", so callers must look
// at m_account_file_fault before they create anything. It may also write: an account taken from
// the launcher or found unprotected is saved again on the way out.
std::optional<AccountSystem::LocalAccount> AccountSystem::LoadLocalAccountInfo() {
    // Cleared on each call, so a fault from an earlier attempt cannot block one that now finds the
    // file in order or absent.
    m_account_file_fault.clear();
    const int32_t server = accessors::ServerId();
    const std::string file = AccountFileName(server);
    // A file that is there but cannot be used as it stands is left alone, byte for byte, and the
    // log-in stops: taken for none, it would be written over by a new account.
    auto leaveAlone = [this](const std::string& why) {
        m_account_file_fault = why;
        base::LogError(why + "; the file is left as it is and the log-in stops");
        return std::nullopt;
    };
    // Gives three outcomes that must stay apart: an error (stop), an empty optional (no file, so
    // an account may be made) and the text.
    auto read = [](const std::string& name) -> base::Result<std::optional<std::string>> {
        base::Result<std::optional<std::string>> text = XFile::ReadPersisitentFile(name);
        // Only a file holds an account: anything else in its place (a folder) is none, and no
        // write replaces it either.
        engine::FileResult<std::string> path = engine::Paths::InFolder(engine::Folder::Persistent, name);
        // Passing an error code selects the overload of is_regular_file that does not throw.
        std::error_code ec;
        if (!text && path && !std::filesystem::is_regular_file(*path, ec)) {
            base::LogError(text.Error());
            return std::optional<std::string>();
        }
        return text;
    };
    std::string source = file;
    base::Result<std::optional<std::string>> own = read(file);
    if (!own) return leaveAlone("the account file cannot be read: " + own.Error());
    // A missing file becomes an empty text, so missing, empty and old-form files all take the same
    // way on to the launcher's file.
    std::string text = own->value_or(std::string());
    // A text of the old debug form is no account.
    if (text.find("{UserId=") != std::string::npos) text.clear();
    bool fromLauncher = false;
    if (text.empty()) {
        std::string launcher;
        // Only server 100 may take over the launcher's account. On other servers an empty own file
        // means no account at once.
        if (server == 100) {
            base::Result<std::optional<std::string>> launched = read(std::string(LauncherAccountFileName));
            if (!launched) return leaveAlone("the account file cannot be read: " + launched.Error());
            launcher = launched->value_or(std::string());
        }
        if (launcher.empty()) {
            base::LogInfo("accountInfo.data file not exist or empty");
            return std::nullopt;
        }
        text = std::move(launcher);
        // Used only to name the right file in the fault messages below; the save goes to the
        // server's own file whatever the source was.
        source = std::string(LauncherAccountFileName);
        fromLauncher = true;
    }
    bool keyStoreFault = false;
    base::Result<ReadAccount> parsed = ReadAccountText(text, keyStoreFault);
    if (!parsed) {
        if (keyStoreFault)
            return leaveAlone(source + ": the account's check string cannot be opened: " + parsed.Error());
        // A damaged file, or one sealed with another key, still belongs to an account: a new one
        // made in its place would lose that account for good, so the log-in stops as for a key
        // fault and the file stays for repair.
        return leaveAlone(source + " is not a sound account file (" + parsed.Error() + ")");
    }
    // The launcher's account becomes server 100's own; a check string found in the clear is
    // written again in the protected form.
    if (fromLauncher || parsed.Value().plain) SaveLocalAccountInfo(parsed.Value().account);
    // The account is returned whether or not the rewrite above succeeded, so a failed save does
    // not stop the log-in. Moving it out is fine here because the save has already finished with
    // it.
    return std::move(parsed).Value().account;
}

// Returns whether the file was written; callers go on with the account either way and use the
// result only for the funnel step. The check string is protected before the file is touched, so a
// failure there leaves the existing file as it was.
bool AccountSystem::SaveLocalAccountInfo(const LocalAccount& account) {
    const int32_t server = accessors::ServerId();
    const std::string file = AccountFileName(server);
    // Without the file the next start knows no account and makes another: say so plainly.
    auto unsaved = [&](const std::string& why) {
        base::LogError(file + ": the account file cannot be written (" + why +
                       "); the account stays logged in for this session only");
        return false;
    };
    base::Result<std::string> sealed = ProtectedText::Protect(account.checkString, kCheckStringField);
    if (!sealed) return unsaved("its check string cannot be protected: " + sealed.Error());
    // The ordered form writes the fields in the order they are set, UserId first, where the plain
    // json type would sort them by name.
    nlohmann::ordered_json json;
    json["UserId"] = account.userId;
    json[std::string(kCheckStringField)] = std::move(sealed).Value();
    base::Status written = XFile::CreatePersisitentFile(file, json.dump());
    if (!written) return unsaved(written.Error());
    return true;
}

void AccountSystem::CreateAccount() {
    Funnel(1.1f, "1.1f");
    // Marks one open request. SCCreateAccount accepts a reply only while this is set and clears it
    // at once, so a repeated reply cannot replace the account just saved.
    m_creating = true;
    SprotoType::CreateAccount::request request;
    request.channel_type(Channel());
    request.device_id(engine::SystemInfo::Current().deviceUniqueIdentifier);
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

void AccountSystem::SCCreateAccount(const SprotoType::CreateAccount::response& reply) {
    if (!m_creating) return;
    m_creating = false;
    Funnel(1.2f, "1.2f");
    const int64_t code = reply.errcode();
    // A code of 0 is not enough: without a uid and a check string there would be nothing to log in
    // with or to save.
    if (code != 0 || !reply.HasUid() || reply.check_string().empty()) {
        base::LogError("account creation refused: code " + std::to_string(code));
        // EndLogin takes 0 for success, so a reply with code 0 but missing fields is reported as
        // -1.
        EndLogin(code != 0 ? static_cast<int32_t>(code) : -1);
        return;
    }
    m_user_id = reply.uid();
    m_check_string = reply.check_string();
    // The step marks the file as written; the log-in goes on without it either way.
    if (SaveLocalAccountInfo({m_user_id, m_check_string})) Funnel(1.3f, "1.3f");
    OnNewAccount(std::to_string(m_user_id));
    m_new_account = true;
    Login();
}

// Sends whatever m_user_id and m_check_string hold, so both must be set first, from the file or
// from the creation reply.
void AccountSystem::Login() {
    Funnel(2.1f, "2.1f");
    if (SettingSave* s = Saved()) {
        s->LoginTavro = 0;
        SaveSetting();
    }
    SendLogin(AccountTypeEnum::Local, 0, std::to_string(m_user_id), m_check_string, false, false);
    Funnel(2.2f, "2.2f");
}

// Logs in as a guest whose id and check string are made on the device, with no creation request to
// the server. It uses the same account file as the local log-in, so a stored account is taken up
// again and only a missing one is made.
void AccountSystem::LoginLocalTavroAccount() {
    std::optional<LocalAccount> account = LoadLocalAccountInfo();
    // Must come before the creation below, which would otherwise take an unusable file for a
    // missing one.
    if (!account && !m_account_file_fault.empty()) {
        EndLogin(-1);  // a new guest would be written over the old one
        return;
    }
    if (!account) {
        Funnel(1.1f, "1.1f");
        LocalAccount made{RandomGuestId(), RandomCheckString()};
        Funnel(1.2f, "1.2f");
        // 0 and the empty text are the failure signs of the two random helpers. Stopping here
        // keeps a half-made account out of the file and away from the server.
        if (made.userId == 0 || made.checkString.empty()) {
            base::LogError("a guest account cannot be made: no random source");
            EndLogin(-1);
            return;
        }
        if (SaveLocalAccountInfo(made)) Funnel(1.3f, "1.3f");
        OnNewAccount(std::to_string(made.userId));
        m_new_account = true;
        if (SettingSave* s = Saved()) {
            s->LoginTavro = 0;
            SaveSetting();
        }
        account = std::move(made);
    }
    m_user_id = account->userId;
    m_check_string = std::move(account->checkString);
    Funnel(2.1f, "2.1f");
    // The last two arguments ask for the flow block and for the fixed guest country in place of
    // the SDK's.
    SendLogin(AccountTypeEnum::TavroGuest, kTavroChannelId, std::to_string(m_user_id), m_check_string, true, true);
    Funnel(2.2f, "2.2f");
}

void AccountSystem::LoginFacebook() {
    Funnel(3.1f, "3.1f");
    // The sign-in may answer long after this call, when the object may be gone. The callback
    // therefore holds a Ref and tests it before use, not a bare `this`; the other sign-in
    // callbacks below do the same.
    engine::Ref<AccountSystem> self(this);
    FBLogin([self](bool ok) {
        if (!self) return;
        Funnel(3.2f, "3.2f");
        if (ok)
            self->LoginFacebookAccount();
        else
            self->EndLogin(-1);
    });
}

// Runs once the sign-in has succeeded. The callback carries only a bool, so the id and token are
// read from the manager at this point.
void AccountSystem::LoginFacebookAccount() {
    Funnel(3.3f, "3.3f");
    SendLogin(AccountTypeEnum::Facebook, 0, FBUserId(), FBAccessToken(), true, false);
}

void AccountSystem::LoginGooglePlay() {
    Funnel(4.1f, "4.1f");
    engine::Ref<AccountSystem> self(this);
    GPLogin([self](bool ok) {
        if (!self) return;
        Funnel(4.2f, "4.2f");
        if (ok) {
            engine::Debug::Log("LoginGooglePlayAccount");
            self->LoginGooglePlayAccount();
        } else {
            engine::Debug::Log("loginFail");
            self->EndLogin(-1);
        }
    });
}

void AccountSystem::LoginGooglePlayAccount() {
    Funnel(4.3f, "4.3f");
    SendLogin(AccountTypeEnum::GooglePlay, 0, GPUserId(), GPUserToken(), true, false);
}

void AccountSystem::LoginGameCenter() {
    // Reports the same step numbers, 4.1 to 4.3, as Google Play. The two part at the account type,
    // which OnLogin puts into its own step.
    Funnel(4.1f, "4.1f");
    engine::Ref<AccountSystem> self(this);
    GCLogin([self](bool ok) {
        if (!self) return;
        Funnel(4.2f, "4.2f");
        if (ok) {
            engine::Debug::Log("LoginGameCenter");
            self->LoginGameCenterAccount();
        } else {
            engine::Debug::Log("loginFail");
            self->EndLogin(-1);
        }
    });
}

void AccountSystem::LoginGameCenterAccount() {
    Funnel(4.3f, "4.3f");
    SendLogin(AccountTypeEnum::GameCenter, kGameCenterChannelId, GCUserId(), GCUserToken(), true, false);
}

// Only starts the SDK's sign-in; the request to the server is sent by LoginKelpraAccount.
void AccountSystem::LoginKelpra() { ChannelAggregatorSdk::Login(); }

void AccountSystem::LoginKelpraAccount(const KelpraUserInfo& user) {
    SendLogin(AccountTypeEnum::Kelpra, ChannelAggregatorSdk::ChannelNumber, user.userId, user.token, false, false);
    // Shown as soon as the request is handed over, without waiting for the server's reply.
    ChannelAggregatorSdk::ShowToolBar();
}

void AccountSystem::LoginTavroAccount(const Tavro::TavroUserInfo& user) {
    SendLogin(AccountTypeEnum::Tavro, kTavroChannelId, user.uid, user.token, true, false);
}

void AccountSystem::LoginBrevikJPAccount(const brevik::BrevikUserInfo& user) {
    SendLogin(AccountTypeEnum::BrevikJP, 0, user.uid, user.Destoken, false, false);
}

// Builds the login request for all account types here. withFlow has an effect only on the Tavro
// channels, and guestCountry only inside that block, so callers may pass true on any channel. The
// reply is handled in OnLogin.
void AccountSystem::SendLogin(AccountTypeEnum type, int32_t channelId, std::string accountId, std::string token,
                              bool withFlow, bool guestCountry) {
    SprotoType::Login::request request;
    request.channel_type(Channel());
    request.account_type(static_cast<int32_t>(type));
    request.channel_id(channelId);
    request.lang(static_cast<int32_t>(Setting::Language));
    // Copied, not moved, because the id is still needed for m_account_id below; the token is not
    // kept, so it is moved.
    request.account_id(accountId);
    request.token(std::move(token));
    request.platform(static_cast<int32_t>(engine::SystemInfo::Current().platform));
    FillClientInfo(request.mutable_client_info());
    if (withFlow && TavroChannel()) {
        SprotoType::OstrelFlow& flow = request.mutable_tavroflow();
        const bool iphone = engine::SystemInfo::Current().platform == engine::RuntimePlatform::IPhonePlayer;
        flow.appId(iphone ? SdkSettings::IosAppId : SdkSettings::AndAppId);
        const std::string deviceId = Tavro::TavroSdk::GetInstance().GetDeviceID();
        flow.deviceId(deviceId);
        if (iphone) flow.adId(deviceId);
        // The country as the SDK gives it, hyphens kept: the server reads the region code whole.
        const std::string country = guestCountry ? std::string("US") : Tavro::TavroSdk::GetInstance().GetCountry();
        // Both fields take the same text: "US" for a guest, otherwise the SDK's country.
        flow.ustate(country);
        flow.area(country);
    }
    // Set before the send, so that OnLogin can fall back on the type when the reply names none.
    // The id stays for CSRefreshUserInfo.
    m_account_id = std::move(accountId);
    m_account_type = type;
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

void AccountSystem::OnLogin(const SprotoType::Login::response& reply) {
    Funnel(5, "5");
    // The server's time is the client's from now on, older or not.
    if (reply.HasTimestamp()) GameTime::SetGameSystemTime(static_cast<int32_t>(reply.timestamp()));
    // The clock has already been set by now, so a refused log-in adjusts it too.
    const int64_t code = reply.errcode();
    if (code != 0) {
        base::LogError("log-in refused: code " + std::to_string(code));
        if (code == -1) Funnel(7, "7");
        // The publisher's SDK hears of the refusal before the client handles it.
        if (m_account_type == AccountTypeEnum::BrevikJP) brevik::BrevikSdk::GetInstance().LoginFail();
        EndLogin(static_cast<int32_t>(code));
        return;
    }
    m_user_id = reply.uid();
    s_uid() = std::to_string(m_user_id);
    // The server's account type wins over the one that was sent, and everything below, the saved
    // settings included, uses it.
    if (reply.HasAccount_type()) m_account_type = static_cast<AccountTypeEnum>(reply.account_type());
    // A reply without the count resets it to 0, while one without a password leaves tokenChange as
    // it was.
    m_changeTokenCount = reply.HasChange_token_count() ? static_cast<int32_t>(reply.change_token_count()) : 0;
    if (reply.HasPassword()) tokenChange = reply.password();
    const int32_t type = static_cast<int32_t>(m_account_type);
    if (SettingSave* s = Saved()) {
        // Steers the next start: LoginAccount reads this value first, so an accepted Facebook
        // log-in goes straight to LoginFacebook next time.
        s->AccountType = type;
        // Marks are only set here, never cleared, so an account can carry several at once.
        if (m_account_type == AccountTypeEnum::Facebook) s->LoginFB = 1;
        if (m_account_type == AccountTypeEnum::GooglePlay) s->LoginGP = 1;
        if (m_account_type == AccountTypeEnum::GameCenter) s->LoginGC = 1;
        SaveSetting();
    }
    // Folds the account type into the step's decimal: type 3 gives 6.0 + 0.3 = 6.3.
    const float step = 6.0f + static_cast<float>(type) / 10.0f;
    Funnel(step, LoginManager::StepText(step));
    const int32_t channel = Channel();
    const bool japan = channel == 8 || channel == 9;
    // The event goes out only when the account type belongs to the running channel. It reads
    // s_uid(), which has to be set by then.
    if ((m_account_type == AccountTypeEnum::BrevikJP && japan) ||
        ((m_account_type == AccountTypeEnum::Tavro || m_account_type == AccountTypeEnum::TavroGuest) && TavroChannel()))
        AddAppsflyEvent("af_login", {{"uid", s_uid()}});
    // Taken before EndLogin, because the callback run there may start another log-in and change
    // m_account_type.
    const bool publisher = m_account_type == AccountTypeEnum::BrevikJP;
    // On success the client's callback runs before the publisher SDKs are told, the reverse of the
    // order on refusal above.
    EndLogin(0);
    if (m_account_type == AccountTypeEnum::Tavro) Tavro::TavroSdk::GetInstance().LoginSuccess(TavroStoredAccount().uid);
    if (publisher) {
        brevik::BrevikSdk::GetInstance().LoginSuccess();
        brevik::BrevikSdk::GetInstance().SendLoginForm();
    }
}

// Ends every attempt that has a result. The callback hears the code first; only then does a
// non-zero code go on to LoginRefused, which offers the player another way in.
void AccountSystem::EndLogin(int32_t code) {
    if (m_login_callback) {
        // A copy: the callback may start the log-in again, which replaces it.
        std::function<void(int32_t)> callback = m_login_callback;
        callback(code);
    }
    if (code != 0) LoginRefused(code);
}

// Depends on the channel: 10 and 11 lead to the Tavro sign-in or its choices, 1 and 3 show a
// dialog whose button starts the LoginAccount stage again, and the others do nothing more here,
// the callback having been told already.
void AccountSystem::LoginRefused(int32_t code) {
    const int32_t channel = Channel();
    if (channel == 10 || channel == 11) {
        const SettingSave* s = Saved();
        // The mark is set by a successful Tavro bind. With it the SDK's sign-in opens directly;
        // without it the player is asked first.
        if (s && s->LoginTavro == 1)
            Tavro::TavroSdk::GetInstance().Login();
        else if (m_login_view)
            m_login_view->ShowTavroChoices();
        return;
    }
    if (channel == 1 || channel == 3) {
        if (UIManager::Instance)
            UIManager::Open<UIPanel::WinOneButton>(
                {.message = "The log-in failed (code " + std::to_string(code) + "). Try again.",
                 .ok = [] { LoadingStageMachine::Next(LoadingStage::LoginAccount); }});
    }
}

// --- binding ---------------------------------------------------------------------------------------

void AccountSystem::SendBind(AccountTypeEnum type, std::string accountId, std::string token) {
    SprotoType::Bind::request request;
    request.channel_type(Channel());
    request.account_type(static_cast<int32_t>(type));
    request.account_id(accountId);
    request.token(std::move(token));
    // Replaces the id and type of the log-in as soon as the request is made, so the
    // CSRefreshUserInfo that follows a successful bind sends the newly bound account.
    m_account_id = std::move(accountId);
    m_account_type = type;
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

// The callback gets 0 when the server has bound the account, 1 when the Facebook sign-in itself
// failed, and the server's own code when it refused.
void AccountSystem::BindFaceBook(std::function<void(int32_t)> callback) {
    m_bind_callback = std::move(callback);
    engine::Ref<AccountSystem> self(this);
    FBLogin([self](bool ok) {
        if (!self) return;
        if (ok)
            self->BindFacebookAccount();
        else if (self->m_bind_callback)
            self->m_bind_callback(1);
    });
}

void AccountSystem::BindFacebookAccount() { SendBind(AccountTypeEnum::Facebook, FBUserId(), FBAccessToken()); }

// After a successful sign-in the player learns the outcome from the dialogs SCBind shows, not
// through a number as with Facebook.
void AccountSystem::BindGooglePlay(std::function<void(int32_t)> callback) {
    m_bind_callback = std::move(callback);
    engine::Ref<AccountSystem> self(this);
    GPLogin([self](bool ok) {
        if (!self) return;
        if (ok)
            self->BindGooglePlayAccount();
        else
            engine::Debug::Log("google登录失败");
    });
}

void AccountSystem::BindGooglePlayAccount() { SendBind(AccountTypeEnum::GooglePlay, GPUserId(), GPUserToken()); }

void AccountSystem::BindGameCenter(std::function<void(int32_t)> callback) {
    m_bind_callback = std::move(callback);
    engine::Ref<AccountSystem> self(this);
    GCLogin([self](bool ok) {
        if (!self) return;
        if (ok)
            self->BindGameCenterAccount();
        else
            engine::Debug::Log("GameCenter登录失败");
    });
}

void AccountSystem::BindGameCenterAccount() { SendBind(AccountTypeEnum::GameCenter, GCUserId(), GCUserToken()); }

// Starts no sign-in of its own: it sends the account the SDK's event handler already holds.
void AccountSystem::BindTavroAccount() {
    const Tavro::TavroUserInfo user = TavroStoredAccount();
    SendBind(AccountTypeEnum::Tavro, user.uid, user.token);
}

// Branches on the account type named in the reply, not on m_account_type. Success sets the
// sign-in's mark and refreshes the user info; refusal clears the mark and, for the codes that have
// one, shows a tip.
void AccountSystem::SCBind(const SprotoType::Bind::response& reply) {
    const int64_t code = reply.errcode();
    const AccountTypeEnum type = static_cast<AccountTypeEnum>(reply.account_type());
    SettingSave* s = Saved();
    // Makes the bound sign-in the one used at the next start, but only if the saved type is 0 or
    // 6. A start that already goes through Facebook stays so when Google Play is bound as well. It
    // changes the settings in memory, so it has to run before SaveSetting.
    auto promote = [s, bound = type] {
        const AccountTypeEnum type = bound;
        if (s && (s->AccountType == 0 || s->AccountType == 6)) s->AccountType = static_cast<int32_t>(type);
    };
    if (code == 0) {
        switch (type) {
            case AccountTypeEnum::Facebook:
                if (m_bind_callback) m_bind_callback(0);
                promote();
                if (s) s->LoginFB = 1;
                SaveSetting();
                // Only a Facebook bind reloads the friends.
                LoadFriends();
                AddBindTaskPoint();
                CSRefreshUserInfo();
                break;
            case AccountTypeEnum::GooglePlay:
                ShowDialog(Corvane::UILocalize::Get("Bind_Tip_1"));
                promote();
                if (s) s->LoginGP = 1;
                SaveSetting();
                AddBindTaskPoint();
                CSRefreshUserInfo();
                break;
            case AccountTypeEnum::GameCenter:
                ShowDialog(Corvane::UILocalize::Get("Bind_Tip_1"));
                promote();
                if (s) s->LoginGC = 1;
                SaveSetting();
                CSRefreshUserInfo();
                break;
            case AccountTypeEnum::Tavro:
                promote();
                if (s) s->LoginTavro = 1;
                SaveSetting();
                ShowDialog(Corvane::UILocalize::Get("Bind_TavroTip_0"));
                CSRefreshUserInfo();
                break;
            default: break;
        }
    } else {
        base::LogError("binding refused: account type " + std::to_string(static_cast<int32_t>(type)) + ", code " +
                       std::to_string(code));
        const char* tip = nullptr;
        switch (type) {
            case AccountTypeEnum::Facebook:
                if (s) s->LoginFB = 0;
                SaveSetting();
                // Ends the sign-in made for this bind, so the refused account does not stay signed
                // in on the device.
                FBLogout();
                if (m_bind_callback) m_bind_callback(static_cast<int32_t>(code));
                break;
            case AccountTypeEnum::GooglePlay:
            case AccountTypeEnum::GameCenter: {
                // The conditional picks the field itself, not its value, so the 0 is written to
                // LoginGP or LoginGC according to the type.
                if (s) (type == AccountTypeEnum::GooglePlay ? s->LoginGP : s->LoginGC) = 0;
                SaveSetting();
                if (type == AccountTypeEnum::GooglePlay) GPLogout();
                static const char* const kTips[] = {"Bind_Tip_6", "Bind_Tip_3", "Bind_Tip_7", "Bind_Tip_8"};
                // Maps -1 to -4 onto indexes 0 to 3: code -3 gives 3 - 1 = 2, Bind_Tip_7. The
                // range test keeps the index inside the table; other codes leave `tip` null and
                // are only logged.
                if (code >= -4 && code <= -1) tip = kTips[-code - 1];
                break;
            }
            case AccountTypeEnum::Tavro: {
                if (s) s->LoginTavro = 0;
                SaveSetting();
                static const char* const kTips[] = {"Bind_TavroTip_1", "Bind_TavroTip_2", "Bind_TavroTip_3",
                                                    "Bind_TavroTip_4"};
                // The same mapping as above with its own texts: code -2 gives index 1,
                // Bind_TavroTip_2.
                if (code >= -4 && code <= -1) tip = kTips[-code - 1];
                break;
            }
            default: break;
        }
        if (tip) ShowDialog(Corvane::UILocalize::Get(tip));
    }
    // Runs after success, refusal and unknown types alike, because the marks may have changed in
    // either direction.
    RefreshBindButton();
}

void AccountSystem::RefreshBindButton() {
    if (m_bind_view) m_bind_view->RefreshBindButton();
}

// Forgets the outside sign-ins so that the next LoginAccount chooses by channel again. The account
// file is not touched, so a local account is found again afterwards. Facebook and Google Play are
// signed out only when their mark was set.
void AccountSystem::ClearLoginInfo() {
    SettingSave* s = Saved();
    if (!s) return;
    s->AccountType = -1;
    if (s->LoginFB == 1) {
        s->LoginFB = 0;
        FBLogout();
    }
    if (s->LoginGP == 1) {
        s->LoginGP = 0;
        GPLogout();
    }
    if (s->LoginGC == 1) s->LoginGC = 0;
    s->LoginTavro = 0;
    SaveSetting();
}

// Sends the id from the latest SendLogin or SendBind, with the type as it stands after any
// correction by the login reply.
void AccountSystem::CSRefreshUserInfo() {
    if (!NetManager::Instance) return;
    SprotoType::RefreshUserInfo::request request;
    request.account_type(static_cast<int32_t>(m_account_type));
    request.account_id(m_account_id);
    NetManager::Instance->Send(request);
}

void AccountSystem::CS_BrevikChangePwd(const std::string& pwd) {
    if (!NetManager::Instance) return;
    SprotoType::ChangePassword::request request;
    request.password(pwd);
    NetManager::Instance->Send(request);
}

// --- player load -----------------------------------------------------------------------------------

void AccountSystem::LoadPlay(std::function<void()> callback) {
    // The stage's own first step (0) is the stage machine's; the request and the end are ours.
    m_load_callback = std::move(callback);
    // The callback is stored before this call, so it is in place even if the load finishes inside
    // LoadPlayer.
    if (PlayerSystem::Instance) {
        PlayerSystem::Instance->LoadPlayer();
        LoginManager::Funnel(LoadingStage::LoadPlayer, 1, "1");
    } else {
        base::LogError("player load: no player manager");
    }
}

// Runs at the end of each player load. The flag and the funnel step are set each time; the rest
// happens only while a callback from LoadPlay is waiting.
void AccountSystem::OnLoadFinish() {
    m_login_finished = true;
    LoginManager::Funnel(LoadingStage::LoadPlayer, 2, "2");
    if (!m_load_callback) return;
    // Taken once: a later load of the player does not move the start-up machine again.
    std::function<void()> callback = std::move(m_load_callback);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly for the test
    // above to work next time. Doing it before the call also lets the callback store a new one
    // through LoadPlay without losing it.
    m_load_callback = nullptr;
    callback();
    // Sent after the callback, so the start-up machine has moved on before these requests go out.
    CSRefreshUserInfo();
    if (PlayerSystem::Instance) PlayerSystem::Instance->CS_GetBindFriendInfo();
}
