#pragma once
// The tutorial manager. So far: its place in the application root's creation order and the
// panel manager's report of every panel opened, which the guides' triggers will read.
#include <cstdint>

#include "core/ManagerComponent.h"
#include "core/ui/UIHooks.h"

class GuideManager : public ManagerComponent<GuideManager>, public UIGuideListener {
public:
    // No guides are loaded yet: nothing is prepared.
    void OnOpenedUI(UIPanel panel) override;
    // Called once at entry into the game. No guide content is built yet: nothing is loaded; the
    // calls are counted.
    void LoadGuide() { ++m_load_guide_calls; }
    int32_t m_load_guide_calls = 0;

protected:
    // Installs itself as the panel manager's guide listener (created after it).
    void Awake() override;
    void OnDestroy() override;
};
