// The automatic player's random roads and hero walking: the road it plans for the hero from the
// walked road's end, and the walk inputs it records along it.
#include "battle/ai/DefenseAI.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "battle/ai/DefenseAIParts.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"

using defense_ai::Contains;
using defense_ai::RemoveFirst;
using defense_ai::WaveCount;

// Copies the map's path up to and including ValidEndIndex into AlreadyWalkedPath, then plans a
// fresh road from its last cell. The copy has to come first, because CreatRandomRoad starts at
// StartGrid and blocks the walked cells. With an empty path StartGrid keeps its former value.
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
    // The target length grows with the move points in hand and those still to be recovered over
    // the remaining waves. With 60 points, a recovery of 20, 10 waves in total, wave 4 current and
    // a divisor of 1, it is (60 + 20 * 6) / 10 = 18.
    Step = (p + g * ((t - w) / WaveCount(battle.BattleInfo->copyWaveCount))) / 10;
    CreatRandomRoad();
}

// Starts WalkPath over at StartGrid, marks the blocked cells in ArrayMap (0 is free, 1 is taken)
// and calls CreatNextRoadPoint until it answers 4. A dead end can make that method call back into
// this one, so everything built here must bear being rebuilt from scratch.
void DefenseAI::CreatRandomRoad() {
    WalkPath.clear();
    WalkPath.push_back(StartGrid);
    ::Map* map = LogicalMap();
    ArrayMap.clear();
    int32_t walkable = 0;
    if (map && map->mapInfo) {
        const MapInfo& info = *map->mapInfo;
        ArrayMap.Span(info.MapLeft, info.MapDown, info.MapRight, info.MapUp);
        for (int32_t x = info.MapLeft; x < info.MapRight; ++x)
            for (int32_t y = info.MapDown; y < info.MapUp; ++y) ArrayMap[BattleGrid(x, y)] = 0;
        for (const auto& [cell, grid] : info.PosMgifDic) {
            if (grid && grid->CanWalk) {
                ++walkable;
            } else {
                ArrayMap.SetIfIn(cell, 1);
            }
        }
    }
    auto take = [this](BattleGrid c) { ArrayMap.SetIfIn(c, 1); };
    // The walked road and the towers are marked after the terrain pass, since that pass first
    // resets the cells to 0 and would wipe their marks.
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
    // A road longer than a third of the free cells is cut to a quarter of them. With 100 walkable
    // and 10 walked cells, 90 are free: a Step of 30 stays, while 35 becomes 22, from 22.5
    // truncated.
    if (Step > static_cast<int32_t>(static_cast<float>(free) / 3.0f)) {
        BattleLog::Log("AI：步数过大");
        Step = static_cast<int32_t>(static_cast<float>(free) * 0.25f);
    }
    int32_t r = CreatNextRoadPoint(StartGrid.x, StartGrid.y);
    int32_t passes = 0;
    // The answer tells where to go on: 1 from StartGrid, 2 from the last cell left after backing
    // out of a dead end, 3 from the cell just added, 4 means finished. OneStep is cleared after a
    // call made for 3, so a flag set during one of the other calls still holds in the call that
    // follows.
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

// Extends WalkPath by one move from (x, y), backs out of a dead end, or finishes the road, and
// returns the code that the loop in CreatRandomRoad acts on.
int32_t DefenseAI::CreatNextRoadPoint(int32_t x, int32_t y) {
    random.Range(0, 100);  // decides nothing; keeps the draw sequence
    int32_t mapX = 0, mapY = 0;
    if (::Map* map = LogicalMap(); map && map->mapInfo) {
        mapX = map->mapInfo->MapX;
        mapY = map->mapInfo->MapY;
    }
    auto freeCell = [this](int32_t cx, int32_t cy) { return ArrayMap.IsFree(BattleGrid(cx, cy)); };
    std::string dirs;
    // Two-cell moves come first and need both the middle and the target cell free. Their targets
    // stay one cell inside the map's edge: with mapX 20 a move east from 16 to 18 is allowed, from
    // 17 to 19 it is not. The order W, S, E, N matters, as the random index picks from this string
    // and another order would give another road for the same draws.
    if (x - 2 >= 1 && freeCell(x - 2, y) && freeCell(x - 1, y)) dirs += 'W';
    if (y - 2 >= 1 && freeCell(x, y - 2) && freeCell(x, y - 1)) dirs += 'S';
    if (x + 2 < mapX - 1 && freeCell(x + 2, y) && freeCell(x + 1, y)) dirs += 'E';
    if (y + 2 < mapY - 1 && freeCell(x, y + 2) && freeCell(x, y + 1)) dirs += 'N';
    // When no two-cell move fits, single steps are tried, and these may reach the edge cells.
    if (dirs.empty()) {
        if (x - 1 >= 0 && freeCell(x - 1, y)) dirs += 'W';
        if (y - 1 >= 0 && freeCell(x, y - 1)) dirs += 'S';
        if (x + 1 < mapX && freeCell(x + 1, y)) dirs += 'E';
        if (y + 1 < mapY && freeCell(x, y + 1)) dirs += 'N';
        OneStep = true;
    }
    if (dirs.empty()) {
        // With S, m1, A, m2, B and a dead end at B, B and the middle cell m2 go and the search
        // resumes from A. If just the start cell is left, the answer is 1. The dropped cells keep
        // their mark in ArrayMap, so this attempt does not enter them again.
        RemoveFirst(WalkPath, BattleGrid(x, y));
        if (!WalkPath.empty()) {
            WalkPath.pop_back();
            return WalkPath.size() > 1 ? 2 : 1;
        }
        // Even the start cell had no way out, so the whole plan is retried, one step shorter from
        // the second such failure on. The nested call builds the complete road, and the 4 stops
        // the outer loop from extending it further. If Step falls below 1, WalkPath stays empty
        // and GetCanWalkStep gives 0.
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
        // Puts the skipped cell back between the two ends, so the road has no gaps: from (4,5) to
        // (6,5) the inserted cell is (5,5).
        const BattleGrid mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        ArrayMap[mid] = 1;
        WalkPath.insert(WalkPath.end() - 1, mid);
    }
    // The size still counts the start cell. With Step 10 and two-cell moves it runs 1, 3, 5, 7, 9,
    // 11 and stops at 11; dropping the start cell below leaves 10 cells to walk.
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
    if (GetCanWalkStep() > 0 && HeroState() == static_cast<int32_t>(HeroState::Stand))
        return HeroWalk(GetCanWalkStep());
    return false;
}

// Gives how many cells the hero can afford, pricing the whole stretch at the cost of the next
// cell: 7 points at cost 2 give 3 steps. While AiStartToSaveMP is set the answer is 0, so the hero
// stays put.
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
    // A missing grid record or brush also ends up as cost 0; leaving here keeps the division below
    // from dividing by zero.
    if (c == 0) {
        BattleLog::LogError(
            base::Format("mode:{0}  x:{1}  y:{2}", battle.BattleInfo->Mode, WalkPath.front().x, WalkPath.front().y));
        return 0;
    }
    return mp / c;
}

