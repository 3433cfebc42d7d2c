/*
 * Carries a purchase from the player's tap to the credited reward. Pay opens one purchase and
 * turns to the store bridge or, on publisher channels, asks the server for an order. A paid order
 * reaches OnStorePaid, which puts it in m_pending and sends it; Update repeats the sending until
 * SCPayProduct gets the reply. That reply goes to the waiting screen's callback or else to
 * PresentOwn. The open purchase and the pending orders are separate state: an order can be pending
 * with no purchase open, and the Presented set keeps a repeated reply from crediting twice.
 */
#include "commerce/PaymentSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/ChestHelper.h"
#include "commerce/PurchaseRules.h"
#include "commerce/StorePurchaseBridge.h"
#include "core/ClientKept.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "modes/PveSystem.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/channel/AggregatorSdk.h"
#include "services/log/AliyunOssController.h"
#include "services/sdk/SdkService.h"

namespace {

// Accepts either id of a product, the ProductId first and then the IosId, so callers may pass what
// a store or the server gave them. Gives nullptr when the config is not loaded or no row matches.
const table::ShopDefine* RowOf(std::string_view productId) {
    const table::Config* config = ResManager::Config.get();
    if (!config) return nullptr;
    const std::string id(productId);
    if (const table::ShopDefine* row = config->GetShopByProductId(id, nullptr)) return row;
    return config->GetShopByIosId(id, nullptr);
}

void Waiting(bool shown) {
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(shown);
}

}  // namespace

namespace {

// Ids of the orders whose reply was handled, refused ones included: SCPayProduct adds the id
// before it looks at the reply's code.
struct PresentedOrders {
    std::set<std::string> ids;
};

}  // namespace

std::set<std::string>& PaymentSystem::Presented() { return ClientKept<PresentedOrders>().ids; }

void PaymentSystem::Start() {
    m_can_purchase = StorePurchaseBridge::Instance && StorePurchaseBridge::Instance->CanPurchase();
    if (PlayerSystem::Instance)
        PlayerSystem::Instance->m_on_player_loaded.Add(
            [this] {
                // Orders the bridge still lists as unfinished go to the server once the player is
                // loaded. If the event comes again, OnStorePaid finds an order still pending by
                // its id and sends it again without a second entry.
                SendUnfinished();
                InitPayment();
            },
            Life());
}

void PaymentSystem::InitPayment() {
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    if (channel != 5 && channel != 7) return;
    const table::Config* config = ResManager::Config.get();
    if (!config) return;
    std::string list;
    for (const table::ShopDefine& row : config->Shop) {
        // Only rows with PriceType 4 and a ProductId longer than four characters are asked about.
        // The ids are joined by commas with none at the ends: pack1 and pack2 give "pack1,pack2".
        if (row.PriceType != 4 || row.ProductId.size() <= 4) continue;
        if (!list.empty()) list += ',';
        list += channel == 5 ? row.ProductId : row.IosId;
    }
    AliyunOssController::LogContext("goodsInfo" + list);
    SdkService<channel::AggregatorSdk>::Get().QueryGoodsInfo(list);
}

// The row is looked up first, so a product without one gives an empty string even if
// LocalProductInfo has a price for it. On channels 1 and 4 to 7 the price in LocalProductInfo
// wins, searched by the given id and then by the row's IosId; otherwise the row's ShowPrice is
// shown.
std::string PaymentSystem::GetLocalPriceByProducId(std::string_view productId) const {
    const table::ShopDefine* row = RowOf(productId);
    if (!row) {
        base::LogError(base::Format("cant find product by {0}", productId));
        return {};
    }
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    if (channel == 1 || (channel >= 4 && channel <= 7)) {
        if (auto it = LocalProductInfo.find(productId); it != LocalProductInfo.end()) return it->second.Price;
        if (auto it = LocalProductInfo.find(row->IosId); it != LocalProductInfo.end()) return it->second.Price;
    }
    return row->ShowPrice;
}

// On these channels the order starts with the server's reply (SCCreatePayOrder) and counts as paid
// on its notice (SC_OnPayNotify), instead of going through StorePurchaseBridge::Purchase.
bool PaymentSystem::PublisherChannel() {
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    return channel == 8 || channel == 9;
}

