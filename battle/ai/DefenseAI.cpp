// The automatic player's set-up, its planning tick, the robot switch, its event handlers and the
// readers of the battle the other files share.
#include "battle/ai/DefenseAI.h"

#include "battle/ai/DefenseAIParts.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/InputHandlerView.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/PropController.h"
#include "config/Config.h"

using defense_ai::Contains;
using defense_ai::WaveCount;

namespace {

constexpr int32_t kSummonTag = 13;

}  // namespace

DefenseAI::DefenseAI(Battle& battle_, DefenseAISwitches switches) : Switches(switches), battle(battle_) {}

DefenseAI::~DefenseAI() = default;

const table::Config& DefenseAI::Config() const { return battle.Config(); }

::Map* DefenseAI::LogicalMap() const { return battle.Map ? battle.Map->Logical() : nullptr; }

const BuildManager* DefenseAI::Builder() const { return dynamic_cast<const BuildManager*>(battle.BuildManager.get()); }

int32_t DefenseAI::HeroState() const {
    if (!battle.Hero || !battle.Hero->Fsm) return 0;
    return battle.Hero->Fsm->CurrentState();
}

int32_t DefenseAI::HeroMovePoint() const {
    return battle.Hero && battle.Hero->Prop ? battle.Hero->Prop->MovePoint() : 0;
}

bool DefenseAI::IsReplaceHeroMap() const {
    ::Map* map = LogicalMap();
    return map && map->mapInfo && map->mapInfo->IsReplaceHero(Config());
}

PropController* DefenseAI::ItemBar() const { return dynamic_cast<PropController*>(battle.PropController.get()); }

void DefenseAI::Record(InputType type, const std::vector<int32_t>& args) {
    if (battle.BattleInfo && battle.BattleInfo->BattleRecord) battle.BattleInfo->BattleRecord->Record(type, args);
}

// ---- set-up and the planning tick ------------------------------------------------------------------

void DefenseAI::Init() {
    BattleInfo& info = *battle.BattleInfo;
    // The planner's stream starts from AIRandomSeed when the set-up has one and from RandomSeed
    // otherwise, so the order and number of draws decide what a given seed plays.
    random = SRandom(static_cast<uint32_t>(info.AIRandomSeed.value_or(info.RandomSeed)));
    ::Map* map = LogicalMap();
    const MapInfo* mapInfo = map ? map->mapInfo.get() : nullptr;

    AlreadyWalkedPath.clear();
    if (mapInfo && mapInfo->PathList) AlreadyWalkedPath = *mapInfo->PathList;
    if (!AlreadyWalkedPath.empty()) StartGrid = AlreadyWalkedPath.back();
    OnlyWalk = IsReplaceHeroMap();

    const table::HeroDefine* setupHero = Config().GetHeroByid(info.hero.ID);
    const table::HeroDefine* ownHero = battle.Hero && battle.Hero->Prop ? battle.Hero->Prop->HeroDefine : nullptr;
    const int32_t m = setupHero ? setupHero->MovePoint : 0;
    const int32_t r = ownHero ? ownHero->MovePointRecover : 0;
    const int32_t e = mapInfo ? static_cast<int32_t>(mapInfo->MapEnemyInfos->EnemyInfoList.size()) : 0;
    // Enemies per wave are divided first, in whole numbers: MovePoint 100, MovePointRecover 5, 65
    // enemies and 3 waves give (100 + 5 * 21) / 10 = 20.
    Step = (m + r * (e / WaveCount(info.copyWaveCount))) / 10;

    if (info.IsTest && map && mapInfo && mapInfo->IsPlaceDoor(Config())) {
        std::vector<BattleGrid> doors = map->GetAllPlaceDoorPos();
        const int32_t i = random.Next(static_cast<int32_t>(doors.size()));
        if (!doors.empty())
            Record(InputType::PlaceDoor, {doors[static_cast<size_t>(i)].x, doors[static_cast<size_t>(i)].y});
    }

    isFirstClickStart = false;
    BattleEvent& events = *battle.BattleEvent;
    m_handlers.clear();
    m_handlers.push_back(events.WavePreStart.Subscribe([this](int32_t w) { OnWavePreStart(w); }));
    m_handlers.push_back(events.WaveStart.Subscribe([this](int32_t w) { OnWaveStart(w); }));
    m_handlers.push_back(events.GroupSpawn.Subscribe([this](int32_t w, int32_t id) { OnWaveStartByMonster(w, id); }));
    m_handlers.push_back(events.TowerDespawn.Subscribe([this](Tower* t) { OnDespawnTower(t); }));
    m_handlers.push_back(events.TowerSpawn.Subscribe([this](Tower* t) { OnSpawnTower(t); }));
    // Life changes are not acted on.
    m_handlers.push_back(events.MovePointChanged.Subscribe([this](int32_t b, int32_t a) { OnHeroPointChange(b, a); }));
    isRingAppear = false;

    // Gives each tower type of the line-up one zero entry, in line-up order. A type already
    // present keeps its value and place, so two towers of one type share an entry.
    for (const BattleInfo::Tower& tower : info.towerList) {
        const table::TowerDefine* row = Config().GetTowerByid(tower.ID);
        const int32_t type = row ? row->TowerType : tower.Type;
        if (!EnemypercentInfo.TowerPercentDic.count(type)) EnemypercentInfo.TowerPercentDic[type] = 0.0f;
    }
    UpdateNextWaveEnemyPercent(0);

    NetualTowerList.clear();
    if (mapInfo)
        for (const auto& ev : mapInfo->EventInfos.ObjEventInfoList)
            if (ev && ev->BrushType == EnumBrushType::NeutralTower) NetualTowerList.emplace_back(ev->X, ev->Y);

    PropStartUseSymbol = false;
    // Overrides the member's default of true: after Init the planner runs at once only where the
    // hero is walked automatically, and elsewhere Update does nothing until StartAI is set.
    StartAI = OnlyWalk;
    AppointFarTowerNumber = 4;
    LimitBuildTowerCount = battle.BattleProperty ? battle.BattleProperty->TowerCountLimit : LimitBuildTowerCount;
}

