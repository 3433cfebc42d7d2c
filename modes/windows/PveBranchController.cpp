/*
 * Shows a branch level's best wave, wave rewards and ranks, in a window of its own and in a
 * section of the level window. Both turn their argument into a check point row, read the player's
 * progress by that row's level and take the ranks from the PvE manager's replies, stored by level.
 * The window asks for ranks at each opening and fills its list when the reply arrives. The section
 * draws a stored reply at once or leaves a callback for it. Callbacks hold a Ref and compare
 * levels, so a late reply cannot draw on a closed or reused view.
 */
#include "modes/windows/PveBranchController.h"

#include <algorithm>
#include <any>
#include <memory>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "modes/ModeRules.h"
#include "modes/PveSystem.h"
#include "modes/map/PveCameraBlur.h"
#include "modes/windows/RankRowParts.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "pvp/panels/RankSources.h"
#include "pvp/panels/SeasonRewards.h"

namespace {

constexpr int64_t kEndlessSeason = 2;

using accessors::Tables;

// Switches the whole game object, children included; a null component is passed over, so unfilled
// slots need no check at the call.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// The argument's row: a row id, else the row of that level number (branch levels lie outside the
// campaign's level index, so their rows are looked for by Level).
const table::CheckPointDefine* BranchRow(int32_t pveId) {
    const table::Config* config = Tables();
    if (!config) return nullptr;
    // The order decides ties: a number that is one row's id and another row's level yields the row
    // with that id.
    if (const table::CheckPointDefine* row = config->GetCheckPointByid(pveId)) return row;
    if (const table::CheckPointDefine* row = config->GetBaseCheckPointDefine(pveId)) return row;
    // The last resort walks the whole table and takes the first row with this level.
    for (const table::CheckPointDefine& row : config->CheckPoint)
        if (row.Level == pveId) return &row;
    base::LogWarning(base::Format("branch window: no check point row for {0}", pveId));
    return nullptr;
}

// Best wave and score of the level (0 and 0 without a progress row).
std::pair<int32_t, int32_t> Progress(int32_t level) {
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player) return {0, 0};
    auto it = player->m_check_points.find(level);
    // The star field holds the best wave here, and the score sits beside it.
    return it == player->m_check_points.end() ? std::pair{0, 0} : std::pair{it->second.m_star, it->second.m_score};
}

// The end of the player's endless season (0 without a season).
int64_t SeasonEnd() {
    const PlayerModel* player = accessors::LoadedPlayer();
    // Each link may still be absent before the player's data has loaded, and the window calls this
    // every frame from Update.
    if (!player || !player->playerData || !player->playerData->personal()) return 0;
    return modes::SeasonOf(*player->playerData->personal(), kEndlessSeason).end_time();
}

}  // namespace

// A row with a non-zero Difficult counts as the ladder, any other as plain endless. The rank
// source, the reward footer and the rank rows all take their type from here, so they agree.
int32_t BranchBattleType(const table::CheckPointDefine& row) {
    return static_cast<int32_t>(row.Difficult != 0 ? table::BattleType::EndlessLadder : table::BattleType::Endless);
}

// ---- the branch window -------------------------------------------------------------------------

PveBranchController::PveBranchController() = default;
PveBranchController::~PveBranchController() = default;

