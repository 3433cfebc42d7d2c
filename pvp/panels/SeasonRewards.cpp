/*
 * Fills the season footer from the loaded player and the EndLessReward table. Init writes the time
 * left and the place, then picks one bracket through GetAllRewards and GetRewardsDef and shows
 * either its icons or the no-rewards mark. InitAllRewards separately lists the brackets, and only
 * where Build was asked for that list. Table rows are passed as pointers into the config and never
 * copied.
 */
#include "pvp/panels/SeasonRewards.h"

#include <string>

#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/ModeRules.h"
#include "modes/windows/RankRowParts.h"
#include "modes/windows/RankRows.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"

namespace {

// The one battle type whose brackets also depend on the chapter level; for the others row.Level is
// not looked at.
constexpr int32_t kEndless = 2;

}  // namespace

// The child names must match the slot paths in the class. Without `allRewards` the
// "AllRewards/Range" slot finds nothing, and InitAllRewards stops after storing its arguments.
void SeasonRewards::Build(engine::UINode& footer, bool allRewards) {
    footer.Add<SeasonRewards>();
    footer.Text("EndTime").Size(240, 40).Pos(-260, 0);
    footer.Text("Rank").Size(300, 40);
    engine::UINode rewards = footer.Child("Rewards").Size(300, 60).Pos(240, 0);
    rewards.Add<engine::HorizontalLayoutGroup>();
    engine::UINode item = rewards.Image("Item").Size(60, 60);
    item.Text("Count").Size(60, 24).Pos(0, -24);
    item.Add<ItemIcon>();
    footer.Child("NoRewards").Size(200, 40).Pos(240, 0).Active(false);
    if (!allRewards) return;
    engine::UINode all = footer.Child("AllRewards").Size(700, 400).Pos(0, 240);
    all.Add<engine::VerticalLayoutGroup>();
    engine::UINode range = all.Child("Range");
    EndLessRewardIcon::Build(range);
    range.Active(false);
}

int64_t SeasonRewards::SeasonEnd(int32_t type) {
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player || !player->playerData || !player->playerData->personal()) return 0;
    // A missing season reads as the empty season: it has ended.
    return modes::SeasonOf(*player->playerData->personal(), type).end_time();
}

// Without a season the end is 0, so the difference is negative and is clamped to 0 seconds.
std::string SeasonRewards::SeasonTimeText(int32_t type) {
    return Common::TimeShow(rankrow::ClampSeconds(SeasonEnd(type) - GameTime::GameSystemTime()));
}

// The pointers lead into the config's own rows, so they hold only while that table stays loaded
// and unchanged.
std::vector<const table::EndLessRewardDefine*> SeasonRewards::GetAllRewards(int32_t type, int32_t forLevel) {
    std::vector<const table::EndLessRewardDefine*> rows;
    const table::Config* config = ResManager::Config.get();
    if (!config) return rows;
    for (const table::EndLessRewardDefine& row : config->EndLessReward) {
        if (row.Type != type) continue;
        if (type == kEndless && row.Level != forLevel) continue;
        rows.push_back(&row);
    }
    return rows;
}

// RankMax is not tested, so the result relies on the rows standing best first. With RankMin 1, 10
// and 50, place 7 passes over 1 and takes 10; place 60 finds no row.
const table::EndLessRewardDefine* SeasonRewards::GetRewardsDef(
    const std::vector<const table::EndLessRewardDefine*>& rows, int32_t myRank) {
    if (myRank == 0) return nullptr;
    for (const table::EndLessRewardDefine* row : rows)
        if (row && row->RankMin >= myRank) return row;
    return nullptr;
}

void SeasonRewards::InitAllRewards(int32_t type, int32_t forLevel) {
    battleType = type;
    level = forLevel;
    if (!EndlessRewardIconGo) return;
    const auto rows = GetAllRewards(type, forLevel);
    EndlessRewardIconGo->SetActive(false);
    // The copies follow the template, which stays the first child of their parent.
    const auto copies = UIManager::ClonePrefab(EndlessRewardIconGo.get(), static_cast<int32_t>(rows.size()), 1);
    // Copy k shows row k; both sizes are tested in case fewer copies than rows come back.
    for (size_t k = 0; k < copies.size() && k < rows.size(); ++k)
        if (auto* icon = copies[k]->GetComponent<EndLessRewardIcon>()) icon->Init(rows[k]->id);
}

void SeasonRewards::Init(int32_t type, int32_t ownRank, int32_t forLevel) {
    battleType = type;
    level = forLevel;
    rank = ownRank;
    if (EndTimeText) EndTimeText->SetText(SeasonTimeText(type));
    if (MyRankText)
        MyRankText->SetText(ownRank == 0 ? Corvane::UILocalize::Get("UI_Dont_Rank") : std::to_string(ownRank));
    // The vector is a temporary, but the bracket points at the config's row, not into the vector,
    // so it stays valid below.
    const table::EndLessRewardDefine* bracket = GetRewardsDef(GetAllRewards(type, forLevel), ownRank);
    if (!NoRewardsGo || !RewardsTemplate) return;
    engine::Transform* parent = RewardsTemplate->transform()->parent();
    if (!bracket) {
        NoRewardsGo->SetActive(true);
        if (parent) parent->gameObject()->SetActive(false);
        return;
    }
    NoRewardsGo->SetActive(false);
    if (parent) parent->gameObject()->SetActive(true);
    // Reward is a flat list of pairs: four values give two icons, and an odd last value is dropped
    // by the division.
    const int32_t pairs = static_cast<int32_t>(bracket->Reward.size() / 2);
    UIManager::ClonePrefab(RewardsTemplate->gameObject(), pairs);
    // Icon k reads values 2k and 2k + 1, so the second icon takes Reward[2] and Reward[3].
    for (int32_t k = 0; parent && k < pairs && k < parent->childCount(); ++k)
        if (auto* icon = parent->GetChild(k)->gameObject()->GetComponent<ItemIcon>())
            icon->UpdateIcon(bracket->Reward[static_cast<size_t>(2 * k)],
                             bracket->Reward[static_cast<size_t>(2 * k + 1)]);
}
