#pragma once
// A small configuration for map tests: brush rows of a few kinds, map limit rows, and helpers.
#include <functional>
#include <memory>

#include "config/Config.h"

namespace mapfixture {

// Brush rows: 0 ground (walk, build, cost 1, priority 1), 1 stone ground (walk, cost 2,
// priority 1), 2 tree (no walk, priority 5), 9 swamp (walk, cost 3, priority 2, height 0.5),
// 19 nine-piece decoration (walk, priority 1), 28 door (walk, door, priority 3), 29 fence (no walk, priority 10), 32
// big mushroom (priority 0).
inline std::unique_ptr<table::Config> MakeConfig(const std::function<void(table::Config&)>& more = {}) {
    auto c = std::make_unique<table::Config>();
    auto brush = [&](int32_t id, bool walk, bool troops, bool door, int32_t priority, int32_t cost,
                     int64_t heightRaw = 0) {
        table::BrushDefine b;
        b.id = id;
        b.CanWalk = walk;
        b.CanSetTroops = troops;
        b.CanSetDoor = door;
        b.Priority = priority;
        b.MovePoint = cost;
        b.PlatformHeight = Fix64::FromRaw(heightRaw);
        c->Brush.push_back(b);
    };
    brush(0, true, true, false, 1, 1);
    brush(1, true, false, false, 1, 2);
    brush(2, false, false, false, 5, 1);
    brush(9, true, false, false, 2, 3, 2048);
    brush(28, true, false, true, 3, 1);
    brush(29, false, false, false, 10, 1);
    brush(19, true, false, false, 1, 1);
    brush(32, true, false, false, 0, 1);
    auto limit = [&](int32_t id, table::MapLimitType type) {
        table::MapLimitDefine l;
        l.ID = id;
        l.MapLimitType = type;
        c->MapLimit.push_back(l);
    };
    limit(1001, table::MapLimitType::HeroBorn);
    limit(1002, table::MapLimitType::ReplaceHero);
    if (more) more(*c);
    c->TableLogger.AddTarget(std::make_shared<table::DebuggerTarget>());
    c->BuildIndexes();
    return c;
}

}  // namespace mapfixture
