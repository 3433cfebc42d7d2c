/*
 * Runs the client side of the PvE modes: campaign and endless progress, invasions, the climbing
 * tower, the card dungeon and their rank lists. A battle passes through as a start request built
 * from a line-up, input updates, an end request and a reply that opens the end panel, unless a
 * declined resume has claimed that reply. Progress lives partly in the loaded player's record and
 * partly in the star, cup and crystal maps held here, so handlers look the player up afresh and
 * cope with none being loaded. Several changes are made when a request is sent; refused tower ends
 * and ticket purchases are undone by matching replies to requests in sending order. An invasion
 * record waits until the map root exists, and a load started for an older record is dropped by its
 * number.
 */
#include "modes/PveSystem.h"

#include <algorithm>
#include <any>
#include <limits>
#include <utility>

#include <functional>
#include "base/Format.h"
#include "base/Log.h"
#include "battle/convert/RankPages.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/MapInfo.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskRules.h"
#include "commerce/TaskSystem.h"
#include "config/CommonRules.h"
#include "config/PerLevel.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"

#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "modes/ModeRules.h"
#include "modes/PveRules.h"
#include "modes/PveViews.h"
#include "modes/ZoneRules.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "player/Accessors.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/PossessionRules.h"
#include "player/RecordAccess.h"
#include "player/RuneSystem.h"
#include "pvp/FriendSystem.h"
#include "services/ChannelSdks.h"

namespace {

namespace S = SprotoType;

using accessors::Tables;

using accessors::Send;

using accessors::TipsRed;

// The mobile analytics service runs on these two channels only.
bool ReportsMissions() {
    return Setting::ChannelType == ChannelType::Kelpra_Android || Setting::ChannelType == ChannelType::Kelpra_Ios;
}

// A start reply's log id joins the set-up record of the battle it started.
void StoreLogId(bool hasLogId, const std::string& logId) {
    // The battle may already be gone when the reply comes, so both the system and its set-up
    // record are tested. A reply without a log id leaves the record's LogID as it was.
    BattleSystem* battles = BattleSystem::Instance;
    if (hasLogId && battles && battles->BattleInfo) battles->BattleInfo->LogID = logId;
}

// The end panel's arguments with what every mode gives it: the battle type and the battle.
BattleEndArgs EndArgs(table::BattleType type) {
    // Without a battle system the panel gets a null battle, while the type is still filled in.
    const BattleSystem* battles = BattleSystem::Instance;
    return {.type = type, .battle = battles ? battles->m_battle : nullptr};
}

// One point of a daily task in the task list and the same in the battle pass's.
void AddDailyTaskPoint(EnumDailyTaskType task, EnumBattlePassDailyTask pass) {
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(task, 1);
    if (BattlePassSystem::Instance) BattlePassSystem::Instance->AddDailyTaskPoint(pass, 1);
}

// Keeps the low 32 bits of a 64-bit message value: 7 stays 7, but 4294967297 becomes 1. Ids that
// pick a table row therefore go through player::TableKey in this code, which can answer none.
int32_t Cut(int64_t v) { return static_cast<int32_t>(v); }

}  // namespace

void PveSystem::Awake() {
    BoundManager::Awake();
    // Every load brings a new record: the tower of the earlier one must not linger.
    if (PlayerSystem::Instance) {
        // The listener captures this, so Life() is registered with it.
        PlayerSystem::Instance->m_on_player_loaded.Add(
            [this] {
                // The field is cleared first because LiveTower returns the cached tower when the
                // record offers none; without this line the earlier player's tower would come
                // back.
                ClimbingTower = nullptr;
                LiveTower();
            },
            Life());
    }
}

void PveSystem::OnDestroy() {
    // The touch source is cleared only while it is this object, so a source set by another owner
    // stays in place.
    if (UIManager::Instance && UIManager::Instance->mapTouchSource() == this)
        UIManager::Instance->SetMapTouchSource(nullptr);
    if (engine::GameObject* map = m_built_map.Get()) engine::Object::Destroy(map);
    m_built_map = nullptr;
    m_map_root = nullptr;
    BoundManager::OnDestroy();
}

// Fetches the tower from the loaded record on every call and caches it in ClimbingTower. Before a
// load the cached pointer is the answer, which may be null, so callers test the result before they
// change anything.
std::shared_ptr<S::player::ClimbingTower> PveSystem::LiveTower() {
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player || !player->playerData || !player->playerData->personal()) return ClimbingTower;
    // The record's own tower, so that every change here is a change of the loaded record.
    ClimbingTower = modes::LiveClimbingTower(*player->playerData->personal());
    return ClimbingTower;
}

void PveSystem::ResetClimbingTowerByDay() {
    // LiveTower comes first so that the reset works on the tower inside the same personal record
    // that is passed beside it.
    const std::shared_ptr<S::player::ClimbingTower> tower = LiveTower();
    const PlayerSystem* players = PlayerSystem::Instance;
    if (!tower || !players || !players->m_player || !players->m_player->playerData) return;
    const std::shared_ptr<SprotoType::player::Personal>& personal = players->m_player->playerData->personal();
    const table::CommonDefine* common = ResManager::Config ? ResManager::Config->GetCommon() : nullptr;
    if (!personal || !common) return;
    modes::ClimbDailyReset(*tower, *personal, *common);
}

// ---- progress queries ------------------------------------------------------------------------

base::OrderedMap<int32_t, CheckPointModel>* PveSystem::CheckPoints() const {
    PlayerModel* player = accessors::LoadedPlayer();
    return player ? &player->m_check_points : nullptr;
}

// Null has two meanings here: no player is loaded, or the level has no progress row yet. Callers
// such as CanGetBranchReward treat both alike.
const CheckPointModel* PveSystem::CheckPointOf(int32_t level) const {
    const base::OrderedMap<int32_t, CheckPointModel>* points = CheckPoints();
    if (!points) return nullptr;
    auto it = points->find(level);
    return it == points->end() ? nullptr : &it->second;
}

bool PveSystem::IsPassedPve(int32_t checkPointId) const {
    // The presence of the key decides; the stored value is not read.
    return PveStars.contains(checkPointId) || PveCups.contains(checkPointId);
}

bool PveSystem::IsPassPve(int32_t level, int32_t difficulty) const {
    const table::Config* config = Tables();
    const table::CheckPointDefine* row = config ? config->GetCheckPointDefine(level, difficulty) : nullptr;
    return row != nullptr && IsPassedPve(row->id);
}

