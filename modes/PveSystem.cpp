#include "modes/PveSystem.h"

#include <functional>

#include "battle/session/BattleSystem.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "modes/ModeRules.h"
#include "net/NetManager.h"
#include "player/PlayerSystem.h"
#include "services/ChannelSdks.h"

void PveSystem::Awake() {
    BoundManager::Awake();
    if (UIManager::Instance) UIManager::Instance->SetMapTouchSource(this);
}

void PveSystem::OnDestroy() {
    if (UIManager::Instance) UIManager::Instance->SetMapTouchSource(nullptr);
    BoundManager::OnDestroy();
}

void PveSystem::ResetClimbingTowerByDay() {
    SdkTrace::Add("PveSystem.ResetClimbingTowerByDay()");
    const PlayerSystem* players = PlayerSystem::Instance;
    if (!ClimbingTower || !players || !players->m_player || !players->m_player->playerData) return;
    const std::shared_ptr<SprotoType::player::Personal>& personal = players->m_player->playerData->personal();
    const table::CommonDefine* common = ResManager::Config ? ResManager::Config->GetCommon() : nullptr;
    if (!personal || !common) return;
    modes::ClimbDailyReset(*ClimbingTower, *personal, *common);
}

// ---- stand-ins until the campaign map's and the campaign messages' features ----

void PveSystem::SetMapVisible(bool flag) { engine::Debug::Log(std::string("SetMapVisible : ") + (flag ? "True" : "False")); }

void PveSystem::CSPveBattleStart(int32_t pveId, int32_t seed, table::BattleType type, const table::BattleConfig* config,
                                 std::string mapId) {
    (void)config;
    const BattleSystem* battles = BattleSystem::Instance;
    if (!NetManager::Instance || !battles || !battles->BattleInfo) return;
    auto request = BattleRequests::PveBattleStart(pveId, seed, type, *battles->BattleInfo, Setting::RepVersion());
    request.map_id(std::move(mapId));
    NetManager::Instance->Send(request);
}

void PveSystem::CSPveBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs) {
    if (!NetManager::Instance) return;
    SprotoType::PveBattleUpdate::request request;
    request.pve_id(CheckPointOfBattle());
    request.frame_id(frame);
    request.inputs(inputs);
    NetManager::Instance->Send(request);
}

// ---- the invasion, climbing tower and card dungeon battle messages ----

namespace {

// The line-up of the battle starter's record, or one built as the starter builds it.
BattleRequests::Team StarterTeam(const std::function<std::shared_ptr<BattleInfo>(const BattleSystem&)>& build) {
    const BattleSystem* battles = BattleSystem::Instance;
    if (!battles) return {};
    if (battles->BattleInfo) return BattleRequests::TeamOf(*battles->BattleInfo);
    const std::shared_ptr<BattleInfo> built = build(*battles);
    return built ? BattleRequests::TeamOf(*built) : BattleRequests::Team{};
}

}  // namespace

int32_t PveSystem::CheckPointOfBattle() {
    const BattleSystem* battles = BattleSystem::Instance;
    if (!battles || !battles->m_check_point_battle) {
        engine::Debug::LogError("PveSystem: an update without the battle's check point");
        return 0;
    }
    return battles->m_check_point_battle->id;
}

void PveSystem::CSInvadeBattleStart(int32_t pveId, int32_t seed, const table::BattleConfig* config) {
    if (!NetManager::Instance) return;
    BattleRequests::Team team = StarterTeam([config](const BattleSystem& battles) {
        return config ? battles.GetDisposeBattleInfo(*config) : battles.GetPlayerBattleInfo();
    });
    NetManager::Instance->Send(BattleRequests::InvadeBattleStart(pveId, seed, team, Setting::RepVersion()));
}

void PveSystem::CSInvadeBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs) {
    if (!NetManager::Instance) return;
    SprotoType::InvadeBattleUpdate::request request;
    request.pve_level(CheckPointOfBattle());
    request.frame_id(frame);
    request.inputs(inputs);
    NetManager::Instance->Send(request);
}

void PveSystem::CSClimbingTowerBattleStart(int32_t floor, int32_t seed) {
    if (!NetManager::Instance) return;
    BattleRequests::Team team = StarterTeam([](const BattleSystem& battles) { return battles.GetPlayerBattleInfo(); });
    NetManager::Instance->Send(BattleRequests::ClimbingTowerBattleStart(floor, seed, team, Setting::RepVersion()));
}

void PveSystem::CSClimbingTowerBattleUpdate(int32_t floor, int32_t frame, const BattleRequests::InputMap& inputs) {
    if (!NetManager::Instance) return;
    SprotoType::ClimbingTowerBattleUpdate::request request;
    request.id(floor);
    request.frame_id(frame);
    request.inputs(inputs);
    NetManager::Instance->Send(request);
}

void PveSystem::CSDungenBattleStart(const std::vector<int32_t>& towerTypes, int32_t seed, int32_t mainHeroId,
                                    const std::string& mapId) {
    const PlayerSystem* players = PlayerSystem::Instance;
    const std::shared_ptr<const table::Config> config = ResManager::Config;
    if (!NetManager::Instance || !players || !players->m_player || !config) return;
    const PlayerModel& player = *players->m_player;
    BattleRequests::Team team;
    for (int32_t type : towerTypes) team.towers.push_back(config->GetBaseTowerByType(type));
    for (const auto& [id, hero] : player.m_heroes) {
        if (!hero) continue;
        team.heros.push_back(std::make_shared<SprotoType::rep::Hero>(
            SprotoType::rep::Hero::Values{.id = hero->m_hero_id,
                                          .level = hero->m_level,
                                          .star = hero->m_star,
                                          .main = hero->m_hero_id == mainHeroId ? 1 : 0,
                                          .skin = hero->m_skinId}));
    }
    if (const BattleSystem* battles = BattleSystem::Instance)
        for (const BattleInfo::Rune& rune : battles->GetPlayerRuneInfo())
            team.runes.push_back(
                std::make_shared<SprotoType::rep::Rune>(SprotoType::rep::Rune::Values{.id = rune.Id, .level = rune.Level}));
    for (const auto& [type, tech] : player.m_techs)
        team.techs.push_back(BattleRequests::DungenTech(
            tech.m_tech_type, tech.m_tech_level, std::vector<int32_t>(tech.m_tech_value.begin(), tech.m_tech_value.end())));
    // The package's own replay version, as the server reads this mode's logs.
    NetManager::Instance->Send(BattleRequests::DungenBattleStart(seed, team, Setting::repVersion, mapId));
}

void PveSystem::CSDungenBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs) {
    if (!NetManager::Instance) return;
    SprotoType::DungenBattleUpdate::request request;
    request.frame_id(frame);
    request.inputs(inputs);
    NetManager::Instance->Send(request);
}
