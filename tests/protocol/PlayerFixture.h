#pragma once
// A player record with every record type of the player's saved state filled, every field present
// (zeros, negatives, values past 32 bits, empty and non-ASCII texts among them), two elements in
// every list and map. Tests round-trip it; the codec benchmark encodes and decodes it.
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/SprotoType.h"

namespace player_fixture {

// Hands out the values: each call gives the next one, so every field differs from its neighbours.
struct Seed {
    int64_t n = 0;
    int64_t Integer() {
        ++n;
        switch (n % 7) {
            case 0: return 0;
            case 1: return n;
            case 2: return -n;
            case 3: return 0x7FFE + n;             // past the inline range
            case 4: return 100000 * n;
            case 5: return -10000000000LL - n;     // needs 8 bytes
            default: return (int64_t{1} << 40) + n;
        }
    }
    int64_t Key() { return 1000 + (++n); }
    std::string Text() {
        ++n;
        switch (n % 4) {
            case 0: return "";
            case 1: return "名字" + std::to_string(n);
            default: return "text" + std::to_string(n);
        }
    }
    std::string TextKey() { return "key" + std::to_string(++n); }
    bool Boolean() { return (++n % 2) == 0; }
};

inline void Fill(SprotoType::battle::BattleLog& r, Seed& s);
inline void Fill(SprotoType::rep::Hero& r, Seed& s);
inline void Fill(SprotoType::rep::Tech& r, Seed& s);
inline void Fill(SprotoType::rep::Rune& r, Seed& s);
inline void Fill(SprotoType::rep::Input& r, Seed& s);
inline void Fill(SprotoType::rep::OneInput& r, Seed& s);
inline void Fill(SprotoType::rep::DetailScore& r, Seed& s);
inline void Fill(SprotoType::rep::BindFriendRewardInfo& r, Seed& s);
inline void Fill(SprotoType::player::BlackMarket& r, Seed& s);
inline void Fill(SprotoType::player::BlackMarketInfo& r, Seed& s);
inline void Fill(SprotoType::player::NoticeSell& r, Seed& s);
inline void Fill(SprotoType::player::NoticeItem& r, Seed& s);
inline void Fill(SprotoType::player::ShardAwardInfo& r, Seed& s);
inline void Fill(SprotoType::player::Chest& r, Seed& s);
inline void Fill(SprotoType::player::Tips& r, Seed& s);
inline void Fill(SprotoType::player::Energy& r, Seed& s);
inline void Fill(SprotoType::player::GuideProgress& r, Seed& s);
inline void Fill(SprotoType::player::PvpChestGroove& r, Seed& s);
inline void Fill(SprotoType::player::PvpRecord& r, Seed& s);
inline void Fill(SprotoType::player::ArenaReward& r, Seed& s);
inline void Fill(SprotoType::player::PveChallenge& r, Seed& s);
inline void Fill(SprotoType::player::Season& r, Seed& s);
inline void Fill(SprotoType::player::PveSeasonWaveInfo& r, Seed& s);
inline void Fill(SprotoType::player::ClimbingTower& r, Seed& s);
inline void Fill(SprotoType::player::Museum& r, Seed& s);
inline void Fill(SprotoType::player::Museum::Statue& r, Seed& s);
inline void Fill(SprotoType::player::Museum::Achievement& r, Seed& s);
inline void Fill(SprotoType::player::Museum::Facility& r, Seed& s);
inline void Fill(SprotoType::player::Museum::DropItem& r, Seed& s);
inline void Fill(SprotoType::player::Personal& r, Seed& s);
inline void Fill(SprotoType::player::Player& r, Seed& s);
inline void Fill(SprotoType::player::SvrPlayer& r, Seed& s);
inline void Fill(SprotoType::player::ServerData& r, Seed& s);
inline void Fill(SprotoType::player::Basic& r, Seed& s);
inline void Fill(SprotoType::player::Item& r, Seed& s);
inline void Fill(SprotoType::player::CheckPoint& r, Seed& s);
inline void Fill(SprotoType::player::Hero& r, Seed& s);
inline void Fill(SprotoType::player::CardSet& r, Seed& s);
inline void Fill(SprotoType::player::Tech& r, Seed& s);
inline void Fill(SprotoType::player::WeaponExtraPct& r, Seed& s);
inline void Fill(SprotoType::player::PokedexInfo& r, Seed& s);
inline void Fill(SprotoType::player::RuneInfo& r, Seed& s);
inline void Fill(SprotoType::player::Star& r, Seed& s);
inline void Fill(SprotoType::player::MarketFlag& r, Seed& s);
inline void Fill(SprotoType::player::RuneSlot& r, Seed& s);
inline void Fill(SprotoType::player::WeaponInfo& r, Seed& s);
inline void Fill(SprotoType::player::PropItemInfo& r, Seed& s);
inline void Fill(SprotoType::runeWeapon::RuneInWeapon& r, Seed& s);
inline void Fill(SprotoType::runeWeapon::RuneWeaponInfo& r, Seed& s);
inline void Fill(SprotoType::player::PurchasedRecord& r, Seed& s);
inline void Fill(SprotoType::player::PurchasedProduct& r, Seed& s);
inline void Fill(SprotoType::player::MonthlyCard& r, Seed& s);
inline void Fill(SprotoType::player::IntroduceGift& r, Seed& s);
inline void Fill(SprotoType::player::TriggerIntroduceGift& r, Seed& s);
inline void Fill(SprotoType::player::IntroduceState& r, Seed& s);
inline void Fill(SprotoType::player::BasicPlayer& r, Seed& s);
inline void Fill(SprotoType::player::VisiPlayer& r, Seed& s);
inline void Fill(SprotoType::player::FriendBaseInfo& r, Seed& s);
inline void Fill(SprotoType::player::Mail& r, Seed& s);
inline void Fill(SprotoType::player::Ach& r, Seed& s);
inline void Fill(SprotoType::player::TaskGroup& r, Seed& s);
inline void Fill(SprotoType::player::Task& r, Seed& s);
inline void Fill(SprotoType::player::TaskCache& r, Seed& s);
inline void Fill(SprotoType::player::DailyTaskCache& r, Seed& s);
inline void Fill(SprotoType::player::DailyTaskProgress& r, Seed& s);
inline void Fill(SprotoType::player::ActivityData& r, Seed& s);
inline void Fill(SprotoType::player::Activity& r, Seed& s);
inline void Fill(SprotoType::player::BattlePass& r, Seed& s);
inline void Fill(SprotoType::player::BattlePass::Position& r, Seed& s);
inline void Fill(SprotoType::player::DailyInstanceZone& r, Seed& s);
inline void Fill(SprotoType::player::DifficultInfo& r, Seed& s);
inline void Fill(SprotoType::player::InvadeBattleInfo& r, Seed& s);
inline void Fill(SprotoType::player::Working& r, Seed& s);

inline void Fill(SprotoType::battle::BattleLog& r, Seed& s) {
    r.log_id(s.Text());
    r.map_id(s.Text());
    {
        auto v = std::make_shared<SprotoType::player::BasicPlayer>();
        Fill(*v, s);
        r.player(v);
    }
    r.status(s.Integer());
    r.score(s.Integer());
    r.random_seed(s.Integer());
    r.towers({s.Integer(), s.Integer()});
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::rep::Hero>();
        Fill(*v, s);
        r.mutable_heros().push_back(v);
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::rep::Tech>();
        Fill(*v, s);
        r.mutable_techs().push_back(v);
    }
    r.frame_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::rep::Input>();
        Fill(*v, s);
        v->frame_id(s.Key());
        r.mutable_inputs()[v->frame_id()] = v;
    }
    r.result(s.Text());
    r.version(s.Text());
    r.mode(s.Integer());
    {
        auto v = std::make_shared<SprotoType::rep::DetailScore>();
        Fill(*v, s);
        r.detail_score(v);
    }
    r.music(s.Integer());
    r.shared(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::rep::Rune>();
        Fill(*v, s);
        r.mutable_runes().push_back(v);
    }
}

