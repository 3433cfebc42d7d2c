/*
 * Draws the endless ladder's prepare screen and leads from it into a fight. Build lays out the
 * nodes that the header's slots find by path, and Awake wires the buttons. Open asks the PvE
 * manager for the ranks and draws at once from what is already held; the reply comes back through
 * SplashRank, SplashRankReward and LoadBranchIcon. Bracket and wave icons are cloned from hidden
 * templates once per panel, while the player's own reward cells are remade at each refresh. The
 * fight button passes the reconnect check, then the energy and season checks, before the level
 * window opens.
 */
#include "modes/windows/PrepareLadderController.h"

#include <any>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/map/PveCameraBlur.h"
#include "modes/windows/RankRowParts.h"
#include "modes/windows/RankRows.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "pvp/panels/RankSources.h"
#include "pvp/panels/SeasonRewards.h"
#include "screens/heroes/ScreenParts.h"
#include "screens/widgets/ModeWidgets.h"

namespace {

using screenparts::SetShown;
using screenparts::SetText;

// Selects the ladder's rows in the reward table and also names its season in the SeasonRewards
// calls, so the brackets and the countdown depend on the same value.
constexpr int32_t kLadderType = 6;
// Stands in for the level when the check point row is missing, so that the rank request, the
// progress lookup and the rank list still agree on one level.
constexpr int32_t kLadderLevel = -1;

using accessors::Tables;

// 0 means no rank, either because the manager does not exist or because it holds none; SplashRank
// shows the not-played text for it.
int32_t OwnRank() { return PveSystem::Instance ? PveSystem::Instance->EndLessOwnRank : 0; }

// The energy one fight needs. Without tables it is 0, which Open takes as a reason to hide the
// whole energy line.
int32_t UsePower() {
    const table::CommonDefine* common = Tables() ? Tables()->GetCommon() : nullptr;
    return common ? common->EndLessUsePower : 0;
}

// The ladder's brackets in table order: the rows need not run from id 1 without a gap.
template <class Visit>
void EachLadderBracket(Visit visit) {
    // Without tables the visitor is not called, so callers simply draw no brackets.
    if (!Tables()) return;
    for (const table::EndLessRewardDefine& row : Tables()->EndLessReward)
        if (row.Type == kLadderType) visit(row);
}

// One parsed entry of the check point's Brach_reward list: the wave to reach, then the item and
// how many of it.
struct WaveReward {
    int32_t wave = 0;
    int32_t item = 0;
    int32_t count = 0;
};

// "wave,item,count": exactly three decimal 32-bit integers, else nothing.
std::optional<WaveReward> ParseWaveReward(const std::string& text) {
    // "10,2001,5" gives wave 10, item 2001, count 5. from_chars skips no leading spaces and
    // reports an overflowing number as an error, so " 10,2001,5" and a count beyond 32 bits are
    // both refused.
    int32_t parts[3] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        auto [next, ec] = std::from_chars(at, end, parts[i]);
        if (ec != std::errc() || next == at) return std::nullopt;
        at = next;
        // A comma must follow the first two numbers only; "10,2001" stops here because the text
        // ends where the second comma is due.
        if (i < 2) {
            if (at == end || *at != ',') return std::nullopt;
            ++at;
        }
    }
    // Text left after the third number refuses the entry, so "10,2001,5,1" is not read as its
    // first three fields.
    if (at != end) return std::nullopt;
    return WaveReward{parts[0], parts[1], parts[2]};
}

}  // namespace

PrepareLadderController::~PrepareLadderController() = default;

