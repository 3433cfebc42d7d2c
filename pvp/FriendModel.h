#pragma once
// One person of the friend list: the player or one of their social-network friends who also play.
// The social network gives the account id, name and picture; the game server the player id,
// stars, furthest check point and medals.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "net/login/AccountSystem.h"

class FriendModel {
public:
    using PictureLoaded = std::function<void(const std::shared_ptr<engine::Texture2D>&)>;

    FriendModel(AccountTypeEnum account_type, std::string account_id, std::string account_name)
        : m_account_type(account_type), m_account_id(std::move(account_id)), m_account_name(std::move(account_name)) {}

    AccountTypeEnum m_account_type = AccountTypeEnum::Local;
    std::string m_account_id;
    std::string m_account_name;
    int64_t m_player_id = 0;  // 0 until the server's reply
    int32_t m_level = 0;      // the star count
    int32_t m_cp_max_level = 0;
    int32_t m_medal = 0;
    std::shared_ptr<engine::Texture2D> m_pic;
    // The one pending request for the picture.
    PictureLoaded on_pic_load;

    // Keeps the picture and hands it to the pending request, which is then dropped.
    void SetTexture(std::shared_ptr<engine::Texture2D> pic);
    // At once when the picture is here; otherwise the pending request, replacing an earlier one.
    void OnTextureLoad(PictureLoaded loaded);
};
