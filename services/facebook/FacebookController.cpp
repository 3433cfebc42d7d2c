/*
 * Passes the panel's requests to the SDK and hands each usable answer to the callback stored by
 * login or loadFriends. Failed or cancelled answers end in the handlers without reaching a
 * callback. All answers go through To, which ties them to the life of the controller.
 */
#include "services/facebook/FacebookController.h"

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "services/facebook/FacebookSdk.h"
#include "services/sdk/SdkService.h"

namespace {

facebook::FacebookSdk& Sdk() { return SdkService<facebook::FacebookSdk>::Get(); }

template <class Member>
facebook::ResultHandler To(const std::shared_ptr<FacebookController*>& self, Member member) {
    // m_self owns a small cell holding the controller's address. Destroying the controller frees
    // the cell, lock() then yields null and a late answer is dropped.
    return [weak = std::weak_ptr<FacebookController*>(self), member](const facebook::Result* result) {
        if (auto live = weak.lock()) ((*live)->*member)(result);
    };
}

}  // namespace

FacebookController::FacebookController() : m_self(std::make_shared<FacebookController*>(this)) {}

void FacebookController::init() {
    Sdk().Init([] {}, [](bool) {});
}

void FacebookController::login(LoginDelegate cb) {
    loginCallBack = std::move(cb);
    Sdk().LogInWithReadPermissions({"public_profile", "email"}, To(m_self, &FacebookController::HandleResult));
}

void FacebookController::logout() { Sdk().LogOut(); }

bool FacebookController::isLoggedIn() { return Sdk().IsLoggedIn(); }

void FacebookController::loadFriends(fbFriendDelegate cb) {
    fbFriendCallBack = std::move(cb);
    Sdk().API("/me/friends?limit=20&fields=id,name,picture", To(m_self, &FacebookController::FriendsCallback));
}

void FacebookController::HandleResult(const facebook::Result* result) {
    if (!result || !result->Error.empty() || result->Cancelled) return;
    std::string userId;
    if (!result->RawResult.empty()) {
        const nlohmann::json doc = nlohmann::json::parse(result->RawResult, nullptr, false);
        if (doc.is_object()) {
            auto it = doc.find("user_id");
            // Only a text is accepted: {"user_id":"42"} hands on "42", while the number 42 or a
            // missing member hands on an empty id.
            if (it != doc.end() && it->is_string()) userId = it->get<std::string>();
        }
    }
    if (loginCallBack) loginCallBack(userId);
}

void FacebookController::FriendsCallback(const facebook::Result* result) {
    if (!result || !result->Error.empty() || result->Cancelled || result->RawResult.empty()) return;
    const std::string& text = result->ResultDictionary;
    // The next-page links carry the access token.
    engine::Debug::Log("FriendsCallback : " + facebook::MaskTokens(text));
    const FBFriendsCallBack page = facebook::ReadFriendsPage(text);
    // The page goes to the callback alone; LoadFriends has to be called with it if its entries are
    // to be logged.
    if (fbFriendCallBack) fbFriendCallBack(page);
}

void FacebookController::LoadFriends(const FBFriendsCallBack& cb) {
    if (!cb.data) {
        engine::Debug::Log("LoadFriends None");
        return;
    }
    for (const facebook::FBFriend& f : *cb.data) engine::Debug::Log("friend id = " + f.id + " name = " + f.name);
}