void PaymentSystem::Pay(const std::string& productId, PayCallback callback, engine::Ref<engine::MonoBehaviour> screen) {
    // One purchase is open at a time. A second request is dropped and its callback is never
    // called, so the first keeps its callback and its screen.
    if (m_open) {
        base::LogWarning("PaymentSystem: a purchase of " + m_openProduct + " is open; " + productId + " is dropped");
        return;
    }
    if (PublisherChannel()) {
        // The server makes the order; the publisher's SDK takes it from the reply.
        OpenPurchase(productId, std::move(callback), std::move(screen));
        SprotoType::CreatePayOrder::request request;
        request.product_id(productId);
        playersystem::Send(request);
        return;
    }
    // On an iPhone the purchase runs under the row's IosId when there is one. That same id is kept
    // as m_openProduct, because the store's answers are matched against it.
    std::string storeId = productId;
    if (engine::SystemInfo::Current().platform == engine::RuntimePlatform::IPhonePlayer)
        if (const table::ShopDefine* row = RowOf(productId); row && !row->IosId.empty()) storeId = row->IosId;
    // Checked before the purchase is opened: with no bridge no answer would come to close it, and
    // the waiting overlay would stay up.
    if (!StorePurchaseBridge::Instance) {
        base::LogError("PaymentSystem: no store bridge; " + productId + " is dropped");
        return;
    }
    // Opened before the store is called, so an answer that arrives during the call already finds
    // the purchase it belongs to.
    OpenPurchase(storeId, std::move(callback), std::move(screen));
    StorePurchaseBridge::Instance->Purchase(storeId);
    ReportChargeRequest(productId);
}

void PaymentSystem::OpenPurchase(const std::string& product, PayCallback callback,
                                 engine::Ref<engine::MonoBehaviour> screen) {
    m_open = true;
    m_openProduct = product;
    // An empty m_openOrder means that no paid order is tied to this purchase yet; OnStorePaid
    // fills it in.
    m_openOrder.clear();
    m_callback = std::move(callback);
    // Noted before the move below empties the reference. Later a null m_screen alone could not
    // tell a caller that gave no screen, whose callback must still run, from a screen destroyed in
    // the meantime, whose callback must not.
    m_screenGiven = screen.Raw() != nullptr;
    m_screen = std::move(screen);
    Waiting(true);
}

void PaymentSystem::ReportChargeRequest(const std::string& productId) {
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    if (channel != 4 && channel != 6) return;
    const table::ShopDefine* row = RowOf(productId);
    if (!row) {
        base::LogError(base::Format("cant find product by {0}", productId));
        return;
    }
    // The order's payload as the client names it: player, product, the game clock's second.
    const int64_t player = accessors::LoadedPlayerId();
    // Channel 6 reports the IosId when the row has one, channel 4 the ProductId. Player 7 buying
    // pack1 at second 1000 gives the payload "7_pack1_1000".
    const std::string orderProduct = channel == 6 && !row->IosId.empty() ? row->IosId : row->ProductId;
    const std::string payload = base::Format("{0}_{1}_{2}", player, orderProduct, GameTime::GameSystemTime());
    MobileAnalytics::OnChargeRequest(payload, orderProduct, row->KelpraValue, "CNY", row->PriceValue, "Kelpra");
    MobileAnalytics::OnEvent("startPay", {{Corvane::UILocalize::Get(row->Name), "商品名字"},
                                          {std::to_string(ChannelAggregatorSdk::ChannelNumber), "渠道调用"}});
}

// Reports the sale to analytics and nothing more; the credit comes through OnStorePaid and the
// server's reply.
void PaymentSystem::OnUserPurchaseSuccess(const StoreOrder& order) {
    if (!DataAnalytics::Instance) return;
    const StoreProduct product = StoreSdk::ProductOf(order.product_id);
    // Rounded, not cut: 0.99 is 98.999... in binary and is 99 cents.
    const auto cents = static_cast<int32_t>(std::lround(product.localizedPrice * 100));
    const int32_t level = PveSystem::Instance ? PveSystem::Instance->LastPassLevel() : 1;
    DataAnalytics::Instance->OnPurchaseSuccessGoogle(product.isoCurrencyCode, cents, product.type, order.product_id,
                                                     std::to_string(level), order.receipt, order.signature);
}

