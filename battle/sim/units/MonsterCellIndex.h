#pragma once
// The cells of a side's monsters, for the round target searches: the list cut into runs of eight
// units, each with the box of its units' cells, so that a search goes through the list in its
// own order and passes over every run whose box lies out of its reach at once. Units that walk
// the road one after another stand close together, so most runs are near or far as a whole. A
// search asks it about the side's monster list; the boxes stand while the list holds the same
// units and no unit of the side changed cell since (UnitProperty::Pos tells it), and are made
// again otherwise. A unit of the list stepping into another cell while the list stands has its
// entry set and its run's box widened to the new cell (a box may hold more than its units' cells:
// it only lets a search pass over runs that hold none of its cells). The answer is exactly the
// scan's: it only spares the far units. Each unit's
// cell is kept beside the boxes too (it stands as long as they do), so a near run's units are
// sorted out by cell without reaching into each unit and its property; only the units of the
// cells asked for are read.
//
//   index.ForEachIn(battle.Monsters(), {cx - r, cy - r, cx + r, cy + r}, near, [&](Unit* u) { ...; return true; });
#include <cstdint>
#include <vector>

#include "battle/sim/units/Unit.h"

class MonsterCellIndex {
public:
    // Cells from (x0, y0) to (x1, y1), corners included; none when a low corner lies above.
    struct CellBox {
        int64_t x0, y0, x1, y1;
    };

    // The index is made again before its next answer.
    void Stale() { m_stale = true; }
    // The unit of this property stepped into the cell prop.GridPos.
    void Moved(UnitProperty& prop);

    // Calls visit(unit), in list order, for each unit of `list` that is alive and whose cell lies
    // in `box` and passes near(cell), and for each live unit without a property; stops when visit
    // answers false. Null entries and dead units are passed over.
    template <class Near, class Visit>
    void ForEachIn(const std::vector<Unit*>& list, const CellBox& box, Near&& near, Visit&& visit);

private:
    static constexpr size_t kRun = 8;

    // The cells of one run's units with a property (none: low above high); every cell when it
    // holds a unit without one (a candidate of every search), so that each search looks at it.
    using Box = CellBox;
    // One list entry as the last build saw it: its cell, and what it is (no unit; a unit with a
    // property, whose cell this is; a unit without one).
    enum class Entry : int32_t { None, Placed, Apart };
    struct Cell {
        int32_t x, y;
        Entry entry;
    };

    static bool Meets(const CellBox& a, const CellBox& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    }
    bool Current(const std::vector<Unit*>& list) const;
    void Build(const std::vector<Unit*>& list);

    bool m_stale = true;
    std::vector<Unit*> m_list;
    std::vector<Box> m_boxes;
    std::vector<Cell> m_cells;
    std::vector<const UnitProperty*> m_props;  // each entry's property (none for None and Apart)
    bool m_twice = false;                      // a property stands at more than one entry
};

template <class Near, class Visit>
void MonsterCellIndex::ForEachIn(const std::vector<Unit*>& list, const CellBox& box, Near&& near, Visit&& visit) {
    if (m_stale || !Current(list)) Build(list);
    for (size_t r = 0; r < m_boxes.size(); ++r) {
        if (!Meets(m_boxes[r], box)) continue;
        const size_t end = r * kRun + kRun < list.size() ? r * kRun + kRun : list.size();
        for (size_t i = r * kRun; i < end; ++i) {
            // The cell first, from the index (the same as the property's while the boxes stand);
            // the unit itself only for the cells asked for. The plain reads' order changes nothing.
            const Cell& c = m_cells[i];
            if (c.entry == Entry::None) continue;
            if (c.entry == Entry::Placed) {
                const int64_t x = c.x, y = c.y;
                if (x < box.x0 || x > box.x1 || y < box.y0 || y > box.y1 || !near(BattleGrid(c.x, c.y))) continue;
            }
            Unit* u = list[i];
            if (u->IsDead) continue;
            if (!visit(u)) return;
        }
    }
}
