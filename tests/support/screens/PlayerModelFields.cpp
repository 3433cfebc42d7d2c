/*
 * Flattens the live managers' state into a sorted map of path to text, and compares two such maps.
 * CurrentPlayerFields hands its result map to a Walk, whose call operators choose by static type,
 * unwrap pointers and containers, and lengthen the path until a plain value is written. Protocol
 * records go through JSON, the model's classes through the Model overloads. FieldDifferences then
 * merges two finished maps in one pass and asks Matches which differing paths to pass over.
 */
#include "support/screens/PlayerModelFields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/OrderedMap.h"
#include "commerce/SignSystem.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/SprotoMap.h"
#include "protocol/SprotoTypeBase.h"
#include "pvp/MailSystem.h"
#include "server/RecordJson.h"

namespace testsupport {
namespace {

// Keeps only a reference to the caller's map, which must outlive it. Values are stored by
// assignment, so two values walked under the same path would leave just the later one: every
// caller must pass a path of its own.
class Walk {
public:
    explicit Walk(PlayerFields& out) : m_out(out) {}

    // Flattens with the same path style as the operators below: {"a": [1, 2]} under "p" becomes
    // p.a[0] = 1 and p.a[1] = 2. An empty object or array gets an entry of its own, since its loop
    // writes nothing and it would otherwise look the same as a value that is not there.
    void Json(const std::string& path, const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.empty()) m_out[path] = "{}";
            for (auto it = j.begin(); it != j.end(); ++it) Json(path + "." + it.key(), it.value());
        } else if (j.is_array()) {
            if (j.empty()) m_out[path] = "[]";
            for (size_t i = 0; i < j.size(); ++i) Json(path + "[" + std::to_string(i) + "]", j[i]);
        } else {
            m_out[path] = j.dump();
        }
    }

    // Takes what the pointer and container overloads below do not, as those are more specialised
    // and win overload resolution. A class that reaches the last branch needs a Model overload
    // that accepts it, or the instantiation does not compile.
    template <class V>
    void operator()(const std::string& path, const V& v) {
        if constexpr (std::is_arithmetic_v<V>) {
            // to_string alone would write a bool as 1 or 0. Both arms must compile for each
            // arithmetic type, and their common type is std::string.
            m_out[path] = std::is_same_v<V, bool> ? (v ? "true" : "false") : std::to_string(v);
        } else if constexpr (std::is_enum_v<V>) {
            // to_string takes no scoped enum, so the number is recorded: renaming an enumerator
            // changes no picture, renumbering it does.
            m_out[path] = std::to_string(static_cast<int64_t>(v));
        } else if constexpr (std::is_same_v<V, std::string>) {
            m_out[path] = "\"" + v + "\"";
        } else if constexpr (std::is_base_of_v<sproto::SprotoTypeBase, V>) {
            Json(path, server::recordjson::ToJson(v));
        } else {
            // The Model overloads call back into operator() for their members, which is how
            // containers and pointers nested inside a model are walked. ItemModel alone adds no
            // member name: its count stands at the item's own path.
            Model(path, v);
        }
    }
    template <class T>
    void operator()(const std::string& path, const std::shared_ptr<T>& v) {
        // Null is written out so that a pointer being set or cleared shows. When a model pointer
        // at "x" goes from null to set, the comparison lists "x: null -> (none)" and one "(none)
        // -> value" line for each member path that appeared.
        if (!v)
            m_out[path] = "null";
        else
            (*this)(path, *v);
    }
    template <class T>
    void operator()(const std::string& path, const std::unique_ptr<T>& v) {
        if (!v)
            m_out[path] = "null";
        else
            (*this)(path, *v);
    }
    template <class T>
    void operator()(const std::string& path, const std::vector<T>& v) {
        if (v.empty()) m_out[path] = "[]";
        // The cast gives a real T even where the element access yields a proxy, as vector<bool>
        // may; it also copies the element, so T must be copyable. Elements are known by position:
        // [1, 2] becoming [0, 1, 2] reports a change at [0] and [1] and a new [2], not one
        // insertion.
        for (size_t i = 0; i < v.size(); ++i) (*this)(path + "[" + std::to_string(i) + "]", static_cast<T>(v[i]));
    }
    template <class K, class T>
    void operator()(const std::string& path, const base::OrderedMap<K, T>& v) {
        if (v.empty()) m_out[path] = "{}";
        // The key goes into the path and the result is sorted by path, so the order in which this
        // map holds its entries is not recorded: two maps that differ only in order give equal
        // pictures.
        for (const auto& [key, value] : v) (*this)(path + "[" + Key(key) + "]", value);
    }
    template <class K, class R>
    void operator()(const std::string& path, const sproto::RecordMap<K, R>& v) {
        if (v.empty()) m_out[path] = "{}";
        for (const auto& [key, value] : v) (*this)(path + "[" + Key(key) + "]", value);
    }

private:
    template <class K>
    static std::string Key(const K& key) {
        // A string key goes in as it is, without quotes or escaping. One that contains "." or "]"
        // therefore ends a "*" of a kept pattern early. Other keys, enums among them, are written
        // as whole numbers.
        if constexpr (std::is_same_v<K, std::string>)
            return key;
        else
            return std::to_string(static_cast<int64_t>(key));
    }

