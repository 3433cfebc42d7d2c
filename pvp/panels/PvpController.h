#pragma once
// The PvP arena panel (UIPanel::Pvp), the PvP home screen: the player's arena grade (the Arena
// row the medals reach) with its medal range and weekly reward, the medal and crystal counts, the
// chest grooves with their refresh and purchase, the season's time left and the match button with
// its energy cost; sub-views list every grade and show the reward, last-season and rule texts.
// The match button asks the PvP manager for an opponent with the matching panel open or, while
// the PvP tutorial runs, builds the tutorial match locally. Prices come from the configuration
// script; a price it cannot give refuses the refresh or purchase with nothing sent or spent.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/ui/ItemIcon.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/ArenaInfoIcon.h"
#include "pvp/panels/MedalGradeIcon.h"
#include "pvp/panels/PvpBattleLog.h"
#include "pvp/panels/PvpMapRank.h"
#include "pvp/panels/TreasureBoxStatus.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
namespace table {
struct ArenaDefine;
}  // namespace table

// The groove purchase's confirm box.
class PvpBuyIcon : public engine::MonoBehaviour {
public:
    PvpBuyIcon() = default;
    PvpBuyIcon(const PvpBuyIcon&) = default;

    engine::Slot<engine::Button> Button_Ok{this, "ButtonOk"};
    engine::Slot<engine::Button> Button_Cancel{this, "ButtonCancel"};
    engine::Slot<engine::Image> Image_Res{this, "Res"};
    engine::Slot<engine::Text> Text_Number{this, "Number"};
    std::function<void()> Action_OnclickOk;

    void Init(int32_t resourceNumber);
    void OnClickOk();
    void OnClickCancel();

    static void Build(engine::UINode& box);

protected:
    void Awake() override;
};

// The PvP manager redraws the groove row through the panel (PvpArenaView) while the panel lives.
class PvpController : public UIController, public PvpArenaView {
public:
    PvpController() = default;
    PvpController(const PvpController&) = default;

    // player header
    engine::Slot<engine::Text> PlayerName{this, "Window/Header/Name"};
    engine::Slot<engine::Image> Image_Head{this, "Window/Header/Head"};
    engine::Slot<engine::Image> Image_Frame{this, "Window/Header/Frame"};
    engine::Slot<engine::Image> Image_HeadS{this, "Window/Header/HeadS"};
    engine::Slot<engine::Image> Image_FrameS{this, "Window/Header/FrameS"};
    engine::Slot<engine::Text> CrystalNumber{this, "Window/Header/Crystal"};
    engine::Slot<MedalGradeIcon> MedalGrade{this, "Window/Board/MedalGrade"};
    engine::Slot<engine::Text> MedalNumber{this, "Window/Header/Medal"};
    engine::Slot<engine::Button> Button_AddCrystal{this, "Window/Header/ButtonAddCrystal"};
    // grade board
    engine::Slot<engine::Image> PlayBoardBackGround{this, "Window/Board/Picture"};
    engine::Slot<engine::Text> ChapterLevel{this, "Window/Board/Level"};
    engine::Slot<engine::Text> ChapterName{this, "Window/Board/Name"};
    engine::Slot<engine::Text> MedalLimitJoinIn{this, "Window/Board/Range"};
    engine::Slot<engine::Button> Button_Chapter{this, "Window/Board/ButtonChapter"};
    // weekly reward
    engine::Slot<ItemIcon> RewardModel{this, "Window/Reward/Item"};
    std::vector<ItemIcon*> RewardList;
    // chest grooves
    engine::Slot<TreasureBoxStatus> ModelBoxStatus{this, "Window/Boxes/Box"};
    std::vector<TreasureBoxStatus*> BoxStatusList;
    engine::Slot<engine::Button> Button_AddSlot{this, "Window/ButtonAddSlot"};
    engine::Slot<engine::Button> Button_Refresh{this, "Window/ButtonRefresh"};
    engine::Slot<engine::Text> RefreshTime{this, "Window/RefreshTime"};
    engine::Slot<PvpBuyIcon> DailyBuyView{this, "BuyView"};
    engine::Slot<engine::Button> Button_ChestJump{this, "Window/ButtonChestJump"};
    // season and match
    engine::Slot<engine::Text> SeasonTimeShow{this, "Window/SeasonTime"};
    engine::Slot<engine::Text> Text_SeasonTimeShow{this, "Window/SeasonEnd"};
    engine::Slot<engine::Button> Button_Pair{this, "Window/ButtonFight"};
    engine::Slot<engine::Text> Text_CostEnergy{this, "Window/ButtonFight/Cost/Text"};
    // reward, season and rule views
    engine::Slot<engine::GameObject> RewardView{this, "RewardView"};
    engine::Slot<engine::GameObject> LastSeasonView{this, "LastSeasonView"};
    engine::Slot<engine::GameObject> RuleView{this, "RuleView"};
    engine::Slot<engine::Button> Button_Reward{this, "Window/ButtonReward"};
    engine::Slot<engine::Button> Button_More{this, "Window/ButtonMore"};
    engine::Slot<engine::Button> Button_CloseReward{this, "RewardView/ButtonClose"};
    engine::Slot<engine::Button> Button_CloseSeason{this, "LastSeasonView/ButtonClose"};
    engine::Slot<engine::Button> Button_CloseRule{this, "RuleView/ButtonClose"};
    // rank view: the own place and medals, the country list with its podium, the friends' list
    // with the own row, the last-season list (shown in LastSeasonView)
    engine::Slot<engine::GameObject> RankView{this, "RankView"};
    engine::Slot<engine::Button> Button_CloseRank{this, "RankView/ButtonClose"};
    engine::Slot<engine::Text> Text_SelfRank{this, "RankView/SelfRank"};
    engine::Slot<engine::Text> Text_SelfRankPvp{this, "Window/SelfRank"};
    engine::Slot<engine::Text> Text_SelfMedal{this, "RankView/SelfMedal"};
    engine::Slot<PvpMapRank> RankModel{this, "RankView/Country/List/Rank"};
    std::vector<PvpMapRank*> RankList;
    engine::Slot<PvpMapRank> Rank1{this, "RankView/Country/Top/Rank1"};
    engine::Slot<PvpMapRank> Rank2{this, "RankView/Country/Top/Rank2"};
    engine::Slot<PvpMapRank> Rank3{this, "RankView/Country/Top/Rank3"};
    engine::Slot<PvpMapRank> RankFriendModel{this, "RankView/Friends/List/Rank"};
    std::vector<PvpMapRank*> RankFriendList;
    engine::Slot<PvpMapRank> FriendSelf{this, "RankView/Friends/Self"};
    engine::Slot<PvpMapRank> RankSeasonModel{this, "LastSeasonView/List/Rank"};
    std::vector<PvpMapRank*> RankLastSeasonList;
    engine::Slot<engine::Button> Button_Rank{this, "Window/ButtonRank"};
    // replay view
    engine::Slot<engine::GameObject> ReplayView{this, "ReplayView"};
    engine::Slot<PvpBattleLog> PvpReplayModel{this, "ReplayView/List/Log"};
    std::vector<PvpBattleLog*> PvpReplayList;
    engine::Slot<engine::GameObject> NoneReplayInfoTip{this, "ReplayView/NoneTip"};
    engine::Slot<engine::Button> Button_Replay{this, "Window/ButtonReplay"};
    engine::Slot<engine::Button> Button_CloseReplay{this, "ReplayView/ButtonClose"};
    // grade list view
    engine::Slot<engine::GameObject> ArenaView{this, "ArenaView"};
    engine::Slot<ArenaInfoIcon> ModelArena{this, "ArenaView/List/Arena"};
    std::vector<ArenaInfoIcon*> ArenaInfoList;
    engine::Slot<engine::Button> Button_ArenaViewClose{this, "ArenaView/ButtonClose"};
    // other
    engine::Slot<engine::Button> Button_Close{this, "Window/ButtonClose"};
    engine::Slot<engine::Button> m_button_help{this, "Window/ButtonHelp"};
    float SecondTime = 1.0f;

