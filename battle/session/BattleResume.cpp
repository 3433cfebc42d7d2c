// The battle starter's second runs: the unfinished battle the server kept (offered, resumed or
// given up), stored logs replayed, the offline robot matches and the server's log verdicts.
#include <functional>
#include <memory>
#include <string>

#include "base/Format.h"
#include "battle/convert/BattleConvert.h"
#include "battle/convert/BattleRequests.h"
#include "battle/convert/RecordId.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/StatSystem.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/StatBattleEnd.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "tutorial/GuideManager.h"

namespace {

namespace S = SprotoType;
using Corvane::UILocalize;
using table::BattleType;

void Refuse(const std::string& what) { engine::Debug::LogError("BattleSystem: " + what); }

using accessors::LoadedPlayer;

using accessors::Tables;

using accessors::TipsRed;

// The log carries one packed mode number and no separate battle type. TypeOf takes the kind out of
// it and ArgOf the number packed with it, so the two must be read from the same log.
BattleType TypeOf(const S::battle::BattleLog& log) {
    return BattleFunc::GetModeBattleType(static_cast<int32_t>(log.mode()));
}
// What the argument means depends on the type the start packed it with: the check point id for
// campaign, endless and ladder battles, the floor for the climbing tower, the zone id for a daily
// zone and 0 for the dungeon.
int32_t ArgOf(const S::battle::BattleLog& log) { return BattleFunc::GetModeArg(static_cast<int32_t>(log.mode())); }

// A fresh start's rule: the check point's difficulty gives the kind of campaign battle.
BattleType CampaignType(const table::CheckPointDefine& row) {
    // Must give the same answer as the choice in StartBattlePve. If the two drifted apart, a
    // resumed battle would run as another kind than the one that was started.
    return row.Difficult == 0 ? BattleType::Endless : row.Difficult == 7 ? BattleType::EndlessLadder : BattleType::Pve;
}

// These three kinds share the check point table, so for them the mode's argument can be looked up
// as a check point id.
bool IsCampaign(BattleType t) {
    return t == BattleType::Pve || t == BattleType::Endless || t == BattleType::EndlessLadder;
}

// The climbing tower's interrupted floor (0: none).
int64_t ClimbingUnfinished() {
    // Zero also stands for a missing mode manager or missing tower data, so callers test for a
    // floor above 0 and need no null checks of their own.
    const PveSystem* pve = PveSystem::Instance;
    return pve && pve->ClimbingTower ? pve->ClimbingTower->unfinish_id() : 0;
}

void HideCampaignMap() {
    if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(false);
}

// The name the offer gives an unfinished campaign, endless or ladder battle of a check point.
std::string CampaignName(BattleType type, const table::CheckPointDefine& row) {
    // The ladder's name carries no level, so it is settled before the level is taken apart.
    if (type == BattleType::EndlessLadder) return UILocalize::Get("UI_RankPlay");
    if (type == BattleType::Endless)
        return UILocalize::Get("UI_Endless_Trials") + UILocalize::Get("ChapterNumber", row.Level % 100);
    // Level packs chapter and stage as chapter x 100 + stage. Level 203 gives 203 / 100 = 2 and
    // 203 % 100 = 3, shown as "2-3"; the text for the difficulty follows, "UI_Difficulty1" for
    // difficulty 1.
    return UILocalize::Get("故事模式") + std::to_string(row.Level / 100) + "-" + std::to_string(row.Level % 100) +
           UILocalize::Get("UI_Difficulty" + std::to_string(row.Difficult));
}

}  // namespace

// ---- the unfinished battle ----

