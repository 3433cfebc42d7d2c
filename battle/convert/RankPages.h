#pragma once
// Placing one page of a paged rank list (the endless and ladder lists, tag 156; the dungeon list,
// tag 187) into the client's cached copy: 20 entries a page.
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/battle/dungeon.h"
#include "protocol/battle/pve_rank.h"

class RankPages {
public:
    static constexpr int64_t kPageSize = 20;

    // Page p's entries go from place (p − 1) × 20: appended when that is the end of the cached
    // list, else each replaces the cached entry at its place or is appended past the end. False
    // (nothing placed) when the page starts before the list or beyond its end.
    template <class Entry>
    static bool MergePage(std::vector<std::shared_ptr<Entry>>& cached,
                          const std::vector<std::shared_ptr<Entry>>& entries, int64_t page) {
        if (page < 1) return false;
        const auto held = static_cast<int64_t>(cached.size());
        // (page − 1) × 20 > held, without the product leaving 64 bits.
        if (page - 1 > held / kPageSize) return false;
        const int64_t offset = (page - 1) * kPageSize;
        if (offset > held) return false;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto place = static_cast<size_t>(offset) + i;
            if (place < cached.size())
                cached[place] = entries[i];
            else
                cached.push_back(entries[i]);
        }
        return true;
    }

    // Tag 156 into the cached record of its level (made, empty, when the level has none): rank
    // and rank_num are taken over, then the page is placed. True when the page was placed (the
    // waiting screens are told then).
    static bool MergeBranchRank(std::shared_ptr<SprotoType::GetPveBranchRank::response>& cached,
                                const SprotoType::GetPveBranchRank::response& reply) {
        if (!cached) cached = std::make_shared<SprotoType::GetPveBranchRank::response>();
        cached->pve_level(reply.pve_level());
        cached->rank(reply.rank());
        cached->rank_num(reply.rank_num());
        return MergePage(cached->mutable_rank_player(), reply.rank_player(), reply.page());
    }

    // Tag 187 into the client's copy of the dungeon list, the same way (rank_num and my_rank).
    static bool MergeDungenRank(std::shared_ptr<SprotoType::GetDungenRank::response>& cached,
                                const SprotoType::GetDungenRank::response& reply) {
        if (!cached) cached = std::make_shared<SprotoType::GetDungenRank::response>();
        cached->rank_num(reply.rank_num());
        cached->my_rank(reply.my_rank());
        return MergePage(cached->mutable_rank(), reply.rank(), reply.page());
    }
};
