// The tutorial's per-battle hooks. Waits run their done action from inside the battle's own
// dispatch (the logic frame); the guide manager's calls run between logic frames.
#include "tutorial/BattleGuide.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "battle/ai/DefenseAI.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/PropController.h"
#include "config/Config.h"
#include "core/ClientRoot.h"
#include "core/ResManager.h"
#include "core/XUtility.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "tutorial/GuideBattleView.h"
#include "tutorial/GuideManager.h"
#include "tutorial/graph/GuideAgent.h"

namespace {

// Without a guide manager there is nobody to hold up, and the call does nothing.
void SetWaiting(bool waiting) {
    if (GuideManager::Instance) GuideManager::Instance->waiting = waiting;
}

// A missing hero, or one without a state machine, counts as not standing.
bool HeroStands(const Hero* hero) {
    return hero && hero->Fsm && hero->Fsm->CurrentState() == static_cast<int32_t>(HeroState::Stand);
}

// The map is flat: the world's x and z are the road's two coordinates, and the height is dropped.
// The unit must not be null.
int32_t RoadIndex(const Battle& battle, const Unit* unit) {
    const FixVector3 pos = unit->Prop->Pos();
    return battle.Map->InPathIndex(FixVector2(pos.x, pos.z));
}

// Compares by identity: this very unit must be among the skill's targets. A null skill or unit
// gives false.
bool Targets(const ActiveSkillBase* skill, const Unit* unit) {
    return skill && unit && std::find(skill->Targets.begin(), skill->Targets.end(), unit) != skill->Targets.end();
}

// Gives 0 when the hero, its properties or its definition is missing, so callers can compare ids
// without testing each step.
int32_t HeroId(const Hero* hero) {
    return hero && hero->Prop && hero->Prop->HeroDefine ? hero->Prop->HeroDefine->id : 0;
}

}  // namespace

// One touch-up subscription serves the guide for its whole life. TouchUp ignores the events until
// FollowTower has set a handler.
BattleGuide::BattleGuide(Battle& owner) : battle(owner) {
    m_touchUp =
        engine::Gestures::On_UIElementTouchUp().Subscribe([this](const engine::Gesture& gesture) { TouchUp(gesture); });
}

BattleGuide::~BattleGuide() = default;

std::unique_ptr<IBattleGuide> BattleGuide::Make(Battle& battle) { return std::make_unique<BattleGuide>(battle); }

// The battle holds its hooks through the interface, hence the cast. The result is null for a null
// battle and for one with another kind of guide, so callers have to test it.
BattleGuide* BattleGuide::Of(Battle* battle) {
    return battle ? dynamic_cast<BattleGuide*>(battle->BattleGuide.get()) : nullptr;
}

// ---- forbidden cells -----------------------------------------------------------------------

void BattleGuide::ForbidBuild(std::vector<FixVector2> cells, Done refused) {
    // Replaces the earlier cells and action; nothing is added to them.
    ForbidBuildPosition = std::move(cells);
    forbidBuildAction = std::move(refused);
}

void BattleGuide::ClearForbidBuild() {
    ForbidBuildPosition.reset();
    forbidBuildAction = nullptr;
}

// More than a query, in spite of const: a hit also runs the refusal action and shows the UI again.
// With the cell (3, 4) listed, asking for (3, 4) does both and returns true, while (3, 5) only
// returns false.
bool BattleGuide::BuildInForbidPosition(int32_t x, int32_t y) const {
    if (!ForbidBuildPosition || ForbidBuildPosition->empty()) return false;
    for (const FixVector2& cell : *ForbidBuildPosition) {
        if (cell.x != Fix64(x) || cell.y != Fix64(y)) continue;
        // The refusal action may clear the list: a copy runs.
        if (Done refused = forbidBuildAction) refused();
        if (GuideBattleView* view = GuideManager::BattleView()) view->SetUINodeVisible(true);
        // The loop has to end here. The action may have cleared the list, and then neither the
        // cell nor the iterator is valid any more.
        return true;
    }
    return false;
}

// ---- waits ---------------------------------------------------------------------------------

