/*
 * Turns key releases into direct calls on the live managers, with no request sent. The two ranking
 * actions build a reply object, fill it with rows from GetBranchRank and pass it to PveSystem's
 * reply handler; the two map actions go to the MapUILoader reached through UIManager. The random
 * parts of the rows come from Draw on the shared m_random, so they depend on the seed and on the
 * order of the draws.
 */
#include "devtools/scenes/TestSimulation.h"

#include <array>
#include <chrono>
#include <tuple>
#include <vector>

#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "modes/PveSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/rep.h"
#include "protocol/player/social.h"
#include "screens/heroes/MapUILoader.h"

namespace S = SprotoType;

namespace {

// Looked up afresh at each use and null while the manager or its MapLoader is absent, so callers
// must test the result.
MapUILoader* Backdrop() {
    if (!UIManager::Instance || !UIManager::Instance->MapLoader) return nullptr;
    return UIManager::Instance->MapLoader->GetComponent<MapUILoader>();
}

}  // namespace

// The cast keeps the low 32 bits of the clock's tick count.
TestSimulation::TestSimulation()
    : m_random(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

void TestSimulation::Update() {
    using engine::KeyCode;
    static constexpr std::array kKeys{KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                      KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8,
                                      KeyCode::Alpha9, KeyCode::Alpha0};
    for (KeyCode key : kKeys) {
        if (!engine::Input::GetKeyUp(key)) continue;
        switch (key) {
            case KeyCode::Alpha1: OnGetPveBranchRank(); break;
            case KeyCode::Alpha2: OnGetPveBranchFrienRank(); break;
            case KeyCode::Alpha3: OnLoadUIMap(); break;
            case KeyCode::Alpha4: OnClearUIMap(); break;
            default: break;
        }
        // A key without an action ends the search too, but those keys stand after 1 to 4 in kKeys
        // and so never hide one that acts.
        return;
    }
}

void TestSimulation::OnGetPveBranchRank() {
    if (!PveSystem::Instance) return;
    S::GetPveBranchRank::response reply;
    reply.pve_level(kFakeLevel);
    reply.rank(0);
    std::vector<std::shared_ptr<S::pvp::PveBranchRank>> rows;
    // Only the first row spells out std::tuple: the list's element type is deduced from it, and
    // the bare braces after it convert to that type.
    for (auto [name, rank, wave, score] : {std::tuple{"player_1", 1, 20, 2000},
                                           {"player_2", 2, 15, 1500},
                                           {"player_3", 3, 10, 1000},
                                           {"player_4", 4, 5, 500}})
        rows.push_back(GetBranchRank(name, rank, wave, score));
    reply.rank_player(std::move(rows));
    PveSystem::Instance->SCGetPveBranchRank(reply);
}

void TestSimulation::OnGetPveBranchFrienRank() {
    if (!PveSystem::Instance) return;
    S::GetPveBranchFriendRank::response reply;
    reply.pve_level(kFakeLevel);
    reply.rank(1);
    std::vector<std::shared_ptr<S::pvp::PveBranchRank>> rows;
    for (auto [name, rank, wave, score] :
         {std::tuple{"friend_1", 1, 10, 1000}, {"friend_2", 2, 9, 900}, {"friend_3", 3, 8, 800}})
        rows.push_back(GetBranchRank(name, rank, wave, score));
    reply.rank_friend(std::move(rows));
    PveSystem::Instance->SCGetPveBranchFriendRank(reply);
}

void TestSimulation::OnLoadUIMap() {
    if (MapUILoader* stage = Backdrop()) stage->LoadMapTower(MapUIStyle::Grassland);
}

void TestSimulation::OnClearUIMap() {
    if (MapUILoader* stage = Backdrop()) stage->ClearMapTower();
}

std::shared_ptr<S::pvp::PveBranchRank> TestSimulation::GetBranchRank(const std::string& name, int32_t rank,
                                                                     int32_t wave, int32_t score) {
    auto row = std::make_shared<S::pvp::PveBranchRank>();
    row->rank(rank);
    row->wave(wave);
    row->score(score);
    auto player = std::make_shared<S::player::BasicPlayer>();
    player->name(name);
    player->flag(156);
    // The place doubles as the id, so ids differ within one list, but "player_1" and "friend_1"
    // both get 1.
    player->uid(rank);
    row->player(player);

    auto hero = std::make_shared<S::rep::Hero>();
    hero->id(3);
    hero->level(1);
    hero->star(1);
    hero->skin(0);
    auto first = std::make_shared<S::rep::Tech>();
    first->type(10100);
    // Each row makes three draws in a fixed order: this level, the second level, the extra tower.
    // Under a fixed seed, adding or moving a draw changes the rows that follow.
    first->level(Draw(1, 9));
    auto second = std::make_shared<S::rep::Tech>();
    second->type(20100);
    second->level(Draw(1, 9));
    std::vector<int64_t> towers{10101};
    if (Draw(1, 2) == 1) towers.push_back(20101);
    auto log = std::make_shared<S::battle::BattleLog>();
    log->heros({hero});
    log->techs({first, second});
    log->towers(std::move(towers));
    row->battle_log(log);
    return row;
}

// Both ends are included: Draw(1, 2) gives 1 or 2.
int32_t TestSimulation::Draw(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(m_random);
}
