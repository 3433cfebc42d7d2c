#pragma once
// The keyboard test of the campaign and tower screens, from the main row's number keys released
// this frame (the first found in the order 1 to 9, 0; at most one action a frame):
// 1: fake branch ranking rows of level 107 handed to the campaign manager as the server's reply;
// 2: the same for the friends' ranking; 3: the tower page's backdrop shown (Grassland) on the
// panel manager's stage; 4: hidden again; the other keys do nothing. A key whose manager is absent
// does nothing. The rows' draws come from a source of its own seeded from the clock, never from
// the battle's generator. The console panel switches it off while it is open.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "engine/Component.h"
#include "protocol/battle/pve_rank.h"

class TestSimulation : public engine::MonoBehaviour {
public:
    static constexpr int32_t kFakeLevel = 107;

    TestSimulation();

    void OnGetPveBranchRank();
    void OnGetPveBranchFrienRank();
    void OnLoadUIMap();
    void OnClearUIMap();
    // One fake row: the player named, place = its uid; hero 3, techs 10100 and 20100 at drawn
    // levels 1 to 9, towers 10101 and, one draw in two, 20101.
    std::shared_ptr<SprotoType::pvp::PveBranchRank> GetBranchRank(const std::string& name, int32_t rank, int32_t wave,
                                                                  int32_t score);

    // Replaces the clock's seed (tests repeat a run with it).
    void Seed(uint32_t seed) { m_random.seed(seed); }

protected:
    void Update() override;

private:
    int32_t Draw(int32_t low, int32_t high);

    std::mt19937 m_random;
};
