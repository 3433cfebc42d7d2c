#pragma once
// The automatic player of one battle side. It plays robot sides, the battle screen's robot switch,
// the maps whose hero is walked automatically and test battles, and it never changes the battle
// itself: every decision is an input recorded through the side's BattleRecord, which the battle
// applies at a later frame like a player's gesture. So a battle it played replays from its input
// log alone. All of its chance comes from its own SRandom, seeded with the battle's seed, so
// running it or not never moves the battle's own draws.
//
//   DefenseAI ai(battle, switches);   // made by the standard rules for every side but the card
//   ai.Init();                        // dungeon's; the battle calls Init, sets StartAI for
//   ai.Update();                      // robots and ticks Update at 2 s, then every 1 s
//
// The fields keep the names the rules use for them; tests read and set them directly.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Event.h"
#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/OrderedMap.h"
#include "battle/sim/core/CellSet.h"
#include "battle/sim/core/SRandom.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleRuleSlots.h"

class Battle;
class BuildManager;
class Map;
class MapInfo;
class Tower;
class Unit;
class ActiveSkillBase;
class PropController;
class PropItemData;
namespace table {
class Config;
struct TowerDefine;
struct ActiveSkillDefine;
}  // namespace table

// The developer switches of the process settings that steer the tower choice. The battle session
// copies them from Setting when it makes the battle; the runner takes them from its command line.
// The road generator's cell occupancy, as a map from cell to 0 (free) or 1 (taken) where a cell
// not in it is not free: a dense block over the box given to Span (the map's cells), and a plain
// map for any cell outside it. Nothing walks it, so order plays no part.
class RoadCells {
public:
    void clear() {
        m_x0 = m_y0 = 0;
        m_width = m_height = 0;
        m_dense.clear();
        m_outside.clear();
    }
    // The cells from (x0, y0) up to but not including (x1, y1) are kept densely (none in it yet).
    void Span(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        const int64_t width = int64_t{x1} - x0, height = int64_t{y1} - y0;
        if (width <= 0 || height <= 0 || width * height > (int64_t{1} << 22)) return;
        m_x0 = x0;
        m_y0 = y0;
        m_width = width;
        m_height = height;
        m_dense.assign(static_cast<size_t>(m_width * m_height), kAbsent);
    }
    // The cell's value, a 0 put in first when it is not in.
    int32_t& operator[](BattleGrid cell) {
        if (const int64_t i = Slot(cell); i >= 0) {
            int32_t& value = m_dense[static_cast<size_t>(i)];
            if (value == kAbsent) value = 0;
            return value;
        }
        return m_outside[cell];
    }
    // Sets the value of a cell already in; leaves the others out.
    void SetIfIn(BattleGrid cell, int32_t value) {
        if (const int64_t i = Slot(cell); i >= 0) {
            if (m_dense[static_cast<size_t>(i)] != kAbsent) m_dense[static_cast<size_t>(i)] = value;
            return;
        }
        if (auto it = m_outside.find(cell); it != m_outside.end()) it->second = value;
    }
    bool IsFree(BattleGrid cell) const {
        if (const int64_t i = Slot(cell); i >= 0) return m_dense[static_cast<size_t>(i)] == 0;
        auto it = m_outside.find(cell);
        return it != m_outside.end() && it->second == 0;
    }

private:
    static constexpr int32_t kAbsent = INT32_MIN;
    // The cell's place in the dense block, or -1 outside it.
    int64_t Slot(BattleGrid cell) const {
        const int64_t x = int64_t{cell.x} - m_x0, y = int64_t{cell.y} - m_y0;
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
        return x * m_height + y;
    }
    int32_t m_x0 = 0, m_y0 = 0;
    int64_t m_width = 0, m_height = 0;
    std::vector<int32_t> m_dense;
    std::map<BattleGrid, int32_t> m_outside;
};

struct DefenseAISwitches {
    // Every tower choice is a plain random pick.
    bool ISAIRandomCreat = false;
    // A tower row id the scoring and style bands build instead of their own choice; 0 = none.
    int32_t AppointTowerID = 0;
};

class DefenseAI final : public IDefenseAI {
public:
    enum class NextAction : int32_t { None = 0, BuildTower = 1, Upgrade = 2, BuySlot = 3, BuyCD = 4 };

    // The next-wave analysis. Maps keep insertion order, which the choices depend on.
    struct EnemyPercentInfo {
        float NearEnemyPercent = 0.0f;
        float FarEnemyPercent = 0.0f;
        float MagicEnemyPercent = 0.0f;
        float AoePercent = 0.0f;
        base::OrderedMap<int32_t, float> TowerPercentDic;
        base::OrderedMap<int32_t, int32_t> TowerNumberDic;
        base::OrderedMap<int32_t, float> EnemyNumberPercentDic;
        base::OrderedMap<int32_t, float> EnemyPowerPercentDic;
        base::OrderedMap<int32_t, int32_t> EnemyPowerDic;
        base::OrderedMap<int32_t, int32_t> EnemyNumberDic;
        std::vector<int32_t> MonsterIdList;
        base::OrderedMap<int32_t, float> EnemyTowerPowerDic;
    };

