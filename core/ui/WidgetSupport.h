#pragma once
// Small pieces the widgets share: a subscription that a copied widget does not take over (a
// template's copy subscribes again when it is enabled), and a list of one-argument handlers
// called in the order added. A panel's ties to the managers are declarations (core/ui/PanelLinks.h).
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