    // The model's own classes, member by member (what they point at in the tables is left out).
    void Model(const std::string& p, const ItemModel& v) { (*this)(p, v.m_count); }
    void Model(const std::string& p, const HeroFeatureModel& v) { (*this)(p + ".m_stage", v.m_stage); }
    void Model(const std::string& p, const HeroModel& v) {
        (*this)(p + ".m_level", v.m_level);
        (*this)(p + ".m_exp", v.m_exp);
        (*this)(p + ".m_star", v.m_star);
        (*this)(p + ".m_stage", v.m_stage);
        (*this)(p + ".m_features", v.m_features);
        (*this)(p + ".m_heroAllSkin", v.m_heroAllSkin);
        (*this)(p + ".m_ownSkin", v.m_ownSkin);
        (*this)(p + ".m_skinId", v.m_skinId);
        (*this)(p + ".Skills_Id", v.Skills_Id);
        (*this)(p + ".Skills_Unlock", v.Skills_Unlock);
        (*this)(p + ".Skills_Feature_ID", v.Skills_Feature_ID);
    }
    void Model(const std::string& p, const TechModel& v) { (*this)(p + ".m_tech_level", v.m_tech_level); }
    void Model(const std::string& p, const TowerModel& v) { (*this)(p + ".m_tower_level", v.m_tower_level); }
    void Model(const std::string& p, const PlayerModel::Tower& v) { (*this)(p + ".m_towers", v.m_towers); }
    void Model(const std::string& p, const CardSetModel& v) {
        (*this)(p + ".m_number", v.m_number);
        (*this)(p + ".m_heros", v.m_heros);
        (*this)(p + ".m_towers", v.m_towers);
    }
    void Model(const std::string& p, const WorkingModel& v) {
        (*this)(p + ".m_start_time", v.m_start_time);
        (*this)(p + ".m_upgrade_time", v.m_upgrade_time);
        (*this)(p + ".m_tech_prop_type", v.m_tech_prop_type);
        (*this)(p + ".m_workers", v.m_workers);
    }
    void Model(const std::string& p, const PropItemInfo& v) { (*this)(p + ".Level", v.Level); }
    void Model(const std::string& p, const RuneItemInfo& v) {
        (*this)(p + ".Level", v.Level);
        (*this)(p + ".UseNumber", v.UseNumber);
        (*this)(p + ".ExtraPercent", v.ExtraPercent);
        (*this)(p + ".IsOnUse", v.IsOnUse);
    }
    void Model(const std::string& p, const CheckPointModel& v) {
        (*this)(p + ".m_star", v.m_star);
        (*this)(p + ".m_score", v.m_score);
    }
    void Model(const std::string& p, const TaskModel& v) {
        (*this)(p + ".m_value", v.m_value);
        (*this)(p + ".m_finished", v.m_finished);
    }
    // With the ids of TaskPoints.h, the points of kind 32 stand at
    // player.m_task_groups[9000].m_tasks[9032].m_value.
    void Model(const std::string& p, const TaskGroupModel& v) { (*this)(p + ".m_tasks", v.m_tasks); }
    void Model(const std::string& p, const PlayerModel::IntroduceGift& v) {
        (*this)(p + ".create_ts", v.create_ts);
        (*this)(p + ".buyed", v.buyed);
        (*this)(p + ".groupID", v.groupID);
        (*this)(p + ".willReplaced", v.willReplaced);
    }
    void Model(const std::string& p, const BlackShopItem& v) {
        (*this)(p + ".BlackShopId", v.BlackShopId);
        (*this)(p + ".BuyCount", v.BuyCount);
    }
    void Model(const std::string& p, const pvp::MailModel& v) {
        (*this)(p + ".m_sender", v.m_sender);
        (*this)(p + ".m_title", v.m_title);
        (*this)(p + ".m_content", v.m_content);
        (*this)(p + ".m_send_ts", v.m_send_ts);
        (*this)(p + ".m_expire_ts", v.m_expire_ts);
        (*this)(p + ".m_attachment", v.m_attachment);
        (*this)(p + ".m_alreadyget", v.m_alreadyget);
    }
    void Model(const std::string& p, const DailyInstanceZoneSystem::DailyEventData& v) {
        (*this)(p + ".playTimes", v.playTimes);
        (*this)(p + ".opening", v.opening);
        (*this)(p + ".winCount", v.winCount);
        (*this)(p + ".AllDifficultInfoDic", v.AllDifficultInfoDic);
    }

