#pragma once
// Payments. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include <functional>
#include <string>

#include "core/ManagerComponent.h"
#include "protocol/SprotoTypeFwd.h"

class PaymentSystem : public ManagerComponent<PaymentSystem> {
public:
    // ---- stand-ins for the first-purchase offers until the payments' feature lands ----
    // Whether the store takes purchases.
    bool m_can_purchase = false;
    // The price text of a store product; empty.
    std::string GetLocalPriceByProducId(const std::string& productId) const {
        (void)productId;
        return std::string();
    }
    using PayCallback = std::function<void(const SprotoType::PayProduct::response&)>;
    // Pays for a store product; the reply reaches `callback`. Nothing is paid yet.
    void Pay(const std::string& productId, PayCallback callback) {
        (void)productId;
        (void)callback;
    }
};
