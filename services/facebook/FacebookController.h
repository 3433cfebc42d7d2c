#pragma once
// The developer test panel's small wrapper of the social network SDK: initialise, log in (the
// user id handed back), log out and one page of friends. A plain object, apart from FBManager;
// neither calls the other.
#include <functional>
#include <memory>
#include <string>

#include "services/facebook/FriendPages.h"

namespace facebook {
struct Result;
}

class FacebookController {
public:
    using LoginDelegate = std::function<void(const std::string&)>;
    using fbFriendDelegate = std::function<void(const facebook::FBFriendsCallBack&)>;
    using FBFriendsCallBack = facebook::FBFriendsCallBack;

    FacebookController();

    void init();
    // Each call replaces the callback: an earlier log-in's answer reaches the later caller.
    void login(LoginDelegate cb);
    void logout();
    bool isLoggedIn();
    // The first page only (at most 20); its next link is never followed.
    void loadFriends(fbFriendDelegate cb);
    // One log line per friend of the page, or "LoadFriends None" without a list.
    void LoadFriends(const FBFriendsCallBack& cb);

    void HandleResult(const facebook::Result* result);
    void FriendsCallback(const facebook::Result* result);

    LoginDelegate loginCallBack;
    fbFriendDelegate fbFriendCallBack;

private:
    // Answers reach this object while it lives.
    std::shared_ptr<FacebookController*> m_self;
};
