#include "core/ui/PanelLinks.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Service.h"

namespace {

// The declarations of one engine's panels, in the order they woke; an entry whose panel is gone
// is skipped and dropped.
struct LinkList final : engine::EngineService {
    struct Entry {
        PanelLink* link;
        base::LifeToken owner;
    };
    std::vector<Entry> entries;

    void DropGone() {
        std::erase_if(entries, [](const Entry& e) { return !e.owner.Alive(); });
    }
};

LinkList* List() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetService<LinkList>() : nullptr;
}

}  // namespace

PanelLink::PanelLink(engine::Component* owner)
    : engine::SlotBase(owner, "", engine::SlotKind::Optional),
      m_offset(reinterpret_cast<char*>(this) - reinterpret_cast<char*>(owner)) {}

PanelLink::PanelLink(const PanelLink& other) : engine::SlotBase(other), m_offset(other.m_offset) {}

PanelLink::~PanelLink() { Forget(); }

engine::Component* PanelLink::Owner() const {
    return reinterpret_cast<engine::Component*>(reinterpret_cast<char*>(const_cast<PanelLink*>(this)) - m_offset);
}

bool PanelLink::Bind(engine::GameObject&) {
    if (!m_woken) {
        m_woken = true;
        if (LinkList* list = List()) list->entries.push_back({this, Owner()->Life()});
    }
    Renew();
    // A manager not made yet binds at its making: never an error of the panel.
    return true;
}

void PanelLink::Renew() {
    engine::Component* live = LiveManager();
    if (m_bound && live == BoundManager() && live) return;
    if (engine::Component* old = BoundManager(); m_bound && old) Detach(*old);
    m_bound = false;
    m_manager = nullptr;
    m_managerLife = {};
    if (!live) return;
    m_manager = live;
    m_managerLife = live->Life();
    m_bound = true;
    Attach(*live);
}

void PanelLink::Unbind() {
    if (engine::Component* old = BoundManager(); m_bound && old) Detach(*old);
    m_bound = false;
    m_manager = nullptr;
    m_managerLife = {};
    Forget();
}

void PanelLink::Forget() {
    if (!m_woken) return;
    m_woken = false;
    if (LinkList* list = List())
        std::erase_if(list->entries, [this](const LinkList::Entry& e) { return e.link == this; });
}

namespace PanelLinks {

void Renew() {
    LinkList* list = List();
    if (!list) return;
    list->DropGone();
    // A binding may wake another panel, whose declarations join the list: go by index.
    for (size_t i = 0; i < list->entries.size(); ++i) {
        if (list->entries[i].owner.Alive()) list->entries[i].link->Renew();
    }
}

std::vector<PanelLink*> Live() {
    std::vector<PanelLink*> out;
    LinkList* list = List();
    if (!list) return out;
    for (const LinkList::Entry& e : list->entries)
        if (e.owner.Alive()) out.push_back(e.link);
    return out;
}

}  // namespace PanelLinks
