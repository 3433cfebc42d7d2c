#pragma once
// What the client's start takes from services/: the components added by type name (the game
// scene's SDK listeners) and the platform bridge over AndroidProxyUtils.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ComponentRegistry.h"

namespace servicesapp {

// A scene component that an outside SDK answers through messages to its object, which bears the
// component's type name.
struct SceneListener {
    std::string name;
    // Runs on the kept component when a restart's scene finds it (one that handles messages binds
    // on the new network manager).
    std::function<void(engine::Component&)> kept;
};

// Registers the SDK listeners by type name and installs the platform bridge as
// engine::SystemInfo's android (again is harmless).
void RegisterComponents();

// The game scene's list of SDK listeners, in the order added; a name given again replaces its entry.
void AddSceneListener(SceneListener listener);
const std::vector<SceneListener>& SceneListeners();

// Registers the type by that name and adds it to the game scene's list.
template <class T>
void RegisterSceneListener(std::string name) {
    engine::ComponentRegistry::Register<T>(name);
    SceneListener listener{std::move(name), {}};
    if constexpr (requires(T & t) { t.BindAgain(); })
        listener.kept = [](engine::Component& c) { static_cast<T&>(c).BindAgain(); };
    AddSceneListener(std::move(listener));
}

// The game scene's SDK listeners, once per process: for each one of the list, a root object of its
// name holding it, kept through scene loads, unless the scene finds a live one (after a restart,
// the one made first). Called after the root's managers exist, so that the ones handling messages
// bind on the network manager.
void AddSceneListeners();

}  // namespace servicesapp
