#pragma once
// The base of everything that lives in the scene tree (game objects and their components): an
// identity, a life token that outlives it, and the engine's create/destroy operations.
#include <cstdint>

#include "engine/LifeToken.h"

namespace engine {

class GameObject;
class Transform;

class Object {
public:
    virtual ~Object() = default;
    Object& operator=(const Object&) = delete;

    int64_t GetInstanceID() const { return m_instanceId; }
    LifeToken Life() const { return m_life.Token(); }
    // True from a Destroy call until the object is freed at the end of the frame.
    bool IsPendingDestroy() const { return m_pendingDestroy; }

    // Destroys a game object (with its children) or a component at the end of the frame, or after
    // the given scaled seconds. A transform cannot be destroyed on its own.
    static void Destroy(Object* obj, float delaySeconds = 0);
    // Destroys at once; inside a frame walk it is done at the end of the frame instead.
    static void DestroyImmediate(Object* obj);
    // A copy of the template and its children, named "<name>(Clone)", under the parent (local
    // values kept) or a root of the active scene. Components are copied with their copy
    // constructors (made fresh when they have none); pointers they hold are not redirected.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    // Keeps a root object (and its children) through scene loads. For a component, its object.
    static void DontDestroyOnLoad(Object* obj);

protected:
    Object();
    // A copy is a new object: its own identity and life.
    Object(const Object&) : Object() {}

private:
    friend class Engine;
    LifeFlag m_life;
    int64_t m_instanceId;
    bool m_pendingDestroy = false;
};

}  // namespace engine
