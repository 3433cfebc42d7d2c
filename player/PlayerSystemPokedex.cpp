// The player manager's encyclopedia: the entries met (PokedexDic), their request, and the first
// sight of an enemy, terrain object or tower in a live campaign battle, which unlocks its entries
// with a tip on the battle screen, a message to the server and the new markers of the
// encyclopedia and museum panels.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "config/Config.h"
#include "core/ui/PanelWake.h"
#include "core/ui/UIManager.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "protocol/meta/profile.h"
#include "protocol/player/possessions.h"

using playersystem::Send;
using playersystem::Tables;

namespace {

// The encyclopedia's kinds (table PokedexDefine, Type).
constexpr int32_t kEnemy = 1;
constexpr int32_t kTerrain = 2;
constexpr int32_t kTower = 3;

// A campaign battle played live; replays, PvP and every other mode meet nothing.
bool LiveCampaignBattle() {
    const BattleSystem* battles = BattleSystem::Instance;
    return battles && battles->m_battle_type == table::BattleType::Pve && battles->BattleInfo &&
           !battles->BattleInfo->IsReplay;
}

}  // namespace

void PlayerSystem::CSGetPokedex() {
    SprotoType::GetPokedex::request request;
    request.uid(AccountSystem::Instance ? AccountSystem::Instance->m_user_id : 0);
    Send(request);
}

void PlayerSystem::SCGetPokedex(const SprotoType::GetPokedex::response& reply) {
    for (const std::shared_ptr<SprotoType::player::PokedexInfo>& info : reply.pokedex_info())
        if (info) PokedexDic[info->id()] = info->status();
}

void PlayerSystem::CSUnlockPokedex(int32_t pokedexid) {
    SprotoType::UnlockPokedex::request request;
    request.pokedexId(pokedexid);
    Send(request);
}

void PlayerSystem::ShowNewTips(int32_t type, const std::vector<int32_t>& typeIDList) {
    if (!LiveCampaignBattle()) return;
    if (type != kEnemy && type != kTerrain && type != kTower) return;
    for (int32_t typeId : typeIDList) ChooseToAddTips(typeId, type);
}

void PlayerSystem::ChooseToAddTips(int32_t typeId, int32_t pokedexType) {
    const table::Config* config = Tables();
    if (!config) return;
    auto inGroup = [&](const table::PokedexDefine& row) { return row.Type == pokedexType && row.Typeid == typeId; };
    for (const table::PokedexDefine& row : config->Pokedex) {
        if (!inGroup(row)) continue;
        auto state = PokedexDic.find(row.Id);
        if (state == PokedexDic.end() || state->second != 0) continue;
        // The whole group at once, met entries too: after this pass no entry of the group is left
        // at 0, so the rest of the walk finds nothing more and the group is told once.
        for (const table::PokedexDefine& entry : config->Pokedex) {
            if (!inGroup(entry)) continue;
            if (PokedexTipsView* battle = m_pokedexTipsViews.Get(UIPanel::Battle)) battle->AddTips(entry.Id);
            CSUnlockPokedex(entry.Id);
            PokedexDic[entry.Id] = 1;
            if (PokedexRedPointView* museum = m_pokedexRedPointViews.Get(UIPanel::Museum))
                museum->ShowPokedexRedPoint();
            if (PokedexMarkersView* pokedex = PokedexMarkers()) {
                // Towers share the terrain page.
                if (pokedexType == kEnemy) {
                    pokedex->ShowNewEnemy(typeId);
                } else {
                    pokedex->ShowNewTerrain(typeId);
                }
            }
        }
    }
}

PokedexMarkersView* PlayerSystem::PokedexMarkers() {
    if (PokedexMarkersView* view = m_pokedexMarkerViews.Get(UIPanel::Pokedex)) return view;
    // Its marks change while it is closed: a panel not woken yet wakes, and so offers its view.
    WakePanel(UIPanel::Pokedex);
    return m_pokedexMarkerViews.Get(UIPanel::Pokedex);
}

bool PlayerSystem::IsPokedexFirstAppear(int32_t pokedexId) const {
    if (PokedexDic.empty()) return true;
    auto state = PokedexDic.find(pokedexId);
    // An entry the map does not hold has not been met.
    return state != PokedexDic.end() && state->second != 0;
}

table::MonsterDefine PlayerSystem::GetMonsterInfo(int32_t pokedexId) const {
    const table::Config* config = Tables();
    const table::PokedexDefine* entry = config ? config->GetPokedexById(pokedexId) : nullptr;
    if (!entry || entry->Type != kEnemy) return {};
    const table::MonsterDefine* monster = config->GetMonsterByid(entry->MonsterId);
    return monster ? *monster : table::MonsterDefine{};
}

table::TowerDefine PlayerSystem::GetTowerInfo(int32_t pokedexId) const {
    const table::Config* config = Tables();
    const table::PokedexDefine* entry = config ? config->GetPokedexById(pokedexId) : nullptr;
    // Only a tower entry names a tower.
    if (!entry || entry->Type != kTower) return {};
    const table::TowerDefine* tower = config->GetTowerByid(entry->Typeid);
    return tower ? *tower : table::TowerDefine{};
}
