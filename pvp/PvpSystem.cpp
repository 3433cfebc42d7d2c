#include "pvp/PvpSystem.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/Log.h"
#include "battle/convert/BattleConvert.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/StatSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/XTable.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "net/login/LoadingStageMachine.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/battle/stat.h"
#include "services/DataAnalytics.h"

namespace {

namespace S = SprotoType;

const PlayerModel* Player() { return PlayerSystem::Instance ? PlayerSystem::Instance->m_player.get() : nullptr; }

int64_t OwnUid() {
    const PlayerModel* player = Player();
    return player ? player->m_player_id : 0;
}

// The match callback's outcome for a reply or push code: 0 found, 1 failed, any other code none
// (the request stays pending).
std::optional<bool> MatchOutcome(int64_t code) {
    if (code == 0) return true;
    if (code == 1) return false;
    return std::nullopt;
}

std::vector<std::shared_ptr<SprotoType::stat::Tower>> TowersOf(const Battle& side) {
    if (!side.StatBattleEnd) return {};
    return StatSystem::TowerRecords(*side.StatBattleEnd);
}

}  // namespace

void PvpSystem::CSPvpBattleResult(const Battle& battle, int64_t winner, const std::string& result) {
    if (!NetManager::Instance) return;
    SprotoType::PvpBattleResult::request request;
    request.winner(winner);
    request.result(result);
    request.wave(battle.SpawnManager ? battle.SpawnManager->CurWave() : 0);
    request.towers(TowersOf(battle));
    const Battle* opponent = battle.Opponent();
    if (opponent && opponent->BattleInfo->IsRobot) request.rtowers(TowersOf(*opponent));
    NetManager::Instance->Send(request);
}

void PvpSystem::CSGetBattleLog(const std::string& logId, int32_t battleType) {
    if (!NetManager::Instance) return;
    SprotoType::GetBattleLog::request request;
    request.log_id(logId);
    request.battle_type(battleType);
    NetManager::Instance->Send(request);
}

void PvpSystem::CSGetPvpRank() {
    if (!NetManager::Instance) return;
    SprotoType::PvpRank::request request;
    request.uid(OwnUid());
    request.page(1);
    request.page_count(100);
    NetManager::Instance->Send(request);
}

void PvpSystem::SCPvpRank(const SprotoType::PvpRank::response& reply) {
    // Seconds beyond 32 bits are as good as a season without end here.
    SeasonTimeLeft = static_cast<int32_t>(std::clamp<int64_t>(reply.current_season_timeleft(), 0, INT32_MAX));
    m_action_on_pvp_rank_load.Raise(reply);
}

void PvpSystem::SCEmojiNotify(const SprotoType::EmojiNotify::request& record) {
    if (OnEmojiNotify) OnEmojiNotify(static_cast<int32_t>(record.emoji()));
}

// ---- the match ----

void PvpSystem::CSPvpMatch(std::function<void(bool)> callback) {
    ReloginPushPvp = false;
    on_pvp_match = std::move(callback);
    S::PvpMatch::request request;
    request.uid(OwnUid());
    request.version(Setting::RepVersion());
    if (NetManager::Instance) NetManager::Instance->Send(request);
    const PlayerModel* player = Player();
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
    if (on_cancel_match || !Player()) return;
    on_cancel_match = std::move(callback);
    S::CancelPvpMatch::request request;
    request.uid(OwnUid());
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
    if (const PlayerModel* player = Player())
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
    BattleConvert::PvpSetups sides = BattleConvert::ConverToBattleInfo(*battlefield, OwnUid(), *config);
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
    auto args = std::make_shared<XTable>();
    args->Set("self", XValue::Of(self));
    args->Set("opponent", XValue::Of(opponent));
    UIManager::Open(UIPanel::BattleLoad, {args});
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
