#pragma once
// The season footer of the ranked lists: the time left in the season, the player's own place
// ("UI_Dont_Rank" while unranked), the reward bracket of that place and the list of every bracket
// of the list (table EndLessReward). A bracket runs from RankMax (its best place) to RankMin (its
// worst); the brackets of one battle type stand in the table best first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
namespace table {
struct EndLessRewardDefine;
}  // namespace table
class ItemIcon;

class SeasonRewards : public engine::MonoBehaviour {
public:
    SeasonRewards() = default;
    SeasonRewards(const SeasonRewards&) = default;

    engine::Slot<engine::Text> EndTimeText{this, "EndTime", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MyRankText{this, "Rank", engine::SlotKind::Optional};
    engine::Slot<ItemIcon> RewardsTemplate{this, "Rewards/Item", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> NoRewardsGo{this, "NoRewards", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> EndlessRewardIconGo{this, "AllRewards/Range", engine::SlotKind::Optional};
    int32_t battleType = 0;
    int32_t level = 0;
    int32_t rank = 0;

    // The rows of the battle type in table order; for Endless (2) only those of the chapter level.
    static std::vector<const table::EndLessRewardDefine*> GetAllRewards(int32_t type, int32_t forLevel);
    // None while unranked (0); else the first row whose RankMin is at least the place.
    static const table::EndLessRewardDefine* GetRewardsDef(const std::vector<const table::EndLessRewardDefine*>& rows,
                                                           int32_t myRank);

    // The end of the player's season of the battle type (0 without one: ended) and the text of the
    // seconds left, at least 0.
    static int64_t SeasonEnd(int32_t type);
    static std::string SeasonTimeText(int32_t type);

    void InitAllRewards(int32_t type, int32_t forLevel);
    void Init(int32_t type, int32_t ownRank, int32_t forLevel);

    // The list of every bracket only where a screen shows it (the rank panel's pages).
    static void Build(engine::UINode& footer, bool allRewards = false);
};
