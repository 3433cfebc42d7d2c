#pragma once
// A player template file (data/sample/player/*.json): {"player": <player.Player>, "mails":
// [<player.Mail>...], "answers": {...}} in the records' JSON form (server/RecordJson.h). A new
// account's player is a copy of "player" with its uid, its mail box a copy of "mails"; "answers"
// (optional) holds what the game's areas hand out (TemplateAnswers).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Result.h"
#include "protocol/meta/items.h"
#include "protocol/battle/campaign.h"
#include "protocol/meta/mail.h"
#include "protocol/meta/shop.h"
#include "protocol/meta/techs.h"
#include "protocol/player/player.h"

namespace server {

// What the areas' answers hand out, as the replies carry it: "chests", the contents of one random
// chest by its `item_id` (UseItemChestRandom, 115); "goods", the items of shop goods by their
// `goods_id` (BuyGoods, 124: a random chest's roll) (server/ItemAnswers.cpp); "forges", the weapon
// forge's slot values, the `slot_info` lists one after the other (ForgeWeapon, 139;
// server/TechAnswers.cpp); "pve_end" and "pve_sweep", the rewards of a PvE battle's end by check
// point id and of a sweep by level, each element the rewards record with its key member beside
// them (server/PveAnswers.cpp):
//
//   "pve_end":   [{"pve_id": 1011, "items": [<player.Item>...], "chests": [<player.Chest>...], "statues": [1]}],
//   "pve_sweep": [{"pve_level": 101, "items": [...], "chests": [...], "statues": [...]}]
struct TemplateAnswers {
    std::vector<SprotoType::UseItemChestRandom::response> chests;
    std::vector<SprotoType::BuyGoods::response> goods;
    std::vector<SprotoType::ForgeWeapon::response> forges;
    // The rewards as a sweep reply carries them (its code unset).
    using PveRewards = SprotoType::PveBattleSweep::response;
    std::map<int64_t, PveRewards> pveEnd;    // by check point id
    std::map<int64_t, PveRewards> pveSweep;  // by level
    bool empty() const {
        return chests.empty() && goods.empty() && forges.empty() && pveEnd.empty() && pveSweep.empty();
    }
};

struct PlayerTemplate {
    SprotoType::player::Player player;
    SprotoType::LoadMail::response mails;  // the mail box as LoadMail answers it
    TemplateAnswers answers;
};

// The error names the file and the path of what is wrong.
base::Result<PlayerTemplate> ParsePlayerTemplate(const std::string& text, const std::string& name);
base::Result<PlayerTemplate> LoadPlayerTemplate(const std::string& path);
std::string PlayerTemplateToJson(const PlayerTemplate& t);

}  // namespace server
