// Scene loading and unloading, and the SceneManager facade over the engine's scenes.
#include <algorithm>
#include <exception>
#include <string>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace engine {

// Each scene is held by its own unique_ptr, so the returned pointer stays valid when m_scenes
// grows. The scene is listed at once, so sceneCount and GetSceneByName already see it while its
// builder is still running.
Scene* Engine::NewScene(std::string name) {
    m_scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), m_nextSceneHandle++)));
    return m_scenes.back().get();
}

// The scene being built comes first, even when another is active, then the active one, then the
// oldest in the list. The kept scene is the last resort, when no other scene exists.
Scene* Engine::TargetScene() {
    if (m_loadingScene) return m_loadingScene;
    if (m_activeScene) return m_activeScene;
    if (!m_scenes.empty()) return m_scenes.front().get();
    return m_keptScene.get();
}

void Engine::UnloadScene(Scene* scene) {
    // OnDestroy callbacks may make objects in the scene being unloaded: those go too.
    for (int pass = 0; pass < 16 && !scene->m_roots.empty(); ++pass) {
        // Walks a copy, since m_roots changes under the loop as trees are destroyed and callbacks
        // add objects. What they add is picked up by the next pass, up to the limit of 16.
        std::vector<GameObject*> roots = scene->m_roots;
        for (GameObject* root : roots) DestroyTree(root);
    }
    if (m_activeScene == scene) m_activeScene = nullptr;
    scene->m_loaded = false;
    // Raised while the scene is still owned by m_scenes, so handlers get a live pointer. It is
    // freed just below, and a handler must not keep it. If this was the active scene, there is no
    // active scene during the call.
    m_sceneUnloaded.Raise(scene);
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it != m_scenes.end()) m_scenes.erase(it);
    // The oldest remaining scene takes over. With A and B loaded and C replacing them, unloading A
    // makes B active, and unloading B makes C active.
    if (!m_activeScene && !m_scenes.empty()) m_activeScene = m_scenes.front().get();
}

void Engine::RunSceneOps() {
    // The queue is taken out before it is worked through: operations requested by builders or
    // event handlers meanwhile go into the emptied m_sceneOps and wait for the next run, so this
    // loop never grows.
    auto ops = std::move(m_sceneOps);
    m_sceneOps.clear();
    for (auto& op : ops) {
        if (!op.load) {
            Scene* scene = nullptr;
            for (auto& s : m_scenes)
                if (s->m_name == op.name && s->m_loaded) {
                    scene = s.get();
                    break;
                }
            if (!scene) {
                base::LogError("Scene to unload is invalid: '" + op.name + "'");
                op.op->Complete(true);
            } else if (m_scenes.size() <= 1) {
                // The count is taken as the operation runs, not when it was requested: with only A
                // and B loaded and both queued for unloading, A goes and B is refused.
                base::LogError("Unloading the last loaded scene '" + op.name + "' is not supported");
                op.op->Complete(true);
            } else {
                UnloadScene(scene);
                op.op->Complete();
            }
            continue;
        }
        const SceneManager::Builder* found = m_sceneBuilders.Find(op.name);
        if (!found) {
            op.op->Complete(true);
            continue;
        }
        // A copy, because found points into the registry, which callbacks of the old scenes or the
        // builder itself can change through RegisterScene.
        SceneManager::Builder builder = *found;
        Scene* scene = NewScene(op.name);
        Scene* previousLoading = m_loadingScene;
        m_loadingScene = scene;  // objects made while the old scenes go already belong to the new one
        if (op.mode == LoadSceneMode::Single) {
            // Collected first, since UnloadScene erases from m_scenes and would upset a loop over
            // it. The new scene is already in that list and has to be left out.
            std::vector<Scene*> old;
            for (auto& s : m_scenes)
                if (s.get() != scene) old.push_back(s.get());
            for (Scene* s : old) UnloadScene(s);
        }
        // An exception ends only this builder, not the queue: the scene keeps what was made up to
        // then and still goes through the steps below.
        try {
            builder();
        } catch (const std::exception& e) {
            base::LogError("Building scene '" + op.name + "' failed: " + e.what());
        } catch (...) {
            base::LogError("Building scene '" + op.name + "' failed");
        }
        m_loadingScene = previousLoading;
        scene->m_loaded = true;
        // An additive scene becomes active only when no other scene is.
        if (op.mode == LoadSceneMode::Single || !m_activeScene) m_activeScene = scene;
        // Completed before the event, so that sceneLoaded handlers find the operation done and the
        // scene both loaded and, in Single mode, active.
        op.op->Complete();
        m_sceneLoaded.Raise(scene, op.mode);
    }
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
    Engine::Get().m_sceneBuilders.Register(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) { return Engine::Get().m_sceneBuilders.Has(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    Engine& e = Engine::Get();
    auto op = std::make_shared<AsyncOperation>();
    if (!e.m_sceneBuilders.Has(name)) {
        base::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
        op->Complete(true);
        return op;
    }
    e.m_sceneOps.push_back({true, std::string(name), mode, op});
    return op;
}

// The name is not checked here but when the operation runs, so a scene whose load was queued
// earlier in the same frame can be found. The mode is only a filler: unloading does not read it.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Engine& e = Engine::Get();
    auto op = std::make_shared<AsyncOperation>();
    e.m_sceneOps.push_back({false, std::string(name), LoadSceneMode::Single, op});
    return op;
}

Scene* SceneManager::GetActiveScene() { return Engine::Get().m_activeScene; }

// Compares addresses with the engine's own list and never reads through the argument, so a null
// pointer or one to an unloaded scene just gives false. A scene still being built is refused too.
bool SceneManager::SetActiveScene(Scene* scene) {
    Engine& e = Engine::Get();
    for (auto& s : e.m_scenes)
        if (s.get() == scene && s->isLoaded()) {
            e.m_activeScene = scene;
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : Engine::Get().m_scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

int32_t SceneManager::sceneCount() { return static_cast<int32_t>(Engine::Get().m_scenes.size()); }

// Unloading a scene moves the later ones down: after A goes from A, B, C, index 0 is B.
Scene* SceneManager::GetSceneAt(int32_t index) {
    auto& scenes = Engine::Get().m_scenes;
    if (index < 0 || static_cast<size_t>(index) >= scenes.size()) return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Get().m_sceneLoaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return Engine::Get().m_sceneUnloaded; }

}  // namespace engine
