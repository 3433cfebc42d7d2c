#pragma once
// The cached lookup of a guide object by its full path, shared by the guide manager and the
// highlight layer (each with its own cache and its own wording of the log lines): the cache while
// its object lives, else XUtility::FindObjectByPath, which finds hidden objects below a shown
// first segment. A path that names nothing is logged and not cached, so the next lookup tries
// again.
#include <map>
#include <string>
#include <string_view>

#include "engine/LifeToken.h"

namespace engine {
class GameObject;
}

namespace tutorial {

using ObjectCache = std::map<std::string, engine::Ref<engine::GameObject>>;

struct ObjectLookupLog {
    // Written before the path when the first segment's object has nothing at the rest of it.
    std::string_view notBelowRoot;
    // Whether the first segment is written to the log when the shown objects do not hold the path.
    bool logRoot = false;
};

engine::GameObject* FindCachedObject(ObjectCache& cache, const std::string& path, const ObjectLookupLog& log);

}  // namespace tutorial
