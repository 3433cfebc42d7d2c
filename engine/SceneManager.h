#pragma once
// Scenes by name. A scene is built by a C++ builder registered under its name; loading runs the
// builder at the start of the next frame, with every object it creates landing in the new scene.
// Single mode first unloads every loaded scene (objects kept by DontDestroyOnLoad survive);
// additive mode adds the scene beside the others.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AsyncOperation.h"
#include "engine/Event.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);

    // Both load at the start of the next frame; the operation is done once the scene is built.
    // An unknown name is logged and its operation ends failed.
    static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene of that name at the start of the next frame. Unloading the
    // only loaded scene is refused (logged, failed).
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    // Loaded scenes, in load order (the scene of DontDestroyOnLoad objects is not among them).
    static int32_t sceneCount();
    static Scene* GetSceneAt(int32_t index);

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

}  // namespace engine
