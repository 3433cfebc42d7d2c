#pragma once
// The battle pass: the task points other managers add to its daily tasks and monthly challenges,
// and the values the main screen reads, all on the one battle pass record it keeps, which the
// reply to GetBattlePass (1420) sets. The points move on the client only.
#include <cstdint>
#include <memory>
#include <string>

#include "base/OrderedMap.h"
#include "commerce/TaskRules.h"
#include "core/ui/PanelViews.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/BattlePassSystemHandlers.h"
#include "protocol/player/tasks.h"
#include "services/ChannelSdks.h"

namespace table {
struct BattlePassRewardDefine;
}

// The battle pass's daily task kinds are the task list's (EnumDailyTaskType); its challenge kinds.
using EnumBattlePassDailyTask = EnumDailyTaskType;
enum class EnumChallengeTask : int32_t {
    PvpUseProp = 1,
    PvpWon = 2,
    MuseumCollectCount = 3,
    WeaponUp = 4,
    GodDamage = 5,
    GodSkillCount = 6,
    BuildTowerCount = 7,
    UseRobbit = 8,
};

// The battle pass panel as the main screen reaches it: each open of the main screen prepares it
// while the pass has rewards. The panel, once built, offers it (BattlePassSystem::m_panelView).
class BattlePassPanelView {
public:
    virtual void InitData() = 0;

protected:
    ~BattlePassPanelView() = default;
};

class BattlePassSystem : public BoundManager<BattlePassSystem, netdispatch::BattlePassSystemHandlers> {
public:
    // Asks for the battle pass state (GetBattlePass, 1420).
    void On_CSGetBattlePass();
    // 1420: the reply's record becomes the one kept (a reply without one keeps the old), then
    // on_battle_pass_change.
    void On_SCGetBattlePass(const SprotoType::GetBattlePass::response& reply) override;
    // The kept record was replaced: the main screen's red dot follows it.
    engine::Event<> on_battle_pass_change;

    // Adds num to the last daily entry, in pool order, whose BattlePassDailyTask row has that
    // Type; nothing without a record or such an entry.
    void AddDailyTaskPoint(EnumBattlePassDailyTask type, int32_t amount);
    // Adds n to every challenge entry whose BattlePassChallenge row has that Type and the record's
    // round.
    void AddChallengeTaskPoint(EnumChallengeTask type, int32_t n);

    // ---- what the main screen reads, from the same record ----
    struct RewardItem {
        int32_t id = 0;
        int32_t Status = 0;  // the position's claims: 1 free, 2 paid, 3 both
    };
    // The BattlePassReward rows of the record's round, by position (empty without a record).
    base::OrderedMap<int32_t, const table::BattlePassRewardDefine*> BattlePassRewardDic() const;
    // The claimed positions: position -> {position, claims}.
    base::OrderedMap<int32_t, RewardItem> AlreadyGetRewardPosDic() const;
    // The furthest position claimed (0 for none).
    int32_t Pos() const;
    // The game clock is before the pass's reset time.
    bool IsActive() const;

    // The battle pass panel's view while the panel lives.
    PanelView<BattlePassPanelView> m_panelView;

    // The battle pass record kept here (the reply of its request sets it); nullptr before.
    std::shared_ptr<SprotoType::player::BattlePass> m_battle_pass;
    const std::shared_ptr<SprotoType::player::BattlePass>& Record() const { return m_battle_pass; }
};
