#pragma once
// The loading screens' tip picker (the battle loading and the scene switch): while a tower the
// player has just obtained is still to be announced, that tower's tip (for two pickings); else a
// random tip about a tower the player owns or about a check point the player has passed; else the
// first battle-entry tip. Added to the root by the loading stage machine once the configuration
// is loaded, it installs itself as the panel manager's loading tips source, so every TipsImage
// that asks for a chosen tip gets one from here.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "config/gen/TableRecords.h"
#include "core/ManagerComponent.h"
#include "core/UILocalize.h"
#include "core/ui/WidgetHooks.h"

class EnterBattleTips : public ManagerComponent<EnterBattleTips>, public UILoadingTipsSource {
public:
    // The new tower's tip is shown by this many pickings.
    static constexpr int32_t kNewTowerTimes = 2;

    // The tips that may be picked (LoadAllTips).
    std::vector<const table::TipsDefine*> downloadedTips;
    // Tower type of the tower most recently obtained; 0 when none is pending.
    int32_t newTower = 0;
    // How many more pickings show the new tower's tip.
    int32_t showNewTowerTimes = kNewTowerTimes;

    // Appends every battle-entry tip of the loaded configuration.
    void LoadAllTips();
    // The tech manager obtained a tower of that type.
    void OnGetNewTower(int32_t towerType);
    // The picker. nullptr (logged) only when the configuration has no battle-entry tips at all.
    const table::TipsDefine* GetTips() override;
    // The first row of the tips table of that type; nullptr (logged) when there is none.
    const table::TipsDefine* GetTips(int32_t type) override;
    // The tower types of the player's tower techs; a type may come more than once.
    std::vector<int32_t> GetOwnTower() const;
    // The tip widget's lines go to the engine log.
    void WriteBattleLog(std::string_view line, bool error) override;

    // The draw over the candidates; tests seed it.
    Corvane::Random random{0};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    base::Subscription m_new_tower;
};
