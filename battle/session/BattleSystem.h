#pragma once
// Starting and ending battles. So far it holds its place in the application root's creation order
// (GameApp) and the battle screen's registration; its feature fills it in here.
#include <cstdint>

#include <memory>

#include "battle/sim/setup/BattleInfo.h"
#include "config/gen/TableEnums.h"
#include "config/gen/TableRecords.h"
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

private:
    BattleScreenView* m_battleScreen = nullptr;

public:
    // ---- stand-ins until the battle sessions land ----
    enum class BattleStage : int32_t { UnBattle = 0, Battling = 1, Result = 2 };
    // So far no battle runs.
    BattleStage m_stage = BattleStage::UnBattle;
    // ---- stand-ins until the battle sessions fill them: what the PvE mode manager reads ----
    // The set-up record of the battle being started or running (the start reply writes its LogID).
    std::shared_ptr<::BattleInfo> BattleInfo;
    // The running or finished battle, handed to the end panel.
    Battle* m_battle = nullptr;
    // The check point row of the running campaign, endless, ladder or invasion battle.
    const table::CheckPointDefine* m_check_point_battle = nullptr;
    table::BattleType m_battle_type = table::BattleType::Pve;
};