// Child names here must match the slot paths in the header, such as "Window/SelfReward/Item";
// renaming or moving a node leaves its slot without a target. Item, Range and Wave are templates:
// the code clones them and keeps the originals hidden.
void PrepareLadderController::Build(engine::UINode& root) {
    // Opened over the campaign map, which blurs behind it.
    root.Add<PveCameraBlur>();
    root.Button("Blur").Stretch().Tint({0, 0, 0, 0.6f});
    engine::UINode window = root.Child("Window").Stretch();
    window.Text("Title", "UI_EndlessLadder").Size(500, 50).Pos(0, 330);
    window.Text("SelfRank").Size(200, 40).Pos(-450, 250);
    window.Text("TextNone", "UI_NotPlay").Size(200, 40).Pos(-450, 210);
    engine::UINode self = window.Child("SelfReward").Size(400, 100).Pos(-350, 130);
    self.Add<engine::HorizontalLayoutGroup>();
    engine::UINode item = self.Image("Item").Size(80, 80);
    item.Text("Count").Size(80, 24).Pos(0, -30);
    item.Add<ItemIcon>();
    engine::UINode brackets = window.Child("Brackets").Size(700, 360).Pos(-250, -120);
    brackets.Add<engine::VerticalLayoutGroup>();
    engine::UINode range = brackets.Child("Range");
    EndLessRewardIcon::Build(range);
    engine::UINode waves = window.Scroll("Waves", false).Size(600, 180).Pos(300, 150);
    engine::UINode content = waves.Find("Viewport/Content");
    content.Size(1200, 180).Add<engine::HorizontalLayoutGroup>();
    engine::UINode wave = content.Child("Wave");
    EndLessRankRewardIcon::Build(wave);
    engine::UINode top = window.Child("Top").Size(300, 120).Pos(300, -40);
    top.Text("Name").Size(240, 40).Pos(0, -50);
    top.Image("Face").Size(90, 90);
    top.Image("Frame").Size(100, 100);
    // Each fight costs energy: the window shows what is left and sells more.
    engine::UINode energyLeft = window.Child("EnergyBar");
    EnergyBar::Build(energyLeft);
    energyLeft.Pos(-400, 330);
    window.Text("ResetTime").Size(300, 40).Pos(420, 330);
    engine::UINode energy = window.Child("Energy").Size(200, 40).Pos(300, -200);
    energy.Image("Icon", "icon_energy").Size(40, 40).Pos(-80, 0);
    energy.Text("Cost").Size(150, 40).Pos(20, 0);
    window.Button("ButtonFight", "btn_yellow", "UI_Fight").Size(220, 90).Pos(300, -300);
    window.Button("RankButton1", "btn_rank").Size(80, 80).Pos(-600, 250);
    window.Button("RankButton2", "btn_rank", "UI_Rank").Size(160, 60).Pos(50, -300);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(600, 330);
    engine::UINode rank = root.Child("RankGo").Size(800, 600);
    rank.Image("Back").Stretch().Tint({0, 0, 0, 0.8f});
    engine::UINode list = rank.List("List").Size(780, 520).Pos(0, -20);
    // The list makes its rows from these two templates, Clone for a rank row and Load for the
    // load-more row.
    engine::UINode clone = list.ListTemplate("Clone", PveBranchRank::Height);
    PveBranchRank::Build(clone);
    engine::UINode load = list.ListTemplate("Load", 100);
    LoadMoreTips::Build(load);
    rank.Image("NoRecords").Size(300, 100).Active(false);
    rank.Button("ButtonClose", "btn_close").Size(80, 80).Pos(360, 260);
    // The rank list lies over the window and stays hidden until a rank button is tapped.
    rank.Active(false);
}

void PrepareLadderController::Awake() {
    if (Button_Fight) Button_Fight->onClick.AddListener([this] { OnClickFight(); }, Life());
    if (RankButton1) RankButton1->onClick.AddListener([this] { OnRankButtonClicked(); }, Life());
    if (RankButton2) RankButton2->onClick.AddListener([this] { OnRankButtonClicked(); }, Life());
    if (CloseButton) CloseButton->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    // The overlay's close button has no slot of its own, so it is looked up by name. It hides only
    // the rank list; the window's CloseButton closes the whole panel.
    if (engine::GameObject* back = rankGo ? rankGo->transform()->Find("ButtonClose")->gameObject() : nullptr)
        if (auto* button = back->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { SetShown(rankGo.get(), false); }, Life());
    SetShown(RewardModelIcon ? RewardModelIcon->gameObject() : nullptr, false);
}

// Runs at each opening. The wave must be read before InitShow, UpdateData and JumpToAppointPos,
// since SelfWaveNum hands it out and the jump picks its target by it.
void PrepareLadderController::Open() {
    UIController::Open();
    checkPointDefine = Tables() ? Tables()->GetCheckPointByid(CheckPointId) : nullptr;
    const int32_t level = checkPointDefine ? checkPointDefine->Level : kLadderLevel;
    if (PveSystem::Instance) PveSystem::Instance->CSGetPveBranchRank(level, 1);
    // Draws the rank already held so the screen is not blank while the request is under way; the
    // reply draws it again.
    SplashRank();
    // Cleared first, so a player without a progress row shows wave 0 and not the value of an
    // earlier opening.
    m_self_wave = 0;
    if (const PlayerModel* player = accessors::LoadedPlayer()) {
        auto it = player->m_check_points.find(level);
        if (it != player->m_check_points.end()) m_self_wave = it->second.m_star;
    }
    if (checkPointDefine)
        InitShow(*checkPointDefine);
    else
        base::LogWarning(base::Format("ladder: no check point row {0}", CheckPointId));
    // InitShow makes the icons only once, so at a later opening this loop is what brings them up
    // to date with the new best wave.
    for (auto& [wave, icon] : EndLessRewardDic)
        if (icon) icon->UpdateData();
    JumpToAppointPos();
    const int32_t power = UsePower();
    // The cost text's parent is the Energy node, so hiding it takes the icon away together with
    // the number.
    engine::GameObject* energy = Text_CostEnergy ? Text_CostEnergy->transform()->parent()->gameObject() : nullptr;
    SetShown(energy, power >= 1);
    if (power >= 1) SetText(Text_CostEnergy.get(), Corvane::UILocalize::Get("UI_EnergyUse1", std::to_string(power)));
}

