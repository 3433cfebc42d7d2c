#pragma once
// The paged sources of the season and dungeon rank lists over the PvE mode manager's caches: the
// rows are the cached replies, a page is asked for through the manager, and the manager's kept
// load events tell the list that rows arrived. Each source keeps one row state per list position
// (100 made at once, more as a longer list is held), so a recycled row view shows the expanded
// state of the row it shows; the states live in a deque, so a row view's pointer to its state stays
// good while the states grow.
#include <cstdint>
#include <deque>

#include "base/Event.h"
#include "core/ui/DataSourceMgr.h"
#include "modes/dungeon/DungenRank.h"
#include "modes/windows/RankRows.h"

class RankEndlessSourceMrg : public DataSourceMgr {
public:
    static constexpr int32_t kSlots = 100;
    // The season level (-1: the ladder); its rows replay as the ladder (6) or a chapter (2).
    explicit RankEndlessSourceMrg(int32_t rankId);
    // The same with the battle type the rows replay under given.
    RankEndlessSourceMrg(int32_t rankId, int32_t battleType);
    int32_t rankId = 0;
    int32_t battleType = 0;
    // Raised when a page of this list arrived (after onDataChanged's own listeners).
    base::Event<> dataChanged;

    int32_t GetTotalItemCount() override;
    void PullData(int32_t page) override;
    void InitItem(int32_t index, engine::ListItem* row) override;
    int32_t GetOnePageCount() override { return 20; }
    void OnLoad(int32_t level);

    std::deque<EndlessRankData> m_datas;

private:
    base::Subscription m_loaded;
};

class RankDungenSourceMgr : public DataSourceMgr {
public:
    static constexpr int32_t kSlots = 100;
    RankDungenSourceMgr();

    // Raised when a page arrived (after onDataChanged's own listeners).
    base::Event<> dataChanged;

    int32_t GetTotalItemCount() override;
    void PullData(int32_t page) override;
    void InitItem(int32_t index, engine::ListItem* row) override;
    int32_t GetOnePageCount() override { return 20; }
    void OnLoad(const SprotoType::GetDungenRank::response& reply);

    std::deque<DungenRankData> m_datas;

private:
    base::Subscription m_loaded;
};