void PaymentSystem::SC_OnPayNotify(const SprotoType::PayInfoNotify::request& notify) {
    if (notify.code() != 0) return;
    const std::string& productId = notify.product_id();
    // An order in Presented has had its reply, so a repeated notice does not send it again. The
    // payload must also be there, stored by SCCreatePayOrder under the same product id.
    if (PublisherChannel() && !notify.order().empty() && Presented().count(notify.order()) == 0)
        if (auto payload = m_payloads.find(productId); payload != m_payloads.end()) {
            // The publisher's order is paid: presented as a store's paid order, its receipt the
            // server's payload, and credited on the reply.
            StoreOrder paid{notify.order(), productId, payload->second, {}};
            // A payload serves one order. It is copied into the order above and erased before the
            // order is sent, so another notice for the product finds nothing to present.
            m_payloads.erase(payload);
            OnStorePaid(paid);
        }
    PlayerModel* player = accessors::LoadedPlayer();
    if (player && !productId.empty()) {
        auto& bought = player->AlreadyBuyProductIdList;
        if (std::find(bought.begin(), bought.end(), productId) == bought.end()) bought.push_back(productId);
    }
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    // The reporting splits by channel: 4 to 7 end here, 8 to 11 go on to AppsFlyer, and the others
    // report nothing.
    if (channel >= 4 && channel <= 7) {
        if (DataAnalytics::Instance)
            DataAnalytics::Instance->KelpraPayPoint(static_cast<float>(notify.payment()), productId, notify.order());
        AliyunOssController::LogContext("Kelpra_PayInfoNotify.response" + std::to_string(notify.code()) +
                                        "res.product_id" + productId);
        return;
    }
    if (channel < 8 || channel > 11 || !AppsFlyerHandle::Instance) return;
    const table::ShopDefine* row = RowOf(productId);
    if (!row) {
        base::LogError(base::Format("cant find product by {0}", productId));
        return;
    }
    // A type the enumeration does not declare is written as its number.
    const char* typeName = table::EnumName(row->GoodsType);
    const std::string type = typeName ? typeName : std::to_string(static_cast<int32_t>(row->GoodsType));
    AppsFlyerHandle::Instance->AddAppsflyEvent("af_purchase", {{"paytime", "1"},
                                                               {"af_revenue", row->AF_data},
                                                               {"af_content_type", type},
                                                               {"af_content_id", std::to_string(row->id)},
                                                               {"af_currency", "USD"}});
    // A first purchase can send a second event besides af_purchase: row 201 sends af_purchase and
    // then af_first_purchase. A row not named below sends just the one.
    if (!notify.is_first()) return;
    const char* first = row->id == 201    ? "af_first_purchase"
                        : row->id == 2030 ? "af_monthly_card_crystal"
                        : row->id == 2031 ? "af_monthly_card_resource"
                        : row->id == 2032 ? "af_monthly_card_purplecoin"
                                          : nullptr;
    if (first) AppsFlyerHandle::Instance->AddAppsflyEvent(first);
}

void PaymentSystem::SCCreatePayOrder(const SprotoType::CreatePayOrder::response& reply) {
    if (!PublisherChannel() || !m_can_purchase) return;
    // True only when the reply belongs to the purchase on screen and no order is tied to it yet. A
    // refusal for another product then shows its tip without closing this purchase.
    const bool open = m_open && m_openOrder.empty() && reply.product_id() == m_openProduct;
    if (reply.code() != 0) {
        playersystem::TipsRed("Shop_Goods" + std::to_string(reply.code()));
        if (open) CloseOpen();
        return;
    }
    const table::ShopDefine* row = RowOf(reply.product_id());
    if (!row) {
        base::LogError(base::Format("cant find product by {0}", reply.product_id()));
        if (open) CloseOpen();
        return;
    }
    // Kept until the paid notice for this product takes it as the order's receipt. A newer order
    // for the same product replaces it.
    m_payloads[reply.product_id()] = reply.payload();
    const bool ios = Setting::ChannelType == ChannelType::Japan_Ios;
    brevik::BrevikSdk::GetInstance().CreateOrder(ios ? row->IosId : row->ProductId, std::to_string(row->PriceValue),
                                                 Corvane::UILocalize::Get(row->Name), std::to_string(row->PriceType),
                                                 std::to_string(row->Cumulative), reply.payload());
}

