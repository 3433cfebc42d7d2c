// The social network bridge's friend list: pages of friends with their pictures.
#include "core/ResManager.h"
#include "core/XUtility.h"
#include "engine/Debug.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "engine/Waits.h"
#include "pvp/FriendSystem.h"
#include "services/FBManager.h"
#include "services/facebook/FacebookSdk.h"
#include "services/facebook/FriendPages.h"
#include "services/sdk/SdkService.h"

namespace {

constexpr const char* kFriendsPath = "/me/friends?limit=20&fields=id,name,picture";

engine::Routine PictureRoutine(std::string id, std::string url) {
    co_await engine::WaitForEndOfFrame{};
    if (url.empty()) co_return;
    // What the download yields goes to the model found by id when it ends: the list may have been
    // loaded again meanwhile (a friend no longer in it is skipped). A failed download hands on
    // nothing, leaving the picture unset.
    XUtility::DownLoadTexture(url, 0, 0, [id = std::move(id)](const XUtility::Picture& picture) {
        FriendSystem* friends = FriendSystem::Instance;
        if (!friends) return;
        auto it = friends->m_friends.find(id);
        if (it == friends->m_friends.end() || !it->second) return;
        it->second->SetTexture(picture.texture);
    });
}

}  // namespace

void FBManager::LoadFriends(std::function<void()> on_load) {
    on_friends_load = std::move(on_load);
    SdkService<facebook::FacebookSdk>::Get().API(kFriendsPath,
                                                 [self = engine::Ref<FBManager>(this)](const facebook::Result* result) {
                                                     if (FBManager* live = self.Get()) live->FriendsCallback(result);
                                                 });
}

void FBManager::FriendsCallback(const facebook::Result* result) {
    if (!result || !result->Error.empty() || result->Cancelled || result->RawResult.empty()) return;
    const std::string& text = result->ResultDictionary.empty() ? result->RawResult : result->ResultDictionary;
    engine::Debug::Log("FriendsCallback : " + facebook::MaskTokens(text));
    LoadFriends(facebook::ReadFriendsPage(text));
}

void FBManager::LoadFriends(const facebook::FBFriendsCallBack& page) {
    if (!page.data) {
        engine::Debug::Log("LoadFriends None");
        if (on_friends_load) on_friends_load();
        return;
    }
    FriendSystem* friends = FriendSystem::Instance;
    for (const facebook::FBFriend& one : *page.data) {
        // An id already listed (two loads overlapping) keeps its model; the page goes on.
        if (friends && !friends->m_friends.contains(one.id))
            friends->m_friends.insert(
                {one.id, std::make_shared<FriendModel>(AccountTypeEnum::Facebook, one.id, one.name)});
        if (one.picture) TakeTexture(one.id, one.picture->data ? one.picture->data->url : std::string());
    }
    const std::string next = page.paging ? page.paging->next : std::string();
    if (next.empty()) {
        engine::Debug::Log("LoadFriends end");
        if (on_friends_load) on_friends_load();
        return;
    }
    ResManager* res = ResManager::Instance;
    if (!res) return;
    res->LoadTextUrl(next, [self = engine::Ref<FBManager>(this)](const std::string& text) {
        if (FBManager* live = self.Get()) live->LoadFriends(facebook::ReadFriendsPage(text));
    });
}

engine::Coroutine FBManager::TakeTexture(std::string id, std::string url) {
    return StartCoroutine(PictureRoutine(std::move(id), std::move(url)));
}
