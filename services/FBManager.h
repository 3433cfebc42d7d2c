#pragma once
// The social network bridge over its SDK (services/facebook/FacebookSdk.h): the log-in that the
// account manager asks for, the profile (user id, token, name and picture), the log-in again
// after each player load, the shares and the invitations. Without the SDK (the recording default) nobody is signed in
// and a log-in answers false at the next frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ManagerComponent.h"
#include "engine/Asset.h"
#include "engine/Coroutine.h"

namespace facebook {
struct Result;
class FacebookSdk;
struct FBFriendsCallBack;
}  // namespace facebook

class FBManager : public ManagerComponent<FBManager> {
public:
    static inline FBManager* mInstance = nullptr;
    static FBManager* Ins() { return mInstance; }

    // Of the last successful log-in; nothing clears them, a log-out neither.
    std::string m_user_id;
    std::string m_access_token;
    // Of the last "/me" and "/me/picture" replies.
    std::string m_me_name;
    std::shared_ptr<engine::Texture2D> m_me_pic;
    // The log-in in progress: each Login replaces it, so an earlier log-in's answer reaches the
    // later caller.
    std::function<void(bool)> on_login_finish;
    // One-shot listeners of the next profile picture.
    std::vector<std::function<void(const std::shared_ptr<engine::Texture2D>&)>> on_profile_pic_load;

    // Initialises the SDK once with OnInitComplete (done at creation on every channel but 4 and 6).
    void Init();
    void OnInitComplete();
    bool IsLogin();
    // A token whose expiry is strictly later than the device's clock signs in at once (true
    // before the profile is asked for); otherwise the SDK's log-in dialog answers.
    void Login(std::function<void(bool)> login_finish);
    void LoginResult(const facebook::Result* result);
    void MeCallBack(const facebook::Result* result);
    void MePictureCallBack(const facebook::Result* result);
    // After the player load: signs in again when the saved settings say the last log-in was
    // accepted (a failure clears that), or loads the friends of a Facebook account at once.
    void OnPlayerLoad();
    void Logout();
    // The log-in a share asks for when nobody is signed in: a red tip and the dialog; its success
    // only reports the user id to the server (the share is not resumed).
    void ShareFbLogin();
    void ShareLoginResult(const facebook::Result* result);

    // The feed share; nobody signed in: the share log-in, and `done` is dropped. `done` gets true
    // only for an answer with no error that was not cancelled; one pending share at a time (a
    // second replaces the first's callback).
    void Share(const std::string& title, const std::string& content, const std::string& link,
               const std::string& picture, std::function<void(bool)> done);
    // The share-link dialog, bare or with a picture (signed in or not); the two share one slot.
    void Link(const std::string& link, std::function<void(bool)> done);
    void LinkImage(const std::string& link, const std::string& title, const std::string& content,
                   const std::string& image, std::function<void(bool)> done);
    // Invites friends who do not play yet (at most 10); `done` gets the request's whole answer,
    // cancelled or failed ones too. Nobody signed in: the share log-in, and `done` is dropped.
    void Invite(std::function<void(const facebook::Result*)> done);

    // The friend list, 20 a page, each page's friends into FriendSystem's m_friends with their
    // pictures, then the next page; `on_load` runs after the last page (a failed, cancelled or
    // empty reply, or a next page that cannot be fetched, ends the list without it).
    void LoadFriends(std::function<void()> on_load);
    void FriendsCallback(const facebook::Result* result);
    void LoadFriends(const facebook::FBFriendsCallBack& page);
    // At the end of this frame, the friend's picture is fetched and handed to the friend's model
    // (none for an empty address; a friend gone from the list by then is skipped).
    engine::Coroutine TakeTexture(std::string id, std::string url);
    // The friend list is complete; kept after it ran, until the next LoadFriends.
    std::function<void()> on_friends_load;

    std::function<void(bool)> mActionShare;
    std::function<void(bool)> mActionLink;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static facebook::FacebookSdk& Sdk();
    // The three lines of a signed-in user's token: its expiry, now, and the time left.
    void LogTokenTimes();
    void RequestProfile();
    void ShareResult(const facebook::Result* result);
    void LinkResult(const facebook::Result* result);
    void LinkImageResult(const facebook::Result* result);
    // Calls the member on this manager while it lives.
    template <class Member>
    std::function<void(const facebook::Result*)> Answer(Member member);

    std::function<void(bool)> m_player_load_login;
};
