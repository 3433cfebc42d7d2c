#pragma once
// What draws a 3D object, as data: whether it is shown (its enabled flag), its materials and its
// drawing order; a mesh filter holds the mesh a renderer would draw. Headless nothing is drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

struct Mesh;

// `material()` gives the renderer a material of its own (a copy of the shared one, made on first
// use), so that what one object's renderer changes never shows on another's; a copied renderer
// copies its own material again.
class Renderer : public MonoBehaviour {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::string sortingLayerName = "Default";
    int32_t sortingOrder = 0;
    // Whether it throws shadows and takes them (the real-time shadows read them).
    bool castShadows = true;
    bool receiveShadows = true;

    // The first material, nullptr without one.
    std::shared_ptr<Material> sharedMaterial() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
    }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        m_ownMaterial = false;
        if (sharedMaterials.empty())
            sharedMaterials.push_back(std::move(m));
        else
            sharedMaterials.front() = std::move(m);
    }
    // The renderer's own material (nullptr without any material).
    std::shared_ptr<Material> material();
    // The renderer's own copy of m becomes its first material.
    void SetMaterial(const Material& m);
    bool HasOwnMaterial() const { return m_ownMaterial; }
    // Enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    bool m_ownMaterial = false;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
};

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;
    std::shared_ptr<Mesh> sharedMesh;
};

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    std::vector<Vector3> normals;

    // The engine's setters: triangles must be whole (a multiple of 3) and name existing vertices,
    // uv and normals hold one entry per vertex (or none). An array that does not fit is refused
    // with an error line and the mesh keeps the old one, so nothing reads past the vertices.
    void SetVertices(std::vector<Vector3> v) { vertices = std::move(v); }
    bool SetTriangles(std::vector<int32_t> t);
    bool SetUV(std::vector<Vector2> u);
    bool SetNormals(std::vector<Vector3> n);
};

class MeshFilter : public MonoBehaviour {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter&) = default;
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
