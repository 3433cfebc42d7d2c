#pragma once
// The adapter of the channel's store purchase service (services/StoreSdk.h). Every channel's
// paid orders reach the payment system through it, the store's own (its answers taken every
// frame) and those the channels' publishers report (ReportPaid), so that one road presents and
// finishes every order.
#include <string>
#include <string_view>
#include <vector>

#include "core/ManagerComponent.h"
#include "services/StoreSdk.h"

class StorePurchaseBridge : public ManagerComponent<StorePurchaseBridge> {
public:
    bool CanPurchase() const { return StoreSdk::Available(); }
    // Starts a store purchase; its answer reaches PaymentSystem::OnStorePaid or OnStoreNotPaid.
    void Purchase(std::string_view productId) { StoreSdk::Purchase(productId); }
    // A paid order of any channel, handed to the payment system.
    void ReportPaid(const StoreOrder& order);
    // The paid orders the store still holds unfinished, and the end of one (after its reply).
    std::vector<StoreOrder> Unfinished() const { return StoreSdk::Unfinished(); }
    void Finish(std::string_view orderId) { StoreSdk::Finish(orderId); }

protected:
    void Update() override;
};
