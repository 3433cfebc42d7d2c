/*
 * Edits the subscription list in place, or, while a raise runs, edits a copy and keeps the old
 * buffer until the outermost raise ends.
 */
#include "base/Event.h"

namespace base::detail {

EventList::List& EventList::Writable() {
    if (m_raising > 0) {
        // Moving keeps the entries' buffer, even when m_aside itself reallocates.
        m_aside.push_back(std::move(m_list));
        m_list = m_aside.back();
    }
    return m_list;
}

EventToken EventList::Add(std::shared_ptr<const void> handler, LifeToken owner) {
    const bool hasOwner = !owner.Empty();
    Writable().push_back(EventEntry{m_next, std::move(handler), std::move(owner), hasOwner});
    return m_next++;
}

bool EventList::Remove(EventToken token) {
    for (size_t i = 0; i < m_list.size(); ++i) {
        if (m_list[i].token != token) continue;
        // The index still fits: a copy keeps the order.
        List& changed = Writable();
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void EventList::RemoveToken(EventToken token) { Remove(token); }

void EventList::Clear() {
    if (!m_list.empty()) Writable().clear();
}

void EventList::DropDead() {
    std::erase_if(Writable(), [](const EventEntry& e) { return e.hasOwner && !e.owner.Alive(); });
}

void EventList::EndRaise() {
    // Nested raises count 2, 1, 0; freeing at 1 would break the outer loop.
    if (--m_raising == 0) m_aside.clear();
}

}  // namespace base::detail