// Child names must match the paths that the window's slots look for. The reward icon under the bar
// and the two list rows are templates to be cloned.
void PveBranchController::Build(engine::UINode& root) {
    // Opened over the campaign map, which blurs behind it.
    root.Add<PveCameraBlur>();
    // The backdrop is a button of its own, so that a guide can make it unpressable.
    root.Button("Blur").Stretch().Tint({0, 0, 0, 0.6f});
    root.Text("Name").Size(500, 50).Pos(0, 320);
    root.Text("Info").Size(700, 80).Pos(0, 260);
    root.Text("Wave").Size(160, 40).Pos(-400, 180);
    root.Text("Score").Size(160, 40).Pos(-200, 180);
    root.Text("ResetTime").Size(300, 40).Pos(350, 320);
    engine::UINode bar = root.Slider("WaveBar").Size(800, 30).Pos(0, 120);
    // Two small marks at the ends of the 800 wide bar, at -400 and 400. ShowWaveRewards reads
    // their positions to place the icons, so they must move with the bar's width.
    bar.Image("Left").Size(2, 2).Pos(-400, 0);
    bar.Image("Right").Size(2, 2).Pos(400, 0);
    engine::UINode reward = bar.Child("Reward").Pos(0, 40);
    PveBranchRewardIcon::Build(reward);
    // Only clones are shown; this template also gives them their height above the bar.
    reward.Active(false);
    engine::UINode top = root.Child("Top").Size(300, 120).Pos(-450, -40);
    top.Text("Name").Size(240, 40).Pos(0, -50);
    top.Image("Face").Size(90, 90);
    top.Image("Frame").Size(100, 100);
    engine::UINode list = root.List("List").Size(780, 420).Pos(120, -100);
    engine::UINode clone = list.ListTemplate("Clone", PveBranchRank::Height);
    PveBranchRank::Build(clone);
    engine::UINode load = list.ListTemplate("Load", 100);
    LoadMoreTips::Build(load);
    root.Image("NoRecords").Size(300, 100).Pos(120, -100).Active(false);
    engine::UINode footer = root.Child("Footer").Size(780, 60).Pos(120, -340);
    SeasonRewards::Build(footer);
    root.Button("ButtonFight", "btn_yellow", "UI_Fight").Size(220, 90).Pos(-450, -300);
    root.Button("ButtonClose", "btn_close").Size(80, 80).Pos(580, 320);
}

void PveBranchController::Awake() {
    if (FightButton) FightButton->onClick.AddListener([this] { OnClickFight(); }, Life());
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    Show(m_icon_reward.get(), false);
}

// Without a row the level counts as plain endless.
int32_t PveBranchController::BattleType() const {
    return m_check_point ? BranchBattleType(*m_check_point) : static_cast<int32_t>(table::BattleType::Endless);
}

// The order matters: the row gives the level, the level gives the progress, and the reward bar
// needs both. Ranks come later through OnRankLoaded.
void PveBranchController::Open() {
    UIController::Open();
    m_pve_id = args.pveId;
    m_check_point = BranchRow(m_pve_id);
    // Without a row the argument itself serves as the level, so the progress lookup and the rank
    // request still have a key.
    m_pve_level = m_check_point ? m_check_point->Level : m_pve_id;
    std::tie(m_wave, m_score) = Progress(m_pve_level);
    if (NameText) NameText->SetText(m_check_point ? Corvane::UILocalize::Get(m_check_point->Name) : "");
    if (InfoText) InfoText->SetText(m_check_point ? Corvane::UILocalize::Get(m_check_point->Desc) : "");
    ShowWaveRewards();

    // Blank until the reply names a leader, so a window reopened for another level does not show
    // the previous one.
    if (TopName) TopName->SetText("");
    if (PveSystem* pve = PveSystem::Instance) {
        engine::Ref<PveBranchController> self(this);
        // Set before the request is sent, so the reply finds it in place. The manager keeps the
        // callback after the window closes, hence the Ref instead of a plain this.
        pve->m_action_on_rank_branch_load = [self](int32_t level) {
            if (PveBranchController* window = self.Get()) window->OnRankLoaded(level);
        };
        pve->CSGetPveBranchRank(m_pve_level, 1);
    }
    // The full reward list does not need the player's rank, so it is filled now; the part that
    // does waits for the reply.
    if (m_season_rewards) m_season_rewards->InitAllRewards(BattleType(), m_pve_level);
    if (WaveText) WaveText->SetText(std::to_string(m_wave));
    if (ScoreText) ScoreText->SetText(std::to_string(m_score));
    // Fills the reset time at once instead of leaving it blank until the next frame.
    Update();
}

