/*
 * Builds and drives the rank panel, where each of four tabs shows one page. Opening the panel
 * selects a tab, the tab's toggle event activates its page, and the page's OnEnable asks for data.
 * The PvP page keeps one whole server reply and fills its list, rewards and stage from it. The
 * ladder, dungeon and chapter pages instead load through a source object that feeds the list and
 * raises dataChanged, on which they update the footer and the empty-list picture. RankPage
 * supplies the common layout and the jump to the mode itself.
 */
#include "pvp/panels/RankController.h"
#include "pvp/panels/RankTop.h"

#include <algorithm>
#include <any>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/windows/RankRows.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/RankSources.h"
#include "pvp/panels/SeasonRewards.h"
#include "screens/heroes/ScreenParts.h"

namespace {

using screenparts::SetShown;
using screenparts::SetText;

// IsModeOpen casts the mode number it is given to table::BattleType, so kPvp, kLadder and kDungen
// must keep the values of that enum.
constexpr int32_t kEndless = 2;
constexpr int32_t kPvp = 4;
constexpr int32_t kLadder = 6;
constexpr int32_t kDungen = 7;
// Stands in for a chapter level where there is none: the ladder's record is looked up under this
// key, and the dungeon passes it to its footer too.
constexpr int32_t kLadderLevel = -1;
// Row count the PvP list starts with before a reply is there. InitRank replaces it with the real
// size, and until then OnGetItemByIndex returns nullptr for every index.
constexpr int32_t kPvpEntries = 100;

using accessors::Tables;

// The result points into PveSystem's own storage, so use it at once and do not keep it. It is
// nullptr without the system, without an entry for the level, or for an empty entry.
const SprotoType::GetPveBranchRank::response* BranchRecord(int32_t level) {
    const PveSystem* pve = PveSystem::Instance;
    if (!pve) return nullptr;
    auto it = pve->m_ranks_branch.find(level);
    return it != pve->m_ranks_branch.end() ? it->second.get() : nullptr;
}

// The list of a paged page with its load-more row.
void BuildPagedList(engine::UINode& list, float rowHeight, bool dungeon) {
    // Both row kinds are registered under the name "Clone"; the flag only decides which row
    // component is built on it.
    engine::UINode clone = list.ListTemplate("Clone", rowHeight);
    if (dungeon)
        DungenRank::Build(clone);
    else
        PveBranchRank::Build(clone);
    engine::UINode load = list.ListTemplate("Load", 100);
    LoadMoreTips::Build(load);
}

// Exactly `pairs` active item cells under the template's parent, filled from the flat list.
void FillItems(ItemIcon* model, const std::vector<int32_t>& flat) {
    if (!model) return;
    // Two neighbouring numbers make one cell: {101, 5, 102, 3} gives two cells, (101, 5) and (102,
    // 3). A leftover last number is ignored, and an empty list leaves no active cell.
    const int32_t pairs = static_cast<int32_t>(flat.size() / 2);
    UIManager::ClonePrefab(model->gameObject(), pairs);
    engine::Transform* parent = model->transform()->parent();
    for (int32_t k = 0; parent && k < pairs && k < parent->childCount(); ++k)
        if (auto* icon = parent->GetChild(k)->gameObject()->GetComponent<ItemIcon>())
            icon->UpdateIcon(flat[static_cast<size_t>(2 * k)], flat[static_cast<size_t>(2 * k + 1)]);
}

}  // namespace

// ---- the pages' common part ---------------------------------------------------------------------

void RankPage::BuildPage(engine::UINode& page, float rowHeight, bool paged) {
    page.Stretch();
    SeasonRewards::Build(page, paged);
    page.Text("SeasonTime").Size(300, 40).Pos(400, 300);
    // The list is created without row templates. The caller finds it by name and adds those its
    // page needs.
    page.List("List").Size(780, 420).Pos(100, 0);
    if (paged) page.Image("Nobody").Size(300, 100).Pos(100, 0).Active(false);
    page.Button("Jump", "btn_yellow", "UI_Go").Size(200, 80).Pos(450, -300);
    (void)rowHeight;
}

