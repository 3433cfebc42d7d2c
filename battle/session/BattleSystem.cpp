/*
 * Starts battles and builds the records they run on. A start method checks its inputs, gathers
 * what is special to its mode in a Start and hands it to Run, which sets the shared context, opens
 * loading and then sends the mode's request. The Get...Info methods build the record from the
 * player's own collection or from a battle configuration and return null when something essential
 * is missing, so a refused start changes nothing. The revival at the end pairs replies with
 * waiting callbacks by their order.
 */
#include "battle/session/BattleSystem.h"

#include <functional>
#include <string_view>

#include "base/Format.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/MapMerge.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/ModeRules.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "player/Accessors.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "tutorial/GuideManager.h"

namespace {

using table::BattleType;

// Only logs; the caller still has to return or skip the entry itself.
void Refuse(std::string_view what) { engine::Debug::LogError(std::string("BattleSystem: ") + std::string(what)); }

using accessors::LoadedPlayer;

// The loaded tables and player, or none (logged).
struct Sources {
    // Holding the shared pointer keeps the tables alive until the method ends, even if
    // ResManager::Config is replaced meanwhile. The player is a plain pointer without that
    // protection.
    std::shared_ptr<const table::Config> config = ResManager::Config;
    const PlayerModel* player = LoadedPlayer();

    // Both conditions are tested before returning, so one call logs everything that is missing.
    // Passing false suits records that need no player.
    bool Ready(bool needPlayer = true) const {
        if (!config) Refuse("no tables loaded");
        if (needPlayer && !player) Refuse("no player loaded");
        return config && (!needPlayer || player);
    }
};

std::shared_ptr<HeroModel> OwnedHero(int32_t heroId) {
    return HeroSystem::Instance ? HeroSystem::Instance->GetHero(heroId) : nullptr;
}

void FillPlayerInfo(BattleInfo& info, const PlayerModel& player) {
    info.Playerinfo.uid = player.m_player_id;
    info.Playerinfo.name = player.m_name;
    info.Playerinfo.flag = player.m_flag;
    info.Playerinfo.headId = player.m_headId;
    info.Playerinfo.frameId = player.m_frameId;
}

BattleInfo::Hero HeroEntry(const HeroModel& hero, bool main, const table::Config& config) {
    return BattleInfo::Hero(hero.m_hero_id, hero.m_level, hero.m_star, hero.m_skinId, main, &config);
}

// Every owned hero but the main one, in the player's order, as god towers.
void AddOtherOwnedHeroes(BattleInfo& info, const PlayerModel& player, int32_t mainId, const table::Config& config) {
    // The list may hold empty pointers, so each is tested before its id is compared.
    for (const auto& [id, hero] : player.m_heroes)
        if (hero && hero->m_hero_id != mainId) info.godTowers.push_back(HeroEntry(*hero, false, config));
}

// The tower of a type at its level-1 row; false (logged) when the tables have none.
bool AddLevelOneTower(BattleInfo& info, int32_t type, const table::Config& config) {
    // The callers drop the whole record on false: a line-up short of a tower would not be the one
    // the player chose.
    const table::TowerDefine* row = config.GetTowerByTypeAndLevel(type, 1);
    if (!row) {
        Refuse(base::Format("tower type {0} has no level-1 row", type));
        return false;
    }
    BattleInfo::Tower tower;
    tower.ID = row->id;
    tower.Type = type;
    info.towerList.push_back(tower);
    return true;
}

// The player's techs of level 1 and above, in the player's order.
void AddPlayerTechs(BattleInfo& info, const PlayerModel& player, bool withForgeValues) {
    for (const auto& [type, tech] : player.m_techs) {
        // Techs the player has not raised yet stay out of the record entirely, rather than going
        // in at level 0.
        if (tech.m_tech_level < 1) continue;
        BattleInfo::Tech entry;
        entry.ID = tech.m_tech_type;
        entry.Level = tech.m_tech_level;
        entry.Value = tech.SumTechValue();
        // The single values are copied besides their sum only on request; the test record does
        // without them.
        if (withForgeValues) entry.Values.assign(tech.m_tech_value.begin(), tech.m_tech_value.end());
        info.techs.push_back(std::move(entry));
    }
}

void AddPlayerProps(BattleInfo& info, const PlayerModel& player) {
    for (const auto& [id, prop] : player.m_prop_info) {
        BattleInfo::Prop entry;
        entry.ID = prop.PropID;
        entry.Level = prop.Level;
        info.PropList.push_back(entry);
    }
}

// Configured techs by type, in the configuration's order; a type the tech table lacks is left out.
template <class Techs>
void AddConfiguredTechs(BattleInfo& info, const Techs& techs, const table::Config& config) {
    for (const auto& [key, tech] : techs) {
        // The row confirms that the type exists and supplies its TechType, while level and value
        // come from the configuration. An unknown type costs only its own entry, not the record.
        const auto it = config._tech_types.find(key);
        if (it == config._tech_types.end() || !it->second) {
            Refuse(base::Format("configured tech type {0} is not in the tech table; left out", key));
            continue;
        }
        BattleInfo::Tech entry;
        entry.ID = it->second->TechType;
        entry.Level = tech.Level;
        entry.Value = tech.Value;
        info.techs.push_back(std::move(entry));
    }
}

// The id is a separate argument because the callers know it from different places: one from the
// key it looked the hero up by, the other from the hero's own HeroId.
BattleInfo::Hero SetupHeroEntry(const table::SetupHero& hero, int32_t heroId, bool main, const table::Config& config) {
    return BattleInfo::Hero(heroId, hero.Level, hero.Star, hero.SkinId, main, &config);
}

const SprotoType::player::Personal& PersonalOf(const PlayerModel* player) {
    // A static empty object, so that a reference can be returned when the player's data is not
    // there; a local would be gone on return.
    static const SprotoType::player::Personal kNone;
    if (!player || !player->playerData || !player->playerData->personal()) return kNone;
    return *player->playerData->personal();
}

// The map of a seasonal battle: the list entry at the season's term (mod the length); empty
// (logged) for an empty list.
std::string SeasonMap(const std::vector<std::string>& maps, BattleType type, const PlayerModel* player,
                      std::string_view what) {
    const int64_t term = modes::SeasonOf(PersonalOf(player), static_cast<int64_t>(type)).term();
    const int64_t index = modes::SeasonMapIndex(term, static_cast<int64_t>(maps.size()));
    // A negative index reports the empty list. It must be caught before the cast to size_t, which
    // would turn it into a huge position.
    if (index < 0) {
        Refuse(std::string(what) + " has no maps");
        return {};
    }
    return maps[static_cast<size_t>(index)];
}

}  // namespace

