#pragma once
// A player template file (data/sample/player/*.json): {"player": <player.Player>, "mails":
// [<player.Mail>...], "answers": {...}} in the records' JSON form (server/RecordJson.h). A new
// account's player is a copy of "player" with its uid, its mail box a copy of "mails"; "answers"
// (optional) holds what the game's areas hand out (TemplateAnswers).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Result.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/meta/items.h"
#include "protocol/meta/mail.h"
#include "protocol/meta/museum.h"
#include "protocol/meta/notice.h"
#include "protocol/meta/shop.h"
#include "protocol/meta/social.h"
#include "protocol/meta/tasks.h"
#include "protocol/meta/techs.h"
#include "protocol/player/markets.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "protocol/player/tasks.h"
#include "protocol/player/zones.h"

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
//
// and the player's own requests (server/PlayerAnswers.cpp): "energy", the energy a purchase (1411)
// and an advert (1412) add to the stored stack (0 when not named); "bind", the items of a
// recruiting code that binds (131); "bindReward", the items of each recruiting reward tier by
// grade (132); "share", the awards of a share and of the invitation step (1413, 1416, 1418):
//
//   "energy":     {"buy": 30, "advert": 10},
//   "bind":       [<player.Item>...],
//   "bindReward": [{"rewardGrade": 1, "items": [<player.Item>...]}],
//   "share":      [<player.Item>...]
//
// and in the same form as "pve_end" the side modes' (server/InvadeAnswers.cpp): "invade_end", the
// boss chest of a won invasion by `invade_id` (its "chests"); "climb_end", the rewards of a
// climbing floor by its `id`; "dungen_end", the rewards of a dungeon end by the `wave` it reached
// (the entry of the greatest wave not above the end's); "tasks", the rewards of a claimed main
// task by its task id, the same way (TaskReceive, 123; server/TaskAnswers.cpp):
// [{"task_id": 6, "items": [...], "chests": [...]}]. "museumChests", the contents of a tourist's
// random chest by its `id`, the chest's item id (MuseumOpenRandomChest, 1409; server/MuseumAnswers.cpp):
//
//   "museumChests": [{"id": 502, "items": [<player.Item>...]}]
//
// "products", the reply of a real-money purchase by its `product_id` (items, extras, chests,
// `is_double`, a monthly card; PayProduct, 301; server/ShopAnswers.cpp):
//
//   "products": [{"product_id": "sample.goods.401", "items": [...], "is_double": true}]
//
// "payments", the amount the paid notice (PayInfoNotify, 305) pushed after that reply names for
// the product (none listed: no `payment`): [{"product_id": "sample.goods.2031", "payment": 30}]
//
// And the rows the rank and record lists show besides the stored runs (server/RankAnswers.cpp):
// "pve_ranks", a check point's recorded runs by `pve_id` and "climb_ranks" a climbing floor's by
// `id` (their "rank_player": [<pvp.PveRank>...]); "branch_ranks", a season board's rows by
// `pve_level` (-1 the ladder; "rank_player": [<pvp.PveBranchRank>...], their `rank` ignored: the
// board places them); "dungen_ranks", the dungeon board's rows ([<pvp.DungenRank>...]). The daily
// zones (server/DailyZoneAnswers.cpp): "daily_zones", the map a selection of a zone answers by its
// `id` ({"id": 1, "pve_id": "map1021.Text", "monster_id": "", "limit_term": [1013], "begin_point": 1});
// "daily_zone_end", the rewards of a zone's end and sweep by `instance_zone_id`, as "pve_end".
//
// And the daily sign-in's and the gift codes' (server/SignAnswers.cpp): "signs", the items a
// granted claim (128) carries by the stored day number (a random-chest day's roll), and
// "cdkeys", the code ExchangeCode (145) answers for a gift code as typed:
//
//   "signs":  [{"day": 7, "items": [<player.Item>...]}],
//   "cdkeys": [{"cdkey": "WELCOME", "code": 0}]
//
// And the cumulative-purchase event's state (GetCumulativePayInfo, 1425; server/NoticeAnswers.cpp),
// the reply as it goes out ("end_time" in seconds after the server's clock at the answer, so that
// the event runs whenever the sample plays):
//
//   "cumulative": {"point": 30, "end_time": 86400, "info": [<notice.CumulativePayInfo>...]}
//
// And the crystal prices of the extra attempts bought per day (BuyDungenCount 1429, BuyClimbCount
// 1430; server/InvadeAnswers.cpp), element n the price of the day's purchase n + 1, as the game
// table's lists give them:
//
//   "tickets": {"dungen": [10, 20, 40], "climb": [10, 20, 40]}
//
// And what a PvP result (PvpBattleResult, 209; server/PvpMatches.cpp) hands out besides the medals:
// the reply's chest and grade-up members as it goes out (its code, medal, experience and victory
// count set by the server; unset: none):
//
//   "pvp_result": {"chest_id": 6001, "items": [<player.Item>...], "grade_level_up": 1,
//                  "grade_level_up_items": [<player.Item>...]}
//
// And the PvP board's rows besides the stored players (PvpRank 215, PvpRankFriend 216;
// server/RankAnswers.cpp): "pvpRank", rows placed among the players by their `player.medal` (their
// `rank` ignored), and "pvpLastSeason", the last season's list as the reply carries it:
//
//   "pvpRank":       [{"player": {"uid": 7001, "name": "Top", "medal": 5000}}],
//   "pvpLastSeason": [{"rank": 1, "player": {"uid": 7001, "name": "Top", "medal": 4800}}]
//
// And the prices and gains a server takes from the tables, which this one does not read ("prices"):
// per kind of request, the change of the stored stacks an accepted request makes besides what its
// reply hands out, by a number of the kind; a negative count is a price, which the stored stacks
// must cover or the request is refused with nothing changed; a positive one is a gain the client
// credits from its own tables; "exp" is the museum experience it adds:
//
//   "prices": {"goods":  [{"id": 111, "items": [{"id": 1, "count": -50}]}],
//              "coin":   [{"id": 1, "items": [{"id": 1, "count": -10}, {"id": 5, "count": 1000}]}],
//              "museum": [{"id": 201, "items": [{"id": 5, "count": -1000}], "exp": 100}]}
//
// The kinds and their numbers: "goods", shop goods by goods id (BuyGoods 124; the reply's items,
// the "goods" answers, are credited besides); "black" and "purple", a market offer by its id
// (BuyBlackMarketGoods 146); "coin", the day's crystal exchange by its number (CrystalBuyCoin
// 1424: an exchange the list does not name is past the day's limit); "rename", a rename by its
// number, the last entry for those past it (UseItemRename 107); "techs", a tech's upgrade by type
// × 1000 + the level it leaves (UpgradeTech 103); "dailyTasks", a stage of the day's tasks by its
// number (DrawDailyTaskReward 143); "zones", a daily zone's play by zone id × 100 + the day's plays
// before it (InstanceZoneBattleEnd 174, InstanceZoneSweep 223: a play the list does not name is
// past the day's limit); "museum", a facility's upgrade by type × 100 + the level it leaves
// (MuseumUpgradeFacility 1404); "runes", a rune's upgrade by rune id × 1000 + the level it leaves
// (RuneUpgrade 137: taken only when the upgrade is granted); "expBooks", a hero experience book by
// its item id, its "exp" the hero experience one book gives (UseItemExpBook 113: the books
// themselves are the request's count); "heroes", a hero's levels by hero id × 1000 + level, its
// "exp" the experience that level needs, the greatest level named the hero's top; "signDays", the
// gain of a sign-in reward row by its id (SignGetReward 128: day n's row is n within the 28-day
// cycle, plus 28 past the first cycle; a random chest's day is rolled from the "signs" answers
// instead); "statues", a museum statue by its id, its "exp" the museum experience placing it gives
// (MuseumActiveStatue 1401) and its "counters" the achievement keys placing it starts, the
// counters of the next quality's targets (removed again when that quality is unlocked,
// MuseumFinishAchievement 1403; a statue the list does not name has no next quality); "silver",
// number 0, its "exp" the silver one museum experience point takes (MuseumCollectSilver 1405);
// "checkPoints", a campaign check point by its id, what its battle's end gives (PveBattleEnd 152,
// PveSeasonBattleEnd 153): its "items" the energy a won campaign battle (any endless one) takes,
// its "exp" the museum experience that energy brings, its "values" the row's "level", "difficult",
// "waves", "gems" (the crystals of a full clear) and "heroExp" (a first clear's hero experience);
// "campaign", number 0, the common values the ends read: "gemItem" (the crystals' item),
// "fullLifePercent" (the full-life crystal rate in per cent), "dailyGems" and "dailyGemsPerTenStars"
// (the day's crystal cap: the first plus the second for every ten starred check points),
// "godTowerPercent" (the further heroes' share of the hero experience), "ladderEnergy" and
// "ladderExp" (the ladder's energy and its museum experience); "museumLevels", the museum's levels
// by level, its "exp" what reaching that level from the one below takes (every museum experience
// the stored record gains then raises its level as the client raises its own); "cards", a monthly
// card by its goods id, its "values" the card's "gemUpperLimit" and "moreGem" (per cent more of
// the day's crystal cap and of a battle's crystals while the stored card is held). A
// kind the template does not name is taken as free. Shop goods' entries may also carry
// "limit", the purchases a player may make of them (0 or none: unlimited; BuyGoods refuses past it).
struct Prices {
    struct Change {
        std::vector<std::shared_ptr<SprotoType::player::Item>> items;
        int64_t exp = 0;
        int64_t limit = 0;
        std::vector<int64_t> counters;
        // Named numbers of a kind whose entries carry more than a change ("checkPoints", "campaign").
        std::map<std::string, int64_t> values;
        int64_t Value(const std::string& name) const {
            auto it = values.find(name);
            return it == values.end() ? 0 : it->second;
        }
    };
    using Changes = std::map<int64_t, Change>;
    std::map<std::string, Changes> kinds;
    static constexpr const char* kKinds[] = {"goods",       "black",      "purple",       "coin",    "rename",
                                             "techs",       "dailyTasks", "zones",        "museum",  "runes",
                                             "expBooks",    "heroes",     "signDays",     "statues", "silver",
                                             "checkPoints", "campaign",   "museumLevels", "cards"};
    // The change named for the number of a kind; nullptr when none.
    const Change* Of(const std::string& kind, int64_t number) const;
    // Whether the kind names any change (a server that knows no prices of a kind takes none).
    bool Names(const std::string& kind) const { return kinds.contains(kind) && !kinds.at(kind).empty(); }
};

