#include "battle/ai/DefenseAI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "base/Format.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/PropController.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/Config.h"
#include "config/FieldWalk.h"
#include "config/gen/TableFields.h"

namespace {

constexpr int32_t kSummonTag = 13;

bool Contains(const std::vector<BattleGrid>& list, BattleGrid cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}

// The largest squared cell distance whose BattleGrid root is at most limit (-1: none). The root
// never falls as the squared distance grows, so Distance <= limit holds exactly up to it.
int64_t LastSqrDistanceWithin(Fix64 limit) {
    if (BattleGrid::RootOf(0) > limit) return -1;
    int64_t lo = 0;  // RootOf(lo) <= limit
    int64_t hi = std::numeric_limits<int32_t>::max();
    if (BattleGrid::RootOf(static_cast<int32_t>(hi)) <= limit) return hi;
    while (hi - lo > 1) {  // RootOf(hi) > limit
        const int64_t mid = lo + (hi - lo) / 2;
        (BattleGrid::RootOf(static_cast<int32_t>(mid)) <= limit ? lo : hi) = mid;
    }
    return lo;
}

// Counts the road points in the band r2 < BattleGrid::Distance(p, q) <= r1 for many points p. The
// band is a range of squared distances. Where no squared distance can wrap (every coordinate
// within 16383), only road points within the band's reach along x can count: the road is grouped
// by x once (a count does not depend on the order of the road).
class RoadBand {
public:
    RoadBand(const std::vector<BattleGrid>& points, const std::vector<BattleGrid>& road, Fix64 r1, Fix64 r2)
        : road(road), upTo(LastSqrDistanceWithin(r1)), above(LastSqrDistanceWithin(r2)),
          wrappedIn(Fix64::Zero <= r1 && Fix64::Zero > r2) {
        const auto small = [](const std::vector<BattleGrid>& list) {
            return std::all_of(list.begin(), list.end(), [](BattleGrid g) {
                return g.x >= -kNoWrap && g.x <= kNoWrap && g.y >= -kNoWrap && g.y <= kNoWrap;
            });
        };
        if (road.empty() || upTo < 0 || !small(points) || !small(road)) return;
        // The largest dx with dx² <= upTo.
        reach = static_cast<int64_t>(std::sqrt(static_cast<double>(upTo)));
        while (reach * reach > upTo) --reach;
        while ((reach + 1) * (reach + 1) <= upTo) ++reach;
        // Grouped by x: the points of column minX + i are byX[start[i]] up to byX[start[i + 1]].
        const auto [lo, hi] = std::minmax_element(road.begin(), road.end(),
                                                  [](BattleGrid a, BattleGrid b) { return a.x < b.x; });
        minX = lo->x;
        const size_t columns = static_cast<size_t>(hi->x - minX) + 1;
        start.assign(columns + 1, 0);
        for (BattleGrid q : road) ++start[static_cast<size_t>(q.x - minX) + 1];
        for (size_t i = 1; i <= columns; ++i) start[i] += start[i - 1];
        byX.resize(road.size());
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (BattleGrid q : road) byX[next[static_cast<size_t>(q.x - minX)]++] = q;
        windowed = true;
    }

    int32_t Count(BattleGrid p) const {
        int32_t n = 0;
        if (!windowed) {
            for (BattleGrid q : road) n += In(BattleGrid::SqrDistance(p, q));
            return n;
        }
        const int64_t columns = static_cast<int64_t>(start.size()) - 1;
        const int64_t from = std::max<int64_t>(p.x - reach - minX, 0);
        const int64_t to = std::min<int64_t>(p.x + reach - minX, columns - 1);
        if (from > to) return 0;
        const size_t end = start[static_cast<size_t>(to) + 1];
        for (size_t i = start[static_cast<size_t>(from)]; i < end; ++i) n += In(BattleGrid::SqrDistance(p, byX[i]));
        return n;
    }

private:
    static constexpr int32_t kNoWrap = 16383;  // 2 * 32766² stays below 2^31

    // A squared distance that wrapped negative has the root 0.
    bool In(int32_t sqr) const { return sqr < 0 ? wrappedIn : (sqr <= upTo && sqr > above); }

    const std::vector<BattleGrid>& road;
    int64_t upTo;
    int64_t above;
    bool wrappedIn;
    bool windowed = false;
    int64_t reach = 0;
    int32_t minX = 0;
    std::vector<size_t> start;
    std::vector<BattleGrid> byX;
};

void RemoveFirst(std::vector<BattleGrid>& list, BattleGrid cell) {
    auto it = std::find(list.begin(), list.end(), cell);
    if (it != list.end()) list.erase(it);
}

// Column n (1 to 81) of an AI value row, by the schema's member walk.
template <class Row>
const std::array<int32_t Row::*, 82>& Columns() {
    static const std::array<int32_t Row::*, 82> columns = [] {
        std::array<int32_t Row::*, 82> c{};
        table::Fields<Row>::Walk([&](const table::FieldInfo& f, auto member) {
            if constexpr (std::is_same_v<decltype(member), int32_t Row::*>) {
                if (f.IsColumn() && f.index >= 1 && f.index <= 81) c[static_cast<size_t>(f.index)] = member;
            }
        });
        return c;
    }();
    return columns;
}

template <class Row>
int32_t Column(const Row* row, int32_t n) {
    if (!row || n < 1 || n > 81) return 0;
    int32_t Row::*member = Columns<Row>()[static_cast<size_t>(n)];
    return member ? row->*member : 0;
}

int32_t WaveCount(int32_t copyWaveCount) {
    // A set-up without copies would divide by zero; it plays as one copy.
    return copyWaveCount == 0 ? 1 : copyWaveCount;
}

// The circle search's point maps can hold hundreds of thousands of points of one square, and the
// grid's own hash (x + y) gives a square's points only twice its side in distinct values: mixing
// both coordinates keeps insertion linear. A map's hash never decides its (insertion) order.
struct SearchPointHash {
    size_t operator()(BattleGrid g) const noexcept {
        uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(g.x)) << 32) | static_cast<uint32_t>(g.y);
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        v *= 0xc4ceb9fe1a85ec53ULL;
        v ^= v >> 33;
        return static_cast<size_t>(v);
    }
};

std::string FloatText(float v) {
    std::string s = base::Format("{0}", v);
    return s;
}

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

int32_t DefenseAI::HeroMovePoint() const { return battle.Hero && battle.Hero->Prop ? battle.Hero->Prop->MovePoint() : 0; }

bool DefenseAI::IsReplaceHeroMap() const {
    ::Map* map = LogicalMap();
    return map && map->mapInfo && map->mapInfo->IsReplaceHero(Config());
}

void DefenseAI::Record(InputType type, const std::vector<int32_t>& args) {
    if (battle.BattleInfo && battle.BattleInfo->BattleRecord) battle.BattleInfo->BattleRecord->Record(type, args);
}

// ---- set-up and the planning tick ------------------------------------------------------------------

