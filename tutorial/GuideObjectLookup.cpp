/*
 * Serves a path from the caller's cache while the kept reference is live; otherwise it searches,
 * logs by the outcome and stores only what was found.
 */
#include "tutorial/GuideObjectLookup.h"

#include "core/XUtility.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace tutorial {

engine::GameObject* FindCachedObject(ObjectCache& cache, const std::string& path, const ObjectLookupLog& log) {
    if (auto it = cache.find(path); it != cache.end()) {
        if (engine::GameObject* cached = it->second.Get()) return cached;
        // The dead entry goes before the search, so a failed search leaves nothing stale behind.
        cache.erase(it);
    }
    using Way = XUtility::PathLookup::Way;
    const XUtility::PathLookup found = XUtility::FindObjectByPath(path);
    if (log.logRoot && found.way != Way::Active) engine::Debug::Log(std::string(found.root));
    switch (found.way) {
        case Way::NoRoot:
            engine::Debug::Log("ExceptionName:" + path);
            engine::Debug::LogError("no active object named \"" + std::string(found.root) + "\" to look below for " +
                                    path);
            break;
        case Way::NotBelowRoot: engine::Debug::Log(std::string(log.notBelowRoot) + path); break;
        default: break;
    }
    // Reached from each case above, so one failed lookup can write this line after the more
    // specific ones.
    if (!found.object) {
        engine::Debug::Log("Not Fond :" + path);
        return nullptr;
    }
    cache[path] = engine::Ref<engine::GameObject>(found.object);
    return found.object;
}

}  // namespace tutorial