inline void Fill(SprotoType::rep::Hero& r, Seed& s) {
    r.id(s.Integer());
    r.level(s.Integer());
    r.star(s.Integer());
    r.main(s.Integer());
    r.skin(s.Integer());
}

inline void Fill(SprotoType::rep::Tech& r, Seed& s) {
    r.type(s.Integer());
    r.level(s.Integer());
    r.weapon_extra_pct(s.Integer());
    r.detail_weapon_value({s.Integer(), s.Integer()});
}

inline void Fill(SprotoType::rep::Rune& r, Seed& s) {
    r.id(s.Integer());
    r.level(s.Integer());
}

inline void Fill(SprotoType::rep::Input& r, Seed& s) {
    r.frame_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::rep::OneInput>();
        Fill(*v, s);
        r.mutable_one_input().push_back(v);
    }
}

inline void Fill(SprotoType::rep::OneInput& r, Seed& s) {
    r.type(s.Integer());
    r.args({s.Integer(), s.Integer()});
}

inline void Fill(SprotoType::rep::DetailScore& r, Seed& s) {
    r.star_score(s.Integer());
    r.time_score(s.Integer());
    r.kill_score(s.Integer());
    r.gold_score(s.Integer());
    r.build_score(s.Integer());
    r.hero_life(s.Integer());
}

