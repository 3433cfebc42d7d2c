#pragma once
// Friends. So far it holds its place in the application root's creation order (GameApp) and its
// incoming messages, as the empty defaults of its generated handler set; its feature fills them in
// here.
#include <string>
#include <vector>

#include "net/BoundManager.h"
#include "net/dispatch/FriendSystemHandlers.h"

class FriendSystem : public BoundManager<FriendSystem, netdispatch::FriendSystemHandlers> {
public:
    // Reloads the friend list from the social network; so far one line of the stand-ins' trace
    // (SdkTrace), "FriendSystem.LoadFriends()".
    void LoadFriends();

    // ---- stand-ins until the friends' feature ----
    // The friend list has been loaded: never so far.
    bool m_loaded = false;
    // The friends' platform account ids (texts); whatever was put in friendAccountIds so far.
    std::vector<std::string> GetFriendAccountIds() const { return friendAccountIds; }
    std::vector<std::string> friendAccountIds;
};
