#pragma once
// How the push components are reached from the SDK's threads: a handler holds this, not the
// component, and finds the component only while it lives. Closing waits for a handler that is
// running, so that after the component's end no notice of another thread touches it.
#include <memory>
#include <mutex>
#include <string>

namespace push {

template <class T>
class Reach {
public:
    explicit Reach(T* owner) : m_owner(owner) {}
    template <class F>
    void With(F&& work) {
        std::lock_guard lock(m_lock);
        if (m_owner) work(*m_owner);
    }
    void Close() {
        std::lock_guard lock(m_lock);
        m_owner = nullptr;
    }

private:
    // Re-entrant: a handler may make SDK calls that deliver at once.
    std::recursive_mutex m_lock;
    T* m_owner;
};

// A text written whole by one thread and read whole by another: a reader gets the old or the new
// text, never a mix. The short lock only hands the immutable text's pointer over (the standard
// library's atomic shared pointer here releases its own lock after a read with relaxed order, so
// a later write is not ordered after that read).
class SharedText {
public:
    SharedText() = default;
    SharedText& operator=(std::string text) {
        auto next = std::make_shared<const std::string>(std::move(text));
        std::lock_guard lock(m_lock);
        m_text.swap(next);
        return *this;
    }
    std::string Get() const {
        std::shared_ptr<const std::string> text;
        {
            std::lock_guard lock(m_lock);
            text = m_text;
        }
        return text ? *text : std::string();
    }
    bool Empty() const { return Get().empty(); }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<const std::string> m_text;
};

}  // namespace push