// Looks on the page's own object, so the result can be null; callers test it before use.
SeasonRewards* RankPage::Footer() const { return GetComponent<SeasonRewards>(); }

void RankPage::BindJump() {
    // One binding serves all the pages, because OnclickJump is each page's own; Life() ties the
    // listener to the page.
    if (JumpButton) JumpButton->onClick.AddListener([this] { OnclickJump(); }, Life());
}

// Follows the mode's entry row to its PveCondition, from there to the base checkpoint, and asks
// whether that one is passed. A missing table, row or system counts as closed.
bool RankPage::IsModeOpen(int32_t battleType) {
    const table::Config* config = Tables();
    if (!config || !PveSystem::Instance) return false;
    const table::GamePlayEnterDefine* enter =
        config->GetGamePlayEnterByBattleType(static_cast<table::BattleType>(battleType));
    const table::CheckPointDefine* base = enter ? config->GetBaseCheckPointDefine(enter->PveCondition) : nullptr;
    return base && PveSystem::Instance->IsPassedPve(base->id);
}

// A closed mode shows the text of the key `tip` and leaves the rank panel open. The panel is
// closed only once the jump is certain.
void RankPage::Jump(int32_t battleType, UIPanel panel, UIObjects args, const char* tip) {
    if (!IsModeOpen(battleType)) {
        screenparts::TipsRedText(Corvane::UILocalize::Get(tip));
        return;
    }
    UIManager::Close(UIPanel::Rank);
    UIManager::Open(panel, std::move(args));
}

// ---- PvP ----------------------------------------------------------------------------------------

void RankPvp::Build(engine::UINode& page) {
    // Passing false leaves out the "Nobody" picture, and no "Load" row is added below: this list
    // arrives whole in one reply.
    BuildPage(page, 100, false);
    engine::UINode list = page.Find("List");
    engine::UINode clone = list.ListTemplate("Clone", 100);
    PvpMapRank::Build(clone);
    page.Text("MyMedal").Size(200, 40).Pos(-450, 250);
    page.Text("MyRank").Size(200, 40).Pos(-450, 200);
    engine::UINode arenas = page.Child("Arenas").Size(900, 200).Pos(0, -250);
    arenas.Add<engine::HorizontalLayoutGroup>();
    engine::UINode card = arenas.Child("Arena");
    card.Size(300, 400);
    ArenaInfoIcon::Build(card);
    // Kept inactive because it is just the template from which Awake clones one card for each
    // Arena row.
    card.Active(false);
    engine::UINode rewards = page.Child("MyRewards").Size(300, 100).Pos(-450, 100);
    rewards.Add<engine::HorizontalLayoutGroup>();
    engine::UINode item = rewards.Image("Item").Size(80, 80);
    item.Text("Count").Size(80, 24).Pos(0, -30);
    item.Add<ItemIcon>();
    page.Child("NoReward").Size(200, 40).Pos(-450, 100).Active(false);
    engine::UINode stage = page.Child("Stage").Size(300, 200).Pos(-450, -50);
    stage.Image("Icon").Size(100, 100).Pos(0, 40);
    stage.Text("Name").Size(300, 30).Pos(0, -30);
    stage.Text("Text").Size(300, 30).Pos(0, -60);
    page.Add<RankPvp>();
}

void RankPvp::Awake() {
    base::LogInfo("RankPvp awake");
    // Subscribed in Awake so that the handler is in place before OnEnable sends the request whose
    // reply it waits for.
    if (PvpSystem::Instance)
        m_rank = PvpSystem::Instance->m_action_on_pvp_rank_load.Subscribe(
            [this](const SprotoType::PvpRank::response& reply) { OnPvpRank(reply); });
    if (RankListView)
        RankListView->InitListView(kPvpEntries, [this](engine::RecycleListView* list, int32_t index) {
            return OnGetItemByIndex(list, index);
        });
    BindJump();
    if (ModelArena && Tables()) {
        ModelArena->gameObject()->SetActive(false);
        m_arenaCards =
            UIManager::ClonePrefab(ModelArena->gameObject(), static_cast<int32_t>(Tables()->Arena.size()), 1);
    }
}

