/*
 * Simulates a store in memory, with one mutex-guarded state for the process. Purchase decides the
 * outcome at once but queues it, and TakeAnswers hands the queue over later. A paid order is also
 * copied to the unfinished list, where it stays until Finish or Reset removes it, whether or not
 * its answer was taken.
 */
#include "services/StoreSdk.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "services/ChannelSdks.h"

namespace {

// The store lives beside the game, not in it: one state for the whole process.
struct StoreState {
    // Not recursive: a method that holds it must not call another one that locks, or it would
    // deadlock.
    std::mutex lock;
    bool available = true;
    int64_t nextOrder = 1;
    // Consumed from the front, one per purchase.
    std::deque<StoreSdk::Outcome> scripted;
    std::vector<StoreSdk::Answer> answers;
    std::vector<StoreOrder> unfinished;
    // The transparent comparator lets ProductOf search by string_view without building a string.
    std::map<std::string, StoreProduct, std::less<>> products;
};

StoreState& State() {
    static StoreState state;
    return state;
}

const char* OutcomeName(StoreSdk::Outcome outcome) {
    switch (outcome) {
        case StoreSdk::Outcome::Paid: return "paid";
        case StoreSdk::Outcome::Cancelled: return "cancelled";
        case StoreSdk::Outcome::Failed: return "failed";
    }
    // Reached only by a value outside the enumerators, which a cast could produce.
    return "failed";
}

}  // namespace

bool StoreSdk::Available() {
    std::lock_guard guard(State().lock);
    return State().available;
}

void StoreSdk::SetAvailable(bool available) {
    std::lock_guard guard(State().lock);
    State().available = available;
}

std::string StoreSdk::ReceiptOf(std::string_view orderId, std::string_view productId) {
    // Takes no lock, which is why Purchase can call it while holding the state's mutex.
    return "receipt:" + std::string(orderId) + ":" + std::string(productId);
}

StoreProduct StoreSdk::ProductOf(std::string_view productId) {
    std::lock_guard guard(State().lock);
    const auto it = State().products.find(productId);
    return it == State().products.end() ? StoreProduct{} : it->second;
}

void StoreSdk::SetProduct(const std::string& productId, StoreProduct product) {
    std::lock_guard guard(State().lock);
    State().products.insert_or_assign(productId, std::move(product));
}

void StoreSdk::Purchase(std::string_view productId) {
    // Written before the lock is taken, so the recorder never runs under the store's mutex.
    SdkTrace::Add("Store.Purchase(" + std::string(productId) + ")");
    StoreState& state = State();
    std::lock_guard guard(state.lock);
    Answer answer;
    answer.product_id = std::string(productId);
    // With nothing scripted, the answer keeps its default outcome, Paid.
    if (!state.scripted.empty()) {
        answer.outcome = state.scripted.front();
        state.scripted.pop_front();
    }
    if (answer.outcome == Outcome::Paid) {
        // The number advances for paid purchases only: paid, cancelled, paid gives order-1 and
        // then order-2.
        answer.order.order_id = "order-" + std::to_string(state.nextOrder++);
        answer.order.product_id = answer.product_id;
        answer.order.receipt = ReceiptOf(answer.order.order_id, answer.product_id);
        answer.order.signature = "signature:" + answer.order.order_id;
        // Copied before the answer is moved into the queue below; the other way round would store
        // an emptied order.
        state.unfinished.push_back(answer.order);
    }
    state.answers.push_back(std::move(answer));
}

std::vector<StoreSdk::Answer> StoreSdk::TakeAnswers() {
    std::vector<Answer> taken;
    {
        std::lock_guard guard(State().lock);
        // The swap empties the queue under the lock, so each answer is handed out once. The trace
        // lines are written after the lock is released.
        taken.swap(State().answers);
    }
    for (const Answer& answer : taken)
        SdkTrace::Add("Store.Answer(" + answer.product_id + ", " + OutcomeName(answer.outcome) +
                      (answer.outcome == Outcome::Paid ? ", " + answer.order.order_id : std::string()) + ")");
    return taken;
}

std::vector<StoreOrder> StoreSdk::Unfinished() {
    std::lock_guard guard(State().lock);
    return State().unfinished;
}

void StoreSdk::Finish(std::string_view orderId) {
    SdkTrace::Add("Store.Finish(" + std::string(orderId) + ")");
    StoreState& state = State();
    std::lock_guard guard(state.lock);
    std::erase_if(state.unfinished, [&](const StoreOrder& order) { return order.order_id == orderId; });
}

void StoreSdk::ScriptOutcomes(std::vector<Outcome> outcomes) {
    std::lock_guard guard(State().lock);
    // Replaces what was still scripted instead of adding to it.
    State().scripted.assign(outcomes.begin(), outcomes.end());
}

void StoreSdk::Reset() {
    StoreState& state = State();
    std::lock_guard guard(state.lock);
    // nextOrder is not set back, so order ids stay unique across a reset: after order-3 the next
    // paid one is order-4.
    state.available = true;
    state.scripted.clear();
    state.answers.clear();
    state.unfinished.clear();
    state.products.clear();
}