void DefenseAI::Update() {
    if (!StartAI || battle.BattleInfo->IsAutoPlay()) return;
    FrameDelay -= 1;
    if (FrameDelay > 0) return;
    // FrameDelay is 1 at the start and after a tower event, so the next tick brings it to 0 and
    // restarts once. Later ticks take it below zero, where this test fails until a handler sets it
    // again.
    if (FrameDelay == 0) RestartAI();
    // The restart asked for by OnHeroPointChange waits until the hero stands, so the road is not
    // rebuilt under a hero still moving.
    if (HasPendingRestart && HeroState() == static_cast<int32_t>(HeroState::Stand)) {
        HasPendingRestart = false;
        RestartAI();
    }
    FrameCountdown -= 1;
    HeroMoveDelay -= 1;
    FirstClickStartDelay -= 1;

    const bool walked = HeroWalkAIUpdate();
    if (!walked && !OnlyWalk) {
        // A player holding a card or a unit on a shown side keeps the planner off the board.
        const std::shared_ptr<const IInputHandlerView> input = battle.InputHandler.lock();
        const bool inputIdle = !input || input->IsIdle();
        if (HeroState() != static_cast<int32_t>(HeroState::HeroRun) && inputIdle) TowerAIUpdate();
        HeroSkillAttackAI();
        // From the default of 50, the eleventh counted tick reaches 39 and sends the first wave,
        // unless OnWaveStart has already set isFirstClickStart.
        if (FirstClickStartDelay <= 39 && !isFirstClickStart && !battle.BattleInfo->IsPvp()) {
            Record(InputType::SpawnWave, {});
            isFirstClickStart = true;
        }
        // Calls the next wave early once the side's monsters are gone. The flag comes from
        // OnWavePreStart and is cleared here, so one announcement gives at most one call.
        if (battle.Monsters.size() < 1 && isFirstClickStart && FirstClickStartDelay <= 29 && isRingAppear) {
            Record(InputType::SpawnWave, {});
            isRingAppear = false;
        }
    }
    // Counting down from 150, this holds at 135, 120 and so on, every fifteenth counted tick; the
    // remainder is also 0 at negative multiples, so it goes on below zero.
    if (battle.BattleInfo->IsPvp() && !StopPropAi && FrameCountdown % 15 == 0) PropAIUpdate();
}

