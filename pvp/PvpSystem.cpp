#include "pvp/PvpSystem.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/Log.h"
#include "battle/convert/BattleConvert.h"
#include "battle/convert/BattleRequests.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "core/Common.h"
#include "core/ItemModel.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "player/Accessors.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/battle/stat.h"
#include "pvp/FriendSystem.h"
#include "services/DataAnalytics.h"

namespace {

namespace S = SprotoType;

using accessors::LoadedPlayer;

using accessors::LoadedPlayerId;

// The match callback's outcome for a reply or push code: 0 found, 1 failed, any other code none
// (the request stays pending).
std::optional<bool> MatchOutcome(int64_t code) {
    if (code == 0) return true;
    if (code == 1) return false;
    return std::nullopt;
}

int32_t Cut32(int64_t v) { return static_cast<int32_t>(v); }

// A reply's medal change held to 32 bits: a cut could turn a loss into a gain.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---- the result ----

void PvpSystem::CSPvpBattleResult(const Battle& battle, int64_t winner, const std::string& result) {
    SendPvpBattleResult(BattleRequests::PvpBattleResult(battle, winner, result));
}

void PvpSystem::SendPvpBattleResult(const S::PvpBattleResult::request& request) {
    // The battle's winner is a set-up uid (the low 32 bits of the wire's).
    const int64_t own = LoadedPlayerId();
    const bool won =
        request.winner() != 0 && (request.winner() == own || request.winner() == BattleConvert::SetupUid(own));
    // The win fills a groove and counts before the server has answered; a refused reply undoes
    // both (SCGetPvpBattleResult).
    m_pendingWin = {};
    if (won) {
        if (TreasureBoxDic) m_pendingWin.groove = pvp::TakeChestOnWin(*TreasureBoxDic);
        ++WinCount;
        m_pendingWin.counted = true;
    }
    if (NetManager::Instance) NetManager::Instance->Send(request);
    if (!won) return;
    if (TaskSystem::Instance) {
        TaskSystem::Instance->AddPoint(TaskType::WinPvp);
        TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::PvpBattleWon, 1);
    }
    if (BattlePassSystem::Instance) {
        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::PvpBattleWon, 1);
        BattlePassSystem::Instance->AddChallengeTaskPoint(EnumChallengeTask::PvpWon, 1);
    }
}

void PvpSystem::SCGetPvpBattleResult(const S::PvpBattleResult::response& reply) {
    const PendingWin pending = std::exchange(m_pendingWin, {});
    if (reply.code() != 0) {
        base::LogError("服务器数据返回为不成功");
        UndoWin(pending);
        return;
    }
    // Refused, not dereferenced: the end screen reads the own side's state.
    if (!selfBattleInfo) throw std::runtime_error("PvpBattleResult: no match has built its two sides");
    if (PlayerSystem::Instance) PlayerSystem::Instance->AddMedal(Clamp32(reply.medal()));
    std::vector<ItemModel> gradeUpItems;
    if (reply.grade_level_up() == 1 && reply.HasGrade_level_up_items())
        gradeUpItems = Common::ConvertToItemModels(&reply.grade_level_up_items());
    BattleEndArgs end{.type = table::BattleType::Pvp,
                      .battle = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr,
                      .gameState = static_cast<int32_t>(selfBattleInfo->GameState),
                      .heroMedal = Cut32(reply.medal()),
                      .heroExp = Cut32(reply.hero_exp()),
                      .dailyVictoryCount = Cut32(reply.daily_victory_count()),
                      .gradeUp = reply.grade_level_up() == 1,
                      .gradeUpItems = std::move(gradeUpItems)};
    if (reply.chest_id() > 0 && reply.HasItems() && !reply.items().empty()) {
        ::Chest chest;
        chest.id = Cut32(reply.chest_id());
        chest.items = Common::ConvertToItemModels(&reply.items());
        end.chest = std::move(chest);
    }
    UIManager::Open(std::move(end));
    ShowTreasureBoxStatus();
    RefreshPvpCount();
    // Kept as the game has it: the reply's extra_pvp_item is not read; nothing but the medals
    // changes the player's possessions here.
}

void PvpSystem::RefreshPvpCount() {
    PlayerModel* player = accessors::LoadedPlayer();
    if (player && player->m_medal_max < player->m_medal) player->m_medal_max = player->m_medal;
}

