#pragma once
// The player model's fixture: a configuration built in code with a row for each table the load
// reads, the managers the load hands parts to, and builders of player records (the record of the
// cases worth a look among them). Shared by the model's tests, its fuzz target and its benchmark.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "commerce/SignSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "engine/GameObject.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "player/CardSetSystem.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "protocol/player/purchases.h"
#include "protocol/player/tasks.h"
#include "pvp/PvpSystem.h"
#include "tests/config/ShopRows.h"
#include "tests/support/ClientParts.h"
#include "tools/tablewriter/ConfigFile.h"

namespace player_model_fixture {

using sp = SprotoType::player;

constexpr int32_t kNow = 1'800'000'000;
constexpr int32_t kHead = 5001;
constexpr int32_t kFrame = 6001;
// The client configuration script the markets' refreshes read their daily counts from.
constexpr const char* kLuaConfig = "return { total_refresh_count = 5, total_purple_refresh_count = 4 }";

// Written with the table writer and read back through the client's loader; nullptr when that fails.
inline std::unique_ptr<table::Config> MakeConfig() {
    table::ConfigTables t;
    {
        for (auto [id, type] : {std::pair{9, 1}, {5, 1}, {kHead, 14}, {kFrame, 15}}) {
            table::ItemDefine& row = t.Item.emplace_back();
            row.id = id;
            row.item_type = type;
        }
        for (int32_t id : {1, 2, 49, 50, 51}) t.Hero.emplace_back().id = id;
        // Level 101: a normal row (difficulty 1) and a cup row; level 1 counts no stars.
        for (auto [id, level, difficult] : {std::tuple{1011, 101, 1}, {1014, 101, 4}, {11, 1, 1}}) {
            table::CheckPointDefine& row = t.CheckPoint.emplace_back();
            row.id = id;
            row.Level = level;
            row.Difficult = difficult;
        }
        for (int32_t type : {7, 8}) t.Tech.emplace_back().TechType = type;
        for (int32_t id : {301, 302}) {
            table::PropDefine& row = t.Prop.emplace_back();
            row.Id = id;
            row.PropEnum = id;
        }
        t.Rune.emplace_back().Id = 401;
        for (int32_t id : {601, 602}) t.Pokedex.emplace_back().Id = id;
        for (auto [level, medals] : {std::pair{1, 0}, {2, 100}}) {
            table::ArenaDefine& row = t.Arena.emplace_back();
            row.id = level;
            row.Level = level;
            row.LimitMedalNumber = medals;
        }
        for (auto [id, number] : {std::pair{701, 3}, {702, 5}, {703, 1}}) {
            table::DailyTaskDefine& row = t.DailyTask.emplace_back();
            row.id = id;
            row.Number = number;
        }
        table::CommonDefine& common = t.Common.emplace_back();
        common.DailyTaskReward = {1, 2, 3};
        for (auto [id, type] : {std::pair{1, 6}, {2, 3}, {3, 6}}) {
            table::FaceBookShareDefine& row = t.FaceBookShare.emplace_back();
            row.id = id;
            row.Type = type;
        }
        for (int32_t group : {1, 2, 3})
            for (int32_t priority : {1, 2}) tabletest::AddPackRow(t, group, priority);
    }
    auto loaded = table::ConfigFromBin(table::WriteConfigBin(t));
    return loaded ? std::move(loaded).Value() : nullptr;
}

// The managers the load hands parts of the record to, on `go` (the Lua manager the markets'
// refreshes read is the caller's).
inline void AddLoadManagers(engine::GameObject& go) {
    testsupport::MakeManagers<SignSystem, PvpSystem, CardSetSystem, TechSystem, DailyInstanceZoneSystem, TaskSystem>(
        go);
}

template <class R>
inline std::shared_ptr<R> Make() {
    return std::make_shared<R>();
}

inline std::shared_ptr<sp::IntroduceGift> Gift(int64_t group, int64_t progress, int64_t start, int64_t ended = 0) {
    auto g = Make<sp::IntroduceGift>();
    g->group_id(group);
    g->progress(progress);
    g->introduce_during(start);
    g->is_ended(ended);
    return g;
}

inline void AddItem(sp::Basic& basic, int64_t id, int64_t count) {
    auto item = Make<sp::Item>();
    item->id(id);
    item->count(count);
    basic.mutable_items()[id] = item;
}

inline void AddCheckPoint(sp::Basic& basic, int64_t level, int64_t star, int64_t receive) {
    auto cp = Make<sp::CheckPoint>();
    cp->level(level);
    cp->star(star);
    cp->score(star * 100);
    cp->receive(receive);
    basic.mutable_check_points()[level] = cp;
}

inline void AddStar(sp::Basic& basic, int64_t id, int64_t star, int64_t cup) {
    auto s = Make<sp::Star>();
    s->id(id);
    s->star(star);
    s->cup(cup);
    basic.mutable_star()[id] = s;
}

inline void AddHero(sp::Basic& basic, int64_t id, int64_t level) {
    auto h = Make<sp::Hero>();
    h->hero_id(id);
    h->level(level);
    h->star(2);
    basic.mutable_heroes()[id] = h;
}

inline void AddTech(sp::Basic& basic, int64_t type, std::vector<std::pair<int64_t, int64_t>> slots) {
    auto tech = Make<sp::Tech>();
    tech->tech_type(type);
    tech->tech_level(3);
    tech->weapon_extra_pct(999);  // the old single value is not read
    for (auto [pos, value] : slots) {
        auto w = Make<sp::WeaponExtraPct>();
        w->slot_pos(pos);
        w->weapon_extra_pct(value);
        tech->mutable_r_weapon_extra_pct()[pos] = w;
    }
    basic.mutable_techs()[type] = tech;
}

inline void AddRune(sp::Basic& basic, int64_t id) {
    auto r = Make<sp::RuneInfo>();
    r->id(id);
    r->level(4);
    r->status(1);
    r->extra_percent(250);
    basic.mutable_runes()[id] = r;
}

inline void AddDailyTask(sp::Personal& personal, int64_t id, int64_t value) {
    auto t = Make<sp::DailyTaskCache>();
    t->id(id);
    t->value(value);
    personal.mutable_daily_task_cache()[id] = t;
}

inline void AddGroove(sp::Personal& personal, int64_t idx, int64_t status) {
    auto g = Make<sp::PvpChestGroove>();
    g->idx(idx);
    g->status(status);
    personal.mutable_pvp_chest_groove().push_back(g);
}

inline std::shared_ptr<sp::BlackMarket> Market(int64_t type, int64_t used, int64_t next,
                                               std::vector<std::pair<int64_t, int64_t>> slots) {
    auto m = Make<sp::BlackMarket>();
    m->market_type(type);
    m->refresh_count(used);
    m->next_update_time(next);
    for (auto [id, count] : slots) {
        auto s = Make<sp::BlackMarketInfo>();
        s->id(id);
        s->limit_count(count);
        m->mutable_black_market_info().push_back(s);
    }
    return m;
}

// The record of the cases worth a look: equal-start and ended offers, heroes 50 and above, forge
// slots 1 and 20, daily progress 5, 3 of 5 black-market refreshes used.
inline std::shared_ptr<sp::Player> CaseRecord() {
    auto player = Make<sp::Player>();
    player->uid((int64_t{1} << 40) + 5);
    sp::Basic& basic = player->mutable_basic();
    basic.name("Ada");
    basic.head_portrait(kHead);
    basic.country(86);
    basic.flag(3);
    basic.lang(2);
    basic.exp((int64_t{1} << 32) + 77);  // cut to its low 32 bits
    basic.sign_count(4);
    basic.sign_symbol(2);
    basic.invite_code("INV42");
    basic.bind_status(2);
    basic.heart_ts(12345);
    basic.medal(150);
    basic.medal_max(400);
    AddItem(basic, 9, 30);
    AddItem(basic, kHead, 1);
    AddItem(basic, kFrame, 1);
    AddCheckPoint(basic, 101, 3, 0);
    AddCheckPoint(basic, 1, 0, 5);  // no stars, crystals taken
    AddStar(basic, 1011, 2, 0);
    AddStar(basic, 1014, 0, 7);
    AddStar(basic, 11, 3, 0);  // a level-1 row counts no stars
    AddHero(basic, 2, 10);
    AddHero(basic, 50, 10);  // 50 and above: owned, never a display hero
    AddTech(basic, 7, {{1, 11}, {20, 22}});
    AddRune(basic, 401);
    auto pokedex = Make<sp::PokedexInfo>();
    pokedex->id(602);
    pokedex->status(2);
    basic.mutable_pokedex()[602] = pokedex;

    sp::Personal& personal = player->mutable_personal();
    personal.reset_treasurebox_remain(2);
    personal.ads_video_count(6);
    personal.recharge_fee_total("12.50");
    personal.advai_remain_count(3);
    personal.advai_end_ts(600);
    AddGroove(personal, 1, 0);
    AddGroove(personal, 2, 2);
    personal.limited_daily_obtain_gems(40);
    personal.rename_count(1);
    personal.first_recharge_id(77);
    personal.dungen_attend_remain(3);
    personal.daily_version(kNow + 3600);
    auto win = Make<sp::TaskCache>();
    win->type(13);
    win->value(9);
    personal.mutable_task_cache()[13] = win;
    auto forge = Make<sp::TaskCache>();
    forge->type(26);
    forge->value(4);
    personal.mutable_task_cache()[26] = forge;
    AddDailyTask(personal, 701, 3);  // reached
    AddDailyTask(personal, 702, 4);  // not yet
    AddDailyTask(personal, 703, 1);  // reached
    personal.mutable_daily_task_progress().progress(5);
    personal.mutable_daily_task_progress().task_reward_id(9);
    // Offers: one on sale, one the server ended, one past its end.
    personal.mutable_introduce_gift()[1] = Gift(1, 1, kNow - 100);
    personal.mutable_introduce_gift()[2] = Gift(2, 1, kNow - 100, 1);
    personal.mutable_introduce_gift()[3] = Gift(3, 1, kNow - 5000);
    personal.black_market(Market(0, 3, int64_t{kNow} + 1, {{11, 2}, {12, 0}}));
    personal.mutable_energy().regen_time(kNow - 50);
    personal.mutable_energy().left_buy_count(2);
    personal.facebook_liked(1);
    personal.crystal_buy_coin_count(5);
    return player;
}

}  // namespace player_model_fixture
