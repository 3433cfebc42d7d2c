/*
 * Merges static meshes once, at start. Start sorts the eligible meshes below the object into
 * groups by material name, Merge turns each group into one world-space mesh, and only then are the
 * renderers and filters of the pieces destroyed. That order matters, because Merge still reads the
 * pieces' transforms.
 */
#include "battle/view/render/MeshCombine.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/view/render/ViewMarkers.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"

namespace {

// On the object, one of its parents or one of its children.
template <class T>
bool Near(engine::GameObject& go) {
    return go.GetComponentInParent<T>() || go.GetComponentInChildren<T>(true);
}

bool Moves(engine::GameObject& go) { return Near<engine::Animator>(go) || Near<engine::Animation>(go); }

// One mesh to merge and the transform that places it. The transform is only borrowed, so an entry
// is of use only while the piece's object lives.
struct Entry {
    std::shared_ptr<engine::Mesh> mesh;
    const engine::Transform* at = nullptr;
};

// The material is the first one met with its name; later pieces whose material has the same name
// are drawn with it.
struct Group {
    std::shared_ptr<engine::Material> material;
    std::vector<Entry> entries;
};

std::shared_ptr<engine::Mesh> Merge(const Group& g) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = g.material->name;
    std::vector<engine::Vector3> vertices;
    std::vector<int32_t> triangles;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Vector3> normals;
    bool allUv = true, allNormals = true;
    for (const Entry& e : g.entries) {
        // Triangle indices count from the start of their own mesh, so they are shifted by the
        // vertices already merged: after a mesh of 4 vertices, the triangle 0, 1, 2 of the next
        // becomes 4, 5, 6.
        const auto base = static_cast<int32_t>(vertices.size());
        for (const engine::Vector3& v : e.mesh->vertices) vertices.push_back(e.at->TransformPoint(v));
        for (int32_t i : e.mesh->triangles) triangles.push_back(base + i);
        // One mesh without a full set makes the joined list shorter than the vertex list and
        // shifts its entries, so the whole group then goes without UVs. Normals follow the same
        // rule.
        allUv = allUv && e.mesh->uv.size() == e.mesh->vertices.size();
        allNormals = allNormals && e.mesh->normals.size() == e.mesh->vertices.size();
        uv.insert(uv.end(), e.mesh->uv.begin(), e.mesh->uv.end());
        for (const engine::Vector3& n : e.mesh->normals) normals.push_back(e.at->rotation() * n);
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    if (allUv) mesh->SetUV(std::move(uv));
    if (allNormals) mesh->SetNormals(std::move(normals));
    return mesh;
}

}  // namespace

void MeshCombine::Start() {
    std::vector<Group> groups;
    std::vector<engine::GameObject*> taken;
    // The argument false leaves out inactive objects, so they keep their own mesh and renderer.
    for (engine::MeshFilter* filter : gameObject()->GetComponentsInChildren<engine::MeshFilter>(false)) {
        engine::GameObject& go = *filter->gameObject();
        auto* renderer = go.GetComponent<engine::MeshRenderer>();
        // A holder without a renderer of its own is left as it is.
        if (!filter->mesh || !renderer || !renderer->enabled()) continue;
        std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
        if (!material || Moves(go) || Near<SkipCombine>(go)) continue;
        // Looked up afresh for each piece, since adding a group may move the vector's elements and
        // leave an older pointer dangling.
        Group* group = nullptr;
        for (Group& g : groups)
            if (g.material->name == material->name) group = &g;
        if (!group) group = &groups.emplace_back(Group{material, {}});
        group->entries.push_back(Entry{filter->mesh, filter->transform()});
        taken.push_back(&go);
    }
    m_groups = static_cast<int32_t>(groups.size());
    if (groups.empty()) return;
    // The merged vertices are in world space: the new objects stand at the world's origin.
    engine::GameObject* combine = engine::GameObject::Create("Combine");
    combine->transform()->SetParent(transform(), true);
    for (const Group& g : groups) {
        engine::GameObject* go = engine::GameObject::Create(g.material->name);
        go->transform()->SetParent(combine->transform(), true);
        go->AddComponent<engine::MeshFilter>()->mesh = Merge(g);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(g.material);
        renderer->castShadows = false;
        renderer->receiveShadows = true;
    }
    // The pieces' objects stay: the battle keeps some of them (a cell's brush pieces) and may still
    // hide them; only what drew them goes.
    for (engine::GameObject* go : taken) {
        engine::Object::Destroy(go->GetComponent<engine::MeshRenderer>());
        engine::Object::Destroy(go->GetComponent<engine::MeshFilter>());
    }
}
