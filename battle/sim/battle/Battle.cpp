#include "battle/sim/battle/Battle.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/BattleUnitBattle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/sim/battle/StateHash.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/Config.h"

namespace {

[[noreturn]] void EmptySlot(const char* slot) {
    throw std::invalid_argument(std::string("the battle's rule slot ") + slot + " is empty");
}

template <class T>
std::unique_ptr<T> MakeRule(const BattleMaker<T>& maker, Battle& battle, const char* slot) {
    if (!maker) EmptySlot(slot);
    std::unique_ptr<T> made = maker(battle);
    if (!made) throw std::invalid_argument(std::string("the battle's rule slot ") + slot + " made nothing");
    return made;
}

template <class T>
std::unique_ptr<T> MakeView(const BattleMaker<T>& maker, Battle& battle) {
    if (maker)
        if (auto made = maker(battle)) return made;
    return std::make_unique<T>();
}

}  // namespace

bool Battle::HasDefenseAI(const ::BattleInfo& info) {
    // Every side but the card dungeon's, and a dungeon side whose set-up asks for it (the loader
    // marks a dungeon whose map replaces the hero).
    return info.BattleType != table::BattleType::Dungen || info.UseDefenseAI;
}

void Battle::CheckRules(const ::BattleInfo& info, const BattleRules& r) {
    const std::pair<bool, const char*> slots[] = {
        {static_cast<bool>(r.Inputs), "Inputs"},
        {static_cast<bool>(r.Map), "Map"},
        {static_cast<bool>(r.BuildManager), "BuildManager"},
        {static_cast<bool>(r.SpawnManager), "SpawnManager"},
        {static_cast<bool>(r.BulletManager), "BulletManager"},
        {static_cast<bool>(r.Actions), "Actions"},
        {static_cast<bool>(r.MapEventManager), "MapEventManager"},
        {static_cast<bool>(r.MapLimit), "MapLimit"},
        {static_cast<bool>(r.HeroFeature), "HeroFeature"},
        {static_cast<bool>(r.QuadTreeManager), "QuadTreeManager"},
        {info.BattleType != table::BattleType::Dungen || r.DungenCard, "DungenCard"},
        {!info.IsPvp() || r.PropController, "PropController"},
        {!HasDefenseAI(info) || r.DefenseAI, "DefenseAI"},
        {static_cast<bool>(r.BattleResult), "BattleResult"},
        {static_cast<bool>(r.Skills), "Skills"},
        {static_cast<bool>(r.States), "States"},
    };
    for (const auto& [filled, name] : slots)
        if (!filled) EmptySlot(name);
}

Battle::Battle(::BattleInfo& info, const table::Config& config, BattleSystems systems)
    : BattleInfo(&info), m_config(&config) {
    // Every rule slot is checked before anything changes, the record included.
    CheckRules(info, systems.Rules);
    try {
        Build(info, systems);
    } catch (...) {
        // A maker that made nothing: the record must not keep pointing at a battle that never was.
        if (info.battle == this) {
            info.battle = nullptr;
            info.CurrentFrame = nullptr;
            info.BattleIsOver = nullptr;
        }
        throw;
    }
}

