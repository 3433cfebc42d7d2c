#pragma once
// A part of the client for a test: the managers the test names and, from the application root's
// table (app/ManagerTable.h), the peers each needs, made on one root object in the root's order,
// as the root makes them:
//
//     testsupport::MakeManagers<PveSystem, MuseumSystem, BattleSystem>(*kit.root());
//     // PlayerSystem and ItemSystem come with them, each in its place
//
// A manager that already stands (the panel test kit's own, one a test made before) is kept. After
// each manager the panels' declared ties are renewed, so that a panel placed before the managers
// reaches them as it would in the client.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "app/ManagerTable.h"
#include "core/ui/PanelLinks.h"

namespace testsupport {

// Adds the managers of `wanted` (table identities) and their peers, transitively, to `root` in the
// table's order; returns the ones it made, in that order.
inline std::vector<engine::Component*> MakeManagers(engine::GameObject& root,
                                                    std::initializer_list<clientmanagers::TypeKey> wanted) {
    const auto& table = clientmanagers::kManagers;
    std::vector<bool> chosen(table.size(), false);
    std::vector<size_t> pending;
    for (clientmanagers::TypeKey key : wanted) pending.push_back(clientmanagers::IndexOf(key));
    while (!pending.empty()) {
        const size_t index = pending.back();
        pending.pop_back();
        if (index >= table.size() || chosen[index]) continue;
        chosen[index] = true;
        for (clientmanagers::TypeKey peer : table[index].peers) pending.push_back(clientmanagers::IndexOf(peer));
    }
    std::vector<engine::Component*> made;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!chosen[i] || table[i].alive()) continue;
        made.push_back(table[i].add(root));
        PanelLinks::Renew();
    }
    return made;
}

template <class... Wanted>
std::vector<engine::Component*> MakeManagers(engine::GameObject& root) {
    static_assert(((clientmanagers::IndexOf<Wanted>() < clientmanagers::kManagers.size()) && ...),
                  "only the root's managers are made from its table");
    return MakeManagers(root, {clientmanagers::Key<Wanted>()...});
}

}  // namespace testsupport
