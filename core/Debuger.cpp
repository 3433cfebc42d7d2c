/*
 * Settles whether diagnostic lines are written and equips the root object with its two meters; the
 * three log methods then only consult the flag that Init leaves behind.
 */
#include "core/Debuger.h"

#include "base/Log.h"
#include "core/ui/ListWidgets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"

void Debuger::Init(engine::GameObject* root) {
    engine::FileResult<std::string> marker = engine::Paths::InFolder(engine::Folder::Persistent, MarkerFileName);
    // A persistent path that cannot be formed counts as no marker, so logging goes off. This
    // precedes the root check because the flag must be settled even without a root.
    DebugOn = marker && engine::Files::IsFile(*marker);
    if (!root) return;
    Fps* fps = root->GetOrAddComponent<Fps>();
    // Looked up by name first, so that a repeated call adds no second meter.
    if (!root->GetComponent(PingComponentName)) {
        if (engine::ComponentRegistry::Has(PingComponentName))
            engine::ComponentRegistry::Add(*root, PingComponentName);
        else
            base::LogError("component type not registered: " + std::string(PingComponentName));
    }
    fps->ShowFps = DebugOn;
}

void Debuger::Log(std::string_view message) {
    if (DebugOn) engine::Debug::Log(message);
}

void Debuger::LogWarning(std::string_view message) {
    if (DebugOn) engine::Debug::LogWarning(message);
}

void Debuger::LogError(std::string_view message) {
    if (DebugOn) engine::Debug::LogError(message);
}