// What one start sets beyond the common sequence.
struct BattleSystem::Start {
    BattleType type = BattleType::Pve;
    // Set for the modes that have one; the dungeon and the climbing tower clear the configuration.
    bool setsCheckPoint = false;
    // This and the configuration are plain pointers that Run stores in the starter, so what they
    // point to must stay in place as long as the starter uses it.
    const table::CheckPointDefine* checkPoint = nullptr;
    const table::BattleConfig* config = nullptr;
    // Built by the start method before Run. A null here makes Run return before it touches
    // anything.
    std::shared_ptr<::BattleInfo> info;
    int32_t mode = 0;
    std::string mapId;
    // The dungeon: no automatic player, and the clock read before its record was built.
    bool dungeon = false;
    int32_t clock = 0;
    // The mode's start request (given the record), then its extras.
    std::function<void(const ::BattleInfo&)> request;
    // Kept apart from the request because these must come after it.
    std::function<void()> extras;
};

// The common sequence of the starts. The only refusal is the first line, so from there on the
// start goes through and returns true.
bool BattleSystem::Run(Start& start) {
    if (!start.info) return false;
    m_config = ResManager::Config;
    // 1. The running battle's context.
    m_battle_type = start.type;
    // Modes without a check point leave the former one in place, whereas the configuration is
    // overwritten each time, with null for modes that have none.
    if (start.setsCheckPoint) m_check_point_battle = start.checkPoint;
    m_battle_config = start.config;
    // 2. The campaign map hides (nothing shows it again until the battle is left).
    if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(false);
    // 3. (the record, built before anything changed)
    ::BattleInfo& info = *start.info;
    // One reading serves both the automatic player's deadline and the random seed. The dungeon
    // brings its own, taken before its card pool was drawn.
    const int32_t now = start.dungeon ? start.clock : GameTime::GameSystemTime();
    // 4. The automatic player while the player's time for it lasts.
    const PlayerModel* player = LoadedPlayer();
    // The difference is taken in 64 bits so it cannot wrap. A deadline equal to the clock already
    // counts as over.
    info.UseDefenseAI =
        !start.dungeon && player && static_cast<int64_t>(player->m_ai_time_end) - static_cast<int64_t>(now) > 0;
    // 5., 6.
    info.Mode = start.mode;
    info.BattleType = start.type;
    info.MapID = start.mapId;
    BattleInfo = start.info;
    // Must be set before the request runs: the requests send info.RandomSeed, and the server has
    // to get the seed this battle plays with.
    info.RandomSeed = now;
    // 7. - 9.
    UIManager::CloseAll();
    // Opened after CloseAll, which would otherwise close it too.
    UIManager::Open(BattleLoadArgs{.self = start.info});
    m_stage = BattleStage::Battling;
    // 10., 11.
    if (start.request) start.request(info);
    // Runs last, so a listener of on_pve_start finds the stage at Battling and the request already
    // made.
    if (start.extras) start.extras();
    return true;
}

