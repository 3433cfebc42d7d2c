#pragma once
// The fog of the campaign map (on the map root): per chapter from 2 on, whether its fog has been
// lifted and where the one fog object ("Foggy") stands once it is; the fog glides to the next
// chapter's place when that chapter unlocks.
#include <cstdint>
#include <optional>

#include "base/OrderedMap.h"
#include "core/ui/PanelLinks.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Vector3.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"

class PveMapCloud : public engine::MonoBehaviour, public PveMapCloudView {
public:
    PveMapCloud() = default;
    PveMapCloud(const PveMapCloud&) = default;

    struct CloudInfo {
        int32_t BigLevel = 0;
        int32_t NeedStar = 0;
        bool Unlocked = false;
        engine::Vector3 UnlockPositon;
    };

    engine::Ref<engine::GameObject> cloudTr;
    base::OrderedMap<int32_t, CloudInfo> CloudsDict;

    // The chapter is at most PveOpenChapter and the last reached level's chapter is at least it.
    bool CheckUnlocked(int32_t bigLevel) const;

    // PveMapCloudView
    void Load(engine::GameObject& root) override;
    std::optional<int32_t> GetCanUnlockCloud() const override;
    void UnlockBigLevel(int32_t bigLevel) override;
    void MoveCloud(int32_t bigLevel, float duration) override;
    bool IsUnlocked(int32_t bigLevel) const override { return bigLevel < 2 || IsUnlockedByChapterId(bigLevel); }
    bool IsUnlockedByChapterId(int32_t bigLevel) const override;

private:
    OffersView<&PveSystem::m_cloud_view> m_offersCloud{this};
};