inline void Fill(SprotoType::rep::BindFriendRewardInfo& r, Seed& s) {
    r.rewardType(s.Integer());
    r.rewardGrade(s.Integer());
    r.rewardStatus(s.Integer());
}

inline void Fill(SprotoType::player::BlackMarket& r, Seed& s) {
    r.market_type(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::BlackMarketInfo>();
        Fill(*v, s);
        r.mutable_black_market_info().push_back(v);
    }
    r.refresh_count(s.Integer());
    r.next_update_time(s.Integer());
}

inline void Fill(SprotoType::player::BlackMarketInfo& r, Seed& s) {
    r.id(s.Integer());
    r.limit_count(s.Integer());
}

inline void Fill(SprotoType::player::NoticeSell& r, Seed& s) {
    r.start_at(s.Integer());
    r.end_at(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::NoticeItem>();
        Fill(*v, s);
        r.mutable_items().push_back(v);
    }
    r.id(s.Integer());
}

inline void Fill(SprotoType::player::NoticeItem& r, Seed& s) {
    r.id(s.Integer());
    r.item_id(s.Integer());
    r.item_count(s.Integer());
    r.cost_type(s.Integer());
    r.item_price(s.Integer());
    r.sell_times(s.Integer());
    r.bought_times(s.Integer());
}

inline void Fill(SprotoType::player::ShardAwardInfo& r, Seed& s) {
    r.id(s.Integer());
    r.awarded(s.Integer());
}

inline void Fill(SprotoType::player::Chest& r, Seed& s) {
    r.id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Item>();
        Fill(*v, s);
        r.mutable_items().push_back(v);
    }
}

inline void Fill(SprotoType::player::Tips& r, Seed& s) {
    r.id(s.Integer());
    r.tip_content(s.Text());
    r.StartTime(s.Integer());
    r.EndTime(s.Integer());
}

inline void Fill(SprotoType::player::Energy& r, Seed& s) {
    r.regen_time(s.Integer());
    r.left_buy_count(s.Integer());
    r.watch_ads_count(s.Integer());
    r.start_ads_time(s.Integer());
    r.stop_ads_time(s.Integer());
}

inline void Fill(SprotoType::player::GuideProgress& r, Seed& s) {
    r.current_id(s.Integer());
    r.excuted_ids({s.Integer(), s.Integer()});
}

inline void Fill(SprotoType::player::PvpChestGroove& r, Seed& s) {
    r.idx(s.Integer());
    r.status(s.Integer());
}

inline void Fill(SprotoType::player::PvpRecord& r, Seed& s) {
    r.uid(s.Integer());
    r.count(s.Integer());
}

inline void Fill(SprotoType::player::ArenaReward& r, Seed& s) {
    r.level(s.Integer());
}

inline void Fill(SprotoType::player::PveChallenge& r, Seed& s) {
    r.pve_id(s.Integer());
    r.count(s.Integer());
}

inline void Fill(SprotoType::player::Season& r, Seed& s) {
    r.type(s.Integer());
    r.end_time(s.Integer());
    r.term(s.Integer());
}

inline void Fill(SprotoType::player::PveSeasonWaveInfo& r, Seed& s) {
    r.type(s.Integer());
    r.term(s.Integer());
    r.wave(s.Integer());
}

inline void Fill(SprotoType::player::ClimbingTower& r, Seed& s) {
    r.id(s.Integer());
    r.count(s.Integer());
    r.unfinish_id(s.Integer());
}

