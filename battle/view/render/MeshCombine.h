#pragma once
// Merges the static meshes below its object into one mesh per material name when it starts, so the
// map draws with fewer calls: a mesh that moves (an animator or animation player on itself, a
// parent or a child), one marked `SkipCombine` the same way, or one whose renderer is off or has
// no material stays as it is. The merged meshes sit under "Combine" and throw no shadows; a merged
// piece keeps its object (the battle may hold it) without its mesh and renderer. The loading adds
// it to "Map" unless doors can be placed on the map (the hero-born limit moves pieces).
#include <cstdint>

#include "engine/Component.h"

class MeshCombine : public engine::MonoBehaviour {
public:
    MeshCombine() = default;
    MeshCombine(const MeshCombine&) = default;

    // The groups made (0 before the start or with nothing to merge).
    int32_t groups() const { return m_groups; }

protected:
    void Start() override;

private:
    int32_t m_groups = 0;
};