void PaymentSystem::OnStorePaid(const StoreOrder& order) {
    // Ties the open purchase to the first paid order of its product. From here SCPayProduct
    // matches by order id, so the reply to another order of the same product does not end the
    // wait.
    if (m_open && m_openOrder.empty() && order.product_id == m_openProduct) m_openOrder = order.order_id;
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const Pending& p) { return p.order.order_id == order.order_id; });
    if (it == m_pending.end()) {
        m_pending.push_back(Pending{order, 0});
        // The search ended at end(), which does not name the new entry, so the iterator is set
        // again before Send uses it.
        it = std::prev(m_pending.end());
    }
    Send(*it);
}

// Closes the purchase only if the product matches and no paid order is tied to it. Once
// OnStorePaid has set m_openOrder, a late failure report leaves the purchase waiting for the
// server's reply.
void PaymentSystem::OnStoreNotPaid(const std::string& productId, StoreSdk::Outcome outcome) {
    base::LogInfo(std::string("PaymentSystem: the store did not sell ") + productId +
                  (outcome == StoreSdk::Outcome::Cancelled ? " (cancelled)" : " (failed)"));
    // No order, so no 301 comes: nobody is called.
    if (m_open && m_openOrder.empty() && productId == m_openProduct) CloseOpen();
}

void PaymentSystem::Send(Pending& pending) {
    // Stamped on every send, so the interval in Update counts from the latest try and not from the
    // first.
    pending.sentAt = engine::Time::unscaledTime();
    SprotoType::PayProduct::request request;
    request.product_id(pending.order.product_id);
    request.order_id(pending.order.order_id);
    request.receipt(pending.order.receipt);
    playersystem::Send(request);
}

void PaymentSystem::SendUnfinished() {
    if (!StorePurchaseBridge::Instance) return;
    for (const StoreOrder& order : StorePurchaseBridge::Instance->Unfinished()) OnStorePaid(order);
}

// There is no limit on the tries: an unanswered order is sent again each time ResendSeconds have
// passed, until SCPayProduct removes it from m_pending.
void PaymentSystem::Update() {
    const double now = engine::Time::unscaledTime();
    for (Pending& pending : m_pending)
        if (now - pending.sentAt >= ResendSeconds) {
            base::LogInfo("PaymentSystem: no reply for order " + pending.order.order_id + "; sent again");
            Send(pending);
        }
}

std::vector<std::string> PaymentSystem::PendingOrders() const {
    std::vector<std::string> ids;
    for (const Pending& pending : m_pending) ids.push_back(pending.order.order_id);
    return ids;
}

// Ends the wait of the screen only. m_pending is left alone, so an order already paid goes on
// being sent until it is answered.
void PaymentSystem::CloseOpen() {
    m_open = false;
    m_openProduct.clear();
    m_openOrder.clear();
    m_callback = nullptr;
    m_screen = nullptr;
    m_screenGiven = false;
    Waiting(false);
}

