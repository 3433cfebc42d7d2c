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

// The owner side: an object keeps one of these and kills it when it is freed. The shared flag is
// made when the first token is asked for: most objects of a scene tree never hand one out, and a
// spawned tree makes dozens at once. Owners and their tokens' makers are on one thread.
class LifeFlag {
public:
    LifeFlag() = default;
    ~LifeFlag() { Kill(); }
    LifeFlag(const LifeFlag&) = delete;
    LifeFlag& operator=(const LifeFlag&) = delete;

    LifeToken Token() const {
        if (!m_flag) m_flag = std::make_shared<bool>(m_alive);
        return LifeToken(m_flag);
    }
    void Kill() {
        m_alive = false;
        if (m_flag) *m_flag = false;
    }
    bool Alive() const { return m_alive; }

private:
    mutable std::shared_ptr<bool> m_flag;
    bool m_alive = true;
};

}  // namespace base