void Battle::Build(::BattleInfo& info, BattleSystems& systems) {
    BattleRules& rules = systems.Rules;
    // 1. The five unit lists exist (members). 2. Towers replaced by talents, before anything reads
    // the tower list.
    ReplaceTower(info);
    // 3. The record and the battle point at each other; the input log follows the battle.
    info.battle = this;
    info.CurrentFrame = [](const Battle* battle) { return battle ? battle->Frame() : 0; };
    info.BattleIsOver = [](const Battle* battle) { return battle && battle->IsOver; };
    Skills = rules.Skills;
    States = rules.States;
    Fx = systems.Views.Fx ? systems.Views.Fx : std::make_shared<IBattleFx>();
    UnitViews = systems.Views.UnitViews ? systems.Views.UnitViews : std::make_shared<IUnitSpawnView>();
    Presentation = systems.Views.Presentation ? systems.Views.Presentation : std::make_shared<IBattlePresentation>();
    m_unitBattle = std::make_unique<BattleUnitBattle>(*this);
    Inputs = MakeRule(rules.Inputs, *this, "Inputs");
    // 4. The managers, each with this battle; later ones may read earlier ones.
    BattleEvent = std::make_unique<::BattleEvent>();
    Map = MakeRule(rules.Map, *this, "Map");
    BuildManager = MakeRule(rules.BuildManager, *this, "BuildManager");
    SpawnManager = MakeRule(rules.SpawnManager, *this, "SpawnManager");
    BattleTimer = std::make_unique<::BattleTimer>();
    BattleLog = std::make_unique<::BattleLog>([this] { return battleFrame; });
    OpenLogFile(systems.Views.LogFile);
    BulletManager = MakeRule(rules.BulletManager, *this, "BulletManager");
    Actions = MakeRule(rules.Actions, *this, "Actions");
    Random = std::make_unique<BattleRandom>(BattleLog.get(), static_cast<uint32_t>(info.RandomSeed));
    BattleProperty = std::make_unique<::BattleProperty>(info.BattleType, m_config);
    // The techs read the card dungeon's levels at each call; the deck is made later (step 5).
    BattleTech = std::make_unique<::BattleTech>(
        info, *m_config, [this]() -> const IDungeonLevels* { return DungenCard ? DungenCard->Levels() : nullptr; });
    MapEventManager = MakeRule(rules.MapEventManager, *this, "MapEventManager");
    MapLimit = MakeRule(rules.MapLimit, *this, "MapLimit");
    HeroFeature = MakeRule(rules.HeroFeature, *this, "HeroFeature");
    QuadTreeManager = MakeRule(rules.QuadTreeManager, *this, "QuadTreeManager");
    // 5. The mode's own parts.
    if (info.BattleType == table::BattleType::Dungen) DungenCard = MakeRule(rules.DungenCard, *this, "DungenCard");
    if (info.IsPvp()) PropController = MakeRule(rules.PropController, *this, "PropController");
    if (HasDefenseAI(info)) DefenseAI = MakeRule(rules.DefenseAI, *this, "DefenseAI");
    // 6. End statistics, result counters and the tutorial hooks.
    StatBattleEnd = MakeView(systems.Views.StatBattleEnd, *this);
    BattleResult = MakeRule(rules.BattleResult, *this, "BattleResult");
    BattleGuide = MakeView(systems.Views.BattleGuide, *this);
}

void Battle::OpenLogFile(const BattleMaker<BattleLogFile>& maker) {
    if (!maker) return;
    std::unique_ptr<BattleLogFile> file = maker(*this);
    if (!file) return;
    BattleLog->OpenFile(std::move(file));
    // The file ends with the side's result.
    BattleEvent->GameResult.Add([this](int32_t code) {
        BattleLog->LogFile(base::Format("over {0}", code));
        BattleLog->Stop();
    });
}

Battle::~Battle() {
    // The handler on the opponent's game over captured this side: its subscription takes it back
    // (and does nothing when the opponent went first).
    m_opponentGameOver.Reset();
    if (BattleInfo && BattleInfo->battle == this) {
        BattleInfo->battle = nullptr;
        BattleInfo->CurrentFrame = nullptr;
        BattleInfo->BattleIsOver = nullptr;
    }
}

