#pragma once
// The guide manager among the managers it calls, on the panel test kit (panel manager, network
// manager with a recording sink, texts): saves in a fresh folder, a small configuration built in
// code (the campaign rows the unlockings and skips ask about, item 1000), a player model, the campaign,
// battle, sign-in and analytics managers, and a few test panels with buttons to press:
//
//   Main      ButtonA, ButtonB, ButtonC, ButtonShop, Real, Lock, Hint
//   HeroList  ButtonBack
//   Pve       (empty)
//   Event     takes the tab toggle it is opened with
//
// A test builds its content with the content's own calls and hands it to LoadGuideConfig.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "commerce/SignSystem.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/guide.h"
#include "services/DataAnalytics.h"
#include "support/ClientParts.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"
#include "tests/config/ConfigFixture.h"
#include "tutorial/GuideManager.h"
#include "tutorial/model/GuideConfig.h"

namespace guidetest {

// Campaign levels with a row at difficulty 1 (check point id = level * 100 + 1).
inline constexpr int32_t kLevels[] = {101, 102, 105, 306};
inline int32_t CheckPointOf(int32_t level) { return level * 100 + 1; }

class TestPanel : public UIController {};

// The event panel: it keeps the tab toggle it is opened with.
class TestEventPanel : public UIController {
public:
    engine::Toggle* tab = nullptr;
    bool TakeArgs(const UIObjects& objs, std::string& why) override {
        tab = nullptr;
        if (objs.size() == 1 && objs[0].type() == typeid(engine::Toggle*)) {
            tab = std::any_cast<engine::Toggle*>(objs[0]);
            return true;
        }
        why = "it takes its tab toggle";
        return false;
    }
};

// The event panel's tabs as the guide manager asks for them.
struct EventTabs : GuideEventPanelView {
    engine::Toggle* sign = nullptr;
    engine::Toggle* lastNotice = nullptr;
    engine::Toggle* SignTab() override { return sign; }
    engine::Toggle* LastNoticeTab() override { return lastNotice; }
};

class GuideFixture : public ::testing::Test {
protected:
    GuideFixture() {
        base::SetLogEcho(std::getenv("GUIDE_LOG") != nullptr);
        Setting::ResetDefaults();
        engine::Paths::SetPersistentDataPath(saves.Path());
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            for (int32_t level : kLevels) {
                auto& row = t.CheckPoint.emplace_back();
                row.id = CheckPointOf(level);
                row.Level = level;
                row.Difficult = 1;
            }
            // The experience book of the guided press.
            t.Item.emplace_back().id = 1000;
        });
        m_logToken = engine::Debug::AddLogHandler([this](std::string_view message, std::string_view, engine::LogType) {
            std::lock_guard lock(m_logMutex);
            m_log.emplace_back(message);
        });
        RegisterPanels();
        kit.LoadPanels();
        MakeTips();
        engine::GameObject* root = kit.root();
        testsupport::MakeManagers<SaveManager, GuideManager, DataAnalytics, PveSystem, BattleSystem, SignSystem>(*root);
        save = SaveManager::Instance;
        save->LoadSetting();
        analytics = DataAnalytics::Instance;
        players = PlayerSystem::Instance;
        players->m_player = std::make_unique<PlayerModel>();
        pve = PveSystem::Instance;
        battles = BattleSystem::Instance;
        sign = SignSystem::Instance;
        guide = GuideManager::Instance;
        // As the application root installs it once its managers stand.
        kit.ui().SetGuideListener(guide);
        kit.Step();
    }
    ~GuideFixture() override {
        engine::Debug::RemoveLogHandler(m_logToken);
        engine::Time::SetTimeScale(1);
        ResManager::Config = nullptr;
        Setting::ResetDefaults();
        engine::Paths::SetPersistentDataPath("");
        base::SetLogEcho(true);
    }

    static void RegisterPanels() {
        using testsupport::PanelKit;
        PanelTemplates::Register(UIPanel::Main, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<TestPanel>();
            root.Button("ButtonA").Size(100, 60).Pos(-300, 200);
            root.Button("ButtonB").Size(100, 60).Pos(-150, 200);
            root.Button("ButtonC").Size(100, 60).Pos(0, 200);
            root.Button("ButtonShop").Size(100, 60).Pos(150, 200);
            root.Button("Real").Size(100, 60).Pos(-300, 0);
            root.Button("Lock").Size(100, 60).Pos(-150, 0);
            root.Image("Hint").Size(20, 20).Pos(300, 0);
        });
        PanelTemplates::Register(UIPanel::HeroList, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<TestPanel>();
            root.Button("ButtonBack").Size(100, 60).Pos(0, -200);
        });
        PanelTemplates::Register(UIPanel::Pve, PanelRootKind::AutoSorted,
                                 [](engine::UINode& root) { root.Add<TestPanel>(); });
        PanelTemplates::Register(UIPanel::Event, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<TestEventPanel>();
            root.Toggle("ToggleSign");
            root.Toggle("ToggleNotice");
        });
    }
    void MakeTips() { tipsController = testsupport::MakeTipsBar(kit); }

    // ---- what the guides did -----------------------------------------------------------------
    // The event points sent (UpdateNewbieGuide), in order.
    std::vector<std::string> EventPoints() const {
        std::vector<std::string> out;
        for (const auto& s : kit.sink().sent)
            if (s.tag == SprotoType::UpdateNewbieGuide::Tag)
                out.push_back(SprotoType::UpdateNewbieGuide::request(std::span<const uint8_t>(s.bytes)).type());
        return out;
    }
    // The progress records sent (GuideUpdate), in order.
    std::vector<SprotoType::player::GuideProgress> ProgressSent() const {
        std::vector<SprotoType::player::GuideProgress> out;
        for (const auto& s : kit.sink().sent) {
            if (s.tag != SprotoType::GuideUpdate::Tag) continue;
            SprotoType::GuideUpdate::request r(std::span<const uint8_t>(s.bytes));
            out.push_back(r.guide_progress() ? *r.guide_progress() : SprotoType::player::GuideProgress());
        }
        return out;
    }
    size_t LogCount(std::string_view line) const {
        std::lock_guard lock(m_logMutex);
        return static_cast<size_t>(std::count(m_log.begin(), m_log.end(), line));
    }
    bool LogHas(std::string_view part) const {
        std::lock_guard lock(m_logMutex);
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    size_t AnalyticsCount(std::string_view event) const {
        return static_cast<size_t>(std::count(analytics->events.begin(), analytics->events.end(), event));
    }
    void PassLevel(int32_t level) {
        pve->PveStars[CheckPointOf(level)] = 1;
        players->m_player->m_check_points[level] = CheckPointModel(level, 1, 0);
    }
    // A new guide manager in place of the last, as a client start makes it, for a player without
    // progress: the panels' declared ties move to it, and `onFreshGuide` gives it a test's views.
    GuideManager* FreshGuide() {
        if (guide) engine::Object::DestroyImmediate(guide);
        players->m_player->m_guide_progress = nullptr;
        guide = kit.root()->AddComponent<GuideManager>();
        kit.ui().SetGuideListener(guide);
        PanelLinks::Renew();
        if (onFreshGuide) onFreshGuide(*guide);
        return guide;
    }
    std::function<void(GuideManager&)> onFreshGuide;
    engine::Button* ButtonAt(std::string_view path) const { return kit.Find(path)->GetComponent<engine::Button>(); }

    testsupport::TempFolder saves;
    mutable testsupport::PanelKit kit;
    TipsController* tipsController = nullptr;
    SaveManager* save = nullptr;
    DataAnalytics* analytics = nullptr;
    PlayerSystem* players = nullptr;
    PveSystem* pve = nullptr;
    BattleSystem* battles = nullptr;
    SignSystem* sign = nullptr;
    GuideManager* guide = nullptr;

private:
    mutable std::mutex m_logMutex;
    std::vector<std::string> m_log;
    int64_t m_logToken = 0;
};

// Guide-building shorthands over the content's own calls.
inline GuideModel* Guide(GuideConfig& config, int32_t id,
                         std::initializer_list<std::pair<GuideTrigger, GuideValue>> triggers) {
    GuideModel* g = config.NewGuide(id);
    for (const auto& [kind, value] : triggers) g->SetTrigger(kind, {value});
    return g;
}
inline void Point(GuideModel* g, std::string name) {
    g->AddEvent(GuideEventType::AddGuideEventPoint, {std::move(name)});
}

}  // namespace guidetest
