#pragma once
// The cells of a side's monsters, for the round target searches: the list cut into runs of eight
// units, each with the box of its units' cells, so that a search goes through the list in its
// own order and passes over every run whose box lies out of its reach at once. Units that walk
// the road one after another stand close together, so most runs are near or far as a whole. A
// search asks it about the side's monster list; the boxes stand while the list holds the same
// units and no unit of the side changed cell since (UnitProperty::Pos tells it), and are made
// again otherwise. The answer is exactly the scan's: it only spares the far units.
//
//   index.ForEachNear(battle.Monsters(), cx, cy, limit, half, [&](Unit* u) { ...; return true; });
#include <cstdint>
#include <vector>

#include "battle/sim/units/Unit.h"

class MonsterCellIndex {
public:
    // A unit of the side changed cell.
    void Stale() { m_stale = true; }

    // Calls visit(unit), in list order, for each unit of `list` that is alive and whose cell lies
    // within |dx| + |dy| <= limit and max(|dx|, |dy|) <= half of (cx, cy), and for each live unit
    // without a property; stops when visit answers false. Null entries and dead units are passed
    // over.
    template <class Visit>
    void ForEachNear(const std::vector<Unit*>& list, int64_t cx, int64_t cy, int64_t limit, int64_t half,
                     Visit&& visit);

private:
    static constexpr size_t kRun = 8;

    // The cells of one run's units with a property (none: low above high), and whether it holds a
    // unit without one (a candidate of every search).
    struct Box {
        int64_t x0, y0, x1, y1;
        bool apart;
    };

    static bool Near(const Unit* u, int64_t cx, int64_t cy, int64_t limit, int64_t half) {
        const int64_t dx = cx - u->Prop->GridPos.x;
        const int64_t dy = cy - u->Prop->GridPos.y;
        const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        return ax <= half && ay <= half && ax + ay <= limit;
    }
    // Whether a cell of the box may be near: the box meets the square, and its nearest cell the
    // diamond.
    static bool Reaches(const Box& b, int64_t cx, int64_t cy, int64_t limit, int64_t half) {
        if (b.apart) return true;
        if (b.x0 > cx + half || b.x1 < cx - half || b.y0 > cy + half || b.y1 < cy - half) return false;
        const int64_t dx = b.x0 > cx ? b.x0 - cx : (cx > b.x1 ? cx - b.x1 : 0);
        const int64_t dy = b.y0 > cy ? b.y0 - cy : (cy > b.y1 ? cy - b.y1 : 0);
        return dx + dy <= limit;
    }
    bool Current(const std::vector<Unit*>& list) const;
    void Build(const std::vector<Unit*>& list);

    bool m_stale = true;
    std::vector<Unit*> m_list;
    std::vector<Box> m_boxes;
};

template <class Visit>
void MonsterCellIndex::ForEachNear(const std::vector<Unit*>& list, int64_t cx, int64_t cy, int64_t limit,
                                   int64_t half, Visit&& visit) {
    if (m_stale || !Current(list)) Build(list);
    for (size_t r = 0; r < m_boxes.size(); ++r) {
        if (!Reaches(m_boxes[r], cx, cy, limit, half)) continue;
        const size_t end = r * kRun + kRun < list.size() ? r * kRun + kRun : list.size();
        for (size_t i = r * kRun; i < end; ++i) {
            Unit* u = list[i];
            if (!u || u->IsDead || (u->Prop && !Near(u, cx, cy, limit, half))) continue;
            if (!visit(u)) return;
        }
    }
}
