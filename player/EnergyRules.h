#pragma once
// Energy as the player manager keeps it: the regeneration countdown run once a frame, the
// server's count winning over the client's, and the advertisement that gives energy. The price
// of buying energy is a rule of the common row (table::CommonRules::EnergyPurchasePrice).
#include <cstdint>

#include "config/gen/TableRecords.h"

namespace player {

// The regeneration countdown, run once a frame once the player is loaded.
class EnergyRegen {
public:
    // Returns the energy to add this frame (AutoPower when a regeneration falls due, the caller
    // then sends the regeneration request), else 0. Nothing happens at PowerMax or above.
    int64_t Tick(int64_t energy, int64_t regen_time, int64_t gameClock, double unscaledDelta,
                 const table::CommonDefine& common);
    // The main screen shows it while the energy is below PowerMax.
    double Countdown() const { return m_countdown; }
    bool Started() const { return m_started; }

private:
    bool m_started = false;
    double m_countdown = 0;
};

// The server's energy count wins; a disagreement is logged.
int64_t ReconcileEnergy(int64_t clientCount, int64_t serverCount);

// The advertisement for energy is offered once the game clock has passed start_ads_time. A click
// before that sends nothing and logs "time error".
bool EnergyAdOffered(int64_t start_ads_time, int64_t gameClock);
bool TryWatchEnergyAd(int64_t start_ads_time, int64_t gameClock);

}  // namespace player