// Records a move input for up to step cells from the front of WalkPath, as x, y pairs: (3,4),
// (4,4) become 3, 4, 4, 4. WalkPath is not shortened here; DoHeroWalk takes the cells out.
bool DefenseAI::HeroWalk(int32_t step) {
    if (WalkPath.empty()) return false;
    // Negative steps are raised to 0 before the cast, which would otherwise turn them into a huge
    // count.
    const size_t n = std::min(static_cast<size_t>(std::max(step, 0)), WalkPath.size());
    std::vector<int32_t> args;
    ::Map* map = LogicalMap();
    for (size_t i = 0; i < n; ++i) {
        const BattleGrid c = WalkPath[i];
        args.push_back(c.x);
        args.push_back(c.y);
        // A cell without a grid record cannot be walked.
        const MapGridInfo* grid = map ? map->GetGridInfo(c) : nullptr;
        // One unwalkable cell voids the whole plan, and nothing is recorded.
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
            // Raw 4505 is about 1.1 cells at 4096 per cell: direct neighbours (4096) pass, while a
            // diagonal of about 1.41 cells fails. A failure keeps WalkPath but records no move.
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

// Moves cells from the plan to the walked road. The longer AlreadyWalkedPath also raises the
// result of RoadDistance, which the skill choice relies on. movePath must not be AlreadyWalkedPath
// itself, as a vector cannot insert its own range.
void DefenseAI::DoHeroWalk(const std::vector<BattleGrid>& movePath) {
    if (movePath.empty()) return;
    AlreadyWalkedPath.insert(AlreadyWalkedPath.end(), movePath.begin(), movePath.end());
    std::erase_if(WalkPath, [&](BattleGrid c) { return Contains(movePath, c); });
}