void RankPvp::Start() {
    if (!Tables()) return;
    const auto& rows = Tables()->Arena;
    // Card k shows Arena row k, so the order of the clones must stay that of the table. Without
    // tables Awake made no cards and Start returns early.
    for (size_t k = 0; k < m_arenaCards.size() && k < rows.size(); ++k)
        if (auto* card = m_arenaCards[k]->GetComponent<ArenaInfoIcon>()) {
            const table::ArenaDefine& row = rows[k];
            card->Init(row.id, row.ArenaIcon, row.Level, row.Name, row.LimitMedalNumber, row.NeedMuseumLv,
                       row.MonsterID, row.PropID, row.HeroID, row.ChestConfig);
        }
}

void RankPvp::OnEnable() {
    // Asks the server only until a reply has been taken in; later visits to the tab show the one
    // that is kept. Leaving and returning before the reply sends another request.
    if (!inited && PvpSystem::Instance) PvpSystem::Instance->CSGetPvpRank();
}

void RankPvp::Update() {
    // The clock starts with the first reply; until then the time text stays untouched.
    if (response) UpdateSeaonTime();
}

void RankPvp::OnPvpRank(const SprotoType::PvpRank::response& reply) {
    // The event passes a reference, so the page makes its own copy: rows are read from it much
    // later, while the list scrolls.
    Init(std::make_shared<SprotoType::PvpRank::response>(reply));
}

void RankPvp::Init(std::shared_ptr<SprotoType::PvpRank::response> reply) {
    if (!reply) return;
    // Has to be stored before the steps below, since OwnMedal, InitRank, InitMyRewards and
    // InitStage all read `response` rather than a parameter.
    response = std::move(reply);
    inited = true;
    InitMyInfo(response->self_rankinfo().get());
    UpdateSeaonTime();
    InitRank();
    InitMyRewards();
    InitStage();
}

void RankPvp::InitMyInfo(const SprotoType::pvp::PvpCountryRank* rank) {
    // Rank 0 and a missing entry are treated alike: both show the "not ranked" text instead of a
    // number.
    const int64_t place = rank ? rank->rank() : 0;
    SetText(MyMedalText.get(), std::to_string(OwnMedal()));
    SetText(MyRankText.get(), place == 0 ? Corvane::UILocalize::Get("UI_Dont_Rank") : std::to_string(place));
}

int32_t RankPvp::OwnMedal() const {
    const auto* self = response ? response->self_rankinfo().get() : nullptr;
    const auto* player = self ? self->player().get() : nullptr;
    // The reply's medal count is 64 bits wide and the grade lookup takes 32, so it is clamped, not
    // cut: 3000000000 becomes 2147483647. Without an entry for the player the count is 0.
    return player ? static_cast<int32_t>(std::clamp<int64_t>(player->medal(), INT32_MIN, INT32_MAX)) : 0;
}

void RankPvp::UpdateSeaonTime() {
    const int32_t left = PvpSystem::Instance ? PvpSystem::Instance->SeasonTimeLeft : 0;
    // A season that is already over shows zero, not a negative time.
    SetText(SeasonTimeText.get(), Common::TimeShow(std::max(left, 0)));
}

void RankPvp::InitRank() {
    if (!RankListView || !response) return;
    RankListView->SetListItemCount(static_cast<int32_t>(response->all_rankinfo().size()), false);
    // Rows already on screen have to be bound again, as the same index may now belong to another
    // player.
    RankListView->RefreshAllShownItem();
}

engine::ListItem* RankPvp::OnGetItemByIndex(engine::RecycleListView* list, int32_t index) {
    // The list can ask for an index beyond the reply, for instance while it still has its starting
    // count, so the range is checked before the row is read.
    if (!list || !response || index < 0 || static_cast<size_t>(index) >= response->all_rankinfo().size())
        return nullptr;
    const auto& row = response->all_rankinfo()[static_cast<size_t>(index)];
    engine::ListItem* item = list->NewListViewItem("Clone");
    if (item && row)
        if (auto* view = item->gameObject()->GetComponent<PvpMapRank>()) view->Init(*row, false);
    return item;
}

