#pragma once
// A panel's ties to the managers, declared as members beside its slots, each named once:
//
//     // the view the manager refreshes directly (its PanelView or PanelViews, core/ui/PanelViews.h)
//     OffersView<&PveSystem::LadderView> m_offersLadder{this};
//     OffersView<&PlayerSystem::RedTipsViews> m_offersRedTips{this, UIPanel::Main};
//     OffersView<&SignSystem::View> m_offersSign{this, [](EventController& c) { return c.SignView.get(); }};
//     // an event of a manager and the panel's handler (with the event's arguments or none)
//     Follows<&TaskSystem::DailyTaskChanged> m_followsDaily{this, &TaskController::UpdataDailyTask};
//
// A declaration binds when its panel wakes (with the panel's slots, before Awake), binds again to
// the new instance whenever the application root has made a manager anew (a restart makes every
// manager anew while the UI root and its panels stay: the root calls `PanelLinks::Renew`), and
// unbinds when its panel is destroyed: a manager's view then reads empty and no event reaches the
// panel. A copy of a panel binds on its own when it wakes. A manager that needs a panel which has
// not woken yet opens or wakes it through the panel manager (core/ui/PanelWake.h), never waits for
// it to bind.
//
// Every bound declaration of the engine's panels is listed (`PanelLinks::Live`), so that a check
// can go over all of them at once.
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Event.h"
#include "base/LifeToken.h"
#include "core/ui/PanelViews.h"
#include "core/ui/UIPanel.h"
#include "engine/Component.h"
#include "engine/Slot.h"

class PanelLink : public engine::SlotBase {
public:
    // Leaves the list; the declarations' own destructors have unbound it.
    ~PanelLink() override;

    // The panel (or scene component) that declares it.
    engine::Component* Owner() const;
    // "TaskController follows TaskSystem.DailyTaskChanged", for the lines of a check.
    virtual std::string Describe() const = 0;
    // The manager's live instance (nullptr when there is none).
    virtual engine::Component* LiveManager() const = 0;
    // True while bound to that live instance: its view slot holds this panel's view, or this
    // panel's handler is subscribed to its event.
    virtual bool Reaches() const = 0;
    // For a check: a followed event is raised on the live manager with empty arguments (every
    // subscriber gets it); false for a view, or without a live manager.
    virtual bool RaiseOnLive() { return false; }
    // Deliveries of the followed event to the panel so far (0 for a view).
    virtual int64_t Delivered() const { return 0; }
    // True while it is bound to a manager that has been freed (never after a renewal).
    bool HeldByFreedManager() const { return m_bound && !m_managerLife.Alive(); }
    // Binds to the live instance when it is another than the one bound.
    void Renew();

protected:
    explicit PanelLink(engine::Component* owner);
    // A copy belongs to the owner's copy and binds when that wakes.
    PanelLink(const PanelLink& other);
    PanelLink& operator=(const PanelLink&) = delete;

    virtual void Attach(engine::Component& manager) = 0;
    // Only called while the bound manager lives.
    virtual void Detach(engine::Component& manager) = 0;
    // Before the owner's members go: the declarations' destructors call it.
    void Unbind();
    void Forget();
    engine::Component* BoundManager() const { return m_managerLife.Alive() ? m_manager : nullptr; }

private:
    bool IsBound() const override { return m_woken; }
    bool Bind(engine::GameObject& owner) override;
    void Remap(const engine::CloneMap&) override {}
    std::string KindName() const override { return "manager link"; }

    std::ptrdiff_t m_offset;  // from the owner's address: a copy finds its own owner
    engine::Component* m_manager = nullptr;
    base::LifeToken m_managerLife;
    bool m_bound = false;
    bool m_woken = false;
};

namespace PanelLinks {

// What the application root calls after it made a manager: every declaration of the engine's
// panels binds to the managers' live instances where they changed.
void Renew();
// Every declaration whose panel has woken and lives, in the order they woke.
std::vector<PanelLink*> Live();

}  // namespace PanelLinks

namespace panellinks {

template <class T>
struct MemberOf;
template <class M, class T>
struct MemberOf<T M::*> {
    using Manager = M;
    using Type = T;
};

template <class M>
engine::Component* LiveInstance() {
    return M::Instance;
}

}  // namespace panellinks

// The panel offers a view that the manager reads through its PanelView or PanelViews member.
template <auto Slot>
class OffersView final : public PanelLink {
    using Manager = typename panellinks::MemberOf<decltype(Slot)>::Manager;
    using Holder = typename panellinks::MemberOf<decltype(Slot)>::Type;
    using View = typename Holder::ViewType;
    static constexpr bool kKeyed = std::is_same_v<Holder, PanelViews<View>>;

public:
    // The panel itself is the view.
    template <class Panel>
    explicit OffersView(Panel* owner, UIPanel key = UIPanel::Battle)
        : PanelLink(owner),
          m_key(key),
          m_view([](engine::Component& c) -> View* { return static_cast<View*>(&static_cast<Panel&>(c)); }) {}
    // A part of the panel is the view.
    template <class Panel, class Get>
        requires std::is_invocable_r_v<View*, Get, Panel&> OffersView(Panel* owner, Get get,
                                                                      UIPanel key = UIPanel::Battle)
            : PanelLink(owner),
              m_key(key),
              m_view([get](engine::Component& c) -> View* { return get(static_cast<Panel&>(c)); }) {}
        OffersView(const OffersView& other) : PanelLink(other), m_key(other.m_key), m_view(other.m_view) {}
        ~OffersView() override { Unbind(); }

