#pragma once
// Sharing through the phone's own share function: an invitation text, or a battle replay as a
// record id in a localised text, each handed to the application's share utility on the phone's
// UI thread. A record id that reached this phone from another player waits until the client has
// entered the game, then opens the settings panel's record window holding it.
#include <cstdint>
#include <string>

#include "core/ManagerComponent.h"
#include "core/ui/PanelViews.h"
#include "engine/Routine.h"

// What the settings panel offers the share manager: its record window, opened with an id. The
// panel offers itself while it lives (ShareManager::m_recordView).
class RecordWindowView {
public:
    virtual ~RecordWindowView() = default;
    virtual void OpenRecord(const std::string& rid) = 0;
};

class ShareManager : public ManagerComponent<ShareManager> {
public:
    static ShareManager* Ins() { return Instance; }
    // How often a waiting record id tests whether the client is ready.
    static constexpr float kReadyPoll = 0.3f;
    // The guide that must be done before a received record opens.
    static constexpr int32_t kRecordGuide = 9;

    void ShareText(const std::string& text);
    void ShareRecord(const std::string& rid, int32_t battleType);
    void OnReceiveRid(const std::string& rid);

    // The settings panel's record window; empty while there is no such panel.
    PanelView<RecordWindowView> m_recordView;

private:
    engine::Routine ShowRecPanel(std::string rid);
    static void Post(const std::string& message);
};
