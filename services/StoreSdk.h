#pragma once
// An inert stand-in of the channel's store (in-app purchases). A purchase is answered on the main
// thread after the request, never inside it (TakeAnswers, which the store bridge calls every frame):
// paid, with an order id and its receipt, cancelled or failed, as a test scripts it (paid when
// nothing is scripted). A paid order stays unfinished until Finish, for the whole process, as a
// store keeps orders across restarts of the game, so that an order whose credit was never
// confirmed is presented again. Each call is one line of the installed SdkTrace recorder; the
// receipt is never written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct StoreOrder {
    std::string order_id;
    std::string product_id;
    std::string receipt;
    // The store's signature of the receipt, as secret as the receipt.
    std::string signature;
};

// What the store says of a product: its price's currency (ISO code), the price in that currency,
// the product type's name.
struct StoreProduct {
    std::string isoCurrencyCode = "USD";
    double localizedPrice = 0;
    std::string type = "Consumable";
};

class StoreSdk {
public:
    enum class Outcome : int32_t { Paid = 0, Cancelled = 1, Failed = 2 };
    struct Answer {
        Outcome outcome = Outcome::Paid;
        std::string product_id;
        StoreOrder order;  // only when paid
    };

    // Whether the device's store takes purchases now (a setting of the build; tests change it).
    static bool Available();
    static void SetAvailable(bool available);

    // Starts a purchase; its answer comes with the next TakeAnswers.
    static void Purchase(std::string_view productId);
    // The answers of the purchases started so far, oldest first; each is given once.
    static std::vector<Answer> TakeAnswers();
    // The paid orders not finished yet, oldest first.
    static std::vector<StoreOrder> Unfinished();
    // The order leaves the unfinished ones; an unknown id changes nothing.
    static void Finish(std::string_view orderId);

    // The receipt the store gives an order: "receipt:<order id>:<product id>" (the local test
    // server checks this form); its signature "signature:<order id>".
    static std::string ReceiptOf(std::string_view orderId, std::string_view productId);
    // The store's product details: as set, else the defaults (no price).
    static StoreProduct ProductOf(std::string_view productId);

    // ---- scripting, for tests ----
    // The outcomes of the next purchases, in order; once used up, purchases are paid again.
    static void ScriptOutcomes(std::vector<Outcome> outcomes);
    // The details the store gives the product from now on.
    static void SetProduct(const std::string& productId, StoreProduct product);
    // Back to the start: available, nothing scripted, waiting or unfinished, no product details.
    static void Reset();
};