// Redraws the bar and its icons for the current level. The old icons are destroyed first because
// the window may be reopened for a level with other waves.
void PveBranchController::ShowWaveRewards() {
    for (auto& [wave, icon] : m_wave_rewards)
        if (icon) engine::Object::Destroy(icon->gameObject());
    // Cleared along with the objects, or the next opening would go through pointers to destroyed
    // icons.
    m_wave_rewards.clear();
    int32_t maxWave = 0;
    if (m_check_point)
        for (const auto& [wave, items] : m_check_point->reward_branch()) maxWave = std::max(maxWave, wave);
    // A level without wave rewards draws an empty bar and no icons: nothing to divide by.
    if (m_slider_wave_reward)
        m_slider_wave_reward->SetValue(maxWave > 0 ? static_cast<float>(m_wave) / static_cast<float>(maxWave) : 0.f);
    // Comes after the slider is set, so a level without rewards still has its bar emptied. A
    // maxWave above 0 also means that m_check_point is set, which the loop below relies on.
    if (maxWave <= 0 || !m_icon_reward || !m_tf_slider_l || !m_tf_slider_r) return;
    const float left = m_tf_slider_l->transform()->localPosition().x;
    const float right = m_tf_slider_r->transform()->localPosition().x;
    for (const auto& [wave, items] : m_check_point->reward_branch()) {
        PveBranchRewardIcon* icon = UIManager::CloneChildren(m_icon_reward.get());
        if (!icon) continue;
        icon->gameObject()->SetActive(true);
        // A reward counts as reached when the best wave equals it, not only when it is passed.
        icon->Init(wave, m_wave >= wave, *m_check_point);
        engine::Vector3 at = m_icon_reward->transform()->localPosition();
        // Places the icon in proportion to its wave. With marks at -400 and 400 and a highest wave
        // of 50, wave 20 lands at -400 + 800 * 20 / 50 = -80, and wave 50 on the right mark.
        at.x = left + (right - left) * static_cast<float>(wave) / static_cast<float>(maxWave);
        icon->transform()->SetLocalPosition(at);
        m_wave_rewards.insert({wave, icon});
    }
}

void PveBranchController::OnRankLoaded(int32_t level) {
    // The reply may belong to another level, asked for by another view or before a reopening; only
    // this window's level is drawn.
    if (level != m_pve_level || !PveSystem::Instance) return;
    const auto& ranks = PveSystem::Instance->m_ranks_branch;
    auto it = ranks.find(level);
    if (it == ranks.end() || !it->second) return;
    const auto& reply = *it->second;
    for (const auto& row : reply.rank_player()) {
        // The leader is recognised by rank 1, wherever the row stands in the reply.
        if (!row || row->rank() != 1) continue;
        const SprotoType::player::BasicPlayer* player = row->player().get();
        if (TopName) TopName->SetText(player ? player->name() : "");
        rankrow::ShowItemIcon(TopPlayerFaceFrame.get(), player ? player->head_frame() : 0);
        rankrow::ShowItemIcon(TopPlayerFaceIcon.get(), player ? player->head_portrait() : 0);
        break;
    }
    // The first reply creates the source and ties the list to it. Later replies only point the
    // same source at the current level and type, so the list is not initialised twice.
    if (!rankEndlessSourceMrg) {
        rankEndlessSourceMrg = std::make_shared<RankEndlessSourceMrg>(m_pve_level, BattleType());
        // Subscribed before InitRank, so OnDataChanged also sees the changes that this first fill
        // reports.
        m_sourceChanged = rankEndlessSourceMrg->dataChanged.Subscribe([this] { OnDataChanged(); });
        loopListView.view.Init(loopListView2.get(), rankEndlessSourceMrg.get());
    } else {
        rankEndlessSourceMrg->rankId = m_pve_level;
        rankEndlessSourceMrg->battleType = BattleType();
    }
    // Must follow the lines that set the source's level and type, or the list would start from the
    // previous level.
    loopListView.view.InitRank();
    if (m_season_rewards) m_season_rewards->Init(BattleType(), static_cast<int32_t>(reply.rank()), m_pve_level);
}

