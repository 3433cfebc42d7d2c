// Loading the content at the entry into the game, the progress in its two stores, and the
// start-up check that resumes an interrupted guide and fires the triggers that already hold.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/IntParse.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/SignSystem.h"
#include "core/LoadingStage.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/ui/PanelWake.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/Waits.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "pvp/NoticeSystem.h"
#include "services/DataAnalytics.h"
#include "tutorial/GuideManager.h"
#include "tutorial/GuideRules.h"
#include "tutorial/model/GuideFile.h"

GuideConfig GuideManager::BuiltInGuides() {
    GuideConfig config;
    config.Load();
    return config;
}

void GuideManager::LoadGuide() {
    engine::Debug::Log("LoadGuide");
    if (Setting::CloseGuide) return;
    if (m_load_started) {
        // The progress and the listeners are this manager's already: a second content would
        // start its guides again.
        engine::Debug::LogWarning("LoadGuide: the guides are loaded already; nothing changes");
        return;
    }
    m_load_started = true;
    // Closing a panel that was never registered only logs an error; there is nothing to close.
    if (UIManager::Instance && UIManager::Instance->IsRegistered(UIPanel::Event)) UIManager::Close(UIPanel::Event);
    if (Setting::LoadByCode) {
        LoadGuideConfig(BuiltInGuides());
        return;
    }
    if (!ResManager::Instance) {
        engine::Debug::LogWarning("LoadGuide: no resource manager to read " + m_data_path +
                                  "; the built-in guides are used");
        LoadGuideConfig(BuiltInGuides());
        return;
    }
    engine::Ref<GuideManager> self(this);
    const std::string address = ResManager::Instance->GetFilePath(m_data_path);
    ResManager::Instance->LoadTextUri(
        address,
        [self](const std::string& text) {
            if (GuideManager* manager = self.Get()) manager->ReadContentText(text);
        },
        [self, address](const std::string& error) {
            // Without content a new player would stay on the empty screen the entry left for the
            // first guide.
            GuideManager* manager = self.Get();
            if (!manager) return;
            engine::Debug::LogWarning("LoadGuide: " + address + " could not be read (" + error +
                                      "); the built-in guides are used");
            manager->LoadGuideConfig(BuiltInGuides());
        },
        false);
}

void GuideManager::ReadContentText(const std::string& text) {
    if (base::TrimBlanks(text).empty()) {
        LoadGuideConfig(BuiltInGuides());
        return;
    }
    base::Result<GuideConfig> read = tutorial::ReadGuideFile(text);
    if (!read) {
        engine::Debug::LogWarning("LoadGuide: " + m_data_path + " is refused (" + read.Error() +
                                  "); the built-in guides are used");
        LoadGuideConfig(BuiltInGuides());
        return;
    }
    LoadGuideConfig(std::move(read).Value());
}

void GuideManager::LoadGuideConfig(GuideConfig config) {
    m_loaded = true;
    m_load_started = true;
    LoadUnloking(config.unlockings);
    LoadGuideData(config);
    m_tipings = config.tipings;
    OnGuideFinish();
    // The check runs at once up to its first pause, and a guide it starts up to its first wait,
    // so excute_id tells below whether a guide took the screen.
    StartGuide();
    OpenEventTab();
}

void GuideManager::OpenEventTab() {
    if (excute_id != 0 || !SignSystem::Instance) return;
    // The panel tells this manager its tabs when it is enabled; at the entry it may never have
    // been shown, or shown only to the managers a restart replaced.
    if (!m_eventPanel) WakePanel(UIPanel::Event);
    if (!m_eventPanel) return;
    if (!SignSystem::Instance->SignSymbol) {
        if (engine::Toggle* sign = m_eventPanel->SignTab()) UIManager::Open(EventArgs{.tab = sign});
        return;
    }
    if (engine::Toggle* notice = m_eventPanel->LastNoticeTab()) {
        UIManager::Open(EventArgs{.tab = notice});
        return;
    }
    // The notices asked for at the player's load may still be on their way: the first reply that
    // enters them opens their last tab, if by then no guide runs and the panel is not shown.
    NoticeSystem* notices = NoticeSystem::Instance;
    if (!notices) return;
    auto token = std::make_shared<base::EventToken>(0);
    engine::Ref<GuideManager> self(this);
    engine::Ref<NoticeSystem> source(notices);
    *token = notices->on_notices_entered.Add(
        [self, source, token] {
            if (NoticeSystem* raised = source.Get()) raised->on_notices_entered.Remove(*token);
            GuideManager* manager = self.Get();
            if (!manager || manager->excute_id != 0 || !manager->m_eventPanel || UIManager::IsOpened(UIPanel::Event))
                return;
            if (!SignSystem::Instance || !SignSystem::Instance->SignSymbol) return;
            if (engine::Toggle* notice = manager->m_eventPanel->LastNoticeTab())
                UIManager::Open(EventArgs{.tab = notice});
        },
        Life());
}

