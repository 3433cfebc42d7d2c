// The answers of items, chests, shop goods and hero skins, as a plausible server gives them: a
// random chest named in the template's answers is taken from the stored record and its contents
// credited there; goods named there are sold; a skin put on is stored on the record's hero; a skin
// bought is added unless held. Experience books (113) whose experience the template's prices name
// are taken and their experience given to the stored hero, which levels as the client levels it;
// fixed chests (114) and piece exchanges (1505) are only recorded. Goods sold are stored: their
// price taken, their items credited and the purchase counted, up to the goods' purchase limit.
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "protocol/meta/items.h"
#include "protocol/meta/shop.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "protocol/player/purchases.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

using Item = SprotoType::player::Item;

// The client's refusal text of goods sold out ("Shop_Goods4") is the one a refusal past the limit
// shows.
constexpr int64_t kSoldOut = 4;

}  // namespace

void InstallItemAnswers(TestGameServer& server) {
    namespace S = SprotoType;
    using Request = TestGameServer::Request;
    const TemplateAnswers answers = server.NewPlayerTemplate().answers;

    server.Answer<S::UseItemChestRandom>(
        [&server, answers](const Request& request, const S::UseItemChestRandom::request& in) {
            S::UseItemChestRandom::response out;
            out.item_id(in.item_id());
            const S::UseItemChestRandom::response* chest = nullptr;
            for (const auto& c : answers.chests)
                if (c.item_id() == in.item_id()) chest = &c;
            if (!chest || in.count() < 1) return out;
            bool opened = false;
            std::vector<std::shared_ptr<Item>> given;
            server.EditPlayerOf(request.sid, [&](S::player::Player& player) {
                if (Held(player, in.item_id()) < in.count()) return;
                Credit(player, in.item_id(), -in.count());
                for (const auto& item : chest->items()) {
                    if (!item) continue;
                    const int64_t n = Times(item->count(), in.count());
                    Credit(player, item->id(), n);
                    given.push_back(MakeItem(item->id(), n));
                }
                opened = true;
            });
            if (opened) out.items(std::move(given));
            return out;
        });

    // Goods the answers name are sold: their price (when the template's prices name the goods)
    // taken and their items credited in the stored record, as the client charges and credits them
    // on the reply. Goods without a price named while the prices name some, or whose price the
    // stored stacks do not cover, are refused with nothing changed.
    server.Answer<S::BuyGoods>([&server, answers](const Request& request, const S::BuyGoods::request& in) {
        S::BuyGoods::response out;
        out.goods_id(in.goods_id());
        out.code(1);
        const S::BuyGoods::response* goods = nullptr;
        for (const auto& g : answers.goods)
            if (g.goods_id() == in.goods_id()) goods = &g;
        const auto* price = answers.prices.Of("goods", in.goods_id());
        if (!goods || (!price && answers.prices.Names("goods"))) return out;
        std::vector<std::shared_ptr<Item>> items;
        for (const auto& item : goods->items())
            if (item) items.push_back(MakeItem(item->id(), item->count()));
        bool sold = false;
        bool soldOut = false;
        server.EditPlayerOf(request.sid, [&](S::player::Player& player) {
            auto& bought = player.mutable_personal().mutable_purchased_records();
            auto it = bought.find(in.goods_id());
            const int64_t before = it == bought.end() || !it->second ? 0 : it->second->purchase_count();
            if (price && price->limit > 0 && before >= price->limit) {
                soldOut = true;
                return;
            }
            if (price && !ApplyChange(player, *price)) return;
            CreditAll(player, items);
            if (it == bought.end() || !it->second) {
                auto entry = std::make_shared<S::player::PurchasedRecord>();
                entry->goods_id(in.goods_id());
                entry->purchase_count(1);
                bought.insert_or_assign(in.goods_id(), entry);
            } else {
                it->second->purchase_count(Plus(it->second->purchase_count(), 1));
            }
            sold = true;
        });
        if (soldOut) out.code(kSoldOut);
        if (!sold) return out;
        out.code(0);
        out.items(std::move(items));
        return out;
    });

    // Books the prices name, held in the request's count, for a hero the record holds: taken, and
    // their experience given; otherwise nothing changes. The client reads no reply.
    server.Answer<S::UseItemExpBook>([&server, answers](const Request& request, const S::UseItemExpBook::request& in) {
        const Prices::Change* book = answers.prices.Of("expBooks", in.item_id());
        if (!book || in.count() < 1) return;
        const auto levels = answers.prices.kinds.find("heroes");
        const HeroLevels table{levels == answers.prices.kinds.end() ? nullptr : &levels->second, in.hero_id()};
        server.EditPlayerOf(request.sid, [&](S::player::Player& player) {
            if (Held(player, in.item_id()) < in.count()) return;
            auto& heroes = player.mutable_basic().mutable_heroes();
            auto hero = heroes.find(in.hero_id());
            if (hero == heroes.end() || !hero->second) return;
            Credit(player, in.item_id(), -in.count());
            GiveHeroExp(*hero->second, Times(in.count(), book->exp), table);
        });
    });

    server.Answer<S::ChangeHeroSkin>([&server](const Request& request, const S::ChangeHeroSkin::request& in) {
        server.EditPlayerOf(request.sid, [&](S::player::Player& player) {
            auto& heroes = player.mutable_basic().mutable_heroes();
            auto it = heroes.find(in.heroid());
            if (it != heroes.end() && it->second) it->second->skin(in.skinid());
        });
        S::ChangeHeroSkin::response out;
        out.code(0);
        out.skinid(in.skinid());
        out.heroid(in.heroid());
        return out;
    });

    server.Answer<S::BuyHeroSkin>([&server](const Request& request, const S::BuyHeroSkin::request& in) {
        bool sold = false;
        server.EditPlayerOf(request.sid, [&](S::player::Player& player) {
            if (Held(player, in.skinid()) >= 1) return;
            Credit(player, in.skinid(), 1);
            sold = true;
        });
        S::BuyHeroSkin::response out;
        out.code(sold ? 0 : 1);
        out.skinid(in.skinid());
        return out;
    });
}

}  // namespace server
