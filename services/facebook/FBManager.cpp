/*
 * Runs the client's social network session: log-in, profile name and picture, shares and
 * invitations. Login reuses a token that has not expired or opens the interactive log-in; both
 * ways fill m_user_id and m_access_token, run the caller's callback and then request the profile.
 * Most requests pass through Answer, which drops a reply once the manager is gone. Callbacks wait
 * in member slots, one per kind of action, so a newer request of that kind replaces the callback
 * of an older one still pending. Sharing has a log-in path of its own, which reports the user id
 * to the server.
 */
#include "services/FBManager.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "core/ChannelType.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/LifeToken.h"
#include "net/NetManager.h"
#include "player/PlayerSystemParts.h"
#include "protocol/meta/sdk.h"
#include "pvp/FriendSystem.h"
#include "services/facebook/FacebookSdk.h"
#include "services/sdk/SdkService.h"

namespace {

const std::vector<std::string> kReadPermissions = {"public_profile", "email"};

std::string TimeText(engine::DeviceClock::TimePoint when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // The text takes 19 characters and its terminator, well inside the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// "[-]d.hh:mm:ss", the days only when there are some.
std::string SpanText(engine::DeviceClock::TimePoint::duration span) {
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    std::string text = seconds < 0 ? "-" : "";
    // The sign is already in the text, so the rest works on a positive count and the remainders
    // below cannot turn negative.
    if (seconds < 0) seconds = -seconds;
    const long long days = seconds / 86400;
    char clock[16];
    // Each field is cut to its own range: 93784 seconds give 1 day and "02:03:04", so
    // "1.02:03:04"; -90 seconds give "-00:01:30".
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    if (days > 0) text += std::to_string(days) + ".";
    return text + clock;
}

bool Answered(const facebook::Result& result) {
    // An empty reply counts as no answer even without an error, because the callers read their
    // fields from RawResult.
    return result.Error.empty() && !result.Cancelled && !result.RawResult.empty();
}

// The text member of the raw reply, "" when the reply is no object or has no such text.
std::string TextMember(const std::string& raw, const char* name) {
    const nlohmann::json doc = nlohmann::json::parse(raw, nullptr, false);
    if (!doc.is_object()) return {};
    auto it = doc.find(name);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A result as the profile reply's log line gives it.
std::string ResultText(const facebook::Result& result) {
    return "error: " + result.Error + ", cancelled: " + (result.Cancelled ? "True" : "False") +
           ", raw: " + result.RawResult;
}

}  // namespace

facebook::FacebookSdk& FBManager::Sdk() { return SdkService<facebook::FacebookSdk>::Get(); }

template <class Member>
std::function<void(const facebook::Result*)> FBManager::Answer(Member member) {
    // The closure holds a Ref instead of a bare this: the SDK may answer after the component is
    // destroyed, and Get() then yields null and the reply is dropped.
    return [self = engine::Ref<FBManager>(this), member](const facebook::Result* result) {
        if (FBManager* live = self.Get()) (live->*member)(result);
    };
}

void FBManager::Awake() {
    ManagerComponent<FBManager>::Awake();
    mInstance = this;
    // On these two channels the SDK is not initialised from here.
    if (Setting::ChannelType != ChannelType::Kelpra_Android && Setting::ChannelType != ChannelType::Kelpra_Ios) Init();
}

void FBManager::OnDestroy() {
    // Awake lets the newest instance take over the pointer, so an older one destroyed afterwards
    // must not clear it.
    if (mInstance == this) mInstance = nullptr;
    ManagerComponent<FBManager>::OnDestroy();
}

void FBManager::Init() {
    Sdk().Init(
        [self = engine::Ref<FBManager>(this)] {
            if (FBManager* live = self.Get()) live->OnInitComplete();
        },
        [](bool) {});
}

void FBManager::OnInitComplete() {
    if (!Sdk().IsLoggedIn()) return;
    const auto token = Sdk().CurrentAccessToken();
    if (!token) return;
    engine::Debug::Log(TimeText(token->ExpirationTime) + " ? " + TimeText(engine::DeviceClock::Now()));
}

bool FBManager::IsLogin() { return Sdk().IsLoggedIn(); }

void FBManager::LogTokenTimes() {
    const auto token = Sdk().CurrentAccessToken();
    const auto now = engine::DeviceClock::Now();
    // Without a token the expiry is the clock's epoch, which makes the logged span a large
    // negative one.
    const auto expiry = token ? token->ExpirationTime : engine::DeviceClock::TimePoint{};
    engine::Debug::Log(TimeText(expiry));
    engine::Debug::Log(TimeText(now));
    engine::Debug::Log(SpanText(expiry - now));
}

void FBManager::Login(std::function<void(bool)> login_finish) {
    on_login_finish = std::move(login_finish);
    if (Sdk().IsLoggedIn()) {
        LogTokenTimes();
        const auto token = Sdk().CurrentAccessToken();
        // Being signed in is not enough: a missing token, or one expiring at or before the present
        // moment, falls through to the interactive log-in. The device clock is used because the
        // expiry is a real-world time.
        if (token && token->ExpirationTime > engine::DeviceClock::Now()) {
            engine::Debug::Log("facebook already logged in");
            // Set before the callback runs, so that the callback can already use the id and token.
            m_user_id = token->UserId;
            m_access_token = token->TokenString;
            if (on_login_finish) on_login_finish(true);
            RequestProfile();
            return;
        }
    }
    Sdk().LogInWithReadPermissions(kReadPermissions, Answer(&FBManager::LoginResult));
}

void FBManager::LoginResult(const facebook::Result* result) {
    if (!result) return;
    if (!Answered(*result)) {
        // Errors, cancellations and empty replies all reach the caller as false, and the stored id
        // and token keep their earlier values.
        if (on_login_finish) on_login_finish(false);
        return;
    }
    m_access_token = TextMember(result->RawResult, "access_token");
    m_user_id = TextMember(result->RawResult, "user_id");
    if (on_login_finish) on_login_finish(true);
    RequestProfile();
}

void FBManager::RequestProfile() {
    Sdk().API("/me", Answer(&FBManager::MeCallBack));
    Sdk().API("/me/picture", Answer(&FBManager::MePictureCallBack));
}

void FBManager::MeCallBack(const facebook::Result* result) {
    if (!result) return;
    engine::Debug::Log(ResultText(*result));
    // A failed reply is logged but leaves the earlier name in place.
    if (Answered(*result)) m_me_name = TextMember(result->RawResult, "name");
}

void FBManager::MePictureCallBack(const facebook::Result* result) {
    // Answered is not used here, as a picture reply is judged by its Texture and may have no text.
    if (!result || !result->Error.empty() || !result->Texture) return;
    m_me_pic = result->Texture;
    // Taken first: a listener may add the next picture's listener.
    auto listeners = std::move(on_profile_pic_load);
    // A moved-from container has no guaranteed content, so it is emptied explicitly before
    // listeners can add to it. Each listener thus hears of one picture only.
    on_profile_pic_load.clear();
    for (auto& listener : listeners)
        if (listener) listener(m_me_pic);
}

void FBManager::OnPlayerLoad() {
    SaveManager* save = SaveManager::Instance;
    if (!save) return;
    if (save->m_setting.LoginFB == 1) {
        if (!m_player_load_login) {
            // Built once and reused on later player loads. It captures nothing and looks the
            // systems up when the answer arrives. A failed log-in stores LoginFB as 0, so the next
            // player load does not try again.
            m_player_load_login = [](bool signedIn) {
                if (signedIn) {
                    if (FriendSystem::Instance) FriendSystem::Instance->LoadFriends();
                } else if (SaveManager* saves = SaveManager::Instance) {
                    saves->m_setting.LoginFB = 0;
                    saves->Save();
                }
            };
        }
        Login(m_player_load_login);
    } else if (save->m_setting.AccountType == 1) {
        if (FriendSystem::Instance) FriendSystem::Instance->LoadFriends();
    }
}

void FBManager::Logout() { Sdk().LogOut(); }

void FBManager::ShareFbLogin() {
    if (Sdk().IsLoggedIn()) {
        LogTokenTimes();
        return;
    }
    playersystem::TipsRed("UI_FackBook_Open");
    // The answer goes to ShareLoginResult, so on_login_finish is not run and no profile is
    // requested.
    Sdk().LogInWithReadPermissions(kReadPermissions, Answer(&FBManager::ShareLoginResult));
}

void FBManager::ShareLoginResult(const facebook::Result* result) {
    engine::Debug::Log("ShareLoginSuccess");
    if (!result) return;
    if (!result->Error.empty()) {
        engine::Debug::Log("登录出错" + result->Error);
        return;
    }
    if (result->Cancelled) {
        engine::Debug::Log("取消登录" + result->RawResult);
        return;
    }
    if (result->RawResult.empty()) return;
    m_access_token = TextMember(result->RawResult, "access_token");
    m_user_id = TextMember(result->RawResult, "user_id");
    if (NetManager::Instance) {
        SprotoType::UploadFacebookUid::request request;
        // The server is told the id only after a log-in without error or cancellation and with a
        // reply text.
        request.uid(m_user_id);
        NetManager::Instance->Send(request);
    }
}

namespace {

// A share went through only when its answer carries no error and was not cancelled: an answer
// with an error would otherwise be reported to the server as a share and earn its reward.
bool Shared(const facebook::Result* result) { return result && result->Error.empty() && !result->Cancelled; }

void RunOnce(std::function<void(bool)>& slot, bool shared) {
    if (!slot) return;
    // The slot is emptied before the call, so a callback that starts another share can store a new
    // one there without losing it, and a second answer finds nothing to run.
    auto action = std::move(slot);
    slot = nullptr;
    action(shared);
}

}  // namespace

void FBManager::Share(const std::string& title, const std::string& content, const std::string& link,
                      const std::string& picture, std::function<void(bool)> done) {
    if (!Sdk().IsLoggedIn()) {
        ShareFbLogin();
        return;
    }
    mActionShare = std::move(done);
    engine::Debug::Log("Share : " + title + " _ " + content + " _ " + link + " _ " + picture);
    // The fields go by position: the title becomes linkName and the content linkDescription, while
    // toId, linkCaption and mediaSource stay empty.
    Sdk().FeedShare({"", link, title, "", content, picture, ""}, Answer(&FBManager::ShareResult));
}

void FBManager::ShareResult(const facebook::Result* result) { RunOnce(mActionShare, Shared(result)); }

void FBManager::Link(const std::string& link, std::function<void(bool)> done) {
    mActionLink = std::move(done);
    Sdk().ShareLink({link, "", "", ""}, Answer(&FBManager::LinkResult));
}

void FBManager::LinkImage(const std::string& link, const std::string& title, const std::string& content,
                          const std::string& image, std::function<void(bool)> done) {
    engine::Debug::Log("link:" + link + "image:" + image);
    // The slot is shared with Link, so whichever of the two starts later owns the callback.
    mActionLink = std::move(done);
    Sdk().ShareLink({link, title, content, image}, Answer(&FBManager::LinkImageResult));
}

void FBManager::LinkResult(const facebook::Result* result) { RunOnce(mActionLink, Shared(result)); }

void FBManager::LinkImageResult(const facebook::Result* result) {
    engine::Debug::Log(std::string("&&&&&&&&&&&") + (result && result->Cancelled ? "True" : "False"));
    // A null result logs "False" above, yet Shared still turns it into false for the callback.
    LinkResult(result);
}

void FBManager::Invite(std::function<void(const facebook::Result*)> done) {
    // The callback travels inside the handler instead of a member slot, so overlapping invitations
    // keep their own. No Ref is needed, as the handler touches no member, and done receives the
    // result as it came, null or failed included.
    auto handler = [done = std::move(done)](const facebook::Result* result) {
        engine::Debug::Log(result ? result->RawResult : std::string());
        if (done) done(result);
    };
    if (!Sdk().IsLoggedIn()) {
        ShareFbLogin();
        return;
    }
    facebook::AppRequest request;
    request.message = Corvane::UILocalize::Get("UI_InvitationFB");
    request.filters = {"app_non_users"};
    request.maxRecipients = 10;
    request.title = Corvane::UILocalize::Get("UI_InvitationFB_Info");
    Sdk().AppRequest(std::move(request), std::move(handler));
}
