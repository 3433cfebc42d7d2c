#pragma once
// A small configuration for the conversions (tower rows of two types, a check point, a climbing
// tower level) and writers of the records they read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/convert/BattleConvert.h"
#include "battle/convert/BattleRequests.h"
#include "config/Config.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/rep.h"
#include "protocol/player/social.h"

namespace convertfixture {

namespace S = SprotoType;

// Team records as the battle requests carry them: every field present.
inline std::shared_ptr<S::rep::Hero> RepHero(int64_t id, int64_t level, int64_t star, int64_t skin, bool main) {
    return std::make_shared<S::rep::Hero>(
        S::rep::Hero::Values{.id = id, .level = level, .star = star, .main = main ? 1 : 0, .skin = skin});
}
inline std::shared_ptr<S::rep::Tech> RepTech(int64_t type, int64_t level, int64_t weaponExtraPct) {
    return std::make_shared<S::rep::Tech>(
        S::rep::Tech::Values{.type = type, .level = level, .weapon_extra_pct = weaponExtraPct});
}
inline std::shared_ptr<S::rep::Rune> RepRune(int64_t id, int64_t level) {
    return std::make_shared<S::rep::Rune>(S::rep::Rune::Values{.id = id, .level = level});
}

// Towers 101 (type 1, level 1), 102 (type 1, level 2), 201 (type 2, level 1); check point 7 on
// "map7.Text"; climbing tower level 3 on "climb3.Text".
// `extra` adds the rows a test needs before the indexes are built.
inline std::unique_ptr<table::Config> MakeConfig(const std::function<void(table::Config&)>& extra = {}) {
    auto c = std::make_unique<table::Config>();
    auto tower = [&](int32_t id, int32_t type, int32_t level) {
        table::TowerDefine t;
        t.id = id;
        t.TowerType = type;
        t.Level = level;
        c->Tower.push_back(t);
    };
    tower(101, 1, 1);
    tower(102, 1, 2);
    tower(201, 2, 1);
    table::CheckPointDefine cp;
    cp.id = 7;
    cp.MapInfo = "map7.Text";
    c->CheckPoint.push_back(cp);
    table::ClimbingTowerDefine ct;
    ct.id = 3;
    ct.MapMap = "climb3.Text";
    c->ClimbingTower.push_back(ct);
    if (extra) extra(*c);
    c->BuildIndexes();
    c->PreSet();
    return c;
}

inline std::shared_ptr<S::rep::OneInput> One(int64_t type, std::vector<int64_t> args) {
    auto one = std::make_shared<S::rep::OneInput>();
    one->type(type);
    if (!args.empty()) one->args(std::move(args));
    return one;
}

inline std::shared_ptr<S::rep::PvpOneInput> PvpOne(int64_t index, int64_t uid, int64_t type,
                                                   std::vector<int64_t> args = {}) {
    auto one = std::make_shared<S::rep::PvpOneInput>();
    one->index(index);
    one->uid(uid);
    one->type(type);
    if (!args.empty()) one->args(std::move(args));
    return one;
}

inline std::shared_ptr<S::rep::PvpInput> PvpFrame(int64_t frame,
                                                  std::vector<std::shared_ptr<S::rep::PvpOneInput>> ones) {
    auto f = std::make_shared<S::rep::PvpInput>();
    f->frame_id(frame);
    f->one_input(std::move(ones));
    return f;
}

// A log of check point 7 (mode 100007) with one tower and a main hero.
inline S::battle::BattleLog MinimalLog() {
    S::battle::BattleLog log;
    log.log_id("L1");
    log.mode(100007);
    log.map_id("given.Text");
    log.towers({101});
    log.heros({RepHero(1001, 5, 2, 30001, true)});
    return log;
}

inline std::shared_ptr<S::pvp::PvpUserInfo> Side(int64_t uid, std::string result = "") {
    auto u = std::make_shared<S::pvp::PvpUserInfo>();
    u->uid(uid);
    u->towers({1, 2});
    u->heros({RepHero(1001, 3, 1, 0, true), RepHero(1002, 2, 0, 0, false)});
    u->random_seed(uid * 10);
    u->name("p" + std::to_string(uid));
    if (!result.empty()) u->result(std::move(result));
    return u;
}

inline S::pvp::BattleField Field(std::vector<std::shared_ptr<S::pvp::PvpUserInfo>> sides, int64_t frameId = 1) {
    S::pvp::BattleField bf;
    bf.bf_id("BF");
    bf.map_id("pvp.Text");
    for (auto& s : sides) bf.mutable_user_info().insert_or_assign(s->uid(), s);
    auto& basic = bf.mutable_battle_basic();
    basic.version("7");
    basic.mode(400000);
    bf.frame_id(frameId);
    return bf;
}

// The frames filed in a log, and which are empty.
inline std::vector<int32_t> Frames(const BattleInfo& info) {
    std::vector<int32_t> out;
    for (const auto& [frame, list] : info.BattleRecord->Inputs) out.push_back(frame);
    return out;
}

}  // namespace convertfixture