void BattleSystem::SCSaveUnfinishBattleLog(const S::SaveUnfinishBattleLog::response& body) {
    // Keeps the log on the player and marks which battle it belongs to; TryReconnectBattle later
    // needs both. A reply without a log returns early and leaves a log kept before in place.
    PlayerModel* player = LoadedPlayer();
    if (!body.unfinish_log() || !player) return;
    // The log is rebuilt from its encoded bytes, so the player owns a copy that does not depend on
    // the reply staying alive.
    player->m_unfinish_log = std::make_shared<S::battle::BattleLog>(body.unfinish_log()->encode());
    const S::battle::BattleLog& log = *player->m_unfinish_log;
    // Only the endless kinds and the dungeon get their mark from the log. A story battle leaves
    // m_unfinish_pve_id as it stands, and the climbing tower keeps its floor in its own data, read
    // by ClimbingUnfinished.
    switch (TypeOf(log)) {
        case BattleType::Endless:
        case BattleType::EndlessLadder:
            engine::Debug::Log("unfinish " + std::to_string(ArgOf(log)));
            player->m_unfinish_pve_id = ArgOf(log);
            break;
        case BattleType::Dungen:
            engine::Debug::Log("unfinish_log " + log.log_id());
            player->m_unfinish_dungen_id = log.log_id();
            break;
        default: break;
    }
}

// Decides whether the kept battle is offered. The action is what the caller wants to do next: it
// runs at once when nothing is offered and after the give-up when the player declines. Resuming
// does not run it, because the battle takes over the screen instead.
void BattleSystem::TryReconnectBattle(const std::function<void()>& action) {
    // Holds the action by reference, so it may be used only inside this call. The dialog's
    // buttons, pressed after the call has returned, take a copy.
    auto run = [&action] {
        if (action) action();
    };
    PlayerModel* player = LoadedPlayer();
    const std::shared_ptr<S::battle::BattleLog> log = player ? player->m_unfinish_log : nullptr;
    const bool guiding = GuideManager::Instance && GuideManager::Instance->IsRuning();
    // Three cases go straight on to the action: no log, a tutorial in progress, and a log whose
    // version does not match the running replay version.
    if (!log || guiding || !RecordId::VersionMatches(log->version(), Setting::RepVersion())) return run();
    const BattleType type = TypeOf(*log);
    const int32_t arg = ArgOf(*log);

    DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    // Daily zones keep their own flag and handle the action themselves. With the flag down, a
    // daily zone log matches none of the branches below and ends in the final run().
    if (type == BattleType::DailyZone && zones && zones->HasUnfinishBattle) {
        zones->ReconnectDailyZone(action);
        return;
    }

    // The dialog can outlive this object, so both buttons ask the token before they touch it.
    engine::LifeToken life = Life();
    auto offer = [&](const std::string& name, std::function<void()> ok, GiveUp variant) {
        UIManager::Open(WinTwoButtonArgs{.type = 1,
                                         .info = UILocalize::Get("Pve_Continue_Fight", name),
                                         .ok =
                                             [life, ok = std::move(ok)] {
                                                 if (life.Alive()) ok();
                                             },
                                         .cancel =
                                             [this, life, variant, action] {
                                                 if (life.Alive()) GiveUpUnfinished(variant, action);
                                             },
                                         .ok_text = "PVE_Invade_Revive_Tip",
                                         .cancel_text = "PVE_Invade_Ignore"});
    };

    const table::Config* config = Tables();
    // Check points up to 18 are the first lessons: never offered.
    if (player->m_unfinish_pve_id >= 19 && IsCampaign(type)) {
        // Two rows are needed. The log's argument names the battle in the dialog, while
        // ReStartBattlePve looks up m_unfinish_pve_id. Offering with only one of them would show a
        // wrong name or start nothing.
        const table::CheckPointDefine* named = config ? config->GetCheckPointByid(arg) : nullptr;
        const table::CheckPointDefine* kept = config ? config->GetCheckPointByid(player->m_unfinish_pve_id) : nullptr;
        if (!named || !kept) {
            // The tables no longer have the battle's check point: nothing to resume it on.
            Refuse(base::Format("the unfinished battle's check point {0} is not in the tables; not offered",
                                named ? player->m_unfinish_pve_id : arg));
            return run();
        }
        offer(
            CampaignName(type, *named),
            [this] {
                // The restart comes before the clearing, since ReStartBattlePve finds its check
                // point through m_unfinish_pve_id. With the id already 0 it would look up the
                // wrong row.
                ReStartBattlePve();
                if (PlayerModel* p = LoadedPlayer()) p->m_unfinish_pve_id = 0;
            },
            GiveUp::Campaign);
        return;
    }
    // The mark and the log's type must agree; a mark left from an earlier dungeon does not offer a
    // log of another mode.
    if (!player->m_unfinish_dungen_id.empty() && type == BattleType::Dungen) {
        offer(
            UILocalize::Get("UI_Dungeons"),
            [this] {
                // The dungeon is rebuilt from the log alone, so its id serves only as the mark
                // that an offer is due. Clearing it stops a second offer.
                ContinueDungen();
                if (PlayerModel* p = LoadedPlayer()) p->m_unfinish_dungen_id.clear();
            },
            GiveUp::Dungeon);
        return;
    }
    // The floor is read once here and captured by value, so the button resumes the floor the
    // dialog named even if the tower's data changes meanwhile.
    if (const int64_t floor = ClimbingUnfinished(); floor > 0 && type == BattleType::ClimbingTower) {
        offer(
            std::to_string(floor),
            [this, floor] {
                ContinueClimbingTower(static_cast<int32_t>(floor));
                if (PveSystem::Instance && PveSystem::Instance->ClimbingTower)
                    PveSystem::Instance->ClimbingTower->unfinish_id(0);
            },
            GiveUp::Climbing);
        return;
    }
    // Reached by the types with no offer, such as PvP or an invasion, by check points below 19,
    // and by a log whose mark is missing.
    run();
}

