#pragma once
// Combines the map's static pieces under its object into fewer meshes; loading adds it to "Map"
// unless doors can be placed on the map (the hero-born limit moves pieces). The combining itself
// comes with the map rendering helpers.
#include "engine/Component.h"

class MeshCombine : public engine::MonoBehaviour {
public:
    MeshCombine() = default;
    MeshCombine(const MeshCombine&) = default;
};