// The level of the passed row with the greatest check point id, taken from the star map alone;
// cups do not count. The greatest id stands for the furthest progress whatever order the map is
// in: with stars on ids 12, 30 and 21, the row of id 30 gives the level. An empty map or an id
// without a row gives level 1.
int32_t PveSystem::LastPassLevel() const {
    if (PveStars.empty()) return 1;
    int64_t greatest = PveStars.begin()->first;
    for (const auto& [id, star] : PveStars)
        if (id > greatest) greatest = id;
    const table::Config* config = Tables();
    std::optional<int32_t> key = player::TableKey(greatest);
    const table::CheckPointDefine* row = config && key ? config->GetCheckPointByid(*key) : nullptr;
    if (row == nullptr) {
        base::LogWarning(
            base::Format("the last passed check point {0} has no row: the campaign starts at level 1", greatest));
        return 1;
    }
    return row->Level;
}

const table::CheckPointDefine& PveSystem::LastReachLevel(const table::CheckPointDefine& row) const {
    const table::Config* config = Tables();
    if (!config) return row;
    // The walk is given the star total and the museum level of this moment, so the answer can move
    // on after a star or a museum upgrade without another level being passed.
    return modes::LastReachRow(*config, row, modes::ChapterProgress{Star(), accessors::MuseumLevel()});
}

// The walk starts from the base row of the last passed level, as LastReachRow expects, and not
// from the row of the difficulty that was won.
int32_t PveSystem::LastReachLevel() const {
    const int32_t passed = LastPassLevel();
    const table::Config* config = Tables();
    const table::CheckPointDefine* base = config ? config->GetBaseCheckPointDefine(passed) : nullptr;
    if (base == nullptr) {
        // A level the tables lack: no walk can start there, so the player stays on it.
        base::LogWarning(base::Format("level {0} has no check point row: the reach stays there", passed));
        return passed;
    }
    return LastReachLevel(*base).Level;
}

// Chapters below 2 are open from the start. For later ones the cloud view holds the answer, and
// while there is no such view they count as closed.
bool PveSystem::IsOpenedBigLevel(int32_t chapter) const {
    if (chapter < 2) return true;
    return m_cloud_view != nullptr && m_cloud_view->IsUnlocked(chapter);
}

bool PveSystem::CanGetBranchReward(int32_t level) const {
    const CheckPointModel* progress = CheckPointOf(level);
    // A level never played has every wave reward ahead, so the answer is true before its table row
    // is even looked up.
    if (progress == nullptr) return true;
    const table::Config* config = Tables();
    const table::CheckPointDefine* base = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    if (base == nullptr) {
        base::LogWarning(base::Format("level {0} has no check point row: no wave reward ahead", level));
        return false;
    }
    std::optional<int32_t> last = modes::LastRewardWave(*base);
    // On these levels m_star holds the best wave, not a star count. With the last reward at wave
    // 30, a best of 29 still has one ahead and a best of 30 has none; a row without wave rewards
    // answers false.
    return last && progress->m_star < *last;
}

bool PveSystem::HasReceivedCrystal(int32_t checkPointId, int32_t grade) const {
    auto it = PveCrystal.find(checkPointId);
    // The grade is checked before its bit because CrystalBit gives 0 for a grade outside 1..32,
    // and a zero mask names no grade. Grade 3, for example, is tested with bit value 4.
    return it != PveCrystal.end() && modes::IsCrystalGrade(grade) && it->second.HasTag(modes::CrystalBit(grade));
}

bool PveSystem::HasReceivedAllCrystal(int32_t checkPointId) const {
    const table::Config* config = Tables();
    const table::CheckPointDefine* row = config ? config->GetCheckPointByid(checkPointId) : nullptr;
    // A missing row or one without crystal rewards has zero grades, so the loop never runs and the
    // answer is true.
    const size_t grades = row ? row->CrystalRewards().size() : 0;
    for (size_t g = 1; g <= grades; ++g)
        if (!HasReceivedCrystal(checkPointId, static_cast<int32_t>(g))) return false;
    return true;
}

bool PveSystem::CanReceiveCrystal(int32_t level) const {
    const table::Config* config = Tables();
    const table::CheckPointDefine* base = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    if (base == nullptr) return false;
    bool claimable = false;
    const auto& rewards = base->CrystalRewards();
    // Index i belongs to grade i + 1, and the loop ends at the first grade whose star need is met
    // and which is still unclaimed. With needs 10, 20 and 30, 25 stars and grade 1 received, grade
    // 2 makes it true.
    for (size_t i = 0; i < rewards.size() && !claimable; ++i)
        claimable = rewards[i].first <= Star() && !HasReceivedCrystal(base->id, static_cast<int32_t>(i + 1));
    // The reach is asked last since it walks the check point rows; it is skipped when no grade can
    // be claimed.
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
        // The progress row is created even for a lost battle, with star and score 0, so after a
        // first try CheckPointOf no longer answers null for this level.
        CheckPointModel& progress = points->try_emplace(row.Level, CheckPointModel(row.Level, 0, 0)).first.value();
        // For campaign levels m_star keeps the highest difficulty won. A win on difficulty 4 after
        // one on 1 raises it to 4; a later win on 1, or a loss, which counts as 0, changes
        // nothing.
        const int32_t achieved = win ? row.Difficult : 0;
        if (progress.m_star < achieved) {
            progress.m_star = achieved;
            changed = true;
            // WonRowTable decides from difficulty and level which map records the win. It can also
            // answer None, and then the progress row rises without an entry in either map.
            table = player::WonRowTable(row.Difficult, row.Level);
            if (table == player::StarTable::Star) PveStars[row.id] = 1;
            if (table == player::StarTable::Cup) PveCups[row.id] = 1;
        }
    }
    // The events last: a listener may change the progress rows.
    if (table == player::StarTable::Star) on_star_changed.Raise();
    // The progress reference is not used from here on, because a listener may add or remove rows
    // and so invalidate it.
    if (changed) on_pve_changed.Raise(row.Level);
    // The guide is checked after each battle end, even when nothing rose, and after the events, so
    // a waiting action sees the new progress and whatever the listeners made of it.
    CheckGuide();
    UpdateGamePlayEnterIcon();
    return changed;
}

