/*
 * Holds a scene's name, handle and root list behind read-only accessors; the constructor and the
 * fields are open only to Engine and Transform.
 */
#pragma once
// A loaded scene: a name and its root objects in order.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    int64_t handle() const { return m_handle; }
    int32_t rootCount() const { return static_cast<int32_t>(m_roots.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return m_roots; }

private:
    friend class Engine;
    friend class Transform;
    Scene(std::string name, int64_t handle) : m_name(std::move(name)), m_handle(handle) {}

    std::string m_name;
    int64_t m_handle;
    // False while the scene's builder runs; set once that has returned or thrown.
    bool m_loaded = false;
    std::vector<GameObject*> m_roots;
};

}  // namespace engine
