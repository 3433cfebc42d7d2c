#pragma once
// The base of the paged data sources behind the rank lists (the PvP screens' RankDungenSourceMgr
// and RankEndlessSourceMrg derive from it): what LoopListView asks of a source. The base holds no
// entries and has a page size of 0, for which the list asks for no further page.
#include <cstdint>

#include "base/Event.h"

namespace engine {
class ListItem;
}

class DataSourceMgr {
public:
    virtual ~DataSourceMgr() = default;

    // The height of the load-more row and the pull distance that arms it.
    float loadingTipItemHeight = 100;
    // The ranked entries the server reported in its latest reply (0 before the first); no more
    // pages are asked for once the entries held reach it.
    int32_t maxCount = 0;
    // Raised by the source when a reply has been stored.
    base::Event<> onDataChanged;

    virtual int32_t GetTotalItemCount() { return 0; }
    // Asks for that page (counted from 1).
    virtual void PullData(int32_t /*page*/) {}
    // Fills a list row with entry `index`.
    virtual void InitItem(int32_t /*index*/, engine::ListItem* /*row*/) {}
    virtual int32_t GetOnePageCount() { return 0; }
    virtual void InitRank() { PullData(1); }
};
