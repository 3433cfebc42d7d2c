#pragma once
// The campaign manager. So far: its place in the application root's creation order and the
// campaign map's touch handler, which the panel manager's pop-up queue waits for.
#include "core/ManagerComponent.h"
#include "core/ui/UIHooks.h"

class PveSystem : public ManagerComponent<PveSystem>, public UIMapTouchSource {
public:
    // Nothing until the campaign map is built at entry into the game, then set for good.
    engine::MonoBehaviour* m_map_touch = nullptr;

    bool HasMapTouch() const override { return m_map_touch != nullptr; }

protected:
    // Installs itself as the panel manager's map touch source (created after it).
    void Awake() override;
    void OnDestroy() override;
};
