/*
 * Holds the timed tips of the last push that carried a list and takes at most one action on them
 * per call.
 */
#include "pvp/NoticeRules.h"

#include <cstddef>

namespace pvp {

void TipsBoard::OnPush(const std::vector<std::shared_ptr<SprotoType::player::Tips>>& tips, bool hasTips) {
    // A list that is present but empty clears the board.
    if (hasTips) {
        m_tips = tips;
    }
}

std::shared_ptr<SprotoType::player::Tips> TipsBoard::Tick(int64_t now) {
    for (size_t i = m_tips.size(); i-- > 0;) {
        const auto& tip = m_tips[i];
        if (!tip) {
            continue;
        }
        // At now 100 a tip ending at 99 is removed, while one ending at 100 stays. The return
        // right after the erase also ends the walk, so the next tip waits for the next call.
        if (tip->EndTime() < now) {
            m_tips.erase(m_tips.begin() + static_cast<std::ptrdiff_t>(i));
            return nullptr;
        }
        if (tip->StartTime() < now) {
            // The tip stays on the board, so later calls can return it again until its end has
            // passed.
            return tip;
        }
    }
    return nullptr;
}

}  // namespace pvp