inline void Fill(SprotoType::player::Museum& r, Seed& s) {
    r.level(s.Integer());
    r.exp(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Museum::Statue>();
        Fill(*v, s);
        v->type(s.Key());
        r.mutable_statues()[v->type()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Museum::Statue>();
        Fill(*v, s);
        v->type(s.Key());
        r.mutable_unlock_statues()[v->type()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Museum::Achievement>();
        Fill(*v, s);
        v->type(s.Key());
        r.mutable_achievements()[v->type()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Museum::Facility>();
        Fill(*v, s);
        v->type(s.Key());
        r.mutable_facilities()[v->type()] = v;
    }
    r.pve_count(s.Integer());
    r.collect_time(s.Integer());
    r.collect_seed(s.Integer());
    r.drop_silver_count(s.Integer());
    r.drop_props_count(s.Integer());
    r.pickup_silver_count(s.Integer());
    r.pickup_props_count(s.Integer());
}

inline void Fill(SprotoType::player::Museum::Statue& r, Seed& s) {
    r.id(s.Integer());
    r.type(s.Integer());
}

inline void Fill(SprotoType::player::Museum::Achievement& r, Seed& s) {
    r.type(s.Integer());
    r.value(s.Integer());
}

inline void Fill(SprotoType::player::Museum::Facility& r, Seed& s) {
    r.type(s.Integer());
    r.level(s.Integer());
}

inline void Fill(SprotoType::player::Museum::DropItem& r, Seed& s) {
    r.time(s.Integer());
    r.level(s.Integer());
    r.type(s.Integer());
    r.count(s.Integer());
}

inline void Fill(SprotoType::player::Personal& r, Seed& s) {
    r.share(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Ach>();
        Fill(*v, s);
        v->ach_id(s.Key());
        r.mutable_achs()[v->ach_id()] = v;
    }
    r.unfinish_pve_id(s.Integer());
    {
        auto v = std::make_shared<SprotoType::battle::BattleLog>();
        Fill(*v, s);
        r.unfinish_log(v);
    }
    r.rename_count(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::TaskGroup>();
        Fill(*v, s);
        v->group_id(s.Key());
        r.mutable_task_groups()[v->group_id()] = v;
    }
    r.match_level(s.Integer());
    r.user_frame_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::PvpChestGroove>();
        Fill(*v, s);
        r.mutable_pvp_chest_groove().push_back(v);
    }
    r.reset_treasurebox_remain(s.Integer());
    r.pvp_chest_iterator(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::PurchasedRecord>();
        Fill(*v, s);
        v->goods_id(s.Key());
        r.mutable_purchased_records()[v->goods_id()] = v;
    }
    r.received_guide_id({s.Integer(), s.Integer()});
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::PvpRecord>();
        Fill(*v, s);
        v->uid(s.Key());
        r.mutable_pvp_records()[v->uid()] = v;
    }
    r.ability(s.Integer());
    {
        auto v = std::make_shared<SprotoType::player::InvadeBattleInfo>();
        Fill(*v, s);
        r.invade_battle_info(v);
    }
    r.invade_reset_time(s.Integer());
    r.unfinish_invade_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::rep::BindFriendRewardInfo>();
        Fill(*v, s);
        r.mutable_invite_reward_info().push_back(v);
    }
    r.first_recharge_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::MonthlyCard>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_monthly_card_info()[v->id()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::IntroduceGift>();
        Fill(*v, s);
        v->group_id(s.Key());
        r.mutable_introduce_gift()[v->group_id()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::TriggerIntroduceGift>();
        Fill(*v, s);
        v->condition_id(s.Key());
        r.mutable_trigger_introduce_gift()[v->condition_id()] = v;
    }
    r.pvp_daily_victory_match_count(s.Integer());
    r.ads_video_count(s.Integer());
    r.is_first_invade(s.Integer());
    {
        auto v = std::make_shared<SprotoType::player::GuideProgress>();
        Fill(*v, s);
        r.guide_progress(v);
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::ArenaReward>();
        Fill(*v, s);
        v->level(s.Key());
        r.mutable_arena_reward()[v->level()] = v;
    }
    r.advai_remain_count(s.Integer());
    r.advai_end_ts(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::DailyInstanceZone>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_daily_instance_zones()[v->id()] = v;
    }
    r.unfinish_instance_zone_id(s.Integer());
    {
        auto v = std::make_shared<SprotoType::player::DailyInstanceZone>();
        Fill(*v, s);
        r.instance_zone_battle_info(v);
    }
    r.limited_daily_obtain_gems(s.Integer());
    r.daily_version(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::PveChallenge>();
        Fill(*v, s);
        r.mutable_pve_challenge().push_back(v);
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::TaskCache>();
        Fill(*v, s);
        v->type(s.Key());
        r.mutable_task_cache()[v->type()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::PvpRecord>();
        Fill(*v, s);
        v->uid(s.Key());
        r.mutable_pvp_record_robots()[v->uid()] = v;
    }
    r.pvp_reduce_value(s.Integer());
    r.sequent_cheat_num(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::DailyTaskCache>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_daily_task_cache()[v->id()] = v;
    }
    {
        auto v = std::make_shared<SprotoType::player::DailyTaskProgress>();
        Fill(*v, s);
        r.daily_task_progress(v);
    }
    r.first_god_lottory(s.Integer());
    r.unfinish_dungen_id(s.Text());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::ActivityData>();
        Fill(*v, s);
        v->act_id(s.Key());
        r.mutable_activity_data()[v->act_id()] = v;
    }
    {
        auto v = std::make_shared<SprotoType::player::Museum>();
        Fill(*v, s);
        r.museum(v);
    }
    {
        auto v = std::make_shared<SprotoType::player::BlackMarket>();
        Fill(*v, s);
        r.black_market(v);
    }
    r.dungen_attend_remain(s.Integer());
    {
        auto v = std::make_shared<SprotoType::player::BlackMarket>();
        Fill(*v, s);
        r.purple_coin_black_market(v);
    }
    {
        auto v = std::make_shared<SprotoType::player::Energy>();
        Fill(*v, s);
        r.energy(v);
    }
    {
        auto v = std::make_shared<SprotoType::player::ClimbingTower>();
        Fill(*v, s);
        r.climbing_tower(v);
    }
    r.pve_level(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::PurchasedProduct>();
        Fill(*v, s);
        v->id(s.TextKey());
        r.mutable_purchased_product_id()[v->id()] = v;
    }
    r.facebook_liked(s.Integer());
    r.shared_game(s.Integer());
    r.facebook_invited_num(s.Integer());
    r.facebook_invite_award_progress(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::ShardAwardInfo>();
        Fill(*v, s);
        r.mutable_already_shared_hero().push_back(v);
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::ShardAwardInfo>();
        Fill(*v, s);
        r.mutable_already_shared_soldier().push_back(v);
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::ShardAwardInfo>();
        Fill(*v, s);
        r.mutable_already_shared_weanpon().push_back(v);
    }
    r.crystal_buy_coin_count(s.Integer());
    r.cumulative_pay_point(s.Integer());
    r.already_get_cumulative_pay_award({s.Integer(), s.Integer()});
    r.cumulative_pay_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::NoticeSell>();
        Fill(*v, s);
        r.mutable_notice_sell().push_back(v);
    }
    r.buy_dungen_count(s.Integer());
    r.buy_climb_count(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Season>();
        Fill(*v, s);
        v->type(s.Key());
        r.mutable_seasons()[v->type()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::PveSeasonWaveInfo>();
        Fill(*v, s);
        r.mutable_pve_season_wave_info().push_back(v);
    }
    r.exchange_hero_piece_num(s.Integer());
    r.exchange_tower_piece_num(s.Integer());
    r.facilities_subsidy(s.Integer());
    r.recharge_fee_total(s.Text());
}

inline void Fill(SprotoType::player::Player& r, Seed& s) {
    r.uid(s.Integer());
    {
        auto v = std::make_shared<SprotoType::player::Basic>();
        Fill(*v, s);
        r.basic(v);
    }
    {
        auto v = std::make_shared<SprotoType::player::Personal>();
        Fill(*v, s);
        r.personal(v);
    }
    r.create_ts(s.Integer());
    r.version(s.Integer());
    r.open_id(s.Text());
    r.logout(s.Integer());
}

inline void Fill(SprotoType::player::SvrPlayer& r, Seed& s) {
    r.uid(s.Integer());
    {
        auto v = std::make_shared<SprotoType::player::Basic>();
        Fill(*v, s);
        r.basic(v);
    }
    {
        auto v = std::make_shared<SprotoType::player::Personal>();
        Fill(*v, s);
        r.personal(v);
    }
    r.create_ts(s.Integer());
    r.version(s.Integer());
    {
        auto v = std::make_shared<SprotoType::player::ServerData>();
        Fill(*v, s);
        r.svr_data(v);
    }
    r.open_id(s.Text());
    r.logout(s.Integer());
}

inline void Fill(SprotoType::player::ServerData& r, Seed& s) {
    r.pay_version(s.Integer());
    r.lastlogin_channel(s.Integer());
    r.lastlogin_platid(s.Integer());
    r.account_id(s.Text());
    r.firstlogin_ts(s.Integer());
    r.lastlogin_ts(s.Integer());
    r.account_firstlogin_ts(s.Integer());
    r.account_firstlogin_serverid(s.Integer());
    r.lastlogin_channel_type(s.Integer());
    {
        auto v = std::make_shared<SprotoType::player::BattlePass>();
        Fill(*v, s);
        r.battle_pass(v);
    }
}

inline void Fill(SprotoType::player::Basic& r, Seed& s) {
    r.name(s.Text());
    r.lang(s.Integer());
    r.country(s.Integer());
    r.flag(s.Integer());
    r.level(s.Integer());
    r.exp(s.Integer());
    r.heart_ts(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Item>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_items()[v->id()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::CheckPoint>();
        Fill(*v, s);
        v->level(s.Key());
        r.mutable_check_points()[v->level()] = v;
    }
    r.medal(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Hero>();
        Fill(*v, s);
        v->hero_id(s.Key());
        r.mutable_heroes()[v->hero_id()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::CardSet>();
        Fill(*v, s);
        v->number(s.Key());
        r.mutable_card_sets()[v->number()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Tech>();
        Fill(*v, s);
        v->tech_type(s.Key());
        r.mutable_techs()[v->tech_type()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::PokedexInfo>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_pokedex()[v->id()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::RuneInfo>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_runes()[v->id()] = v;
    }
    r.cp_max_level(s.Integer());
    r.sign_count(s.Integer());
    r.sign_symbol(s.Integer());
    r.medal_max(s.Integer());
    r.invite_code(s.Text());
    r.bind_status(s.Integer());
    r.target_bindcode(s.Text());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Star>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_star()[v->id()] = v;
    }
    r.head_portrait(s.Integer());
    r.head_frame(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::runeWeapon::RuneInWeapon>();
        Fill(*v, s);
        v->weapon_id(s.Key());
        r.mutable_rune_weapons()[v->weapon_id()] = v;
    }
    r.forge_africa(s.Integer());
    r.replacement_flag(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::MarketFlag>();
        Fill(*v, s);
        v->type(s.Key());
        r.mutable_refresh_market()[v->type()] = v;
    }
}

inline void Fill(SprotoType::player::Item& r, Seed& s) {
    r.id(s.Integer());
    r.count(s.Integer());
}

inline void Fill(SprotoType::player::CheckPoint& r, Seed& s) {
    r.level(s.Integer());
    r.star(s.Integer());
    r.score(s.Integer());
    r.receive(s.Integer());
    r.id(s.Integer());
    r.season_wave(s.Integer());
    r.max_wave(s.Integer());
}

inline void Fill(SprotoType::player::Hero& r, Seed& s) {
    r.hero_id(s.Integer());
    r.level(s.Integer());
    r.exp(s.Integer());
    r.star(s.Integer());
    r.skin(s.Integer());
}

inline void Fill(SprotoType::player::CardSet& r, Seed& s) {
    r.number(s.Integer());
    r.heros({s.Integer(), s.Integer()});
    r.towers({s.Integer(), s.Integer()});
    r.main_hero(s.Integer());
}

inline void Fill(SprotoType::player::Tech& r, Seed& s) {
    r.tech_type(s.Integer());
    r.tech_level(s.Integer());
    r.weapon_extra_pct(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::WeaponExtraPct>();
        Fill(*v, s);
        v->slot_pos(s.Key());
        r.mutable_r_weapon_extra_pct()[v->slot_pos()] = v;
    }
}

inline void Fill(SprotoType::player::WeaponExtraPct& r, Seed& s) {
    r.slot_pos(s.Integer());
    r.weapon_extra_pct(s.Integer());
}

inline void Fill(SprotoType::player::PokedexInfo& r, Seed& s) {
    r.id(s.Integer());
    r.status(s.Integer());
}

inline void Fill(SprotoType::player::RuneInfo& r, Seed& s) {
    r.id(s.Integer());
    r.level(s.Integer());
    r.status(s.Integer());
    r.extra_percent(s.Integer());
}

inline void Fill(SprotoType::player::Star& r, Seed& s) {
    r.id(s.Integer());
    r.star(s.Integer());
    r.cup(s.Integer());
}

inline void Fill(SprotoType::player::MarketFlag& r, Seed& s) {
    r.type(s.Integer());
    r.flag(s.Integer());
}

inline void Fill(SprotoType::player::RuneSlot& r, Seed& s) {
    r.index(s.Integer());
    r.rune_id(s.Integer());
    r.rune_type(s.Integer());
}

inline void Fill(SprotoType::player::WeaponInfo& r, Seed& s) {
    r.id(s.Integer());
    r.slot_info({s.Integer(), s.Integer()});
    r.tech_level(s.Integer());
}

inline void Fill(SprotoType::player::PropItemInfo& r, Seed& s) {
    r.id(s.Integer());
    r.level(s.Integer());
}

inline void Fill(SprotoType::runeWeapon::RuneInWeapon& r, Seed& s) {
    r.weapon_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::runeWeapon::RuneWeaponInfo>();
        Fill(*v, s);
        v->index(s.Key());
        r.mutable_slots()[v->index()] = v;
    }
}

inline void Fill(SprotoType::runeWeapon::RuneWeaponInfo& r, Seed& s) {
    r.rune_id(s.Integer());
    r.index(s.Integer());
}

inline void Fill(SprotoType::player::PurchasedRecord& r, Seed& s) {
    r.goods_id(s.Integer());
    r.purchase_count(s.Integer());
}

inline void Fill(SprotoType::player::PurchasedProduct& r, Seed& s) {
    r.id(s.Text());
}

inline void Fill(SprotoType::player::MonthlyCard& r, Seed& s) {
    r.id(s.Integer());
    r.state(s.Integer());
    r.get_ts(s.Integer());
    r.left_count(s.Integer());
}

inline void Fill(SprotoType::player::IntroduceGift& r, Seed& s) {
    r.group_id(s.Integer());
    r.progress(s.Integer());
    r.introduce_during(s.Integer());
    r.is_ended(s.Integer());
    r.is_time_push(s.Integer());
    r.loop_time(s.Integer());
    r.end_time(s.Integer());
    r.is_bought(s.Boolean());
}

inline void Fill(SprotoType::player::TriggerIntroduceGift& r, Seed& s) {
    r.condition_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::IntroduceState>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_info()[v->id()] = v;
    }
}

inline void Fill(SprotoType::player::IntroduceState& r, Seed& s) {
    r.id(s.Integer());
    r.state(s.Integer());
}

inline void Fill(SprotoType::player::BasicPlayer& r, Seed& s) {
    r.uid(s.Integer());
    r.name(s.Text());
    r.flag(s.Integer());
    r.medal(s.Integer());
    r.star_cnt(s.Integer());
    r.head_portrait(s.Integer());
    r.head_frame(s.Integer());
}

inline void Fill(SprotoType::player::VisiPlayer& r, Seed& s) {
    r.uid(s.Integer());
    r.name(s.Text());
    r.star_cnt(s.Integer());
    r.medal(s.Integer());
    r.medal_max(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::CheckPoint>();
        Fill(*v, s);
        v->level(s.Key());
        r.mutable_check_points()[v->level()] = v;
    }
    {
        auto v = std::make_shared<SprotoType::player::CardSet>();
        Fill(*v, s);
        r.card_sets(v);
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Tech>();
        Fill(*v, s);
        v->tech_type(s.Key());
        r.mutable_techs()[v->tech_type()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Hero>();
        Fill(*v, s);
        v->hero_id(s.Key());
        r.mutable_heroes()[v->hero_id()] = v;
    }
    r.cup_cnt(s.Integer());
    r.head_portrait(s.Integer());
    r.head_frame(s.Integer());
    r.statues({s.Integer(), s.Integer()});
}

inline void Fill(SprotoType::player::FriendBaseInfo& r, Seed& s) {
    r.account_id(s.Text());
    r.uid(s.Integer());
    r.star_count(s.Integer());
    r.cp_max_level(s.Integer());
    r.medal(s.Integer());
    r.head_portrait(s.Integer());
    r.head_frame(s.Integer());
}

inline void Fill(SprotoType::player::Mail& r, Seed& s) {
    r.mail_id(s.Text());
    r.sender(s.Text());
    r.title(s.Text());
    r.content(s.Text());
    r.send_ts(s.Integer());
    r.expire_ts(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Item>();
        Fill(*v, s);
        r.mutable_attachment().push_back(v);
    }
}

inline void Fill(SprotoType::player::Ach& r, Seed& s) {
    r.ach_id(s.Integer());
    r.point(s.Integer());
    r.get_level(s.Integer());
}

inline void Fill(SprotoType::player::TaskGroup& r, Seed& s) {
    r.group_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Task>();
        Fill(*v, s);
        v->task_id(s.Key());
        r.mutable_tasks()[v->task_id()] = v;
    }
}

inline void Fill(SprotoType::player::Task& r, Seed& s) {
    r.task_id(s.Integer());
    r.value(s.Integer());
}

inline void Fill(SprotoType::player::TaskCache& r, Seed& s) {
    r.type(s.Integer());
    r.value(s.Integer());
}

inline void Fill(SprotoType::player::DailyTaskCache& r, Seed& s) {
    r.id(s.Integer());
    r.type(s.Integer());
    r.value(s.Integer());
}

inline void Fill(SprotoType::player::DailyTaskProgress& r, Seed& s) {
    r.progress(s.Integer());
    r.task_reward_id(s.Integer());
}

inline void Fill(SprotoType::player::ActivityData& r, Seed& s) {
    r.act_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Activity>();
        Fill(*v, s);
        r.mutable_act_type().push_back(v);
    }
    r.finish_count(s.Integer());
    r.is_finish(s.Integer());
    r.progress(s.Integer());
    r.trigger_time(s.Integer());
}

inline void Fill(SprotoType::player::Activity& r, Seed& s) {
    r.act_type(s.Integer());
    r.value(s.Integer());
    r.args_m(s.Integer());
    r.args_n(s.Integer());
}

inline void Fill(SprotoType::player::BattlePass& r, Seed& s) {
    r.challenge_task_round(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Task>();
        Fill(*v, s);
        v->task_id(s.Key());
        r.mutable_challenge_task_pool()[v->task_id()] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Task>();
        Fill(*v, s);
        v->task_id(s.Key());
        r.mutable_daily_task_pool()[v->task_id()] = v;
    }
    r.reward_round(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::BattlePass::Position>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_reward_position()[v->id()] = v;
    }
    r.token_expire_time(s.Integer());
    r.daily_check_time(s.Integer());
    r.reset_time(s.Integer());
}

inline void Fill(SprotoType::player::BattlePass::Position& r, Seed& s) {
    r.id(s.Integer());
    r.type(s.Integer());
}

inline void Fill(SprotoType::player::DailyInstanceZone& r, Seed& s) {
    r.id(s.Integer());
    r.achieve_count(s.Integer());
    r.pve_id(s.Text());
    r.monster_id(s.Text());
    r.limit_term({s.Integer(), s.Integer()});
    r.randseed(s.Integer());
    r.difficult_level(s.Integer());
    r.begin_point(s.Integer());
    r.is_reset_iz(s.Integer());
    r.win_count(s.Integer());
    r.is_open(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::DifficultInfo>();
        Fill(*v, s);
        v->diffculty_level(s.Key());
        r.mutable_difficult_info()[v->diffculty_level()] = v;
    }
}

inline void Fill(SprotoType::player::DifficultInfo& r, Seed& s) {
    r.diffculty_level(s.Integer());
    r.win_count(s.Integer());
}

inline void Fill(SprotoType::player::InvadeBattleInfo& r, Seed& s) {
    r.cur_count(s.Integer());
    r.map_level_id(s.Integer());
    r.invade_id(s.Integer());
    r.boss_id(s.Integer());
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_shared<SprotoType::player::Item>();
        Fill(*v, s);
        v->id(s.Key());
        r.mutable_reward()[v->id()] = v;
    }
    r.limit_id({s.Integer(), s.Integer()});
    r.path_idx(s.Integer());
}

inline void Fill(SprotoType::player::Working& r, Seed& s) {
    r.start_time(s.Integer());
    r.upgrade_time(s.Integer());
    r.tech_type(s.Integer());
    r.worker_ids({s.Integer(), s.Integer()});
    r.prop_type(s.Integer());
}

// The whole player record, every nested record type filled.
inline SprotoType::player::Player MakeFullPlayer() {
    SprotoType::player::Player p;
    Seed s;
    Fill(p, s);
    return p;
}

// A fully filled record of any type (the records the player record does not hold, too).
template <class R>
R MakeFull(int64_t seed = 0) {
    R r;
    Seed s{seed};
    Fill(r, s);
    return r;
}

}  // namespace player_fixture