void RankPvp::InitMyRewards() {
    if (!response) return;
    const table::ArenaDefine* grade = Tables() ? BattleFunc::GetGrade(*Tables(), OwnMedal()) : nullptr;
    if (!grade) {
        SetShown(NoRewardGo.get(), true);
        // Filling from an empty list removes cells that an earlier grade may have left, so they do
        // not stand beside the no-reward text.
        if (MyRewardsItem) FillItems(MyRewardsItem.get(), {});
        return;
    }
    SetShown(NoRewardGo.get(), false);
    FillItems(MyRewardsItem.get(), grade->WeekReward);
}

void RankPvp::InitStage() {
    const table::ArenaDefine* grade = Tables() && response ? BattleFunc::GetGrade(*Tables(), OwnMedal()) : nullptr;
    // Medals under every arena's floor reach no grade: the stage is hidden rather than left stale.
    SetShown(StageGo.get(), grade != nullptr);
    if (!grade) return;
    if (ArenaStageIcon) ArenaStageIcon->SetSpriteName(grade->ArenaIcon);
    SetText(ArenaStage.get(), Corvane::UILocalize::Get(grade->Des, grade->Level));
    SetText(ArenaStageName.get(), Corvane::UILocalize::Get(grade->Name));
}

void RankPvp::OnclickJump() { Jump(kPvp, UIPanel::Pvp, {}, "Rank_Open_Tips_PVP"); }

// ---- the endless ladder -------------------------------------------------------------------------

void RankEndlessLadder::Awake() {
    rankEndlessSourceMrg = std::make_shared<RankEndlessSourceMrg>(kLadderLevel);
    // The list view takes a bare pointer to the source, so the member shared_ptr must keep the
    // source alive for as long as the view is used.
    loopListView.view.Init(RankListView.get(), rankEndlessSourceMrg.get());
    m_changed = rankEndlessSourceMrg->dataChanged.Subscribe([this] { OnDataChanged(); });
    BindJump();
    SetShown(NobodyGo.get(), false);
}

// Reloads the ranking each time the page is shown, unlike the dungeon page, which stops after its
// first data. The reward list is set up first; the player's own rank follows in OnDataChanged.
void RankEndlessLadder::OnEnable() {
    if (SeasonRewards* footer = Footer()) footer->InitAllRewards(kLadder, kLadderLevel);
    loopListView.view.InitRank();
}

void RankEndlessLadder::Update() { SetText(SeasonTimeText.get(), SeasonRewards::SeasonTimeText(kLadder)); }

void RankEndlessLadder::OnDataChanged() {
    const auto* record = BranchRecord(kLadderLevel);
    // Without a record for the ladder the footer is given rank 0.
    if (SeasonRewards* footer = Footer())
        footer->Init(kLadder, record ? static_cast<int32_t>(record->rank()) : 0, kLadderLevel);
    SetShown(NobodyGo.get(), rankEndlessSourceMrg->GetTotalItemCount() == 0);
}

void RankEndlessLadder::OnclickJump() { Jump(kLadder, UIPanel::PrepareLadder, {}, "Rank_Open_Tips_Endless"); }

// ---- the card dungeon ---------------------------------------------------------------------------

void RankDungen::Awake() {
    rankDungenSourceMgr = std::make_shared<RankDungenSourceMgr>();
    loopListView.view.Init(RankListView.get(), rankDungenSourceMgr.get());
    m_changed = rankDungenSourceMgr->dataChanged.Subscribe([this] { OnDataChanged(); });
    BindJump();
    SetShown(NobodyGo.get(), false);
}

void RankDungen::OnEnable() {
    if (SeasonRewards* footer = Footer()) footer->InitAllRewards(kDungen, kLadderLevel);
    // `inited` is set only in OnDataChanged, so a load that brought no data is tried again the
    // next time the page is shown.
    if (!inited) loopListView.view.InitRank();
}

