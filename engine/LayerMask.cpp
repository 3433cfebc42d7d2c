/*
 * Keeps one table of 32 layer names for the whole process, where the index is the layer number and
 * an empty name marks a free layer. Lookups and changes each take the table's mutex.
 */
#include "engine/LayerMask.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

struct Layers {
    std::mutex mutex;
    std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

Layers& layers() {
    static Layers l;
    return l;
}

}  // namespace

int32_t LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first free layer.
    if (name.empty()) return -1;
    Layers& l = layers();
    std::lock_guard lock(l.mutex);
    for (int32_t i = 0; i < 32; ++i)
        if (l.names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer > 31) return {};
    Layers& l = layers();
    std::lock_guard lock(l.mutex);
    return l.names[static_cast<size_t>(layer)];
}

bool LayerMask::Define(int32_t layer, std::string name) {
    if (layer < 0 || layer > 31) return false;
    Layers& l = layers();
    std::lock_guard lock(l.mutex);
    l.names[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int32_t LayerMask::DefineFree(std::string_view name) {
    // No lock is held here, because the functions called take the mutex themselves and it cannot
    // be locked twice by one thread.
    if (const int32_t known = NameToLayer(name); known >= 0) return known;
    for (int32_t layer = 8; layer < 32; ++layer)
        if (LayerToName(layer).empty()) {
            Define(layer, std::string(name));
            return layer;
        }
    return -1;
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int32_t layer = NameToLayer(n);
        // Unsigned, so that layer 31 can use the top bit. With the starting names, Water (4) and
        // UI (5) give 16 + 32 = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

}  // namespace engine
