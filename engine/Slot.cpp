/*
 * Each slot registers with its component as a byte offset. BindSlots and RemapSlots walk those
 * offsets in registration order, one to look targets up by path, the other to redirect them
 * through a clone map.
 */
#include "engine/Slot.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "base/Log.h"

namespace engine {

GameObject* FindByPath(GameObject& from, std::string_view path) {
    if (path.empty()) return &from;
    Transform* found = from.transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// An offset, unlike an address, still fits when carried over to a copy, so the slot must lie
// inside the component itself.
void Component::RegisterSlot(SlotBase* slot) {
    m_slotOffsets.push_back(reinterpret_cast<char*>(slot) - reinterpret_cast<char*>(this));
}

SlotBase* Component::SlotAt(std::ptrdiff_t offset) {
    return reinterpret_cast<SlotBase*>(reinterpret_cast<char*>(this) + offset);
}

void Component::BindSlots() {
    if (!m_gameObject) return;
    for (std::ptrdiff_t offset : m_slotOffsets) {
        SlotBase* slot = SlotAt(offset);
        // Bind runs only when the slot is neither assigned nor already bound.
        if (slot->assigned() || slot->IsBound() || slot->Bind(*m_gameObject) || slot->optional()) continue;
        const std::string line = m_gameObject->name() + ": " + ReadableTypeName(typeid(*this)) + " finds no " +
                                 slot->KindName() + " at \"" + slot->path() + "\"";
        base::LogError(line);
        // With two misses both are logged, but the first one's line is kept.
        if (!m_slotMissing) m_slotError = line;
        m_slotMissing = true;
    }
}

void Component::RemapSlots(const CloneMap& map) {
    for (std::ptrdiff_t offset : m_slotOffsets) SlotAt(offset)->Remap(map);
}

}  // namespace engine
