#pragma once
// The result screen (BattleEnd, 1): opened once per finished battle with BattleEndArgs
// (battle/session/BattlePanelArgs.h: the battle type, the finished side, and the rewards each
// mode's end reply passes). It shows the outcome and each mode's figures, pays the crystals of a
// campaign battle under the daily cap, spends the energy and turns it into player experience,
// commits the battle's museum achievements and battle-pass progress and runs the timed result
// sequence; its buttons share, restart or go to the next level, quit (optionally to the hero or
// tower screen) and replay. The back key is ignored. An open whose type is no battle type it
// shows, or without a side, is logged and shows nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "battle/session/panels/BattleEndHeroExp.h"
#include "battle/view/hud/VideoReport.h"
#include "config/gen/TableEnums.h"
#include "core/ItemModel.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/windows/RankRows.h"
#include "museum/MuseumSystem.h"
#include "player/panels/PlayerExpBar.h"
#include "protocol/battle/pve_rank.h"

namespace engine {
class UINode;
class GameObject;
}  // namespace engine
namespace table {
struct CheckPointDefine;
}
class Battle;
class ChestHelper;
class ReplayVideoController;

class BattleEndController : public ArgsPanel<BattleEndArgs> {
public:
    // The jump targets of the quit.
    static constexpr int32_t kJumpNone = 0, kJumpHero = 1, kJumpTower = 2;
    // The chest of the PvP tutorial's reward.
    static constexpr int32_t kTutorialChest = 6913;

    BattleEndController() = default;
    BattleEndController(const BattleEndController&) = default;

    // ---- outcome and figures ----
    engine::Slot<engine::GameObject> WinGo{this, "WinGo"};
    engine::Slot<engine::GameObject> LoseGo{this, "LoseGo"};
    engine::Slot<engine::GameObject> Obj_LayOut2{this, "Obj_LayOut2"};
    engine::Slot<engine::GameObject> FireworkGo{this, "FireworkGo"};
    engine::Slot<engine::GameObject> LoseJumpHeroGo{this, "LoseJumpHeroGo"};
    engine::Slot<engine::GameObject> WinStarCupParentGo{this, "WinStarCup"};
    engine::Slot<engine::GameObject> LoseStarCupParentGo{this, "LoseStarCup"};
    engine::Slot<engine::GameObject> WinCupGo{this, "WinStarCup/Cup"};
    engine::Slot<engine::GameObject> WinStarGo{this, "WinStarCup/Star"};
    engine::Slot<engine::GameObject> LoseCupGo{this, "LoseStarCup/Cup"};
    engine::Slot<engine::GameObject> LoseStarGo{this, "LoseStarCup/Star"};
    engine::Slot<engine::GameObject> EndlessGo{this, "EndlessGo"};
    engine::Slot<engine::Text> EndlessWaveText{this, "EndlessGo/Wave"};
    engine::Slot<engine::GameObject> EndlessScoreGo{this, "EndlessScoreGo"};
    engine::Slot<engine::Text> EndlessScoreText{this, "EndlessScoreGo/Score"};
    engine::Slot<engine::GameObject> PvpMedalTips{this, "PvpMedalTips"};
    engine::Slot<engine::GameObject> PvpMedalGo{this, "PvpMedalGo"};
    engine::Slot<engine::Text> PvpMedalText{this, "PvpMedalGo/Medal"};
    engine::Slot<engine::Text> HasGetExpToday{this, "HasGetExpToday"};

    // ---- rewards and crystals ----
    engine::Slot<engine::GameObject> RewardsTr{this, "Rewards"};
    engine::Slot<engine::GameObject> LootGo{this, "Rewards/LootGo"};
    engine::Slot<engine::GameObject> ItemParent{this, "Rewards/LootGo/Loot/Layout/Layout"};
    engine::Slot<engine::GameObject> ItemTemplate{this, "Rewards/LootGo/Loot/Layout/Layout/Item"};
    engine::Slot<engine::GameObject> ChestContentGo{this, "ChestContentGo"};
    engine::Slot<engine::GameObject> ChestContentParent{this, "ChestContentGo/Items"};
    engine::Slot<engine::GameObject> ChestContentTemplate{this, "ChestContentGo/Items/Item"};
    engine::Slot<engine::GameObject> NoRewardGo{this, "Rewards/NoRewardGo"};
    engine::Slot<engine::GameObject> GemsGo{this, "Rewards/GemsGo"};
    engine::Slot<ItemIcon> GemsItem{this, "Rewards/GemsGo/Gems/GemsItem"};
    engine::Slot<ItemIcon> ExtraGemsItem{this, "Rewards/GemsGo/ExtraGemsItemGo/ExtraGemsItem"};
    engine::Slot<engine::GameObject> ExtraGemsItemGo{this, "Rewards/GemsGo/ExtraGemsItemGo"};
    engine::Slot<engine::Text> GemGetToday{this, "Rewards/GemsGo/GemGetToday"};

    // ---- buttons ----
    engine::Slot<engine::Button> ShareButton{this, "Bottom/Content/ShareButton"};
    engine::Slot<engine::Button> ReplayButton{this, "Bottom/Content/ReplayButton"};
    engine::Slot<engine::Button> ReportButton{this, "Bottom/Content/ReportButton"};
    engine::Slot<engine::Button> RestartButton{this, "Bottom/Content/RestartButton"};
    engine::Slot<engine::Text> RestartText{this, "Bottom/Content/RestartButton/Text"};
    engine::Slot<engine::Button> QuitButton{this, "Bottom/Content/ButtonQuit"};
    engine::Slot<engine::Button> Button_Hero{this, "LeftButtonGo/Button_Hero"};
    engine::Slot<engine::Button> Button_Tower{this, "LeftButtonGo/Button_Tower"};
    engine::Slot<engine::Button> Button_Replay{this, "LeftButtonGo/ReplayList/Button_Replay"};
    engine::Slot<engine::GameObject> LeftButtonGo{this, "LeftButtonGo"};
    engine::Slot<engine::GameObject> RightButtonGo{this, "Bottom/Content"};
    engine::Slot<engine::GameObject> BlockGo{this, "BlockGo"};