    explicit DefenseAI(Battle& battle, DefenseAISwitches switches = {});
    ~DefenseAI() override;
    DefenseAI(const DefenseAI&) = delete;
    DefenseAI& operator=(const DefenseAI&) = delete;

    // ---- IDefenseAI ------------------------------------------------------------------------------
    void Init() override;
    // One planning tick.
    void Update() override;
    void SetStartAI(bool start) override { StartAI = start; }
    void DoHeroWalk(const std::vector<BattleGrid>& movePath) override;
    std::vector<int32_t>& AlreadyBuildHero() override { return alreadyBuildHero; }

    // ---- the robot switch of the battle screens ------------------------------------------------
    void RestartAI();
    void PauseAI();
    void AlisSpecial();

    // ---- roads and walking ---------------------------------------------------------------------
    void ReCreatRoad();
    void CreatRandomRoad();
    int32_t CreatNextRoadPoint(int32_t x, int32_t y);
    bool HeroWalkAIUpdate();
    int32_t GetCanWalkStep();
    bool HeroWalk(int32_t step);

    // ---- analysis, tower choice and placement ----------------------------------------------------
    EnemyPercentInfo& UpdateNextWaveEnemyPercent(int32_t nextWaveID);
    void TowerAIUpdate();
    int32_t GetSuitTowerID();
    float GetValueByColumn(int32_t column, int32_t towerType, int32_t monsterNumber, float share, int32_t towerRowID);
    int32_t CheckTowerNumMax(int32_t towerRowID);
    Tower* TowerUpgrade(bool isForceBuild);
    void TowerSetAI(int32_t towerRowID);
    void HeroSetAI();
    void CheckHeroMP();
    void SetSuitHeroPos();
    int32_t GetHeroId();
    bool HasEmptyHero() const;
    void Check4DirAddPos(int32_t towerRowID, BattleGrid cell, std::vector<BattleGrid>& list, int32_t attackRange,
                         int32_t offset);
    bool CheckGridNumLeague(const std::vector<int32_t>& grid, BattleGrid cell) const;
    std::vector<BattleGrid> GetAllPosPoint(std::vector<BattleGrid>& cells);
    BattleGrid SelectTowerPoint(const std::vector<BattleGrid>& points, const std::vector<BattleGrid>& roadPoints,
                                Fix64 r1, Fix64 r2, int32_t towerRowID);
    BattleGrid SelectHeroPoint(const std::vector<BattleGrid>& points, const std::vector<BattleGrid>& roadPoints,
                               Fix64 r1, Fix64 r2);
    bool IsRoadFullTower() const;
    BattleGrid SelectRoadTowerPoint();

    // ---- hero skills -------------------------------------------------------------------------------
    void HeroSkillAttackAI();
    bool CheckSkillReady(ActiveSkillBase& activeSkill) const;
    void CreatAllTargetSkill(int32_t i, int32_t j, bool isSkillReady);
    void CreatCircleSkill(int32_t i, int32_t j, bool isSkillReady);
    void CreatRectSkill(int32_t i, int32_t j, int32_t heroSkillId, bool isSkillReady);
    void CreatSummonSkill(int32_t i, int32_t j, int32_t heroSkillId, int32_t activeSkillId, bool isSkillReady);
    FixVector2 GetCircleCenter(FixVector2 point, float r, int32_t count) const;
    // The largest circle size (R1, hundredths of a unit, the diameter) the search covers: about
    // 750 steps each way, already a hundred units across where the widest map is forty. Above it
    // the search's points grow with the square of the size (a size near the integer limit would
    // scan 10^16 points), so a larger one searches nothing.
    static constexpr float MaxCircleSearchSize = 10000.0f;
    // The skill rows whose R1 the circle search reads: the circle group's hero skills (when their
    // range type is a circle) and the summoned skills the summon group searches with (the others
    // cast at a fixed point).
    static constexpr std::array<int32_t, 12> CircleSkillIDs{100240, 100130, 100210, 100310, 100320, 100510,
                                                            100610, 100620, 100710, 100810, 100910, 101110};
    static constexpr std::array<int32_t, 5> SummonSearchSkillIDs{60100, 60200, 62200, 60600, 61800};
    // The rectangle group's hero skills: their R1 is read for the failure line of a cast at the
    // origin.
    static constexpr std::array<int32_t, 5> RectSkillIDs{100730, 100330, 100820, 101010, 101130};
    // A skill's R1 as the aiming reads it (hundredths of a unit, the diameter): one plain number,
    // an optional minus, digits and an optional fraction, to the nearest float; none for any other
    // text ("600,700,800", "12abc", blanks, hex, exponents, a number past the float range). The
    // aiming raises NumberFormatError for none, which ends the frame.
    static std::optional<float> CircleSizeOf(std::string_view r1);
    // The recorded form of a coordinate: its raw value divided by 100, truncated toward zero.
    static int32_t E(Fix64 v);