void RankDungen::Update() { SetText(SeasonTimeText.get(), SeasonRewards::SeasonTimeText(kDungen)); }

void RankDungen::OnDataChanged() {
    const PveSystem* pve = PveSystem::Instance;
    // The dungeon has its own record in PveSystem, so the player's rank is read from there and not
    // through BranchRecord.
    const int32_t own = pve && pve->DungenRank ? static_cast<int32_t>(pve->DungenRank->my_rank()) : 0;
    if (SeasonRewards* footer = Footer()) footer->Init(kDungen, own, kLadderLevel);
    SetShown(NobodyGo.get(), rankDungenSourceMgr->GetTotalItemCount() == 0);
    inited = true;
}

void RankDungen::OnclickJump() {
    // The Pve panel takes the mode as an argument; the type given here makes it open for the
    // dungeon.
    Jump(kDungen, UIPanel::Pve, UIObjects{std::any(PveArgs{.type = table::BattleType::Dungen})},
         "Rank_Open_Tips_Dungeons");
}

// ---- the chapters' endless ranks ----------------------------------------------------------------

void RankEndless::Build(engine::UINode& page) {
    BuildPage(page, PveBranchRank::Height, true);
    engine::UINode list = page.Find("List");
    BuildPagedList(list, PveBranchRank::Height, false);
    engine::UINode chapters = page.Child("Chapters").Size(200, 500).Pos(-500, 0);
    chapters.Add<engine::VerticalLayoutGroup>();
    chapters.Add<engine::ToggleGroup>();
    // Only one tab is built; Awake multiplies it to one for each chapter in the tables.
    engine::UINode tab = chapters.Toggle("Chapter").Size(180, 60);
    tab.Text("Label").Size(180, 60);
    page.Add<RankEndless>();
}

void RankEndless::Awake() {
    rankEndlessSourceMrg = std::make_shared<RankEndlessSourceMrg>(rankId, kEndless);
    loopListView.view.Init(RankListView.get(), rankEndlessSourceMrg.get());
    m_changed = rankEndlessSourceMrg->dataChanged.Subscribe([this] { OnDataChanged(); });
    if (ChapterToggle && Tables()) {
        const int32_t chapters = static_cast<int32_t>(Tables()->_chapterEndlessDict.size());
        engine::GameObject* model = ChapterToggle->gameObject();
        // One tab for each entry of _chapterEndlessDict. Labels count from 1, so the tab at index
        // 0 reads as chapter 1.
        UIManager::ClonePrefab(model, chapters);
        engine::Transform* parent = model->transform()->parent();
        for (int32_t i = 0; parent && i < chapters && i < parent->childCount(); ++i) {
            engine::GameObject* tab = parent->GetChild(i)->gameObject();
            if (engine::Transform* label = tab->transform()->Find("Label"))
                SetText(label->gameObject()->GetComponent<engine::Text>(),
                        Corvane::UILocalize::Get("ChapterNumber", i + 1));
            if (auto* toggle = tab->GetComponent<engine::Toggle>()) {
                toggle->SetGroup(ToggleGroup.get());
                // All tabs share one handler, which is not told which tab changed;
                // OnToggleValueChanged finds that out by looking for the tab that is on.
                toggle->onValueChanged.AddListener([this](bool on) { OnToggleValueChanged(on); }, Life());
            }
        }
    }
    // Comes after the source, the view and the tab listeners are set up, because selecting a tab
    // leads through OnToggleValueChanged to ShowRank, which uses them all.
    SelectFirst();
    BindJump();
    SetShown(NobodyGo.get(), false);
}

void RankEndless::SelectFirst() {
    // Everything is switched off first so that switching the first tab on is a real change and
    // raises its event, even if that tab was on before.
    if (ToggleGroup) ToggleGroup->SetAllTogglesOff();
    if (ChapterToggle) ChapterToggle->SetIsOn(true);
}

engine::Routine RankEndless::SelectFirstAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    SelectFirst();
}

