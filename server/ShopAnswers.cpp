// The answer of a real-money purchase (301) as a store-backed server gives it: the receipt must
// be the store stand-in's for that order and product ("receipt:<order id>:<product id>"), or the
// payload of a publisher's order paid under that id for that product (server/PayOrders.h), else
// code 2; the product's reply is the one the template's answers name under "products" (unknown:
// code 1). The first request of an order id credits the stored record (items, doubled on
// `is_double`, extras, the chests' contents, the product as bought, the monthly card); its reply
// is repeated, unchanged, for that order until the account's next player load, which carried the
// credit, and from then on the order gets code 0 without reward. After a first credit the server
// pushes the paid notice (305) to the session (a publisher's order had it when it was paid): code 0, the product, the
// order, the `payment` the template's "payments" name for the product, and `is_first` when the account had not bought
// it.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "protocol/meta/shop.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/purchases.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

using Reply = SprotoType::PayProduct::response;

struct CreditedOrder {
    int64_t uid = 0;
    int64_t loads = 0;  // the account's loads when it was credited
    Reply reply;
};

struct Orders {
    std::mutex lock;
    std::map<std::string, CreditedOrder> credited;
};

void CreditRecord(SprotoType::player::Player& player, const Reply& reply) {
    const int64_t times = reply.is_double() ? 2 : 1;
    for (const auto& item : reply.items())
        if (item) Credit(player, item->id(), Times(item->count(), times));
    CreditAll(player, reply.extra_items(), reply.chests());
    auto& personal = player.mutable_personal();
    auto& bought = personal.mutable_purchased_product_id();
    if (bought.find(reply.product_id()) == bought.end()) {
        auto product = std::make_shared<SprotoType::player::PurchasedProduct>();
        product->id(reply.product_id());
        bought[reply.product_id()] = product;
    }
    if (reply.monthly_card_info())
        personal.mutable_monthly_card_info()[reply.monthly_card_info()->id()] =
            std::make_shared<SprotoType::player::MonthlyCard>(*reply.monthly_card_info());
}

}  // namespace

void InstallShopAnswers(TestGameServer& server) {
    const TemplateAnswers answers = server.NewPlayerTemplate().answers;
    auto orders = std::make_shared<Orders>();

    server.Answer<SprotoType::PayProduct>([&server, answers, orders](const TestGameServer::Request& request,
                                                                     const SprotoType::PayProduct::request& in) {
        Reply out;
        out.product_id(in.product_id());
        out.order_id(in.order_id());
        const int64_t uid = server.UidOf(request.sid);
        // A publisher's paid order carries the payload this server issued as its receipt.
        const auto publisher = server.Orders().PaidOrder(in.order_id(), in.product_id(), in.receipt());
        if (uid == 0 || in.order_id().empty() || (publisher && publisher->uid != uid) ||
            (!publisher && in.receipt() != "receipt:" + in.order_id() + ":" + in.product_id())) {
            out.code(2);
            return out;
        }
        const int64_t loads = server.LoadsOf(uid);
        std::lock_guard guard(orders->lock);
        if (auto it = orders->credited.find(in.order_id()); it != orders->credited.end()) {
            if (it->second.uid != uid) {
                out.code(2);
            } else if (it->second.loads == loads) {
                out = it->second.reply;
            } else {
                out.code(0);
            }
            return out;
        }
        const Reply* product = nullptr;
        for (const Reply& p : answers.products)
            if (p.product_id() == in.product_id()) product = &p;
        if (!product) {
            out.code(1);
            return out;
        }
        out = *product;
        out.code(0);
        out.order_id(in.order_id());
        bool first = false;
        server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
            const auto& personal = player.personal();
            first = !personal ||
                    personal->purchased_product_id().find(in.product_id()) == personal->purchased_product_id().end();
            CreditRecord(player, out);
        });
        orders->credited[in.order_id()] = CreditedOrder{uid, loads, out};
        auto notice = std::make_shared<SprotoType::PayInfoNotify::request>();
        for (const SprotoType::PayInfoNotify::request& p : answers.payments)
            if (p.product_id() == in.product_id() && p.HasPayment()) notice->payment(p.payment());
        notice->code(0);
        notice->product_id(in.product_id());
        notice->order(in.order_id());
        notice->is_first(first);
        // The publisher's order had its notice when it was paid.
        if (publisher) return out;
        // After the reply: the server thread sends the reply first.
        const std::string sid = request.sid;
        server.raw().RunAfter(std::chrono::milliseconds(0), [&server, sid, notice] {
            server.Push(sid, SprotoType::PayInfoNotify::Tag, notice.get());
        });
        return out;
    });
}

}  // namespace server