// Ends the kept battle as a defeat: the mode's end request, the mark cleared, the statistics, then
// the caller's action. The log itself stays on the player; without its mark TryReconnectBattle
// makes no new offer for these modes.
void BattleSystem::GiveUpUnfinished(GiveUp variant, const std::function<void()>& action) {
    PlayerModel* player = LoadedPlayer();
    PveSystem* pve = PveSystem::Instance;
    const table::Config* config = Tables();
    if (!player || !pve) {
        Refuse("an unfinished battle given up without the player or the mode manager");
        // The action runs even though nothing could be sent, so the caller's flow does not stop at
        // the dialog.
        if (action) action();
        return;
    }
    const std::shared_ptr<S::battle::BattleLog> log = player->m_unfinish_log;
    // Without a log the type falls back to Pve, which makes the campaign branch send the story
    // battle's end.
    const BattleType type = log ? TypeOf(*log) : BattleType::Pve;
    ::StatBattleEnd stat;
    stat.end_type = 4;
    stat.uid = player->m_player_id;
    // The end reply that follows shows no result screen: the reply of the end sent here, and no
    // other mode's.
    switch (variant) {
        case GiveUp::Campaign: {
            // Looked up while the id is still set. It is zeroed at the end of this branch, and the
            // statistics need the row's map and difficulty.
            const table::CheckPointDefine* row =
                config ? config->GetCheckPointByid(player->m_unfinish_pve_id) : nullptr;
            if (type == BattleType::Endless || type == BattleType::EndlessLadder) {
                // SetContinueGame comes before the request in each branch, so the mark is already
                // in place when the reply is handled. The tag must belong to the same message as
                // the request sent after it.
                pve->SetContinueGame(S::PveSeasonBattleEnd::Tag);
                pve->CSPveBranchBattleEnd(log ? ArgOf(*log) : player->m_unfinish_pve_id, 1, 0, "");
            } else {
                pve->SetContinueGame(S::PveBattleEnd::Tag);
                pve->CSPveBattleEnd(player->m_unfinish_pve_id, false, 0, "", 0, false, false);
            }
            stat.map_id = row ? row->MapInfo : "";
            // Kept as the server reads them, though they are not the battle-type numbers: 1 a
            // campaign check point, 4 an endless one (difficulty 0); a ladder counts as 1.
            stat.battle_type = row && row->Difficult == 0 ? 4 : 1;
            player->m_unfinish_pve_id = 0;
            break;
        }
        case GiveUp::Dungeon:
            pve->SetContinueGame(S::DungenBattleEnd::Tag);
            pve->CSDungenBattleEnd(0, 0, "");
            stat.battle_type = 6;
            player->m_unfinish_dungen_id.clear();
            break;
        case GiveUp::Climbing:
            pve->SetContinueGame(S::ClimbingTowerBattleEnd::Tag);
            // The floor is read again for the request, so the reset to 0 must stay below this
            // line; otherwise the request would name floor 0.
            pve->CSClimbingTowerBattleEnd(static_cast<int32_t>(ClimbingUnfinished()), 0, 0, "");
            stat.battle_type = 7;
            if (pve->ClimbingTower) pve->ClimbingTower->unfinish_id(0);
            break;
    }
    StatSystem::StatBattleEnd(stat, ::GameState::Lose);
    if (action) action();
}