// Drops the gold plan and rebuilds the road and the wave analysis. AiStartToSaveMP is left as it
// is, and while it is set CheckHeroMP draws a new god tower for the cleared ID.
void DefenseAI::RestartAI() {
    if (!StartAI) return;
    AINextAction = NextAction::None;
    AiSaveGoldNum = Fix64::Zero;
    AiStartToSaveGold = false;
    ReadyToBuildTowerID = 0;
    ReadyToBuildHeroID = 0;
    ReCreatRoad();
    UpdateNextWaveEnemyPercent(CurrentWaveNumber);
}

// On a map that replaces the hero a pause leaves the walking on: StartAI goes back to true and
// OnlyWalk keeps tower and skill planning out.
void DefenseAI::PauseAI() {
    StartAI = false;
    if (IsReplaceHeroMap()) {
        StartAI = true;
        OnlyWalk = true;
    }
}

void DefenseAI::AlisSpecial() {
    if (IsReplaceHeroMap()) OnlyWalk = false;
}

// ---- handlers ----------------------------------------------------------------------------------

void DefenseAI::OnWavePreStart(int32_t) { isRingAppear = true; }

void DefenseAI::OnWaveStart(int32_t wave) {
    // Init has already analysed wave 0, so its start keeps the present plan.
    if (wave != 0) {
        UpdateNextWaveEnemyPercent(wave);
        AINextAction = NextAction::None;
        AiSaveGoldNum = Fix64::Zero;
        AiStartToSaveGold = false;
        ReadyToBuildTowerID = 0;
    }
    isFirstClickStart = true;
    isRingAppear = false;
    PropStartUsePercent = 0.0f;
    CurrentWaveNumber = wave;
}

void DefenseAI::OnWaveStartByMonster(int32_t, int32_t monsterID) {
    if (static_cast<size_t>(alreadyBuildHero.size()) < battle.BattleInfo->godTowers.size()) HeroSetAI();
    // Kept as the robots are balanced with it: the group's monster row id is looked up in the map
    // keyed by monster type, so only rows whose id equals a type count.
    auto it = EnemypercentInfo.EnemyPowerPercentDic.find(monsterID);
    // Sums the power shares of the groups spawned so far in this wave; OnWaveStart sets the sum
    // back to zero.
    if (it != EnemypercentInfo.EnemyPowerPercentDic.end()) PropStartUsePercent += it->second;
    if (!battle.BattleInfo->IsPvp()) return;
    // An AINeedEnemyK of 60 needs a sum of at least 0.6. One ready item that meets its limit opens
    // PropAIUpdate for the others too, and the symbol stays set when the next wave zeroes the sum.
    if (PropController* bar = ItemBar())
        for (const auto& item : bar->PropItemList)
            if (item && item->IsCDReady() && item->PropDefine &&
                PropStartUsePercent >= static_cast<float>(item->PropDefine->AINeedEnemyK) / 100.0f)
                PropStartUseSymbol = true;
}

void DefenseAI::OnDespawnTower(Tower* tower) {
    // Only asks for a restart at the next tick, so several towers lost between two ticks cause one
    // rebuild and none runs inside the event.
    if (tower && !tower->Tags.HasTag(kSummonTag)) FrameDelay = 1;
}

void DefenseAI::OnSpawnTower(Tower* tower) {
    if (tower && tower->Prop && Contains(WalkPath, tower->Prop->GridPos)) FrameDelay = 1;
}

void DefenseAI::OnHeroPointChange(int32_t before, int32_t after) {
    if (before == after) return;
    if (OnlyWalk) HasPendingRestart = true;
    if (StartAI) CheckHeroMP();
}