// Follows the list source: shows the no-records picture when it has no rows and gives the footer
// the player's rank from the stored reply.
void PveBranchController::OnDataChanged() {
    const int32_t rows = rankEndlessSourceMrg ? rankEndlessSourceMrg->GetTotalItemCount() : 0;
    Show(noRepGo.get(), rows == 0);
    const PveSystem* pve = PveSystem::Instance;
    // Without a manager the iterator is an empty one that must not be compared, so the condition
    // below tests pve first.
    auto it = pve ? pve->m_ranks_branch.find(m_pve_level) : decltype(pve->m_ranks_branch.end()){};
    if (m_season_rewards && pve && it != pve->m_ranks_branch.end() && it->second)
        m_season_rewards->Init(BattleType(), static_cast<int32_t>(it->second->rank()), m_pve_level);
}

// Runs each frame, so the countdown moves without a timer of its own.
void PveBranchController::Update() {
    if (!ResetTime) return;
    ResetTime->SetText(Common::TimeShow(rankrow::ClampSeconds(SeasonEnd() - GameTime::GameSystemTime())));
}

void PveBranchController::OnClickFight() {
    engine::Ref<PveBranchController> self(this);
    auto go = [self] {
        PveBranchController* window = self.Get();
        if (!window) return;
        // Both times are read inside the callback, so the season check uses the moment the
        // reconnect check let the fight through, not the moment of the tap.
        const int64_t end = SeasonEnd();
        const int64_t now = GameTime::GameSystemTime();
        if (!modes::SeasonNeedsConfirm(end, now)) {
            window->PrepareBattle();
            return;
        }
        UIManager::Open<WinTwoButtonController>(
            {.type = 1,
             .info = Corvane::UILocalize::Get("UI_EndTime", modes::SeasonMinutesLeft(end, now)),
             .ok = [self] {
                 // The dialog can outlast the window, so the window is looked up again through the
                 // Ref before the battle is prepared.
                 if (PveBranchController* w = self.Get()) w->PrepareBattle();
             }});
    };
    if (BattleSystem::Instance)
        BattleSystem::Instance->TryReconnectBattle(go);
    else
        go();
}

// Reached directly or from the dialog's ok, after the season check. The panel it opens receives
// the number this window was opened with.
void PveBranchController::PrepareBattle() {
    UIManager::Open(PveArgs{.type = table::BattleType::Endless, .checkPoint = m_pve_id});
}

// ---- the level window's rank section -----------------------------------------------------------

PveBranch::~PveBranch() = default;

// The component goes on the section node itself, so its slots resolve from there. Row is the
// template that Draw clones.
void PveBranch::Build(engine::UINode& section) {
    section.Add<PveBranch>();
    section.Toggle("ToggleFriends").Size(160, 60).Pos(-100, 260);
    section.Toggle("ToggleGlobal").Size(160, 60).Pos(100, 260);
    engine::UINode rows = section.Child("Rows").Size(760, 480);
    engine::UINode row = rows.Child("Row");
    PveBranchRank::Build(row);
    row.Active(false);
    section.Image("NoRecords").Size(300, 100).Active(false);
}

void PveBranch::Awake() {
    if (m_toggle_friends)
        m_toggle_friends->onValueChanged.AddListener(
            [this](bool on) {
                // Acts only on the toggle that turns on; switching between lists also turns one
                // off, and that change must not draw.
                if (on) ShowList(kFriendsList);
            },
            Life());
    if (m_toggle_global)
        m_toggle_global->onValueChanged.AddListener(
            [this](bool on) {
                if (on) ShowList(kGlobalList);
            },
            Life());
    Show(m_rank_model.get(), false);
}

