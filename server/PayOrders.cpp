/*
 * Carries a publisher order through two states, issued and paid, each with its own map. The 1601
 * handler stores an order under a fresh payload; the web endpoint hands a posted form to Paid,
 * which copies that order under the publisher's order id and queues the notice. PaidOrder later
 * reads the paid map alone. Issuing has to come first, since Paid refuses a payload it cannot
 * find.
 */
#include "server/PayOrders.h"

#include <chrono>
#include <memory>
#include <vector>

#include "base/Log.h"
#include "httpserver/HttpServer.h"
#include "protocol/meta/shop.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"

namespace server {

void PayOrders::Install() {
    m_server.Answer<SprotoType::CreatePayOrder>(
        [this](const Request& req, const SprotoType::CreatePayOrder::request& in) {
            SprotoType::CreatePayOrder::response reply;
            const int64_t uid = m_server.UidOf(req.sid);
            reply.product_id(in.product_id());
            if (uid == 0 || in.product_id().empty()) {
                reply.code(1);
                return reply;
            }
            std::lock_guard lock(m_lock);
            Order order{uid, in.product_id(), {}};
            // The counter rises before use, so the server's first two orders, both uid 7 asking
            // for "gem", get "order:7:1:gem" and "order:7:2:gem": equal requests never share a map
            // key.
            order.payload = "order:" + std::to_string(uid) + ":" + std::to_string(++m_counter) + ":" + order.productId;
            m_issued[order.payload] = order;
            reply.code(0);
            reply.payload(order.payload);
            return reply;
        });
}

bool PayOrders::Paid(const std::string& payload, const std::string& orderId) {
    Order order;
    {
        std::lock_guard lock(m_lock);
        auto issued = m_issued.find(payload);
        if (issued == m_issued.end() || orderId.empty()) return false;
        // A repeated post of the same pair returns true here, before the notice is queued, so the
        // player is told once.
        if (auto taken = m_paid.find(orderId); taken != m_paid.end()) return taken->second.payload == payload;
        order = issued->second;
        m_paid[orderId] = order;
    }
    auto notice = std::make_shared<SprotoType::PayInfoNotify::request>();
    notice->code(0);
    notice->product_id(order.productId);
    notice->order(orderId);
    // On the server's own thread, as its other pushes go.
    m_server.raw().RunAfter(std::chrono::milliseconds(0), [this, notice, uid = order.uid] {
        // Sessions are looked up when the task runs; with none, nothing is sent and the order
        // still stays paid.
        for (const std::string& sid : m_server.SessionsOf(uid))
            if (!m_server.Push(sid, SprotoType::PayInfoNotify::Tag, notice.get()))
                base::LogWarning("testserver: the paid notice of a publisher order could not be sent");
    });
    return true;
}

std::optional<PayOrders::Order> PayOrders::PaidOrder(const std::string& orderId, const std::string& productId,
                                                     const std::string& receipt) const {
    std::lock_guard lock(m_lock);
    auto it = m_paid.find(orderId);
    // The entry is left in place, so the same query succeeds again.
    if (it == m_paid.end() || it->second.productId != productId || it->second.payload != receipt) return std::nullopt;
    return it->second;
}

void ServePayEndpoint(TestWebServer& web, TestGameServer& game) {
    web.http().SetHandler("/pay/create_order.php", [&game](const httpserver::HttpRequestRecord& request) {
        std::string payload, orderId;
        // A missing field stays empty and ends in the 404, as Paid refuses an empty order id and
        // each issued payload starts with "order:".
        for (const auto& [name, value] : request.FormFields()) {
            if (name == "payload") payload = value;
            if (name == "orderId") orderId = value;
        }
        if (!game.Orders().Paid(payload, orderId)) return httpserver::HttpReply::Text("unknown order", 404);
        return httpserver::HttpReply::Text("ok");
    });
}

}  // namespace server
