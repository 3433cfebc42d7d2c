// The answers of items, chests, shop goods and hero skins, as a plausible server gives them: a
// random chest named in the template's answers is taken from the stored record and its contents
// credited there; goods named there are sold; a skin put on is stored on the record's hero; a skin
// bought is added unless held. The experience books (113), fixed chests (114) and piece exchanges
// (1505) are only recorded. Goods sold are stored: their price taken, their items credited and
// the purchase counted.
#include <climits>
#include <memory>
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

}  // namespace

void InstallItemAnswers(TestGameServer& server) {
    const TemplateAnswers answers = server.NewPlayerTemplate().answers;

    server.SetTagHandler(
        SprotoType::UseItemChestRandom::Tag,
        [&server, answers](const TestGameServer::Request& request,
                           const sproto::SprotoTypeBase* record) -> std::unique_ptr<sproto::SprotoTypeBase> {
            const auto& in = static_cast<const SprotoType::UseItemChestRandom::request&>(*record);
            auto out = std::make_unique<SprotoType::UseItemChestRandom::response>();
            out->item_id(in.item_id());
            const SprotoType::UseItemChestRandom::response* chest = nullptr;
            for (const auto& c : answers.chests)
                if (c.item_id() == in.item_id()) chest = &c;
            if (!chest || in.count() < 1) return out;
            bool opened = false;
            std::vector<std::shared_ptr<Item>> given;
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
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
            if (opened) out->items(std::move(given));
            return out;
        });

    // Goods the answers name are sold: their price (when the template's prices name the goods)
    // taken and their items credited in the stored record, as the client charges and credits them
    // on the reply. Goods without a price named while the prices name some, or whose price the
    // stored stacks do not cover, are refused with nothing changed.
    server.SetTagHandler(
        SprotoType::BuyGoods::Tag,
        [&server, answers](const TestGameServer::Request& request,
                           const sproto::SprotoTypeBase* record) -> std::unique_ptr<sproto::SprotoTypeBase> {
            const auto& in = static_cast<const SprotoType::BuyGoods::request&>(*record);
            auto out = std::make_unique<SprotoType::BuyGoods::response>();
            out->goods_id(in.goods_id());
            out->code(1);
            const SprotoType::BuyGoods::response* goods = nullptr;
            for (const auto& g : answers.goods)
                if (g.goods_id() == in.goods_id()) goods = &g;
            const auto* price = answers.prices.Of("goods", in.goods_id());
            if (!goods || (!price && answers.prices.Names("goods"))) return out;
            std::vector<std::shared_ptr<Item>> items;
            for (const auto& item : goods->items())
                if (item) items.push_back(MakeItem(item->id(), item->count()));
            bool sold = false;
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                if (price && !ApplyChange(player, *price)) return;
                CreditAll(player, items);
                auto& bought = player.mutable_personal().mutable_purchased_records();
                auto it = bought.find(in.goods_id());
                if (it == bought.end() || !it->second) {
                    auto entry = std::make_shared<SprotoType::player::PurchasedRecord>();
                    entry->goods_id(in.goods_id());
                    entry->purchase_count(1);
                    bought.insert_or_assign(in.goods_id(), entry);
                } else {
                    it->second->purchase_count(Plus(it->second->purchase_count(), 1));
                }
                sold = true;
            });
            if (!sold) return out;
            out->code(0);
            out->items(std::move(items));
            return out;
        });

    server.SetTagHandler(SprotoType::ChangeHeroSkin::Tag,
                         [&server](const TestGameServer::Request& request,
                                   const sproto::SprotoTypeBase* record) -> std::unique_ptr<sproto::SprotoTypeBase> {
                             const auto& in = static_cast<const SprotoType::ChangeHeroSkin::request&>(*record);
                             server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                                 auto& heroes = player.mutable_basic().mutable_heroes();
                                 auto it = heroes.find(in.heroid());
                                 if (it != heroes.end() && it->second) it->second->skin(in.skinid());
                             });
                             auto out = std::make_unique<SprotoType::ChangeHeroSkin::response>();
                             out->code(0);
                             out->skinid(in.skinid());
                             out->heroid(in.heroid());
                             return out;
                         });

    server.SetTagHandler(SprotoType::BuyHeroSkin::Tag,
                         [&server](const TestGameServer::Request& request,
                                   const sproto::SprotoTypeBase* record) -> std::unique_ptr<sproto::SprotoTypeBase> {
                             const auto& in = static_cast<const SprotoType::BuyHeroSkin::request&>(*record);
                             bool sold = false;
                             server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                                 if (Held(player, in.skinid()) >= 1) return;
                                 Credit(player, in.skinid(), 1);
                                 sold = true;
                             });
                             auto out = std::make_unique<SprotoType::BuyHeroSkin::response>();
                             out->code(sold ? 0 : 1);
                             out->skinid(in.skinid());
                             return out;
                         });
}

}  // namespace server
