#pragma once
// A small shared flag that says whether an engine object still exists. Queues, routines and event
// subscriptions keep one instead of trusting a raw pointer, so that nothing touches freed memory.
#include <memory>

namespace engine {

class LifeToken {
public:
    LifeToken() = default;
    explicit LifeToken(std::shared_ptr<const bool> flag) : m_flag(std::move(flag)) {}

    // False for a default token and after the owner has been freed.
    bool Alive() const { return m_flag && *m_flag; }
    bool Empty() const { return !m_flag; }

private:
    std::shared_ptr<const bool> m_flag;
};

// The owner side: an object keeps one of these and kills it when it is freed.
class LifeFlag {
public:
    LifeFlag() : m_flag(std::make_shared<bool>(true)) {}
    ~LifeFlag() { Kill(); }
    LifeFlag(const LifeFlag&) = delete;
    LifeFlag& operator=(const LifeFlag&) = delete;

    LifeToken Token() const { return LifeToken(m_flag); }
    void Kill() { *m_flag = false; }
    bool Alive() const { return *m_flag; }

private:
    std::shared_ptr<bool> m_flag;
};

// A pointer to an engine object that reads as nullptr once the object is freed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* ptr, LifeToken life) : m_ptr(ptr), m_life(std::move(life)) {}

    T* Get() const { return m_life.Alive() ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The address it was made from, even after the object is gone (for identity checks only).
    T* Raw() const { return m_ptr; }

private:
    T* m_ptr = nullptr;
    LifeToken m_life;
};

}  // namespace engine
