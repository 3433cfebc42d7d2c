#pragma once
// The client program's campaign battle after its start-up (the run command's `client` mode): the
// first sample campaign check point started through the battle starter, loaded and shown by the
// loading panel and the battle screen, and played by the automatic player, switched on as the
// battle runner switches it on once the battle screen shows (the starter does not switch it on by
// itself). Each frame it notes the panels that opened since the last; it ends at the side's game
// result. The battle runs at a raised game speed, as a fast-forward would.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ui/UIPanel.h"

class Battle;

namespace clientapp {

// Switches the side's automatic player on, as the battle runner does, with the game at the
// fast-forward's speed; off gives the battle back to the finger at the normal speed.
void SetAutomaticPlayer(Battle& side, bool on);

class CampaignBattleRoad {
public:
    // The check point every sample set starts its campaign with.
    static constexpr int32_t kFirstCheckPoint = 1011;
    static constexpr float kSpeed = 16.0f;

    // The battle of a check point (the first one's unless told): a campaign one, or an endless one
    // for a check point of difficulty 0.
    explicit CampaignBattleRoad(int32_t checkPoint = kFirstCheckPoint) : m_checkPoint(checkPoint) {}

    // False, with the reason, when the battle cannot start.
    bool Start(std::string& why);
    // After every engine frame: the panels opened since, and the automatic player once the
    // battle screen shows.
    void AfterFrame();
    // The panels opened since the last call, in list order.
    std::vector<UIPanel> TakeOpened();
    // The side's game result is in.
    bool Ended() const;
    // The side (none before the loading made it).
    Battle* Side() const;
    // Frames run by the side when the battle screen opened.
    int32_t FrameAtScreen() const { return m_frameAtScreen; }

private:
    int32_t m_checkPoint;
    std::vector<UIPanel> m_wasOpen;
    std::vector<UIPanel> m_opened;
    bool m_playing = false;
    int32_t m_frameAtScreen = -1;
};

}  // namespace clientapp
