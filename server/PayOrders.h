#pragma once
// The pay orders of the publisher's channels (8 and 9) as the test server issues and takes them.
// A pay-order request (1601) names a shop product: the reply's payload is this server's text for
// the order ("order:<uid>:<n>:<product>"). The publisher's server tells of a paid order by the form
// the client posts to the pay endpoint ("payload", "orderId"; ServePayEndpoint puts it on the web
// side's "/pay/create_order.php"): a payload this server issued becomes a paid order under that
// order id, and the player's sessions get the paid notice (305: code 0, the product, the order).
// The client then presents the order as a store's paid one (301) with the payload as its receipt,
// which the purchase answer takes for a paid publisher order of that product and credits once.
//
// Runs on the server's network thread and on the web side's; one lock guards the orders.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace server {

class TestGameServer;
class TestWebServer;

class PayOrders {
public:
    struct Order {
        int64_t uid = 0;
        std::string productId;
        std::string payload;
    };

    explicit PayOrders(TestGameServer& server) : m_server(server) {}
    PayOrders(const PayOrders&) = delete;
    PayOrders& operator=(const PayOrders&) = delete;

    // Sets the handler of 1601 on the server.
    void Install();
    // The publisher's word that the order of this payload is paid under `orderId`: false for a
    // payload this server never issued, or an order id already taken by another payload.
    bool Paid(const std::string& payload, const std::string& orderId);
    // The paid order of that id, when it is one of the product's and `receipt` is its payload.
    std::optional<Order> PaidOrder(const std::string& orderId, const std::string& productId,
                                   const std::string& receipt) const;

private:
    TestGameServer& m_server;
    mutable std::mutex m_lock;
    int64_t m_counter = 0;
    std::map<std::string, Order> m_issued;  // by payload
    std::map<std::string, Order> m_paid;    // by order id
};

// The pay endpoint on the web side: each posted order form goes to the game server's orders; the
// reply is "ok", or "unknown order" (status 404) for a payload the server never issued.
void ServePayEndpoint(TestWebServer& web, TestGameServer& game);

}  // namespace server
