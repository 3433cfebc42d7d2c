// The social-network friends and the main screen's social rewards as a plausible server answers
// them: 106 turns social account ids into the players they reach, 1414 keeps the page like and
// 1415 counts the invitations, both in the stored record.
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "protocol/meta/social.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/social.h"
#include "server/GameAnswers.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

using sp = SprotoType::player;

// The account type under which the friend lookup searches the ids it is sent.
constexpr int64_t kFacebook = 1;

}  // namespace

// The handlers keep a plain pointer to the server, so it must outlive them. The friend lookup only
// reads player records, while the like and the invitations change the caller's own record through
// EditPlayerOf.
void InstallFriendAnswers(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<SprotoType::GetFriendsInfo>([srv](const Request&, const SprotoType::GetFriendsInfo::request& in) {
        SprotoType::GetFriendsInfo::response out;
        std::vector<std::shared_ptr<sp::FriendBaseInfo>> friends;
        for (const std::string& id : in.account_ids()) {
            const std::optional<Account> account = srv->FindSdkAccount(kFacebook, id);
            // An id without an account or player record is skipped, so the reply can be shorter
            // than the request. Each entry therefore repeats its account id for matching.
            if (!account) continue;
            const std::optional<sp::Player> player = srv->PlayerOf(account->uid);
            if (!player) continue;
            auto info = std::make_shared<sp::FriendBaseInfo>();
            info->account_id(id);
            info->uid(account->uid);
            // A player without basic data is still listed, with just the two ids set.
            if (const auto& basic = player->basic()) {
                info->star_count(static_cast<int64_t>(basic->star().size()));
                info->cp_max_level(basic->cp_max_level());
                info->medal(basic->medal());
                info->head_portrait(basic->head_portrait());
                info->head_frame(basic->head_frame());
            }
            friends.push_back(std::move(info));
        }
        out.friends(std::move(friends));
        return out;
    });
    server.Answer<SprotoType::FacebookLike>([srv](const Request& req, const SprotoType::FacebookLike::request&) {
        // Sets a flag instead of counting, so a repeated like changes nothing.
        srv->EditPlayerOf(req.sid, [](sp::Player& player) { player.mutable_personal().facebook_liked(1); });
    });
    server.Answer<SprotoType::FacebookInvite>([srv](const Request& req, const SprotoType::FacebookInvite::request& in) {
        // Ids are counted as sent: the same friend invited twice adds two.
        const auto added = static_cast<int64_t>(in.friends_ids().size());
        srv->EditPlayerOf(req.sid, [added](sp::Player& player) {
            sp::Personal& personal = player.mutable_personal();
            const int64_t now = personal.facebook_invited_num();
            // Comparing against the maximum less added avoids signed overflow in the sum. With now
            // at the maximum less 2 and 3 added, the count stays as it is; the batch is dropped
            // whole, not cut to fit.
            personal.facebook_invited_num(now > std::numeric_limits<int64_t>::max() - added ? now : now + added);
        });
    });
}

}  // namespace server
