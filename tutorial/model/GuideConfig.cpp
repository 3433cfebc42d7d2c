#include "tutorial/model/GuideConfig.h"

#include <algorithm>

#include "base/Log.h"

GuideModel* GuideConfig::NewGuide(int32_t id) {
    if (std::find(guide_ids.begin(), guide_ids.end(), id) != guide_ids.end()) {
        base::LogError("已经存在的引导id:" + std::to_string(id));
        return nullptr;
    }
    guides.emplace_back(id, names);
    guide_ids.push_back(id);
    g = &guides.back();
    return g;
}
