#pragma once
// Multicast events, the one event type of the engine stand-in and the battle. Handlers run in the
// order they subscribed; the same handler may subscribe more than once. Each raise delivers to the
// handlers that were subscribed when it began: one added during delivery is first called on the
// next raise, one removed during delivery is still called for the current raise and never after.
// A handler that throws ends the raise: the later handlers are not called.
//
// std::function has no equality, so handlers are removed by the token Add returns, or bound to
// an owner: Subscribe answers a Subscription that removes the handler when it is destroyed (safe
// when the event is gone first), and a handler added with an owner's LifeToken is skipped, and
// dropped, once the owner is gone.
//
//   base::Event<int> changed;
//   base::Subscription s = changed.Subscribe([](int v) { ... });   // ends with s
//   changed.Raise(3);
//
// An event without handlers allocates nothing and a raise of it costs one test.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/LifeToken.h"

namespace base {

using EventToken = int64_t;

namespace detail {

// What a Subscription needs to remove itself, whatever the event's handler type.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void RemoveToken(EventToken token) = 0;
};

// One subscription. Its handler is held without its type, which only its event knows, so that
// the list below is compiled once (Event.cpp) instead of again for every handler type in every
// file that subscribes or raises: it was a tenth of the build's time.
struct EventEntry {
    EventToken token;
    std::shared_ptr<const void> handler;
    LifeToken owner;
    bool hasOwner;
};

// The subscriptions of one event. Changed in place, so that subscribing and unsubscribing
// allocate only when the list grows. A raise walks the list it began with: a change during a
// raise first moves that list aside (its buffer stays where the raise reads it) and changes a
// copy.
class EventList final : public EventCore {
public:
    using List = std::vector<EventEntry>;

    EventToken Add(std::shared_ptr<const void> handler, LifeToken owner);
    bool Remove(EventToken token);
    void RemoveToken(EventToken token) override;
    void Clear();
    // Drops the handlers whose owners are gone.
    void DropDead();
    const List& Current() const { return m_list; }

    // Counts a raise in progress; the lists moved aside for the raises are freed when the last
    // one ends, also by a handler's exception.
    class RaiseScope {
    public:
        explicit RaiseScope(EventList& list) : m_list(list) { ++m_list.m_raising; }
        ~RaiseScope() { m_list.EndRaise(); }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        EventList& m_list;
    };

private:
    List& Writable();
    void EndRaise();

    List m_list;
    uint32_t m_raising = 0;
    std::vector<List> m_aside;
    EventToken m_next = 1;
};

}  // namespace detail

// Owns one subscription: removes it when destroyed or reset. Safe when the event is gone first.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> event, EventToken token)
        : m_event(std::move(event)), m_token(token) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept
        : m_event(std::move(other.m_event)), m_token(std::exchange(other.m_token, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            m_event = std::move(other.m_event);
            m_token = std::exchange(other.m_token, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset() {
        if (m_token != 0) {
            if (auto e = m_event.lock()) e->RemoveToken(m_token);
            m_token = 0;
        }
        m_event.reset();
    }
    EventToken Token() const { return m_token; }
    bool Active() const { return m_token != 0 && !m_event.expired(); }
    // Lets the subscription live as long as the event (it is then removed only by token).
    EventToken Release() {
        m_event.reset();
        return std::exchange(m_token, 0);
    }

private:
    std::weak_ptr<detail::EventCore> m_event;
    EventToken m_token = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes; the token removes it. A handler with an owner's life token is skipped, and
    // dropped, once the owner is gone.
    EventToken Add(Handler handler, LifeToken owner = {}) {
        return Core().Add(std::make_shared<const Handler>(std::move(handler)), std::move(owner));
    }
    // Subscribes for as long as the returned object lives.
    [[nodiscard]] Subscription Subscribe(Handler handler, LifeToken owner = {}) {
        const EventToken token = Add(std::move(handler), std::move(owner));
        return Subscription(std::weak_ptr<detail::EventCore>(m_core), token);
    }
    // False when the token is not (or no longer) subscribed.
    bool Remove(EventToken token) { return m_core && m_core->Remove(token); }
    void Clear() {
        if (m_core) m_core->Clear();
    }
    size_t Count() const { return m_core ? m_core->Current().size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) const {
        if (!m_core || m_core->Current().empty()) return;
        // Held for the raise: a handler may end the event itself.
        const std::shared_ptr<detail::EventList> core = m_core;
        bool sawDead = false;
        {
            const detail::EventEntry* const entries = core->Current().data();
            const size_t count = core->Current().size();
            const detail::EventList::RaiseScope scope{*core};
            for (size_t i = 0; i < count; ++i) {
                const detail::EventEntry& entry = entries[i];
                if (entry.hasOwner && !entry.owner.Alive()) {
                    sawDead = true;
                    continue;
                }
                (*static_cast<const Handler*>(entry.handler.get()))(args...);
            }
        }
        if (sawDead) core->DropDead();
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    detail::EventList& Core() {
        if (!m_core) m_core = std::make_shared<detail::EventList>();
        return *m_core;
    }

    // Made on the first subscription; shared with the subscriptions (weakly).
    std::shared_ptr<detail::EventList> m_core;
};

}  // namespace base
