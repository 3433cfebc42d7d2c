#pragma once
// Parts of the battle screen that so far have only the calls its opening and handlers make: the
// replay card. Each grows with its own feature. The hero's bubble is in TalkBubbles.h; the info page
// and the wave banner have their own headers.
#include <cstdint>
#include <memory>
#include <utility>

#include "battle/view/hud/BattleInfoPage.h"
#include "battle/view/hud/BattleWavePanel.h"
#include "battle/view/hud/TalkBubbles.h"
#include "engine/Component.h"
#include "engine/Slot.h"

class BattleController;
class BattleInfo;

class VideoReport : public engine::MonoBehaviour {
public:
    VideoReport() = default;
    VideoReport(const VideoReport&) = default;
    // The replay's set-up record it reports on; `m_info` keeps one alive that a window was given
    // to own (the level window's replay list), the battle screen's stays with its battle.
    const BattleInfo* info = nullptr;
    std::shared_ptr<const BattleInfo> m_info;
    void Init(const BattleInfo& replay) {
        m_info.reset();
        info = &replay;
    }
    void Init(std::shared_ptr<const BattleInfo> replay) {
        m_info = std::move(replay);
        info = m_info.get();
    }
};