void PvpSystem::UndoWin(const PendingWin& pending) {
    if (pending.counted && WinCount > 0) --WinCount;
    // Only the groove the win took, while the table still holds it taken; a groove reply since
    // then is the server's word (MergeGrooves forgets the groove).
    const std::shared_ptr<S::player::PvpChestGroove>& groove = pending.groove;
    if (!groove || !TreasureBoxDic || groove->status() != pvp::kGrooveTaken) return;
    auto it = TreasureBoxDic->find(groove->idx());
    if (it == TreasureBoxDic->end() || it->second != groove) return;
    groove->status(pvp::kGrooveOpen);
    StoreGrooves();
    ShowTreasureBoxStatus();
}

// ---- the chest grooves ----

void PvpSystem::CSGetPvpResetTreasurebox() {
    if (NetManager::Instance) NetManager::Instance->Send(S::PvpResetTreasurebox::request({.uid = LoadedPlayerId()}));
}

void PvpSystem::CSGetPvpTreasureboxCdTime() {
    if (NetManager::Instance) NetManager::Instance->Send(S::PvpTreasureboxCdtime::request({.uid = LoadedPlayerId()}));
}

void PvpSystem::CSGetPvpBuySlot(int32_t index) {
    if (NetManager::Instance)
        NetManager::Instance->Send(S::PvpBuySlot::request({.uid = LoadedPlayerId(), .index = index}));
}

void PvpSystem::SCPvpResetTreasurebox(const S::PvpResetTreasurebox::response& reply) {
    MergeGrooves(reply.pvp_chest_groove());
    ShowTreasureBoxStatus();
}

void PvpSystem::SCTreasureboxCdTime(const S::PvpTreasureboxCdtime::response& reply) {
    TreasureBoxCdTime = Cut32(reply.service_cdtime());
}

void PvpSystem::SCGetPvpBuySlot(const S::PvpBuySlot::response& reply) {
    MergeGrooves(reply.pvp_chest_groove());
    ShowTreasureBoxStatus();
    RefreshTreasureBox();
}

void PvpSystem::AddOneSlot() {
    if (TreasureBoxDic) pvp::OpenLockedGroove(*TreasureBoxDic);
    StoreGrooves();
    ShowTreasureBoxStatus();
    RefreshTreasureBox();
}

void PvpSystem::MergeGrooves(const std::vector<std::shared_ptr<S::player::PvpChestGroove>>& grooves) {
    if (!TreasureBoxDic) TreasureBoxDic = std::make_shared<Grooves>();
    pvp::ApplyServerGrooves(*TreasureBoxDic, grooves);
    m_pendingWin.groove = nullptr;
    StoreGrooves();
}

void PvpSystem::StoreGrooves() {
    PlayerModel* player = accessors::LoadedPlayer();
    if (!TreasureBoxDic || !player) return;
    player->m_treasurebox_index = TreasureBoxDic;
}

void PvpSystem::ShowTreasureBoxStatus() {
    if (m_arena_view) m_arena_view->ShowTreasureBoxStatus();
}

void PvpSystem::RefreshTreasureBox() {
    if (m_arena_view) m_arena_view->RefreshTreasureBox();
}

// ---- ranks, recent battles and replays ----

void PvpSystem::CSGetPvpRank() {
    if (!NetManager::Instance) return;
    SprotoType::PvpRank::request request;
    request.uid(LoadedPlayerId());
    request.page(1);
    request.page_count(100);
    NetManager::Instance->Send(request);
}

void PvpSystem::SCPvpRank(const SprotoType::PvpRank::response& reply) {
    // Seconds beyond 32 bits are as good as a season without end here.
    SeasonTimeLeft = static_cast<int32_t>(std::clamp<int64_t>(reply.current_season_timeleft(), 0, INT32_MAX));
    if (m_arena_view) {
        m_arena_view->UpdateSelfInfo(reply.self_rankinfo());
        m_arena_view->InitRank(reply.all_rankinfo());
        m_arena_view->InitSeasonRank(reply.last_season_rankinfo());
    }
    m_action_on_pvp_rank_load.Raise(reply);
}