// Builds a fresh record from the kept log, or null. The resuming methods call it before they
// change the running battle's context, so a failure leaves that context as it was.
std::shared_ptr<::BattleInfo> BattleSystem::UnfinishedRecord() const {
    const PlayerModel* player = LoadedPlayer();
    const table::Config* config = Tables();
    if (!player || !player->m_unfinish_log || !config) {
        Refuse("no unfinished battle to resume");
        return nullptr;
    }
    // The conversion sorts the log's heroes: the player's copy stays as the server sent it.
    S::battle::BattleLog log(player->m_unfinish_log->encode());
    std::shared_ptr<::BattleInfo> info = BattleConvert::ConvertToBattleInfo(log, *config);
    return info;
}

void BattleSystem::OpenLoading(const std::shared_ptr<::BattleInfo>& self, const std::shared_ptr<::BattleInfo>& opponent,
                               bool battling) {
    // The order matters: opening the loading panel before CloseAll would close it with the others.
    UIManager::CloseAll();
    UIManager::Open(BattleLoadArgs{.self = self, .opponent = opponent});
    if (battling) m_stage = BattleStage::Battling;
}

// Resumes on the kept record rather than through Run, so no start request goes out and the
// record's seed is not replaced by a new clock reading.
bool BattleSystem::ReStartBattlePve() {
    const PlayerModel* player = LoadedPlayer();
    const table::Config* config = Tables();
    const table::CheckPointDefine* row =
        player && config ? config->GetCheckPointByid(player->m_unfinish_pve_id) : nullptr;
    if (!row) {
        Refuse("the unfinished campaign battle has no check point row");
        return false;
    }
    std::shared_ptr<::BattleInfo> info = UnfinishedRecord();
    if (!info) return false;
    m_config = ResManager::Config;
    m_check_point_battle = row;
    // A resumed battle has no battle configuration. Clearing the pointer keeps one from an earlier
    // start from being taken for this battle's.
    m_battle_config = nullptr;
    // The kind comes from the table row, and the mode is packed again from that kind and the row's
    // id, so type, mode and check point agree whatever the log held.
    m_battle_type = CampaignType(*row);
    info->BattleType = m_battle_type;
    info->Mode = BattleFunc::GetMode(m_battle_type, row->id);
    BattleInfo = info;
    HideCampaignMap();
    OpenLoading(info, nullptr, true);
    return true;
}

// Sets no mode, unlike the campaign's restart: the record keeps the one the conversion gave it.
bool BattleSystem::ContinueDungen() {
    std::shared_ptr<::BattleInfo> info = UnfinishedRecord();
    if (!info) return false;
    m_battle_type = BattleType::Dungen;
    m_battle_config = nullptr;
    info->BattleType = BattleType::Dungen;
    BattleInfo = info;
    HideCampaignMap();
    OpenLoading(info, nullptr, true);
    return true;
}

