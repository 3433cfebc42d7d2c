#pragma once
// Starting and ending battles. So far it holds its place in the application root's creation order
// (GameApp) and the battle screen's registration; its feature fills it in here.
#include <cstdint>

#include "base/Event.h"
#include "core/ManagerComponent.h"

// The battle screen as the application root's pause rule sees it. The battle screen registers
// itself while its object lives (SetBattleScreen).
class BattleScreenView {
public:
    virtual ~BattleScreenView() = default;
    virtual bool IsOpen() const = 0;
    // A battle exists and is not over.
    virtual bool BattleRunning() const = 0;
    virtual bool IsPvp() const = 0;
    // Opens the pause menu.
    virtual void OnClickOption() = 0;
};

class BattleSystem : public ManagerComponent<BattleSystem> {
public:
    // nullptr removes it.
    void SetBattleScreen(BattleScreenView* screen) { m_battleScreen = screen; }
    BattleScreenView* battleScreen() const { return m_battleScreen; }

    // ---- stand-ins until the battle sessions land (the tutorial subscribes to it) ----
    // Raised with the check point's campaign level when a campaign battle starts.
    base::Event<int32_t> on_pve_start;

private:
    BattleScreenView* m_battleScreen = nullptr;
};
