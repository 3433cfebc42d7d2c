#include "commerce/StorePurchaseBridge.h"

#include "base/Log.h"
#include "commerce/PaymentSystem.h"

void StorePurchaseBridge::ReportPaid(const StoreOrder& order) {
    if (!PaymentSystem::Instance) {
        // The store keeps the order; the next player load presents it.
        base::LogWarning("StorePurchaseBridge: no payment system for order " + order.order_id);
        return;
    }
    PaymentSystem::Instance->OnStorePaid(order);
}

void StorePurchaseBridge::Update() {
    for (const StoreSdk::Answer& answer : StoreSdk::TakeAnswers()) {
        if (answer.outcome == StoreSdk::Outcome::Paid) {
            // Once per sale: an unfinished order presented again after a load is no new purchase.
            PaymentSystem::OnUserPurchaseSuccess(answer.order);
            ReportPaid(answer.order);
        } else if (PaymentSystem::Instance) {
            PaymentSystem::Instance->OnStoreNotPaid(answer.product_id, answer.outcome);
        }
    }
}