void RankEndless::OnEnable() {
    if (SeasonRewards* footer = Footer()) footer->InitAllRewards(kEndless, rankId);
    // A rankId of -1 means that no chapter has been shown yet, so the first one is selected once
    // the frame ends. Otherwise the chapter chosen last stays.
    if (rankId == -1) StartCoroutine(SelectFirstAtEndOfFrame());
}

void RankEndless::Update() { SetText(SeasonTimeText.get(), SeasonRewards::SeasonTimeText(kEndless)); }

void RankEndless::OnToggleValueChanged(bool on) {
    // Changing tabs raises one event for the tab going off and one for the tab going on; only the
    // second may load a ranking.
    if (!on || !ToggleGroup || !ToggleGroup->AnyTogglesOn() || !ChapterToggle || !Tables()) return;
    std::vector<int32_t> levels;
    for (const auto& [level, id] : Tables()->_chapterEndlessDict) levels.push_back(level);
    // Tabs are matched to levels by position, so the levels must be in ascending order: keys 203,
    // 201, 202 become 201, 202, 203, and the tab at index 1 shows 202.
    std::sort(levels.begin(), levels.end());
    engine::Transform* parent = ChapterToggle->transform()->parent();
    for (int32_t i = 0; parent && i < parent->childCount(); ++i) {
        auto* toggle = parent->GetChild(i)->gameObject()->GetComponent<engine::Toggle>();
        if (!toggle || !toggle->isOn()) continue;
        if (static_cast<size_t>(i) < levels.size()) ShowRank(levels[static_cast<size_t>(i)]);
        return;
    }
}

void RankEndless::ShowRank(int32_t id) {
    rankId = id;
    // The source must know the new chapter before InitRank starts loading, or the list would fetch
    // the previous one.
    rankEndlessSourceMrg->rankId = id;
    if (SeasonRewards* footer = Footer()) footer->InitAllRewards(kEndless, id);
    loopListView.view.InitRank();
}

void RankEndless::OnDataChanged() {
    // Looks up the record of the chapter now selected; if there is none, the footer gets rank 0.
    const auto* record = BranchRecord(rankId);
    if (SeasonRewards* footer = Footer())
        footer->Init(kEndless, record ? static_cast<int32_t>(record->rank()) : 0, rankId);
    SetText(SeasonTimeText.get(), SeasonRewards::SeasonTimeText(kEndless));
    SetShown(NobodyGo.get(), rankEndlessSourceMrg->GetTotalItemCount() == 0);
}

// Does not go through Jump, because a chapter opens by a different rule: all crystals of its base
// checkpoint must have been received.
void RankEndless::OnclickJump() {
    const table::Config* config = Tables();
    // Without tables `it` is an empty iterator that must not be compared or read. The test of
    // `config` comes first in `open`, and `it` is read only after `open` held.
    auto it = config ? config->_chapterEndlessDict.find(rankId) : decltype(config->_chapterEndlessDict.end()){};
    // The last four digits of the level name the base checkpoint and the last two go into the tip:
    // a rankId of 20103 looks up 103, and the tip is given 3.
    const table::CheckPointDefine* base = config ? config->GetBaseCheckPointDefine(rankId % 10000) : nullptr;
    const bool open = config && it != config->_chapterEndlessDict.end() && base && PveSystem::Instance &&
                      PveSystem::Instance->HasReceivedAllCrystal(base->id);
    if (!open) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("Rank_Open_Tips_Trial", rankId % 100));
        return;
    }
    UIManager::Close(UIPanel::Rank);
    UIManager::Open(PveBranchArgs{.pveId = it->second});
}

// ---- the panel ----------------------------------------------------------------------------------

