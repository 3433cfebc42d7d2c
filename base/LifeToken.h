#pragma once
// A small shared flag that says whether an object still exists. Queues, routines and event
// subscriptions keep one instead of trusting a raw pointer, so that nothing touches freed memory.
#include <memory>

namespace base {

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

}  // namespace base