bool BattleSystem::StartBattlePve(const table::CheckPointDefine& checkPoint, const table::BattleConfig* config,
                                  const CardSetModel* team) {
    Sources src;
    // Without tables and player nothing can be built, so the check comes before any lookup through
    // them.
    if (!src.Ready()) return false;
    Start s;
    // Difficulty 0 is endless and 7 the ladder; any other value is a story battle. CampaignType
    // repeats this choice for resumed battles and must be changed with it.
    s.type = checkPoint.Difficult == 0   ? BattleType::Endless
             : checkPoint.Difficult == 7 ? BattleType::EndlessLadder
                                         : BattleType::Pve;
    s.setsCheckPoint = true;
    s.checkPoint = &checkPoint;
    s.config = config;
    s.mode = BattleFunc::GetMode(s.type, checkPoint.id);
    // A story battle has one fixed map, while the endless kinds take theirs from a list by season.
    // An empty list refuses the start before a record is built.
    if (s.type == BattleType::Pve) {
        s.mapId = checkPoint.MapInfo;
    } else {
        s.mapId = SeasonMap(checkPoint.BranchMap, s.type, src.player, base::Format("check point {0}", checkPoint.id));
        if (s.mapId.empty()) return false;
    }
    // A configuration wins over a team: the record then comes from the branch line-up and the team
    // passed in is ignored.
    s.info = config ? GetDisposeBattleInfo(*config) : GetPlayerBattleInfo(team);
    const int32_t id = checkPoint.id;
    const int32_t level = checkPoint.Level;
    const BattleType type = s.type;
    // A copy: the request may go out after the caller's line-up has changed or gone.
    std::shared_ptr<const CardSetModel> lineUp =
        team && !config ? std::make_shared<const CardSetModel>(*team) : nullptr;
    // The request takes the map from the finished record because a seasonal map is chosen here.
    // The line-up is null for a configured battle and when no team was given.
    s.request = [id, type, config, lineUp](const ::BattleInfo& info) {
        if (PveSystem::Instance)
            PveSystem::Instance->CSPveBattleStart(id, info.RandomSeed, type, config, info.MapID, lineUp.get());
    };
    s.extras = [this, level] { on_pve_start.Raise(level); };
    return Run(s);
}

