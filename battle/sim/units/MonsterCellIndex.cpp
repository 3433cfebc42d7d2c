/*
 * Keeps a cached cell for each list entry and a box for each run of eight, which ForEachIn reads
 * to skip distant units. Build writes each entry's position into its property's CellIndexSlot, and
 * Moved uses that number to patch one entry without searching the list. What cannot be patched
 * marks the index stale, and the next search builds it anew.
 */
#include "battle/sim/units/MonsterCellIndex.h"

#include <cstdint>
#include <cstring>

bool MonsterCellIndex::Current(const std::vector<Unit*>& list) const {
    return list.size() == m_list.size() &&
           (list.empty() || std::memcmp(list.data(), m_list.data(), list.size() * sizeof(Unit*)) == 0);
}

void MonsterCellIndex::Build(const std::vector<Unit*>& list) {
    m_stale = false;
    m_list = list;
    // Rounds up, so that a short last run gets a box too: 17 units give (17 + 7) / 8 = 3 runs, the
    // last with one unit.
    m_boxes.resize((list.size() + kRun - 1) / kRun);
    m_cells.resize(list.size());
    m_props.assign(list.size(), nullptr);
    m_twice = false;
    for (size_t r = 0; r < m_boxes.size(); ++r) {
        Box box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        bool apart = false;
        const size_t end = r * kRun + kRun < list.size() ? r * kRun + kRun : list.size();
        for (size_t i = r * kRun; i < end; ++i) {
            const Unit* u = list[i];
            if (!u) {
                m_cells[i] = {0, 0, Entry::None};
                continue;
            }
            if (!u->Prop) {
                m_cells[i] = {0, 0, Entry::Apart};
                apart = true;
                continue;
            }
            m_cells[i] = {u->Prop->GridPos.x, u->Prop->GridPos.y, Entry::Placed};
            m_props[i] = u->Prop;
            const size_t seen = u->Prop->CellIndexSlot;
            // The slot may still hold a number from an earlier build, so it counts as a repeat
            // only if this build has already stored the same property there.
            m_twice = m_twice || (seen < i && m_props[seen] == u->Prop);
            u->Prop->CellIndexSlot = i;
            const int64_t x = u->Prop->GridPos.x, y = u->Prop->GridPos.y;
            CellBox& c = box;
            c.x0 = x < c.x0 ? x : c.x0;
            c.x1 = x > c.x1 ? x : c.x1;
            c.y0 = y < c.y0 ? y : c.y0;
            c.y1 = y > c.y1 ? y : c.y1;
        }
        m_boxes[r] = apart ? Box{INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX} : box;
    }
}

void MonsterCellIndex::Moved(UnitProperty& prop) {
    if (m_stale) return;
    const size_t slot = prop.CellIndexSlot;
    // A property the last build did not see in the list: its unit's cell is none of the index's.
    // (A new unit or property makes the index stale, so a slot never names a former one's entry.)
    if (slot >= m_props.size() || m_props[slot] != &prop) return;
    // The property remembers just its last slot, so its other entries would keep the old cell; a
    // rebuild sets them all.
    if (m_twice) {
        m_stale = true;
        return;
    }
    m_cells[slot].x = prop.GridPos.x;
    m_cells[slot].y = prop.GridPos.y;
    Box& box = m_boxes[slot / kRun];
    const int64_t x = prop.GridPos.x, y = prop.GridPos.y;
    box.x0 = x < box.x0 ? x : box.x0;
    box.x1 = x > box.x1 ? x : box.x1;
    box.y0 = y < box.y0 ? y : box.y0;
    box.y1 = y > box.y1 ? y : box.y1;
}