    void Open() override;
    void Close() override;
    // The arena row reached with `medal` medals (the grade), nullptr for none.
    static const table::ArenaDefine* GetArenaDefine(int32_t medal);
    void UpdateRewardShow(const table::ArenaDefine& row);
    void ShowTreasureBoxStatus() override;
    void RefreshTreasureBox() override;
    // The rank requests: the country board at once, the friends' once the friend list is loaded.
    void OnClickRank();
    // Every rank reply shows the rank view (also after the player closed it). Without an own
    // entry the own texts and the own friends row stay as they were.
    void UpdateSelfInfo(const std::shared_ptr<SprotoType::pvp::PvpCountryRank>& self) override;
    // The country rows; a place 1 to 3 also fills its podium row (others leave the podium).
    void InitRank(const RankEntries& entries) override;
    void InitFriendRank(const RankEntries& entries) override;
    void InitSeasonRank(const RankEntries& entries) override;
    void ShowNoneReplayInfoTip(bool shown) override;
    // Shows the replay view with one entry per battle, in list order.
    void InitReplayList(const std::vector<std::shared_ptr<SprotoType::pvp::BattleField>>& fields) override;
    void OnClickReplay();
    void OnClickCloseRank();
    void OnClickCloseReplay();
    void OnMedalChanged();

    void OnClickPair();
    void OnClickChapter();
    void OnClickRefresh();
    void OnClickUnlock();
    void OnClickJump();
    void OnClickReward();
    void OnClickMore();
    void OnClickRule();
    void OnClickClose();
    void OnClickCloseReward();
    void OnClickCloseSeason();
    void OnClickCloseRule();
    void OnClickCloseArenaView();

    // The refresh paid for: the button hidden, 217, then the crystals taken.
    void SplashTreasurePay(int32_t price);
    // The groove paid for: 220 and the crystals taken, or the crystal dialog.
    void PayCrystalForSlot(int32_t price, int32_t index);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCrystalChanged();
    FollowsItem m_followsCrystal{this, ItemId::Crystal, &PvpController::OnCrystalChanged};
    Follows<&PlayerSystem::m_action_medal_changed> m_followsMedal{this, &PvpController::OnMedalChanged};
    OffersView<&PvpSystem::m_arena_view> m_offersArena{this};
    void ShowTimes();
    void ShowGrade(const table::ArenaDefine* grade);
    engine::Routine GuideMatch();
};
