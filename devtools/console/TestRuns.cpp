// The automatic test runs of the console: every map file, or every climbing-tower level, played
// by the automatic player at speed 32, one battle after another, and one climbing level for play
// by hand. The battles are test battles: the battle manager sends nothing for them, and the runs
// send nothing of their own.
//
// A test goes through loading, which makes its sides several frames after the start: the run
// keeps the records it started, and InitBattle (called by loading once the sides are initialised,
// before their first logic frame) hands over the sides made from them. The run then starts their
// automatic players, gives each robot-match hero its extra life and waits for the own side's
// result; two frame ends after it the battle is cleaned, one more and the next test starts.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/BattleInfo.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/XFile.h"
#include "core/ui/UIManager.h"
#include "devtools/console/GMSystem.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Waits.h"
#include "modes/PveSystem.h"
#include "player/CardSetSystem.h"

namespace {

constexpr float kRunSpeed = 32.0f;
constexpr int32_t kPvpHeroLife = 10000;
// The mode argument of the map run's campaign tests.
constexpr int32_t kMapTestModeArg = 2;

// The names of the "*.Text" files lying directly in the folder, in byte order (the listing order
// of a folder is the platform's; sorted, a run repeats on every machine).
base::Result<std::vector<std::string>> TextFilesOf(const std::string& folder) {
    auto entries = engine::Files::ListDirectory(folder);
    if (!entries) return base::Status::Fail("AutoTest: the map folder cannot be listed: " + entries.Error());
    std::vector<std::string> names;
    constexpr std::string_view kExtension = ".Text";
    for (const engine::DirectoryEntry& e : *entries)
        if (!e.isDirectory && e.name.size() >= kExtension.size() && e.name.ends_with(kExtension))
            names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The first hero of the player's default team; 0 (logged) without one.
int32_t DefaultTeamHero() {
    std::shared_ptr<CardSetModel> team =
        CardSetSystem::Instance ? CardSetSystem::Instance->GetDefaultCardSet() : nullptr;
    if (!team || team->m_heros.empty()) {
        base::LogError("AutoTest: the player's default team has no hero");
        return 0;
    }
    return team->m_heros.front();
}

// The panels a test needs: the loading panel, which makes the battle, and the battle screen,
// which the run reads between tests. The run was started before the main screen otherwise.
bool TestPanelsRegistered() {
    UIManager* ui = UIManager::Instance;
    if (!ui || !ui->IsRegistered(UIPanel::BattleLoad) || !ui->IsRegistered(UIPanel::Battle)) {
        base::LogError("AutoTest: the loading panel or the battle panel is not registered");
        return false;
    }
    return true;
}

// Hides the campaign map, closes every panel and opens the loading panel on the record.
void OpenLoading(const std::shared_ptr<BattleInfo>& record) {
    if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(false);
    UIManager::CloseAll();
    UIManager::Open(BattleLoadArgs{.self = record});
}

}  // namespace

void console::RemoveNoAITower(::BattleInfo& battleInfo, const table::Config& config) {
    auto noAttackData = [&config](const ::BattleInfo::Tower& tower) {
        return std::none_of(config.AITowerAttack.begin(), config.AITowerAttack.end(),
                            [&tower](const table::AITowerAttackDefine& row) { return row.TowerID == tower.Type; });
    };
    std::erase_if(battleInfo.towerList, noAttackData);
}

// ---- the map run ----

void GMSystem::AutoTest(int32_t id) {
    Setting::ISAIRandomCreat = true;
    mapIdx = id;
    if (base::Status listed = GetAllMapName(); !listed) {
        base::LogError(listed.Error());
        return;
    }
    TestNextMap();
}

base::Status GMSystem::GetAllMapName() {
    std::vector<std::string> names;
    for (const std::string& folder : {engine::Paths::StreamingAssetsPath(), XFile::PersistentDataPath()}) {
        auto found = TextFilesOf(folder);
        if (!found) return found.Status();
        names.insert(names.end(), found->begin(), found->end());
    }
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("map"); });
    mapNameList = std::move(names);
    return {};
}

void GMSystem::TestNextMap() {
    if (mapNameList.empty()) return;
    const auto count = static_cast<int32_t>(mapNameList.size());
    const int32_t position = mapIdx % count;
    if (position < 0) {
        // A negative index that is no multiple of the list's length has no position in it.
        base::LogError(base::Format("AutoTest: the index {0} has no place in the {1} map names", mapIdx, count));
        return;
    }
    if (position == 0 && mapIdx != 0) base::LogInfo("AutoTest over!");
    TestOneMap(mapNameList[static_cast<size_t>(position)]);
    // Wraps at the 32-bit end instead of overflowing (a run of two thousand million tests).
    mapIdx = static_cast<int32_t>(static_cast<uint32_t>(mapIdx) + 1u);
}

