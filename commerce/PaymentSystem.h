#pragma once
// Real-money purchases. A screen asks for a store product (Pay); the store's paid order goes to
// the server as PayProduct (301) with its order id and receipt and stays pending until a reply
// names it: sent again when no reply came within ResendSeconds, and after every player load for
// each order the store still holds unfinished. The first reply of an order in this process is
// presented (the payment system's tip for a failure code, then the waiting screen's callback, or
// this system's own reward presenter when none waits); every reply finishes the store's order.
// The server credits an order once and repeats its reply until the account's next load, so a
// purchase is credited once and none is lost.
//
// On the publisher's channels (8 and 9) the order is the server's: Pay asks for it (CreatePayOrder,
// 1601) and its reply hands the product and the server's payload to the publisher's SDK
// (brevik::BrevikSdk::CreateOrder), whose event handler posts the order and starts the payment.
// The server's paid notice (305) of that order then presents it on the road above, as a paid
// order whose receipt is the payload.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "net/BoundManager.h"
#include "net/dispatch/PaymentSystemHandlers.h"
#include "protocol/meta/shop.h"
#include "services/StoreSdk.h"

class PlayerModel;
// A store product's price in the store's own currency, as the channel aggregator reports it.
struct LocalizeProductInfo {
    std::string ProductId;
    std::string Price;
};

class PaymentSystem : public BoundManager<PaymentSystem, netdispatch::PaymentSystemHandlers> {
public:
    // The local prices by store product id (channels 5 and 7), filled by the aggregator's
    // goods-info reply; for the whole process, never cleared (a second reply for a known product
    // changes nothing).
    static inline std::map<std::string, LocalizeProductInfo, std::less<>> LocalProductInfo;
    // Channels 5 and 7, after each player load: asks the aggregator for the local prices of the
    // store products (the Shop rows of price type 4 with a product id longer than 4 characters).
    void InitPayment();

    using PayCallback = std::function<void(const SprotoType::PayProduct::response& reply)>;

    // Seconds without a reply after which a pending order is sent again: this instance's setting.
    double ResendSeconds = 15.0;
    // The order ids whose reply this client presented: a restart of the game keeps them, as the
    // store keeps its orders; another client in the process has its own.
    static std::set<std::string>& Presented();

    // Whether the channel's store takes purchases; set from the store bridge at start.
    bool m_can_purchase = false;

    // The price text of a store product for the build's channel: on channels 1 and 4 to 7 the local
    // price of the product id, else of the row's IosId; otherwise the Shop row's ShowPrice; empty,
    // logged "cant find product by {0}", without a row.
    std::string GetLocalPriceByProducId(std::string_view productId) const;

    // Buys the store product (the row's IosId on iOS builds); on channels 4 and 6 the mobile
    // analytics service then gets the charge request and "startPay". One purchase at a time: a second
    // Pay while one is open is logged and dropped, its callback never called. The waiting overlay
    // shows from the store's start to the reply; a store purchase cancelled or failed hides it
    // and calls nothing. The callback gets the reply whatever its code; when `screen` is given and
    // gone by then, the reward goes to this system's own presenter instead.
    void Pay(const std::string& productId, PayCallback callback, engine::Ref<engine::MonoBehaviour> screen = nullptr);

    // Buys for a part of a screen: without the system or while the store takes no purchases a red
    // "CanNotPay" and false, nothing sent; else the reply reaches `onPayed` while `owner` lives, and
    // the reward goes to this system's presenter when it is gone (nothing bought is left unshown).
    template <class T>
    static bool PayFor(T& owner, const std::string& productId,
                       void (T::*onPayed)(const SprotoType::PayProduct::response&)) {
        if (!Instance || !Instance->m_can_purchase) {
            CanNotPay();
            return false;
        }
        engine::Ref<T> self(&owner);
        Instance->Pay(
            productId,
            [self, onPayed](const SprotoType::PayProduct::response& reply) {
                if (T* live = self.Get()) (live->*onPayed)(reply);
            },
            engine::Ref<engine::MonoBehaviour>(&owner));
        return true;
    }
    // A purchase reply's reward on `host`'s presenter (added when missing): the items, the extra
    // items and the chests the server opened, the plain items credited, the chest screen opened.
    static void ShowPurchaseReward(engine::GameObject& host, const SprotoType::PayProduct::response& reply,
                                   bool isDouble);

    // Marks bought the player's gift-package offers sold as store product `productId` (its id or
    // its iOS id): a purchase reply's part, whatever screen waits. Whether one was marked.
    static bool MarkGiftBought(PlayerModel& player, std::string_view productId);

    // The store bridge's answers.
    void OnStorePaid(const StoreOrder& order);
    void OnStoreNotPaid(const std::string& productId, StoreSdk::Outcome outcome);

    // 1601, on channels 8 and 9 while payments are enabled: a made order goes to the publisher's
    // SDK (the row's IosId on channel 9, else its ProductId; the price, the localised name, the
    // price type and the cumulative points as texts; the payload); a refused one shows
    // "Shop_Goods" + code and closes the purchase.
    void SCCreatePayOrder(const SprotoType::CreatePayOrder::response& reply) override;
    // 301.
    void SCPayProduct(const SprotoType::PayProduct::response& reply) override;
    // 305, the server's notice of a credited order; only a code of 0 is reported: on channels 4 to
    // 7 the pay point (its payment, product and order), on 8 to 11 "af_purchase" with the Shop
    // row's data and, for the account's first purchase of rows 201, 2030, 2031 or 2032, their
    // once-only event. The product enters AlreadyBuyProductIdList.
    void SC_OnPayNotify(const SprotoType::PayInfoNotify::request& notify) override;
    // The store sold an order (its own answer, not an unfinished order presented again): the game
    // analytics service's business event with the store's price and type, the campaign level and
    // the receipt's fields.
    static void OnUserPurchaseSuccess(const StoreOrder& order);

    bool Purchasing() const { return m_open; }
    // The order ids sent and not answered yet, oldest first.
    std::vector<std::string> PendingOrders() const;

protected:
    void Start() override;
    void Update() override;

private:
    struct Pending {
        StoreOrder order;
        double sentAt = 0;
    };
    std::vector<Pending> m_pending;
    // The open purchase: its store product, the order the store paid for it (once paid), the
    // screen's callback.
    bool m_open = false;
    std::string m_openProduct;
    std::string m_openOrder;
    PayCallback m_callback;
    engine::Ref<engine::MonoBehaviour> m_screen;
    bool m_screenGiven = false;
    // The publisher's channels: the payload of each product's last order made, until it is paid.
    std::map<std::string, std::string, std::less<>> m_payloads;

    static void CanNotPay();
    static bool PublisherChannel();

    void Send(Pending& pending);
    // The purchase of `product` is open: its callback and screen kept, the waiting overlay shown.
    void OpenPurchase(const std::string& product, PayCallback callback, engine::Ref<engine::MonoBehaviour> screen);
    // Channels 4 and 6, once the store was asked to pay.
    void ReportChargeRequest(const std::string& productId);
    void SendUnfinished();
    void CloseOpen();
    void PresentOwn(const SprotoType::PayProduct::response& reply);
};