// Raises the best wave and the best score of an endless or ladder level, each on its own, and
// returns the wave rewards newly reached. The rewards are only returned; crediting them is left to
// the caller.
base::OrderedMap<int32_t, ItemModel> PveSystem::UpdatePveBranchProgress(const table::CheckPointDefine& row,
                                                                        int32_t wave, int32_t score,
                                                                        const std::string& result) {
    (void)result;
    base::OrderedMap<int32_t, ItemModel> reached;
    base::OrderedMap<int32_t, CheckPointModel>* points = CheckPoints();
    if (points == nullptr) {
        base::LogWarning(base::Format("check point {0} ended before a player load: no progress kept", row.id));
        return reached;
    }
    CheckPointModel& progress = points->try_emplace(row.Level, CheckPointModel(row.Level, 0, 0)).first.value();
    if (progress.m_star < wave) {
        // The rewards must be read before m_star is overwritten, as the old best is their lower
        // bound. With a best of 10 and a run to wave 15, waves 11 to 15 count; a run that only
        // equals the best yields nothing.
        reached = modes::NewWaveRewards(row, progress.m_star, wave);
        progress.m_star = wave;
        on_pve_changed.Raise(row.Level);
    }
    // Looked up again: a listener of the event may have changed the rows.
    auto it = points->find(row.Level);
    // The score is compared apart from the wave, so a run that ends earlier but scores higher
    // still raises the best score.
    if (it != points->end() && it->second.m_score < score) it.value().m_score = score;
    return reached;
}

void PveSystem::DispatchPveEnd(int32_t checkPointId, bool win) {
    // The challenge is counted before the event, so listeners of on_pve_end already see the new
    // count.
    modes::CountPveChallenge(PveChallengeDict, checkPointId);
    on_pve_end.Raise(checkPointId, win);
}

// Claims one crystal grade ahead of the server's answer: after the checks the request goes out,
// the bit is set and the items are added at once. A later call for the same grade stops at the
// received bit.
void PveSystem::ReceiveCrystal(int32_t checkPointId, int32_t grade) {
    const table::Config* config = Tables();
    const table::CheckPointDefine* row = config ? config->GetCheckPointByid(checkPointId) : nullptr;
    const size_t grades = row ? row->CrystalRewards().size() : 0;
    // A check point without a row has zero grades, so every grade is refused here; past this test
    // the row pointer is not null and grade - 1 is a valid index.
    if (grade < 1 || static_cast<size_t>(grade) > grades || !modes::IsCrystalGrade(grade)) {
        base::LogError(
            base::Format("crystal grade {0} of check point {1} has no reward: not claimed", grade, checkPointId));
        return;
    }
    // The grade's star threshold and a single claim, as the server counts them: a claim it would
    // refuse is not credited here.
    const int32_t needed = row->CrystalRewards()[static_cast<size_t>(grade - 1)].first;
    if (Star() < needed || HasReceivedCrystal(checkPointId, grade)) {
        base::LogWarning(
            base::Format("crystal grade {0} of check point {1} needs {2} stars ({3} held) and one claim: "
                         "not claimed",
                         grade, checkPointId, needed, Star()));
        return;
    }
    CSReceiveCrystal(checkPointId, grade);
    // The index operator creates the entry for a check point's first claim; later claims add their
    // bits to the same set.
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

// Holds a single wait: a second call replaces the first, whose action then never runs. The check
// at the end runs the action at once when the level has already been passed.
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
    // The action is moved out and the slot emptied before the call, so that the action may itself
    // call WaitPassPve. Clearing afterwards would wipe the wait it has just set, and a moved-from
    // std::function is not certain to be empty.
    std::function<void()> action = std::move(m_wait_action);
    m_wait_action = nullptr;
    action();
}

// ---- battle messages -------------------------------------------------------------------------

bool PveSystem::TakeContinueGame(int32_t endTag) {
    // The flag swallows one end reply and is then spent. A tag of 0 on either side matches
    // anything, while two different tags do not: a flag set for the invasion end survives a
    // campaign end reply and still waits for its own.
    if (!continueGame) return false;
    if (endTag != 0 && continueGameTag != 0 && continueGameTag != endTag) return false;
    continueGame = false;
    continueGameTag = 0;
    return true;
}

// Picks the line-up a start request carries: a fixed configuration wins over a given line-up, and
// the default line-up is used when neither is passed. Without tables or the card set system the
// team is empty.
BattleRequests::Team PveSystem::StartTeam(const table::BattleConfig* config, const CardSetModel* lineUp) {
    const table::Config* tables = Tables();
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
    // This shared pointer keeps the default line-up alive until the function returns, since lineUp
    // is only a raw pointer into it.
    const std::shared_ptr<CardSetModel> defaultLineUp = lineUp ? nullptr : cards->GetDefaultCardSet();
    if (!lineUp) lineUp = defaultLineUp.get();
    // A null answer tells OwnLineUp to leave the hero out, so a missing hero system leads to a
    // team without heroes rather than to a crash.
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
    const PlayerModel* player = accessors::LoadedPlayer();
    // A lasting empty map lets both branches of the choice below be references to the same type;
    // the player's techs are then passed on without being copied for the choice.
    static const base::OrderedMap<int32_t, TechModel> kNoTechs;
    return modes::OwnLineUp(*tables, *lineUp, hero, runes ? runes->AllUsedRuneInBattle() : std::vector<int32_t>{},
                            runeLevel, player ? player->m_techs : kNoTechs);
}

void PveSystem::CSPveBattleStart(int32_t checkPointId, int32_t seed, table::BattleType type,
                                 const table::BattleConfig* config, std::string mapId, const CardSetModel* lineUp) {
    Send(BattleRequests::PveBattleStart(checkPointId, seed, type, StartTeam(config, lineUp), Setting::RepVersion(),
                                        std::move(mapId)));
    // The mission name is the check point id as text. CSPveBattleEnd builds the same name, which
    // lets the analytics service pair the begin with the completion or failure.
    if (ReportsMissions()) MobileAnalytics::OnMissionBegin(std::to_string(checkPointId));
}

// This form takes the line-up from a battle set-up that already exists instead of asking
// StartTeam, and it reports no mission begin.
void PveSystem::CSPveBattleStart(int32_t checkPointId, int32_t seed, table::BattleType type, const ::BattleInfo& info) {
    Send(BattleRequests::PveBattleStart(checkPointId, seed, type, info, Setting::RepVersion()));
}

void PveSystem::CSPveBattleRestart(int32_t checkPointId, int32_t seed) {
    Send(S::PveBattleRestart::request({.pve_id = checkPointId, .random_seed = seed}));
}

