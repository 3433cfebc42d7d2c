/*
 * Works on a table of PvP chest grooves filled from the player record, in which a status goes from
 * locked to open and from open to taken. A win, a facility upgrade and a monthly card change the
 * status locally, while a server reply writes its own status over the entry with the same idx. The
 * functions for the entry's display only read the table.
 */
#include "pvp/GrooveRules.h"

#include "base/Format.h"
#include "base/Log.h"

namespace pvp {

using Groove = SprotoType::player::PvpChestGroove;
using Grooves = base::OrderedMap<int64_t, std::shared_ptr<Groove>>;

Grooves LoadGrooves(const SprotoType::player::Personal& personal) {
    Grooves table;
    for (const auto& g : personal.pvp_chest_groove()) {
        if (!g) {
            continue;
        }
        if (table.contains(g->idx())) {
            base::LogWarning(base::Format("repeated chest groove idx {0}: the last one is kept", g->idx()));
        }
        table[g->idx()] = g;
    }
    return table;
}

namespace {

// The groove with the lowest idx in the given state. Grooves are numbered 1 to n without gaps,
// but a gap or a stray number must not stop the search.
std::shared_ptr<Groove> LowestWithStatus(Grooves& grooves, int64_t status) {
    std::shared_ptr<Groove> best;
    for (auto& [idx, g] : grooves) {
        // The table is not taken to be sorted, so the scan goes through to the end: with idx 3 and
        // then idx 1 in the wanted state, 3 is picked first and 1 replaces it.
        if (g && g->status() == status && (!best || idx < best->idx())) {
            best = g;
        }
    }
    return best;
}

}  // namespace

std::shared_ptr<Groove> TakeChestOnWin(Grooves& grooves) {
    auto g = LowestWithStatus(grooves, kGrooveOpen);
    if (g) g->status(kGrooveTaken);
    return g;
}

bool OpenLockedGroove(Grooves& grooves) {
    auto g = LowestWithStatus(grooves, kGrooveLocked);
    if (!g) {
        return false;
    }
    g->status(kGrooveOpen);
    return true;
}

void OpenMonthlyCardGrooves(Grooves& grooves, int64_t baseCount, int64_t extraCount) {
    // With a base of 4 and 2 extra this visits idx 5 and 6; an extra count of 0 visits nothing.
    for (int64_t idx = baseCount + 1; idx <= baseCount + extraCount; ++idx) {
        auto it = grooves.find(idx);
        if (it == grooves.end()) {
            break;  // no further than the last groove
        }
        // A groove already open or taken keeps its status, so a second call with the same counts
        // changes nothing.
        if (it->second && it->second->status() == kGrooveLocked) {
            it.value()->status(kGrooveOpen);
        }
    }
}

void ApplyServerGrooves(Grooves& grooves, const std::vector<std::shared_ptr<Groove>>& reply) {
    for (const auto& g : reply) {
        if (!g) {
            continue;
        }
        auto it = grooves.find(g->idx());
        if (it != grooves.end() && it->second) {
            // Replace the state, keep the object: the player record shares it.
            it.value()->status(g->status());
        } else {
            // An idx that is new, or held as null, takes the reply's own object, which the table
            // then shares with the reply.
            grooves[g->idx()] = g;
        }
    }
}

int64_t GrooveBoxesShown(const Grooves& grooves) {
    int64_t n = 0;
    for (const auto& [idx, g] : grooves) {
        // Locked grooves do not count: one open, one taken and one locked give 2.
        if (g && (g->status() == kGrooveOpen || g->status() == kGrooveTaken)) {
            ++n;
        }
    }
    return n;
}

bool GrooveRedPoint(const Grooves& grooves) {
    for (const auto& [idx, g] : grooves) {
        if (g && g->status() == kGrooveOpen) {
            return true;
        }
    }
    return false;
}

}  // namespace pvp