// Binds the section to a level. Unlike the window, it asks only for the rank lists that the
// manager reports as needing a load.
void PveBranch::Init(int32_t pveId) {
    m_check_point = BranchRow(pveId);
    m_pve_level = m_check_point ? m_check_point->Level : pveId;
    std::tie(m_wave, m_score) = Progress(m_pve_level);
    if (PveSystem* pve = PveSystem::Instance) {
        if (pve->IsNeedLoadBranchRank(m_pve_level)) pve->CSGetPveBranchRank(m_pve_level, 1);
        if (pve->IsNeedLoadBranchFriendRank(m_pve_level)) pve->CSGetPveBranchFriendRank(m_pve_level);
    }
    // With the global toggle already on, setting it again would change nothing for its listener to
    // answer, so the list is shown directly.
    if (m_toggle_global && m_toggle_global->isOn()) {
        ShowList(kGlobalList);
        return;
    }
    // Friends goes off before global goes on, which leaves global as the choice; its listener then
    // calls ShowList.
    if (m_toggle_friends) m_toggle_friends->SetIsOn(false);
    if (m_toggle_global) m_toggle_global->SetIsOn(true);
}

// Draws at once if the list is stored. Otherwise it leaves a callback and sends no request itself,
// as Init has already asked.
void PveBranch::ShowList(int32_t list) {
    PveSystem* pve = PveSystem::Instance;
    if (!pve) return;
    const bool missing =
        list == kGlobalList ? pve->IsNeedLoadBranchRank(m_pve_level) : pve->IsNeedLoadBranchFriendRank(m_pve_level);
    if (!missing) {
        Draw(list);
        return;
    }
    // The single slots go to whichever window registered last.
    engine::Ref<PveBranch> self(this);
    auto draw = [self, list](int32_t level) {
        PveBranch* section = self.Get();
        // A section bound to another level in the meantime ignores the reply.
        if (section && level == section->m_pve_level) section->Draw(list);
    };
    (list == kGlobalList ? pve->m_action_on_rank_branch_load : pve->m_action_on_rank_branch_friend_load) = draw;
}

void PveBranch::Draw(int32_t list) {
    const PveSystem* pve = PveSystem::Instance;
    // Stays empty when there is no manager or no stored reply, which ends in the no-records
    // picture below.
    std::vector<std::shared_ptr<SprotoType::pvp::PveBranchRank>> rows;
    if (pve && list == kGlobalList) {
        auto it = pve->m_ranks_branch.find(m_pve_level);
        if (it != pve->m_ranks_branch.end() && it->second) rows = it->second->rank_player();
    } else if (pve) {
        auto it = pve->m_ranks_branch_friend.find(m_pve_level);
        if (it != pve->m_ranks_branch_friend.end() && it->second) rows = it->second->rank_friend();
    }
    const int32_t type =
        m_check_point ? BranchBattleType(*m_check_point) : static_cast<int32_t>(table::BattleType::Endless);
    // Row objects are reused and never removed: with 3 made and 5 needed, 2 more are cloned, and a
    // later list of 2 hides the other 3. The break matters, since a failed clone would otherwise
    // keep the loop running for ever.
    while (m_rows.size() < rows.size() && m_rank_model)
        if (PveBranchRank* row = UIManager::CloneChildren(m_rank_model.get()))
            m_rows.push_back(row);
        else
            break;
    // Goes over the row objects, not the data, so leftovers from a longer list are hidden and a
    // shortfall of clones cannot index past the end.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const bool used = i < rows.size();
        Show(m_rows[i], used);
        if (used) m_rows[i]->InitIcon(rows[i], type);
    }
    Show(m_obj_no_rep.get(), rows.empty());
}