// The map is read first and the battle opens from the callback. True therefore means that the load
// was asked for, not that the battle has started.
bool BattleSystem::ContinueClimbingTower(int32_t levelId) {
    const table::Config* config = Tables();
    const table::ClimbingTowerDefine* row = config ? config->GetClimbingTowerByid(levelId) : nullptr;
    UIManager* ui = UIManager::Instance;
    // Captures nothing, so the failure callback can hold a copy that stays valid after this method
    // returns.
    auto failed = [](const std::string& why) {
        Refuse(why + "; nothing starts");
        UIManager::Open<UIPanel::WinOneButton>({.message = "The battle could not be loaded."});
    };
    if (!row || !ui) {
        failed(base::Format("the unfinished climbing floor {0} has no row", levelId));
        return false;
    }
    std::shared_ptr<::BattleInfo> info = UnfinishedRecord();
    if (!info) return false;
    // Only the last asked load may open loading or tell its failure.
    const uint64_t load = ++m_climbLoads;
    engine::LifeToken life = Life();
    // Subscribed before the load is asked, so a failure raised during the call itself is heard.
    // The map name is copied for the message because the callback may run later.
    m_climbMapFailed = ui->on_map_failed.Subscribe([this, life, load, failed, map = row->MapMap](const std::string&) {
        if (!life.Alive() || load != m_climbLoads) return;
        // Raising the counter retires this load: a further callback carrying the same number no
        // longer matches and does nothing.
        ++m_climbLoads;
        failed("the climbing floor's map cannot be read: " + map);
    });
    // The running battle's context changes only here, once the map is loaded, so a failed load
    // leaves it alone. The captured pointer keeps the record alive until then.
    ui->LoadMapInfo(row->MapMap, row->MapMonster, 1, row->MapLimitId, 1, [this, life, load, info](const MapInfo*) {
        if (!life.Alive() || load != m_climbLoads) return;
        ++m_climbLoads;
        m_battle_type = BattleType::ClimbingTower;
        m_battle_config = nullptr;
        info->BattleType = BattleType::ClimbingTower;
        BattleInfo = info;
        HideCampaignMap();
        OpenLoading(info, nullptr, true);
    });
    return true;
}

bool BattleSystem::ReStartInvadeBattle() {
    std::shared_ptr<::BattleInfo> info = UnfinishedRecord();
    if (!info) return false;
    const PlayerModel* player = LoadedPlayer();
    m_battle_type = BattleType::Invade;
    m_battle_config = nullptr;
    info->BattleType = BattleType::Invade;
    // The automatic player depends on the time of the resumption, not of the first start. With an
    // end time of 1000 and a clock at 900, 100 seconds remain and it is on; at exactly 1000 it is
    // off. Widening before the subtraction keeps the difference from wrapping.
    info->UseDefenseAI =
        player && static_cast<int64_t>(player->m_ai_time_end) - static_cast<int64_t>(GameTime::GameSystemTime()) > 0;
    BattleInfo = info;
    HideCampaignMap();
    OpenLoading(info, nullptr, true);
    // The same step a new invasion takes after its start request; a resumed one must set the
    // rewards too.
    if (PveSystem::Instance) PveSystem::Instance->SetCurInvadeRewards();
    return true;
}

// ---- stored logs ----

bool BattleSystem::ReplayBattle(const S::battle::BattleLog& stored) {
    // The starter counts every replay as Pve while the record keeps the type of its log, so the
    // two can differ. BattleScores::InBattleScore goes by this member.
    m_battle_type = BattleType::Pve;
    const table::Config* config = Tables();
    // The conversion sorts the heroes: the caller's log stays as it is.
    S::battle::BattleLog log(stored.encode());
    std::shared_ptr<::BattleInfo> info = config ? BattleConvert::ConvertToBattleInfo(log, *config) : nullptr;
    // A shared log is another player's: the replay card, the map-limit markers and the result
    // screen read the check point a campaign log names, so one the tables lack is no replay.
    if (info && IsCampaign(info->BattleType) && !config->GetCheckPointByid(BattleFunc::GetModeArg(info->Mode))) {
        Refuse(base::Format("the replayed log's check point {0} is not in the tables",
                            BattleFunc::GetModeArg(info->Mode)));
        // Dropping the record sends this case through the same tip and return as a log that could
        // not be converted.
        info = nullptr;
    }
    if (!info) {
        TipsRed("Battle_Not_Found_Video");
        return false;
    }
    // Checked after the conversion, because the version is read from the record. It has its own
    // tip, so the player can tell an outdated log from a missing one.
    if (!RecordId::VersionMatches(info->Version, Setting::RepVersion())) {
        TipsRed("Battle_Error_Version_Video");
        return false;
    }
    HideCampaignMap();
    // Set before loading opens. The mark also makes CommitAchieve and CommitBattlePass return at
    // once, so watching a battle earns nothing.
    info->IsReplay = true;
    BattleInfo = info;
    OpenLoading(info, nullptr, true);
    return true;
}

