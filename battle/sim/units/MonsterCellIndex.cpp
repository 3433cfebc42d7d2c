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
    m_boxes.resize((list.size() + kRun - 1) / kRun);
    m_cells.resize(list.size());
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
