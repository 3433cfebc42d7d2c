#pragma once
// A multicast handler list with the delivery rules of the battle's events: handlers run in the order
// they were added, the same handler may be added more than once, and a raise calls the list as it
// was when the raise began (handlers added or removed meanwhile count from the next raise).
//
// Handlers cannot be compared, so Add hands out a token and Remove takes it back; removing a token
// that is not (or no longer) in the list does nothing.
//
// The list is shared and copied on change, so a raise costs one pointer copy, and a handler that
// removes itself stays alive until the raise that is running it has finished.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int64_t;

    Token Add(Handler handler) {
        auto next = m_entries ? std::make_shared<List>(*m_entries) : std::make_shared<List>();
        const Token token = m_nextToken++;
        next->push_back(Entry{token, std::move(handler)});
        m_entries = std::move(next);
        return token;
    }

    void Remove(Token token) {
        if (!m_entries) return;
        for (size_t i = m_entries->size(); i-- > 0;) {
            if ((*m_entries)[i].token != token) continue;
            auto next = std::make_shared<List>(*m_entries);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            if (next->empty())
                m_entries.reset();
            else
                m_entries = std::move(next);
            return;
        }
    }

    bool Empty() const { return !m_entries; }
    size_t Count() const { return m_entries ? m_entries->size() : 0; }

    // A handler that throws ends the raise; the later handlers are not called.
    void Raise(Args... args) const {
        if (!m_entries) return;
        const std::shared_ptr<const List> list = m_entries;
        for (const Entry& e : *list) e.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> m_entries;
    Token m_nextToken = 1;
};