void Battle::ReplaceTower(::BattleInfo& info) {
    auto& towers = info.towerList;
    for (const auto& [talentID, value] : info.hero.heroFeatures) {
        if (value == 0) continue;
        const table::HeroFeatureDefine* talent = m_config->GetHeroFeatureByid(talentID);
        if (!talent) {
            // A talent without a row cannot replace anything; skipped instead of failing the battle.
            BattleLog::LogError(base::Format("ReplaceTower: no hero feature {0}", talentID));
            continue;
        }
        for (int32_t actionID : talent->ActionList) {
            const table::HeroFeatureActionDefine* action = m_config->GetHeroFeatureActionByid(actionID);
            if (!action || action->HeroFeatureType != table::HeroFeatureType::ReplaceUnit) continue;
            if (action->ActionArgs1.empty() || action->ActionArgs2.empty()) {
                BattleLog::LogError(base::Format("ReplaceTower: action {0} has no tower ids", actionID));
                continue;
            }
            const auto oldID = static_cast<int32_t>(action->ActionArgs1[0]);
            const auto newID = static_cast<int32_t>(action->ActionArgs2[0]);
            size_t oldIndex = towers.size();
            bool hasNew = false;
            for (size_t i = 0; i < towers.size(); ++i) {
                if (oldIndex == towers.size() && towers[i].ID == oldID) oldIndex = i;
                if (towers[i].ID == newID) hasNew = true;
            }
            if (oldIndex == towers.size() || hasNew) continue;
            const table::TowerDefine* oldRow = m_config->GetTowerByid(oldID);
            const table::TowerDefine* newRow = m_config->GetTowerByid(newID);
            if (!oldRow || !newRow) {
                BattleLog::LogError(base::Format("ReplaceTower: no tower row {0}", !oldRow ? oldID : newID));
                continue;
            }
            BattleInfo::Tower replacement;
            replacement.ID = newID;
            replacement.Level = towers[oldIndex].Level;
            replacement.Type = newRow->TowerType;
            towers.insert(towers.begin() + static_cast<std::ptrdiff_t>(oldIndex), replacement);
            // Card-dungeon battles keep both towers.
            if (info.BattleType != table::BattleType::Dungen)
                towers.erase(towers.begin() + static_cast<std::ptrdiff_t>(oldIndex) + 1);
            // A key added twice would end the set-up; the first replacement of a key is kept.
            if (!info.ReplaceTowerDict.contains(oldID)) info.ReplaceTowerDict.insert({oldID, newID});
            if (!info.ReplaceTowerTypeDict.contains(oldRow->TowerType))
                info.ReplaceTowerTypeDict.insert({oldRow->TowerType, newRow->TowerType});
        }
    }
}

void Battle::Init() {
    ::BattleInfo& info = *BattleInfo;
    if (Battle* opponent = Opponent()) info.OpponentInfo = opponent->BattleInfo;
    // 1. Limits, techs, the item bar, map events, hero talents, dungeon cards.
    MapLimit->Init();
    BattleTech->Init();
    if (PropController) PropController->Init();
    MapEventManager->Init(Map->GetObjEventInfoList());
    HeroFeature->Init();
    if (DungenCard) DungenCard->Init();
    // 2. Starting gold: the map's and the rule numbers' (whole numbers, wrapping as 32-bit ints do).
    Gold(Fix64(base::WrapAdd(Map->InitGold(), BattleProperty->InitGold)));
    // 3. Map, quad tree, spawner.
    Map->Init();
    QuadTreeManager->Init();
    SpawnManager->Init();
    // 4. The hero at the hero's end of the road.
    const BattleGrid heroGrid = Map->GetHeroPathPos();
    if (::Hero* hero = Actions->SpawnHero(info.hero.ID, FixVector2(Fix64(heroGrid.x), Fix64(heroGrid.y)))) Hero = hero;
    // 5. The first campaign check point starts without the hero on view.
    if (info.BattleType == table::BattleType::Pve && BattleFunc::GetModeArg(info.Mode) == 1) Fx->HideHeroView();
    // 6. The automatic player thinks every second, from 2 s on.
    if (DefenseAI) {
        DefenseAI->Init();
        if (info.IsRobot) DefenseAI->SetStartAI(true);
        BattleTimer->TimeOut(Fix64(2), [this] { UpdateDefenseAI(); });
    }
    // 7. Player-versus-player waves start on a fixed timer instead of a player's call.
    if (info.IsPvp()) BattleTimer->TimeOut(SpawnManager->PvpSpawnTime(), [this] { SpawnManager->SpawnWave(0); });
    // 8. - 11.
    RegisterGameOver();
    BattleResult->AddGetGold(gold);
    RegisterMonsterSpawn();
    Inited = true;
    BattleEvent->DispatchBattleInited();
}