void PvpSystem::CSGetPvpRankFriend() {
    if (!NetManager::Instance) return;
    S::PvpRankFriend::request request;
    request.account_type(AccountSystem::Instance ? static_cast<int64_t>(AccountSystem::Instance->m_account_type) : 0);
    request.account_ids(FriendSystem::Instance ? FriendSystem::Instance->GetFriendAccountIds()
                                               : std::vector<std::string>{});
    NetManager::Instance->Send(request);
}

void PvpSystem::SCPvpRankFriend(const S::PvpRankFriend::response& reply) {
    if (!m_arena_view) return;
    // The friends' rows first, so that the own row knows whether it stands alone.
    m_arena_view->InitFriendRank(reply.all_rankinfo());
    m_arena_view->UpdateSelfInfo(reply.self_rankinfo());
}

void PvpSystem::CSGetPvpReplay() {
    if (!NetManager::Instance) return;
    NetManager::Instance->Send(S::PvpReplay::request({.uid = LoadedPlayerId()}));
}

void PvpSystem::SCPvpReplay(const S::PvpReplay::response& reply) {
    if (!m_arena_view) return;
    m_arena_view->ShowNoneReplayInfoTip(reply.replayinfo().empty());
    m_arena_view->InitReplayList(reply.replayinfo());
}

void PvpSystem::CSGetPvpBattleLog(const std::string& logId) {
    if (!NetManager::Instance) return;
    S::GetPvpBattleLog::request request;
    request.log_id(logId);
    NetManager::Instance->Send(request);
}

void PvpSystem::SCGetPvpBattleLog(const S::GetPvpBattleLog::response& reply) {
    const table::Config* config = ResManager::Config.get();
    if (!reply.battlefield() || !config) {
        playersystem::TipsRed("Battle_Not_Found_Video");
        return;
    }
    // Uid 0: watched from the side that reported its result (the second entry when it did).
    BattleConvert::PvpSetups sides = BattleConvert::ConverToBattleInfo(*reply.battlefield(), 0, *config);
    if (!sides) {
        // A stored match that makes no two sides cannot be watched: as good as none.
        playersystem::TipsRed("Battle_Not_Found_Video");
        return;
    }
    auto self = std::shared_ptr<BattleInfo>(std::move(sides.self));
    auto opponent = std::shared_ptr<BattleInfo>(std::move(sides.opponent));
    for (BattleInfo* side : {self.get(), opponent.get()}) {
        side->IsReplay = true;
        side->BattleType = table::BattleType::Pvp;
    }
    if (self->Version != Setting::RepVersion()) {
        playersystem::TipsRed("Battle_Error_Version_Video");
        return;
    }
    // Kept only once it starts: a refused replay leaves the sides of the last match alone.
    selfBattleInfo = std::move(self);
    opponentBattleInfo = std::move(opponent);
    if (BattleSystem::Instance) BattleSystem::Instance->m_battle_type = table::BattleType::Pvp;
    // The loader sends no load report and waits for no start or relay for a replay.
    StartPvp(selfBattleInfo, opponentBattleInfo);
}

void PvpSystem::CSGetBattleLog(const std::string& logId, int32_t battleType) {
    if (!NetManager::Instance) return;
    SprotoType::GetBattleLog::request request;
    request.log_id(logId);
    request.battle_type(battleType);
    request.is_share(false);
    NetManager::Instance->Send(request);
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
}

void PvpSystem::SCGetBattleLog(const S::GetBattleLog::response& reply) {
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(false);
    if (reply.battle_log() && BattleSystem::Instance) {
        BattleSystem::Instance->ReplayBattle(*reply.battle_log());
        return;
    }
    playersystem::TipsRed("Battle_Not_Found_Video");
}

void PvpSystem::SCEmojiNotify(const SprotoType::EmojiNotify::request& record) {
    if (OnEmojiNotify) OnEmojiNotify(static_cast<int32_t>(record.emoji()));
}

// ---- the match ----

void PvpSystem::CSPvpMatch(std::function<void(bool)> callback) {
    ReloginPushPvp = false;
    on_pvp_match = std::move(callback);
    S::PvpMatch::request request;
    request.uid(LoadedPlayerId());
    request.version(Setting::RepVersion());
    if (NetManager::Instance) NetManager::Instance->Send(request);
    const PlayerModel* player = LoadedPlayer();
    if (DataAnalytics::Instance) DataAnalytics::Instance->OnMatchStart(player ? player->m_medal : 0);
}

