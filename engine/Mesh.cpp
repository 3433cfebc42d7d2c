/*
 * Checks mesh arrays before storing them, and gives a renderer a private copy of its first
 * material on demand. The checks compare against the vertices present at the time of the call, so
 * vertices must be filled first; a refused array leaves the old one in place. For materials,
 * m_ownMaterial records that the first slot belongs to this renderer alone.
 */
#include <string>

#include "base/Log.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

std::string Named(const std::string& name) { return name.empty() ? std::string("Mesh: ") : "Mesh " + name + ": "; }

}  // namespace

bool Mesh::SetTriangles(std::vector<int32_t> t) {
    if (t.size() % 3 != 0) {
        base::LogError(Named(name) + std::to_string(t.size()) + " triangle indices are not whole triangles");
        return false;
    }
    for (int32_t index : t) {
        // With 4 vertices the indices 0 to 3 pass, while 4 and -1 are refused.
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            base::LogError(Named(name) + "triangle index " + std::to_string(index) + " is outside its " +
                           std::to_string(vertices.size()) + " vertices");
            return false;
        }
    }
    triangles = std::move(t);
    return true;
}

bool Mesh::SetUV(std::vector<Vector2> u) {
    // An empty list is accepted and clears the coordinates; otherwise there must be one per
    // vertex.
    if (!u.empty() && u.size() != vertices.size()) {
        base::LogError(Named(name) + std::to_string(u.size()) + " texture coordinates for " +
                       std::to_string(vertices.size()) + " vertices");
        return false;
    }
    uv = std::move(u);
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> n) {
    if (!n.empty() && n.size() != vertices.size()) {
        base::LogError(Named(name) + std::to_string(n.size()) + " normals for " + std::to_string(vertices.size()) +
                       " vertices");
        return false;
    }
    normals = std::move(n);
    return true;
}

Renderer::Renderer(const Renderer& other)
    : MonoBehaviour(other),
      sharedMaterials(other.sharedMaterials),
      sortingLayerName(other.sortingLayerName),
      sortingOrder(other.sortingOrder),
      m_ownMaterial(other.m_ownMaterial) {
    // Copying the list copies only pointers. Without this clone both renderers would claim the
    // same material, and a change through one would show on the other. Later slots stay shared.
    if (m_ownMaterial && !sharedMaterials.empty() && sharedMaterials.front())
        sharedMaterials.front() = std::make_shared<Material>(*sharedMaterials.front());
}

std::shared_ptr<Material> Renderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
    // The clone is made once, so changes made through earlier calls are kept.
    if (!m_ownMaterial) {
        sharedMaterials.front() = std::make_shared<Material>(*sharedMaterials.front());
        m_ownMaterial = true;
    }
    return sharedMaterials.front();
}

void Renderer::SetMaterial(const Material& m) {
    SetSharedMaterial(std::make_shared<Material>(m));
    // The material was just copied, so the flag spares material() a second clone.
    m_ownMaterial = true;
}

}  // namespace engine