void PaymentSystem::SCPayProduct(const SprotoType::PayProduct::response& reply) {
    const std::string& orderId = reply.order_id();
    auto pending =
        std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending& p) { return p.order.order_id == orderId; });
    const bool presented = Presented().count(orderId) != 0;
    if (pending == m_pending.end() && !presented) {
        // Not an order of ours (or a reply that lost its order id): nothing to credit or finish.
        base::LogWarning("PaymentSystem: a reply for no order sent (\"" + orderId + "\") is dropped");
        return;
    }
    // Removed whatever the reply's code is, which stops the sending from Update.
    if (pending != m_pending.end()) m_pending.erase(pending);
    // An order sent twice can be answered twice. The second reply finishes the store's order again
    // but credits nothing and calls nobody.
    if (presented) {
        if (StorePurchaseBridge::Instance) StorePurchaseBridge::Instance->Finish(orderId);
        return;
    }
    // Marked before the rewards and the callback, so the order already counts as handled while
    // they run. A refused order takes the same way: it is marked, shows its tip and is finished,
    // and only the credit depends on code 0.
    Presented().insert(orderId);
    if (reply.code() != 0) playersystem::TipsRed("Shop_Goods" + std::to_string(reply.code()));
    if (StorePurchaseBridge::Instance) StorePurchaseBridge::Instance->Finish(orderId);
    bool giftBought = false;
    if (reply.code() == 0 && PlayerSystem::Instance && PlayerSystem::Instance->m_player) {
        // The first purchase of a product ends its doubling offer on the cells at once.
        auto& bought = PlayerSystem::Instance->m_player->AlreadyBuyProductIdList;
        if (!reply.product_id().empty() && std::find(bought.begin(), bought.end(), reply.product_id()) == bought.end())
            bought.push_back(reply.product_id());
        // Here and not in the package panel: its offer stays offered when the panel went first.
        giftBought = MarkGiftBought(*PlayerSystem::Instance->m_player, reply.product_id());
    }

    // Compared by order, not by product: if order A is awaited and the reply to an older order B
    // comes in, B is presented on its own and A stays open.
    const bool waited = m_open && m_openOrder == orderId;
    if (waited) {
        // The callback and the state of the screen are taken first because CloseOpen clears both.
        // Closing comes before the call, so the callback can start another purchase through Pay
        // without being turned away.
        PayCallback callback = std::move(m_callback);
        const bool screenGone = m_screenGiven && !m_screen.Get();
        CloseOpen();
        // The callback also gets refused replies and has to check the code itself. If its screen
        // is gone, the reply falls through to PresentOwn, so the reward still reaches the player.
        if (callback && !screenGone) {
            callback(reply);
            return;
        }
    }
    // No package panel waits to rebuild: the entry and the panel drop the bought offer now.
    if (giftBought) PlayerSystem::Instance->on_package_change.Raise();
    PresentOwn(reply);
}

// Marks all offers that match by either store id and returns true only if one changed now. A
// second call for the same product returns false, so on_package_change is not raised for nothing.
bool PaymentSystem::MarkGiftBought(PlayerModel& player, std::string_view productId) {
    bool marked = false;
    if (productId.empty()) return marked;
    for (PlayerModel::IntroduceGift& gift : player.IntroduceGiftList)
        if (!gift.buyed && gift.packDef && (gift.packDef->ProductId == productId || gift.packDef->IosId == productId)) {
            gift.buyed = true;
            marked = true;
        }
    return marked;
}

void PaymentSystem::PresentOwn(const SprotoType::PayProduct::response& reply) {
    if (reply.code() != 0) return;
    if (reply.monthly_card_info() && PlayerSystem::Instance && PlayerSystem::Instance->m_player) {
        auto& player = *PlayerSystem::Instance->m_player;
        if (!player.monthlyCardDict) player.monthlyCardDict = std::make_shared<MonthlyCardMap>();
        // The card goes into the map before the event and the chest step, so both find it there.
        commerce::PutCard(*player.monthlyCardDict, reply.monthly_card_info());
        PlayerSystem::Instance->on_monthly_card_change.Raise();
        // What the card cell does after its purchase: the PvP chest grooves the active cards add
        // open now, not at the next load. It opens only what the active cards give, so a card that
        // adds none changes nothing.
        PlayerSystem::Instance->MonthlyBuyPvpChest();
    }
    if (engine::GameObject* self = gameObject()) ShowPurchaseReward(*self, reply, reply.is_double());
}

// SetItems must come first, because the two calls after it work on the lists it fills. With
// isDouble an item of 60 with an extra of 10 is credited as 120 and 10. The helper stays on the
// host and serves its next purchase too.
void PaymentSystem::ShowPurchaseReward(engine::GameObject& host, const SprotoType::PayProduct::response& reply,
                                       bool isDouble) {
    ChestHelper* helper = XUtility::AddMissingComponent<ChestHelper>(&host);
    if (!helper) return;
    helper->SetItems(Common::ConvertToItemModels(reply.HasItems() ? &reply.items() : nullptr),
                     Common::ConvertToItemModels(reply.HasExtra_items() ? &reply.extra_items() : nullptr),
                     Common::ConverToChestList(reply.HasChests() ? &reply.chests() : nullptr), isDouble);
    helper->UseNotInChestItems(true);
    helper->OpenChest(true, nullptr, true);
}

void PaymentSystem::CanNotPay() { playersystem::TipsRedText("CanNotPay"); }