void BattleGuide::TechBuildTower(int32_t id, Done done) {
    // The id does not choose which tower to wait for: the next one built ends the wait, whatever
    // it is. The id is only the key under which FollowTower finds that tower later.
    buildTower = id;
    // TechBuildTower, TechMoveHero, WaitWaveEnd, WaitMonsterSpawn and TechSkill2 share this one
    // slot. Starting one of them while another is open replaces the action of the open one too.
    ActionDone = std::move(done);
    m_towerBuild = battle.BattleEvent->TowerBuild.Subscribe([this](Tower* tower) {
        // A copy runs, so that the action can put a new one into ActionDone without destroying the
        // function being executed.
        if (Done done = ActionDone) done();
        m_towerBuild.Reset();
        // A second tower under a key replaces the first.
        towers[buildTower] = tower;
    });
}

// False means that no input is being watched, so the action will not be run by this wait and the
// caller must go on by itself.
bool BattleGuide::TechMoveHero(Done done) {
    ActionDone = std::move(done);
    GuideBattleView* view = GuideManager::BattleView();
    if (!view) {
        engine::Debug::LogWarning("BattleGuide.TechMoveHero: no battle input to watch");
        return false;
    }
    m_moveHero = view->InputStateChanged().Subscribe([this](int32_t state) {
        // Both conditions must hold at the same change of input state: the hero is selected and
        // has no move points left. Other changes leave the wait open.
        if (state != GuideBattleView::kSelectHero || !battle.Hero || battle.Hero->Prop->MovePoint() != 0) return;
        if (Done done = ActionDone) done();
        m_moveHero.Reset();
    });
    return true;
}

void BattleGuide::WaitWaveEnd(int32_t wave, Done done) {
    waitWave = wave;
    ActionDone = std::move(done);
    m_waveEnd = battle.BattleEvent->WaveEnd.Subscribe([this](int32_t ended) {
        // Other waves leave the subscription in place. With waitWave 3, the ends of waves 1 and 2
        // pass by and the end of wave 3 runs the action.
        if (ended != waitWave) return;
        if (Done done = ActionDone) done();
        m_waveEnd.Reset();
    });
}

void BattleGuide::WaitMonsterSpawn(int32_t monsterID, Done done) {
    waitMonsterID = monsterID;
    ActionDone = std::move(done);
    m_monsterSpawn = battle.BattleEvent->MonsterSpawn.Subscribe([this](Monster* monster) {
        // The definition is tested first because its id is what gets compared; a monster without
        // one can never match.
        if (!monster || !monster->Prop->MonsterDefine || monster->Prop->MonsterDefine->id != waitMonsterID) return;
        if (Done done = ActionDone) done();
        m_monsterSpawn.Reset();
    });
}

// The first cast of any skill ends this wait. Neither the skill nor its targets are looked at, and
// the cancel flag stays as it was, so the cast is not refused here.
void BattleGuide::TechSkill2(Done done) {
    ActionDone = std::move(done);
    m_skill2 = battle.BattleEvent->HeroUseSkillEvent.Subscribe([this](ActiveSkillBase*, bool&) {
        if (Done done = ActionDone) done();
        m_skill2.Reset();
    });
}

// Uses a slot of its own, PropUsedAction, so it can be open next to a wait that uses ActionDone.
// False means that the battle's item controller is not a PropController and nothing was
// subscribed.
bool BattleGuide::WaitPropUsed(Done action) {
    PropUsedAction = std::move(action);
    auto* props = dynamic_cast<PropController*>(battle.PropController.get());
    if (!props) {
        engine::Debug::LogWarning("BattleGuide.WaitPropUsed: the battle has no item bar");
        return false;
    }
    m_propUsed = props->PlayerUsePropAction.Subscribe([this] {
        if (!PropUsedAction) return;
        // The action is moved out and the subscription dropped before the action runs. It can
        // therefore call WaitPropUsed again without having the new wait wiped out on return.
        Done action = std::move(PropUsedAction);
        PropUsedAction = nullptr;
        m_propUsed.Reset();
        action();
    });
    return true;
}

// The coroutine runs on the guide manager and not on the battle, so it can outlast this guide.
// That is why it gets a Ref instead of a plain pointer. Without a guide manager nothing is
// started.
void BattleGuide::BossNear(int32_t dist) {
    if (!GuideManager::Instance) return;
    GuideManager::Instance->StartCoroutine(BossNearRoutine(engine::Ref<BattleGuide>(this), dist));
}

