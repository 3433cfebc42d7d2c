#pragma once
// The player managers against the local test server over real TCP on 127.0.0.1: the account
// manager's fixture (panel kit, saves, the log-in road) with the tables of the built sample data
// set, the sample configuration script, the item, hero, line-up and rune managers and their peers, and a server
// whose new players start from data/sample/player/sample.json (its answers included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "pvp/PvpSystem.h"
#include "tests/net/login/SampleServerFixture.h"
#include "tests/player/PlayerFixture.h"

namespace playertest {

class PlayerConnectionFixture : public accounttest::SampleServerFixture {
protected:
    PlayerConnectionFixture() {
        bridges.Clear();
        MakeManagers<ItemSystem, HeroSystem, CardSetSystem, RuneSystem, PveSystem, PvpSystem, MuseumSystem>();
        players = player;
        items = ItemSystem::Instance;
        heroes = HeroSystem::Instance;
        sets = CardSetSystem::Instance;
        runes = RuneSystem::Instance;
        museum = MuseumSystem::Instance;
        Connect();
    }
    ~PlayerConnectionFixture() override { bridges.Clear(); }

    // Loads the player again (the server's stored record), waiting for the new model.
    bool Reload() {
        const PlayerModel* before = players->m_player.get();
        players->LoadPlayer();
        return StepUntil([&] { return players->m_player && players->m_player.get() != before; });
    }
    // The requests the server received under a tag.
    size_t ServedCount(int tag) const {
        size_t n = 0;
        for (const auto& r : srv->Requests()) n += r.tag == tag;
        return n;
    }
    std::vector<std::string> RedTips() const { return testsupport::RedTipsOf(*tips); }
    // Weapon 1's slots, "-" before the weapon reply.
    std::string FirstWeapon() const {
        auto it = runes->AllRuneWeaponDic.find(1);
        if (it == runes->AllRuneWeaponDic.end()) return "-";
        std::string s;
        for (const auto& [slot, rune] : it->second.PosToRuneDic) s += (s.empty() ? "" : ",") + std::to_string(rune);
        return s;
    }

    PlayerSystem* players = nullptr;
    ItemSystem* items = nullptr;
    HeroSystem* heroes = nullptr;
    MuseumSystem* museum = nullptr;
    CardSetSystem* sets = nullptr;
    RuneSystem* runes = nullptr;
};

}  // namespace playertest