// And a new account's battle pass (GetBattlePass, 1420; server/BattlePassAnswers.cpp), the record
// as the reply carries it, its "reset_time" and "token_expire_time" in seconds after the server's
// clock at the account's first answer (0: none):
//
//   "battle_pass": {"reward_round": 1, "reset_time": 2592000, "reward_position": [{"id": 1, "type": 1}]}
struct TemplateAnswers {
    std::vector<SprotoType::UseItemChestRandom::response> chests;
    std::vector<SprotoType::BuyGoods::response> goods;
    std::vector<SprotoType::ForgeWeapon::response> forges;
    // The rewards as a sweep reply carries them (its code unset).
    using PveRewards = SprotoType::PveBattleSweep::response;
    std::map<int64_t, PveRewards> pveEnd;     // by check point id
    std::map<int64_t, PveRewards> pveSweep;   // by level
    std::map<int64_t, PveRewards> invadeEnd;  // by invasion row
    std::map<int64_t, PveRewards> climbEnd;   // by floor
    std::map<int64_t, PveRewards> dungenEnd;  // by wave reached
    struct Energy {
        int64_t buy = 0;
        int64_t advert = 0;
        bool named = false;  // the member was given (written back then)
    };
    Energy energy;
    std::vector<SprotoType::player::Item> bind;
    // The tier's reply without its code.
    std::map<int64_t, SprotoType::GetBindReward::response> bindReward;  // by grade
    std::vector<SprotoType::player::Item> share;
    using TaskRewards = SprotoType::TaskReceive::response;
    using TaskRewardsMap = std::map<int64_t, TaskRewards>;
    TaskRewardsMap tasks;  // by task id
    // A tourist's random chest as the museum opens it (1409), by its `id` (the chest's item id).
    std::vector<SprotoType::player::Chest> museumChests;
    // A real-money purchase's reply by its `product_id` (its code and order id unset).
    std::vector<SprotoType::PayProduct::response> products;
    // The paid notice (305) pushed after a product's first credit of an order, by its `product_id`:
    // its `payment`; the server sets the code, the order and whether the account bought it first.
    std::vector<SprotoType::PayInfoNotify::request> payments;
    std::map<int64_t, SprotoType::GetPveRank::response> pveRanks;                   // by check point id
    std::map<int64_t, SprotoType::GetClimbingTowerBattleLog::response> climbRanks;  // by floor
    std::map<int64_t, SprotoType::GetPveBranchRank::response> branchRanks;          // by level
    std::vector<SprotoType::pvp::DungenRank> dungenRanks;
    // The daily zones' battles (server/DailyZoneAnswers.cpp): the map a selection names by zone id
    // (its pve_id, monster_id, limit_term and begin_point) and the rewards of a zone's end and
    // sweep by instance_zone_id.
    std::map<int64_t, SprotoType::player::DailyInstanceZone> dailyZones;
    std::map<int64_t, PveRewards> dailyZoneEnd;
    std::map<int64_t, SprotoType::SignGetReward::response> signs;  // by day number
    // Gift code and the code its exchange answers, in the file's order.
    std::vector<std::pair<std::string, int64_t>> cdkeys;
    // The cumulative event's reply, its end time relative to the answer's clock; unset: none.
    std::optional<SprotoType::GetCumulativePayInfo::response> cumulative;
    // A monthly card's daily collection (134) in a purchase reply's form: the card's
    // `product_id`, its goods id as `monthly_card_info.id`, the `items` and `chests` collected.
    std::vector<SprotoType::PayProduct::response> cards;
    struct Tickets {
        std::vector<int64_t> dungen;
        std::vector<int64_t> climb;
        bool named = false;  // the member was given (written back then)
    };
    Tickets tickets;
    std::optional<SprotoType::PvpBattleResult::response> pvpResult;
    std::vector<SprotoType::pvp::PvpCountryRank> pvpRank;
    std::vector<SprotoType::pvp::PvpCountryRank> pvpLastSeason;
    Prices prices;
    std::optional<SprotoType::player::BattlePass> battlePass;
    bool empty() const {
        return chests.empty() && goods.empty() && forges.empty() && pveEnd.empty() && pveSweep.empty() &&
               invadeEnd.empty() && climbEnd.empty() && dungenEnd.empty() && !energy.named && bind.empty() &&
               bindReward.empty() && share.empty() && tasks.empty() && museumChests.empty() && products.empty() &&
               payments.empty() && pveRanks.empty() && climbRanks.empty() && branchRanks.empty() &&
               dungenRanks.empty() && dailyZones.empty() && dailyZoneEnd.empty() && signs.empty() && cdkeys.empty() &&
               !cumulative && cards.empty() && !tickets.named && !pvpResult && pvpRank.empty() &&
               pvpLastSeason.empty() && prices.kinds.empty() && !battlePass;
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
