#include "modes/PveSystem.h"

#include <any>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "config/XTable.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include <functional>

#include "battle/session/BattleSystem.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "modes/ModeRules.h"
#include "modes/PveRules.h"
#include "modes/PveViews.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "net/NetManager.h"
#include "player/PlayerSystem.h"
#include "player/PossessionRules.h"
#include "player/RecordAccess.h"
#include "player/RuneSystem.h"
#include "services/ChannelSdks.h"

namespace {

namespace S = SprotoType;

const table::Config* Config() { return ResManager::Config.get(); }

template <class R>
void Send(const R& request) {
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

void TipsRed(std::string_view key) {
    if (!UIManager::Instance || !UIManager::Instance->Tips) return;
    if (auto* tips = UIManager::Instance->Tips->GetComponent<TipsController>())
        tips->TipsRed(Corvane::UILocalize::Get(key));
}

// The mobile analytics service runs on these two channels only.
bool ReportsMissions() {
    return Setting::ChannelType == ChannelType::Kelpra_Android || Setting::ChannelType == ChannelType::Kelpra_Ios;
}

}  // namespace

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

// ---- progress queries ------------------------------------------------------------------------

base::OrderedMap<int32_t, CheckPointModel>* PveSystem::CheckPoints() const {
    PlayerSystem* players = PlayerSystem::Instance;
    return players && players->m_player ? &players->m_player->m_check_points : nullptr;
}

const CheckPointModel* PveSystem::CheckPointOf(int32_t level) const {
    const base::OrderedMap<int32_t, CheckPointModel>* points = CheckPoints();
    if (!points) return nullptr;
    auto it = points->find(level);
    return it == points->end() ? nullptr : &it->second;
}

bool PveSystem::IsPassedPve(int32_t checkPointId) const {
    return PveStars.contains(checkPointId) || PveCups.contains(checkPointId);
}

bool PveSystem::IsPassPve(int32_t level, int32_t difficulty) const {
    const table::Config* config = Config();
    const table::CheckPointDefine* row = config ? config->GetCheckPointDefine(level, difficulty) : nullptr;
    return row != nullptr && IsPassedPve(row->id);
}

int32_t PveSystem::LastPassLevel() const {
    if (PveStars.empty()) return 1;
    int64_t greatest = PveStars.begin()->first;
    for (const auto& [id, star] : PveStars)
        if (id > greatest) greatest = id;
    const table::Config* config = Config();
    std::optional<int32_t> key = player::TableKey(greatest);
    const table::CheckPointDefine* row = config && key ? config->GetCheckPointByid(*key) : nullptr;
    if (row == nullptr) {
        base::LogWarning(base::Format("the last passed check point {0} has no row: the campaign starts at level 1", greatest));
        return 1;
    }
    return row->Level;
}

const table::CheckPointDefine& PveSystem::LastReachLevel(const table::CheckPointDefine& row) const {
    const table::Config* config = Config();
    if (!config) return row;
    return modes::LastReachRow(*config, row,
                               modes::ChapterProgress{Star(), MuseumSystem::Instance ? MuseumSystem::Instance->Level() : 0});
}

int32_t PveSystem::LastReachLevel() const {
    const int32_t passed = LastPassLevel();
    const table::Config* config = Config();
    const table::CheckPointDefine* base = config ? config->GetBaseCheckPointDefine(passed) : nullptr;
    if (base == nullptr) {
        // A level the tables lack: no walk can start there, so the player stays on it.
        base::LogWarning(base::Format("level {0} has no check point row: the reach stays there", passed));
        return passed;
    }
    return LastReachLevel(*base).Level;
}

bool PveSystem::IsOpenedBigLevel(int32_t chapter) const {
    if (chapter < 2) return true;
    return m_cloud_view != nullptr && m_cloud_view->IsUnlockedByChapterId(chapter);
}

bool PveSystem::CanGetBranchReward(int32_t level) const {
    const CheckPointModel* progress = CheckPointOf(level);
    if (progress == nullptr) return true;
    const table::Config* config = Config();
    const table::CheckPointDefine* base = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    if (base == nullptr) {
        base::LogWarning(base::Format("level {0} has no check point row: no wave reward ahead", level));
        return false;
    }
    std::optional<int32_t> last = modes::LastRewardWave(*base);
    return last && progress->m_star < *last;
}

bool PveSystem::HasReceivedCrystal(int32_t checkPointId, int32_t grade) const {
    auto it = PveCrystal.find(checkPointId);
    return it != PveCrystal.end() && modes::IsCrystalGrade(grade) && it->second.HasTag(modes::CrystalBit(grade));
}

bool PveSystem::HasReceivedAllCrystal(int32_t checkPointId) const {
    const table::Config* config = Config();
    const table::CheckPointDefine* row = config ? config->GetCheckPointByid(checkPointId) : nullptr;
    const size_t grades = row ? row->CrystalRewards().size() : 0;
    for (size_t g = 1; g <= grades; ++g)
        if (!HasReceivedCrystal(checkPointId, static_cast<int32_t>(g))) return false;
    return true;
}

bool PveSystem::CanReceiveCrystal(int32_t level) const {
    const table::Config* config = Config();
    const table::CheckPointDefine* base = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    if (base == nullptr) return false;
    bool claimable = false;
    const auto& rewards = base->CrystalRewards();
    for (size_t i = 0; i < rewards.size() && !claimable; ++i)
        claimable = rewards[i].first <= Star() && !HasReceivedCrystal(base->id, static_cast<int32_t>(i + 1));
    return claimable && LastReachLevel() >= level;
}

// ---- progress changes ------------------------------------------------------------------------

bool PveSystem::UpdatePveProgress(const table::CheckPointDefine& row, bool win, int32_t score,
                                  const std::string& result, int32_t wave, bool fullHp) {
    // Only the end request carries these.
    (void)score, (void)result, (void)wave, (void)fullHp;
    base::OrderedMap<int32_t, CheckPointModel>* points = CheckPoints();
    bool changed = false;
    player::StarTable table = player::StarTable::None;
    if (points == nullptr) {
        base::LogWarning(base::Format("check point {0} ended before a player load: no progress kept", row.id));
    } else {
        CheckPointModel& progress = points->try_emplace(row.Level, CheckPointModel(row.Level, 0, 0)).first.value();
        const int32_t achieved = win ? row.Difficult : 0;
        if (progress.m_star < achieved) {
            progress.m_star = achieved;
            changed = true;
            table = player::WonRowTable(row.Difficult, row.Level);
            if (table == player::StarTable::Star) PveStars[row.id] = 1;
            if (table == player::StarTable::Cup) PveCups[row.id] = 1;
        }
    }
    // The events last: a listener may change the progress rows.
    if (table == player::StarTable::Star) on_star_changed.Raise();
    if (changed) on_pve_changed.Raise(row.Level);
    CheckGuide();
    UpdateGamePlayEnterIcon();
    return changed;
}

base::OrderedMap<int32_t, ItemModel> PveSystem::UpdatePveBranchProgress(const table::CheckPointDefine& row, int32_t wave,
                                                                        int32_t score, const std::string& result) {
    (void)result;
    base::OrderedMap<int32_t, ItemModel> reached;
    base::OrderedMap<int32_t, CheckPointModel>* points = CheckPoints();
    if (points == nullptr) {
        base::LogWarning(base::Format("check point {0} ended before a player load: no progress kept", row.id));
        return reached;
    }
    CheckPointModel& progress = points->try_emplace(row.Level, CheckPointModel(row.Level, 0, 0)).first.value();
    if (progress.m_star < wave) {
        reached = modes::NewWaveRewards(row, progress.m_star, wave);
        progress.m_star = wave;
        on_pve_changed.Raise(row.Level);
    }
    // Looked up again: a listener of the event may have changed the rows.
    auto it = points->find(row.Level);
    if (it != points->end() && it->second.m_score < score) it.value().m_score = score;
    return reached;
}

void PveSystem::DispatchPveEnd(int32_t checkPointId, bool win) {
    modes::CountPveChallenge(PveChallengeDict, checkPointId);
    on_pve_end.Raise(checkPointId, win);
}

void PveSystem::ReceiveCrystal(int32_t checkPointId, int32_t grade) {
    const table::Config* config = Config();
    const table::CheckPointDefine* row = config ? config->GetCheckPointByid(checkPointId) : nullptr;
    const size_t grades = row ? row->CrystalRewards().size() : 0;
    if (grade < 1 || static_cast<size_t>(grade) > grades || !modes::IsCrystalGrade(grade)) {
        base::LogError(base::Format("crystal grade {0} of check point {1} has no reward: not claimed", grade, checkPointId));
        return;
    }
    CSReceiveCrystal(checkPointId, grade);
    PveCrystal[checkPointId].AddTag(modes::CrystalBit(grade));
    std::vector<ItemModel> items;
    for (const table::ItemStack& item : row->CrystalRewards()[static_cast<size_t>(grade - 1)].second)
        items.emplace_back(item.id, item.count);
    if (ItemSystem::Instance) ItemSystem::Instance->AddItems(items, true);
    if (m_main_view) m_main_view->RefreshCheckPoint();
}

void PveSystem::CSReceiveCrystal(int32_t checkPointId, int32_t grade) {
    Send(S::CrystalPointObtain::request({.pve_id = checkPointId, .progress = grade}));
}

void PveSystem::WaitPassPve(int32_t level, int32_t difficulty, std::function<void()> action) {
    m_wait_level = level;
    m_wait_difficult = difficulty;
    m_wait_action = std::move(action);
    CheckGuide();
}

void PveSystem::CheckGuide() {
    if (!m_wait_action) return;
    const CheckPointModel* progress = CheckPointOf(m_wait_level);
    if (progress == nullptr || !modes::WaitPassed(progress->m_star, m_wait_difficult)) return;
    std::function<void()> action = std::move(m_wait_action);
    m_wait_action = nullptr;
    action();
}

// ---- battle messages -------------------------------------------------------------------------

bool PveSystem::TakeContinueGame() {
    return std::exchange(continueGame, false);
}

BattleRequests::Team PveSystem::StartTeam(const table::BattleConfig* config) const {
    const table::Config* tables = Config();
    CardSetSystem* cards = CardSetSystem::Instance;
    if (!tables || !cards) {
        base::LogError("a PvE start without tables or line-ups: it carries no line-up");
        return {};
    }
    if (config != nullptr) {
        // The level window makes the line-up of every configured start the branch line-up.
        if (!cards->m_card_set_branch) {
            base::LogWarning("a configured start before any branch line-up: the Default line-up is sent");
            return modes::FixedLineUp(*tables, *cards->GetDefaultCardSet(), *config);
        }
        return modes::FixedLineUp(*tables, *cards->m_card_set_branch, *config);
    }
    const auto lineUp = cards->GetDefaultCardSet();
    auto hero = [](int32_t id) -> std::shared_ptr<S::rep::Hero> {
        auto model = HeroSystem::Instance ? HeroSystem::Instance->GetHero(id) : nullptr;
        if (!model) return nullptr;
        return std::make_shared<S::rep::Hero>(model->GetRepHero());
    };
    RuneSystem* runes = RuneSystem::Instance;
    auto runeLevel = [runes](int32_t id) -> std::optional<int32_t> {
        auto rune = runes ? runes->GetRuneById(id) : nullptr;
        if (!rune) return std::nullopt;
        return rune->Level;
    };
    const PlayerModel* player = PlayerSystem::Instance ? PlayerSystem::Instance->m_player.get() : nullptr;
    static const base::OrderedMap<int32_t, TechModel> kNoTechs;
    return modes::OwnLineUp(*tables, *lineUp, hero, runes ? runes->AllUsedRuneInBattle() : std::vector<int32_t>{},
                            runeLevel, player ? player->m_techs : kNoTechs);
}

void PveSystem::CSPveBattleStart(int32_t checkPointId, int32_t seed, table::BattleType type,
                                 const table::BattleConfig* config, std::string mapId) {
    Send(BattleRequests::PveBattleStart(checkPointId, seed, type, StartTeam(config), Setting::RepVersion(),
                                        std::move(mapId)));
    if (ReportsMissions()) MobileAnalytics::OnMissionBegin(std::to_string(checkPointId));
}

void PveSystem::CSPveBattleStart(int32_t checkPointId, int32_t seed, table::BattleType type, const ::BattleInfo& info) {
    Send(BattleRequests::PveBattleStart(checkPointId, seed, type, info, Setting::RepVersion()));
}

void PveSystem::CSPveBattleRestart(int32_t checkPointId, int32_t seed) {
    Send(S::PveBattleRestart::request({.pve_id = checkPointId, .random_seed = seed}));
}

void PveSystem::CSPveBattleUpdate(int32_t frameId, const BattleRequests::InputMap& inputs) {
    const BattleSystem* battles = BattleSystem::Instance;
    if (!battles || !battles->m_check_point_battle) {
        base::LogWarning(base::Format("inputs up to frame {0} without a running check point: not sent", frameId));
        return;
    }
    S::PveBattleUpdate::request r;
    r.pve_id(battles->m_check_point_battle->id);
    r.frame_id(frameId);
    r.inputs(inputs);
    Send(r);
}

void PveSystem::CSPveBattleEnd(int32_t checkPointId, bool win, int32_t score, std::string result, int32_t wave,
                               bool fullHp, bool robotUsed) {
    Send(BattleRequests::PveBattleEnd(checkPointId, win, score, std::move(result), wave, fullHp, robotUsed));
    if (!ReportsMissions()) return;
    const std::string mission = std::to_string(checkPointId);
    if (win) {
        MobileAnalytics::OnMissionCompleted(mission);
    } else {
        MobileAnalytics::OnMissionFailed(mission, "英雄死亡");
    }
}

void PveSystem::CSPveBranchBattleEnd(int32_t checkPointId, int32_t wave, int32_t score, std::string result) {
    Send(BattleRequests::PveSeasonBattleEnd(checkPointId, wave, score, std::move(result)));
}

void PveSystem::SCPveBattleStart(const S::PveBattleStart::response& reply) {
    BattleSystem* battles = BattleSystem::Instance;
    if (reply.HasLog_id() && battles && battles->BattleInfo) battles->BattleInfo->LogID = reply.log_id();
}

void PveSystem::OpenBattleEnd(table::BattleType type, const Common::ItemRecords& items,
                              const Common::ChestRecords& chests, const std::vector<int64_t>* statues) {
    // The reply of the end a declined resume sent: nothing to show.
    if (TakeContinueGame()) return;
    // The panel opens whatever the reply's code: the server has kept the result either way.
    auto bag = std::make_shared<XTable>();
    bag->Set("type", static_cast<int32_t>(type));
    const BattleSystem* battles = BattleSystem::Instance;
    bag->Set("battle", XValue::Of(battles ? battles->m_battle : nullptr));
    bag->Set("chests", XValue::Of(Common::ConverToChestList(&chests)));
    bag->Set("items", XValue::Of(Common::ConvertToItemModels(&items)));
    if (statues) bag->Set("statue", XValue::Of(*statues));
    UIManager::Open(UIPanel::BattleEnd, UIObjects{std::any(bag)});
}

void PveSystem::SCPveBattleEnd(const S::PveBattleEnd::response& reply) {
    OpenBattleEnd(table::BattleType::Pve, reply.items(), reply.chests(), &reply.statues());
}

void PveSystem::SCPveBranchBattleEnd(const S::PveSeasonBattleEnd::response& reply) {
    const BattleSystem* battles = BattleSystem::Instance;
    const table::BattleType type =
        battles && battles->BattleInfo ? battles->BattleInfo->BattleType : table::BattleType::Endless;
    OpenBattleEnd(type, reply.items(), reply.chests(), nullptr);
}

void PveSystem::SCPveBattleSweep(const S::PveBattleSweep::response& reply) {
    if (reply.code() == 1) {
        TipsRed("error");
        return;
    }
    if (m_prepare_view) m_prepare_view->OnSweepDone(reply);
}

// ---- stand-in until the campaign map's feature ----

void PveSystem::SetMapVisible(bool flag) { engine::Debug::Log(std::string("SetMapVisible : ") + (flag ? "True" : "False")); }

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
