/*
 * Builds a small engine with the UI root and the managers a panel needs, and drives it by hand.
 * Templates are registered first, LoadPanels then places them, and only after that can a test open
 * them. What the managers send ends in the recording sink, from which Reports picks out the window
 * reports.
 */
#include "support/ui/PanelKit.h"

#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "protocol/SprotoTypeBase.h"
#include "protocol/meta/operate_windows.h"

namespace testsupport {

// A null request is still recorded under its tag, with empty text and bytes.
void RecordingSink::SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) {
    sent.push_back({tag, request ? request->ToString() : "", request ? request->encode() : std::vector<uint8_t>{}});
}

PanelKit::PanelKit()
    : m_clock(std::make_shared<engine::ManualClock>()), m_engine(std::make_unique<engine::Engine>(m_clock)) {
    // A whole client booted earlier in the program (the screens' kit) leaves every panel of the
    // game registered; this kit places only those its test registers.
    PanelTemplates::Clear();
    PanelTemplates::RegisterBuiltins();
    m_uiRoot = PanelTemplates::BuildUIRoot();
    m_root = engine::GameObject::Create("GameApp");
    engine::Object::DontDestroyOnLoad(m_root);
    m_ui = m_root->AddComponent<UIManager>();
    m_net = m_root->AddComponent<NetManager>();
    m_net->SetSink(&m_sink);
    // What the application root installs once its managers stand.
    m_ui->SetServerSender(m_net);
    m_texts = m_root->AddComponent<Corvane::UILocalize>();
    m_ui->SetGuideListener(this);
    m_ui->SetMapTouchSource(this);
    m_engine->RunFrame();
}

PanelKit::~PanelKit() {
    if (m_ui) {
        m_ui->SetGuideListener(nullptr);
        m_ui->SetMapTouchSource(nullptr);
    }
    // The engine goes while the sink is still alive: members are destroyed in reverse order, so
    // left to itself m_sink would go first, with the network manager still pointing at it.
    m_engine.reset();
    PanelTemplates::Clear();
    engine::SystemInfo::Reset();
}

void PanelKit::Register(UIPanel panel, PanelRootKind root, PanelTemplates::Build build) {
    PanelTemplates::Register(panel, root, std::move(build));
}

void PanelKit::LoadPanels() {
    PanelTemplates::PlacePanels();
    m_ui->LoadPanel();
    m_ui->LoadGuide();
    Step();
}

// Adds to the texts already there; a repeated key takes the newer value.
void PanelKit::SetTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
    for (const auto& [key, value] : texts) m_texts->texts[key] = value;
    m_texts->load = Corvane::LoadStat::LoadFinish;
}

UIController* PanelKit::Open(UIPanel panel, UIObjects objs) { return UIManager::Open(panel, std::move(objs)); }

void PanelKit::Close(UIPanel panel) { UIManager::Close(panel); }

void PanelKit::StepFrame(double seconds) {
    // Time moves before the frame runs, so the frame already sees the new time.
    m_clock->Advance(seconds);
    m_engine->RunFrame();
}

// Decoded afresh from the sink's whole record at each call, in sending order, so clearing `sent`
// also empties the reports.
std::vector<PanelKit::Report> PanelKit::Reports() const {
    std::vector<Report> out;
    for (const auto& s : m_sink.sent) {
        if (s.tag != UIManager::kOperateWindowsTag) continue;
        SprotoType::OperateWindows::request r(s.bytes);
        out.push_back({r.operate(), r.w_id()});
    }
    return out;
}

}  // namespace testsupport