    // ---- items (player versus player) -------------------------------------------------------------
    void PropAIUpdate();
    BattleGrid SelectPropPos(PropItemData& item);
    BattleGrid SelectSuitTowerPos(PropItemData& item, Fix64 r);

    // ---- state, in the order the rules list it ---------------------------------------------------
    SRandom random{0};
    bool StartPrint = false;
    std::vector<BattleGrid> WalkPath;
    std::vector<BattleGrid> AlreadyWalkedPath;
    int32_t FrameCountdown = 150;
    int32_t HeroMoveDelay = 3;
    int32_t FirstClickStartDelay = 50;
    int32_t ReadyToBuildTowerID = 0;
    int32_t ReadyToBuildHeroID = 0;
    bool isFirstClickStart = false;
    bool isRingAppear = false;
    int32_t CurrentWaveNumber = 0;
    // Cell occupancy of the road generator: 0 free, 1 taken.
    RoadCells ArrayMap;
    int32_t Step = 0;
    BattleGrid StartGrid;
    EnemyPercentInfo EnemypercentInfo;
    bool AiStartToSaveGold = false;
    bool AiStartToSaveMP = false;
    Fix64 AiSaveGoldNum;
    NextAction AINextAction = NextAction::None;
    bool IsHaveNearTower = false;
    bool IsHaveFarTower = false;
    bool IsHaveMagicTower = false;
    bool IsHaveAoeTower = false;
    int32_t AppointFarTowerNumber = 4;
    bool UsedAI = false;
    bool StartAI = true;
    bool StopPropAi = false;
    bool OnlyWalk = false;
    bool PropStartUseSymbol = false;
    float PropStartUsePercent = 0.0f;
    int32_t FrameDelay = 1;
    std::vector<BattleGrid> NetualTowerList;
    int32_t LimitBuildTowerCount = 99999999;
    bool HasPendingRestart = false;  // Action_RestartAI
    int32_t CountPlyer = 0;
    bool OneStep = false;
    BattleGrid battleGrid;
    bool AISkillOnceSymbol = false;
    int32_t TowerAIFrame = 1;
    std::vector<int32_t> godIDs;
    std::vector<int32_t> tempList;
    std::vector<BattleGrid> selectPos;
    std::vector<BattleGrid> pathPos;
    Fix64 range1;
    Fix64 range2;
    BattleGrid LT, RT, RB, LB, LTM, RTM, RBM, LBM, L, R, U, D;
    std::vector<BattleGrid> LargestNumP;
    base::OrderedMap<int32_t, int32_t> GroundDic, AirDic, HighMagicDefenseDic, AoeDic;
    int32_t count = 0;
    int32_t maxPalace = 0;

    DefenseAISwitches Switches;

    // The sentinel of "no position".
    static constexpr BattleGrid NoPos{-100, -100};

private:
    void Record(InputType type, const std::vector<int32_t>& args);
    void OnWavePreStart(int32_t wave);
    void OnWaveStart(int32_t wave);
    void OnWaveStartByMonster(int32_t waveID, int32_t monsterID);
    void OnDespawnTower(Tower* tower);
    void OnSpawnTower(Tower* tower);
    void OnHeroPointChange(int32_t before, int32_t after);

    const table::Config& Config() const;
    ::Map* LogicalMap() const;
    const BuildManager* Builder() const;
    // The item bar of a player-versus-player side, or none.
    PropController* ItemBar() const;
    int32_t HeroState() const;
    int32_t HeroMovePoint() const;
    bool IsReplaceHeroMap() const;
    // Road distance of a unit: walked cells minus its road index.
    int32_t RoadDistance(const Unit& unit) const;
    // The smallest RoadDistance of the side's monsters (999 without one). Within one
    // HeroSkillAttackAI, which moves nothing, it is worked out once for all its skill and monster
    // pairs.
    int32_t NearestDistance() const;
    // The walked road's cells but its two ends and the cells towers stand on.
    std::vector<BattleGrid> FreeRoadCells() const;
    // Off-road candidate cells beside the walked road.
    void CollectRoadSide(int32_t towerRowID, std::vector<BattleGrid>& list, Fix64 r1, Fix64 r2);
    void SetRanges(const table::ActiveSkillDefine* attack);
    void UpgradeFallback();
    void RecordSkillAt(int32_t skillID, Fix64 x, Fix64 y);
    void LogSkillFailure(float r, int32_t minTargetNum, bool flag) const;

    // While CollectRoadSide asks about many cells (it builds nothing): the cells towers stand on
    // and the two roads' cells, looked up instead of searched.
    struct RoadSideCells {
        CellSet placed;
        CellSet roads;
        CellSet way;  // the logical map's path
    };
    bool OnARoad(BattleGrid cell) const;
    const RoadSideCells* m_roadSide = nullptr;

    Battle& battle;
    bool keepNearest = false;
    mutable std::optional<int32_t> keptNearest;
    std::vector<int32_t> alreadyBuildHero;
    std::vector<base::Subscription> m_handlers;
};
