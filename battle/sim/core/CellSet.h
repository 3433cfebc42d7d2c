#pragma once
// A set of cells for the searches that ask about many cells at once (where a tower may stand,
// which cells a road takes): one bit per cell of the cells' box, or the plain list where the box
// would be too large.
//
//   CellSet walked;
//   walked.Assign(path);            // then walked.Contains(cell)
#include <cstdint>
#include <vector>

#include "base/BattleGrid.h"

class CellSet {
public:
    void Clear() {
        m_cells.clear();
        m_bits.clear();
        m_width = 0;
    }
    void Add(BattleGrid cell) {
        m_cells.push_back(cell);
        m_bits.clear();  // made again on the next look-up
        m_width = 0;
    }
    void Assign(const std::vector<BattleGrid>& cells) {
        Clear();
        m_cells.insert(m_cells.end(), cells.begin(), cells.end());
    }

    bool Contains(BattleGrid cell) const {
        if (m_cells.empty()) return false;
        if (m_width == 0) Seal();
        if (m_bits.empty()) {
            for (BattleGrid c : m_cells)
                if (c == cell) return true;
            return false;
        }
        const int64_t x = int64_t{cell.x} - m_x0, y = int64_t{cell.y} - m_y0;
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
        const auto bit = static_cast<size_t>(y * m_width + x);
        return (m_bits[bit >> 6] >> (bit & 63)) & 1;
    }

private:
    static constexpr int64_t kMaxBits = int64_t{1} << 20;

    void Seal() const {
        int64_t x0 = m_cells[0].x, y0 = m_cells[0].y, x1 = x0, y1 = y0;
        for (BattleGrid c : m_cells) {
            x0 = c.x < x0 ? c.x : x0;
            x1 = c.x > x1 ? c.x : x1;
            y0 = c.y < y0 ? c.y : y0;
            y1 = c.y > y1 ? c.y : y1;
        }
        m_x0 = x0;
        m_y0 = y0;
        m_width = x1 - x0 + 1;
        m_height = y1 - y0 + 1;
        if (m_width * m_height > kMaxBits) return;  // the list itself is asked
        m_bits.assign(static_cast<size_t>((m_width * m_height + 63) / 64), 0);
        for (BattleGrid c : m_cells) {
            const auto bit = static_cast<size_t>((c.y - m_y0) * m_width + (c.x - m_x0));
            m_bits[bit >> 6] |= uint64_t{1} << (bit & 63);
        }
    }

    std::vector<BattleGrid> m_cells;
    // The box and its bits, made on the first look-up after a change.
    mutable std::vector<uint64_t> m_bits;
    mutable int64_t m_x0 = 0, m_y0 = 0, m_width = 0, m_height = 0;
};