void DefenseAI::Init() {
    BattleInfo& info = *battle.BattleInfo;
    random = SRandom(static_cast<uint32_t>(info.RandomSeed));
    ::Map* map = LogicalMap();
    const MapInfo* mapInfo = map ? map->mapInfo.get() : nullptr;

    AlreadyWalkedPath.clear();
    if (mapInfo && mapInfo->PathList) AlreadyWalkedPath = *mapInfo->PathList;
    if (!AlreadyWalkedPath.empty()) StartGrid = AlreadyWalkedPath.back();
    OnlyWalk = IsReplaceHeroMap();

    const table::HeroDefine* setupHero = Config().GetHeroByid(info.hero.ID);
    const table::HeroDefine* ownHero =
        battle.Hero && battle.Hero->Prop ? battle.Hero->Prop->HeroDefine : nullptr;
    const int32_t m = setupHero ? setupHero->MovePoint : 0;
    const int32_t r = ownHero ? ownHero->MovePointRecover : 0;
    const int32_t e = mapInfo ? static_cast<int32_t>(mapInfo->MapEnemyInfos->EnemyInfoList.size()) : 0;
    Step = (m + r * (e / WaveCount(info.copyWaveCount))) / 10;

    if (info.IsTest && map && mapInfo && mapInfo->IsPlaceDoor(Config())) {
        std::vector<BattleGrid> doors = map->GetAllPlaceDoorPos();
        const int32_t i = random.Next(static_cast<int32_t>(doors.size()));
        if (!doors.empty()) Record(InputType::PlaceDoor, {doors[static_cast<size_t>(i)].x, doors[static_cast<size_t>(i)].y});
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
    StartAI = OnlyWalk;
    AppointFarTowerNumber = 4;
    LimitBuildTowerCount = battle.BattleProperty ? battle.BattleProperty->TowerCountLimit : LimitBuildTowerCount;
}

void DefenseAI::Update() {
    if (!StartAI || battle.BattleInfo->IsAutoPlay()) return;
    FrameDelay -= 1;
    if (FrameDelay > 0) return;
    if (FrameDelay == 0) RestartAI();
    if (HasPendingRestart && HeroState() == static_cast<int32_t>(HeroState::Stand)) {
        HasPendingRestart = false;
        RestartAI();
    }
    FrameCountdown -= 1;
    HeroMoveDelay -= 1;
    FirstClickStartDelay -= 1;

    const bool walked = HeroWalkAIUpdate();
    if (!walked && !OnlyWalk) {
        // The battle input (a later screen) answers its state; without one the test passes.
        if (HeroState() != static_cast<int32_t>(HeroState::HeroRun)) TowerAIUpdate();
        HeroSkillAttackAI();
        if (FirstClickStartDelay <= 39 && !isFirstClickStart && !battle.BattleInfo->IsPvp()) {
            Record(InputType::SpawnWave, {});
            isFirstClickStart = true;
        }
        if (battle.Monsters.size() < 1 && isFirstClickStart && FirstClickStartDelay <= 29 && isRingAppear) {
            Record(InputType::SpawnWave, {});
            isRingAppear = false;
        }
    }
    if (battle.BattleInfo->IsPvp() && !StopPropAi && FrameCountdown % 15 == 0) PropAIUpdate();
}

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
    if (it != EnemypercentInfo.EnemyPowerPercentDic.end()) PropStartUsePercent += it->second;
    if (!battle.BattleInfo->IsPvp()) return;
    if (PropController* bar = ItemBar())
        for (const auto& item : bar->PropItemList)
            if (item && item->IsCDReady() && item->PropDefine &&
                PropStartUsePercent >= static_cast<float>(item->PropDefine->AINeedEnemyK) / 100.0f)
                PropStartUseSymbol = true;
}

void DefenseAI::OnDespawnTower(Tower* tower) {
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

// ---- roads and walking -------------------------------------------------------------------------------

void DefenseAI::ReCreatRoad() {
    AlreadyWalkedPath.clear();
    const std::vector<BattleGrid>& path = battle.Map->Path();
    const int32_t end = battle.Map->ValidEndIndex();
    for (int32_t i = 0; i <= end && i < static_cast<int32_t>(path.size()); ++i)
        AlreadyWalkedPath.push_back(path[static_cast<size_t>(i)]);
    if (!AlreadyWalkedPath.empty()) StartGrid = AlreadyWalkedPath.back();
    const int32_t p = HeroMovePoint();
    const int32_t g = battle.Hero ? battle.Hero->GetMPRecover() : 0;
    const int32_t t = battle.SpawnManager->TotalWave();
    const int32_t w = battle.SpawnManager->CurWave();
    Step = (p + g * ((t - w) / WaveCount(battle.BattleInfo->copyWaveCount))) / 10;
    CreatRandomRoad();
}

void DefenseAI::CreatRandomRoad() {
    WalkPath.clear();
    WalkPath.push_back(StartGrid);
    ::Map* map = LogicalMap();
    ArrayMap.clear();
    int32_t walkable = 0;
    if (map && map->mapInfo) {
        const MapInfo& info = *map->mapInfo;
        for (int32_t x = info.MapLeft; x < info.MapRight; ++x)
            for (int32_t y = info.MapDown; y < info.MapUp; ++y) ArrayMap[BattleGrid(x, y)] = 0;
        for (const auto& [cell, grid] : info.PosMgifDic) {
            if (grid && grid->CanWalk) {
                ++walkable;
            } else {
                auto it = ArrayMap.find(cell);
                if (it != ArrayMap.end()) it.value() = 1;
            }
        }
    }
    auto take = [this](BattleGrid c) {
        auto it = ArrayMap.find(c);
        if (it != ArrayMap.end()) it.value() = 1;
    };
    for (BattleGrid c : AlreadyWalkedPath) take(c);
    for (BattleGrid c : NetualTowerList) take(c);
    if (const BuildManager* builder = Builder())
        for (Tower* tower : builder->towers()) {
            if (!tower || !tower->Prop) continue;
            const FixVector3 pos = tower->Prop->Pos();
            // A tower off the whole cells takes no cell.
            if (pos.x.RawValue() % 4096 == 0 && pos.z.RawValue() % 4096 == 0)
                take(BattleGrid(static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.z)));
        }
    const int32_t free = walkable - static_cast<int32_t>(AlreadyWalkedPath.size());
    if (Step > static_cast<int32_t>(static_cast<float>(free) / 3.0f)) {
        BattleLog::Log("AI：步数过大");
        Step = static_cast<int32_t>(static_cast<float>(free) * 0.25f);
    }
    int32_t r = CreatNextRoadPoint(StartGrid.x, StartGrid.y);
    int32_t passes = 0;
    while (r != 4) {
        if (r == 1) {
            r = CreatNextRoadPoint(StartGrid.x, StartGrid.y);
        } else if (r == 2) {
            r = CreatNextRoadPoint(WalkPath.back().x, WalkPath.back().y);
        } else if (r == 3) {
            r = CreatNextRoadPoint(battleGrid.x, battleGrid.y);
            OneStep = false;
        }
        if (++passes > 1000)
            BattleLog::LogError("endloop creatNextRoadPoint > 1000 " + std::to_string(battle.BattleInfo->Mode));
    }
}

