#pragma once
// A player template file (data/sample/player/*.json): {"player": <player.Player>, "mails":
// [<player.Mail>...], "answers": {...}} in the records' JSON form (server/RecordJson.h). A new
// account's player is a copy of "player" with its uid, its mail box a copy of "mails". "answers"
// names what the game side rewards, by area:
//
//   "answers": {
//     "pve_end":   [{"pve_id": 1011, "items": [<player.Item>...], "chests": [<player.Chest>...], "statues": [1]}],
//     "pve_sweep": [{"pve_level": 101, "items": [...], "chests": [...], "statues": [...]}]
//   }
//
// (the rewards of a PvE battle's end by check point id, of a sweep by level; none by default).
#include <cstdint>
#include <map>
#include <string>

#include "base/Result.h"
#include "protocol/battle/campaign.h"
#include "protocol/meta/mail.h"
#include "protocol/player/player.h"

namespace server {

struct PlayerTemplate {
    SprotoType::player::Player player;
    SprotoType::LoadMail::response mails;  // the mail box as LoadMail answers it
    // The rewards as a sweep reply carries them (its code unset).
    using Rewards = SprotoType::PveBattleSweep::response;
    std::map<int64_t, Rewards> pveEndRewards;    // by check point id
    std::map<int64_t, Rewards> pveSweepRewards;  // by level
};

// The error names the file and the path of what is wrong.
base::Result<PlayerTemplate> ParsePlayerTemplate(const std::string& text, const std::string& name);
base::Result<PlayerTemplate> LoadPlayerTemplate(const std::string& path);
std::string PlayerTemplateToJson(const PlayerTemplate& t);

}  // namespace server