void GuideManager::LoadGuideData(const GuideConfig& config) {
    engine::Debug::Log("OnStartGuide");
    for (const GuideModel& guide : config.guides) {
        if (!m_guides.emplace(guide.id, guide).second)
            engine::Debug::LogWarning("guide " + std::to_string(guide.id) +
                                      " comes twice in the content; the first is kept");
    }
    if (config.names) m_names = *config.names;
    if (Setting::GuideLocal) {
        const std::string text = SaveManager::Instance ? SaveManager::Instance->m_setting.Guide : std::string();
        std::vector<std::string> refused;
        tutorial::GuideProgressState progress = tutorial::ReadLocalProgress(text, &refused);
        for (const std::string& piece : refused)
            engine::Debug::LogWarning("guide progress: \"" + piece + "\" is no guide id; left out");
        if (text.empty()) return;
        excute_id = progress.excute_id;
        excuted.insert(excuted.end(), progress.excuted.begin(), progress.excuted.end());
        return;
    }
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player || !player->m_guide_progress) return;
    // The record's ids are 64-bit and guide ids 32-bit: a running id past 32 bits names no guide
    // (cut, it could name another), so none runs; executed ids are kept whole.
    const int64_t running = player->m_guide_progress->current_id();
    excute_id = running >= INT32_MIN && running <= INT32_MAX ? static_cast<int32_t>(running) : 0;
    if (excute_id != running)
        engine::Debug::LogWarning("guide progress: the running guide " + std::to_string(running) +
                                  " is no guide id; none runs");
    for (int64_t id : player->m_guide_progress->excuted_ids()) excuted.push_back(id);
}

void GuideManager::Save() {
    if (Setting::GuideLocal) {
        if (!SaveManager::Instance) return;
        SaveManager::Instance->m_setting.Guide = tutorial::WriteLocalProgress({excute_id, excuted});
        SaveManager::Instance->Save();
        return;
    }
    PlayerSystem* players = PlayerSystem::Instance;
    if (!players || !players->m_player) return;
    auto& progress = players->m_player->m_guide_progress;
    if (!progress) progress = std::make_shared<SprotoType::player::GuideProgress>();
    progress->current_id(excute_id);
    progress->excuted_ids(std::vector<int64_t>(excuted.begin(), excuted.end()));
    players->CSGuideUpdate();
}

void GuideManager::StartGuide() {
    engine::Debug::Log("StartGuide");
    StartCoroutine(CheckGuide());
}

engine::Routine GuideManager::CheckGuide() {
    engine::Debug::Log("CheckGuide");
    if (excute_id != 0) {
        if (Executed(excute_id)) {
            excute_id = 0;
            Save();
        }
        if (auto it = m_guides.find(excute_id); it != m_guides.end()) {
            co_await StartOneGuide(it->second);
        } else {
            excute_id = 0;
            Save();
        }
    }
    if (DataAnalytics::Instance) {
        DataAnalytics::Instance->LoadingPass(static_cast<int32_t>(LoadingStage::EnterGame), 7);
        DataAnalytics::Instance->NewAccoutStatistic(LoadingStage::EnterGame, "7");
    }
    for (const auto& [id, guide] : m_guides) {
        if (Executed(id)) continue;
        const bool single = guide.triggers.size() == 1;
        for (size_t i = 0; i < guide.triggers.size() && i < guide.triggers_p.size(); ++i) {
            const std::string& parameter = guide.triggers_p[i];
            switch (static_cast<GuideTrigger>(guide.triggers[i])) {
                case GuideTrigger::FirstGame: PreOneGuide(guide); break;
                case GuideTrigger::FinishGuide: {
                    const std::optional<int32_t> after = tutorial::TriggerNumber(parameter);
                    if (!single || !after || !Executed(*after)) break;
                    if (auto ended = m_guides.find(*after); ended != m_guides.end()) OnFinishGuide(ended->second);
                    break;
                }
                case GuideTrigger::ButtonClick: RegisterButton(parameter); break;
                case GuideTrigger::OpenedUI: {
                    const std::optional<int32_t> panel = tutorial::TriggerNumber(parameter);
                    if (single && panel && UIManager::IsOpened(static_cast<UIPanel>(*panel))) PreOneGuide(guide);
                    break;
                }
                default: break;
            }
        }
    }
    if (DataAnalytics::Instance) {
        DataAnalytics::Instance->LoadingPass(static_cast<int32_t>(LoadingStage::EnterGame), 8);
        DataAnalytics::Instance->NewAccoutStatistic(LoadingStage::EnterGame, "8");
    }
    while (!FinishAllGuide()) co_await engine::WaitForSeconds(0.5f);
}
