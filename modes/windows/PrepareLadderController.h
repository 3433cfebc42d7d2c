#pragma once
// The endless ladder's prepare screen (PrepareLadder): the player's own place and its bracket's
// reward, every bracket of the season, the wave rewards with the best wave reached, the season's
// top player, the time to the season's end, the energy of a fight and the ladder's rank list. A
// fight opens the level window on the ladder's check point; the battle and what it spends are the
// window's. The PvE manager refreshes the screen on each ladder rank reply through PveLadderView,
// open or not: the screen registers itself for the whole life of its object.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"

namespace engine {
class UINode;
}  // namespace engine
namespace table {
struct CheckPointDefine;
}  // namespace table
class EndLessRankRewardIcon;
class EndLessRewardIcon;
class ItemIcon;
class RankEndlessSourceMrg;

class PrepareLadderController : public UIController, public PveLadderView {
public:
    PrepareLadderController() = default;
    PrepareLadderController(const PrepareLadderController&) = default;
    ~PrepareLadderController() override;

    static constexpr int32_t kCheckPointId = 10000;

    engine::Slot<engine::Button> Button_Fight{this, "Window/ButtonFight"};
    engine::Slot<engine::Button> RankButton1{this, "Window/RankButton1"};
    engine::Slot<engine::Button> RankButton2{this, "Window/RankButton2"};
    engine::Slot<engine::Button> CloseButton{this, "Window/ButtonClose"};
    engine::Slot<engine::Text> Text_SelfRank{this, "Window/SelfRank"};
    engine::Slot<engine::GameObject> Obj_TextNone{this, "Window/TextNone"};
    engine::Slot<ItemIcon> RewardModelIcon{this, "Window/SelfReward/Item"};
    std::vector<engine::GameObject*> RewardModelList;
    engine::Slot<EndLessRewardIcon> RewardModel{this, "Window/Brackets/Range"};
    engine::Slot<EndLessRankRewardIcon> RewardRankModel{this, "Window/Waves/Viewport/Content/Wave"};
    base::OrderedMap<int32_t, EndLessRankRewardIcon*> EndLessRewardDic;
    engine::Slot<engine::ScrollRect> scrollRect{this, "Window/Waves"};
    engine::Slot<engine::RectTransform> contentPanel{this, "Window/Waves/Viewport/Content"};
    int32_t m_self_wave = 0;
    int32_t CheckPointId = kCheckPointId;
    bool InitOnceReward = false;
    engine::Slot<engine::Text> Text_TopName{this, "Window/Top/Name"};
    engine::Slot<engine::Image> TopPlayerFaceIcon{this, "Window/Top/Face"};
    engine::Slot<engine::Image> TopPlayerFaceFrame{this, "Window/Top/Frame"};
    engine::Slot<engine::Text> ResetTime{this, "Window/ResetTime"};
    engine::Slot<engine::Text> Text_CostEnergy{this, "Window/Energy/Cost"};
    const table::CheckPointDefine* checkPointDefine = nullptr;
    engine::Slot<engine::GameObject> rankGo{this, "RankGo"};
    engine::Slot<engine::GameObject> noRepGo{this, "RankGo/NoRecords"};
    engine::Slot<engine::RecycleListView> loopListView2{this, "RankGo/List"};
    // The rank list and its source, made at the first rank-button tap and kept for the panel's
    // life; a copied panel (the template's) starts without them.
    struct RankList {
        RankList() = default;
        RankList(const RankList&) {}
        RankList& operator=(const RankList&) { return *this; }
        LoopListView view;
    };
    RankList loopListView;
    std::shared_ptr<RankEndlessSourceMrg> rankEndlessSourceMrg;

    void Open() override;
    void InitShow(const table::CheckPointDefine& row);
    void JumpToAppointPos();
    void SnapTo(engine::RectTransform* target);
    void OnClickFight();
    void RealFight();
    void OnRankButtonClicked();

    // PveLadderView
    void SplashRank() override;
    void SplashRankReward() override;
    void LoadBranchIcon(int32_t level) override;
    int32_t SelfWaveNum() const override { return m_self_wave; }

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    // The manager refreshes this screen on every ladder reply, open or closed.
    OffersView<&PveSystem::m_ladder_view> m_offersLadder{this};
    void Fight();
    WidgetSubscription m_rankChanged;
};