void Battle::UpdateDefenseAI() {
    DefenseAI->Update();
    BattleTimer->TimeOut(Fix64(1), [this] { UpdateDefenseAI(); });
}

void Battle::Update() {
    if (!isPause) InnerUpdate();
}

void Battle::InnerUpdate() {
    const int32_t frame = battleFrame;
    try {
        RunFrame();
    } catch (const std::exception& e) {
        // The frame ends here, what ran of it stays, and it counts as done: every driver and every
        // peer goes on with the next frame from the same state.
        if (battleFrame == frame) battleFrame = frame + 1;
        ++m_frameErrors;
        BattleLog::LogError(base::Format("logic frame {0} ended by an error: {1}", battleFrame, e.what()));
    } catch (...) {
        if (battleFrame == frame) battleFrame = frame + 1;
        ++m_frameErrors;
        BattleLog::LogError(base::Format("logic frame {0} ended by an error", battleFrame));
    }
}

void Battle::RunFrame() {
    RecordLastPos();
    battleFrame += 1;
    if (!CheckInput()) {
        // The frame's inputs have not arrived: the same frame is tried on the next step.
        battleFrame -= 1;
        return;
    }
    BattleTimer->Update();
    UpdateUnit();
    RemoveDeadUnit();
    BulletManager->Update();
    SpawnManager->Update();
    if (PropController) PropController->Update();
}

void Battle::ForceUpdate() {
    if (!isPause) return;
    InnerUpdate();
    InnerUpdate();
}

void Battle::Gold(Fix64 value) {
    gold = value;
    if (gold < Fix64()) gold = Fix64();
    BattleEvent->DispatchGoldChanged(gold);
}

bool Battle::IsKeyFrame() const { return battleFrame >= 1 && battleFrame % BattleDefine::NetFrame() == 0; }

bool Battle::CheckInput() { return Inputs->CheckInput(); }

void Battle::RecordLastPos() {
    RecordUnitLastPos();
    if (!BulletManager->RecordLastPos()) BattleLog::LogError("BulletManager is null");
}

// ---- game over --------------------------------------------------------------------------------

void Battle::RegisterGameOver() {
    if (Battle* opponent = Opponent())
        m_opponentGameOver =
            opponent->BattleEvent->GameOver.Subscribe([this](bool opponentWon) { OnOpponentGameOver(opponentWon); });
    BattleEvent->GameOver.Add([this](bool isWin) { OnOwnGameOver(isWin); });
}

void Battle::OnOpponentGameOver(bool opponentWon) {
    ::BattleInfo& info = *BattleInfo;
    if (opponentWon && info.GameState == ::GameState::Win) {
        GameResult(0);
    } else if (!opponentWon && info.GameState != ::GameState::Lose) {
        info.GameState = ::GameState::Win;
        GameResult(1);
    }
}

void Battle::OnOwnGameOver(bool isWin) {
    ::BattleInfo& info = *BattleInfo;
    info.GameState = isWin ? ::GameState::Win : ::GameState::Lose;
    if (!info.IsPvp()) {
        GameResult(isWin ? 1 : -1);
        return;
    }
    if (!isWin) {
        GameResult(-1);
    } else if (Battle* opponent = Opponent(); opponent && opponent->BattleInfo->GameState == ::GameState::Win) {
        GameResult(0);
    }
    // A win while the opponent still plays ends nothing yet.
}

