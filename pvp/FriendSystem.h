#pragma once
// Friends: the player's social-network friends who also play. The social network bridge
// (FBManager) reports the friends' account ids, names and pictures; one request to the game server
// (106) turns the account ids into players. Other managers wait for the list (OnFriendLoaded) and
// then ask for friends-only rank lists, or show a friend's picture by player id.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/FriendSystemHandlers.h"
#include "pvp/FriendModel.h"

namespace engine {
class RawImage;
}

class FriendSystem : public BoundManager<FriendSystem, netdispatch::FriendSystemHandlers> {
public:
    FriendSystem();

    // The player: Local with empty id and name until the first load.
    std::shared_ptr<FriendModel> m_me;
    // By social-network account id, in the order the bridge found them.
    base::OrderedMap<std::string, std::shared_ptr<FriendModel>> m_friends;
    // The friends the game server knows, by player id: the same models as in m_friends. Kept
    // across a reload until the next reply replaces its entries.
    base::OrderedMap<int64_t, std::shared_ptr<FriendModel>> m_friend_player_id;
    // The server's reply has come at least once; never cleared.
    bool m_loaded = false;
    // Waiters for the first complete list; each runs once and is then dropped.
    engine::Event<> on_loaded;

    // (Re)loads the list: the player's own model from the bridge, the friends' pages, then 106.
    void LoadFriends();
    // The friend list is complete: asks the server about every account id (the list may be empty).
    void LoadFriendData();
    void SCGetFriendsInfo(const SprotoType::GetFriendsInfo::response& reply) override;
    // At once once loaded; otherwise when the first reply comes.
    void OnFriendLoaded(std::function<void()> action);
    // The friends' account ids, in map order.
    std::vector<std::string> GetFriendAccountIds() const;
    // The picture of the player (own id) or of a known friend on the image, at once or when it
    // arrives; anybody else gets the default player picture. Only the last image asked for a
    // model gets its picture, and an image destroyed meanwhile is skipped.
    void SetFriendIcon(engine::RawImage* image, int64_t player_id);
    // Subscribed to the player's load; the list is loaded by the bridge instead.
    void OnPlayerLoad() {}

protected:
    void Awake() override;
};