    PlayerFields& m_out;
};

void WalkModel(Walk& w, const PlayerModel& m) {
// Builds the path from the member's own name, so the two cannot drift apart: FIELD(m_exp) calls
// w("player.m_exp", m.m_exp). Renaming a member changes its path, and kept patterns that spell the
// old name then stop matching.
#define FIELD(name) w("player." #name, m.name)
    FIELD(m_player_id);
    FIELD(m_name);
    FIELD(m_country);
    FIELD(m_flag);
    FIELD(m_lang);
    FIELD(m_creatTime);
    FIELD(m_headId);
    FIELD(m_frameId);
    FIELD(m_exp);
    FIELD(m_rename_count);
    FIELD(m_InviteCode);
    FIELD(m_BindStatus);
    FIELD(m_payFeeTotal);
    FIELD(m_first_recharge_id);
    FIELD(m_heart_ts);
    FIELD(m_medal);
    FIELD(m_grade);
    FIELD(m_medal_max);
    FIELD(m_treasurebox_index);
    FIELD(m_refresh_count);
    FIELD(m_items);
    FIELD(m_heroes);
    FIELD(m_heroesForShow);
    FIELD(m_techs);
    FIELD(m_tower);
    FIELD(m_card_set);
    FIELD(m_wokers);
    FIELD(m_worker_list);
    FIELD(m_prop_info);
    FIELD(m_rune_info);
    FIELD(m_OwnHeadList);
    FIELD(m_OwnFrameList);
    FIELD(m_NewGetHead);
    FIELD(m_NewGetFrame);
    FIELD(m_check_points);
    FIELD(m_achs);
    FIELD(m_task_groups);
    FIELD(DailyTaskRewardId);
    FIELD(DailyTaskReachNumber);
    FIELD(m_guide_progress);
    FIELD(m_unfinish_pve_id);
    // ScreenKit::Boot sets this pointer to null unless keepUnfinishedBattle is set, so a picture
    // taken right after a normal Boot holds "null" here whatever the server sent.
    FIELD(m_unfinish_log);
    FIELD(m_unfinish_dungen_id);
    FIELD(m_unfinish_invade_id);
    FIELD(m_invade_reset_time);
    FIELD(m_purchaseRecords);
    FIELD(AlreadyBuyProductIdList);
    FIELD(monthlyCardDict);
    FIELD(IntroduceGiftList);
    FIELD(NoticeEndTimeList);
    FIELD(BlackShopList);
    FIELD(PurpleShopList);
    FIELD(BlackShopAlreadyRefNum);
    FIELD(PurpleShopAlreadyRefNum);
    FIELD(BlackShopRefLeftNumber);
    FIELD(PurpleShopRefLeftNumber);
    FIELD(NextRefreshTime);
    FIELD(NextPurpleRefreshTime);
    FIELD(BuyCoinCount);
    FIELD(m_energy_resume_time);
    FIELD(m_energy_left_buy_count);
    FIELD(m_ads_playcount);
    FIELD(m_ads_start_time);
    FIELD(m_ads_end_time);
    FIELD(m_ads_limit);
    FIELD(m_ads_times);
    FIELD(m_ai_time_end);
    FIELD(m_InviteInfos);
    FIELD(m_InviteRewardInfos);
    FIELD(IsFacebookLiked);
    FIELD(IsSharedGame);
    FIELD(FaceBookInviteNum);
    FIELD(FrendsProcessNum);
    FIELD(AlreadySharedHeroList);
    FIELD(AlreadySharedTowerList);
    FIELD(FaceBookInviteInfoDic);
#undef FIELD
}

