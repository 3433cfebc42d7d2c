// The encyclopedia's unlocks over a whole sample campaign battle on the battle-screen kit: every
// wave's new monster types unlock their entries once each (a 121 request each, status 1, a tip on
// the screen), the map's terrain at the opening; the same battle as a replay unlocks nothing.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/units/SpawnManager.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/hud/PokedexTipInBattle.h"

namespace {

using testsupport::BattleScreenKit;

struct Played {
    std::map<int32_t, int32_t> requests;  // entry -> 121 requests
    std::map<int32_t, int32_t> tips;      // entry -> tips shown
    std::map<int64_t, int64_t> status;
    std::set<int32_t> metMonsters;  // the entries of the waves' monster types
};

Played Play(bool replay) {
    Played run;
    BattleScreenKit kit;
    for (const auto& row : kit.config->Pokedex) kit.players->PokedexDic[row.Id] = 0;
    auto info = kit.Setup("campaign-1011");
    info->IsReplay = replay;
    EXPECT_TRUE(kit.Load(info));
    if (!BattleScene::Latest()) return run;
    Battle& own = kit.Own();
    BattleController& screen = kit.Screen();
    std::vector<int32_t> seenTips;
    auto collectTips = [&] {
        for (const PokedexTipInBattle* tip : screen.PokedexTipList)
            if (std::find(seenTips.begin(), seenTips.end(), tip->PokedexID) == seenTips.end())
                seenTips.push_back(tip->PokedexID);
    };
    // Every wave in turn, each called a little after the frames before it, twice over: the second
    // pass meets only types already met.
    const size_t waves = own.Map->Waves().size();
    for (int pass = 0; pass < 2; ++pass)
        for (size_t w = 0; w < waves; ++w) {
            kit.panels.Step(4, 0.25);
            collectTips();
            own.SpawnManager->SpawnWave(static_cast<int32_t>(w));
            kit.panels.Step(2, 0.25);
            collectTips();
            if (pass == 0)
                for (int32_t id : own.Map->Waves()[w].MonsterID)
                    if (const auto* monster = kit.config->GetMonsterByid(id, nullptr))
                        for (const auto& row : kit.config->Pokedex)
                            if (row.Type == 1 && row.Typeid == monster->TypeID) run.metMonsters.insert(row.Id);
        }
    for (const auto& sent : kit.panels.sink().sent)
        if (sent.tag == 121) {
            const std::string field = "pokedexId:";
            const size_t at = sent.text.find(field);
            if (at != std::string::npos) ++run.requests[std::stoi(sent.text.substr(at + field.size()))];
        }
    for (int32_t id : seenTips) ++run.tips[id];
    for (const auto& [entry, status] : kit.players->PokedexDic) run.status[entry] = status;
    return run;
}

}  // namespace

TEST(PokedexUnlocks, ALiveCampaignBattleUnlocksEachMetEntryOnceAndItsReplayNothing) {
    const Played live = Play(false);
    ASSERT_FALSE(live.metMonsters.empty());
    for (int32_t entry : live.metMonsters) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(live.requests.count(entry) ? live.requests.at(entry) : 0, 1) << "one 121 request";
        EXPECT_EQ(live.status.at(entry), 1);
        EXPECT_EQ(live.tips.count(entry), 1u) << "a tip";
    }
    // Nothing is unlocked twice, terrain of the map included.
    for (const auto& [entry, count] : live.requests) {
        EXPECT_EQ(count, 1) << entry;
        EXPECT_EQ(live.status.at(entry), 1) << entry;
    }
    EXPECT_GT(live.requests.size(), live.metMonsters.size()) << "the map's terrain too";

    const Played replay = Play(true);
    EXPECT_TRUE(replay.requests.empty());
    EXPECT_TRUE(replay.tips.empty());
    for (const auto& [entry, status] : replay.status) EXPECT_EQ(status, 0) << entry;
}