void PvpSystem::SCPvpMatch(const S::PvpMatch::response& body) {
    const std::optional<bool> outcome = MatchOutcome(body.code());
    if (!outcome) return;
    if (*outcome) m_battle_field = body.battlefield();
    if (auto callback = std::exchange(on_pvp_match, {})) callback(*outcome);
    if (DataAnalytics::Instance) DataAnalytics::Instance->OnMatchEnd(*outcome ? 1 : 0);
}

void PvpSystem::SCPvpMatchNotify(const S::PvpMatchNotify::request& push) {
    const std::optional<bool> outcome = MatchOutcome(push.code());
    if (!outcome) return;
    if (*outcome) m_battle_field = push.battlefield();
    // The push reports no match end: the reply does.
    if (auto callback = std::exchange(on_pvp_match, {})) callback(*outcome);
}

void PvpSystem::CSCancelPvpMatch(std::function<void(bool)> callback) {
    if (on_cancel_match || !LoadedPlayer()) return;
    on_cancel_match = std::move(callback);
    S::CancelPvpMatch::request request;
    request.uid(LoadedPlayerId());
    if (NetManager::Instance) NetManager::Instance->Send(request);
    if (DataAnalytics::Instance) DataAnalytics::Instance->OnMatchEnd(2);
    // Kept as the game has it: a cancel leaves the match callback pending, so a result that
    // arrives after it still runs it.
}

void PvpSystem::SCCancelPvpMatch(const S::CancelPvpMatch::response& body) {
    if (auto callback = std::exchange(on_cancel_match, {})) callback(body.code() == 0);
}

void PvpSystem::CSReadyForBattle() {
    S::ReadyForBattle::request request;
    std::shared_ptr<CardSetModel> set =
        CardSetSystem::Instance ? CardSetSystem::Instance->GetDefaultCardSet() : nullptr;
    if (set) {
        std::vector<int64_t> towers(set->m_towers.begin(), set->m_towers.end());
        request.towers(std::move(towers));
        std::vector<std::shared_ptr<S::rep::Hero>> heros;
        for (int32_t heroId : set->m_heros) {
            std::shared_ptr<HeroModel> hero = HeroSystem::Instance ? HeroSystem::Instance->GetHero(heroId) : nullptr;
            if (!hero) {
                base::LogWarning("CSReadyForBattle: the line-up's hero " + std::to_string(heroId) +
                                 " is not the player's; left out");
                continue;
            }
            auto rep = std::make_shared<S::rep::Hero>(hero->GetRepHero());
            // The first hero is the main one; the others stand as god towers.
            rep->main(heros.empty() ? 1 : 0);
            heros.push_back(std::move(rep));
        }
        request.heros(std::move(heros));
    } else {
        base::LogWarning("CSReadyForBattle: no Default line-up; the line-up is sent empty");
    }
    std::vector<std::shared_ptr<S::rep::Rune>> runes;
    if (RuneSystem* runeSystem = RuneSystem::Instance)
        for (int32_t runeId : runeSystem->AllUsedRuneInBattle())
            if (const RuneItemInfo* rune = runeSystem->GetRuneById(runeId)) {
                auto rep = std::make_shared<S::rep::Rune>();
                rep->id(runeId);
                rep->level(rune->Level);
                runes.push_back(std::move(rep));
            }
    request.runes(std::move(runes));
    std::vector<std::shared_ptr<S::rep::Tech>> techs;
    if (TechSystem::Instance)
        for (const TechModel& tech : TechSystem::Instance->GetBuffTech()) {
            auto rep = std::make_shared<S::rep::Tech>();
            rep->type(tech.m_tech_type);
            rep->level(tech.m_tech_level);
            rep->weapon_extra_pct(tech.SumTechValue());
            techs.push_back(std::move(rep));
        }
    request.techs(std::move(techs));
    std::vector<std::shared_ptr<S::rep::Prop>> props;
    if (const PlayerModel* player = LoadedPlayer())
        for (const auto& [id, prop] : player->m_prop_info) {
            auto rep = std::make_shared<S::rep::Prop>();
            rep->id(prop.PropID);
            rep->level(prop.Level);
            props.push_back(std::move(rep));
        }
    request.props(std::move(props));
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

void PvpSystem::SCPvpReadyNotify(const S::PvpReadyNotify::request& push) {
    if (on_ready_match) on_ready_match(push);
    // Kept as the game counts it: every ready push adds the points, the opponent's too, so a
    // match adds two to each counter.
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::JoinPvpBattle, 1);
    if (BattlePassSystem::Instance)
        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::JoinPvpBattle, 1);
}

