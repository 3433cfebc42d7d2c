#include "pvp/panels/RankSources.h"

#include "engine/GameObject.h"
#include "engine/ui/ListView.h"
#include "modes/PveSystem.h"

namespace {

const SprotoType::GetPveBranchRank::response* Cached(int32_t level) {
    const PveSystem* pve = PveSystem::Instance;
    if (!pve) return nullptr;
    auto it = pve->m_ranks_branch.find(level);
    return it != pve->m_ranks_branch.end() ? it->second.get() : nullptr;
}

}  // namespace

RankEndlessSourceMrg::RankEndlessSourceMrg(int32_t id, int32_t type) : rankId(id), battleType(type) {
    if (PveSystem::Instance)
        m_loaded = PveSystem::Instance->actionRankBrachLoad.Subscribe([this](int32_t key) {
            if (key != rankId) return;
            const auto* cached = Cached(rankId);
            maxCount = cached ? static_cast<int32_t>(cached->rank_num()) : 0;
            onDataChanged.Raise();
            dataChanged.Raise();
        });
}

int32_t RankEndlessSourceMrg::GetTotalItemCount() {
    const auto* cached = Cached(rankId);
    return cached ? static_cast<int32_t>(cached->rank_player().size()) : 0;
}

void RankEndlessSourceMrg::PullData(int32_t page) {
    if (PveSystem::Instance) PveSystem::Instance->CSGetPveBranchRank(rankId, page);
}

void RankEndlessSourceMrg::InitItem(int32_t index, engine::ListItem* row) {
    const auto* cached = Cached(rankId);
    if (!cached || index < 0 || static_cast<size_t>(index) >= cached->rank_player().size() || !row) return;
    while (m_datas.size() <= static_cast<size_t>(index)) m_datas.push_back(std::make_unique<EndlessRankData>());
    EndlessRankData& data = *m_datas[static_cast<size_t>(index)];
    data.data = cached->rank_player()[static_cast<size_t>(index)];
    if (auto* view = row->gameObject()->GetComponent<PveBranchRank>()) view->InitIcon(&data, battleType);
}

RankDungenSourceMgr::RankDungenSourceMgr() : m_datas(kSlots) {
    if (PveSystem::Instance)
        m_loaded = PveSystem::Instance->m_action_on_dungen_rank_load.Subscribe(
            [this](const SprotoType::GetDungenRank::response& reply) {
                maxCount = static_cast<int32_t>(reply.rank_num());
                onDataChanged.Raise();
            });
}

int32_t RankDungenSourceMgr::GetTotalItemCount() {
    const PveSystem* pve = PveSystem::Instance;
    const size_t held = pve && pve->DungenRank ? pve->DungenRank->rank().size() : 0;
    return static_cast<int32_t>(std::min<size_t>(held, kSlots));
}

void RankDungenSourceMgr::PullData(int32_t page) {
    if (PveSystem::Instance) PveSystem::Instance->CSGetDungenRank(page);
}

void RankDungenSourceMgr::InitItem(int32_t index, engine::ListItem* row) {
    if (index < 0 || index >= GetTotalItemCount() || !row) return;
    DungenRankData& slot = m_datas[static_cast<size_t>(index)];
    slot.data = PveSystem::Instance->DungenRank->rank()[static_cast<size_t>(index)];
    if (auto* view = row->gameObject()->GetComponent<DungenRank>()) view->InitIcon(&slot, 7, index + 1, nullptr);
}