int32_t DefenseAI::CreatNextRoadPoint(int32_t x, int32_t y) {
    random.Range(0, 100);  // decides nothing; keeps the draw sequence
    int32_t mapX = 0, mapY = 0;
    if (::Map* map = LogicalMap(); map && map->mapInfo) {
        mapX = map->mapInfo->MapX;
        mapY = map->mapInfo->MapY;
    }
    auto freeCell = [this](int32_t cx, int32_t cy) {
        auto it = ArrayMap.find(BattleGrid(cx, cy));
        return it != ArrayMap.end() && it->second == 0;
    };
    std::string dirs;
    if (x - 2 >= 1 && freeCell(x - 2, y) && freeCell(x - 1, y)) dirs += 'W';
    if (y - 2 >= 1 && freeCell(x, y - 2) && freeCell(x, y - 1)) dirs += 'S';
    if (x + 2 < mapX - 1 && freeCell(x + 2, y) && freeCell(x + 1, y)) dirs += 'E';
    if (y + 2 < mapY - 1 && freeCell(x, y + 2) && freeCell(x, y + 1)) dirs += 'N';
    if (dirs.empty()) {
        if (x - 1 >= 0 && freeCell(x - 1, y)) dirs += 'W';
        if (y - 1 >= 0 && freeCell(x, y - 1)) dirs += 'S';
        if (x + 1 < mapX && freeCell(x + 1, y)) dirs += 'E';
        if (y + 1 < mapY && freeCell(x, y + 1)) dirs += 'N';
        OneStep = true;
    }
    if (dirs.empty()) {
        RemoveFirst(WalkPath, BattleGrid(x, y));
        if (!WalkPath.empty()) {
            WalkPath.pop_back();
            return WalkPath.size() > 1 ? 2 : 1;
        }
        CountPlyer += 1;
        if (CountPlyer >= 2) Step -= 1;
        if (Step >= 1) CreatRandomRoad();
        return 4;
    }
    const int32_t index = random.Range(0, static_cast<int32_t>(dirs.size()));
    const char d = dirs[static_cast<size_t>(index)];
    const int32_t dx = d == 'W' ? -1 : d == 'E' ? 1 : 0;
    const int32_t dy = d == 'S' ? -1 : d == 'N' ? 1 : 0;
    BattleGrid next;
    if (OneStep) {
        next = BattleGrid(x + dx, y + dy);
    } else {
        ArrayMap[BattleGrid(x + dx, y + dy)] = 1;
        next = BattleGrid(x + 2 * dx, y + 2 * dy);
    }
    ArrayMap[next] = 1;
    WalkPath.push_back(next);
    if (WalkPath.size() >= 2 && !OneStep) {
        const BattleGrid a = WalkPath[WalkPath.size() - 1];
        const BattleGrid b = WalkPath[WalkPath.size() - 2];
        const BattleGrid mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        ArrayMap[mid] = 1;
        WalkPath.insert(WalkPath.end() - 1, mid);
    }
    if (static_cast<int32_t>(WalkPath.size()) < Step) {
        battleGrid = next;
        return 3;
    }
    if (!WalkPath.empty() && !AlreadyWalkedPath.empty() && Contains(WalkPath, AlreadyWalkedPath.back()))
        WalkPath.erase(WalkPath.begin());
    BattleLog::Log("AI：最终走的步数为" + std::to_string(Step));
    for (size_t i = 0; i + 1 < WalkPath.size(); ++i) {
        const BattleGrid a = WalkPath[i];
        const BattleGrid b = WalkPath[i + 1];
        if (BattleGrid::Distance(a, b) > Fix64(1)) {
            BattleLog::Log(std::to_string(a.x) + "**" + std::to_string(a.y));
            BattleLog::Log(std::to_string(b.x) + "**" + std::to_string(b.y));
        }
    }
    return 4;
}

bool DefenseAI::HeroWalkAIUpdate() {
    if (GetCanWalkStep() > 0 && HeroState() == static_cast<int32_t>(HeroState::Stand)) return HeroWalk(GetCanWalkStep());
    return false;
}

int32_t DefenseAI::GetCanWalkStep() {
    if (WalkPath.empty()) return 0;
    if (AiStartToSaveMP) {
        if (HeroMovePoint() >= 6) CheckHeroMP();
        return 0;
    }
    ::Map* map = LogicalMap();
    const MapGridInfo* grid = map ? map->GetGridInfo(WalkPath.front()) : nullptr;
    const int32_t c = grid && grid->BrushDefine ? grid->BrushDefine->MovePoint : 0;
    const int32_t mp = HeroMovePoint();
    if (mp < c) return 0;
    if (c == 0) {
        BattleLog::LogError(base::Format("mode:{0}  x:{1}  y:{2}", battle.BattleInfo->Mode, WalkPath.front().x,
                                         WalkPath.front().y));
        return 0;
    }
    return mp / c;
}

bool DefenseAI::HeroWalk(int32_t step) {
    if (WalkPath.empty()) return false;
    const size_t n = std::min(static_cast<size_t>(std::max(step, 0)), WalkPath.size());
    std::vector<int32_t> args;
    ::Map* map = LogicalMap();
    for (size_t i = 0; i < n; ++i) {
        const BattleGrid c = WalkPath[i];
        args.push_back(c.x);
        args.push_back(c.y);
        // A cell without a grid record cannot be walked.
        const MapGridInfo* grid = map ? map->GetGridInfo(c) : nullptr;
        if (!grid || !grid->CanWalk) {
            WalkPath.clear();
            return false;
        }
    }
    if (WalkPath.size() > 1) {
        bool failed = false;
        const size_t k = WalkPath.size();
        for (size_t i = 0; i + 2 < k; ++i) {
            const BattleGrid a = WalkPath[i];
            const BattleGrid b = WalkPath[i + 1];
            if (BattleGrid::Distance(a, b) > Fix64::FromRaw(4505)) {
                BattleLog::Log(std::to_string(a.x) + "**" + std::to_string(a.y) + "***" + std::to_string(b.x) + "**" +
                               std::to_string(b.y));
                failed = true;
            }
        }
        if (failed) return false;
    }
    Record(InputType::MoveHero, args);
    return true;
}

void DefenseAI::DoHeroWalk(const std::vector<BattleGrid>& movePath) {
    if (movePath.empty()) return;
    AlreadyWalkedPath.insert(AlreadyWalkedPath.end(), movePath.begin(), movePath.end());
    std::erase_if(WalkPath, [&](BattleGrid c) { return Contains(movePath, c); });
}

// ---- next-wave analysis ----------------------------------------------------------------------------

DefenseAI::EnemyPercentInfo& DefenseAI::UpdateNextWaveEnemyPercent(int32_t w) {
    EnemyPercentInfo& e = EnemypercentInfo;
    // The four style shares need the style switches, which nothing sets: they stay 0.
    e.NearEnemyPercent = 0.0f;
    e.FarEnemyPercent = 0.0f;
    e.MagicEnemyPercent = 0.0f;
    GroundDic.clear();
    AirDic.clear();
    HighMagicDefenseDic.clear();
    AoeDic.clear();
    if (!e.EnemyPowerDic.empty()) {
        e.EnemyPowerDic.clear();
        e.EnemyNumberPercentDic.clear();
        e.MonsterIdList.clear();
        e.EnemyPowerPercentDic.clear();
        e.EnemyNumberDic.clear();
    }
    ::Map* map = LogicalMap();
    if (!map || !map->mapInfo) return e;
    const std::vector<SheetInfo>& sheets = map->mapInfo->MapEnemyInfos->EnemyInfoList;

    // One wave's types: power and monster ids per type, in order of first appearance.
    auto tally = [&](int32_t waveId, base::OrderedMap<int32_t, int32_t>& power, base::OrderedMap<int32_t, int32_t>& ids,
                     std::vector<int32_t>* types, int32_t& n, int32_t& p) {
        n = 0;
        p = 0;
        for (const SheetInfo& sheet : sheets) {
            if (sheet.WaveId != waveId) continue;
            for (int32_t id : sheet.MonsterID) {
                const table::MonsterDefine* row = Config().GetMonsterByid(id);
                if (!row) {
                    // A wave sheet naming a monster without a row leaves it out of the analysis.
                    BattleLog::LogError("AI: no monster row " + std::to_string(id) + " in wave " + std::to_string(waveId));
                    continue;
                }
                const int32_t t = row->TypeID;
                const int32_t pw = row->CombatPower * row->Count;
                auto it = power.find(t);
                if (it != power.end()) {
                    it.value() += pw;
                    ids[t] += 1;
                } else {
                    power[t] = pw;
                    if (types) types->push_back(t);
                    ids[t] = 1;
                }
                p += pw;
            }
            n += static_cast<int32_t>(sheet.MonsterID.size());
        }
    };

    int32_t n = 0, p = 0;
    tally(w + 1, e.EnemyPowerDic, e.EnemyNumberDic, &e.MonsterIdList, n, p);
    for (const auto& [t, power] : e.EnemyPowerDic) {
        if (e.EnemyNumberPercentDic.count(t)) continue;
        e.EnemyNumberPercentDic[t] = static_cast<float>(e.EnemyNumberDic[t]) / static_cast<float>(n);
        e.EnemyPowerPercentDic[t] = static_cast<float>(power) / static_cast<float>(p);
    }
    base::OrderedMap<int32_t, int32_t> s, u;
    int32_t n2 = 0, p2 = 0;
    tally(w + 2, s, u, nullptr, n2, p2);
    for (const auto& [t, power] : s) {
        const float count = static_cast<float>(u[t]) / static_cast<float>(n2);
        const float share = static_cast<float>(power) / static_cast<float>(p2);
        auto it = e.EnemyNumberPercentDic.find(t);
        if (it != e.EnemyNumberPercentDic.end()) {
            if (it->second < count) it.value() = count;
            auto pt = e.EnemyPowerPercentDic.find(t);
            if (pt != e.EnemyPowerPercentDic.end() && pt->second < share) pt.value() = share;
        } else {
            e.EnemyNumberPercentDic[t] = count;
            e.EnemyPowerPercentDic[t] = share;
        }
    }
    return e;
}