    // ---- replay list ----
    engine::Slot<engine::GameObject> Obj_Replay{this, "Obj_Replay"};
    engine::Slot<engine::GameObject> Obj_None{this, "Obj_Replay/Obj_None"};
    engine::Slot<engine::GameObject> VideoParent{this, "Obj_Replay/VideoParent"};
    engine::Slot<::PveRank> PveRankModel{this, "Obj_Replay/VideoParent/Rank"};
    engine::Slot<::VideoReport> VideoReport{this, "Obj_Replay/VideoReport"};
    engine::Slot<engine::Button> ReplayVideoButton{this, "Obj_Replay/ReplayVideoButton"};
    engine::Slot<engine::Button> ReportVideoButton{this, "Obj_Replay/ReportVideoButton"};

    // ---- experience bars ----
    engine::Slot<BattleEndHeroExp> MainHeroExp{this, "HeroExp/Main"};
    // The further heroes' bars are made from this one (hidden) under its parent.
    engine::Slot<engine::GameObject> HeroExpTemplate{this, "HeroExp/Others/Bar"};
    // Optional: a screen without it skips the player bar and its wait.
    engine::Slot<::PlayerExpBar> PlayerExpBar{this, "PlayerExpBar", engine::SlotKind::Optional};

    // ---- state ----
    Battle* battle = nullptr;
    table::BattleType type = table::BattleType::None;
    int32_t heroExp = 0;
    // The server refused the battle's end ("refused" in the open): shown, nothing credited.
    bool refused = false;
    bool Credited() const;
    int32_t playerExp = 0;
    std::vector<ItemModel> itemModeList;
    std::vector<::Chest> chestList;
    // Announced as gains when the screen is left.
    std::vector<ItemModel> ShowAddItemList;
    // The further heroes' bars of this opening, in line-up order.
    std::vector<BattleEndHeroExp*> godTowerExpList;
    bool addGem = false;
    int32_t JumpId = kJumpNone;
    ChestHelper* chestHelper = nullptr;
    // The guide video of the last campaign stage shown (empty before the first).
    std::string videoUrl;
    bool IsInitVideo = false;
    // Found on the first use of the replay list and kept.
    ReplayVideoController* replayVideoController = nullptr;
    // The crystals this opening added (0 when none), for the tests and the sequence.
    int32_t addedGems = 0;

    void Open() override;
    // The back key is ignored on this screen.
    void OnClickEscape() override {}

    void SetButtonsEnable(bool enable);
    void InitPve();
    void InitEndless();
    void InitInvade();
    void InitPvp();
    void InitDailyZone();
    void InitDungen();
    void InitClimbingTower();
    void SetRewards();
    void UseEneryAndGetExp(int32_t energy);
    void AddGem(int32_t total, bool fullLife, int32_t base);

    void OnclickShare();
    void OnclickRestart();
    void OnclickQuit();
    void OnclickReplay();
    void JumpToHero();
    void JumpToTower();
    void OnMuseumLevelChanged(int32_t from, int32_t to);
    // The replay list: the stage's guide video in the web view, and other players' runs of the
    // stage (asked for once per opening).
    void JumpToReplay();
    void InitVideo(const std::vector<std::shared_ptr<SprotoType::pvp::PveRank>>* rows);
    void ShowDetail(PveRank* row);

    // The base crystals of a campaign battle: floor(wave x (wave x repeat) / waves / waves) in
    // single floats (0 for a row without waves).
    static int32_t BaseGems(int32_t wave, int32_t rewardRepeat, int32_t waveCount);
    // The crystals a day's cap still lets in: a, or cap - today when today + a would pass it;
    // never below 0 (a cap that fell below today's count adds nothing).
    static int32_t GemsUnderCap(int32_t a, int32_t today, int32_t cap);
    // The stage video's address for this player: the base and "&uid=", "&nickname=", "&icon=",
    // "&iconframe=" with the player's id, name, head and frame, each value percent-encoded (numbers
    // stay as they are), so that a name cannot add parameters.
    static std::string getVideoUrl(const std::string& base);
    // The attribution event of a campaign check point, or "" for none.
    static std::string StageEvent(int32_t checkPointId);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    Follows<&MuseumSystem::onLevelChanged> m_followsMuseumLevel{this, &BattleEndController::OnMuseumLevelChanged};
    // Outcome visuals shared by the campaign, invasion, daily-zone and climbing set-ups.
    bool ShowOutcome(bool firework);
    void ShowReplayList(bool shown);
    // The energy a restart of the daily zone takes: none after a loss, the cost of the play just
    // made after a win.
    int32_t DailyRestartEnergy() const;
    int32_t ModeArgument() const;
    const table::CheckPointDefine* CheckPoint() const;
    // The timed sequence: the player bar, the reward counts, the museum's level-up and statues,
    // the grade-up, the hero bars, the hand-over of the rewards, the chests, then the buttons.
    engine::Routine Run();
    void SetHeroBars();
    void PlayQueued(const char* clip);
    void ShowChestContent();
    std::vector<PveRank*> m_video_rows;
    bool m_ranksAsked = false;
};