bool BattleSystem::StartBattleInvade(const table::CheckPointDefine& checkPoint, const table::BattleConfig* config) {
    Sources src;
    if (!src.Ready()) return false;
    Start s;
    s.type = BattleType::Invade;
    s.setsCheckPoint = true;
    s.checkPoint = &checkPoint;
    s.config = config;
    // The bare check point id: an invasion's mode has no battle type part.
    s.mode = checkPoint.id;
    s.mapId = checkPoint.MapInfo;
    // An invasion takes no team: without a configuration it is fought with the Default line-up.
    s.info = config ? GetDisposeBattleInfo(*config) : GetPlayerBattleInfo();
    const int32_t id = checkPoint.id;
    s.request = [id, config](const ::BattleInfo& info) {
        if (PveSystem::Instance) PveSystem::Instance->CSInvadeBattleStart(id, info.RandomSeed, config);
    };
    s.extras = [] {
        if (PveSystem::Instance) PveSystem::Instance->SetCurInvadeRewards();
    };
    return Run(s);
}

bool BattleSystem::StartBattleDailyZone(const CardSetModel* team, const table::BattleConfig* config) {
    Sources src;
    if (!src.Ready()) return false;
    const DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    const DailyInstanceZoneSystem::OneDailyData* zone = zones ? zones->CurDailyData() : nullptr;
    // The zone supplies both the id packed into the mode and the map, so there is nothing to start
    // without one.
    if (!zone) {
        Refuse("a daily zone start without a current zone");
        return false;
    }
    Start s;
    s.type = BattleType::DailyZone;
    s.config = config;
    s.mode = BattleFunc::GetMode(BattleType::DailyZone, zone->DailyZoneId);
    s.mapId = zone->MapName;
    s.info = config ? GetDisposeBattleInfo(*config) : GetPlayerBattleInfo(team);
    s.request = [config, team](const ::BattleInfo& info) {
        if (DailyInstanceZoneSystem::Instance)
            DailyInstanceZoneSystem::Instance->SendDailyStart(info.RandomSeed, config, team);
    };
    return Run(s);
}

bool BattleSystem::StartDungenBattle(int32_t mainHeroId) {
    Sources src;
    if (!src.Ready()) return false;
    const table::DungeonsDefine* dungeon = src.config->GetDungeons();
    if (!dungeon) {
        Refuse("the dungeon has no row");
        return false;
    }
    Start s;
    s.type = BattleType::Dungen;
    s.dungeon = true;
    // One clock read: the card pool and the seed.
    s.clock = GameTime::GameSystemTime();
    s.mode = BattleFunc::GetMode(BattleType::Dungen, 0);
    s.mapId = SeasonMap(dungeon->Map, BattleType::Dungen, src.player, "the dungeon");
    if (s.mapId.empty()) return false;
    // The pool is drawn from the clock value that Run later stores as the seed. If Run read the
    // clock again it could get 1001 after a pool drawn at 1000, and pool and seed would no longer
    // belong together.
    const std::vector<int32_t> pool = MapMerge::GetTowerCardPool(static_cast<uint32_t>(s.clock), *src.config);
    s.info = GetDungenBattleInfo(pool, mainHeroId);
    // The pool is copied into the request, since the server is told the same cards the record was
    // built from.
    s.request = [pool, mainHeroId](const ::BattleInfo& info) {
        if (PveSystem::Instance)
            PveSystem::Instance->CSDungenBattleStart(pool, info.RandomSeed, mainHeroId, info.MapID);
    };
    return Run(s);
}

bool BattleSystem::StartClimbingTower(int32_t floor, const CardSetModel* team) {
    Sources src;
    if (!src.Ready()) return false;
    const table::ClimbingTowerDefine* row = src.config->GetClimbingTowerByid(floor);
    // Refused before the mode and map are taken from the row, so an unknown floor leaves the
    // running context alone.
    if (!row) {
        Refuse(base::Format("climbing floor {0} has no row", floor));
        return false;
    }
    Start s;
    s.type = BattleType::ClimbingTower;
    s.mode = BattleFunc::GetMode(BattleType::ClimbingTower, floor);
    s.mapId = row->MapMap;
    s.info = GetPlayerBattleInfo(team);
    s.request = [floor](const ::BattleInfo& info) {
        if (PveSystem::Instance) PveSystem::Instance->CSClimbingTowerBattleStart(floor, info.RandomSeed);
    };
    return Run(s);
}