// ---- tower choice and upgrades ------------------------------------------------------------------------

void DefenseAI::TowerAIUpdate() {
    BattleInfo& info = *battle.BattleInfo;
    if (info.towerList.empty()) return;
    TowerAIFrame -= 1;
    const BuildManager* builder = Builder();
    const int32_t built = builder ? builder->GetTowerCount() : 0;
    auto done = [this] {
        TowerAIFrame = 1;
        AiStartToSaveGold = false;
        AINextAction = NextAction::None;
        ReadyToBuildTowerID = 0;
    };
    auto cost = [this](int32_t rowID) {
        const table::TowerDefine* row = Config().GetTowerByid(rowID);
        return row ? battle.BattleProperty->GetBuildCost(*row) : Fix64::Zero;
    };
    if (!battle.Towers.empty() && AINextAction == NextAction::None && TowerAIFrame <= 0) {
        const int32_t a = random.Range(0, 100);
        float x = static_cast<float>(battle.SpawnManager->CurWave()) >
                          static_cast<float>(battle.SpawnManager->TotalWave()) * 0.5f
                      ? 88.0f
                      : 70.0f;
        if (built >= LimitBuildTowerCount) x = 100.0f;
        if (static_cast<float>(a) < x) {
            if (Tower* t = TowerUpgrade(x >= 100.0f)) {
                AINextAction = NextAction::Upgrade;
                const Fix64 c = cost(t->Prop->TowerDefine->UpgradeTo);
                if (battle.Gold() > c) {
                    Record(InputType::UpgradeTower, {t->Prop->TowerID});
                    done();
                    return;
                }
                AiStartToSaveGold = true;
                AiSaveGoldNum = c;
                ReadyToBuildTowerID = t->Prop->TowerID;
            }
        }
    }
    if (AINextAction == NextAction::None && TowerAIFrame <= 0 && built < LimitBuildTowerCount) {
        AINextAction = NextAction::BuildTower;
        if (ReadyToBuildTowerID == 0) {
            ReadyToBuildTowerID = GetSuitTowerID();
            if (ReadyToBuildTowerID == 0) return;
        }
        const Fix64 c = cost(ReadyToBuildTowerID);
        if (battle.Gold() > c) {
            TowerSetAI(ReadyToBuildTowerID);
            done();
            return;
        }
        AiStartToSaveGold = true;
        AiSaveGoldNum = c;
    }
    if (battle.BattleInfo->BattleType == table::BattleType::Pvp && AINextAction == NextAction::None &&
        TowerAIFrame <= 0)
        if (PropController* bar = ItemBar()) {
            const table::ArenaDefine* grade = BattleFunc::GetGrade(Config(), battle.BattleInfo->Playerinfo.medal);
            const int32_t entries = grade ? static_cast<int32_t>(grade->CostCD.size()) : 0;
            if (battle.Gold() > bar->BuyCdCost() && bar->TotalBuyCount < entries) Record(InputType::BuyTimeCount, {});
        }
    if ((AINextAction == NextAction::BuildTower || AINextAction == NextAction::Upgrade) &&
        battle.Gold() >= AiSaveGoldNum && AiStartToSaveGold) {
        if (AINextAction == NextAction::BuildTower)
            TowerSetAI(ReadyToBuildTowerID);
        else
            Record(InputType::UpgradeTower, {ReadyToBuildTowerID});
        AiStartToSaveGold = false;
        TowerAIFrame = 1;
        AINextAction = NextAction::None;
        ReadyToBuildTowerID = 0;
    }
}

int32_t DefenseAI::GetSuitTowerID() {
    const std::vector<BattleInfo::Tower>& list = battle.BattleInfo->towerList;
    const int32_t size = static_cast<int32_t>(list.size());
    auto randomPick = [&] {
        const int32_t id = list[static_cast<size_t>(random.Range(0, size))].ID;
        BattleLog::Log("****id:" + std::to_string(id));
        return CheckTowerNumMax(id);
    };
    if (Switches.ISAIRandomCreat) return list[static_cast<size_t>(random.Range(0, size))].ID;
    const int32_t c = random.Range(0, 100);
    const bool early = static_cast<float>(battle.SpawnManager->CurWave()) <
                       static_cast<float>(battle.SpawnManager->TotalWave()) * 0.2f;
    bool scoring = false;
    if (early) {
        if (c < 85) return randomPick();
        scoring = true;
    } else {
        if (c <= 29) return randomPick();
        if (c <= 49) {
            // The style band: its draws are compared with the style shares, which stay 0.
            random.Range(0, 100);
            if (!battle.Towers.empty()) random.Range(0, 100);
        } else {
            scoring = true;
        }
    }
    int32_t proposal = 0;
    EnemyPercentInfo& e = EnemypercentInfo;
    // After the last wave, or with a type the AI table lacks, there is nothing to score against:
    // the choice falls to the random pick.
    bool canScore = scoring && !e.MonsterIdList.empty();
    if (canScore)
        for (int32_t t : e.MonsterIdList)
            if (!Config().GetAIMainByMonsterid(t)) canScore = false;
    if (canScore) {
        for (Unit* u : battle.Towers) {
            auto* tower = static_cast<Tower*>(u);
            if (tower->Prop && tower->Prop->TowerDefine) e.TowerNumberDic[tower->Prop->TowerDefine->TowerType] += 1;
        }
        for (const BattleInfo::Tower& st : list) {
            const table::TowerDefine* row = Config().GetTowerByid(st.ID);
            if (!row) continue;
            auto it = e.TowerNumberDic.find(row->TowerType);
            if (it != e.TowerNumberDic.end())
                e.TowerPercentDic[row->TowerType] =
                    static_cast<float>(it->second) / static_cast<float>(battle.Towers.size());
        }
        e.EnemyTowerPowerDic.clear();
        float total = 0.0f;
        for (int32_t t : e.MonsterIdList) {
            const int32_t col = Config().GetAIMainByMonsterid(t)->Column;
            float s = 0.0f;
            for (Unit* u : battle.Towers) {
                auto* tower = static_cast<Tower*>(u);
                const table::TowerDefine* row = tower->Prop ? tower->Prop->TowerDefine : nullptr;
                if (!row || row->TowerStyle == table::TowerStyle{}) continue;
                s += GetValueByColumn(col, row->TowerType, e.EnemyNumberDic[t], e.EnemyNumberPercentDic[t], row->id);
            }
            e.EnemyTowerPowerDic[t] = s;
            total += s;
        }
        if (total > 0.0f)
            for (auto it = e.EnemyTowerPowerDic.begin(); it != e.EnemyTowerPowerDic.end(); ++it) it.value() /= total;
        int32_t k = e.MonsterIdList.front();
        bool first = true;
        float least = 0.0f;
        for (int32_t t : e.MonsterIdList) {
            const float d = e.EnemyTowerPowerDic[t] - e.EnemyPowerPercentDic[t];
            if (first || d < least) {
                least = d;
                k = t;
                first = false;
            }
        }
        const int32_t col = Config().GetAIMainByMonsterid(k)->Column;
        float best = 0.0f;
        for (const BattleInfo::Tower& st : list) {
            const table::TowerDefine* row = Config().GetTowerByid(st.ID);
            float v = 0.0f;
            if (row && row->TowerStyle != table::TowerStyle{})
                v = GetValueByColumn(col, row->TowerType, e.EnemyNumberDic[k], e.EnemyNumberPercentDic[k], st.ID);
            if (v >= best) {
                best = v;
                proposal = st.ID;
            }
        }
        if (CurrentWaveNumber >= 5 && random.Range(0, 100) >= 50) proposal = 0;
    }
    const bool banded = scoring || !early;  // the scoring and style bands
    int32_t id = 0;
    if (banded && Switches.AppointTowerID != 0)
        id = Switches.AppointTowerID;
    else if (proposal != 0)
        id = proposal;
    else
        return randomPick();
    return CheckTowerNumMax(id);
}