// ---- the battlefield and the start ----

void PvpSystem::SCPvpBattleFieldNotify(const S::PvpBattleFieldNotify::request& push) {
    if (!push.battlefield()) {
        base::LogError("PvpBattleFieldNotify: no battlefield; nothing starts");
        return;
    }
    StartCoroutine(StartPvpGame(push.battlefield()));
}

engine::Routine PvpSystem::StartPvpGame(std::shared_ptr<S::pvp::BattleField> battlefield) {
    const table::Config* config = ResManager::Config.get();
    if (!config) {
        base::LogError("PvpBattleFieldNotify: no configuration; the match " + battlefield->bf_id() + " does not start");
        co_return;
    }
    // Built before anything opens: a battlefield that makes no match (no own entry, no second
    // player, a side without towers or heroes) is refused, logged by the conversion, with the
    // screens left as they are.
    BattleConvert::PvpSetups sides = BattleConvert::ConverToBattleInfo(*battlefield, LoadedPlayerId(), *config);
    if (!sides) {
        base::LogError("PvpBattleFieldNotify: the battlefield " + battlefield->bf_id() + " makes no match");
        co_return;
    }
    bool ready = true;
    for (const auto& [uid, user] : battlefield->user_info())
        if (!user || user->ready() == 0) ready = false;
    if (!ready) {
        m_battle_field = battlefield;
        UIManager::CloseAllButMain();
        UIManager::Open(UIPanel::PvpPrepare);
        co_await engine::NextFrame();
    }
    if (BattleSystem::Instance) BattleSystem::Instance->m_battle_type = table::BattleType::Pvp;
    selfBattleInfo = std::shared_ptr<BattleInfo>(std::move(sides.self));
    opponentBattleInfo = std::shared_ptr<BattleInfo>(std::move(sides.opponent));
    selfBattleInfo->BattleType = table::BattleType::Pvp;
    opponentBattleInfo->BattleType = table::BattleType::Pvp;
    // A restarted client still loading waits here until its start-up is done.
    while (LoadingStageMachine::CurrentStage() != LoadingStage::Finished) co_await engine::WaitForSeconds(1.0f);
    StartPvp(selfBattleInfo, opponentBattleInfo);
}

void PvpSystem::StartPvp(const std::shared_ptr<BattleInfo>& self, const std::shared_ptr<BattleInfo>& opponent) {
    if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(false);
    UIManager::CloseAll();
    UIManager::Open(BattleLoadArgs{.self = self, .opponent = opponent});
    if (BattleSystem::Instance) BattleSystem::Instance->SetBattleStage(BattleSystem::BattleStage::Battling);
}

void PvpSystem::SCPvpBattleStartNotify(const S::PvpBattleStartNotify::request&) {
    if (OnPvpBattleStart) OnPvpBattleStart();
}

// ---- the relay ----

void PvpSystem::SCPvpBattleUpdateNotify(const S::PvpBattleUpdateNotify::request& push) {
    // Refused, not dereferenced: the dispatch's guard logs the failure and drops the push.
    if (!selfBattleInfo || !opponentBattleInfo)
        throw std::runtime_error("PvpBattleUpdateNotify: no match has built its two sides");
    if (!push.inputs()) throw std::runtime_error("PvpBattleUpdateNotify: no inputs");
    // One implementation for live play, rejoin and replay: a frame's inputs in ascending index.
    BattleConvert::FileRelayedPvpFrame(*push.inputs(), *selfBattleInfo, *opponentBattleInfo);
}

// ---- the season countdown ----

void PvpSystem::Update() { CountDown(engine::Time::deltaTime()); }

void PvpSystem::CountDown(float frameSeconds) {
    SecondTime += frameSeconds;
    if (SecondTime < 1.0f) return;
    if (SeasonTimeLeft > 0) --SeasonTimeLeft;
    // Kept as the game counts it: the time past the second is dropped, so the countdown runs a
    // little slower than the clock.
    SecondTime = 0;
}
