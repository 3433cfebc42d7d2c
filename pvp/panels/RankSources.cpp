/*
 * Feeds the paged rank lists from the PvE manager's cached replies. PullData asks the manager for
 * a page; when its load event fires, OnLoad updates maxCount, grows the row states and raises the
 * change events, and InitItem then joins a cached row with its state and passes both to the row
 * view. Row counts and rows are looked up in the cache on each call, so the sources hold no second
 * copy of the list's length. The subscription is made only in the constructor, so the manager must
 * exist by then for a source to hear of loads.
 */
#include "pvp/panels/RankSources.h"

#include "engine/GameObject.h"
#include "engine/ui/ListView.h"
#include "modes/PveSystem.h"

namespace {

// Null covers three cases: no manager, no entry for the level, and an entry that holds no reply.
const SprotoType::GetPveBranchRank::response* Cached(int32_t level) {
    const PveSystem* pve = PveSystem::Instance;
    if (!pve) return nullptr;
    auto it = pve->m_ranks_branch.find(level);
    return it != pve->m_ranks_branch.end() ? it->second.get() : nullptr;
}

const SprotoType::GetDungenRank::response* Dungeon() {
    return PveSystem::Instance ? PveSystem::Instance->DungenRank.get() : nullptr;
}

// A list longer than the states made grows them; the first positions keep theirs.
template <class State>
State& StateAt(std::deque<State>& states, int32_t index) {
    while (states.size() <= static_cast<size_t>(index)) states.emplace_back();
    // The index must not be negative, as the cast would turn it into a huge size. Index 120 over
    // 100 states adds 21, giving 121.
    return states[static_cast<size_t>(index)];
}

constexpr int32_t kLadder = -1;
constexpr int32_t kLadderType = 6;
constexpr int32_t kChapterType = 2;
constexpr int32_t kDungenType = 7;

}  // namespace

RankEndlessSourceMrg::RankEndlessSourceMrg(int32_t id)
    : RankEndlessSourceMrg(id, id == kLadder ? kLadderType : kChapterType) {}

RankEndlessSourceMrg::RankEndlessSourceMrg(int32_t id, int32_t type) : rankId(id), battleType(type), m_datas(kSlots) {
    if (PveSystem::Instance)
        m_loaded = PveSystem::Instance->actionRankBrachLoad.Subscribe([this](int32_t level) { OnLoad(level); });
}

// The event fires for whichever level was loaded, so other chapters' replies are dropped here.
void RankEndlessSourceMrg::OnLoad(int32_t level) {
    if (level != rankId) return;
    const auto* cached = Cached(rankId);
    maxCount = cached ? static_cast<int32_t>(cached->rank_num()) : 0;
    // States are grown before the events are raised, so listeners find one for each held row. With
    // 120 rows held this reaches index 119; the test on held keeps -1 out.
    if (const int32_t held = GetTotalItemCount(); held > 0) StateAt(m_datas, held - 1);
    onDataChanged.Raise();
    dataChanged.Raise();
}

// Counts the rows held so far, while maxCount takes the reply's rank_num: with rank_num 45 and 20
// rows cached, this gives 20. A rank_num of 0 means empty even if rows are still cached.
int32_t RankEndlessSourceMrg::GetTotalItemCount() {
    const auto* cached = Cached(rankId);
    if (!cached || cached->rank_num() == 0) return 0;
    return static_cast<int32_t>(cached->rank_player().size());
}

void RankEndlessSourceMrg::PullData(int32_t page) {
    if (PveSystem::Instance) PveSystem::Instance->CSGetPveBranchRank(rankId, page);
}

void RankEndlessSourceMrg::InitItem(int32_t index, engine::ListItem* row) {
    // A position past the rows held (a list of another chapter, or emptied by a season push until
    // its next page) stays empty.
    if (!row || index < 0 || index >= GetTotalItemCount()) return;
    EndlessRankData& data = StateAt(m_datas, index);
    // The count check above has already proved the cached reply non-null. Only the data is
    // replaced; the rest of the state stays with the position, even if another player now holds
    // it.
    data.data = Cached(rankId)->rank_player()[static_cast<size_t>(index)];
    if (auto* view = row->gameObject()->GetComponent<PveBranchRank>()) view->InitIcon(&data, battleType);
}

RankDungenSourceMgr::RankDungenSourceMgr() : m_datas(kSlots) {
    if (PveSystem::Instance)
        m_loaded = PveSystem::Instance->m_action_on_dungen_rank_load.Subscribe(
            [this](const SprotoType::GetDungenRank::response& reply) { OnLoad(reply); });
}

void RankDungenSourceMgr::OnLoad(const SprotoType::GetDungenRank::response& reply) {
    maxCount = static_cast<int32_t>(reply.rank_num());
    if (const int32_t held = GetTotalItemCount(); held > 0) StateAt(m_datas, held - 1);
    onDataChanged.Raise();
    dataChanged.Raise();
}

int32_t RankDungenSourceMgr::GetTotalItemCount() {
    const auto* record = Dungeon();
    if (!record || record->rank_num() == 0) return 0;
    return static_cast<int32_t>(record->rank().size());
}

void RankDungenSourceMgr::PullData(int32_t page) {
    if (PveSystem::Instance) PveSystem::Instance->CSGetDungenRank(page);
}

void RankDungenSourceMgr::InitItem(int32_t index, engine::ListItem* row) {
    if (!row || index < 0 || index >= GetTotalItemCount()) return;
    DungenRankData& slot = StateAt(m_datas, index);
    slot.data = Dungeon()->rank()[static_cast<size_t>(index)];
    // The list counts from 0 and the view is given a position counted from 1, so index 0 passes 1.
    if (auto* view = row->gameObject()->GetComponent<DungenRank>())
        view->InitIcon(&slot, kDungenType, index + 1, nullptr);
}