// Opens a ready-made record without Run, so no request goes to the server and the record keeps the
// seed, mode and map it came with.
void BattleSystem::StartBattle(const std::shared_ptr<::BattleInfo>& record) {
    if (!record) {
        Refuse("a test battle without a record");
        return;
    }
    m_battle_type = BattleType::Pve;
    if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(false);
    // Marked before loading may read it.
    record->BattleType = BattleType::Pve;
    record->IsTest = true;
    UIManager::CloseAll();
    UIManager::Open(BattleLoadArgs{.self = record});
    m_stage = BattleStage::Battling;
}

// Builds the player's record from a line-up, the given one or Default. A missing main hero or
// tower row gives null; other problems with single heroes only cost their entry.
std::shared_ptr<::BattleInfo> BattleSystem::GetPlayerBattleInfo(const CardSetModel* team) const {
    Sources src;
    if (!src.Ready()) return nullptr;
    if (!team && !CardSetSystem::Instance) {
        Refuse("no line-up manager");
        return nullptr;
    }
    // The local pointer keeps the default line-up alive while set refers to it.
    const std::shared_ptr<CardSetModel> defaultSet = team ? nullptr : CardSetSystem::Instance->GetDefaultCardSet();
    if (!team && !defaultSet) {
        Refuse("no Default line-up");
        return nullptr;
    }
    const CardSetModel& set = team ? *team : *defaultSet;
    if (set.m_heros.empty()) {
        Refuse("a line-up without heroes");
        return nullptr;
    }
    const std::shared_ptr<HeroModel> main = OwnedHero(set.m_heros.front());
    if (!main) {
        Refuse(base::Format("the main hero {0} is not the player's", set.m_heros.front()));
        return nullptr;
    }
    const table::Config& config = *src.config;
    auto info = std::make_shared<::BattleInfo>();
    // ReplayBattle compares this version with the running one before it plays a stored log.
    info->Version = Setting::repVersion;
    FillPlayerInfo(*info, *src.player);
    info->hero = HeroEntry(*main, true, config);
    // The first hero leads and was handled above, so the loop starts at 1. The others become god
    // towers in line-up order, and one the player does not own is logged and skipped.
    for (size_t i = 1; i < set.m_heros.size(); ++i) {
        if (const std::shared_ptr<HeroModel> hero = OwnedHero(set.m_heros[i]))
            info->godTowers.push_back(HeroEntry(*hero, false, config));
        else
            Refuse(base::Format("line-up hero {0} is not the player's; left out", set.m_heros[i]));
    }
    info->RuneList = GetPlayerRuneInfo();
    for (const TowerModel& tower : set.TowerModels())
        if (!AddLevelOneTower(*info, tower.m_tower_type, config)) return nullptr;
    AddPlayerTechs(*info, *src.player, true);
    AddPlayerProps(*info, *src.player);
    return info;
}

// The dungeon's record differs from a line-up's: all other owned heroes come along, the towers are
// the drawn pool, and the player's props are left out.
std::shared_ptr<::BattleInfo> BattleSystem::GetDungenBattleInfo(const std::vector<int32_t>& towerTypes,
                                                                int32_t mainHeroId) const {
    Sources src;
    if (!src.Ready()) return nullptr;
    const std::shared_ptr<HeroModel> main = OwnedHero(mainHeroId);
    if (!main) {
        Refuse(base::Format("the main hero {0} is not the player's", mainHeroId));
        return nullptr;
    }
    const table::Config& config = *src.config;
    auto info = std::make_shared<::BattleInfo>();
    info->Version = Setting::repVersion;
    FillPlayerInfo(*info, *src.player);
    info->hero = HeroEntry(*main, true, config);
    AddOtherOwnedHeroes(*info, *src.player, main->m_hero_id, config);
    info->RuneList = GetPlayerRuneInfo();
    for (int32_t type : towerTypes)
        if (!AddLevelOneTower(*info, type, config)) return nullptr;
    AddPlayerTechs(*info, *src.player, true);
    return info;
}

