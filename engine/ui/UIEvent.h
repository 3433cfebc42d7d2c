#pragma once
// The UI's listener lists (a button's onClick, a toggle's onValueChanged, ...): listeners run in
// the order added; one added or removed while the list runs takes effect from the next Invoke;
// a listener that throws is logged and the others still run. Listeners are the code's, not the
// template's: a copied widget starts with none (panels add theirs when they wake up).
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "base/Event.h"
#include "base/Log.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    // The token removes it.
    base::EventToken AddListener(Listener listener, base::LifeToken owner = {}) {
        return m_event.Add(
            [l = std::move(listener)](Args... args) {
                try {
                    l(args...);
                } catch (const std::exception& e) {
                    base::LogError(std::string("A UI listener failed: ") + e.what());
                }
            },
            std::move(owner));
    }
    bool RemoveListener(base::EventToken token) { return m_event.Remove(token); }
    void RemoveAllListeners() { m_event.Clear(); }
    size_t listenerCount() const { return m_event.Count(); }
    void Invoke(Args... args) const { m_event.Raise(args...); }

private:
    base::Event<Args...> m_event;
};

}  // namespace engine
