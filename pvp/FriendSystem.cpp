/*
 * Keeps the player's own model and those of their social-network friends, and fills them from two
 * sources. LoadFriends sets up the own model and asks the bridge for friends; when that finishes,
 * LoadFriendData sends their account ids to the game server, and SCGetFriendsInfo merges the reply
 * and releases the waiting callbacks. Pictures arrive separately, so each model holds either its
 * picture or one pending request. Callbacks that may outlive their target hold weak references and
 * do nothing once it is gone.
 */
#include "pvp/FriendSystem.h"

#include "core/ui/UIManager.h"
#include "engine/ui/Image.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/social.h"
#include "protocol/player/social.h"
#include "services/ChannelSdks.h"
#include "services/FBManager.h"

void FriendModel::SetTexture(std::shared_ptr<engine::Texture2D> pic) {
    m_pic = std::move(pic);
    if (!on_pic_load) return;
    PictureLoaded loaded = std::move(on_pic_load);
    // A moved-from std::function has no guaranteed state, so it is cleared explicitly. Doing this
    // before the call means the callback can register again without its request being wiped
    // afterwards.
    on_pic_load = nullptr;
    loaded(m_pic);
}

void FriendModel::OnTextureLoad(PictureLoaded loaded) {
    if (m_pic) {
        if (loaded) loaded(m_pic);
        return;
    }
    on_pic_load = std::move(loaded);
}

FriendSystem::FriendSystem() : m_me(std::make_shared<FriendModel>(AccountTypeEnum::Local, "", "")) {}

void FriendSystem::Awake() {
    BoundManager<FriendSystem, netdispatch::FriendSystemHandlers>::Awake();
    // The subscription is tied to Life(), and without a PlayerSystem instance at this point none
    // is made.
    if (PlayerSystem* players = PlayerSystem::Instance)
        players->m_on_player_loaded.Add([this] { OnPlayerLoad(); }, Life());
}

void FriendSystem::LoadFriends() {
    FBManager* bridge = FBManager::Ins();
    m_me->m_account_id = bridge ? bridge->m_user_id : std::string();
    m_me->m_account_name = bridge ? bridge->m_me_name : std::string();
    m_me->m_account_type = AccountTypeEnum::Facebook;
    m_me->m_player_id = accessors::LoadedPlayerId();
    m_friends.clear();
    // Without a bridge the own model has an empty account id and name, the friend list stays empty
    // and no request is sent.
    if (!bridge) return;
    bridge->on_profile_pic_load.push_back(
        [me = std::weak_ptr<FriendModel>(m_me)](const std::shared_ptr<engine::Texture2D>& pic) {
            // The weak pointer keeps the bridge's callback list from holding the model alive.
            if (auto model = me.lock()) model->SetTexture(pic);
        });
    bridge->LoadFriends([self = engine::Ref<FriendSystem>(this)] {
        // The server request waits for the bridge because it needs the friends' account ids.
        if (FriendSystem* live = self.Get()) live->LoadFriendData();
    });
}

void FriendSystem::LoadFriendData() {
    SprotoType::GetFriendsInfo::request request;
    request.account_type(static_cast<int64_t>(AccountTypeEnum::Facebook));
    request.account_ids(GetFriendAccountIds());
    if (NetManager::Instance) NetManager::Instance->SendToServer(&request, SprotoType::GetFriendsInfo::Tag);
}

void FriendSystem::SCGetFriendsInfo(const SprotoType::GetFriendsInfo::response& reply) {
    if (reply.HasFriends()) {
        for (const auto& entry : reply.friends()) {
            if (!entry) continue;
            auto it = m_friends.find(entry->account_id());
            // An account the bridge did not report changes nothing.
            if (it == m_friends.end() || !it->second) continue;
            const std::shared_ptr<FriendModel>& model = it->second;
            model->m_player_id = entry->uid();
            model->m_level = static_cast<int32_t>(entry->star_count());
            model->m_cp_max_level = static_cast<int32_t>(entry->cp_max_level());
            model->m_medal = static_cast<int32_t>(entry->medal());
            // Indexes the same shared model by player id, which is how SetFriendIcon finds it, so
            // a later picture reaches both maps.
            m_friend_player_id[entry->uid()] = model;
        }
    }
    // Set before raising, so a callback that calls OnFriendLoaded again runs at once instead of
    // joining a list about to be cleared. A reply without friends also counts as loaded.
    m_loaded = true;
    on_loaded.Raise();
    // Waiting actions run once only, so a later reply does not repeat them.
    on_loaded.Clear();
}

void FriendSystem::OnFriendLoaded(std::function<void()> action) {
    if (!action) return;
    if (m_loaded) {
        action();
        return;
    }
    on_loaded.Add(std::move(action));
}

std::vector<std::string> FriendSystem::GetFriendAccountIds() const {
    std::vector<std::string> ids;
    ids.reserve(m_friends.size());
    for (const auto& [id, model] : m_friends) ids.push_back(id);
    return ids;
}

void FriendSystem::SetFriendIcon(engine::RawImage* image, int64_t player_id) {
    if (!image) return;
    const int64_t own = accessors::LoadedPlayerId();
    std::shared_ptr<FriendModel> model;
    // The own id is tested first because the player's model is m_me, kept apart from the friend
    // maps.
    if (player_id == own) {
        model = m_me;
    } else if (auto it = m_friend_player_id.find(player_id); it != m_friend_player_id.end()) {
        model = it->second;
    }
    if (!model) {
        // A player who is neither the user nor an indexed friend gets the default icon, as does a
        // friend before the server's reply.
        if (UIManager::Instance) image->texture = UIManager::Instance->GetSpritePlayerIcon();
        return;
    }
    // The image may be gone before its picture arrives: it is then skipped.
    model->OnTextureLoad(
        [target = engine::Ref<engine::RawImage>(image)](const std::shared_ptr<engine::Texture2D>& pic) {
            if (engine::RawImage* live = target.Get()) live->texture = pic;
        });
}