// Takes the rank from the manager, not from an argument, so it can run both before the reply and
// on it. The reward is redrawn with it because the bracket follows from the rank.
void PrepareLadderController::SplashRank() {
    const int32_t rank = OwnRank();
    SetShown(Obj_TextNone.get(), rank == 0);
    SetText(Text_SelfRank.get(), rank < 1 ? Corvane::UILocalize::Get("UI_NotPlay") : std::to_string(rank));
    SplashRankReward();
}

void PrepareLadderController::SplashRankReward() {
    // Last refresh's cells go first; without this each rank reply would add another set beside the
    // old one.
    UIManager::ClearChildren(RewardModelList);
    if (!RewardModelIcon) return;
    const int32_t rank = OwnRank();
    RewardModelIcon->gameObject()->SetActive(false);
    EachLadderBracket([&](const table::EndLessRewardDefine& row) {
        // RankMax is the bracket's smaller place number and RankMin its larger one, both included:
        // with RankMax 11 and RankMin 50, rank 20 passes while 10 and 51 do not.
        if (row.RankMax > rank || rank > row.RankMin) return;
        // Reward is a flat list of item and count pairs. {5, 100, 7, 2} makes two cells, and an
        // unpaired last number is left out.
        for (size_t i = 0; i + 1 < row.Reward.size(); i += 2) {
            ItemIcon* cell = UIManager::CloneChildren(RewardModelIcon.get());
            if (!cell) continue;
            cell->gameObject()->SetActive(true);
            cell->UpdateIcon(row.Reward[i], row.Reward[i + 1]);
            RewardModelList.push_back(cell->gameObject());
        }
    });
}

// Fills the bracket list and the wave strip once for the panel's life. InitOnceReward guards it,
// as a second run would clone every icon again beside the first set.
void PrepareLadderController::InitShow(const table::CheckPointDefine& row) {
    if (InitOnceReward) return;
    if (RewardModel) {
        // The template is switched off and each copy switched on, so the layout group shows the
        // copies alone.
        RewardModel->gameObject()->SetActive(false);
        EachLadderBracket([&](const table::EndLessRewardDefine& bracket) {
            EndLessRewardIcon* copy = UIManager::CloneChildren(RewardModel.get());
            if (!copy) return;
            copy->gameObject()->SetActive(true);
            copy->Init(bracket.id);
        });
    }
    if (RewardRankModel) {
        RewardRankModel->gameObject()->SetActive(false);
        int32_t number = 0;
        for (const std::string& text : row.Brach_reward) {
            // Counted before parsing, so the number in the log is the entry's place in the table
            // starting from 1, skipped entries included.
            ++number;
            base::LogDebug("reward " + std::to_string(number) + " " + text);
            const std::optional<WaveReward> reward = ParseWaveReward(text);
            if (!reward) {
                base::LogWarning(
                    base::Format("ladder: wave reward {0} \"{1}\" is not wave,item,count; skipped", number, text));
                continue;
            }
            EndLessRankRewardIcon* copy = UIManager::CloneChildren(RewardRankModel.get());
            if (!copy) continue;
            copy->gameObject()->SetActive(true);
            copy->Init(reward->item, reward->count, reward->wave);
            // Keyed by wave for the later UpdateData and the jump. If two entries name the same
            // wave, the later icon takes the key.
            EndLessRewardDic[reward->wave] = copy;
        }
    }
    InitOnceReward = true;
}

// Scrolls to the highest reward wave already reached, or to the first entry if none is. With waves
// 10, 20 and 30, a best wave of 25 picks 20 and a best wave of 5 picks the first. The loop looks
// at every entry, so the result does not rest on their order.
void PrepareLadderController::JumpToAppointPos() {
    if (EndLessRewardDic.empty()) return;
    int32_t first = EndLessRewardDic.begin()->first;
    std::optional<int32_t> reached;
    for (const auto& [wave, icon] : EndLessRewardDic)
        if (wave <= m_self_wave && (!reached || wave > *reached)) reached = wave;
    EndLessRankRewardIcon* target = EndLessRewardDic.at(reached.value_or(first));
    if (target) SnapTo(target->GetComponent<engine::RectTransform>());
}