void GMSystem::TestOneMap(const std::string& name) {
    const int32_t heroId = DefaultTeamHero();
    if (heroId == 0 || !BattleSystem::Instance || !ResManager::Config) return;
    std::shared_ptr<::BattleInfo> info = BattleSystem::Instance->GetTestInfo(heroId);
    if (!info) return;
    console::RemoveNoAITower(*info, *ResManager::Config);
    info->RandomSeed = mapIdx;
    base::LogInfo(base::Format("AutoTest {0} {1}", name, mapIdx));
    if (name.find("pvp") != std::string::npos) {
        if (!TestPanelsRegistered()) return;
        BattleSystem::RobotPvpRecords sides = BattleSystem::Instance->StartRobotPvp(name, true);
        if (!sides) {
            base::LogError("AutoTest " + name + ": the robot match did not start; the run ends");
            return;
        }
        // The battles keep the seed 0 the robot match leaves in the records; only the automatic
        // players take the run index. Loading makes both after this, so the index goes to the
        // players' own seed now and into the records once the battles are made.
        sides.robot->AIRandomSeed = mapIdx;
        sides.self->AIRandomSeed = mapIdx;
        sides.self->BattleType = table::BattleType::Pvp;
        m_pendingTest = PendingTest{sides.self, sides.robot, RunKind::Map};
        StartCoroutine(BattleStarted());
        return;
    }
    if (name.find("monster") != std::string::npos) return;
    if (!TestPanelsRegistered()) return;
    info->MapID = name;
    info->UseDefenseAI = true;
    info->BattleType = table::BattleType::Pve;
    info->Mode = BattleFunc::GetMode(table::BattleType::Pve, kMapTestModeArg);
    m_pendingTest = PendingTest{info, nullptr, RunKind::Map};
    BattleSystem::Instance->StartBattle(info);
    StartCoroutine(BattleStarted());
}

// ---- the climbing run ----

void GMSystem::AutoTestClimb(int32_t id) {
    Setting::ISAIRandomCreat = true;
    mapIdx = id;
    TestNextClimb();
}

void GMSystem::TestNextClimb() {
    if (!ResManager::Config) return;
    if (mapIdx >= static_cast<int64_t>(ResManager::Config->ClimbingTower.size())) {
        base::LogInfo("AutoTest over!");
        mapIdx = 0;
    }
    TestOneClimb();
    mapIdx = static_cast<int32_t>(static_cast<uint32_t>(mapIdx) + 1u);
}

void GMSystem::TestOneClimb() {
    base::LogInfo(base::Format("AutoTest {0}", mapIdx));
    const int32_t heroId = DefaultTeamHero();
    if (heroId == 0 || !BattleSystem::Instance || !ResManager::Config) return;
    std::shared_ptr<::BattleInfo> info = BattleSystem::Instance->GetTestInfo(heroId);
    if (!info) return;
    console::RemoveNoAITower(*info, *ResManager::Config);
    // Level ids run from 1; the index below 0 or past the end finds no row (the lookup logs it).
    const int32_t level = static_cast<int32_t>(static_cast<uint32_t>(mapIdx) + 1u);
    const table::ClimbingTowerDefine* row = ResManager::Config->GetClimbingTowerByid(level, nullptr);
    if (!row) return;
    info->RandomSeed = mapIdx;
    info->Mode = BattleFunc::GetMode(table::BattleType::ClimbingTower, level);
    info->MapID = row->MapMap;
    info->IsTest = true;
    info->UseDefenseAI = true;
    info->BattleType = table::BattleType::ClimbingTower;
    if (!TestPanelsRegistered()) return;
    m_pendingTest = PendingTest{info, nullptr, RunKind::Climb};
    OpenLoading(info);
    StartCoroutine(BattleStarted());
}

void GMSystem::TestClimb(int32_t climbId) {
    if (!BattleSystem::Instance || !ResManager::Config) return;
    std::shared_ptr<::BattleInfo> info = BattleSystem::Instance->GetPlayerBattleInfo();
    if (!info) return;
    const table::ClimbingTowerDefine* row = ResManager::Config->GetClimbingTowerByid(climbId, nullptr);
    if (!row) return;
    info->Mode = BattleFunc::GetMode(table::BattleType::ClimbingTower, climbId);
    info->MapID = row->MapMap;
    info->IsTest = true;
    if (!TestPanelsRegistered()) return;
    OpenLoading(info);
    // As the battle manager's own test start does: loading reads the type only when it reads the map.
    info->BattleType = table::BattleType::ClimbingTower;
}

// ---- the battles of a test ----

void GMSystem::TakeTestBattles(const PendingTest& test) {
    Battle* own = LiveBattle();
    if (!own) return;
    Battle* opponent = test.opponent ? LiveOpponentBattle() : nullptr;
    // What the run hangs on the set-up of each side: its automatic player plays, and in a robot
    // match each hero gets the extra life.
    for (Battle* side : {own, opponent}) {
        if (!side) continue;
        ::BattleInfo& record = *side->BattleInfo;
        if (record.AIRandomSeed) record.RandomSeed = *record.AIRandomSeed;
        if (test.opponent) AddLife(*side, kPvpHeroLife);
        if (side->DefenseAI) side->DefenseAI->SetStartAI(true);
    }
    // Only the own side's result leads on; any result value does.
    const RunKind kind = test.kind;
    own->BattleEvent->GameResult.Add(
        [this, kind](int32_t) { StartCoroutine(kind == RunKind::Map ? WaitTestNextMap() : WaitTestNextClimbMap()); },
        m_runLife.Token());
}

engine::Routine GMSystem::BattleStarted() {
    while (!UIManager::IsOpened(UIPanel::Battle)) co_await engine::WaitForSeconds(1.0f);
    co_await engine::WaitForEndOfFrame();
    SetSpd(kRunSpeed);
}

engine::Routine GMSystem::WaitTestNextMap() { return WaitTestNext(RunKind::Map); }
engine::Routine GMSystem::WaitTestNextClimbMap() { return WaitTestNext(RunKind::Climb); }

engine::Routine GMSystem::WaitTestNext(RunKind kind) {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    ConsoleBattleScreen* screen = BattleScreen();
    if (!screen) {
        base::LogError("AutoTest: the battle panel is not registered; the run ends");
        co_return;
    }
    screen->CleanBattle(true);
    co_await engine::WaitForEndOfFrame();
    if (kind == RunKind::Map)
        TestNextMap();
    else
        TestNextClimb();
}