// Polls once a frame until the boss is at most dist road cells behind the hero. With dist 5, a
// hero at index 20 and a boss at 14 go on waiting (6); at 15 the wait ends (5). A boss level with
// the hero or ahead of it gives zero or a negative number and ends it as well.
engine::Routine BattleGuide::BossNearRoutine(engine::Ref<BattleGuide> self, int32_t dist) {
    co_await engine::NextFrame();
    for (;;) {
        // Fetched again after every frame, because the guide may be destroyed while the coroutine
        // is suspended. A pointer kept across co_await could dangle.
        BattleGuide* guide = self.Get();
        if (!guide) co_return;
        Battle& battle = guide->battle;
        // Before any boss exists the test goes on until one does.
        if (guide->boss && HeroStands(battle.Hero) &&
            RoadIndex(battle, battle.Hero) - RoadIndex(battle, guide->boss) <= dist) {
            SetWaiting(false);
            guide->ResetBattleState();
            if (GuideBattleView* view = GuideManager::BattleView()) view->Follow(guide->boss);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// ---- direct --------------------------------------------------------------------------------

void BattleGuide::TechSkill1() {
    // A boss already recorded, for instance by DoSpawnBoss, is kept. Otherwise the first monster
    // in the battle with the id kTeachBossId is taken.
    if (!boss)
        for (Unit* unit : battle.Monsters) {
            auto* monster = dynamic_cast<Monster*>(unit);
            if (monster && monster->Prop->MonsterDefine && monster->Prop->MonsterDefine->id == kTeachBossId) {
                boss = monster;
                break;
            }
        }
    if (boss)
        if (GuideBattleView* view = GuideManager::BattleView()) view->Follow(boss);
    // The cancel reference is the answer to whoever raised the event: setting it refuses the cast.
    m_skill1 = battle.BattleEvent->HeroUseSkillEvent.Subscribe([this](ActiveSkillBase* skill, bool& cancel) {
        // The restriction concerns only the hero kTeachHeroId, whose cast must have the boss among
        // its targets. Another hero's cast ends the step whatever it hits, and so does a missing
        // definition, since HeroId then gives 0.
        if ((boss && Targets(skill, boss)) || HeroId(battle.Hero) != kTeachHeroId) {
            if (GuideManager::Instance) GuideManager::Instance->OnEndWhileInvoke();
            m_skill1.Reset();
            return;
        }
        // The subscription stays after a refusal, so the player can try again until a cast is
        // accepted.
        cancel = true;
        if (GuideManager::Instance) GuideManager::Instance->OnWhileInvoke();
    });
}

// Unlike TechSkill1 this neither looks for a boss nor makes an exception for other heroes: only a
// cast at the recorded boss is accepted. The boss is read at each cast, so one spawned after this
// call counts too.
void BattleGuide::TechSkill(Done done) {
    heroSkillDone = std::move(done);
    if (boss)
        if (GuideBattleView* view = GuideManager::BattleView()) view->Follow(boss);
    m_skill = battle.BattleEvent->HeroUseSkillEvent.Subscribe([this](ActiveSkillBase* skill, bool& cancel) {
        if (boss && Targets(skill, boss)) {
            m_skill.Reset();
            // The graph's guide waits on the cast through its blackboard.
            engine::GameObject* root = ClientRoot::Instance ? ClientRoot::Instance->RootObject() : nullptr;
            // Each step may be missing: without a root object, an agent or a graph the blackboard
            // is left alone and the cast still counts.
            auto* agent = root ? root->GetComponent<XFlow::GuideAgent>() : nullptr;
            if (agent && agent->graph)
                agent->graph->GetBlackboard().SetData("UseSkill", std::make_shared<XFlow::BoolVariable>(true));
        } else {
            cancel = true;
        }
        // Runs after a refused cast as well as after an accepted one, so it can be called several
        // times before the step is over. A copy runs, because the action may start another
        // TechSkill.
        if (Done done = heroSkillDone) done();
    });
}

void BattleGuide::AddGold(int32_t gold) { battle.Gold(battle.Gold() + Fix64(gold)); }

void BattleGuide::AddHeroBuff(int32_t buffId) {
    if (battle.Hero) battle.Hero->BuffManager->AddBuff(nullptr, buffId, Fix64::Zero, 1, Fix64::Zero);
}

void BattleGuide::RemoveHeroBuff(int32_t buffId) {
    if (battle.Hero) battle.Hero->BuffManager->RemoveBuffByID(buffId);
}

// The loop goes over a copy of the list, so that a change to battle.Towers while buffs are being
// added cannot invalidate the iteration.
void BattleGuide::AddNeutralTowerBuff(int32_t buffId) {
    // Every tower, neutral or not, as the content expects.
    for (Unit* tower : std::vector<Unit*>(battle.Towers))
        tower->BuffManager->AddBuff(nullptr, buffId, Fix64::Zero, 1, Fix64::Zero);
}

void BattleGuide::RemoveNeutralTowerBuff(int32_t buffId) {
    // Only towers tagged Neutral are touched here. The list is copied for the same reason as in
    // AddNeutralTowerBuff.
    for (Unit* tower : std::vector<Unit*>(battle.Towers))
        if (tower->Tags.HasTag(static_cast<int32_t>(table::Tag::Neutral))) tower->BuffManager->RemoveBuffByID(buffId);
}

void BattleGuide::SetHeroMovable(bool movable) {
    if (battle.Hero) battle.Hero->Prop->Moveable = movable;
}

// Holds or releases the spawning on both sides when there is an opponent, so that one side's waves
// do not run on while the other's stand still.
void BattleGuide::PauseTimer(bool pause) {
    battle.SpawnManager->PauseSpawn = pause;
    if (Battle* opponent = battle.Opponent()) opponent->SpawnManager->PauseSpawn = pause;
}

// Zeroes the cooldown of skills triggered by CD or CDRandom; other trigger types keep theirs. The
// hero's properties hold a separate SkillCD, which has to be cleared as well.
void BattleGuide::ResetSkillCD() {
    if (!battle.Hero) return;
    for (ActiveSkillBase* skill : battle.Hero->ActiveSkills)
        if (skill->SkillTriggerType == SkillTriggerType::CD || skill->SkillTriggerType == SkillTriggerType::CDRandom)
            skill->CD = Fix64::Zero;
    battle.Hero->Prop->SkillCD = Fix64::Zero;
}

// Spawns the boss at once, or, if the hero has to stand first and does not yet, on the hero's next
// change to the Stand state. The arguments are kept in members for that later call, so a second
// SpawnBoss in between changes what the pending one spawns.
void BattleGuide::SpawnBoss(int32_t monsterId, int32_t dist, bool needHeroStand) {
    spawnMonsterId = monsterId;
    spawnMonsterDist = dist;
    Hero* hero = battle.Hero;
    if (!hero) {
        engine::Debug::LogWarning("BattleGuide.SpawnBoss: the battle has no hero");
        return;
    }
    if (!needHeroStand || HeroStands(hero)) {
        DoSpawnBoss(monsterId, dist);
    } else {
        // The guide manager is marked as waiting until the hero stands; the handler below takes
        // the mark away before it spawns the boss.
        SetWaiting(true);
        m_heroStand = hero->Fsm->OnStateChanged.Subscribe([this](int32_t state) {
            if (state != static_cast<int32_t>(HeroState::Stand)) return;
            SetWaiting(false);
            m_heroStand.Reset();
            DoSpawnBoss(spawnMonsterId, spawnMonsterDist);
        });
    }
    // Done right away in both cases, even when the spawn itself is still pending. Only the first
    // active skill gets the action, and only if it is an ActiveSkill.
    if (!hero->ActiveSkills.empty())
        if (auto* first = dynamic_cast<ActiveSkill*>(hero->ActiveSkills.front()))
            first->AddSkillAction(kBossSkillAction, 1);
}

// The road index dist cells before the hero, kept on the road. A hero at 12 with dist 5 gives 7; a
// hero at 3 gives -2, which becomes 0. Without a hero the count starts from 0.
int32_t BattleGuide::BossSpawnIndex(int32_t dist) const {
    const int32_t hero = battle.Hero ? RoadIndex(battle, battle.Hero) : 0;
    // The inner max keeps the upper bound from falling below 0: std::clamp is undefined when its
    // bounds are reversed.
    return std::clamp(hero - dist, 0, std::max(0, battle.Map->ValidEndIndex()));
}

void BattleGuide::DoSpawnBoss(int32_t monsterId, int32_t dist) {
    const std::vector<BattleGrid>& path = battle.Map->Path();
    // The row and the road are both tested before use, because the row is dereferenced below and
    // an empty path has no cell to take.
    const table::MonsterDefine* row = battle.Config().GetMonsterByid(monsterId);
    if (path.empty() || !row) {
        engine::Debug::LogWarning("BattleGuide.DoSpawnBoss: no road or no monster " + std::to_string(monsterId));
        return;
    }
    // BossSpawnIndex limits the index by the map's valid end, not by the length of this path, so
    // it is limited once more. The path is not empty here, so the result is at least 0.
    const int32_t i = std::min(BossSpawnIndex(dist), static_cast<int32_t>(path.size()) - 1);
    const BattleGrid cell = path[static_cast<size_t>(i)];
    const FixVector2 pos = BattleFunc::GetSpawnMonsterPos(*battle.Random, *row, cell);
    // Recording the boss is what lets BossNear, TechSkill1 and TechSkill work with it; a later
    // spawn replaces it.
    boss = battle.Actions->SpawnMonster(monsterId, pos, Fix64::Zero, Fix64::One, Fix64::One, false, nullptr);
    if (battle.Fx)
        battle.Fx->SpawnEffect("Effect", "bosscoming", FixVector3(Fix64(cell.x), Fix64::Zero, Fix64(cell.y)));
    if (GuideBattleView* view = GuideManager::BattleView()) view->Follow(boss);
    // Whatever the player was selecting or dragging is dropped, so that the old input state does
    // not carry on into the boss scene.
    ResetBattleState();
}

// Counterpart of PropStopWork for the AI: once an item has been created, the defending AI's item
// stop is lifted. A battle whose AI is not a DefenseAI skips that part.
void BattleGuide::CreatPropImmediately(int32_t propId) {
    auto* props = dynamic_cast<PropController*>(battle.PropController.get());
    if (!props) {
        engine::Debug::LogWarning("BattleGuide.CreatPropImmediately: the battle has no item bar");
        return;
    }
    props->CreatPropImmediately(propId);
    if (auto* ai = dynamic_cast<DefenseAI*>(battle.DefenseAI.get())) ai->StopPropAi = false;
}

// Stops the item bar and the AI's use of items together. In this class only CreatPropImmediately
// clears the AI's flag again.
void BattleGuide::PropStopWork() {
    auto* props = dynamic_cast<PropController*>(battle.PropController.get());
    if (!props) {
        engine::Debug::LogWarning("BattleGuide.PropStopWork: the battle has no item bar");
        return;
    }
    props->StopProp();
    if (auto* ai = dynamic_cast<DefenseAI*>(battle.DefenseAI.get())) ai->StopPropAi = true;
}

// Swaps the hero for a statue; StoneToHero reverses it.
void BattleGuide::HeroToStone() {
    Hero* hero = battle.Hero;
    if (!hero) return;
    GuideBattleView* view = GuideManager::BattleView();
    if (engine::GameObject* model = view ? view->UnitModel(hero) : nullptr) model->SetActive(false);
    // Set before the map and the prefab are tested: the hero is held even when no statue can be
    // shown.
    hero->IsPause = true;
    engine::GameObject* map = view ? view->MapViewObject() : nullptr;
    engine::GameObject* prefab = ResManager::Instance ? ResManager::Instance->LoadPrefab("sculpture") : nullptr;
    if (!map || !prefab) return;
    engine::GameObject* statue = engine::Object::Instantiate(prefab, map->transform());
    const FxVector3 at = BattleFxMath::ToVector3(hero->Prop->Pos());
    statue->transform()->SetPosition(engine::Vector3(at.x, at.y, at.z));
    // Kept as a Ref, so that StoneToHeroRoutine finds null instead of a dangling pointer if the
    // statue has been destroyed, for example together with the map object.
    sculptureGo = engine::Ref<engine::GameObject>(statue);
}

// Started on the guide manager with a Ref, for the same reason as in BossNear.
void BattleGuide::StoneToHero() {
    if (!GuideManager::Instance) return;
    GuideManager::Instance->StartCoroutine(StoneToHeroRoutine(engine::Ref<BattleGuide>(this)));
}

engine::Routine BattleGuide::StoneToHeroRoutine(engine::Ref<BattleGuide> self) {
    // Both helpers look everything up anew on each call, since the guide, the statue or the
    // effects may vanish during a wait. They capture self by reference, which holds because self
    // is a parameter kept in the coroutine's own frame.
    auto play = [&self](const char* clip, const char* queued) {
        BattleGuide* guide = self.Get();
        engine::GameObject* statue = guide ? guide->sculptureGo.Get() : nullptr;
        engine::Animation* animation = statue ? statue->GetComponentInChildren<engine::Animation>() : nullptr;
        if (!animation) return;
        animation->CrossFade(clip, 0.2f);
        if (queued) animation->PlayQueued(queued);
    };
    auto fx = [&self]() -> IBattleFx* {
        BattleGuide* guide = self.Get();
        return guide ? guide->battle.Fx.get() : nullptr;
    };
    // The statue's clips start at once, the first shake comes after 2 seconds, the sound after 4
    // and the second shake after 6.5. After 7 seconds the hero takes the statue's place. A missing
    // statue or effect is skipped without changing these times.
    play("skill1", "death");
    co_await engine::WaitForSeconds(2);
    if (IBattleFx* f = fx()) f->Shake(10, 0.02f, 0.05f, 1);
    co_await engine::WaitForSeconds(2);
    if (IBattleFx* f = fx()) f->PlaySound("destroy", false);
    co_await engine::WaitForSeconds(2.5f);
    if (IBattleFx* f = fx()) f->Shake(1.5f, 0.17f, 0.05f, 1);
    co_await engine::WaitForSeconds(0.5f);
    BattleGuide* guide = self.Get();
    if (!guide) co_return;
    // The statue goes before the hero is tested, so it disappears even when there is no hero to
    // bring back.
    if (engine::GameObject* statue = guide->sculptureGo.Get()) statue->SetActive(false);
    Hero* hero = guide->battle.Hero;
    if (!hero) co_return;
    GuideBattleView* view = GuideManager::BattleView();
    if (engine::GameObject* model = view ? view->UnitModel(hero) : nullptr) model->SetActive(true);
    // The state machine has a pause of its own besides the hero's IsPause; both must be off for
    // the hero to act again.
    if (hero->Fsm) hero->Fsm->Pause = false;
    const FixVector3 pos = hero->Prop->Pos();
    // Raw 819 with 12 fraction bits is 819 / 4096, about 0.2: the hero is lifted by that much, and
    // the view is then moved to match.
    hero->Prop->Pos(FixVector3(pos.x, pos.y + Fix64::FromRaw(819), pos.z));
    if (hero->View) hero->View->UpdatePos();
    hero->IsPause = false;
}

// ---- input and view ------------------------------------------------------------------------

void BattleGuide::ResetBattleState() {
    GuideBattleView* view = GuideManager::BattleView();
    if (!view) return;
    // A selected tower is let go by a tap, and nothing else has to be undone in that state.
    if (view->InputState() == GuideBattleView::kSelectTower) {
        view->TapWithoutGesture();
        return;
    }
    // Works together with the next test, which reads the state again: a drag that has become a
    // selection is cancelled there in the same call. That is why the next line is not an else
    // branch.
    if (view->InputState() == GuideBattleView::kDragHero) view->DragHeroToSelectHero();
    if (view->InputState() == GuideBattleView::kSelectHero)
        view->CancelMove();
    else if (view->InputState() == GuideBattleView::kDragSkill)
        view->EndDragSkill(0, 0);
}

// Earlier input is dropped first, so that the selection starts from a neutral state. The first
// tower on the cell decides: if it has not started work, nothing is selected and the search ends.
void BattleGuide::SelectTower(int32_t x, int32_t y) {
    ResetBattleState();
    GuideBattleView* view = GuideManager::BattleView();
    for (Unit* unit : battle.Towers) {
        const FixVector3 pos = unit->Prop->Pos();
        // Towers store world positions, so each is turned into a grid cell before it is compared
        // with x and y.
        const BattleGrid cell = BattleFunc::GetGridPos(pos.x, pos.z);
        if (cell.x != x || cell.y != y) continue;
        auto* tower = dynamic_cast<Tower*>(unit);
        if (!tower || !tower->IsStartWork() || !view) return;
        view->SelectTower(tower);
        view->HideBattleInfoPage();
        return;
    }
}

// Lets the tip follow a tower recorded by TechBuildTower and waits until the player touches that
// tower. If the key, the tip or the view is missing it returns at once, and done is not run.
void BattleGuide::FollowTower(engine::GameObject* tips, int32_t towerId, float adjust_x, float adjust_y, float rotate,
                              Done done) {
    auto it = towers.find(towerId);
    GuideBattleView* view = GuideManager::BattleView();
    if (it == towers.end() || !tips || !view) return;
    Tower* tower = it->second;
    auto* follow = tips->GetComponent<UIFollowTarget>();
    // A tip used before already has the component, and it is reused instead of adding a second
    // one.
    if (!follow) follow = tips->AddComponent<UIFollowTarget>();
    follow->Camera = engine::Ref<engine::Camera>(view->BattleCamera());
    engine::GameObject* model = view->UnitModel(tower);
    follow->Target = engine::Ref<engine::Transform>(model ? model->transform() : nullptr);
    follow->AdjustPos = engine::Vector2(adjust_x, adjust_y);
    tips->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, rotate));
    tips->SetActive(true);
    follow->SetEnabled(true);
    // The masks stay on until the right tower is touched; the handler below switches them off.
    if (UIManager::Instance) UIManager::Instance->SetActiveMasks(true);
    // The tip may be destroyed before the touch comes, so the handler holds a Ref and not the
    // pointer.
    engine::Ref<engine::GameObject> tip(tips);
    onTouchUp = [this, tip, towerId, done = std::move(done)](const engine::Gesture& gesture) {
        GuideBattleView* v = GuideManager::BattleView();
        // Looked up at the time of the touch, because TechBuildTower may have put another tower
        // under the key since. A touch on any other unit leaves the handler in place.
        auto recorded = towers.find(towerId);
        // A touch-up with no tower under the key does nothing.
        if (!v || recorded == towers.end() || v->GetTouchUnit(gesture) != recorded->second) return;
        if (UIManager::Instance) UIManager::Instance->SetActiveMasks(false);
        if (engine::GameObject* t = tip.Get()) {
            t->SetActive(false);
            if (auto* f = t->GetComponent<UIFollowTarget>()) f->SetEnabled(false);
        }
        // Passes the touch on as an ordinary tap, so that it also has its normal effect on the
        // tower.
        v->NormalTap(gesture);
        Done finished = done;
        // Cleared before the action runs: an action that calls FollowTower again sets a new
        // handler, which clearing afterwards would erase.
        onTouchUp = nullptr;
        if (finished) finished();
    };
}

void BattleGuide::TouchUp(const engine::Gesture& gesture) {
    if (!onTouchUp) return;
    // Clearing onTouchUp destroys the stored function and its captures, so the one being executed
    // must be a separate copy.
    OnTouchUp handler = onTouchUp;  // the handler clears itself
    handler(gesture);
}

void BattleGuide::SetCameraPos(float x, float y, float dist) {
    if (GuideBattleView* view = GuideManager::BattleView()) view->JumpTo(x, y, dist);
}

void BattleGuide::LockCamera() {
    if (GuideBattleView* view = GuideManager::BattleView()) view->SetCanControlCamera(false);
}

void BattleGuide::UnlockCamera() {
    if (GuideBattleView* view = GuideManager::BattleView()) view->SetCanControlCamera(true);
}

void BattleGuide::HideInfoPage() {
    if (GuideBattleView* view = GuideManager::BattleView()) view->HideBattleInfoPage();
}

// x and y are local to the map object, and y becomes the engine's z at height 0. The guide keeps
// no reference to the helper, which lives on as a child of the map object.
void BattleGuide::SpawnHelper(float x, float y) {
    GuideBattleView* view = GuideManager::BattleView();
    engine::GameObject* map = view ? view->MapViewObject() : nullptr;
    engine::GameObject* prefab = ResManager::Instance ? ResManager::Instance->LoadPrefab("assistantnpc") : nullptr;
    if (!map || !prefab) {
        engine::Debug::LogWarning("BattleGuide.SpawnHelper: no map view or no \"assistantnpc\"");
        return;
    }
    engine::GameObject* helper = engine::Object::Instantiate(prefab, map->transform());
    // Applied to the whole hierarchy, as the model's parts are child objects with layers of their
    // own.
    XUtility::SetLayerRecursively(helper, "ShadowCast");
    helper->transform()->SetLocalPosition(engine::Vector3(x, 0, y));
    helper->transform()->SetLocalEulerAngles(engine::Vector3(0, -50, 0));
    if (auto* animation = helper->GetComponentInChildren<engine::Animation>()) animation->CrossFade("kneel3", 0.2f);
}