// ---- offline robot matches ----

bool BattleSystem::StartGuideRobotPvp() {
    const table::Config* config = Tables();
    const int32_t guideId = GuideManager::Instance ? GuideManager::Instance->pvp_guide_id : 0;
    const table::GuideDefine* guide = config ? config->GetGuideByid(guideId) : nullptr;
    if (!guide) {
        Refuse(base::Format("the PvP guide {0} has no row; no robot match", guideId));
        return false;
    }
    // The player fights with the Default line-up while the robot's side comes from the guide's
    // configuration. Both must exist before any state changes.
    std::shared_ptr<::BattleInfo> self = GetPlayerBattleInfo();
    std::shared_ptr<::BattleInfo> robot = GetBattleInfoFromConfig(guide->BattleConfig);
    if (!self || !robot) return false;
    m_battle_type = BattleType::Pvp;
    HideCampaignMap();
    robot->UseDefenseAI = true;
    robot->IsRobot = true;
    robot->Side = 1;
    robot->Playerinfo.uid = 0;
    robot->Playerinfo.headId = 14001;
    robot->Playerinfo.frameId = 15001;
    self->Side = 0;
    // The settings both sides must share are written in one loop, so they cannot differ. The raw
    // pointers are used only while the two shared ones are in scope.
    for (::BattleInfo* side : {self.get(), robot.get()}) {
        side->MapID = guide->MapID;
        side->BattleType = BattleType::Pvp;
        side->IsOffline = true;
        // Seed 0 on both sides: the tutorial's match is the same every time.
        side->RandomSeed = 0;
    }
    OpenLoading(self, robot, true);
    return true;
}

BattleSystem::RobotPvpRecords BattleSystem::StartRobotPvp(const std::string& mapName, bool useAi) {
    std::shared_ptr<::BattleInfo> self = GetPlayerBattleInfo();
    // A second call, not a second pointer to the first record: the sides differ in Side, uid and
    // automatic play, and one shared object would overwrite itself.
    std::shared_ptr<::BattleInfo> robot = GetPlayerBattleInfo();
    if (!self || !robot) return {};
    m_battle_type = BattleType::Pvp;
    HideCampaignMap();
    // The flag decides only the player's own side; the robot always plays automatically.
    self->UseDefenseAI = useAi;
    robot->UseDefenseAI = true;
    robot->IsRobot = true;
    robot->Playerinfo.uid = 0;
    self->Side = 0;
    robot->Side = 1;
    for (::BattleInfo* side : {self.get(), robot.get()}) {
        side->MapID = mapName;
        side->BattleType = BattleType::Pvp;
        side->IsOffline = true;
        side->IsTest = true;
    }
    BattleInfo = self;
    // The console's match leaves the battle stage as it was.
    OpenLoading(self, robot, false);
    return {self, robot};
}

// ---- verdicts ----

void BattleSystem::CheckBattleLogNotify(const S::CheckBattleLogNotify::request& push) {
    // The verdict is only logged and changes no state. Without a player the line carries player id
    // 0.
    const PlayerModel* player = LoadedPlayer();
    engine::Debug::Log(
        BattleRequests::CheckBattleLogLine(player ? player->m_player_id : 0, push.log_id(), push.code()));
}