void Battle::GameResult(int32_t ret) {
    if (IsOver) return;
    ::BattleInfo& info = *BattleInfo;
    Battle* opponent = Opponent();
    info.GameState = ret == 0 ? ::GameState::Draw : (ret == 1 ? ::GameState::Win : ::GameState::Lose);
    if (opponent)
        opponent->BattleInfo->GameState =
            ret == 0 ? ::GameState::Draw : (ret == 1 ? ::GameState::Lose : ::GameState::Win);
    isPause = true;
    IsOver = true;
    info.LastFrameID(battleFrame);

    std::string line;
    if (info.IsPvp() && opponent) {
        // Both sides write the same line: the lower uid first (equal uids keep this side first).
        const bool opponentFirst = opponent->BattleInfo->Playerinfo.uid < info.Playerinfo.uid;
        const Battle& first = opponentFirst ? *opponent : *this;
        const Battle& second = opponentFirst ? *this : *opponent;
        line = GetResultStatus(first) + "_" + GetResultStatus(second);
    } else {
        line = GetResultStatus(*this);
    }
    m_endLine = line;
    if (info.Result.empty()) {
        info.Result = line;
        if (opponent) opponent->BattleInfo->Result = line;
    } else {
        // A replay or a verification carries the expected line.
        if (info.Result == line)
            info.ReplayCheck = ::ReplayCheck::Pass;
        else
            info.ReplayCheck = ret == 1 ? ::ReplayCheck::UnPassWin : ::ReplayCheck::UnPass;
        BattleLog::Info(info.Result + " " + line);
    }
    BattleEvent->DispatchGameResult(ret);
    Fx->SetTimeScale(1.0f);
    Fx->PlaySound(ret < 0 ? "lost" : "winner", false);
    // No further frames: in player-versus-player both battles share the stepper.
    if (Stepper) Stepper->enabled = false;
    Fx->DisableStepper();
    AllMonsterStun();
    if (opponent) opponent->AllMonsterStun();
}

std::string Battle::GetResultStatus(const Battle& battle) {
    return base::Format("uid:{0},path:{1},gold:{2},life:{3},frame{4}", battle.BattleInfo->Playerinfo.uid,
                        battle.Map->ValidEndIndex(), static_cast<int32_t>(battle.gold), battle.HeroLife(),
                        battle.battleFrame);
}

// ---- win check --------------------------------------------------------------------------------

void Battle::CheckGameWin() {
    ::BattleTimer& timer = SpawnManager->SpawnTimer;
    if (IsAllMonsterDie())
        timer.TimeOut(Fix64(3), [this] { ConfirmGameWin(); });
    else
        timer.TimeOut(Fix64(), [this] { CheckGameWin(); });
}

void Battle::ConfirmGameWin() {
    if (IsAllMonsterDie())
        BattleEvent->DispatchGameOver(true);
    else
        SpawnManager->SpawnTimer.TimeOut(Fix64(), [this] { CheckGameWin(); });
}

// ---- boss music -------------------------------------------------------------------------------

void Battle::RegisterMonsterSpawn() {
    // One of the two sides of a match handles the music for both.
    if (BattleInfo->Side != 0) return;
    BattleEvent->MonsterSpawn.Add([this](Monster* monster) { OnMonsterSpawn(monster); });
}

void Battle::OnMonsterSpawn(Monster* monster) {
    if (playingBossBgm || !monster || !IsBossMonster(*monster)) return;
    playingBossBgm = true;
    Fx->PlayMusic("boss", true);
    CheckBossBgm();
}

void Battle::CheckBossBgm() {
    if (!playingBossBgm) return;
    int32_t count = CountBossMonsters();
    if (BattleInfo->IsPvp())
        if (Battle* opponent = Opponent()) count += opponent->CountBossMonsters();
    if (count > 0) {
        BattleTimer->TimeOut(Fix64(10), [this] { CheckBossBgm(); });
        return;
    }
    if (m_config->GetMusicByID(BattleInfo->MapID)) Fx->PlayMusic(BattleInfo->MapID, true);
    playingBossBgm = false;
}

// ---- state hash -------------------------------------------------------------------------------

uint64_t Battle::StateHash() const {
    ::StateHash hash;
    WriteSyncState(hash);
    return hash.Value();
}

std::string Battle::StateDump() const {
    ::StateDump dump;
    WriteSyncState(dump);
    return dump.Text();
}