        std::string Describe() const override {
            return engine::ReadableTypeName(typeid(*Owner())) + " offers " + engine::ReadableTypeName(typeid(View)) +
                   " to " + engine::ReadableTypeName(typeid(Manager));
        }
        engine::Component* LiveManager() const override { return panellinks::LiveInstance<Manager>(); }
        bool Reaches() const override {
            engine::Component* live = LiveManager();
            if (!live || BoundManager() != live) return false;
            View* mine = m_offered;
            return mine && Read(static_cast<Manager&>(*live)) == mine;
        }

    private:
        View* Read(Manager& m) const {
            if constexpr (kKeyed)
                return (m.*Slot).Get(m_key);
            else
                return (m.*Slot).get();
        }
        void Attach(engine::Component& manager) override {
            m_offered = m_view(*Owner());
            if (!m_offered) return;
            auto& m = static_cast<Manager&>(manager);
            if constexpr (kKeyed)
                (m.*Slot).Set(m_key, m_offered, Owner()->Life());
            else
                (m.*Slot).Set(m_offered, Owner()->Life());
        }
        void Detach(engine::Component& manager) override {
            auto& m = static_cast<Manager&>(manager);
            if constexpr (kKeyed)
                (m.*Slot).Drop(m_key, m_offered);
            else
                (m.*Slot).Drop(m_offered);
            m_offered = nullptr;
        }

        UIPanel m_key;
        std::function<View*(engine::Component&)> m_view;
        View* m_offered = nullptr;
};

namespace panellinks {

template <class E>
struct EventArgs;
template <class... A>
struct EventArgs<base::Event<A...>> {
    using Handler = std::function<void(engine::Component&, A...)>;
    // `Of` is the class that declares the handler: the panel or one of its bases.
    template <class Panel, class Of, class R, class... H>
    static Handler From(R (Of::*handler)(H...)) {
        static_assert(sizeof...(H) == 0 || sizeof...(H) == sizeof...(A),
                      "a handler takes the event's arguments or none");
        return [handler](engine::Component& c, A... args) {
            Of& panel = static_cast<Panel&>(c);
            if constexpr (sizeof...(H) == 0)
                (panel.*handler)();
            else
                (panel.*handler)(args...);
        };
    }
    template <class Panel, class F>
    static Handler FromCallable(F f) {
        return [f](engine::Component& c, A... args) {
            if constexpr (std::is_invocable_v<F, Panel&, A...>)
                f(static_cast<Panel&>(c), args...);
            else
                f(static_cast<Panel&>(c));
        };
    }
    static void RaiseEmpty(base::Event<A...>& event) { event.Raise(std::decay_t<A>{}...); }
    static base::Subscription Subscribe(base::Event<A...>& event, const Handler& handler, engine::Component& owner,
                                        int64_t& delivered) {
        engine::Component* panel = &owner;
        return event.Subscribe(
            [handler, panel, &delivered](A... args) {
                ++delivered;
                handler(*panel, args...);
            },
            owner.Life());
    }
};

}  // namespace panellinks

// The panel follows an event of a manager, found in the manager by `find`, with one of its own
// functions (`Follows` below names a member event; a manager with an event per key, such as the
// items' change events, declares its own short form over this).
template <class Manager, class EventType>
class FollowsEvent : public PanelLink {
    using Args = panellinks::EventArgs<EventType>;

public:
    using Find = std::function<EventType&(Manager&)>;

    template <class Panel, class Of, class R, class... H>
    FollowsEvent(Panel* owner, Find find, R (Of::*handler)(H...))
        : PanelLink(owner), m_find(std::move(find)), m_handler(Args::template From<Panel>(handler)) {}
    template <class Panel, class F>
        requires(!std::is_member_function_pointer_v<F>)
    FollowsEvent(Panel* owner, Find find, F handler)
        : PanelLink(owner), m_find(std::move(find)), m_handler(Args::template FromCallable<Panel>(handler)) {}
    FollowsEvent(const FollowsEvent& other) : PanelLink(other), m_find(other.m_find), m_handler(other.m_handler) {}
    ~FollowsEvent() override { Unbind(); }

    std::string Describe() const override {
        return engine::ReadableTypeName(typeid(*Owner())) + " follows an event of " +
               engine::ReadableTypeName(typeid(Manager));
    }
    engine::Component* LiveManager() const override { return panellinks::LiveInstance<Manager>(); }
    bool Reaches() const override {
        engine::Component* live = LiveManager();
        return live && BoundManager() == live && m_subscription.Active();
    }
    bool RaiseOnLive() override {
        engine::Component* live = LiveManager();
        if (!live) return false;
        Args::RaiseEmpty(m_find(static_cast<Manager&>(*live)));
        return true;
    }
    int64_t Delivered() const override { return m_delivered; }

private:
    void Attach(engine::Component& manager) override {
        m_subscription = Args::Subscribe(m_find(static_cast<Manager&>(manager)), m_handler, *Owner(), m_delivered);
    }
    void Detach(engine::Component&) override { m_subscription.Reset(); }

    Find m_find;
    typename Args::Handler m_handler;
    base::Subscription m_subscription;
    int64_t m_delivered = 0;
};

// The panel follows a member event of a manager.
template <auto EventMember>
class Follows final : public FollowsEvent<typename panellinks::MemberOf<decltype(EventMember)>::Manager,
                                          typename panellinks::MemberOf<decltype(EventMember)>::Type> {
    using Manager = typename panellinks::MemberOf<decltype(EventMember)>::Manager;
    using EventType = typename panellinks::MemberOf<decltype(EventMember)>::Type;
    using Base = FollowsEvent<Manager, EventType>;

public:
    template <class Panel, class Handler>
    Follows(Panel* owner, Handler handler)
        : Base(
              owner, [](Manager& m) -> EventType& { return m.*EventMember; }, handler) {}
    Follows(const Follows&) = default;
};
