// The museum's answers, as a plausible server gives them: a tourist's random chest (1409) comes
// back rolled, with the contents the template's answers name under "museumChests" for the chest's
// item id (none named: the chest alone, whose contents its item row gives). The museum's other
// requests (1401 to 1408) have no response and are only recorded; the stored record keeps the
// state of the last load, as the client's next load will show.
#include <memory>
#include <vector>

#include "protocol/meta/museum.h"
#include "protocol/player/markets.h"
#include "server/GameAnswers.h"
#include "server/TestGameServer.h"

namespace server {

void InstallMuseumAnswers(TestGameServer& server) {
    const std::vector<SprotoType::player::Chest> chests = server.NewPlayerTemplate().answers.museumChests;
    server.SetTagHandler(SprotoType::MuseumOpenRandomChest::Tag,
                         [chests](const TestGameServer::Request&,
                                  const sproto::SprotoTypeBase* record) -> std::unique_ptr<sproto::SprotoTypeBase> {
                             const auto& in = static_cast<const SprotoType::MuseumOpenRandomChest::request&>(*record);
                             auto out = std::make_unique<SprotoType::MuseumOpenRandomChest::response>();
                             if (!in.item()) return out;
                             auto chest = std::make_shared<SprotoType::player::Chest>();
                             chest->id(in.item()->type());
                             for (const auto& named : chests)
                                 if (named.id() == in.item()->type()) chest->items(named.items());
                             out->chest(chest);
                             return out;
                         });
}

}  // namespace server
