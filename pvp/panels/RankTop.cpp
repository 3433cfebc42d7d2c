/*
 * Shows the head, frame and name from the first row of one rank list, and hides the view when that
 * row or its player is absent. Awake subscribes by BattleType, OnEnable sends the request, and the
 * three reply handlers end in InitView or in hiding the view. The inited flag is shared: both the
 * request and a successful InitView set it, so a leader drawn before the first enable makes the
 * request unnecessary.
 */
#include "pvp/panels/RankTop.h"

#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "modes/windows/RankRowParts.h"
#include "pvp/PvpSystem.h"
#include "screens/heroes/ScreenParts.h"

namespace {

constexpr int32_t kPvp = 4;
constexpr int32_t kLadder = 6;
constexpr int32_t kDungen = 7;
constexpr int32_t kLadderLevel = -1;

}  // namespace

void RankTop::Build(engine::UINode& top, int32_t battleType) {
    top.Add<RankTop>()->BattleType = battleType;
    engine::UINode view = top.Child("View").Size(300, 120);
    view.Image("Head").Size(90, 90).Pos(-100, 0);
    view.Image("Frame").Size(100, 100).Pos(-100, 0);
    view.Text("Name").Size(200, 40).Pos(50, 0);
}

// BattleType is read once here to choose the event, so changing it afterwards doesn't move the
// subscription.
void RankTop::Awake() {
    screenparts::SetShown(ViewGo.get(), false);
    if (BattleType == kPvp && PvpSystem::Instance)
        m_rank = PvpSystem::Instance->m_action_on_pvp_rank_load.Subscribe(
            [this](const SprotoType::PvpRank::response& reply) { OnPvpRank(reply); });
    else if (BattleType == kLadder && PveSystem::Instance)
        m_rank = PveSystem::Instance->actionRankBrachLoad.Subscribe([this](int32_t level) { OnEndlessLadder(level); });
    else if (BattleType == kDungen && PveSystem::Instance)
        m_rank = PveSystem::Instance->m_action_on_dungen_rank_load.Subscribe(
            [this](const SprotoType::GetDungenRank::response& reply) { OnDungenRank(reply); });
}

void RankTop::OnEnable() {
    // Runs before the inited test so that the ladder is redrawn from the cache on each enable. If
    // the cache has a leader, InitView sets inited and no request follows; otherwise page 1 is
    // requested below.
    if (BattleType == kLadder) OnEndlessLadder(kLadderLevel);
    if (inited) return;
    inited = true;
    if (BattleType == kPvp && PvpSystem::Instance)
        PvpSystem::Instance->CSGetPvpRank();
    else if (BattleType == kDungen && PveSystem::Instance)
        PveSystem::Instance->CSGetDungenRank(1);
    else if (BattleType == kLadder && PveSystem::Instance)
        PveSystem::Instance->CSGetPveBranchRank(kLadderLevel, 1);
    else
        return;
    // Reached only after a request was sent, so the view stays hidden until a reply brings a
    // leader.
    screenparts::SetShown(ViewGo.get(), false);
}

void RankTop::OnEndlessLadder(int32_t level) {
    if (level != kLadderLevel || !PveSystem::Instance) return;
    const auto& ranks = PveSystem::Instance->m_ranks_branch;
    auto it = ranks.find(kLadderLevel);
    // With no cached reply the view is left as it was; a cached reply without a leader hides it
    // instead.
    if (it == ranks.end() || !it->second) return;
    const auto& rows = it->second->rank_player();
    if (rows.empty() || !rows.front() || !rows.front()->player()) {
        screenparts::SetShown(ViewGo.get(), false);
        return;
    }
    InitView(*rows.front()->player());
}

// The leader comes from the reply itself, with no look into a manager's cache as the other two
// handlers do.
void RankTop::OnPvpRank(const SprotoType::PvpRank::response& reply) {
    const auto& rows = reply.all_rankinfo();
    if (rows.empty() || !rows.front() || !rows.front()->player()) {
        screenparts::SetShown(ViewGo.get(), false);
        return;
    }
    InitView(*rows.front()->player());
}

void RankTop::OnDungenRank(const SprotoType::GetDungenRank::response& reply) {
    // The merged record holds the leader in its first row whichever page just came.
    const PveSystem* pve = PveSystem::Instance;
    // Falls back to the reply when the manager or its merged record is absent.
    const SprotoType::GetDungenRank::response& record = pve && pve->DungenRank ? *pve->DungenRank : reply;
    const auto& rows = record.rank();
    if (rows.empty() || !rows.front() || !rows.front()->player()) {
        screenparts::SetShown(ViewGo.get(), false);
        return;
    }
    InitView(*rows.front()->player());
}

void RankTop::InitView(const SprotoType::player::BasicPlayer& player) {
    inited = true;
    screenparts::SetShown(ViewGo.get(), true);
    rankrow::ShowItemIcon(HeadIconImage.get(), player.head_portrait());
    rankrow::ShowItemIcon(HeadFrameImage.get(), player.head_frame());
    screenparts::SetText(PlayerNameText.get(), player.name());
}
