#include "support/ui/PanelKit.h"

#include <stdexcept>

#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/SystemInfo.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "protocol/SprotoTypeBase.h"
#include "protocol/meta/operate_windows.h"

namespace testsupport {

void RecordingSink::SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) {
    sent.push_back({tag, request ? request->ToString() : "", request ? request->encode() : std::vector<uint8_t>{}});
}

PanelKit::PanelKit()
    : m_clock(std::make_shared<engine::ManualClock>()), m_engine(std::make_unique<engine::Engine>(m_clock)) {
    PanelTemplates::RegisterBuiltins();
    m_uiRoot = PanelTemplates::BuildUIRoot();
    m_root = engine::GameObject::Create("GameApp");
    engine::Object::DontDestroyOnLoad(m_root);
    m_ui = m_root->AddComponent<UIManager>();
    m_net = m_root->AddComponent<NetManager>();
    m_net->SetSink(&m_sink);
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

void PanelKit::SetTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
    for (const auto& [key, value] : texts) m_texts->texts[key] = value;
    m_texts->load = Corvane::LoadStat::LoadFinish;
}

UIController* PanelKit::Open(UIPanel panel, UIObjects objs) { return UIManager::Open(panel, std::move(objs)); }

void PanelKit::Close(UIPanel panel) { UIManager::Close(panel); }

void PanelKit::Step(int32_t frames, double seconds) {
    for (int32_t i = 0; i < frames; ++i) {
        m_clock->Advance(seconds);
        m_engine->RunFrame();
    }
}

void PanelKit::StepSeconds(double seconds, double frame) {
    // Whole frames, the last one shortened so the clock lands on the sum.
    double left = seconds;
    while (left > 1e-9) {
        const double step = left < frame ? left : frame;
        Step(1, step);
        left -= step;
    }
}

engine::GameObject* PanelKit::Find(std::string_view path) const {
    if (!m_uiRoot) return nullptr;
    engine::Transform* top = m_uiRoot->transform();
    if (path == "UIRoot") return m_uiRoot;
    if (path.starts_with("UIRoot/")) {
        engine::Transform* t = top->Find(path.substr(7));
        return t ? t->gameObject() : nullptr;
    }
    for (const char* layer : {"UIpanel/", "SortedPanel/", "Guide/"}) {
        engine::Transform* t = top->Find(std::string(layer) + std::string(path));
        if (t) return t->gameObject();
    }
    return nullptr;
}

engine::GameObject* PanelKit::Require(std::string_view path) const {
    engine::GameObject* go = Find(path);
    if (!go) throw std::out_of_range("PanelKit: no UI object at " + std::string(path));
    return go;
}

engine::Vector2 PanelKit::ScreenCenter(std::string_view path) const {
    engine::GameObject* go = Require(path);
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (!rect) throw std::out_of_range("PanelKit: " + std::string(path) + " has no rectangle");
    engine::Canvas* canvas = rect->canvas();
    if (canvas) canvas->rootCanvas()->UpdatePlacement();
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
    return engine::RectTransformUtility::WorldToScreenPoint(camera, centre);
}

engine::GameObject* PanelKit::TopAt(engine::Vector2 screen) const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return nullptr;
    auto hits = events->RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

namespace {

bool IsInside(const engine::GameObject* hit, const engine::GameObject* target) {
    for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

}  // namespace

bool PanelKit::Click(std::string_view path) {
    engine::GameObject* target = Require(path);
    const engine::Vector2 at = ScreenCenter(path);
    const bool reached = target->activeInHierarchy() && IsInside(TopAt(at), target);
    ClickAt(at);
    return reached;
}

void PanelKit::ClickAt(engine::Vector2 screen) {
    engine::Touches::Down(screen);
    engine::Touches::Up(screen);
    Step();
}

bool PanelKit::Hold(std::string_view path, float seconds) {
    engine::GameObject* target = Require(path);
    const engine::Vector2 at = ScreenCenter(path);
    const bool reached = target->activeInHierarchy() && IsInside(TopAt(at), target);
    engine::Touches::Down(at);
    Step();
    StepSeconds(seconds);
    engine::Touches::Up(at);
    Step();
    return reached;
}

bool PanelKit::Drag(std::string_view path, engine::Vector2 delta, int32_t steps) {
    engine::GameObject* target = Require(path);
    const engine::Vector2 at = ScreenCenter(path);
    const bool reached = target->activeInHierarchy() && IsInside(TopAt(at), target);
    if (steps < 1) steps = 1;
    engine::Touches::Down(at);
    Step();
    for (int32_t i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        engine::Touches::Move(engine::Vector2{at.x + delta.x * f, at.y + delta.y * f});
        Step();
    }
    engine::Touches::Up(engine::Vector2{at.x + delta.x, at.y + delta.y});
    Step();
    return reached;
}

int32_t PanelKit::Type(std::string_view path, std::string_view text) {
    auto* field = Require(path)->GetComponent<engine::InputField>();
    if (!field) throw std::out_of_range("PanelKit: " + std::string(path) + " has no input field");
    field->ActivateInputField();
    const int32_t taken = field->TypeText(text);
    Step();
    return taken;
}

void PanelKit::BackKey() {
    engine::Input::PressKey(engine::KeyCode::Escape);
    Step();
}

std::string PanelKit::TextOf(std::string_view path) const {
    engine::GameObject* go = Require(path);
    if (auto* text = go->GetComponent<engine::Text>()) return text->text();
    if (auto* text = go->GetComponentInChildren<engine::Text>(true)) return text->text();
    throw std::out_of_range("PanelKit: " + std::string(path) + " shows no text");
}

bool PanelKit::IsActive(std::string_view path) const {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

int32_t PanelKit::SiblingIndex(std::string_view path) const { return Require(path)->transform()->GetSiblingIndex(); }

std::vector<UIPanel> PanelKit::Stack() const { return m_ui->opentable; }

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
