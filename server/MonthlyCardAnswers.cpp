// The daily collection of a monthly card (134) as the game server gives it: the card the
// template's "cards" answer names for the product (its goods id in `monthly_card_info.id`) is
// collected only while the stored record holds it ready (state 1): the record turns collected
// (state 2) with its next collection at the start of the next day of the server clock, the
// answer's items and chests are credited, and the reply carries the new record with them.
// Anything else (an unknown product, a card not ready, no session) is code 1, changing nothing.
#include <memory>

#include "protocol/meta/shop.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/purchases.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kReady = 1;
constexpr int64_t kCollected = 2;

}  // namespace

void InstallMonthlyCardAnswers(TestGameServer& server) {
    const auto cards =
        std::make_shared<const std::vector<SprotoType::PayProduct::response>>(server.NewPlayerTemplate().answers.cards);
    server.Answer<SprotoType::ReceiveMonthlyCard>(
        [&server, cards](const Request& request, const SprotoType::ReceiveMonthlyCard::request& in) {
            SprotoType::ReceiveMonthlyCard::response out;
            out.code(1);
            const SprotoType::PayProduct::response* answer = nullptr;
            for (const auto& card : *cards)
                if (card.product_id() == in.product_id() && card.monthly_card_info()) answer = &card;
            if (!answer || server.UidOf(request.sid) == 0) return out;
            const int64_t goodsId = answer->monthly_card_info()->id();
            const int64_t nextDay = (server.Now() / kDay + 1) * kDay;
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                auto& stored = player.mutable_personal().mutable_monthly_card_info();
                auto it = stored.find(goodsId);
                if (it == stored.end() || !it->second || it->second->state() != kReady) return;
                auto card = std::make_shared<SprotoType::player::MonthlyCard>(*it->second);
                card->state(kCollected);
                card->get_ts(nextDay);
                stored[goodsId] = card;
                CreditAll(player, answer->items(), answer->chests());
                out.code(0);
                out.monthly_card_info(std::make_shared<SprotoType::player::MonthlyCard>(*card));
                out.items(answer->items());
                out.chests(answer->chests());
            });
            return out;
        });
}

}  // namespace server
