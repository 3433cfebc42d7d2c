#pragma once
// The rows and icons the PvE windows and the rank screens share: a level's recorded run
// (PveRank), a season rank row (PveBranchRank, with its list data EndlessRankData), a ladder wave
// reward (EndLessRankRewardIcon), a season reward range (EndLessRewardIcon) and a branch level's
// wave reward on its bar (PveBranchRewardIcon). Each has a static Build that makes its template.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ui/ItemIcon.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "protocol/battle/pve_rank.h"
#include "pvp/panels/RankUnit.h"

namespace engine {
class UINode;
}  // namespace engine
namespace table {
struct CheckPointDefine;
}  // namespace table

// One row of a season or ladder list, as its data source keeps it: a recycled row view shows the
// expanded state of the row it shows.
struct EndlessRankData {
    std::shared_ptr<SprotoType::pvp::PveBranchRank> data;
    bool IsExpand = false;
};

// One recorded run of a level: who, with which hero, how long ago.
class PveRank : public engine::MonoBehaviour {
public:
    PveRank() = default;
    PveRank(const PveRank&) = default;
    using ShowDetailCallback = std::function<void(PveRank*)>;

    engine::Slot<engine::Image> ImageHead{this, "ButtonHead/Head"};
    engine::Slot<engine::Image> ImageFrame{this, "ButtonHead/Frame"};
    engine::Slot<engine::Button> m_button_head{this, "ButtonHead"};
    engine::Slot<engine::Image> ImageHeroSkin{this, "HeroSkin"};
    engine::Slot<engine::Image> heroQualityImage{this, "Quality"};
    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Text> m_text_login_time{this, "LoginTime"};
    engine::Slot<engine::Toggle> ShowDetailToggle{this, "ShowDetail"};
    engine::Slot<engine::Button> m_button_replay{this, "ButtonReplay"};

    std::shared_ptr<SprotoType::pvp::PveRank> m_rank;
    int32_t battleType = 0;
    ShowDetailCallback ShowDetailAction;

    void InitIcon(std::shared_ptr<SprotoType::pvp::PveRank> rank, int32_t type, ShowDetailCallback onShowDetail);
    void ReplayVideo();
    void ShowDetail();
    void OnclickIcon();

    static void Build(engine::UINode& row);

protected:
    void Awake() override;
};

// One season rank row: place, player, main hero, wave, score, the replay on the player's own row.
class PveBranchRank : public engine::MonoBehaviour {
public:
    PveBranchRank() = default;
    PveBranchRank(const PveBranchRank&) = default;
    static constexpr float Height = 143;
    static constexpr float ExpandHeight = 284;

    engine::Slot<engine::Image> m_image_top{this, "Top"};
    engine::Slot<engine::Text> m_text_rank{this, "Rank"};
    engine::Slot<engine::Button> ButtonImage{this, "ButtonHead"};
    engine::Slot<engine::Image> Image_Head{this, "ButtonHead/Head"};
    engine::Slot<engine::Image> Image_Frame{this, "ButtonHead/Frame"};
    engine::Slot<engine::Image> Image_HeroSkin{this, "HeroSkin"};
    engine::Slot<engine::Image> Image_Quility{this, "Quality", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Text> m_text_wave{this, "Wave"};
    engine::Slot<engine::Text> m_text_score{this, "Score"};
    engine::Slot<engine::Image> m_obj_star_model{this, "Stars/Star"};
    engine::Slot<engine::Button> m_button_rep{this, "ButtonReplay"};
    engine::Slot<engine::Toggle> ExpandToggle{this, "Expand"};
    engine::Slot<engine::Image> m_icon_hero{this, "HeroIcon"};
    engine::Slot<engine::Text> m_text_hero_level{this, "HeroIcon/Level"};
    engine::Slot<RankUnit> rankUnit{this, "LineUp/Unit"};

    std::shared_ptr<SprotoType::pvp::PveBranchRank> m_rank;
    // The list data of the row when it lives in a recycling list; nullptr otherwise.
    EndlessRankData* rankData = nullptr;
    int32_t battleType = 0;

    void InitIcon(std::shared_ptr<SprotoType::pvp::PveBranchRank> row, int32_t type);
    void InitIcon(EndlessRankData* data, int32_t type);
    void OnclickReplay();
    void OnclickIcon();
    void OnExpandToggleChanged(bool on);

    static void Build(engine::UINode& row);

protected:
    void Awake() override;

private:
    std::vector<engine::GameObject*> m_stars;
    std::vector<engine::GameObject*> m_units;
};

// One wave reward of a ladder level, marked once the ladder window's best wave reaches it.
class EndLessRankRewardIcon : public engine::MonoBehaviour {
public:
    EndLessRankRewardIcon() = default;
    EndLessRankRewardIcon(const EndLessRankRewardIcon&) = default;

    engine::Slot<engine::Text> Text_Wave{this, "Wave"};
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Number{this, "Number"};
    engine::Slot<engine::Image> Obj_Reach{this, "Reach"};
    int32_t ItemId = 0;
    int32_t Number = 0;
    int32_t WaveNumber = 0;

    void Init(int32_t itemId, int32_t number, int32_t waveNumber);
    void UpdateData();

    static void Build(engine::UINode& icon);
};

// One season reward range of table EndLessReward with its items.
class EndLessRewardIcon : public engine::MonoBehaviour {
public:
    EndLessRewardIcon() = default;
    EndLessRewardIcon(const EndLessRewardIcon&) = default;

    engine::Slot<engine::Text> Text_Name{this, "Name"};
    engine::Slot<ItemIcon> m_item_model{this, "Items/Item"};
    int32_t RewardId = 0;

    void Init(int32_t rewardId);
    void Show();

    static void Build(engine::UINode& icon);

private:
    std::vector<engine::GameObject*> m_items;
};

// One wave reward on a branch level's bar: reached or not, with its items.
class PveBranchRewardIcon : public engine::MonoBehaviour {
public:
    PveBranchRewardIcon() = default;
    PveBranchRewardIcon(const PveBranchRewardIcon&) = default;

    engine::Slot<engine::Button> m_button_icon{this, "Button"};
    engine::Slot<engine::Text> m_text_wave{this, "Wave"};
    engine::Slot<engine::Text> m_text_reward_name{this, "RewardName"};
    engine::Slot<ItemIcon> m_reward_item_model{this, "Items/Item"};
    engine::Slot<engine::Image> m_obj_unget{this, "Unget"};
    engine::Slot<engine::Image> m_obj_get{this, "Get"};
    engine::Slot<engine::Image> m_obj_get_1{this, "Get1"};
    std::vector<ItemIcon*> m_rewards;
    int32_t m_wave = 0;

    void Init(int32_t wave, bool get, const table::CheckPointDefine& checkPoint);

    static void Build(engine::UINode& icon);

protected:
    void Start() override;
};