// The pattern's text starts the path, each "*" standing for any run of characters up to the
// next "]" or ".".
bool Matches(std::string_view pattern, std::string_view path) {
    // Compares by characters, not by whole names: the pattern "player.m_medal" also covers
    // player.m_medal_max, and an empty pattern covers every path.
    while (!pattern.empty()) {
        if (pattern.front() == '*') {
            pattern.remove_prefix(1);
            // The delimiter itself stays in the path and must be matched by the pattern's next
            // character. For "player.m_rune_info[*].UseNumber" against
            // "player.m_rune_info[12].UseNumber", the star removes "12" and "]" is then compared
            // with "]". A star may also stand for nothing, and with no delimiter left it takes the
            // rest of the path.
            const size_t end = path.find_first_of("].");
            path.remove_prefix(end == std::string_view::npos ? path.size() : end);
            continue;
        }
        if (path.empty() || path.front() != pattern.front()) return false;
        pattern.remove_prefix(1);
        path.remove_prefix(1);
    }
    // The pattern is used up; whatever is left of the path does not matter.
    return true;
}

}  // namespace

PlayerFields CurrentPlayerFields() {
    PlayerFields out;
    // Every part hangs on a loaded player: without one the result is empty, even if the other
    // managers exist. Further down, a manager that does not exist just adds no paths, so a
    // comparison with a picture that has it lists its paths as "(none)" on one side.
    if (!PlayerSystem::Instance || !PlayerSystem::Instance->m_player) return out;
    Walk w(out);
    WalkModel(w, *PlayerSystem::Instance->m_player);
    w("pokedex", PlayerSystem::Instance->PokedexDic);
    if (MailSystem::Instance) w("mail.m_mails", MailSystem::Instance->m_mails);
    if (MuseumSystem::Instance) w("museum", MuseumSystem::Instance->museum);
    if (DailyInstanceZoneSystem::Instance) {
        w("dailyZones.DailyEventDataList", DailyInstanceZoneSystem::Instance->DailyEventDataList);
        w("dailyZones.DailyResetTs", DailyInstanceZoneSystem::Instance->DailyResetTs);
    }
    if (PveSystem::Instance) {
        w("pve.ClimbingTower", PveSystem::Instance->ClimbingTower);
        w("pve.PveStars", PveSystem::Instance->PveStars);
        w("pve.PveCups", PveSystem::Instance->PveCups);
        w("pve.PveChallengeDict", PveSystem::Instance->PveChallengeDict);
        w("pve.GetGemToday", PveSystem::Instance->GetGemToday);
    }
    if (SignSystem::Instance) {
        w("sign.CurrentSignId", SignSystem::Instance->CurrentSignId);
        w("sign.SignSymbol", SignSystem::Instance->SignSymbol);
    }
    return out;
}

// A merge of two sorted maps. Before {a: 1, c: 3} and after {b: 2, c: 4} give "a: 1 -> (none)",
// "b: (none) -> 2" and "c: 3 -> 4". The lines come out in path order, which is text order: [10]
// stands before [2].
std::vector<std::string> FieldDifferences(const PlayerFields& before, const PlayerFields& after,
                                          const std::vector<std::string>& kept) {
    const auto isKept = [&](const std::string& path) {
        for (const std::string& pattern : kept)
            if (Matches(pattern, path)) return true;
        return false;
    };
    std::vector<std::string> out;
    auto b = before.begin();
    auto a = after.begin();
    while (b != before.end() || a != after.end()) {
        // The end tests come first so that neither iterator is read past its map; this branch
        // takes a path that only the earlier picture has.
        if (a == after.end() || (b != before.end() && b->first < a->first)) {
            if (!isKept(b->first)) out.push_back(b->first + ": " + b->second + " -> (none)");
            // The step stays outside the kept test: a path that is passed over must still be
            // consumed, or the loop would not end.
            ++b;
        } else if (b == before.end() || a->first < b->first) {
            if (!isKept(a->first)) out.push_back(a->first + ": (none) -> " + a->second);
            ++a;
        } else {
            // Both sides have this path, so both move on, whether or not it is reported.
            if (b->second != a->second && !isKept(b->first))
                out.push_back(b->first + ": " + b->second + " -> " + a->second);
            ++b;
            ++a;
        }
    }
    return out;
}

}  // namespace testsupport
