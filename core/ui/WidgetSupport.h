#pragma once
// Small pieces the widgets share: a subscription that a copied widget does not take over (a
// template's copy subscribes again when it is enabled), the subscriptions a panel renews to
// follow the managers, and a list of one-argument handlers called in the order added.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/Event.h"
#include "base/LifeToken.h"

class WidgetSubscription {
public:
    WidgetSubscription() = default;
    WidgetSubscription(const WidgetSubscription&) {}
    WidgetSubscription& operator=(const WidgetSubscription&) {
        m_sub.Reset();
        return *this;
    }
    WidgetSubscription& operator=(base::Subscription sub) {
        m_sub = std::move(sub);
        return *this;
    }
    void Reset() { m_sub.Reset(); }
    bool Active() const { return m_sub.Active(); }

private:
    base::Subscription m_sub;
};

// A panel's subscriptions to the managers' events. The managers are made anew by every restart
// while the UI root and its panels stay: a panel renews the whole set each time it tells the
// current managers (at its wake and its opening), which drops the ties to the old ones. Copies of
// the panel share the set until their own renewal.
class ManagerSubscriptions {
public:
    void Renew() { m_list = std::make_shared<std::vector<base::Subscription>>(); }
    template <class EventType, class Handler>
    void Follow(EventType& event, Handler&& handler, base::LifeToken owner) {
        if (!m_list) Renew();
        m_list->push_back(event.Subscribe(std::forward<Handler>(handler), std::move(owner)));
    }

private:
    std::shared_ptr<std::vector<base::Subscription>> m_list;
};

// Handlers added with +=, called in order; copies of a widget start with none.
template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    HandlerList() = default;
    HandlerList(const HandlerList&) {}
    HandlerList& operator=(const HandlerList&) { return *this; }
    HandlerList& operator+=(Handler h) {
        if (h) m_handlers.push_back(std::move(h));
        return *this;
    }
    bool empty() const { return m_handlers.empty(); }
    size_t size() const { return m_handlers.size(); }
    void Clear() { m_handlers.clear(); }
    void Invoke(Args... args) const {
        auto handlers = m_handlers;  // a handler may add another: it runs from the next call
        for (auto& h : handlers) h(args...);
    }

private:
    std::vector<Handler> m_handlers;
};