float DefenseAI::GetValueByColumn(int32_t column, int32_t towerType, int32_t n, float share, int32_t towerRowID) {
    const table::AITowerAttackDefine* a = Config().GetAITowerAttackByTowerID(towerType);
    const table::AITowerSkillDefine* s = Config().GetAITowerSkillByTowerID(towerType);
    const table::AITowerDefine* r = Config().GetAITowerByTowerID(towerType);
    // A tower type without its AI rows scores 0.
    if (!r) return 0.0f;
    float v = 0.0f;
    if (column >= 1 && column <= 76) {
        const int32_t sum = static_cast<int32_t>(
            static_cast<uint32_t>(std::min(r->AttackNum, n)) * static_cast<uint32_t>(Column(a, column)) +
            static_cast<uint32_t>(std::min(r->SkillNum, n)) * static_cast<uint32_t>(Column(s, column)));
        v = static_cast<float>(sum) * share;
    }
    if (const table::TowerDefine* row = Config().GetTowerByid(towerRowID)) {
        const int32_t level = row->Level;
        // A level outside the rank list scores 0.
        if (level < 1 || level > static_cast<int32_t>(r->RankPower.size())) return 0.0f;
        v *= static_cast<float>(r->RankPower[static_cast<size_t>(level - 1)]);
    }
    return v;
}

int32_t DefenseAI::CheckTowerNumMax(int32_t id) {
    const table::TowerDefine* row = Config().GetTowerByid(id);
    const BuildManager* builder = Builder();
    count = row && builder ? builder->GetSameTypeTowerCount(row->TowerType) : 0;
    maxPalace = row ? battle.BattleProperty->GetMaxPlaceCount(row->TowerType) : 0;
    return count < maxPalace ? id : 0;
}

Tower* DefenseAI::TowerUpgrade(bool isForceBuild) {
    std::vector<Tower*> candidates;
    for (Unit* u : battle.Towers) {
        auto* t = static_cast<Tower*>(u);
        if (t->IsDead || !t->Prop || !t->Prop->TowerDefine) continue;
        if (t->Prop->TowerDefine->UpgradeTo == -1 || !t->IsStartWork() || !t->Prop->CanUpgrade) continue;
        candidates.push_back(t);
    }
    Tower* result = nullptr;
    if (!candidates.empty() && !LargestNumP.empty()) {
        for (Tower* t : candidates)
            for (BattleGrid p : LargestNumP) {
                const FixVector3 pos = t->Prop->Pos();
                if (pos.x * Fix64(100) == Fix64(p.x) && pos.z * Fix64(100) == Fix64(p.y)) result = t;
            }
    }
    const int32_t size = static_cast<int32_t>(candidates.size());
    if (!candidates.empty() && LargestNumP.empty()) result = candidates[static_cast<size_t>(random.Range(0, size))];
    if (isForceBuild && !candidates.empty()) result = candidates[static_cast<size_t>(random.Range(0, size))];
    return result;
}

// ---- placement ---------------------------------------------------------------------------------------------

void DefenseAI::SetRanges(const table::ActiveSkillDefine* attack) {
    range1 = Fix64::Zero;
    range2 = Fix64::Zero;
    if (!attack) return;
    const table::TargetArgs& t = attack->TargetArgs;
    if (t.RangeType == table::TargetRangeType{1}) {
        range1 = Fix64(t.GetR1ByLevel(1)) * 0.5f;
    } else if (t.RangeType == table::TargetRangeType{3}) {
        range1 = Fix64(t.GetR1ByLevel(1)) * 0.5f;
        range2 = Fix64(t.GetR2ByLevel(1)) * 0.5f;
    }
}

void DefenseAI::Check4DirAddPos(int32_t id, BattleGrid cell, std::vector<BattleGrid>& list, int32_t attackRange,
                                int32_t d) {
    const table::TowerDefine* row = Config().GetTowerByid(id);
    const BuildManager* builder = Builder();
    ::Map* map = LogicalMap();
    if (!row || !builder || !map || !map->mapInfo) return;
    const table::GridsDefine& grid = builder->TowerFootprint(row->GridID);
    const int32_t mapX = map->mapInfo->MapX, mapY = map->mapInfo->MapY;
    const BattleGrid around[4] = {{cell.x - d, cell.y}, {cell.x, cell.y - d}, {cell.x + d, cell.y}, {cell.x, cell.y + d}};
    const bool inside[4] = {cell.x - d >= 0, cell.y - d >= 0, cell.x + d <= mapX, cell.y + d <= mapY};
    for (int i = 0; i < 4; ++i) {
        if (!inside[i]) continue;
        const BattleGrid c = around[i];
        if (!builder->CheckBuildPoint(grid, c.x, c.y, row->CanSetWalk)) continue;
        if (Contains(WalkPath, c) || Contains(AlreadyWalkedPath, c)) continue;
        if (!(d * 100 < attackRange)) continue;
        if (!CheckGridNumLeague(grid.Grid, c)) continue;
        list.push_back(c);
    }
}

bool DefenseAI::CheckGridNumLeague(const std::vector<int32_t>& grid, BattleGrid c) const {
    if (grid.size() <= 2) return true;
    for (size_t i = 2; i + 1 < grid.size(); i += 2) {
        const BattleGrid g(c.x + grid[i], c.y + grid[i + 1]);
        if (Contains(WalkPath, g) || Contains(AlreadyWalkedPath, g)) return false;
    }
    return true;
}

std::vector<BattleGrid> DefenseAI::GetAllPosPoint(std::vector<BattleGrid>& cells) {
    std::vector<BattleGrid> points;
    for (BattleGrid c : cells) {
        const int32_t x = 100 * c.x, y = 100 * c.y;
        LT = {x - 50, y + 50};
        RT = {x + 50, y + 50};
        RB = {x + 50, y - 50};
        LB = {x - 50, y - 50};
        LTM = {x - 25, y + 25};
        RTM = {x + 25, y + 25};
        RBM = {x + 25, y - 25};
        LBM = {x - 25, y - 25};
        L = {x - 50, y};
        R = {x + 50, y};
        U = {x, y + 50};
        D = {x, y - 50};
        points.insert(points.end(), {BattleGrid(x, y), LT, RT, RB, LB, LTM, RTM, RBM, LBM, L, R, U, D});
    }
    cells.clear();
    return points;
}

BattleGrid DefenseAI::SelectTowerPoint(const std::vector<BattleGrid>& points, const std::vector<BattleGrid>& road,
                                       Fix64 r1, Fix64 r2, int32_t) {
    return SelectHeroPoint(points, road, r1, r2);
}

