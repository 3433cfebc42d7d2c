// The battle, camera and scene node kinds. The battle is the one the battle session holds (the one
// the battle screen shows), reached through its guide hooks; the hooks that write battle state do
// so outside the input log, as the guide manager's steps do.
#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "player/CardSetModel.h"
#include "player/CardSetSystem.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/StartMovie.h"
#include "tutorial/graph/GuideAgent.h"
#include "tutorial/graph/GuideNodes.h"
#include "tutorial/graph/Nodes.h"

namespace XFlow {

namespace {

// The numbers of a text list; fewer than `count` fail the chain.
std::vector<float> Numbers(const Node& node, const std::string& text, size_t count) {
    // The count is only a lower bound: "1,2,3,4" passes when three numbers are asked, and the
    // callers then read v[0] to v[2]. Without the check a short list such as "1,2" would make them
    // index past the end.
    std::vector<float> v = Util::ConvertListItemsFromString<float>(text, ',');
    if (v.size() < count)
        throw FlowError(
            fmt::format("{} node {}: \"{}\" holds fewer than {} numbers", node.Name(), node.ID, text, count));
    return v;
}

// A null PveSystem instance and an instance without a touch view end in the same FlowError, so
// callers can use the reference without testing it. They fetch it in each Act() and do not keep
// it.
PveMapTouchView& MapTouch(const Node& node) {
    PveMapTouchView* touch = PveSystem::Instance ? PveSystem::Instance->MapTouchView() : nullptr;
    if (!touch) throw FlowError(fmt::format("{} node {}: no campaign map", node.Name(), node.ID));
    return *touch;
}

}  // namespace

// ---- battle -----------------------------------------------------------------------------------

void PlayStartMovie::Act() {
    // A missing object and an object without the StartMovie component both leave `movie` null and
    // fail the same way.
    engine::GameObject* go = AgentOf(*this).FindObjectByPath("Guide/TipsEffect/StartMovie");
    StartMovie* movie = go ? go->GetComponent<StartMovie>() : nullptr;
    if (!movie) throw FlowError(fmt::format("PlayStartMovie node {}: no opening movie", ID));
    // Out is not called here. The movie receives Resume() and the chain goes on when that callback
    // is run.
    movie->StartPlayMovie(Resume());
}

void BattlePve::Act() {
    engine::Debug::Log("#Flow#BattlePve");
    const int32_t level = In("Level").IntValue();
    const int32_t difficult = In("Difficult").IntValue();
    const table::CheckPointDefine* row = nullptr;
    // With no config loaded `row` stays null, so that case reports the same error as an unknown
    // level or difficulty.
    if (ResManager::Config) {
        const auto& levels = ResManager::Config->_check_point_levels;
        auto it = levels.find(level);
        // A difficulty past the level's list would read past it.
        if (it != levels.end() && difficult >= 1 && static_cast<size_t>(difficult) <= it->second.size())
            row = it->second[static_cast<size_t>(difficult) - 1];
    }
    // Difficulty counts from 1 while the level's list counts from 0: with three rows, difficulty 1
    // takes index 0 and 3 takes index 2, while 0 and 4 leave `row` null and stop the chain here.
    if (!row)
        throw FlowError(
            fmt::format("BattlePve node {}: no check point of level {} at difficulty {}", ID, level, difficult));
    if (!BattleSystem::Instance) throw FlowError(fmt::format("BattlePve node {}: no battle session", ID));
    // A battle that does not start is only logged and Out still runs, so the nodes after this one
    // cannot take a new battle for granted.
    if (!BattleSystem::Instance->StartBattlePve(*row, nullptr))
        engine::Debug::LogWarning(fmt::format("#Flow# BattlePve: the battle of check point {} did not start", row->id));
    o->Call();
}

void AddBuff::Act() {
    const int32_t buff = In("BuffID").IntValue();
    // CurrentBattleGuide throws when no battle is held or it has no guide hooks, which leaves the
    // Out call below unreached.
    CurrentBattleGuide(*this).AddHeroBuff(buff);
    o->Call();
}

void AddTowerBuff::Act() {
    // The port is spelled "BuffId" here but "BuffID" in AddBuff and RemoveBuff. In() throws when
    // it finds no port of the name, so keep each spelling in step with the class's Inputs().
    const int32_t buff = In("BuffId").IntValue();
    CurrentBattleGuide(*this).AddNeutralTowerBuff(buff);
    o->Call();
}

void RemoveBuff::Act() {
    const int32_t buff = In("BuffID").IntValue();
    CurrentBattleGuide(*this).RemoveHeroBuff(buff);
    o->Call();
}

void OnlyBuild::Act() {
    // Read only: which cells it should leave buildable is open, so it restricts nothing.
    (void)Util::ConvertListItemsFromString<int32_t>(In("Position").StringValue(), ',');
    o->Call();
}

void Step::Act() {
    const int32_t part = In("Step").IntValue();
    // The default Step routine plays Step3 for every number other than 0, 1 and 2, so without this
    // check a 7 would play Step3. An out-of-range part ends the chain quietly, with neither an
    // error nor a call of Out.
    if (part < 0 || part > 3) return;
    GuideAgent& agent = AgentOf(*this);
    const AgentRoutines& routines = agent.routines;
    // `routines` holds replaceable std::function members. Calling an empty one would throw
    // std::bad_function_call, so it is turned into a FlowError that names the node.
    if (!routines.Step) throw FlowError(fmt::format("Step node {}: the runner has no opening scene", ID));
    routines.Step(agent, part, Resume());
}

void AssistMove::Act() {
    // The list is read as x, y pairs: "1,2,3,4,5" gives the points (1, 2) and (3, 4).
    const std::vector<int32_t> numbers = Util::ConvertListItemsFromString<int32_t>(In("Path").StringValue(), ',');
    std::vector<engine::Vector2> points;
    // A last unpaired number is dropped; fewer than two give no point.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.emplace_back(static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1]));
    GuideAgent& agent = AgentOf(*this);
    const AgentRoutines& routines = agent.routines;
    if (!routines.AssistMove) throw FlowError(fmt::format("AssistMove node {}: the runner has no assistant", ID));
    // No completion callback is passed and Out is called right after, so the chain runs on while
    // the assistant is still walking. Step, by contrast, hands over Resume() and waits.
    routines.AssistMove(agent, std::move(points), nullptr);
    o->Call();
}

void SetHeroMovable::Act() {
    const bool movable = In("Movable").BoolValue();
    CurrentBattleGuide(*this).SetHeroMovable(movable);
    o->Call();
}

void MonsterPause::Act() {
    const bool pause = In("Pause").BoolValue();
    // This goes through the guide hook's PauseTimer, while BattlePause below pauses the Battle
    // itself and so works without guide hooks.
    CurrentBattleGuide(*this).PauseTimer(pause);
    o->Call();
}

void BattlePause::Act() {
    const bool pause = In("Pause").BoolValue();
    CurrentBattle(*this).Pause(pause);
    o->Call();
}

void ResetBattleState::Act() {
    CurrentBattleGuide(*this).ResetBattleState();
    o->Call();
}

void SpawnBoss::Act() {
    const int32_t monster = In("MonsterId").IntValue();
    const int32_t dist = In("Dist").IntValue();
    // The boss comes once the hero stands.
    CurrentBattleGuide(*this).SpawnBoss(monster, dist, true);
    o->Call();
}

// There is no direct call of Out. It runs through the Resume() closure, which uses nothing up when
// called and can therefore be run again for later casts.
void HeroSkill::Act() {
    // Fires after every cast, a cancelled one too: the hooks report each cast.
    CurrentBattleGuide(*this).TechSkill(Resume());
}

void UnderBattle::Act() {
    const int32_t type = In("TowerType").IntValue();
    if (!CardSetSystem::Instance) throw FlowError(fmt::format("UnderBattle node {}: no teams", ID));
    // The shared model is edited in place, so other holders of this team see the change. Every
    // entry equal to `type` goes: {3, 5, 3} with type 3 becomes {5}. A type not in the list
    // changes nothing, and without a default team the removal is skipped and Out still runs.
    if (const std::shared_ptr<CardSetModel> team = CardSetSystem::Instance->GetDefaultCardSet()) {
        auto& towers = team->m_towers;
        towers.erase(std::remove(towers.begin(), towers.end(), type), towers.end());
    }
    o->Call();
}

// ---- camera and scene objects -----------------------------------------------------------------

void LockPve::Act() {
    const bool lock = In("Lock").BoolValue();
    MapTouch(*this).SetLockOverview(lock);
    o->Call();
}

void LockMapCamera::Act() {
    const bool lock = In("Lock").BoolValue();
    // The port says locked while the view takes movable, hence the negation: Lock true gives
    // SetMovable(false).
    MapTouch(*this).SetMovable(!lock);
    o->Call();
}

void LockBattleCamera::Act() {
    const bool lock = In("Lock").BoolValue();
    BattleGuide& guide = CurrentBattleGuide(*this);
    // The opening scene leaves the camera locked; this node gives control back.
    if (lock)
        guide.LockCamera();
    else
        guide.UnlockCamera();
    o->Call();
}

void MoveBattleCamera::Act() {
    const std::vector<float> v = Numbers(*this, In("Pos").StringValue(), 3);
    CurrentBattleGuide(*this).SetCameraPos(v[0], v[1], v[2]);
    o->Call();
}

void FollowTarget::Act() {
    GuideAgent& agent = AgentOf(*this);
    engine::GameObject* source = agent.FindObjectByPath(In("Source").StringValue());
    engine::GameObject* target = agent.FindObjectByPath(In("Target").StringValue());
    // The list is parsed before the objects are tested, so a list of fewer than three numbers
    // fails the chain even when source or target is missing.
    const std::vector<float> v = Numbers(*this, In("pos").StringValue(), 3);
    // Unlike MoveTween, a missing object is no error here: the placement is skipped and the chain
    // goes on.
    if (source && target) {
        engine::Transform* t = source->transform();
        source->SetActive(true);
        // The order matters: the source is put on the target's position first, then attached to
        // it, and the offset is added last so that it counts in the target's local space. For
        // "10,-20,90" the source ends 10 and -20 away in x and y with a z angle of 90; the third
        // number is a rotation, not a depth.
        t->SetPosition(target->transform()->position());
        t->SetParent(target->transform(), true);
        t->SetEulerAngles({0, 0, v[2]});
        t->SetLocalPosition(t->localPosition() + engine::Vector3{v[0], v[1], 0});
    }
    o->Call();
}

void MoveTween::Act() {
    const std::string path = In("ui").StringValue();
    const std::vector<float> v = Numbers(*this, In("Position").StringValue(), 3);
    const float seconds = In("Speed").FloatValue();
    engine::GameObject* go = AgentOf(*this).FindObjectByPath(path);
    if (!go) throw FlowError(fmt::format("MoveTween node {}: no object {}", ID, path));
    // The "Speed" input is handed over as seconds, so it is a duration and not a rate. Out is
    // called straight after the tween starts, without waiting for its end.
    engine::Tweens::LocalMove(go->transform(), {v[0], v[1], v[2]}, seconds);
    o->Call();
}

}  // namespace XFlow
