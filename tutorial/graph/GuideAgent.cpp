/*
 * Runs a tutorial graph for the player: it fetches the graph's text, builds the graph, reads which
 * guides are finished and starts the first one still due. NewGuide fills guideList in priority
 * order, and TryToStartGuide picks from it whatever is not yet in excuted. A guide then goes
 * through StartGuide, which fills runningNode, SavePoint, which records and stores an id, and
 * EndGuide, which frees the slot and looks for the next guide. SavePoint has to come before
 * EndGuide, since it does nothing without a running guide. The remaining methods give the graph
 * access to scene objects, the dialogue box and guide events.
 */
#include "tutorial/graph/GuideAgent.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/XUtility.h"
#include "engine/Debug.h"
#include "player/Accessors.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/guide.h"
#include "tutorial/GuideDialogue.h"
#include "tutorial/GuideManager.h"

namespace XFlow {

void GuideAgent::LoadAndStartGuide() {
    if (m_load_asked) {
        engine::Debug::LogWarning("#Flow# LoadAndStartGuide runs once; this call does nothing");
        return;
    }
    if (GuideManager::Instance && GuideManager::Instance->LoadGuideAsked()) {
        // Both runners rewrite the whole progress store with their own list.
        engine::Debug::LogError("#Flow# LoadAndStartGuide refused: the guide manager has loaded its guides");
        return;
    }
    // Set after the refusal above, so a refused call may be repeated, but before the read, so a
    // missing resource manager or a failed read uses up the one attempt.
    m_load_asked = true;
    if (!ResManager::Instance) {
        engine::Debug::LogError("#Flow# no resource manager to read " + m_graph_path);
        return;
    }
    // The read may finish after this component is destroyed, so the callbacks hold a Ref and test
    // it instead of capturing this.
    engine::Ref<GuideAgent> self(this);
    const std::string address = ResManager::Instance->GetFilePath(m_graph_path);
    ResManager::Instance->LoadTextUri(
        address,
        [self](const std::string& text) {
            if (GuideAgent* agent = self.Get()) agent->StartFromText(text);
        },
        [self, address](const std::string& error) {
            if (self) engine::Debug::LogError("#Flow# " + address + " could not be read: " + error);
        },
        false);
}

bool GuideAgent::StartFromText(std::string_view text, const NodeClassRegistry& classes) {
    graph = Graph::Make(text, this, nullptr, classes);
    if (!graph) return false;
    // Progress has to be read before the first start, or finished guides would run again. Guides
    // registered while Make runs Init come before this, so NewGuide cannot yet filter them by it;
    // TryToStartGuide therefore checks excuted once more.
    LoadGuideProgress();
    TryToStartGuide();
    return true;
}

void GuideAgent::NewGuide(int32_t id, int32_t priority, std::function<void()> action) {
    if (std::find(excuted.begin(), excuted.end(), id) != excuted.end()) return;
    // Priority 0 marks a guide that never waits its turn: TryToStartGuide passes over it and its
    // action runs from here.
    guideList.push_back({id, std::move(action), priority == 0 ? kUnqueued : priority});
    // Lower numbers come first, and the stable sort keeps registration order among equals: ids 1,
    // 2, 3 with priorities 5, 2, 5 end up as 2, 1, 3.
    std::stable_sort(guideList.begin(), guideList.end(),
                     [](const GuideNode& a, const GuideNode& b) { return a.priority < b.priority; });
    // A copy: an action may register further guides.
    std::vector<GuideNode> unqueued;
    // This collects every unqueued guide in the list, not just the new one, so their actions run
    // again on each registration that gets this far and must tolerate that.
    for (const GuideNode& g : guideList)
        if (g.priority == kUnqueued) unqueued.push_back(g);
    for (const GuideNode& g : unqueued)
        if (g.action) RunGuarded(fmt::format("start action of guide {}", g.id), g.action);
}

void GuideAgent::TryToStartGuide() {
    if (m_starting) {
        // Asked from inside a start action (its guide ended at once): taken when the action returns,
        // instead of nesting one start inside the other until the stack runs out.
        m_start_again = true;
        return;
    }
    m_starting = true;
    // Lives across all rounds of the loop. If guide 7 ends inside its start action without
    // SavePoint, the next round picks 7 again; the failed insert reveals it and ends the loop,
    // which would otherwise never stop.
    std::set<int32_t> startedThisPass;
    do {
        m_start_again = false;
        for (size_t i = 0; i < guideList.size(); ++i) {
            const GuideNode& g = guideList[i];
            if (g.priority == kUnqueued || std::find(excuted.begin(), excuted.end(), g.id) != excuted.end()) continue;
            if (!startedThisPass.insert(g.id).second) {
                engine::Debug::LogError(
                    fmt::format("#Flow# guide {} ended without saving its id; it is not started again", g.id));
                m_start_again = false;
                break;
            }
            // Copied because the action may call NewGuide, which grows and sorts guideList and so
            // invalidates g.
            const std::function<void()> action = g.action;
            if (action) RunGuarded(fmt::format("start action of guide {}", g.id), action);
            break;
        }
    } while (m_start_again);
    // Reached even when an action throws, because RunGuarded catches the exception; a flag left
    // set would block every later start.
    m_starting = false;
}

bool GuideAgent::StartGuide(int32_t guideId) {
    // A second guide is turned down with false while one is running, whereas an unregistered id is
    // an error of the chain and throws.
    if (runningNode) return false;
    engine::Debug::Log("#Flow# StartGuide");
    auto it = std::find_if(guideList.begin(), guideList.end(), [&](const GuideNode& g) { return g.id == guideId; });
    if (it == guideList.end()) throw FlowError(fmt::format("no guide {} is registered", guideId));
    runningNode = *it;
    return true;
}

void GuideAgent::SavePoint(int32_t guideId) {
    if (!runningNode) {
        engine::Debug::LogError("RunningNode is null");
        return;
    }
    // The id is taken as given and not compared with the running guide's. It is stored at once, so
    // it counts as finished even if the guide never reaches EndGuide.
    excuted.push_back(guideId);
    SaveProgress();
}

void GuideAgent::EndGuide() {
    engine::Debug::Log("#Flow# EndGuide");
    // Cleared before the search for the next guide, since StartGuide refuses as long as the slot
    // is filled.
    runningNode.reset();
    TryToStartGuide();
}

void GuideAgent::LoadGuideProgress() {
    if (Setting::GuideLocal) {
        const std::string text = SaveManager::Instance ? SaveManager::Instance->m_setting.Guide : std::string();
        const std::vector<std::string_view> parts = base::Split(text, ',');
        // The first element is the guide manager's running guide, never a finished id.
        if (!text.empty() && parts.size() > 1) {
            // "0,3,8" yields 3 and 8. A part that is no number stops the reading but keeps what
            // came before, so "0,3,x,8" yields only 3.
            for (size_t i = 1; i < parts.size(); ++i) {
                int32_t id = 0;
                if (base::ParseInt32(parts[i], id) != base::IntParse::Ok) {
                    engine::Debug::LogError(
                        fmt::format("#Flow# the progress text \"{}\" holds \"{}\", not a guide id", text, parts[i]));
                    break;
                }
                excuted.push_back(id);
            }
        }
    } else {
        const PlayerModel* player = accessors::LoadedPlayer();
        if (player && player->m_guide_progress)
            for (int64_t id : player->m_guide_progress->excuted_ids()) excuted.push_back(id);
    }
    std::string ids;
    for (size_t i = 0; i < excuted.size(); ++i) ids += (i ? "," : "") + std::to_string(excuted[i]);
    engine::Debug::Log("#Flow# progress:" + ids);
}

void GuideAgent::SaveProgress() {
    if (Setting::GuideLocal) {
        if (!SaveManager::Instance) return;
        // The leading 0 fills the first place, which LoadGuideProgress skips; without it the first
        // finished id would be lost on the next load.
        std::string text = "0";
        for (int64_t id : excuted) text += "," + std::to_string(id);
        SaveManager::Instance->m_setting.Guide = text;
        SaveManager::Instance->Save();
        return;
    }
    PlayerSystem* players = PlayerSystem::Instance;
    if (!players || !players->m_player) return;
    auto& progress = players->m_player->m_guide_progress;
    if (!progress) progress = std::make_shared<SprotoType::player::GuideProgress>();
    progress->current_id(0);
    progress->excuted_ids(std::vector<int64_t>(excuted.begin(), excuted.end()));
    // Fire and forget: no reply is awaited.
    players->CSGuideUpdate();
}

void GuideAgent::DispatchGuideEvent(int32_t guideEventType, std::any args) {
    OnGuideEvent.Raise(guideEventType, std::move(args));
}

engine::GameObject* GuideAgent::FindObjectByPath(const std::string& name) {
    // Only hits are cached, so an object created after a failed search can still be found. A
    // cached object is returned for as long as it exists, even if it has since been moved or
    // renamed.
    if (auto it = m_objs.find(name); it != m_objs.end()) {
        if (engine::GameObject* cached = it->second.Get()) return cached;
        m_objs.erase(it);  // destroyed since: look again
    }
    engine::GameObject* found = XUtility::FindObjectByPath(name).object;
    if (!found) {
        engine::Debug::LogError("#Flow# cant find object by name:" + name);
        return nullptr;
    }
    m_objs.insert_or_assign(name, engine::Ref<engine::GameObject>(found));
    return found;
}

void GuideAgent::SetUIVisible(const std::string& ui, bool visible) {
    engine::GameObject* go = FindObjectByPath(ui);
    // Throws, and so ends the running chain, while Say reports a missing dialogue box by returning
    // false.
    if (!go) throw FlowError("no object " + ui + " to show or hide");
    go->SetActive(visible);
}

bool GuideAgent::Say(const std::string& who, int32_t dir, const std::string& word, std::function<void(int32_t)> done) {
    const char* path = dir != 0 ? "UIRoot/Guide/Dialogue_right" : "UIRoot/Guide/Dialogue_Left";
    engine::GameObject* go = FindObjectByPath(path);
    GuideDialogue* box = go ? go->GetComponent<GuideDialogue>() : nullptr;
    if (!box) {
        engine::Debug::LogError(std::string("#Flow# no dialogue box at ") + path);
        return false;
    }
    // The box's callback takes no argument, so done is wrapped and receives 0. When Say returns
    // false, done is never called, and a caller waiting for it has to go on by itself.
    std::function<void()> answered;
    if (done) answered = [done = std::move(done)] { done(0); };
    box->Say(who, dir, word, std::move(answered));
    return true;
}

GuideScene& GuideAgent::Scene() {
    // Built on first use and kept in m_scene. The agent owns the scene, which is why its hooks can
    // capture this directly.
    if (!m_scene) {
        GuideScene::Runner runner;
        runner.find = [this](const std::string& path) { return FindObjectByPath(path); };
        runner.start = [this](engine::Routine routine) { StartCoroutine(std::move(routine)); };
        // The graph runner has no wait to hold while the fade lasts.
        runner.logFadeIn = true;
        m_scene = std::make_unique<GuideScene>(*this, std::move(runner));
    }
    return *m_scene;
}

}  // namespace XFlow
