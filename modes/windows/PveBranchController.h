#pragma once
// The branch window (PveBranch) of a season level hanging off a crystal check point: its name and
// description, the player's best wave and score, the wave-reward bar, the season's top player, the
// paged season rank list with the season footer, the season's time left and the fight button.
// And PveBranch, the same level's rank section inside the level window: the global and the
// friends' lists switched by two toggles.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "modes/PvePanelArgs.h"
#include "modes/windows/RankRows.h"
#include "pvp/panels/SeasonRewards.h"

namespace engine {
class UINode;
}  // namespace engine
namespace table {
struct CheckPointDefine;
}  // namespace table
class RankEndlessSourceMrg;

// The battle type a branch level's rank rows replay under: the ladder's for a row of non-zero
// Difficult, else the endless one.
int32_t BranchBattleType(const table::CheckPointDefine& row);

class PveBranchController : public ArgsPanel<PveBranchArgs> {
public:
    PveBranchController();
    PveBranchController(const PveBranchController&) = default;
    ~PveBranchController() override;

    engine::Slot<engine::Text> InfoText{this, "Info"};
    engine::Slot<engine::Text> NameText{this, "Name"};
    engine::Slot<engine::Text> ResetTime{this, "ResetTime"};
    engine::Slot<engine::Text> ScoreText{this, "Score"};
    engine::Slot<engine::Text> WaveText{this, "Wave"};
    engine::Slot<engine::Slider> m_slider_wave_reward{this, "WaveBar"};
    engine::Slot<engine::Image> m_tf_slider_l{this, "WaveBar/Left"};
    engine::Slot<engine::Image> m_tf_slider_r{this, "WaveBar/Right"};
    engine::Slot<PveBranchRewardIcon> m_icon_reward{this, "WaveBar/Reward"};
    engine::Slot<engine::Text> TopName{this, "Top/Name"};
    engine::Slot<engine::Image> TopPlayerFaceIcon{this, "Top/Face"};
    engine::Slot<engine::Image> TopPlayerFaceFrame{this, "Top/Frame"};
    engine::Slot<engine::Button> FightButton{this, "ButtonFight"};
    engine::Slot<engine::Button> m_button_close{this, "ButtonClose"};
    engine::Slot<engine::RecycleListView> loopListView2{this, "List"};
    engine::Slot<engine::Image> noRepGo{this, "NoRecords"};
    engine::Slot<SeasonRewards> m_season_rewards{this, "Footer"};

    // The list over the season rank, made at the first rank reply and kept for the window's life;
    // a copied window (the template's) starts without one.
    struct RankList {
        RankList() = default;
        RankList(const RankList&) {}
        RankList& operator=(const RankList&) { return *this; }
        LoopListView view;
    };
    RankList loopListView;
    std::shared_ptr<RankEndlessSourceMrg> rankEndlessSourceMrg;
    int32_t m_pve_id = 0;
    int32_t m_pve_level = 0;
    const table::CheckPointDefine* m_check_point = nullptr;
    int32_t m_wave = 0;
    int32_t m_score = 0;
    // Wave -> its reward icon on the bar.
    base::OrderedMap<int32_t, PveBranchRewardIcon*> m_wave_rewards;

    void Open() override;
    void OnRankLoaded(int32_t level);
    void OnDataChanged();
    void OnClickFight();
    // The level window of the branch level.
    void PrepareBattle();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    int32_t BattleType() const;
    void ShowWaveRewards();
    WidgetSubscription m_sourceChanged;
};

// The rank section of the level window for a branch level.
class PveBranch : public engine::MonoBehaviour {
public:
    PveBranch() = default;
    PveBranch(const PveBranch&) = default;
    ~PveBranch() override;
    static constexpr int32_t kFriendsList = 1;
    static constexpr int32_t kGlobalList = 2;

    engine::Slot<PveBranchRank> m_rank_model{this, "Rows/Row"};
    engine::Slot<engine::Image> m_obj_no_rep{this, "NoRecords"};
    engine::Slot<engine::Toggle> m_toggle_friends{this, "ToggleFriends"};
    engine::Slot<engine::Toggle> m_toggle_global{this, "ToggleGlobal"};

    int32_t m_pve_level = 0;
    const table::CheckPointDefine* m_check_point = nullptr;
    int32_t m_wave = 0;
    int32_t m_score = 0;
    std::vector<PveBranchRank*> m_rows;

    void Init(int32_t pveId);
    void ShowList(int32_t list);

    static void Build(engine::UINode& section);

protected:
    void Awake() override;

private:
    void Draw(int32_t list);
    bool m_waiting = false;
};