void PveSystem::CSPveBattleUpdate(int32_t frameId, const BattleRequests::InputMap& inputs) {
    // The check point id comes from the running battle and not from the caller, so inputs that
    // arrive after the battle is gone are dropped with a warning.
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
    // End requests go out through SendEndRequest, while start and update messages use Send. The
    // analytics report follows the request and is left out on other channels.
    SendEndRequest(BattleRequests::PveBattleEnd(checkPointId, win, score, std::move(result), wave, fullHp, robotUsed));
    if (!ReportsMissions()) return;
    const std::string mission = std::to_string(checkPointId);
    if (win) {
        MobileAnalytics::OnMissionCompleted(mission);
    } else {
        // The text means "hero died" and is sent as the cause of each lost mission, whatever ended
        // the battle.
        MobileAnalytics::OnMissionFailed(mission, "英雄死亡");
    }
}

void PveSystem::CSPveBranchBattleEnd(int32_t checkPointId, int32_t wave, int32_t score, std::string result) {
    SendEndRequest(BattleRequests::PveSeasonBattleEnd(checkPointId, wave, score, std::move(result)));
}

void PveSystem::SCPveBattleStart(const S::PveBattleStart::response& reply) {
    StoreLogId(reply.HasLog_id(), reply.log_id());
}

// Common end of the campaign, branch, tower and dungeon replies. The suppression is tested before
// the code, so a declined resume's reply shows neither rewards nor an error. A refused end opens
// the panel with the refused mark and empty lists; only a code of 0 fills in chests, items and
// statues.
void PveSystem::OpenBattleEnd(table::BattleType type, int32_t endTag, int64_t code, const Common::ItemRecords& items,
                              const Common::ChestRecords& chests, const std::vector<int64_t>* statues) {
    // The reply of the end a declined resume sent: nothing to show.
    if (TakeContinueGame(endTag)) return;
    BattleEndArgs end = EndArgs(type);
    if (code != 0) {
        // The server kept no result: the panel still lets the player out of the battle, with
        // nothing of it credited.
        base::LogWarning(
            base::Format("the end of a battle of type {0} was refused (code {1})", static_cast<int32_t>(type), code));
        TipsRed("error");
        end.refused = true;
        UIManager::Open(std::move(end));
        return;
    }
    end.chests = Common::ConverToChestList(&chests);
    end.items = Common::ConvertToItemModels(&items);
    // Only the campaign reply passes statues; the other modes hand over null and the list stays
    // empty.
    if (statues) end.statues = *statues;
    UIManager::Open(std::move(end));
}

void PveSystem::SCPveBattleEnd(const S::PveBattleEnd::response& reply) {
    OpenBattleEnd(table::BattleType::Pve, S::PveBattleEnd::Tag, reply.code(), reply.items(), reply.chests(),
                  &reply.statues());
}

void PveSystem::SCPveBranchBattleEnd(const S::PveSeasonBattleEnd::response& reply) {
    const BattleSystem* battles = BattleSystem::Instance;
    // One reply message serves more than one battle type, so the type is read from the running
    // battle's set-up, with Endless as the answer when that is gone.
    const table::BattleType type =
        battles && battles->BattleInfo ? battles->BattleInfo->BattleType : table::BattleType::Endless;
    OpenBattleEnd(type, S::PveSeasonBattleEnd::Tag, reply.code(), reply.items(), reply.chests(), nullptr);
}

void PveSystem::SCPveBattleSweep(const S::PveBattleSweep::response& reply) {
    if (reply.code() == 1) {
        TipsRed("error");
        return;
    }
    // The result is handed only to a prepare view that is still on screen; if the player has
    // closed it, the reply has no further effect here.
    if (m_prepare_view && m_prepare_view->IsShown()) m_prepare_view->OnSweepDone(reply);
}

// ---- the invasion, climbing tower and card dungeon battle messages ----

namespace {

// The line-up of the battle starter's record, or one built as the starter builds it.
BattleRequests::Team StarterTeam(const std::function<std::shared_ptr<BattleInfo>(const BattleSystem&)>& build) {
    const BattleSystem* battles = BattleSystem::Instance;
    if (!battles) return {};
    // The set-up of the started battle comes first, so that the request names the line-up the
    // battle really runs with. The build function is called only when no such record exists, and a
    // null result gives an empty team.
    if (battles->BattleInfo) return BattleRequests::TeamOf(*battles->BattleInfo);
    const std::shared_ptr<BattleInfo> built = build(*battles);
    return built ? BattleRequests::TeamOf(*built) : BattleRequests::Team{};
}

}  // namespace

// Answers 0, with an error in the log, when no check point battle is running.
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
    // A configuration, when given, supplies the line-up in place of the player's own. The choice
    // is made inside the function, so nothing is built when the battle's set-up record already
    // exists.
    BattleRequests::Team team = StarterTeam([config](const BattleSystem& battles) {
        return config ? battles.GetDisposeBattleInfo(*config) : battles.GetPlayerBattleInfo();
    });
    NetManager::Instance->Send(BattleRequests::InvadeBattleStart(pveId, seed, team, Setting::RepVersion()));
}

