#pragma once
// The paged sources of the season and dungeon rank lists over the PvE mode manager's caches: the
// rows are the cached replies, a page is asked for through the manager, and the manager's kept
// load callbacks tell the list that rows arrived. The season source keeps one EndlessRankData per
// row index, the dungeon source 100 DungenRankData slots, so a recycled row view shows the
// expanded state of the row it shows.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Event.h"
#include "core/ui/DataSourceMgr.h"
#include "modes/dungeon/DungenRank.h"
#include "modes/windows/RankRows.h"

class RankEndlessSourceMrg : public DataSourceMgr {
public:
    // The season level (-1: the ladder) and the battle type its rows replay under.
    RankEndlessSourceMrg(int32_t rankId, int32_t battleType);
    int32_t rankId = 0;
    int32_t battleType = 0;
    // Raised when a page of this list arrived (after onDataChanged's own listeners).
    base::Event<> dataChanged;

    int32_t GetTotalItemCount() override;
    void PullData(int32_t page) override;
    void InitItem(int32_t index, engine::ListItem* row) override;
    int32_t GetOnePageCount() override { return 20; }

private:
    std::vector<std::unique_ptr<EndlessRankData>> m_datas;
    base::Subscription m_loaded;
};

class RankDungenSourceMgr : public DataSourceMgr {
public:
    static constexpr int32_t kSlots = 100;
    RankDungenSourceMgr();

    int32_t GetTotalItemCount() override;
    void PullData(int32_t page) override;
    void InitItem(int32_t index, engine::ListItem* row) override;
    int32_t GetOnePageCount() override { return 20; }

    std::vector<DungenRankData> m_datas;

private:
    base::Subscription m_loaded;
};
