#pragma once
// How the push components are reached from the SDK's threads: a handler holds this, not the
// component, and finds the component only while it lives. Closing waits for a handler that is
// running, so that after the component's end no notice of another thread touches it.
#include <atomic>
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
// text, never a mix.
class SharedText {
public:
    SharedText() = default;
    SharedText& operator=(std::string text) {
        m_text.store(std::make_shared<const std::string>(std::move(text)), std::memory_order_release);
        return *this;
    }
    std::string Get() const {
        std::shared_ptr<const std::string> text = m_text.load(std::memory_order_acquire);
        return text ? *text : std::string();
    }
    bool Empty() const { return Get().empty(); }

private:
    std::atomic<std::shared_ptr<const std::string>> m_text;
};

}  // namespace push