void PrepareLadderController::SnapTo(engine::RectTransform* target) {
    if (!target || !contentPanel || !scrollRect) return;
    // Icons cloned a moment ago have no final place until the layout runs; without this the
    // positions read below would be stale.
    engine::Canvas::ForceUpdateCanvases();
    engine::Transform* view = scrollRect->transform();
    const engine::Vector3 content = view->InverseTransformPoint(contentPanel->transform()->position());
    const engine::Vector3 at = view->InverseTransformPoint(target->transform()->position());
    // Both points are in the scroll view's own space, so their difference is the shift that the
    // content needs: content at x 300 and icon at x 500 give -200.
    contentPanel->SetAnchoredPosition({content.x - at.x, content.y - at.y});
}

// Runs on a rank reply. The name is cleared first, so a level with no rows shows no top player
// instead of the previous one.
void PrepareLadderController::LoadBranchIcon(int32_t level) {
    SetText(Text_TopName.get(), "");
    const PveSystem* pve = PveSystem::Instance;
    if (!pve) return;
    auto it = pve->m_ranks_branch.find(level);
    if (it == pve->m_ranks_branch.end() || !it->second || it->second->rank_player().empty()) return;
    for (const auto& row : it->second->rank_player()) {
        // Finds the leader by its rank field, not by its place in the list, and passes over null
        // rows.
        if (!row || row->rank() != 1) continue;
        const SprotoType::player::BasicPlayer* player = row->player().get();
        SetText(Text_TopName.get(), player ? player->name() : "");
        rankrow::ShowItemIcon(TopPlayerFaceFrame.get(), player ? player->head_frame() : 0);
        rankrow::ShowItemIcon(TopPlayerFaceIcon.get(), player ? player->head_portrait() : 0);
        break;
    }
    // The own rank is redrawn only when the reply held rows; the returns above leave it as it
    // stands.
    SplashRank();
}

void PrepareLadderController::Update() {
    if (ResetTime) ResetTime->SetText(SeasonRewards::SeasonTimeText(kLadderType));
}

void PrepareLadderController::OnClickFight() {
    // The reconnect check may call back after the panel is gone, so the callback holds a Ref and
    // does nothing once Get returns null.
    engine::Ref<PrepareLadderController> self(this);
    auto fight = [self] {
        if (PrepareLadderController* panel = self.Get()) panel->Fight();
    };
    if (BattleSystem::Instance)
        BattleSystem::Instance->TryReconnectBattle(fight);
    else
        fight();
}

// Checks energy first, then the season's end. Nothing is deducted here; a shortage only shows a
// tip and stops.
void PrepareLadderController::Fight() {
    const int32_t energy = accessors::Held(ItemId::Energy);
    if (energy < UsePower()) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("UI_LiverNotEnough"));
        return;
    }
    const int64_t left = SeasonRewards::SeasonEnd(kLadderType) - GameTime::GameSystemTime();
    // With two minutes or more left the fight starts directly; below that the player confirms
    // first. 119 seconds show as 1 minute, and 30 seconds past the end show as -1, because floor
    // rounds down where integer division would give 0.
    if (left >= 120) {
        RealFight();
        return;
    }
    // The minutes as they stand, negative once the season is past.
    const auto minutes = static_cast<int64_t>(std::floor(static_cast<double>(left) / 60.0));
    engine::Ref<PrepareLadderController> self(this);
    UIManager::Open<WinTwoButtonController>(
        {.type = 1, .info = Corvane::UILocalize::Get("UI_EndTime", minutes), .ok = [self] {
             if (PrepareLadderController* panel = self.Get()) panel->RealFight();
         }});
}

// Repeats neither the energy nor the season check, so callers go through Fight first.
void PrepareLadderController::RealFight() {
    UIManager::Open(PveArgs{.type = table::BattleType::EndlessLadder, .checkPoint = CheckPointId});
}

void PrepareLadderController::OnRankButtonClicked() {
    SetShown(rankGo.get(), true);
    // The source is made at the first tap and kept. The view receives a bare pointer to it, so the
    // shared_ptr member must live as long as the view uses it.
    if (!rankEndlessSourceMrg) {
        const int32_t level = checkPointDefine ? checkPointDefine->Level : kLadderLevel;
        rankEndlessSourceMrg = std::make_shared<RankEndlessSourceMrg>(level);
        loopListView.view.Init(loopListView2.get(), rankEndlessSourceMrg.get());
        // Subscribed before InitRank below, so the no-records picture also follows the first
        // change that the source reports.
        m_rankChanged = rankEndlessSourceMrg->dataChanged.Subscribe([this] {
            SetShown(noRepGo.get(), !rankEndlessSourceMrg || rankEndlessSourceMrg->GetTotalItemCount() == 0);
        });
    }
    // Runs at every tap, not only the first, so a reopened list starts afresh on the same source.
    loopListView.view.InitRank();
}