BattleGrid DefenseAI::SelectHeroPoint(const std::vector<BattleGrid>& points, const std::vector<BattleGrid>& road,
                                      Fix64 r1, Fix64 r2) {
    LargestNumP.clear();
    std::vector<int32_t> counts;
    counts.reserve(points.size());
    int32_t m = 0;
    // The road points q with Distance(p, q) <= r1 && Distance(p, q) > r2, without a root per pair.
    const RoadBand band(points, road, r1, r2);
    for (BattleGrid p : points) {
        const int32_t n = band.Count(p);
        counts.push_back(n);
        if (n > m) m = n;
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (counts[i] == m) LargestNumP.push_back(points[i]);
    if (LargestNumP.size() > 1)
        return LargestNumP[static_cast<size_t>(random.Range(0, static_cast<int32_t>(LargestNumP.size())))];
    if (LargestNumP.size() == 1) return LargestNumP.front();
    BattleLog::Log("AI：没有能放的点了");
    return NoPos;
}

void DefenseAI::CollectRoadSide(int32_t id, std::vector<BattleGrid>& list, Fix64 r1, Fix64 r2) {
    const int32_t n = static_cast<int32_t>(AlreadyWalkedPath.size());
    if (r2 == Fix64::Zero)
        for (int32_t i = 1; i <= n - 2; ++i)
            Check4DirAddPos(id, AlreadyWalkedPath[static_cast<size_t>(i)], list, static_cast<int32_t>(r1), 1);
    if (list.empty() || r2 > Fix64::Zero)
        for (int32_t i = 1; i <= n - 2; ++i)
            Check4DirAddPos(id, AlreadyWalkedPath[static_cast<size_t>(i)], list, static_cast<int32_t>(r1), 2);
}

void DefenseAI::UpgradeFallback() {
    Tower* t = TowerUpgrade(true);
    if (!t) return;
    AINextAction = NextAction::Upgrade;
    const table::TowerDefine* next = Config().GetTowerByid(t->Prop->TowerDefine->UpgradeTo);
    const Fix64 cost = next ? battle.BattleProperty->GetBuildCost(*next) : Fix64::Zero;
    if (battle.Gold() > cost) {
        Record(InputType::UpgradeTower, {t->Prop->TowerID});
        TowerAIFrame = random.Range(1, 3);
        AiStartToSaveGold = false;
        AINextAction = NextAction::None;
        ReadyToBuildTowerID = 0;
    } else {
        AiStartToSaveGold = true;
        AiSaveGoldNum = cost;
        ReadyToBuildTowerID = t->Prop->TowerID;
    }
}

void DefenseAI::TowerSetAI(int32_t id) {
    const table::TowerDefine* row = Config().GetTowerByid(id);
    if (!row) return;
    SetRanges(row->NormalAttack ? Config().GetActiveSkillByid(row->NormalAttack) : nullptr);
    const Fix64 r1 = range1, r2 = range2;
    std::vector<BattleGrid> candidates;
    if (!row->CanSetWalk) CollectRoadSide(id, candidates, r1, r2);
    if ((candidates.empty() && !row->CanSetWalk) || (row->CanSetWalk && IsRoadFullTower())) {
        UpgradeFallback();
        return;
    }
    BattleGrid p;
    if (row->CanSetWalk) {
        p = SelectRoadTowerPoint();
    } else {
        for (BattleGrid& c : candidates) c = c * 100;
        std::vector<BattleGrid> road = AlreadyWalkedPath;
        p = SelectTowerPoint(candidates, GetAllPosPoint(road), r1, r2, id);
    }
    if (p != NoPos) Record(InputType::BuildingTower, {id, p.x / 100, p.y / 100});
}

bool DefenseAI::IsRoadFullTower() const {
    std::vector<BattleGrid> cells = AlreadyWalkedPath;
    if (cells.empty()) return true;
    const BattleGrid first = AlreadyWalkedPath.front(), last = AlreadyWalkedPath.back();
    RemoveFirst(cells, first);
    RemoveFirst(cells, last);
    if (const BuildManager* builder = Builder())
        for (Tower* t : builder->towers())
            if (t && t->Prop && Contains(AlreadyWalkedPath, t->Prop->GridPos)) RemoveFirst(cells, t->Prop->GridPos);
    return cells.empty();
}

BattleGrid DefenseAI::SelectRoadTowerPoint() {
    std::vector<BattleGrid> cells = AlreadyWalkedPath;
    if (!cells.empty()) {
        const BattleGrid first = AlreadyWalkedPath.front(), last = AlreadyWalkedPath.back();
        RemoveFirst(cells, first);
        RemoveFirst(cells, last);
    }
    if (const BuildManager* builder = Builder())
        for (Tower* t : builder->towers())
            if (t && t->Prop && Contains(AlreadyWalkedPath, t->Prop->GridPos)) RemoveFirst(cells, t->Prop->GridPos);
    if (cells.empty()) return NoPos * 100;
    return cells[static_cast<size_t>(random.Range(0, static_cast<int32_t>(cells.size())))] * 100;
}

bool DefenseAI::HasEmptyHero() const { return alreadyBuildHero.size() < battle.BattleInfo->godTowers.size(); }

void DefenseAI::HeroSetAI() {
    if (battle.BattleInfo->godTowers.empty() || !HasEmptyHero() || AiStartToSaveMP) return;
    const size_t w = AlreadyWalkedPath.size();
    const int32_t a = random.Range(0, 100);
    if ((w <= 9 && a <= 14) || (w >= 10 && a <= 49)) {
        AiStartToSaveMP = true;
        ReadyToBuildHeroID = GetHeroId();
    }
}

int32_t DefenseAI::GetHeroId() {
    godIDs.clear();
    tempList.clear();
    const std::vector<BattleInfo::Hero>& gods = battle.BattleInfo->godTowers;
    if (gods.size() == 1) return gods.front().ID;
    for (const BattleInfo::Hero& g : gods) {
        godIDs.push_back(g.ID);
        if (std::find(alreadyBuildHero.begin(), alreadyBuildHero.end(), g.ID) == alreadyBuildHero.end())
            tempList.push_back(g.ID);
    }
    if (tempList.empty()) return 0;
    return tempList[static_cast<size_t>(random.Range(0, static_cast<int32_t>(tempList.size())))];
}

void DefenseAI::CheckHeroMP() {
    if (!AiStartToSaveMP) return;
    ReadyToBuildHeroID = GetHeroId();
    if (ReadyToBuildHeroID == 0) return;
    const table::GodTowerDefine* god = Config().GetGodTowerByid(ReadyToBuildHeroID);
    const int32_t godCost = god ? god->Cost : 0;
    if (alreadyBuildHero.size() >= battle.BattleInfo->godTowers.size() && HeroMovePoint() >= godCost) {
        AiStartToSaveMP = false;
        ReadyToBuildHeroID = 0;
    }
    const BuildManager* builder = Builder();
    if (builder && builder->HasGodTower(ReadyToBuildHeroID)) {
        AiStartToSaveMP = false;
        ReadyToBuildHeroID = 0;
        return;
    }
    if (ReadyToBuildHeroID == 0 || HeroMovePoint() < godCost) return;
    SetSuitHeroPos();
    AiStartToSaveMP = false;
    ReadyToBuildHeroID = 0;
}

void DefenseAI::SetSuitHeroPos() {
    selectPos.clear();
    pathPos.clear();
    range1 = range2 = Fix64::Zero;
    const table::HeroDefine* hero = Config().GetHeroByid(ReadyToBuildHeroID);
    SetRanges(hero && hero->NormalAttack ? Config().GetActiveSkillByid(hero->NormalAttack) : nullptr);
    // Placed with the footprint and road flag of the plain tower row.
    constexpr int32_t kFootprintRow = 40101;
    CollectRoadSide(kFootprintRow, selectPos, range1, range2);
    if (!selectPos.empty()) {
        pathPos = AlreadyWalkedPath;
        for (BattleGrid& c : selectPos) c = c * 100;
        pathPos = GetAllPosPoint(pathPos);
        const BattleGrid p = SelectHeroPoint(selectPos, pathPos, range1, range2);
        if (p != NoPos) Record(InputType::BuildingGodTower, {ReadyToBuildHeroID, p.x / 100, p.y / 100});
    } else {
        UpgradeFallback();
    }
}

// ---- hero skills ----------------------------------------------------------------------------------------

int32_t DefenseAI::E(Fix64 v) { return static_cast<int32_t>((v / Fix64(100.0f)) * Fix64(4096)); }

int32_t DefenseAI::RoadDistance(const Unit& unit) const {
    const FixVector3 pos = unit.Prop->Pos();
    return static_cast<int32_t>(AlreadyWalkedPath.size()) - battle.Map->InPathIndex(FixVector2(pos.x, pos.z));
}

int32_t DefenseAI::NearestDistance() const {
    if (keepNearest && keptNearest) return *keptNearest;
    int32_t d = 999;
    for (Unit* m : battle.Monsters) d = std::min(d, RoadDistance(*m));
    if (keepNearest) keptNearest = d;
    return d;
}

void DefenseAI::RecordSkillAt(int32_t skillID, Fix64 x, Fix64 y) {
    // Kept as the robots are balanced with it: the recorded numbers are the raw values divided by
    // 100, which the battle reads as raw coordinates.
    Record(InputType::UseSkill, {skillID, E(x), E(y)});
    AISkillOnceSymbol = false;
}

void DefenseAI::LogSkillFailure(float r, int32_t minTargetNum, bool flag) const {
    BattleLog::LogError("技能释放失败：Range:" + FloatText(r) + "最小目标数量:" + std::to_string(minTargetNum) +
                        "isSkillReady" + (flag ? "True" : "False"));
}

bool DefenseAI::CheckSkillReady(ActiveSkillBase& skill) const {
    const int32_t state = HeroState();
    if (state == static_cast<int32_t>(HeroState::HeroRun) || state == static_cast<int32_t>(HeroState::Skill)) return false;
    // The state test of a chance skill rewrites the skill's chance while it cools down; the
    // automatic player only asks, so the battle's own state is put back as it was.
    const int32_t rate = skill.SkillRandomRate;
    const bool valid = skill.IsStateValid(false);
    skill.SkillRandomRate = rate;
    if (!valid) return false;
    return battle.Hero->Prop->SkillCD <= Fix64::Zero && skill.CD <= Fix64::Zero && !skill.Islocked;
}

void DefenseAI::HeroSkillAttackAI() {
    // It only records inputs: the monsters stand still until it returns.
    struct KeepNearest {
        DefenseAI& ai;
        explicit KeepNearest(DefenseAI& a) : ai(a) { ai.keepNearest = true; }
        ~KeepNearest() {
            ai.keepNearest = false;
            ai.keptNearest.reset();
        }
    } keep(*this);
    AISkillOnceSymbol = true;
    ::Hero* hero = battle.Hero;
    if (!hero) return;
    for (size_t i = 0; i < hero->ActiveSkills.size(); ++i) {
        ActiveSkillBase* skill = hero->ActiveSkills[i];
        if (!skill || !skill->ActiveSkillDefine || skill == static_cast<ActiveSkillBase*>(hero->NormalAttack) ||
            skill->IsNormalAttack() || !CheckSkillReady(*skill))
            continue;
        const table::ActiveSkillDefine& row = *skill->ActiveSkillDefine;
        const int32_t id = row.id;
        const int32_t si = static_cast<int32_t>(i);
        const bool anyMonster = !battle.Monsters.empty();
        if (anyMonster) {
            for (size_t j = 0; j < battle.Monsters.size(); ++j) {
                const int32_t mj = static_cast<int32_t>(j);
                switch (id) {
                    case 100230: case 100830: case 101030: CreatAllTargetSkill(si, mj, AISkillOnceSymbol); break;
                    case 100240: case 100130: case 100210: case 100310: case 100320: case 100510: case 100610:
                    case 100620: case 100710: case 100810: case 100910: case 101110:
                        CreatCircleSkill(si, mj, AISkillOnceSymbol);
                        break;
                    case 100730: case 100330: case 100820: case 101010: case 101130:
                        CreatRectSkill(si, mj, id, AISkillOnceSymbol);
                        break;
                    case 100110: CreatSummonSkill(si, mj, id, 60100, AISkillOnceSymbol); break;
                    case 100220: CreatSummonSkill(si, mj, id, 60200, AISkillOnceSymbol); break;
                    case 100520: CreatSummonSkill(si, mj, id, 60800, AISkillOnceSymbol); break;
                    case 100630: CreatSummonSkill(si, mj, id, 61300, AISkillOnceSymbol); break;
                    case 101120: CreatSummonSkill(si, mj, id, 62200, AISkillOnceSymbol); break;
                    case 100410: CreatSummonSkill(si, mj, id, 60600, AISkillOnceSymbol); break;
                    case 100430: CreatSummonSkill(si, mj, id, 60700, AISkillOnceSymbol); break;
                    case 100420: CreatSummonSkill(si, mj, id, 0, AISkillOnceSymbol); break;
                    case 100930: CreatSummonSkill(si, mj, id, 61800, AISkillOnceSymbol); break;
                    default: break;
                }
            }
        }
        const FixVector3 heroPos = hero->Prop->Pos();
        if (id == 100120 || id == 100530 || id == 100720 || id == 100920) {
            if (anyMonster)
                for (Unit* m : battle.Monsters) {
                    const int32_t d = RoadDistance(*m);
                    if (d > row.RangeOfHero || d <= row.MinRange || !AISkillOnceSymbol) continue;
                    RecordSkillAt(id, heroPos.x, heroPos.z);
                }
        }
        if (id == 101020) {
            if (anyMonster) {
                for (Unit* m : battle.Monsters)
                    if (AISkillOnceSymbol && RoadDistance(*m) >= 10) RecordSkillAt(id, heroPos.x, heroPos.z);
            } else if (AISkillOnceSymbol && AlreadyWalkedPath.size() >= 10) {
                RecordSkillAt(id, heroPos.x, heroPos.z);
            }
        }
    }
}

namespace {
bool InBand(int32_t d, const table::ActiveSkillDefine& row) { return d <= row.RangeOfHero && d > row.MinRange; }
float R1Of(const table::ActiveSkillDefine& row) {
    try {
        return std::stof(row.TargetArgs.R1);
    } catch (...) {
        return 0.0f;
    }
}
}  // namespace

void DefenseAI::CreatAllTargetSkill(int32_t i, int32_t j, bool flag) {
    if (!flag) return;
    const table::ActiveSkillDefine& row = *battle.Hero->ActiveSkills[static_cast<size_t>(i)]->ActiveSkillDefine;
    const int32_t nearest = NearestDistance();
    const bool band = InBand(RoadDistance(*battle.Monsters[static_cast<size_t>(j)]), row);
    if (row.TargetArgs.RangeType != table::TargetRangeType{0} || !(band || nearest >= 11)) return;
    if (static_cast<int32_t>(battle.Monsters.size()) <= row.MinTargetNum) return;
    if (HeroMovePoint() < row.needMp) return;
    const FixVector3 pos = battle.Hero->Prop->Pos();
    RecordSkillAt(row.id, pos.x, pos.z);
}

void DefenseAI::CreatCircleSkill(int32_t i, int32_t j, bool flag) {
    if (!flag) return;
    const table::ActiveSkillDefine& row = *battle.Hero->ActiveSkills[static_cast<size_t>(i)]->ActiveSkillDefine;
    const int32_t nearest = NearestDistance();
    Unit& monster = *battle.Monsters[static_cast<size_t>(j)];
    const bool band = InBand(RoadDistance(monster), row);
    if (row.TargetArgs.RangeType != table::TargetRangeType{1} || !(band || nearest >= 10)) return;
    const FixVector3 mp = monster.Prop->Pos();
    const FixVector2 p(mp.x, mp.z);
    const float r = R1Of(row);
    const int32_t n = nearest >= 10 ? 3 : row.MinTargetNum;
    FixVector2 c = GetCircleCenter(p, r, n);
    if (c == FixVector2()) c = p * Fix64(100);
    if (c != FixVector2()) {
        RecordSkillAt(row.id, c.x, c.y);
        return;
    }
    LogSkillFailure(r, row.MinTargetNum, flag);
}

void DefenseAI::CreatRectSkill(int32_t i, int32_t j, int32_t, bool flag) {
    if (!flag) return;
    const table::ActiveSkillDefine& row = *battle.Hero->ActiveSkills[static_cast<size_t>(i)]->ActiveSkillDefine;
    const int32_t nearest = NearestDistance();
    Unit& monster = *battle.Monsters[static_cast<size_t>(j)];
    const bool band = InBand(RoadDistance(monster), row);
    if (row.TargetArgs.RangeType != table::TargetRangeType{9} || !(band || nearest >= 10)) return;
    const FixVector3 mp = monster.Prop->Pos();
    const FixVector2 c = FixVector2(mp.x, mp.z) * Fix64(100);
    if (c != FixVector2()) {
        if (HeroMovePoint() < row.needMp) return;
        RecordSkillAt(row.id, c.x, c.y);
        return;
    }
    LogSkillFailure(R1Of(row), row.MinTargetNum, flag);
}

void DefenseAI::CreatSummonSkill(int32_t i, int32_t j, int32_t heroSkillId, int32_t activeSkillId, bool flag) {
    if (!flag) return;
    const table::ActiveSkillDefine& row = *battle.Hero->ActiveSkills[static_cast<size_t>(i)]->ActiveSkillDefine;
    if (row.id != heroSkillId) return;
    const int32_t nearest = NearestDistance();
    Unit& monster = *battle.Monsters[static_cast<size_t>(j)];
    if (!(InBand(RoadDistance(monster), row) || nearest >= 25)) return;
    const FixVector3 mp = monster.Prop->Pos();
    const FixVector2 p(mp.x, mp.z);
    FixVector2 c;
    if (activeSkillId != 60700 && activeSkillId != 60800 && activeSkillId != 61300)
        if (const table::ActiveSkillDefine* summoned = Config().GetActiveSkillByid(activeSkillId))
            c = GetCircleCenter(p, R1Of(*summoned), row.MinTargetNum);
    switch (heroSkillId) {
        case 100110: case 100220: case 100410: case 100520: case 100630: case 100930: c = p * Fix64(100); break;
        case 100420: case 100430:
            if (AlreadyWalkedPath.size() < 4) return;
            {
                const BattleGrid cell = AlreadyWalkedPath[AlreadyWalkedPath.size() - 4];
                c = FixVector2(Fix64(cell.x), Fix64(cell.y)) * Fix64(100);
            }
            break;
        default: break;
    }
    if (c != FixVector2()) RecordSkillAt(row.id, c.x, c.y);
}

FixVector2 DefenseAI::GetCircleCenter(FixVector2 p, float r, int32_t n) const {
    // A size that is not a number, infinite or beyond what the search covers would make L
    // undefined, overflow the loops or scan for ages (the points grow with the square of r): it
    // searches nothing, as a search that finds no group. Every size the search covers keeps its
    // result; a negative one within the integers scans nothing, as before.
    if (!(r >= -2147483648.0f && r <= MaxCircleSearchSize)) {
        BattleLog::LogError("AI: circle search size " + FloatText(r) + " outside what the search covers (up to " +
                            FloatText(MaxCircleSearchSize) + "), no group searched");
        return FixVector2();
    }
    const float h = r / 200.0f;
    const int32_t sx = static_cast<int32_t>((p.x - Fix64(h)) * Fix64(100));
    const int32_t sy = static_cast<int32_t>((p.y - Fix64(h)) * Fix64(100));
    // Kept as the robots are balanced with it: both loops stop at L itself, not at the start plus
    // L, so only points below L hundredths are searched.
    const int32_t l = static_cast<int32_t>(r);
    const Fix64 reach(r * 0.5f);
    std::vector<FixVector2> scaled;
    scaled.reserve(battle.Monsters.size());
    for (Unit* m : battle.Monsters) {
        const FixVector3 pos = m->Prop->Pos();
        scaled.emplace_back(pos.x * Fix64(100), pos.z * Fix64(100));
    }
    base::OrderedMap<BattleGrid, int32_t, SearchPointHash> candidates;
    for (int32_t x = sx; x < l; x += 20)
        for (int32_t y = sy; y < l; y += 20) {
            const FixVector2 point{Fix64(x), Fix64(y)};
            int32_t k = 0;
            for (const FixVector2& s : scaled)
                if (FixVector2::Distance(point, s) <= reach) ++k;
            if (k >= n && k > 0) candidates[BattleGrid(x, y)] = k;
        }
    if (candidates.empty()) return FixVector2();
    int32_t best = 0;
    for (const auto& [pt, k] : candidates) best = std::max(best, k);
    float least = 9999.0f;
    base::OrderedMap<BattleGrid, float, SearchPointHash> nearest;
    for (const auto& [pt, k] : candidates) {
        if (k != best) continue;
        const float dist = static_cast<float>(FixVector2::Distance(FixVector2{Fix64(pt.x), Fix64(pt.y)}, p));
        if (dist < least) least = dist;
        nearest[pt] = dist;
    }
    for (const auto& [pt, dist] : nearest)
        if (dist == least) return FixVector2{Fix64(pt.x), Fix64(pt.y)};
    return FixVector2();
}

// ---- items -----------------------------------------------------------------------------------------------

PropController* DefenseAI::ItemBar() const { return dynamic_cast<PropController*>(battle.PropController.get()); }

void DefenseAI::PropAIUpdate() {
    if (!PropStartUseSymbol) return;
    PropController* bar = ItemBar();
    if (!bar) return;
    Battle* opponent = battle.Opponent();
    for (size_t i = 0; i < bar->PropItemList.size(); ++i) {
        PropItemData* item = bar->PropItemList[i].get();
        if (!item || !item->PropDefine || !item->IsCDReady()) continue;
        const table::PropDefine& row = *item->PropDefine;
        const int32_t own = static_cast<int32_t>(battle.Monsters.size());
        const int32_t theirs = opponent ? static_cast<int32_t>(opponent->Monsters.size()) : 0;
        const bool use = (row.PropSide == table::PropSide{1} && theirs >= row.AIMinTargetNum) ||
                         (row.PropSide == table::PropSide{2} && own >= row.AIMinTargetNum);
        if (!use) continue;
        PropItemData* slot = bar->GetPropItemData(item->ID);
        if (!slot) continue;
        const BattleGrid cell = SelectPropPos(*slot);
        Record(InputType::UseItem, {slot->ID, cell.x * 4096, cell.y * 4096});
    }
}

BattleGrid DefenseAI::SelectPropPos(PropItemData& item) {
    BattleGrid cell(0, 0);
    const Fix64 radius(30);
    if (!item.PropDefine) return cell;
    for (int32_t action : item.PropDefine->ActionList)
        if (Config().GetPropActionById(action)) cell = SelectSuitTowerPos(item, radius);
    return cell;
}

BattleGrid DefenseAI::SelectSuitTowerPos(PropItemData& item, Fix64 r) {
    if (r == Fix64::Zero || !item.PropDefine) return BattleGrid(0, 0);
    auto rounded = [](const Unit* u) {
        const FixVector3 p = u->Prop->Pos();
        return BattleFunc::GetGridPos(p.x, p.z);
    };
    auto cut = [](const Unit* u) {
        const FixVector3 p = u->Prop->Pos();
        return BattleGrid(static_cast<int32_t>(p.x), static_cast<int32_t>(p.z));
    };
    // The cell of the first unit with the most others (itself included) within r.
    auto densest = [r](const std::vector<Unit*>& units, auto cellOf) {
        BattleGrid best(0, 0);
        int32_t most = 0;
        bool any = false;
        for (Unit* a : units) {
            const BattleGrid ca = cellOf(a);
            int32_t n = 0;
            for (Unit* b : units)
                if (BattleGrid::Distance(ca, cellOf(b)) <= r) ++n;
            if (!any || n > most) {
                most = n;
                best = ca;
                any = true;
            }
        }
        return best;
    };
    Battle* opponent = battle.Opponent();
    switch (static_cast<int32_t>(item.PropDefine->AITarget)) {
        case 2: return opponent ? densest(opponent->Towers, rounded) : BattleGrid(0, 0);
        case 4: {
            // With no tower of its own the rule still makes its one draw and answers (0, 0).
            const int32_t n = static_cast<int32_t>(battle.Towers.size());
            const int32_t i = random.Range(0, n);
            return n > 0 ? rounded(battle.Towers[static_cast<size_t>(i)]) : BattleGrid(0, 0);
        }
        case 1: return opponent ? densest(opponent->Monsters, cut) : BattleGrid(0, 0);
        default: return battle.Hero ? cut(battle.Hero) : BattleGrid(0, 0);
    }
}
