#pragma once
// The statistics record of one battle side: the towers built, the battle items used and the
// monsters that died, fed while the battle runs; the statistics manager fills the rest at the end
// and turns it into the report the server gets. Plain data: nothing here changes the battle.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/OrderedMap.h"

class BattleEvent;

class StatBattleEnd {
public:
    // One tower row id (or battle item id): how many, and the values of the first one.
    struct Tower {
        int32_t id = 0;
        int32_t count = 0;
        int32_t tech_level = 0;
        int32_t weapon_level = 0;
        int32_t weapon_extra_pct = 0;
    };
    struct Hero {
        int32_t id = 0;
        int32_t level = 0;
        int32_t skin = 0;
    };
    struct Rune {
        int32_t id = 0;
        int32_t level = 0;
    };

    // A record built outside a battle (a battle given up at reconnection).
    StatBattleEnd() = default;
    // A battle's record: every monster that dies counts in killedMonsterCnt.
    explicit StatBattleEnd(BattleEvent& events);
    virtual ~StatBattleEnd() = default;
    StatBattleEnd(const StatBattleEnd&) = delete;
    StatBattleEnd& operator=(const StatBattleEnd&) = delete;

    // A tower that started work, with its level, its weapon tech's level and the weapon value.
    virtual void AddTower(int32_t towerID, int32_t level, int32_t weaponLevel, int32_t weaponValue);
    // A battle item used, with its level.
    void AddProp(int32_t propID, int32_t level);

    std::string log_id;
    int64_t uid = 0;
    std::string map_id;
    int32_t time = 0;
    int32_t score = 0;
    int32_t star = 0;
    int32_t gold = 0;
    int32_t wave = 0;
    // 1 ended in play, 3 after the Quit input, 4 an unfinished battle given up at reconnection.
    int32_t end_type = 1;
    // By tower row id (item id), in first-build (first-use) order.
    base::OrderedMap<int32_t, Tower> towers;
    base::OrderedMap<int32_t, Tower> props;
    int32_t end_ts = 0;
    int32_t hero_id = 0;
    int32_t hero_level = 0;
    int32_t battle_type = 0;
    // 1 against a robot opponent; never carried into the report.
    int32_t robot = 0;
    int32_t invade_id = 0;
    int32_t invade_boss = 0;
    // Read by the end flow for the kill tasks; never carried into the report.
    int32_t killedMonsterCnt = 0;
    int32_t instance_zone_id = 0;
    std::vector<Hero> godTowers;
    std::vector<Rune> runes;

private:
    base::Subscription m_monsterDead;
};
