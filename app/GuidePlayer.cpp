/*
 * Turns the step the guide manager waits on into touches of a finger. PlayUntil runs the frames:
 * it reads the running step, keeps its guide and number in m_guide and m_step, and hands a waiting
 * step to Answer, which picks a UI click, a tap on a world object or a card drag by the event's
 * kind. The helpers work out a screen point, pass it to m_kit and record the touch under the
 * current guide and step. A helper that cannot act yet returns false without touching, and
 * PlayUntil tries again next frame until the wait is released or a limit ends the play.
 */
#include "app/GuidePlayer.h"

#include <chrono>
#include <optional>

#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/BattleScene.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleInput.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIFinger.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "modes/map/PveMapTouch.h"
#include "museum/map/MuseumMap.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/GuideBattleView.h"
#include "tutorial/GuideClickForward.h"
#include "tutorial/GuideDialogue.h"
#include "tutorial/GuideManager.h"
#include "tutorial/model/GuideEnums.h"

namespace clientapp {
namespace {

int32_t Number(std::string_view text) {
    int32_t n = 0;
    base::ParseInt32(text, n);
    return n;
}

// Null when no guide runs (id 0), the id is unknown or the step index is out of range. The result
// points into the manager's own step list, so it is looked up afresh each frame and not kept.
const GuideEvent* RunningStep(const GuideManager& guide) {
    if (guide.excute_id == 0) return nullptr;
    auto it = guide.m_guides.find(guide.excute_id);
    const GuideModel* model = it == guide.m_guides.end() ? nullptr : &it->second;
    if (!model || guide.step < 0 || static_cast<size_t>(guide.step) >= model->steps.size()) return nullptr;
    return &model->steps[static_cast<size_t>(guide.step)];
}

}  // namespace

std::string GuidePlayer::Describe(const GuideEvent& e) {
    const auto kind = static_cast<GuideEventType>(e.t);
    std::string out = e.ToString();
    const std::vector<std::string_view> values = base::Split(e.p, ',');
    // The first value of a wait is its kind, so its name is written after the raw event.
    if (kind == GuideEventType::Wait && !values.empty())
        out += " [" + tutorial::GuideEnumText<GuideWaitType>(Number(values[0])) + "]";
    // Describe is static and may be called with no manager. For the click kinds the parameter is a
    // key; when the manager has no path for it, the text keeps the bare key.
    if (GuideManager::Instance)
        if (kind == GuideEventType::Click || kind == GuideEventType::ClickOnly || kind == GuideEventType::Press)
            if (const std::string* path = GuideManager::Instance->GetNameByKey(e.p)) out += " \"" + *path + "\"";
    return out;
}

size_t GuidePlayer::TouchesAt(int32_t guide, int32_t step) const {
    size_t n = 0;
    for (const Touch& t : touches) n += t.guide == guide && t.step == step ? 1 : 0;
    return n;
}

bool GuidePlayer::ClickObject(engine::GameObject& object, const std::string& what) {
    if (!object.activeInHierarchy()) return false;
    // A control that takes no press yet (a window still loading) is pressed once it does, as a
    // person would: a guide released by a press that did nothing would run ahead of the screen.
    if (const auto* control = object.GetComponent<engine::Selectable>(); control && !control->IsInteractable())
        return false;
    m_kit.ClickAt(m_kit.ScreenCenter(object));
    // Recorded whether or not the press releases the step, so TouchesAt counts attempts, not
    // successes.
    touches.push_back({m_guide, m_step, what});
    return true;
}

bool GuidePlayer::ClickPath(const std::string& path) {
    engine::GameObject* go = m_kit.Find(path);
    return go && ClickObject(*go, path);
}

// Touches one drop per call, the first active child that bears a button. Several drops are
// therefore picked up over several frames, as the wait goes on and Answer calls this again.
bool GuidePlayer::PickUpDrop() {
    engine::GameObject* cache = m_kit.Find("UIRoot/UIpanel/Museum/TouristDrop/Cache");
    if (!cache) return false;
    engine::Transform* root = cache->transform();
    for (int32_t i = 0; i < root->childCount(); ++i) {
        engine::GameObject* drop = root->GetChild(i)->gameObject();
        if (drop->activeInHierarchy() && drop->GetComponent<engine::Button>())
            return ClickObject(*drop, "drop " + drop->name());
    }
    return false;
}

namespace {

Battle* CurrentBattle() { return BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr; }

// A world point on the battle camera's screen.
std::optional<engine::Vector2> BattleScreenPoint(engine::Vector3 world) {
    engine::Camera* camera = GuideManager::BattleView() ? GuideManager::BattleView()->BattleCamera() : nullptr;
    if (!camera) return std::nullopt;
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return engine::Vector2{p.x, p.y};
}

// Where a finger touches a unit: the middle of its pick box (the model's foot when it has none),
// since a ray at the foot passes under the box.
std::optional<engine::Vector2> UnitScreenPoint(engine::GameObject& model) {
    // The box's centre is in the model's local space and has to be brought to world space before
    // the camera projects it.
    const auto* box = model.GetComponent<engine::BoxCollider>();
    return BattleScreenPoint(box ? model.transform()->TransformPoint(box->center) : model.transform()->position());
}

// The first active card of a kind under the battle screen.
template <class Card>
engine::GameObject* FirstCard(engine::GameObject* root) {
    // Takes a null root, so the callers can pass the result of Find straight in while the battle
    // screen is not there.
    if (!root) return nullptr;
    for (Card* card : root->GetComponentsInChildren<Card>(false))
        if (card->gameObject()->activeInHierarchy()) return card->gameObject();
    return nullptr;
}

}  // namespace

void GuidePlayer::DragFinger(engine::Vector2 from, engine::Vector2 to, const std::string& what) {
    // The lift goes with the play's next frame, which sees the step it releases.
    m_kit.DragBetween(from, to, 4, false);
    // Recorded before the finger lifts, so the drag counts for the step that asked for it even
    // when the lift moves the guide on.
    touches.push_back({m_guide, m_step, what});
}

// The first drag goes to the forbidden cell with no check of the cell, since the guide wants that
// refusal; later ones search for a cell that takes the tower. m_builds is not reset by PlayUntil,
// so this order holds once for the player's life, not once per play.
bool GuidePlayer::BuildTower() {
    Battle* battle = CurrentBattle();
    engine::GameObject* card = FirstCard<BattleTowerIcon>(m_kit.Find("UIRoot/UIpanel/Battle"));
    if (!battle || !card) return false;
    // A card still under a fading background takes no touch yet.
    if (!tutorial::IsPartOf(m_kit.TopAt(m_kit.ScreenCenter(*card)), card)) return false;
    const BattleTowerIcon* icon = card->GetComponent<BattleTowerIcon>();
    // A drop a quarter cell past the footprint's corner lands on that corner's cell however the
    // camera's rounding falls.
    const auto dropAt = [](int32_t x, int32_t y) {
        // Cell (1, 1) gives the world point (1.25, 0, 1.25).
        return BattleScreenPoint(engine::Vector3(static_cast<float>(x) + 0.25f, 0, static_cast<float>(y) + 0.25f));
    };
    int32_t x = forbiddenX, y = forbiddenY;
    std::optional<engine::Vector2> to = dropAt(x, y);
    if (m_builds > 0) {
        // A free cell the card's tower may stand on, other than the forbidden one, whose drop is
        // not over the build's cancel region (a release there cancels it).
        auto* builder = dynamic_cast<BuildManager*>(battle->BuildManager.get());
        const table::TowerDefine* row = icon ? icon->TowerDefine : nullptr;
        // Stays null when no input of this battle is found, and the search then skips the cancel
        // region check.
        const BattleCancelRegion* cancel = nullptr;
        if (BattleScene* scene = BattleScene::Latest().get(); scene && scene->RootGo)
            for (BattleInput* input : scene->RootGo->GetComponents<BattleInput>())
                if (input->battle == battle && input->battleController)
                    cancel = input->battleController->CancelBuildRegion.get();
        if (!builder || !row) return false;
        to.reset();
        // Goes row by row, (2, 1), (3, 1) up to (10, 1), then (2, 2), and the first cell that
        // passes ends both loops through `to`. Starting at column 2 keeps the default forbidden
        // cell (1, 1) out of the search.
        for (int32_t cy = 1; cy < 8 && !to; ++cy)
            for (int32_t cx = 2; cx < 11 && !to; ++cx) {
                // Checks the footprint of the card's own tower at the cell, so a cell may fit one
                // tower and be refused to another.
                if (!builder->CheckBuildPoint(builder->TowerFootprint(row->GridID), cx, cy, row->CanSetWalk)) continue;
                const std::optional<engine::Vector2> at = dropAt(cx, cy);
                if (!at || (cancel && cancel->InRegion(*at))) continue;
                x = cx;
                y = cy;
                to = at;
            }
    }
    if (!to) return false;
    // Counted once a drag is certain. The early returns above leave it alone, so frames in which
    // the card or the camera is not ready do not use up the forbidden try.
    ++m_builds;
    DragFinger(m_kit.ScreenCenter(*card), *to,
               "build " + card->name() + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    return true;
}

bool GuidePlayer::TapTower(int32_t key) {
    BattleGuide* guide = BattleGuide::Of(CurrentBattle());
    // Without a guide the iterator is a blank one that must not be compared; the test of `guide`
    // comes first in the next condition for that reason.
    auto it = guide ? guide->towers.find(key) : decltype(guide->towers)::iterator{};
    if (!guide || it == guide->towers.end() || !GuideManager::BattleView()) return false;
    engine::GameObject* model = GuideManager::BattleView()->UnitModel(it->second);
    if (!model) return false;
    const std::optional<engine::Vector2> at = UnitScreenPoint(*model);
    if (!at) return false;
    m_kit.ClickAt(*at);
    touches.push_back({m_guide, m_step, "tower " + std::to_string(key)});
    return true;
}

bool GuidePlayer::CastSkill() {
    Battle* battle = CurrentBattle();
    engine::GameObject* card = FirstCard<BattleSkillIcon>(m_kit.Find("UIRoot/UIpanel/Battle"));
    if (!battle || !card || !GuideManager::BattleView()) return false;
    // A button still under a fading background takes no touch yet.
    if (!tutorial::IsPartOf(m_kit.TopAt(m_kit.ScreenCenter(*card)), card)) return false;
    // The boss, else the first monster on the field.
    Unit* target = nullptr;
    // Remembers the first monster and goes on looking for the boss: with A, boss, B on the field,
    // A is replaced by the boss and the loop ends; with A, B the target stays A.
    for (Unit* unit : battle->Monsters) {
        auto* monster = dynamic_cast<Monster*>(unit);
        if (!monster) continue;
        if (!target) target = unit;
        if (monster->Prop && monster->Prop->MonsterDefine &&
            monster->Prop->MonsterDefine->id == BattleGuide::kTeachBossId) {
            target = unit;
            break;
        }
    }
    // Nothing to aim at yet, so the card is left alone and the cast is tried again on a later
    // frame.
    if (!target) return false;
    // Aimed at the ground under the target, where the skill's range is measured (a ray through
    // the middle of a tall model meets the ground far behind it).
    const FixVector3 foot = target->Prop->Pos();
    const std::optional<engine::Vector2> at =
        BattleScreenPoint(engine::Vector3(static_cast<float>(foot.x), 0, static_cast<float>(foot.z)));
    if (!at) return false;
    DragFinger(m_kit.ScreenCenter(*card), *at, "skill " + card->name());
    return true;
}

bool GuidePlayer::TapStatue(int32_t type) {
    MuseumMap* map = MuseumMap::Instance;
    if (!map || !map->Camera) return false;
    auto it = map->statueMap_.find(type);
    if (it == map->statueMap_.end() || !it->second || !it->second->activeInHierarchy()) return false;
    // The middle of the statue's pick box, which the map's tap ray looks for.
    engine::GameObject& statue = *it->second;
    const auto* box = statue.GetComponent<engine::BoxCollider>();
    const engine::Vector3 at = box ? statue.transform()->TransformPoint(box->center) : statue.transform()->position();
    // The museum has its own camera, so BattleScreenPoint, which reads the battle's, does not
    // serve here.
    const engine::Vector3 screen = map->Camera->WorldToScreenPoint(at);
    m_kit.ClickAt(engine::Vector2{screen.x, screen.y});
    touches.push_back({m_guide, m_step, "statue " + std::to_string(type)});
    return true;
}

bool GuidePlayer::TapLevel(int32_t level) {
    PveSystem* pve = PveSystem::Instance;
    PveCheckPointIconView* icon = pve ? pve->GetIconByPveLevel(level) : nullptr;
    const PveMapTouch* touch = pve && pve->m_map_root ? pve->m_map_root->GetComponent<PveMapTouch>() : nullptr;
    if (!icon || !touch || !touch->m_camera) return false;
    // Projected through the camera the map's touch component holds, so that the tap is given in
    // the same view that component works with.
    const engine::Vector3 screen = touch->m_camera->WorldToScreenPoint(icon->Anchor().position());
    m_kit.ClickAt(engine::Vector2{screen.x, screen.y});
    touches.push_back({m_guide, m_step, "level " + std::to_string(level)});
    return true;
}

// Expects a live GuideManager, which PlayUntil has checked. PlayUntil ignores the result: false
// means no touch was made, and the same step comes back here next frame if it still waits.
bool GuidePlayer::Answer(const GuideEvent& e) {
    GuideManager* guide = GuideManager::Instance;
    const auto kind = static_cast<GuideEventType>(e.t);
    const std::vector<std::string_view> values = base::Split(e.p, ',');
    switch (kind) {
        case GuideEventType::Click:
        case GuideEventType::ClickOnly:
        case GuideEventType::Press: {
            const std::string* path = guide->GetNameByKey(e.p);
            return path && ClickPath(*path);
        }
        case GuideEventType::Say:
        case GuideEventType::Say2: {
            GuideDialogue* box = kind == GuideEventType::Say ? guide->Dialogue() : guide->Dialogue2();
            engine::Button* next = box ? box->m_button_next.get() : nullptr;
            return next && ClickObject(*next->gameObject(), kind == GuideEventType::Say ? "Dialogue_Left/ButtonNext"
                                                                                        : "Dialogue_right/ButtonNext");
        }
        case GuideEventType::EndButtonIf: {
            // With choices[1] = 2, guide 1 clicks the path ending in "Clone2"; a guide without an
            // entry takes "Clone1".
            auto it = choices.find(guide->excute_id);
            const int32_t option = it == choices.end() ? 1 : it->second;
            return ClickPath("UIRoot/Guide/Dialogue_Choose/List/Grid/Clone" + std::to_string(option));
        }
        // The end of a loop does not say what the loop waits for. That stands in the step that
        // opened it, so its parameter is read through while_start_step; its fields are parted by
        // '|', not by ',' as in the other events.
        case GuideEventType::EndWhile: {
            const GuideModel* model = nullptr;
            if (auto it = guide->m_guides.find(guide->excute_id); it != guide->m_guides.end()) model = &it->second;
            if (!model || guide->while_start_step < 0 ||
                static_cast<size_t>(guide->while_start_step) >= model->steps.size())
                return false;
            const std::vector<std::string_view> loop =
                base::Split(model->steps[static_cast<size_t>(guide->while_start_step)].p, '|');
            const auto kind = static_cast<GuideWhileStarType>(loop.empty() ? -1 : Number(loop[0]));
            if (kind == GuideWhileStarType::ForbidBuild) return BuildTower();
            if (kind == GuideWhileStarType::HeroSkill) return CastSkill();
            return false;
        }
        case GuideEventType::Start: {
            // The first value is the start kind and the third the tower's key in the battle guide,
            // so fewer than three values give no tap.
            if (!values.empty() && static_cast<GuideStartType>(Number(values[0])) == GuideStartType::ForceSelectTower)
                return values.size() > 2 && TapTower(Number(values[2]));
            return false;
        }
        case GuideEventType::Wait: {
            // The second value is the statue's type or the level number, according to the kind; a
            // pickup needs none.
            const auto wait = static_cast<GuideWaitType>(values.empty() ? -1 : Number(values[0]));
            if (wait == GuideWaitType::MuseumPickup) return PickUpDrop();
            if (wait == GuideWaitType::ClickStatue && values.size() > 1) return TapStatue(Number(values[1]));
            if (wait == GuideWaitType::ClickPveOnly && values.size() > 1) return TapLevel(Number(values[1]));
            return false;
        }
        // Other kinds get no touch: PlayUntil keeps running frames until they are released some
        // other way or the limit is passed.
        default: return false;
    }
}

bool GuidePlayer::PlayUntil(const std::function<bool()>& done,
                            const std::function<bool(int32_t guide, int32_t step)>& stop) {
    // Cleared for each play, while ran, touches and m_builds carry over from one call to the next.
    m_failure.clear();
    // Real time, independent of the engine's clock, which may run on fixed frames.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(realLimit);
    int32_t lastGuide = -1, lastStep = -1, sameFrames = 0;
    while (!done()) {
        GuideManager* guide = GuideManager::Instance;
        const GuideEvent* e = guide ? RunningStep(*guide) : nullptr;
        if (e) {
            // Compares the step's own number `s`, not its index in the list. A new guide or number
            // starts the wait count again, so a loop passing through different steps is not taken
            // for one long wait.
            if (guide->excute_id != lastGuide || e->s != lastStep) {
                lastGuide = guide->excute_id;
                lastStep = e->s;
                sameFrames = 0;
                ran[lastGuide].push_back(lastStep);
                m_guide = lastGuide;
                m_step = lastStep;
            }
            // Leaves Failure() empty, which tells a requested stop from a wait or time limit that
            // ended the play.
            if (stop && stop(lastGuide, lastStep)) return false;
            if (guide->waiting) {
                // A touch a frame at most, and not in the frame the wait began: the control is laid
                // out by then.
                if (sameFrames > 0) Answer(*e);
                // Counts waiting frames only. With waitLimit 1200, the first makes no touch and
                // brings the count to 1, and the 1201st still answers, then brings it to 1201 and
                // fails.
                if (++sameFrames > waitLimit) {
                    m_failure = "guide " + std::to_string(lastGuide) + " step " + std::to_string(lastStep) +
                                ": the wait " + Describe(*e) + " was not released (" +
                                std::to_string(TouchesAt(lastGuide, lastStep)) + " touches answered it" +
                                (touches.empty() ? std::string() : ", the last: " + touches.back().what) + ")";
                    return false;
                }
            }
        }
        // Checked with or without a running step, since the wait count stands still while no guide
        // waits; this is what ends a play whose `done` never comes true.
        if (std::chrono::steady_clock::now() > end) {
            m_failure = "the play ran out of time at guide " + std::to_string(lastGuide) + " step " +
                        std::to_string(lastStep) + (e ? ": " + Describe(*e) : std::string());
            return false;
        }
        // The frame runs after the answer, so `done` and the running step are next read with the
        // touch's effects in place.
        m_kit.Step();
    }
    return true;
}

}  // namespace clientapp