void PveSystem::CSInvadeBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs) {
    if (!NetManager::Instance) return;
    SprotoType::InvadeBattleUpdate::request request;
    // The field is named a level, but it carries the id of the check point row.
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
    // The towers follow the order of the given types, one base tower id for each type, with
    // duplicates kept.
    for (int32_t type : towerTypes) team.towers.push_back(config->GetBaseTowerByType(type));
    // Every hero the player owns is sent, not just a line-up. The main mark is 1 for the hero
    // whose id equals mainHeroId and 0 for the rest; if the player lacks that hero, no entry
    // carries the mark.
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
            team.runes.push_back(std::make_shared<SprotoType::rep::Rune>(
                SprotoType::rep::Rune::Values{.id = rune.Id, .level = rune.Level}));
    // All techs go along with copies of their value lists, in the order of the player's map.
    for (const auto& [type, tech] : player.m_techs)
        team.techs.push_back(
            BattleRequests::DungenTech(tech.m_tech_type, tech.m_tech_level,
                                       std::vector<int32_t>(tech.m_tech_value.begin(), tech.m_tech_value.end())));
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

// ---- invasions --------------------------------------------------------------------------------

namespace {

// The difficulty merged into the invasion's waves: element (number - 1) of the common row's list.
// A number outside the list gets the list's first value (0 for an empty list), as every per-level
// list answers, so that a count the server sends beyond the table still merges.
int32_t InvadeDifficulty(const table::CommonDefine* common, int32_t invasionNumber) {
    if (!common) {
        base::LogError("an invasion without the common row: difficulty 0");
        return 0;
    }
    // Numbers count from 1. With the values 3, 5 and 8, invasion number 2 gives 5, while number 4
    // lies past the end and falls back to 3 with a warning.
    if (std::optional<int32_t> value = table::CommonRules::InvadeDifficulty(*common, invasionNumber)) return *value;
    const int32_t first = table::GetArg(common->InvadeDifficultValue, 0);
    base::LogWarning(
        base::Format("invasion number {0} has no difficulty value: the list's first, {1}", invasionNumber, first));
    return first;
}

}  // namespace

// Single entry for invasion records, both pushed and held ones. Only the presence of the map root
// decides whether a record is applied now or kept in invadeInfo.
void PveSystem::Invade(const std::shared_ptr<S::player::InvadeBattleInfo>& info) {
    if (!info) {
        base::LogWarning("an invasion without its record: nothing applied");
        return;
    }
    if (!m_map_root) {
        // Applied once the map is built; a newer record replaces the one held.
        invadeInfo = info;
        return;
    }
    ApplyInvasion(*info);
}

void PveSystem::ApplyHeldInvasion() {
    if (!invadeInfo) return;
    // The slot is emptied before the call, so if the map root is still missing Invade can put the
    // record back. The exchanged pointer also keeps the record alive while ApplyInvasion, which
    // clears the slot itself, reads from it.
    Invade(std::exchange(invadeInfo, nullptr));
}

void PveSystem::SCInvadeBattleNotify(const S::InvadeBattleNotify::request& push) {
    if (!push.invade_info()) {
        base::LogWarning("an invasion push without its record: ignored");
        return;
    }
    Invade(push.invade_info());
}

void PveSystem::ApplyInvasion(const S::player::InvadeBattleInfo& info) {
    invadeInfo = nullptr;
    // Whatever this record says, a merge still under way for an earlier one is stale now.
    const uint64_t record = ++m_invade_records;
    const modes::InvasionView invasion = modes::ReadInvasion(info);
    // The ids are taken over before the active test, so an inactive record replaces them too.
    // IsInvade reads a zero in either one as no invasion.
    m_invade_pve_id = Cut(invasion.map_level_id);
    m_invade_id = Cut(invasion.invade_id);
    if (!invasion.active) return;

    const table::Config* config = Tables();
    // Here the ids go through TableKey instead of Cut: an id that yields no key finds no row,
    // where a shortened one could hit the row of another level.
    const std::optional<int32_t> pveKey = player::TableKey(invasion.map_level_id);
    const std::optional<int32_t> invadeKey = player::TableKey(invasion.invade_id);
    const table::CheckPointDefine* checkPoint = config && pveKey ? config->GetCheckPointByid(*pveKey) : nullptr;
    const table::InvadeDefine* row = config && invadeKey ? config->GetInvadeByID(*invadeKey) : nullptr;
    // A plan needs both rows. With either missing there is none, and the refusal below covers each
    // of these cases.
    const std::optional<modes::BattleMapPlan> plan =
        checkPoint && row ? modes::PlanInvasionBattle(invasion, *checkPoint, *row) : std::nullopt;
    // Nothing in force beats a level whose window, map or rewards cannot be read.
    m_invade_map = nullptr;
    if (!plan) {
        base::LogError(base::Format("invasion {0} on check point {1} cannot be read: no invasion in force",
                                    invasion.invade_id, invasion.map_level_id));
        // Zero ids make IsInvade answer false for every level, which is how an unreadable record
        // leaves no invasion in force.
        m_invade_pve_id = 0;
        m_invade_id = 0;
        return;
    }
    m_boss_id = Cut(invasion.boss_id);
    m_invade_count = Cut(invasion.cur_count);
    // The lists are emptied before they are filled, so limits and rewards of the previous invasion
    // do not mix with the new ones.
    m_limits.clear();
    for (int64_t id : invasion.limits) m_limits.push_back(Cut(id));
    m_path_idx = Cut(invasion.path_idx);
    m_invade_reward.clear();
    for (const auto& [id, count] : invasion.rewards) m_invade_reward.emplace_back(Cut(id), Cut(count));
    // The hero experience comes from the table row, whereas the item rewards come from the record
    // itself.
    m_invade_heroexp = row->WinExp;

    UIManager* ui = UIManager::Instance;
    if (!ui) {
        base::LogError("an invasion without the panel manager: its map is not loaded");
        return;
    }
    // The config pointer cannot be null here, since a plan exists only when both rows were found
    // in it. The invasion count picks the difficulty.
    const int32_t difficulty = InvadeDifficulty(config->GetCommon(), m_invade_count);
    // The load may finish after this object is destroyed, so the callback holds a life token of
    // its own.
    engine::LifeToken life = Life();
    ui->LoadMapInfo(
        plan->groundMap, plan->monsterMap, difficulty, m_limits, m_path_idx,
        [this, life, record](const MapInfo* merged) {
            // The token is tested before any member is touched, because this may no longer point
            // to a live object. A null map leaves m_invade_map empty.
            if (!life.Alive() || !merged) return;
            // Shows whether a newer record came in while the map was loading. If the load began
            // under number 4 and the counter now stands at 5, this map belongs to the replaced
            // invasion and must not overwrite the newer one's.
            if (record != m_invade_records) {
                base::LogInfo("the map of an invasion a newer record replaced finished loading: dropped");
                return;
            }
            // The merged map lives only for this call.
            m_invade_map = merged->Clone();
        },
        m_boss_id);
}

bool PveSystem::IsInvade(int32_t level) const {
    if (m_invade_pve_id == 0 || m_invade_id == 0) return false;
    const table::Config* config = Tables();
    const table::CheckPointDefine* row = config ? config->GetCheckPointByid(m_invade_pve_id) : nullptr;
    if (!row) return false;
    // Two non-zero ids already stand for an invasion in force, so a view with only the active mark
    // is enough for the shared rule, which compares the asked level with the invaded row's.
    modes::InvasionView inForce;
    inForce.active = true;
    return modes::CheckPointInvaded(inForce, level, row->Level);
}

// Copies the present rewards into the m_cur_ fields, which ApplyInvasion does not touch. A new
// record arriving later changes the m_invade_ fields only, so the copied rewards remain those of
// the earlier invasion.
void PveSystem::SetCurInvadeRewards() {
    m_cur_invade_heroexp = m_invade_heroexp;
    m_cur_invade_reward = m_invade_reward;
}

void PveSystem::CSInvadeBattleRestart(int32_t checkPointId, int32_t seed) {
    Send(S::InvadeBattleRestart::request({.map_level_id = checkPointId, .random_seed = seed}));
}

void PveSystem::CSInvadeBattleEnd(int32_t checkPointId, bool win, std::string result, bool continues) {
    if (continues) {
        // The tag ties the suppression to the invasion end, so the reply to this very request is
        // the one SCInvadeBattleEnd swallows.
        SetContinueGame(S::InvadeBattleEnd::Tag);
    } else if (continueGameTag == 0 || continueGameTag == S::InvadeBattleEnd::Tag) {
        // A suppression another mode's declined resume set stays for that mode's reply.
        continueGame = false;
        continueGameTag = 0;
    }
    SendEndRequest(BattleRequests::InvadeBattleEnd(checkPointId, win, std::move(result)));
    // Task points are given when a won end is sent, without waiting for the reply. A win counts
    // once for invasions in general and once for the boss or the normal kind, depending on whether
    // m_boss_id is above 0.
    if (!win || !TaskSystem::Instance) return;
    // One won invasion each: these kinds count events, not amounts.
    TaskSystem::Instance->AddPoint(commerce::kTaskTypeCountInvade, 1, 0);
    TaskSystem::Instance->AddPoint(
        m_boss_id > 0 ? commerce::kTaskTypeWinInvadeBoss : commerce::kTaskTypeWinInvadeNormal, 1, 0);
}

void PveSystem::SCInvadeBattleStart(const S::InvadeBattleStart::response& reply) {
    StoreLogId(reply.HasLog_id(), reply.log_id());
}

void PveSystem::SCInvadeBattleEnd(const S::InvadeBattleEnd::response& reply) {
    if (TakeContinueGame(S::InvadeBattleEnd::Tag)) return;
    BattleEndArgs end = EndArgs(table::BattleType::Invade);
    if (reply.code() != 0) {
        base::LogWarning(base::Format("the end of an invasion battle was refused (code {0})", reply.code()));
        TipsRed("error");
        end.refused = true;
        UIManager::Open(std::move(end));
        return;
    }
    // The reply's only reward shown here is the boss chests; they are left out when the field is
    // absent or empty.
    if (reply.HasBoss_chest_item() && !reply.boss_chest_item().empty())
        end.bossChests = Common::ConverToChestList(&reply.boss_chest_item());
    UIManager::Open(std::move(end));
}

// The price of removing one limit, worked out from the invasion number and the count of limits
// still present. It can differ after each removal, so it has to be asked again before the next. No
// value means that the removal must be refused.
std::optional<int64_t> PveSystem::InvadeRemoveLimitCost() const {
    const table::Config* config = Tables();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    if (!common) {
        base::LogError("a limit's price without the common row: refused");
        return std::nullopt;
    }
    return BattleRequests::InvadeRemoveLimitCost(common->InvadeRemoveLimitCostRatio, m_invade_count,
                                                 static_cast<int64_t>(m_limits.size()));
}

bool PveSystem::InvadeRemoveLimit(int32_t limitId) {
    // Only the existence of a price is tested; the amount is not taken in this method. The test
    // stands before the request because the local limit list changes right after it.
    if (!InvadeRemoveLimitCost()) {
        base::LogError(base::Format(
            "limit {0}: the removal has no price (more limits than the invasion's number): refused", limitId));
        return false;
    }
    // Client first: the local state changes whatever the server answers.
    Send(S::InvadeRemoveLimit::request({.limit_id = limitId}));
    if (auto it = std::find(m_limits.begin(), m_limits.end(), limitId); it != m_limits.end()) m_limits.erase(it);
    // The merged map holds its own copy of the limits, so the id has to go there as well, or a
    // battle on this map would still carry the removed limit. Its list stores Fix64 values, hence
    // the conversion for the search.
    if (m_invade_map) {
        auto& limits = m_invade_map->MapLimitInfos.LimitDataDic;
        if (auto table = limits.find(EnumLimitType::ConfigTableLimit); table != limits.end()) {
            std::vector<Fix64>& ids = table.value().LimitPara;
            if (auto it = std::find(ids.begin(), ids.end(), Fix64(limitId)); it != ids.end()) ids.erase(it);
        }
    }
    return true;
}

// ---- climbing tower and card dungeon -------------------------------------------------------

void PveSystem::CSClimbingTowerRestart(int32_t floor, int32_t seed) {
    Send(S::ClimbingTowerBattleRestart::request({.id = floor, .random_seed = seed}));
}

void PveSystem::CSClimbingTowerBattleEnd(int32_t floor, int32_t star, int32_t score, std::string result) {
    SendEndRequest(
        S::ClimbingTowerBattleEnd::request({.id = floor, .star = star, .result = std::move(result), .score = score}));
    // Remembers what this end changed, so that a refusal can be undone when its reply comes.
    ClimbEndSent sent{.floor = floor};
    if (star > 0) {
        if (const std::shared_ptr<S::player::ClimbingTower> tower = LiveTower()) {
            // The best floor is read before ClimbBattleEnd, which may raise it. An attempt counts
            // as spent exactly when the floor changed: from best 7, a win that moves it to 8
            // stores previousBest 7 and spent true.
            sent.previousBest = tower->id();
            modes::ClimbBattleEnd(*tower, floor, star);
            sent.spent = tower->id() != sent.previousBest;
        } else {
            base::LogWarning(base::Format("climbing floor {0} won before a player load: no tower to change", floor));
        }
        OnClimbingTower.Raise();
    }
    // Lost ends are queued too. Replies are matched purely by order, so leaving one out would pair
    // each later reply with the wrong end.
    m_climb_ends.push_back(sent);
    AddDailyTaskPoint(EnumDailyTaskType::ClimbingTower, EnumBattlePassDailyTask::ClimbingTower);
}

void PveSystem::CSDungenBattleEnd(int32_t wave, int32_t score, std::string result) {
    // The daily point is given for each finished run, whatever its wave and before the server has
    // answered.
    AddDailyTaskPoint(EnumDailyTaskType::DungenBattleCount, EnumBattlePassDailyTask::DungenBattleCount);
    SendEndRequest(S::DungenBattleEnd::request({.wave = wave, .result = std::move(result), .score = score}));
}

void PveSystem::SCClimbingTowerBattleStart(const S::ClimbingTowerBattleStart::response& reply) {
    StoreLogId(reply.HasLog_id(), reply.log_id());
}

void PveSystem::SCClimbingTowerBattleEnd(const S::ClimbingTowerBattleEnd::response& reply) {
    // The oldest end sent belongs to this reply and leaves the queue on success as well as on
    // refusal.
    if (!m_climb_ends.empty()) {
        const ClimbEndSent sent = m_climb_ends.front();
        m_climb_ends.erase(m_climb_ends.begin());
        // A refused end gives back the attempt it took, and the best floor it raised while no
        // later end has raised it further.
        if (reply.code() != 0 && sent.spent)
            if (const std::shared_ptr<S::player::ClimbingTower> tower = LiveTower()) {
                tower->count(tower->count() + 1);
                // Example: the refused end was floor 8 with a previous best of 7. If the tower
                // still stands at 8 it returns to 7; if a win on floor 9 has been added since, it
                // stays at 9.
                if (tower->id() == sent.floor) tower->id(sent.previousBest);
            }
    }
    OpenBattleEnd(table::BattleType::ClimbingTower, S::ClimbingTowerBattleEnd::Tag, reply.code(), reply.items(),
                  reply.chests(), nullptr);
}

void PveSystem::SCDungenBattleStart(const S::DungenBattleStart::response& reply) {
    // A refusal (code 1: no attempt left on the server) took no attempt: the count stays.
    if (reply.code() == 1) {
        TipsRed("Dungeons_Max");
        return;
    }
    // The attempt is taken when the start is confirmed, not at the end of the battle. The bound
    // guards the decrement, as going below the smallest int32_t would be undefined behaviour.
    if (DungenAttackRemain > std::numeric_limits<int32_t>::min()) --DungenAttackRemain;
    StoreLogId(reply.HasLog_id(), reply.log_id());
}

void PveSystem::SCDungenBattleEnd(const S::DungenBattleEnd::response& reply) {
    OpenBattleEnd(table::BattleType::Dungen, S::DungenBattleEnd::Tag, reply.code(), reply.items(), reply.chests(),
                  nullptr);
}

// Repeats the stored end request and keeps it, so it can be sent more than once. The result tells
// only whether there was one to send, not whether the server took it.
bool PveSystem::ResendLastEnd() {
    if (!m_last_end) {
        base::LogWarning("no battle end to send again");
        return false;
    }
    m_last_end();
    return true;
}

// Queues the price of a purchase just sent, with one queue for each mode. It must be called once
// per request, in sending order, because TicketAnswered takes exactly one price per reply.
void PveSystem::TicketBought(bool dungeon, int32_t price) {
    (dungeon ? m_dungeon_tickets : m_climb_tickets).push_back(price);
}

void PveSystem::SCBuyDungenCount(const S::BuyDungenCount::response& reply) { TicketAnswered(true, reply.code()); }

void PveSystem::SCBuyClimbCount(const S::BuyClimbCount::response& reply) { TicketAnswered(false, reply.code()); }

void PveSystem::TicketAnswered(bool dungeon, int64_t code) {
    std::vector<int32_t>& sent = dungeon ? m_dungeon_tickets : m_climb_tickets;
    if (sent.empty()) {
        base::LogWarning("a purchase reply for no purchase sent: ignored");
        return;
    }
    const int32_t price = sent.front();
    sent.erase(sent.begin());
    // A granted purchase needs nothing more: the code below only takes back what was already
    // counted when it was sent.
    if (code == 0) return;
    base::LogWarning(base::Format("an extra attempt was refused (code {0}): undone", code));
    PlayerModel* player = accessors::LoadedPlayer();
    S::player::Personal* personal = player && player->playerData ? player->playerData->personal().get() : nullptr;
    if (personal) {
        if (dungeon) {
            // The count is held at 0 or above, so undoing a purchase after the count has gone back
            // to 0 does not make it negative.
            personal->buy_dungen_count(std::max<int64_t>(0, personal->buy_dungen_count() - 1));
        } else {
            personal->buy_climb_count(std::max<int64_t>(0, personal->buy_climb_count() - 1));
        }
    }
    if (dungeon) {
        // The two modes keep attempts in different places: the dungeon in a counter here, the
        // tower in its record, where a ticket count of -1 removes the extra one.
        if (DungenAttackRemain > std::numeric_limits<int32_t>::min()) --DungenAttackRemain;
    } else if (const std::shared_ptr<S::player::ClimbingTower> tower = LiveTower()) {
        modes::AddClimbTickets(*tower, -1);
    }
    // The crystals go back in the amount stored at the purchase, not at the current price; a free
    // ticket returns nothing.
    if (ItemSystem::Instance && price > 0)
        ItemSystem::Instance->AddItem(static_cast<int32_t>(ItemId::Crystal), price, false);
    TipsRed("UI_TodayCannotBuy");
    // Raised last, when counts and crystals are already restored, so listeners read the final
    // state.
    OnTicketRefunded.Raise(dungeon);
}

// ---- the campaign world map's first look ----

int32_t PveSystem::GetTartgetLevel() const {
    int32_t level = LastReachLevel();
    const table::Config* config = Tables();
    const table::CheckPointDefine* base = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    // The map does not aim at an endless level but at the level before it: if the reach is 11 and
    // that row is endless, the answer is 10.
    if (base != nullptr && base->is_endless_level()) --level;
    base::LogInfo("pve map target level:" + std::to_string(level));
    return level;
}

// ---- rank and record lists, season changes ----

namespace {

// Runs a single callback once: it is cleared before it runs, so that it may register the next.
void RunOnce(PveSystem::RankLoaded& slot, int32_t key) {
    if (!slot) return;
    PveSystem::RankLoaded action = std::move(slot);
    slot = nullptr;
    action(key);
}

}  // namespace

void PveSystem::CSGetPveRank(int32_t checkPointId) { Send(S::GetPveRank::request({.pve_id = checkPointId})); }

void PveSystem::CSGetClimbingTowerBattleLog(int32_t floor) {
    Send(S::GetClimbingTowerBattleLog::request({.id = floor}));
}

// Only the presence of an entry is tested, so a list that has been loaded once is not asked for
// again through this check.
bool PveSystem::IsNeedLoadBranchRank(int32_t level) const { return !m_ranks_branch.contains(level); }

void PveSystem::CSGetPveBranchRank(int32_t level, int32_t page) { Send(BattleRequests::GetPveBranchRank(level, page)); }

bool PveSystem::IsNeedLoadBranchFriendRank(int32_t level) const {
    // Friend ranks need a bound account; for an unbound one the answer is false even though no
    // list has been loaded.
    return AccountSystem::Instance && AccountSystem::Instance->IsBind() && !m_ranks_branch_friend.contains(level);
}

void PveSystem::CSGetPveBranchFriendRank(int32_t level) {
    const FriendSystem* friends = FriendSystem::Instance;
    // Until the friend list has been loaded there are no ids to ask for, so no request is sent.
    if (!friends || !friends->m_loaded) return;
    S::GetPveBranchFriendRank::request request;
    request.pve_level(level);
    request.account_type(AccountSystem::Instance ? static_cast<int64_t>(AccountSystem::Instance->m_account_type) : 0);
    request.account_ids(friends->GetFriendAccountIds());
    Send(request);
}

void PveSystem::CSGetDungenRank(int32_t page) { Send(BattleRequests::GetDungenRank(page)); }

// Resets the own rank and the rows but keeps the entry itself, so IsNeedLoadBranchRank goes on
// answering false for this level.
void PveSystem::ClearRank(int32_t level) {
    auto it = m_ranks_branch.find(level);
    if (it == m_ranks_branch.end() || !it->second) return;
    it->second->rank(0);
    it->second->rank_player({});
}

void PveSystem::ClearUnfinishLog(int32_t battleType) {
    PlayerModel* player = accessors::LoadedPlayer();
    if (!player || !player->m_unfinish_log) return;
    // The log stores a mode, which is turned into its battle type before the comparison; the
    // unfinished battle of any other type is kept.
    if (static_cast<int32_t>(BattleFunc::GetModeBattleType(Cut(player->m_unfinish_log->mode()))) != battleType) return;
    player->m_unfinish_log = nullptr;
    // The record's copy too, so that nothing offers the dropped battle again.
    if (player->playerData && player->playerData->personal()) player->playerData->personal()->unfinish_log(nullptr);
}

void PveSystem::SCGetPveRank(const S::GetPveRank::response& reply) {
    const int32_t key = Cut(reply.pve_id());
    // The first reply for a check point stays; later ones do not replace it, though the waiting
    // callback runs each time. The tower logs below do the opposite and take the newest reply.
    if (!m_ranks.contains(key)) m_ranks.insert({key, std::make_shared<S::GetPveRank::response>(reply)});
    RunOnce(m_action_on_rank_load, key);
}

void PveSystem::SCGetClimbingTowerBattleLog(const S::GetClimbingTowerBattleLog::response& reply) {
    const int32_t key = Cut(reply.id());
    ClimbingTowerRank[key] = std::make_shared<S::GetClimbingTowerBattleLog::response>(reply);
    RunOnce(m_action_on_climb_rank_load, key);
}

void PveSystem::SCGetPveBranchRank(const S::GetPveBranchRank::response& reply) {
    const int32_t key = Cut(reply.pve_level());
    // The ladder shares this message with the endless levels and is told apart by its reserved
    // key. Its own rank and the view are updated before the merge, so they follow the reply even
    // when its page is not taken.
    const bool ladder = key == kLadderRankKey;
    if (ladder) {
        EndLessOwnRank = Cut(reply.rank());
        if (m_ladder_view) {
            m_ladder_view->SplashRankReward();
            m_ladder_view->SplashRank();
        }
    }
    // A missing entry starts empty with the reply's header: the reply itself never becomes the
    // entry, so a first page 2 is not taken for the list's first rows.
    if (!RankPages::MergeBranchRank(m_ranks_branch[key], reply)) return;
    // The icons come after the merge, when the new rows are in the list. The one-time callback
    // then runs before the lasting listeners.
    if (ladder && m_ladder_view) m_ladder_view->LoadBranchIcon(kLadderRankKey);
    RunOnce(m_action_on_rank_branch_load, key);
    actionRankBrachLoad.Raise(key);
}

void PveSystem::SCGetPveBranchFriendRank(const S::GetPveBranchFriendRank::response& reply) {
    const int32_t key = Cut(reply.pve_level());
    m_ranks_branch_friend[key] = std::make_shared<S::GetPveBranchFriendRank::response>(reply);
    RunOnce(m_action_on_rank_branch_friend_load, key);
}

void PveSystem::SCGetDungenRank(const S::GetDungenRank::response& reply) {
    if (!RankPages::MergeDungenRank(DungenRank, reply)) return;
    // Listeners get the reply, that is the page just received; the merged list is in DungenRank.
    m_action_on_dungen_rank_load.Raise(reply);
}

void PveSystem::SCNoticeBranchSeasonUpdate(const S::NoticeBranchSeasonUpdate::request& push) {
    PlayerModel* player = accessors::LoadedPlayer();
    if (!player || !player->playerData || !player->playerData->personal()) return;
    // The shared rule writes the season change into the personal record and answers which local
    // caches have become stale; the steps below act on each flag separately.
    const modes::SeasonPushEffects fx =
        modes::ApplySeasonPush(*player->playerData->personal(), push.type(), push.update_season(), push.end_time());
    if (fx.clearEndlessRanks) {
        // The keys of the chapter table are the levels under which the endless rank lists are
        // stored. ClearRank passes over those that have not been loaded.
        if (const table::Config* config = Tables())
            for (const auto& [level, id] : config->_chapterEndlessDict) ClearRank(level);
    }
    if (fx.resetEndlessCheckPoints) {
        for (auto it = player->m_check_points.begin(); it != player->m_check_points.end(); ++it) {
            // Rows below this level belong to the campaign and keep their progress.
            if (it->second.m_level < modes::kEndlessCheckPointLevel) continue;
            // With the best wave back at 0, the next run earns its wave rewards from wave 1 again,
            // since UpdatePveBranchProgress counts from this value.
            it.value().m_star = 0;
            it.value().m_score = 0;
        }
    }
    if (fx.clearDungeonRank && DungenRank) {
        DungenRank->my_rank(0);
        DungenRank->rank({});
    }
    if (fx.clearLadderRank) ClearRank(kLadderRankKey);
    // The push type is compared as a battle type, so only an unfinished battle of the mode whose
    // season changed is dropped.
    ClearUnfinishLog(Cut(push.type()));
    // Raised after all the resets, so listeners that redraw find the new season's state.
    BranchSeasonReseted.Raise();
}
