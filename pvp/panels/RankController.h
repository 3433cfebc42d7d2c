#pragma once
// The rank panel (UIPanel::Rank): four tabs over four pages, the PvP rank (read whole from the PvP
// manager's rank reply), the endless ladder's and the card dungeon's ranks and the endless rank of
// each campaign chapter (paged through RankSources). Each page sets itself up once when its object
// is first made and refreshes whenever it is shown; its subscriptions to the managers' rank events
// are kept for the page's life, so a hidden page still follows the replies. Each page carries the
// season footer (SeasonRewards) on its own object, the time left, an empty-list notice and a jump
// button to its mode, which tips instead while the mode is not open to the player.
// The PvP list's rows are the arena screens' rank rows (PvpMapRank); the arena strip holds their
// grade cards.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ui/ListWidgets.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/UIArgs.h"
#include "core/ui/UIController.h"
#include "core/ui/UIPanel.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/player/social.h"
#include "pvp/PvpPanelArgs.h"
#include "pvp/panels/ArenaInfoIcon.h"
#include "pvp/panels/PvpMapRank.h"

namespace engine {
class UINode;
}  // namespace engine
namespace table {
struct ArenaDefine;
}  // namespace table
class ItemIcon;
class RankDungenSourceMgr;
class RankEndlessSourceMrg;
class SeasonRewards;

// Kept by a page for its life; a copied page (the panel template's) starts without one.
struct RankPageList {
    RankPageList() = default;
    RankPageList(const RankPageList&) {}
    RankPageList& operator=(const RankPageList&) { return *this; }
    LoopListView view;
};

// What every page shares: its footer, season text, list, empty notice and jump button.
class RankPage : public engine::MonoBehaviour {
public:
    RankPage() = default;
    RankPage(const RankPage&) = default;
    engine::Slot<engine::Text> SeasonTimeText{this, "SeasonTime"};
    engine::Slot<engine::RecycleListView> RankListView{this, "List"};
    engine::Slot<engine::GameObject> NobodyGo{this, "Nobody", engine::SlotKind::Optional};
    engine::Slot<engine::Button> JumpButton{this, "Jump"};
    SeasonRewards* Footer() const;
    virtual void OnclickJump() = 0;

    // A page's layout: the footer on the page's object, season text, list, notice, jump button.
    static void BuildPage(engine::UINode& page, float rowHeight, bool paged);

protected:
    void BindJump();
    // The mode gate of a battle type: its entry row's check point passed.
    static bool IsModeOpen(int32_t battleType);
    // Closes the rank panel and opens the mode's, or tips the key.
    void Jump(int32_t battleType, UIPanel panel, UIObjects args, const char* tip);
};

class RankPvp : public RankPage {
public:
    RankPvp() = default;
    RankPvp(const RankPvp&) = default;
    engine::Slot<engine::Text> MyMedalText{this, "MyMedal"};
    engine::Slot<engine::Text> MyRankText{this, "MyRank"};
    engine::Slot<ArenaInfoIcon> ModelArena{this, "Arenas/Arena"};
    engine::Slot<ItemIcon> MyRewardsItem{this, "MyRewards/Item"};
    engine::Slot<engine::GameObject> NoRewardGo{this, "NoReward"};
    engine::Slot<engine::Image> ArenaStageIcon{this, "Stage/Icon"};
    engine::Slot<engine::Text> ArenaStageName{this, "Stage/Name"};
    engine::Slot<engine::Text> ArenaStage{this, "Stage/Text"};
    engine::Slot<engine::GameObject> StageGo{this, "Stage"};
    bool inited = false;
    std::shared_ptr<SprotoType::PvpRank::response> response;

    void OnPvpRank(const SprotoType::PvpRank::response& reply);
    void Init(std::shared_ptr<SprotoType::PvpRank::response> reply);
    void InitMyInfo(const SprotoType::pvp::PvpCountryRank* rank);
    void UpdateSeaonTime();
    void InitRank();
    void InitMyRewards();
    void InitStage();
    engine::ListItem* OnGetItemByIndex(engine::RecycleListView* list, int32_t index);
    void OnclickJump() override;

    static void Build(engine::UINode& page);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    int32_t OwnMedal() const;
    WidgetSubscription m_rank;
    // The arena cards made at creation, filled once they have woken (a copy binds its slots then).
    std::vector<engine::GameObject*> m_arenaCards;
};

class RankEndlessLadder : public RankPage {
public:
    RankEndlessLadder() = default;
    RankEndlessLadder(const RankEndlessLadder&) = default;
    std::shared_ptr<RankEndlessSourceMrg> rankEndlessSourceMrg;
    RankPageList loopListView;

    void OnDataChanged();
    void OnclickJump() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    WidgetSubscription m_changed;
};

class RankDungen : public RankPage {
public:
    RankDungen() = default;
    RankDungen(const RankDungen&) = default;
    bool inited = false;
    std::shared_ptr<RankDungenSourceMgr> rankDungenSourceMgr;
    RankPageList loopListView;

    void OnDataChanged();
    void OnclickJump() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    WidgetSubscription m_changed;
};

class RankEndless : public RankPage {
public:
    RankEndless() = default;
    RankEndless(const RankEndless&) = default;
    engine::Slot<engine::Toggle> ChapterToggle{this, "Chapters/Chapter"};
    engine::Slot<engine::ToggleGroup> ToggleGroup{this, "Chapters"};
    int32_t rankId = -1;
    std::shared_ptr<RankEndlessSourceMrg> rankEndlessSourceMrg;
    RankPageList loopListView;

    void OnToggleValueChanged(bool on);
    void ShowRank(int32_t id);
    void OnDataChanged();
    void OnclickJump() override;

    static void Build(engine::UINode& page);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SelectFirst();
    engine::Routine SelectFirstAtEndOfFrame();
    WidgetSubscription m_changed;
};

class RankController : public ArgsPanel<RankArgs> {
public:
    RankController() = default;
    RankController(const RankController&) = default;
    engine::Slot<engine::ToggleGroup> ToggleGroup{this, "Tabs"};
    engine::Slot<engine::Toggle> PvpTab{this, "Tabs/Pvp"};
    engine::Slot<engine::Toggle> LadderTab{this, "Tabs/EndlessLader"};
    engine::Slot<engine::Toggle> DungenTab{this, "Tabs/Dungen"};
    engine::Slot<engine::Toggle> EndlessTab{this, "Tabs/Endless"};
    engine::Slot<engine::Button> CloseButton{this, "ButtonClose"};
    std::vector<engine::Toggle*> Toggles() const;

    void Open() override;
    void Select(RankToggle tab);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};