std::vector<::BattleInfo::Rune> BattleSystem::GetPlayerRuneInfo() const {
    std::vector<::BattleInfo::Rune> runes;
    // Asking for the runes in use may grant a weapon's golden rune on its first activation.
    RuneSystem* system = RuneSystem::Instance;
    if (!system) return runes;
    for (int32_t id : system->AllUsedRuneInBattle()) {
        const RuneItemInfo* rune = system->GetRuneById(id);
        // An id in use without a rune behind it is skipped, so the result can be shorter than the
        // list asked for.
        if (!rune) continue;
        ::BattleInfo::Rune entry;
        entry.Id = id;
        entry.Level = rune->Level;
        runes.push_back(entry);
    }
    return runes;
}

// The branch line-up chooses heroes and towers, while the configuration sets the strength of
// heroes and techs. The player's own hero levels, runes, techs and props do not enter the record;
// only the player's identity does.
std::shared_ptr<::BattleInfo> BattleSystem::GetDisposeBattleInfo(const table::BattleConfig& config) const {
    Sources src;
    if (!src.Ready()) return nullptr;
    const CardSetSystem* sets = CardSetSystem::Instance;
    const CardSetModel* branch = sets && sets->m_card_set_branch ? &*sets->m_card_set_branch : nullptr;
    if (!branch || branch->m_heros.empty()) {
        Refuse("a configured battle without a branch line-up");
        return nullptr;
    }
    // Every hero is checked before the record is begun. The at() calls and dereferences below
    // depend on that and have no tests of their own.
    for (int32_t id : branch->m_heros) {
        const auto it = config.m_heroes.find(id);
        if (it == config.m_heroes.end() || !it->second) {
            Refuse(base::Format("line-up hero {0} is not in the battle configuration", id));
            return nullptr;
        }
    }
    const table::Config& tables = *src.config;
    auto info = std::make_shared<::BattleInfo>();
    FillPlayerInfo(*info, *src.player);
    const auto& techs = config.m_techs;
    info->hero = SetupHeroEntry(*config.m_heroes.at(branch->m_heros.front()), branch->m_heros.front(), true, tables);
    for (size_t i = 1; i < branch->m_heros.size(); ++i)
        info->godTowers.push_back(
            SetupHeroEntry(*config.m_heroes.at(branch->m_heros[i]), branch->m_heros[i], false, tables));
    for (int32_t type : branch->m_towers) {
        const table::TowerDefine* row = tables.GetTowerByTypeAndLevel(type, 1);
        if (!row) {
            Refuse(base::Format("tower type {0} has no level-1 row", type));
            return nullptr;
        }
        ::BattleInfo::Tower tower;
        tower.ID = row->id;
        tower.Type = row->TowerType;
        tower.Level = 1;
        // Looks for the tech tied to this tower type. A tower without such a tech, or whose tech
        // the configuration does not set, stays at level 1.
        const auto control = tables._tech_towers.find(type);
        if (control != tables._tech_towers.end() && control->second) {
            const table::TechDefine& tech = *control->second;
            const auto configured = techs.find(tech.TechType);
            if (configured != techs.end()) {
                // Applied whatever its action type, as the level rule has always been.
                if (tech.TechActionType != table::TechActionType::UpgradeTowerLevel) Refuse("tech config is error");
                // A tech configured at level 5 makes this a level 5 tower, while its ID remains
                // that of the level-1 row.
                tower.Level = configured->second.Level;
            }
        }
        info->towerList.push_back(tower);
    }
    AddConfiguredTechs(*info, techs, tables);
    return info;
}