void RankController::Build(engine::UINode& root) {
    root.Button("Blur").Stretch().Tint({0, 0, 0, 0.6f});
    engine::UINode tabs = root.Child("Tabs").Size(900, 80).Pos(0, 360);
    tabs.Add<engine::HorizontalLayoutGroup>();
    tabs.Add<engine::ToggleGroup>();
    // A tab's name also forms its label key, "Rank_Tab_" plus the name, so renaming a node here
    // changes which text is looked up.
    for (const char* name : {"Pvp", "EndlessLader", "Dungen", "Endless"})
        tabs.Toggle(name).Size(200, 70).Text("Label", std::string("Rank_Tab_") + name).Size(200, 70);
    engine::UINode pages = root.Child("Pages").Stretch();
    engine::UINode pvp = pages.Child("Pvp");
    RankPvp::Build(pvp);
    for (const char* name : {"EndlessLadder", "Dungen"}) {
        engine::UINode page = pages.Child(name);
        RankPage::BuildPage(page, PveBranchRank::Height, true);
        engine::UINode list = page.Find("List");
        // Both pages share one layout; this flag picks the row type, its height, the page
        // component and the mode of the leader shown on top.
        const bool dungeon = std::string(name) == "Dungen";
        BuildPagedList(list, dungeon ? DungenRank::Height : PveBranchRank::Height, dungeon);
        if (dungeon)
            page.Add<RankDungen>();
        else
            page.Add<RankEndlessLadder>();
        // The list's leader in the page's header.
        engine::UINode top = page.Child("RankTop").Pos(-350, 280);
        RankTop::Build(top,
                       static_cast<int32_t>(dungeon ? table::BattleType::Dungen : table::BattleType::EndlessLadder));
    }
    engine::UINode endless = pages.Child("Endless");
    RankEndless::Build(endless);
    // Pages start hidden and are shown by their tab's event, so a page that is not visited does
    // not request its ranking.
    for (const char* name : {"Pvp", "EndlessLadder", "Dungen", "Endless"}) pages.Find(name).Active(false);
    root.Button("ButtonClose", "btn_close").Size(80, 80).Pos(600, 360);
}

std::vector<engine::Toggle*> RankController::Toggles() const {
    // The order is that of RankToggle and of kPages in Awake: Select uses the enum value as an
    // index here, so all three must change together.
    return {PvpTab.get(), LadderTab.get(), DungenTab.get(), EndlessTab.get()};
}

void RankController::Awake() {
    static constexpr const char* kPages[] = {"Pages/Pvp", "Pages/EndlessLadder", "Pages/Dungen", "Pages/Endless"};
    const auto tabs = Toggles();
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (!tabs[i]) continue;
        tabs[i]->SetGroup(ToggleGroup.get());
        // Switched off silently, before the listener is added, so the starting state triggers no
        // page change; the first one comes from Select.
        tabs[i]->SetIsOnWithoutNotify(false);
        engine::Transform* page = transform()->Find(kPages[i]);
        engine::GameObject* go = page ? page->gameObject() : nullptr;
        tabs[i]->onValueChanged.AddListener([go](bool on) { SetShown(go, on); }, Life());
    }
    if (CloseButton) CloseButton->onClick.AddListener([this] { UIManager::Close(this); }, Life());
}

bool RankArgs::FromObjects(const UIObjects& objs, RankArgs& out, std::string& why) {
    RankArgs taken;
    if (!panelargs::FromPositions(objs, taken, why)) return false;
    const auto number = static_cast<int32_t>(taken.tab);
    // Select indexes the tab list with this value unchecked, so a number below 0 or above Endless
    // is refused here. On failure `out` keeps its old value and `why` says what was wrong.
    if (number < 0 || number > static_cast<int32_t>(RankToggle::Endless)) {
        why = base::Format("the rank panel has no tab {0}", number);
        return false;
    }
    out = taken;
    return true;
}

void RankController::Open() {
    UIController::Open();
    Select(args.tab);
}

void RankController::Select(RankToggle tab) {
    // Clearing all tabs first hides the old page and makes the next line a real change, so the
    // page is also shown when the panel is opened again on the same tab.
    if (ToggleGroup) ToggleGroup->SetAllTogglesOff();
    const auto tabs = Toggles();
    engine::Toggle* chosen = tabs[static_cast<size_t>(tab)];
    if (chosen) chosen->SetIsOn(true);
}
