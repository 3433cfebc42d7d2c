#include "tutorial/GuideRules.h"

#include <algorithm>

namespace tutorial {

bool FirstGuideFinished(const std::shared_ptr<SprotoType::player::GuideProgress>& progress) {
    if (!progress) {
        return true;
    }
    const auto& ids = progress->excuted_ids();
    return std::find(ids.begin(), ids.end(), kFirstGuideId) != ids.end();
}

}  // namespace tutorial