// Describes a side entirely by the configuration, so it works without a loaded player and fills in
// no identity. StartGuideRobotPvp makes its robot this way.
std::shared_ptr<::BattleInfo> BattleSystem::GetBattleInfoFromConfig(const table::BattleConfig& config) const {
    Sources src;
    if (!src.Ready(false)) return nullptr;
    // Only the first entry is essential, as the main hero. Empty entries further down the list are
    // skipped.
    if (config.m_heroList.empty() || !config.m_heroList.front()) {
        Refuse("a battle configuration without heroes");
        return nullptr;
    }
    const table::Config& tables = *src.config;
    auto info = std::make_shared<::BattleInfo>();
    AddConfiguredTechs(*info, config.m_techs, tables);
    const table::SetupHero& main = *config.m_heroList.front();
    info->hero = SetupHeroEntry(main, main.HeroId, true, tables);
    for (size_t i = 1; i < config.m_heroList.size(); ++i)
        if (const auto& hero = config.m_heroList[i])
            info->godTowers.push_back(SetupHeroEntry(*hero, hero->HeroId, false, tables));
    for (int32_t type : config.m_towers) {
        const table::TowerDefine* row = tables.GetTowerByTypeAndLevel(type, 1);
        if (!row) {
            Refuse(base::Format("tower type {0} has no level-1 row", type));
            return nullptr;
        }
        ::BattleInfo::Tower tower;
        tower.ID = row->id;
        tower.Type = row->TowerType;
        info->towerList.push_back(tower);
    }
    for (const auto& [id, level] : config.m_props) {
        ::BattleInfo::Prop prop;
        prop.ID = id;
        prop.Level = level;
        info->PropList.push_back(prop);
    }
    return info;
}

// A record for trying out one hero, which must be owned. It brings the other owned heroes as well
// and uses the mode of check point 2.
std::shared_ptr<::BattleInfo> BattleSystem::GetTestInfo(int32_t heroId) const {
    Sources src;
    if (!src.Ready()) return nullptr;
    const std::shared_ptr<HeroModel> main = OwnedHero(heroId);
    if (!main) {
        Refuse(base::Format("the test hero {0} is not the player's", heroId));
        return nullptr;
    }
    const table::Config& config = *src.config;
    auto info = std::make_shared<::BattleInfo>();
    FillPlayerInfo(*info, *src.player);
    info->hero = HeroEntry(*main, true, config);
    AddOtherOwnedHeroes(*info, *src.player, main->m_hero_id, config);
    info->Mode = BattleFunc::GetMode(BattleType::Pve, 2);
    info->RuneList = GetPlayerRuneInfo();
    for (const table::TowerDefine& row : config.Tower) {
        // Keeps one entry per tower, its level-1 row, and drops rows of style 0, so the test can
        // use the towers of the whole table and not just a line-up.
        if (row.Level != 1 || static_cast<int32_t>(row.TowerStyle) == 0) continue;
        ::BattleInfo::Tower tower;
        tower.ID = row.id;
        tower.Type = row.TowerType;
        info->towerList.push_back(tower);
    }
    AddPlayerTechs(*info, *src.player, false);
    AddPlayerProps(*info, *src.player);
    return info;
}

void BattleSystem::OnResultEnd() {
    m_stage = BattleStage::UnBattle;
    if (AccountSystem::Instance) AccountSystem::Instance->SyncTime();
}

void BattleSystem::ShareReplay(const std::string& logId, bool shared, table::BattleType battleType) {
    SprotoType::ShareReplay::request request;
    request.log_id(logId);
    request.shared(shared ? 1 : 0);
    // Sent as the enumeration's number, so renumbering BattleType would change the message.
    request.pve_type(static_cast<int64_t>(battleType));
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

// ---- the invasion's paid revival ----

void BattleSystem::CSInvadeReborn(RebornAnswer answered) {
    // Without a connection nothing is queued and the callback is dropped uncalled. Queuing it
    // anyway would pair it with the reply to a later request.
    if (!NetManager::Instance) return;
    NetManager::Instance->Send<SprotoType::InvadeReborn>();
    m_rebornAnswers.push_back(std::move(answered));
}

void BattleSystem::SCInvadeReborn(const SprotoType::InvadeReborn::response& reply) {
    // A reply nobody waits for is ignored; front() on an empty queue would be undefined.
    if (m_rebornAnswers.empty()) return;
    // Replies carry no id here, so the oldest waiting callback gets the next reply. It is moved
    // out and removed before it is called, so it may ask for another revival without disturbing
    // the queue.
    RebornAnswer answered = std::move(m_rebornAnswers.front());
    m_rebornAnswers.pop_front();
    // Code 0 means success; any other code reaches the callback as false.
    if (answered) answered(reply.code() == 0);
}
