#pragma once
// The timed tips that the notice manager holds from the server's tips push.
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/player/markets.h"

namespace pvp {

// The tips the notice system holds; a push without tips keeps them.
class TipsBoard {
public:
    void OnPush(const std::vector<std::shared_ptr<SprotoType::player::Tips>>& tips, bool hasTips);
    // One frame: walks the tips from the last to the first and stops at the first that needs an
    // action: past its EndTime it is removed (returns nothing); past its StartTime it is shown
    // (returned). Equal seconds do not count as past.
    std::shared_ptr<SprotoType::player::Tips> Tick(int64_t now);
    const std::vector<std::shared_ptr<SprotoType::player::Tips>>& Held() const { return m_tips; }
    // The warning panel closes once its tip's EndTime is past.
    static bool PanelCloses(const SprotoType::player::Tips& shown, int64_t now) { return shown.EndTime() < now; }

private:
    std::vector<std::shared_ptr<SprotoType::player::Tips>> m_tips;
};

}  // namespace pvp
