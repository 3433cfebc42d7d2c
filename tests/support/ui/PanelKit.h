#pragma once
// The panel test kit: a fresh engine on a manual clock with the UI roots ("UIRoot" and its
// layers), the panel manager, the network manager with a recording sink, the texts manager and
// the registered panel templates. A panel test registers its template, opens the panel and drives
// it through the UI ray cast, as a finger would:
//
//     PanelKit kit;
//     kit.Register(UIPanel::WinOneButton, PanelRootKind::Sorted, [](engine::UINode& root) {
//         root.Add<MyController>();
//         root.Text("Title");
//         root.Button("ButtonOK", "", "UI_OK").Size(200, 80);
//     });
//     kit.LoadPanels();
//     kit.Open(UIPanel::WinOneButton, {std::string("Saved")});  // by value, or kit.Open(Args{...})
//     EXPECT_TRUE(kit.Click("WinOneButton/ButtonOK"));
//     kit.Step();
//     EXPECT_EQ(kit.Reports().back(), (PanelKit::Report{2, 34}));
//
// The finger's paths and presses are the client's own finger's (core/ui/UIFinger.h), the one the
// play mode presses with.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/PanelTemplates.h"
#include "core/ui/UIArgs.h"
#include "core/ui/UIFinger.h"
#include "core/ui/UIHooks.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPanel.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Vector2.h"
#include "net/NetManager.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

namespace Corvane {
class UILocalize;
}

class UIController;
class UIManager;

namespace testsupport {

// Records what would go to the game server: the tag and the record's text and bytes.
class RecordingSink : public NetSendSink {
public:
    struct Sent {
        int32_t tag;
        std::string text;
        std::vector<uint8_t> bytes;
    };
    std::vector<Sent> sent;
    bool waiting = false;
    void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override;
    bool IsSendCacheEmpty() const override { return !waiting; }
};

class PanelKit : public UIFinger, public UIGuideListener, public UIMapTouchSource {
public:
    // The panel report as sent: operate 1 opened, 2 closed; w_id the panel's value.
    struct Report {
        int64_t operate;
        int64_t w_id;
        bool operator==(const Report&) const = default;
    };

    PanelKit();
    ~PanelKit() override;
    PanelKit(const PanelKit&) = delete;
    PanelKit& operator=(const PanelKit&) = delete;

    engine::Engine& engine() { return *m_engine; }
    engine::ManualClock& clock() { return *m_clock; }
    UIManager& ui() const { return *m_ui; }
    RecordingSink& sink() { return m_sink; }
    engine::GameObject* root() const { return m_root; }

    // ---- set-up --------------------------------------------------------------------------
    void Register(UIPanel panel, PanelRootKind root, PanelTemplates::Build build);
    // Places the registered panels (the "uipanel" scene's work), runs the registration pass and
    // the tutorial layer's start, then steps a frame.
    void LoadPanels();
    // Texts by key for the texts manager (marks them loaded).
    void SetTexts(const std::vector<std::pair<std::string, std::string>>& texts);
    // The campaign map's touch handler (present by default).
    void SetMapBuilt(bool built) { m_mapBuilt = built; }

    // ---- driving and reading: UIFinger's (Click, Drag, TextOf, Stack...) -------------------
    UIController* Open(UIPanel panel, UIObjects objs = {});
    // A typed open: UIManager::Open(Args{...}).
    template <OnePanelArgs A>
    UIController* Open(A args) {
        return UIManager::Open(std::move(args));
    }
    void Close(UIPanel panel);
    // The panel reports sent to the sink.
    std::vector<Report> Reports() const;
    const std::vector<UIPanel>& GuideCalls() const { return m_guideCalls; }

    // UIGuideListener, UIMapTouchSource
    void OnOpenedUI(UIPanel panel) override { m_guideCalls.push_back(panel); }
    bool HasMapTouch() const override { return m_mapBuilt; }

protected:
    void StepFrame(double seconds) override;

private:
    std::shared_ptr<engine::ManualClock> m_clock;
    std::unique_ptr<engine::Engine> m_engine;
    RecordingSink m_sink;
    engine::GameObject* m_root = nullptr;
    engine::GameObject* m_uiRoot = nullptr;
    UIManager* m_ui = nullptr;
    NetManager* m_net = nullptr;
    Corvane::UILocalize* m_texts = nullptr;
    std::vector<UIPanel> m_guideCalls;
    bool m_mapBuilt = true;
};

}  // namespace testsupport
