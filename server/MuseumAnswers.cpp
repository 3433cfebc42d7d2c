// The museum's answers, as a plausible server gives them: a tourist's random chest (1409) comes
// back rolled, with the contents the template's answers name under "museumChests" for the chest's
// item id (none named: the chest alone, whose contents its item row gives), its contents
// credited to the stored record as the client credits them. A facility's upgrade (1404) raises
// the stored facility, its price and museum experience as the template's "prices" name them (a
// price the stored stacks do not cover changes nothing). The museum's other requests (1401 to
// 1403, 1405 to 1408) have no response and are only recorded.
#include <memory>
#include <vector>

#include "protocol/meta/museum.h"
#include "protocol/player/markets.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "server/GameAnswers.h"
#include "server/PlayerTemplate.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

void InstallMuseumAnswers(TestGameServer& server) {
    const std::vector<SprotoType::player::Chest> chests = server.NewPlayerTemplate().answers.museumChests;
    server.SetTagHandler(
        SprotoType::MuseumOpenRandomChest::Tag,
        [&server, chests](const TestGameServer::Request& request,
                          const sproto::SprotoTypeBase* record) -> std::unique_ptr<sproto::SprotoTypeBase> {
            const auto& in = static_cast<const SprotoType::MuseumOpenRandomChest::request&>(*record);
            auto out = std::make_unique<SprotoType::MuseumOpenRandomChest::response>();
            if (!in.item()) return out;
            auto chest = std::make_shared<SprotoType::player::Chest>();
            chest->id(in.item()->type());
            for (const auto& named : chests)
                if (named.id() == in.item()->type()) chest->items(named.items());
            out->chest(chest);
            server.EditPlayerOf(request.sid,
                                [&](SprotoType::player::Player& player) { CreditAll(player, chest->items()); });
            return out;
        });

    const Prices prices = server.NewPlayerTemplate().answers.prices;
    server.SetTagHandler(
        SprotoType::MuseumUpgradeFacility::Tag,
        [&server, prices](const TestGameServer::Request& request,
                          const sproto::SprotoTypeBase* record) -> std::unique_ptr<sproto::SprotoTypeBase> {
            const auto& in = static_cast<const SprotoType::MuseumUpgradeFacility::request&>(*record);
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                auto& museum = player.mutable_personal().mutable_museum();
                auto found = museum.mutable_facilities().find(in.type());
                if (found == museum.mutable_facilities().end() || !found->second) return;
                const auto facility = found->second;
                const Prices::Change* price = prices.Of("museum", Plus(Times(in.type(), 100), facility->level()));
                if (prices.Names("museum") && (!price || !ApplyChange(player, *price))) return;
                facility->level(Plus(facility->level(), 1));
            });
            return nullptr;
        });
}

}  // namespace server
