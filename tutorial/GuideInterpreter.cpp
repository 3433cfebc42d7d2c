// The step interpreter: one guide from its first step to its last, the skip check at its start,
// the wait on `waiting`, its end, and the kinds that steer the flow (save points, pauses, event
// points, the loop block and the button branches).
#include <algorithm>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "base/ValueConvert.h"
#include "battle/session/BattleSystem.h"
#include "config/Config.h"
#include "core/Debuger.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "engine/ui/Selectable.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "protocol/meta/guide.h"
#include "services/DataAnalytics.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/GuideManager.h"

namespace {

// Seconds between two looks at a condition, used both for the release of `waiting` and for a
// control that is not shown yet. A release can therefore be noticed up to this much late.
constexpr float kReleasePoll = 0.1f;
// A click wait may name a control that its window is still making (the level window draws its
// line-up once its map has loaded): the step waits for it that long, in real time, before it is
// passed over or bound to a control that is still hidden.
constexpr float kControlWait = 5.0f;

bool IsClickWait(GuideEventType kind) {
    // The kinds for which StartOneGuide looks up the whole parameter as one key and waits until
    // that control is shown.
    return kind == GuideEventType::Click || kind == GuideEventType::ClickOnly || kind == GuideEventType::Press;
}

// The values of a skip condition or a loop, as numbers; nothing when one is not a number.
std::optional<std::vector<int32_t>> Numbers(const std::vector<std::string_view>& pieces, size_t from, size_t count) {
    // Pieces beyond the wanted range are ignored, but one missing or unreadable piece voids the
    // whole result. From "7|301|3", from 1 and count 2 give {301, 3}.
    if (pieces.size() < from + count) return std::nullopt;
    std::vector<int32_t> out;
    for (size_t i = from; i < from + count; ++i) {
        int32_t v = 0;
        if (base::ParseInt32(pieces[i], v) != base::IntParse::Ok) return std::nullopt;
        out.push_back(v);
    }
    return out;
}

bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

bool Holds(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The guide is taken by value because the routine outlives the call: its frame owns the steps, so
// the reference to the current step stays good across every wait.
engine::Routine GuideManager::StartOneGuide(GuideModel guide) {
    engine::Debug::Log("开始引导:" + std::to_string(guide.id));
    excute_id = guide.id;
    step = 0;
    const bool hasSavePoint = std::any_of(guide.steps.begin(), guide.steps.end(), [](const GuideEvent& e) {
        return e.t == static_cast<int32_t>(GuideEventType::SavePoint);
    });
    // A guide without a save point is recorded before its first step, so stopping it midway leaves
    // it recorded. One with a save point is recorded only when it reaches that step, or when it is
    // skipped.
    if (!hasSavePoint) excuted.push_back(guide.id);
    Save();
    if (guide.skip >= 1 && SkipHolds(guide)) {
        engine::Debug::Log("引导" + std::to_string(guide.id) + "检测被跳过");
        excuted.push_back(guide.id);
        // No step of a skipped guide runs, but each one is still reported to the analytics.
        for (; step >= 0 && static_cast<size_t>(step) < guide.steps.size(); ++step)
            if (DataAnalytics::Instance)
                DataAnalytics::Instance->GuideExcute(guide.id, guide.steps[static_cast<size_t>(step)].s);
    } else {
        // A kind may move `step`; one that leaves it outside the guide ends it.
        while (step >= 0 && static_cast<size_t>(step) < guide.steps.size()) {
            const GuideEvent& e = guide.steps[static_cast<size_t>(step)];
            Debuger::Log(std::to_string(guide.id) + " >> " + e.ToString() + "      ? " +
                         base::Format("{0}", engine::Time::realtimeSinceStartup()));
            if (DataAnalytics::Instance) DataAnalytics::Instance->GuideExcute(guide.id, e.s);
            const auto kind = static_cast<GuideEventType>(e.t);
            // Stays 0 for a step that is passed over, so recording a block takes no time. With a
            // loop from step 4 to step 9, step 4 starts the recording, 5 to 8 are passed over, and
            // 9 runs because it has to end the recording.
            float pause = 0;
            if ((while_status == LogicStatus::RecordStep && kind != GuideEventType::EndWhile) ||
                (button_if_status == LogicStatus::RecordStep && kind != GuideEventType::StartButtonElseIf &&
                 kind != GuideEventType::EndButtonIf)) {
                // Inside a block being recorded: passed over.
            } else if (button_if_status == LogicStatus::Whiling && step == button_if_end_step) {
                // The chosen branch has ended: on after the block's end.
                button_if_status = LogicStatus::Break;
                // The last entry is the step that ends the block, and the increment below leads
                // past it. With {3, 6, 9} and the first branch chosen, steps 4 and 5 run, step 6
                // is caught here, and the guide goes on at 10. The check comes before RunStep, so
                // the "else" step does not add itself to the list again.
                step = button_if_start_step.back();
            } else {
                // The key is looked up afresh at each poll, because the control may not exist yet.
                // After about fifty polls the step runs whether or not it is shown. Real time
                // keeps this going while the game's time stands still.
                if (IsClickWait(kind))
                    for (float waited = 0; !Shown(GetObjByKey(e.p)) && waited < kControlWait; waited += kReleasePoll)
                        co_await engine::WaitForSecondsRealtime(kReleasePoll);
                pause = RunStep(e);
            }
            // The pause a step returns comes before the wait on `waiting`; a step may use either.
            if (pause > 0) co_await engine::WaitForSeconds(pause);
            while (waiting) co_await engine::WaitForSeconds(kReleasePoll);
            // The increment comes after the wait, so whoever sets `step` during it names the step
            // before the one to run: setting 4 continues at 5. All the jumps below count on this.
            ++step;
        }
    }
    // The loop is closed along with the guide, so a panel notice or a level change that comes
    // later cannot move the steps of the next guide. OnFinishGuide runs last, when no guide is
    // marked as running and the state is saved.
    excute_id = 0;
    m_pass_pve_open = false;
    m_passPveChange.Reset();
    Save();
    engine::Debug::Log("结束引导:" + std::to_string(guide.id));
    OnFinishGuide(guide);
}

// The value returned is the pause in game seconds that StartOneGuide makes after the step.
float GuideManager::RunStep(const GuideEvent& e) {
    const auto& kinds = StepKinds();
    // The kind is an index into the table, so it is checked against both ends. A number outside
    // the table and an empty entry are treated alike: logged and passed over, and the guide goes
    // on.
    const StepKind kind =
        e.t >= 0 && static_cast<size_t>(e.t) < kinds.size() ? kinds[static_cast<size_t>(e.t)] : nullptr;
    if (!kind) {
        engine::Debug::LogWarning("guide " + std::to_string(excute_id) +
                                  ": step kind not run here yet, passed over: " + e.ToString());
        return 0;
    }
    return (this->*kind)(e);
}

bool GuideManager::SkipHolds(const GuideModel& guide) {
    const std::vector<std::string_view> values = base::Split(guide.skip_p, split_char);
    const auto kind = static_cast<GuideSkip>(guide.skip);
    // Only EditTeam gets by with one number. Too few values, or one that does not read, means the
    // guide is not skipped.
    const size_t count = kind == GuideSkip::EditTeam ? 1 : 2;
    const std::optional<std::vector<int32_t>> v = Numbers(values, 0, count);
    if (!v) {
        engine::Debug::LogWarning("guide " + std::to_string(guide.id) + ": skip values \"" + guide.skip_p +
                                  "\" do not read; not skipped");
        return false;
    }
    const int32_t a = (*v)[0];
    const int32_t b = count > 1 ? (*v)[1] : 0;
    switch (kind) {
        case GuideSkip::PassPve: return PveSystem::Instance && PveSystem::Instance->IsPassPve(a, b);
        case GuideSkip::TechLevel: {
            const TechModel* tech = TechSystem::Instance ? TechSystem::Instance->GetTechByType(a) : nullptr;
            // Reaching the wanted level is enough: with b = 3, a tech at level 3 already skips the
            // guide. HeroLevel compares in the same way.
            return tech && tech->m_tech_level >= b;
        }
        case GuideSkip::HeroFeature: {
            const auto hero = HeroSystem::Instance ? HeroSystem::Instance->GetHero(a) : nullptr;
            return hero && hero->m_features.count(b) != 0;
        }
        case GuideSkip::HeroLevel: {
            const auto hero = HeroSystem::Instance ? HeroSystem::Instance->GetHero(a) : nullptr;
            return hero && hero->m_level >= b;
        }
        case GuideSkip::HeroFeatureSlotNotEmpty: {
            // As the condition is written: the slot reads empty (which the hero model never answers).
            const auto hero = HeroSystem::Instance ? HeroSystem::Instance->GetHero(a) : nullptr;
            return hero && hero->IsFeatureSlotEmpty(b);
        }
        case GuideSkip::EditTeam: {
            const auto set = CardSetSystem::Instance ? CardSetSystem::Instance->GetDefaultCardSet() : nullptr;
            // Unlike the other conditions, a missing card set counts as a reason to skip.
            // Otherwise the guide is skipped when the set already holds tower `a`.
            if (!set || Holds(set->m_towers, a)) return true;
            if (PveSystem::Instance && PveSystem::Instance->Star() >= 5) return true;
            // The first hero of the set supplies the number of card slots.
            const table::HeroDefine* leader = ResManager::Config && !set->m_heros.empty()
                                                  ? ResManager::Config->GetHeroByid(set->m_heros.front())
                                                  : nullptr;
            // Without a leader's row there is no slot count to stay below.
            return !leader || static_cast<int64_t>(set->m_towers.size()) >= leader->CardSlot;
        }
        default: return false;
    }
}

// ---- the flow kinds --------------------------------------------------------------------------

float GuideManager::StepSavePoint(const GuideEvent&) {
    // The guide is recorded while it is still running. The steps after the save point go on as
    // usual, but a stop among them no longer leaves the guide unrecorded.
    excuted.push_back(excute_id);
    Save();
    if (DataAnalytics::Instance) DataAnalytics::Instance->GuidePass(excute_id);
    return 0;
}

float GuideManager::StepFree(const GuideEvent& e) {
    const base::Result<float> read = base::ConvertValue<float>(e.p);
    const float seconds = read ? *read : 0;
    // Refuses text that is no number, negative values and NaN; "1.5" pauses for one and a half
    // seconds, and "0" goes straight on.
    if (!read || !(seconds >= 0)) {
        engine::Debug::LogWarning("guide " + std::to_string(excute_id) + ": " + e.ToString() +
                                  " is no pause; none made");
        return 0;
    }
    return seconds;
}

float GuideManager::StepAddGuideEventPoint(const GuideEvent& e) {
    SprotoType::UpdateNewbieGuide::request request;
    request.type(e.p);
    // The request is sent and the guide goes on without waiting for an answer.
    if (NetManager::Instance) NetManager::Instance->Send(request);
    return 0;
}

int32_t GuideManager::StarOfLevel(int32_t level) const {
    const PlayerModel* player = accessors::LoadedPlayer();
    // -1 lies below every real star count, so a level without a record does not even meet a demand
    // for 0 stars, while one recorded with 0 stars does.
    if (!player) return -1;
    auto it = player->m_check_points.find(level);
    return it == player->m_check_points.end() ? -1 : it->second.m_star;
}

float GuideManager::StepStartWhile(const GuideEvent& e) {
    // There is one start and one end for the whole manager, so a loop inside another would
    // overwrite the outer one's marks.
    while_start_step = step;
    // From here the interpreter passes over the block's steps until EndWhile, unless OnWhileInvoke
    // switches to running them first.
    while_status = LogicStatus::RecordStep;
    m_pass_pve_met = false;
    const std::vector<std::string_view> values = base::Split(e.p, '|');
    int32_t loop = -1;
    base::ParseInt32(values.front(), loop);
    if (loop == static_cast<int32_t>(GuideWhileStarType::HeroSkill) ||
        loop == static_cast<int32_t>(GuideWhileStarType::ForbidBuild)) {
        ArmBattleLoop(e, loop);
        return 0;
    }
    if (loop != static_cast<int32_t>(GuideWhileStarType::PassPveByStar)) {
        engine::Debug::LogWarning("guide " + std::to_string(excute_id) + ": " + e.ToString() + " is no loop kind");
        return 0;
    }
    // The values after the loop kind are the level and the stars it must reach.
    const std::optional<std::vector<int32_t>> v = Numbers(values, 1, 2);
    if (!v) {
        engine::Debug::LogWarning("guide " + std::to_string(excute_id) + ": " + e.ToString() +
                                  " has no level and stars");
        return 0;
    }
    m_pass_pve_level = (*v)[0];
    m_pass_pve_star = (*v)[1];
    if (StarOfLevel(m_pass_pve_level) >= m_pass_pve_star) {
        // Already there: nothing would end the loop, so its end goes on at once.
        m_pass_pve_met = true;
        return 0;
    }
    // Each armed loop gets a number of its own. If loop 1 has ended and loop 2 is open, a panel
    // notice left over from loop 1 finds 1 against 2 and does nothing.
    const int32_t loopNumber = ++m_pass_pve_loop;
    m_pass_pve_open = true;
    if (PveSystem::Instance)
        m_passPveChange = PveSystem::Instance->on_pve_changed.Subscribe([this](int32_t level) { OnPveChange(level); });
    UIController* pve = UIManager::Instance && UIManager::Instance->IsRegistered(UIPanel::Pve)
                            ? UIManager::Instance->GetUI(UIPanel::Pve)
                            : nullptr;
    // A panel that is already open will not announce its opening, so the block starts now: the
    // status leaves RecordStep and the very next step is run, not recorded.
    if (pve && pve->gameObject()->activeInHierarchy()) {
        OnWhileInvoke();
    } else if (pve) {
        // The panel's notice fires whenever it next opens; a loop ended before that (or a later
        // loop) must not be run again by it.
        engine::Ref<GuideManager> self(this);
        pve->OnOpened += [self, loopNumber] {
            GuideManager* manager = self.Get();
            if (manager && manager->m_pass_pve_open && manager->m_pass_pve_loop == loopNumber) manager->OnWhileInvoke();
        };
    }
    return 0;
}

void GuideManager::ArmBattleLoop(const GuideEvent& e, int32_t loop) {
    BattleGuide* guide = BattleGuide::Of(BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr);
    if (!guide) {
        // Without a battle the block waits at its end for OnWhileInvoke / OnEndWhileInvoke.
        LogStep(e, "no battle with guide hooks; the loop waits for its invokes");
        return;
    }
    if (loop == static_cast<int32_t>(GuideWhileStarType::HeroSkill)) {
        guide->TechSkill1();
        return;
    }
    // Everything after the first bar is handed over as the list of cells, further bars included.
    const size_t bar = e.p.find('|');
    std::optional<std::vector<FixVector2>> cells = Cells(bar == std::string::npos ? "" : e.p.substr(bar + 1));
    if (!cells) {
        LogStep(e, "the cells do not read; the loop is passed over");
        // With the condition marked as met, StepEndWhile does not wait. The block's steps are
        // still only recorded, so none of them runs.
        m_pass_pve_met = true;
        return;
    }
    engine::Ref<GuideManager> self(this);
    // This callback runs the block's steps again from its start.
    guide->ForbidBuild(std::move(*cells), [self] {
        if (GuideManager* manager = self.Get()) manager->OnWhileInvoke();
    });
    engine::Ref<BattleGuide> hooks(guide);
    // This callback ends the loop for good: the guide goes on after the block's end, and the ban
    // on building is lifted. Both references are checked because the manager or the battle may be
    // gone by then.
    guide->TechBuildTower(0, [self, hooks] {
        GuideManager* manager = self.Get();
        if (!manager) return;
        manager->while_status = LogicStatus::None;
        manager->step = manager->while_end_step;
        manager->waiting = false;
        if (BattleGuide* g = hooks.Get()) g->ClearForbidBuild();
    });
}

float GuideManager::StepEndWhile(const GuideEvent&) {
    while_status = LogicStatus::Listener;
    // The end is noted before the wait begins, since the callbacks that end the loop jump to this
    // step.
    while_end_step = step;
    if (m_pass_pve_met) {
        // The flag is used up here, so the guide goes straight on past the block.
        m_pass_pve_met = false;
        while_status = LogicStatus::None;
        return 0;
    }
    // Holds the guide at the block's end until something decides: OnWhileInvoke runs the block and
    // comes back here to wait again, while OnEndWhileInvoke or OnPveChange lets the guide go on.
    waiting = true;
    return 0;
}

void GuideManager::OnWhileInvoke() {
    engine::Debug::Log("OnWhileInvoke");
    while_status = LogicStatus::Whiling;
    // With a start at 4 and an end at 9, the interpreter's increment makes 5 the next step; 5 to 8
    // run, and 9 waits again.
    step = while_start_step;
    waiting = false;
}

void GuideManager::OnEndWhileInvoke() {
    engine::Debug::Log("OnEndWhileInvoke");
    while_status = LogicStatus::Whiling;
    // The same increment leads past the end: with the end at 9, the guide goes on at 10.
    step = while_end_step;
    waiting = false;
}

void GuideManager::OnPveChange(int32_t level) {
    // Ignores other levels, and a result on the right level that still has too few stars; the loop
    // stays open and the subscription stays for the next try.
    if (!m_pass_pve_open || level != m_pass_pve_level || StarOfLevel(level) < m_pass_pve_star) return;
    // Closing the loop also silences a panel notice that is still hooked up, since that notice
    // checks this flag.
    m_pass_pve_open = false;
    while_status = LogicStatus::None;
    step = while_end_step;
    waiting = false;
    m_passPveChange.Reset();
}

void GuideManager::RemoveBranchListeners() {
    for (BranchListener& listener : button_if_actions)
        if (engine::Button* button = listener.button.Get()) button->onClick.RemoveListener(listener.token);
    button_if_actions.clear();
}

void GuideManager::AddBranchListeners(std::string_view keys, int32_t branch) {
    for (std::string_view key : base::Split(keys, split_char)) {
        engine::GameObject* go = GetObjByKey(key);
        engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        // The branch number is stored in the listener, so several buttons may lead to the same
        // branch. The life token ties the listener to this manager, and the event token lets
        // RemoveBranchListeners take it off again.
        const base::EventToken token = button->onClick.AddListener([this, branch] { OnclickButtonIf(branch); }, Life());
        button_if_actions.push_back({engine::Ref<engine::Button>(button), token});
    }
}

float GuideManager::StepStartButtonIf(const GuideEvent& e) {
    button_if_status = LogicStatus::RecordStep;
    // The list starts anew with this step as the start of branch 0; each "else" adds the start of
    // the next.
    button_if_start_step = {step};
    // A block left without a choice (its guide stopped) keeps no listener on its buttons.
    RemoveBranchListeners();
    AddBranchListeners(e.p, 0);
    return 0;
}

float GuideManager::StepStartButtonElseIf(const GuideEvent& e) {
    button_if_start_step.push_back(step);
    // The number is the place of the start just added: the first "else" makes the list two long
    // and so is branch 1.
    AddBranchListeners(e.p, static_cast<int32_t>(button_if_start_step.size()) - 1);
    return 0;
}

float GuideManager::StepEndButtonIf(const GuideEvent&) {
    button_if_status = LogicStatus::Listener;
    // The block's own end closes the list, so the start of the next branch is always the end of
    // the one before, and the last branch has an end too. Starts at 3 and 6 with an end at 9 give
    // {3, 6, 9}: two branches, three entries.
    button_if_start_step.push_back(step);
    waiting = true;
    std::string steps;
    for (int32_t s : button_if_start_step) steps += std::to_string(s) + ",";
    engine::Debug::Log(steps);
    return 0;
}

void GuideManager::OnclickButtonIf(int32_t branch) {
    engine::Debug::Log("OnclickButtonIf : " + std::to_string(branch));
    // A branch needs an entry after its own to know where it ends. With {3, 6, 9}, branches 0 and
    // 1 pass and 2 is refused; so is a click on the latest branch before its end has been
    // recorded.
    if (branch < 0 || static_cast<size_t>(branch) + 1 >= button_if_start_step.size()) {
        engine::Debug::LogWarning("OnclickButtonIf: no branch " + std::to_string(branch) + " in the open block");
        return;
    }
    button_if_status = LogicStatus::Whiling;
    // The interpreter's increment skips the branch's opening step: branch 1 of {3, 6, 9} runs 7
    // and 8, and its end is 9.
    step = button_if_start_step[static_cast<size_t>(branch)];
    button_if_end_step = button_if_start_step[static_cast<size_t>(branch) + 1];
    // All the block's buttons are let go at the first choice, so another click cannot switch
    // branches while one is running.
    RemoveBranchListeners();
    waiting = false;
}

// The action is taken by value, so the routine still owns it when the wait is over. An empty
// action is allowed and simply does nothing.
engine::Routine GuideManager::OnFreeEnd(float time, std::function<void()> action) {
    co_await engine::WaitForSeconds(time);
    if (action) action();
}
