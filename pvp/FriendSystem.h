#pragma once
// Friends. So far it holds its place in the application root's creation order
// (GameApp) and its messages of the network manager's tag table, as empty operations;
// its feature fills them in here.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class FriendSystem : public BoundManager<FriendSystem> {
public:
    static constexpr std::string_view kName = "FriendSystem";
    static std::span<const NetManager::OperationOf<FriendSystem>> Operations() {
        static const NetManager::OperationOf<FriendSystem> kOperations[] = {
            {"SCGetFriendsInfo", &FriendSystem::SCGetFriendsInfo},
        };
        return kOperations;
    }

    // Reloads the friend list from the social network; so far one line of the stand-ins' trace
    // (SdkTrace), "FriendSystem.LoadFriends()".
    void LoadFriends();

    // Its messages of the tag table; empty until its feature fills them.
    void SCGetFriendsInfo(const netconn::Incoming&) {}  // 106
};
