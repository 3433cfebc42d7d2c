// The step kinds that act on the interface: objects shown, hidden, moved, animated and made;
// clicks raised and buttons switched; music, sounds, panels, the scene-switch cover; the dialogue
// boxes, the highlight layer and the opening movie. A step whose object (or the component it
// needs) is missing is logged and does nothing.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "base/ValueConvert.h"
#include "core/AudioManager.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/LocalizeWidgets.h"
#include "core/ui/SwitchSceneController.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tutorial/GuideDialogue.h"
#include "tutorial/GuideHighLight.h"
#include "tutorial/GuideManager.h"
#include "tutorial/StartMovie.h"

namespace {

constexpr const char* kNoButton = "未找到按钮:";
constexpr const char* kMoviePath = "UIRoot/Guide/TipsEffect/StartMovie";

engine::Vector3 Vec(std::string_view text) {
    const auto v = Common::ParseVector3(text);
    return {v[0], v[1], v[2]};
}

// The part at `i`, "" when the parameter has fewer.
std::string_view Part(const std::vector<std::string_view>& parts, size_t i) {
    // The parts are views into the step's own parameter string, so they hold only as long as the
    // event does. An absent part reads like an empty one, and each step decides what that means.
    return i < parts.size() ? parts[i] : std::string_view();
}

std::optional<UIPanel> PanelNumbered(std::string_view text) {
    int32_t number = 0;
    // The number must name a member of kAllPanels; it is never cast straight to UIPanel, so a
    // number outside the list gives nothing instead of a panel that does not exist.
    if (base::ParseInt32(text, number) != base::IntParse::Ok) return std::nullopt;
    for (UIPanel panel : kAllPanels)
        if (static_cast<int32_t>(panel) == number) return panel;
    return std::nullopt;
}

// A template of the bundles by name; nullptr (logged) without one.
engine::GameObject* Template(std::string_view name) {
    engine::GameObject* prefab = ResManager::Instance ? ResManager::Instance->LoadPrefab(name) : nullptr;
    if (!prefab) engine::Debug::LogWarning("guide: no template \"" + std::string(name) + "\"");
    return prefab;
}

}  // namespace

float GuideManager::StepHidden(const GuideEvent& e) {
    // The parameter is a comma list of keys. A key that finds no object is passed over and the
    // rest of the list is still handled.
    for (std::string_view key : base::Split(e.p, ','))
        if (engine::GameObject* go = GetObjByKey(key)) go->SetActive(false);
    return 0;
}

float GuideManager::StepShow(const GuideEvent& e) {
    for (std::string_view key : base::Split(e.p, ','))
        if (engine::GameObject* go = GetObjByKey(key)) go->SetActive(true);
    return 0;
}

float GuideManager::StepClickInvoke(const GuideEvent& e) {
    engine::GameObject* go = GetObjByKey(e.p);
    // The button's event is raised directly, with no look at whether the button can be pressed at
    // the moment. An object with both components counts as a button.
    if (engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr) {
        button->onClick.Invoke();
    } else if (engine::Toggle* toggle = go ? go->GetComponent<engine::Toggle>() : nullptr) {
        // With the whole group off first, the chosen toggle goes from off to on even when it was
        // the selected one already. A toggle without a group is just set on.
        if (engine::ToggleGroup* group = toggle->group()) group->SetAllTogglesOff(true);
        toggle->SetIsOn(true);
    } else {
        engine::Debug::Log(kNoButton + e.p);
    }
    return 0;
}

namespace {

void SetClickable(GuideManager& guide, const GuideEvent& e, bool on) {
    for (std::string_view key : base::Split(e.p, ',')) {
        engine::GameObject* go = guide.GetObjByKey(key);
        // One missing object does not stop the list; the keys after it are still switched.
        if (!go) continue;
        if (auto* button = go->GetComponent<engine::Button>())
            button->SetInteractable(on);
        else if (auto* toggle = go->GetComponent<engine::Toggle>())
            toggle->SetInteractable(on);
        else
            engine::Debug::Log(kNoButton + e.p);
    }
}

// The follower at the target's world position, turned (0, 0, z), then moved by (x, y) locally.
void Follow(engine::GameObject& follower, engine::GameObject& target, engine::Vector3 offset, bool attach) {
    // The offset's z is an angle, not a depth: (10, -5, 90) turns the follower to 90 degrees about
    // z and shifts it by 10 and -5 in its parent's units.
    engine::Transform* t = follower.transform();
    if (attach) follower.SetActive(true);
    t->SetPosition(target.transform()->position());
    // The parent changes after the world position is set and that position is kept, so the
    // follower stays on the target. From here on it moves with the target.
    if (attach) t->SetParent(target.transform(), true);
    t->SetEulerAngles({0, 0, offset.z});
    // The shift comes after the change of parent, so an attached follower is moved along the
    // target's own axes and scale, and a free one along those of the parent it already had.
    t->SetLocalPosition(t->localPosition() + engine::Vector3{offset.x, offset.y, 0});
}

}  // namespace

float GuideManager::StepCanClick(const GuideEvent& e) {
    SetClickable(*this, e, true);
    return 0;
}

float GuideManager::StepCanotClick(const GuideEvent& e) {
    SetClickable(*this, e, false);
    return 0;
}

float GuideManager::StepFollowTarget(const GuideEvent& e) {
    const auto parts = base::Split(e.p, '|');
    engine::GameObject* follower = GetObjByKey(Part(parts, 0));
    // The target is looked up only once the follower is found; without either of them nothing
    // moves.
    engine::GameObject* target = follower ? GetObjByKey(Part(parts, 1)) : nullptr;
    if (follower && target) Follow(*follower, *target, Vec(Part(parts, 2)), true);
    return 0;
}

float GuideManager::StepMoveTarget(const GuideEvent& e) {
    const auto parts = base::Split(e.p, '|');
    engine::GameObject* follower = GetObjByKey(Part(parts, 0));
    engine::GameObject* target = follower ? GetObjByKey(Part(parts, 1)) : nullptr;
    // Without attaching, the follower keeps its parent and its active state. It is placed once and
    // does not go along when the target moves later.
    if (follower && target) Follow(*follower, *target, Vec(Part(parts, 2)), false);
    return 0;
}

float GuideManager::StepMove(const GuideEvent& e) {
    const auto parts = base::Split(e.p, '|');
    engine::GameObject* go = GetObjByKey(Part(parts, 0));
    if (!go) return 0;
    const engine::Vector3 v = Vec(Part(parts, 1));
    // The vector holds x, y and an angle, as in Follow, but it replaces the local position instead
    // of adding to it: (100, 40, 15) puts the object at (100, 40, 0), turned by 15 degrees.
    go->transform()->SetLocalPosition({v.x, v.y, 0});
    go->transform()->SetLocalEulerAngles({0, 0, v.z});
    return 0;
}

float GuideManager::StepMoveTween(const GuideEvent& e) {
    const auto parts = base::Split(e.p, '|');
    engine::GameObject* go = GetObjByKey(Part(parts, 0));
    if (!go) return 0;
    const base::Result<float> duration = base::ConvertValue<float>(Part(parts, 2));
    // Written as a negated comparison so that a NaN is refused along with negative numbers. Zero
    // passes.
    if (!duration || !(*duration >= 0)) {
        LogStep(e, "no duration; not moved");
        return 0;
    }
    // Here the vector is a full local position, z included. The step does not set `waiting`, so
    // the guide goes on while the object is still moving; a guide that needs the end of the move
    // has to pause for it.
    engine::Tweens::LocalMove(go->transform(), Vec(Part(parts, 1)), *duration);
    return 0;
}

float GuideManager::StepPlayAnim(const GuideEvent& e) {
    const auto parts = base::Split(e.p, ',');
    engine::GameObject* go = GetObjByKey(Part(parts, 0));
    if (!go) return 0;
    const std::string_view clip = Part(parts, 1);
    const std::string_view next = Part(parts, 2);
    // An object that is not active plays nothing, so it is switched on first. This sets the
    // object's own flag only: under a hidden parent it stays hidden.
    if (!go->activeInHierarchy()) go->SetActive(true);
    if (auto* animation = go->GetComponent<engine::Animation>()) {
        if (!animation->Play(clip)) LogStep(e, "the object has no clip \"" + std::string(clip) + "\"");
        // The third part is optional and starts when the clips already playing have finished. It
        // is queued even if the first clip was not found.
        if (!next.empty()) animation->PlayQueued(next, engine::QueueMode::CompleteOthers);
    } else if (auto* animator = go->GetComponent<engine::Animator>()) {
        // For an Animator the second part is the name of a trigger, not of a clip, and the third
        // part is not used.
        animator->SetTrigger(clip);
    } else {
        LogStep(e, "the object has no animation");
    }
    return 0;
}

float GuideManager::StepPlayMusic(const GuideEvent& e) {
    const auto parts = base::Split(e.p, ',');
    const base::Result<bool> loop = base::ConvertValue<bool>(Part(parts, 1));
    // A loop flag that is missing or does not read as a boolean counts as false, so the music
    // plays without looping.
    if (AudioManager::Instance) AudioManager::Instance->PlayMusic(Part(parts, 0), loop && *loop);
    return 0;
}

float GuideManager::StepPlaySound(const GuideEvent& e) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(e.p);
    return 0;
}

float GuideManager::StepSwitchScene(const GuideEvent& e) {
    // True plays the cover's "in" half and false its "out" half. Text that is no boolean is
    // refused before `waiting` is set, so the guide cannot hang on it.
    const base::Result<bool> in = base::ConvertValue<bool>(e.p);
    if (!in) {
        LogStep(e, "no boolean; nothing played");
        return 0;
    }
    engine::GameObject* coverGo = UIManager::Instance ? UIManager::Instance->SwitchScene : nullptr;
    auto* cover = coverGo ? coverGo->GetComponent<SwitchSceneController>() : nullptr;
    if (!cover) {
        // No cover could end the wait.
        LogStep(e, "no scene-switch cover; no wait");
        return 0;
    }
    // Set before the cover starts: if the cover called back at once, setting it afterwards would
    // overwrite the release and the guide would wait on.
    waiting = true;
    // The callback may run after the manager is gone, so it holds a reference that is checked at
    // that time instead of a bare `this`.
    engine::Ref<GuideManager> self(this);
    auto release = [self] {
        if (GuideManager* guide = self.Get()) guide->waiting = false;
    };
    if (*in)
        cover->PlayIn(release);
    else
        cover->PlayOut(release);
    return 0;
}

float GuideManager::SayOn(GuideDialogue* box, const GuideEvent& e) {
    if (!box) {
        LogStep(e, "its dialogue box is not there; passed over");
        return 0;
    }
    const auto parts = base::Split(e.p, '|');
    // The seven parts are the model, its clip, the title, the text, the position, the rotation and
    // the scale, in that order. Parts beyond the seventh are ignored, so a text that contains '|'
    // would shift everything after it.
    if (parts.size() < 7) {
        LogStep(e, "fewer than seven parts; passed over");
        return 0;
    }
    // The step returns at once and the interpreter holds at this flag until the action handed to
    // the box runs. As with the cover, it is set before the call that may lead to its release.
    waiting = true;
    engine::Ref<GuideManager> self(this);
    box->Say(parts[0], parts[1], parts[2], parts[3], Common::ParseVector3(parts[4]), Common::ParseVector3(parts[5]),
             Common::ParseVector3(parts[6]), [self] {
                 if (GuideManager* guide = self.Get()) guide->waiting = false;
             });
    return 0;
}

float GuideManager::StepSay(const GuideEvent& e) { return SayOn(Dialogue(), e); }

float GuideManager::StepSay2(const GuideEvent& e) { return SayOn(Dialogue2(), e); }

float GuideManager::StepHighLightOn(const GuideEvent& e) {
    if (!GuideHighLight::Ins) {
        LogStep(e, "no highlight layer");
        return 0;
    }
    std::vector<std::string> paths;
    // The layer takes paths, not objects, because it does its own lookup, so the keys are only
    // turned into names here. Keys without a name are left out; if none is left, the layer is
    // still shown, with the mask alone.
    for (std::string_view key : base::Split(e.p, ','))
        if (const std::string* path = GetNameByKey(key)) paths.push_back(*path);
    GuideHighLight::Ins->HighLightOn(paths);
    return 0;
}

float GuideManager::StepHighLightOff(const GuideEvent& e) {
    if (GuideHighLight::Ins)
        GuideHighLight::Ins->HighLightOff();
    else
        LogStep(e, "no highlight layer");
    return 0;
}

float GuideManager::StepOpenUI(const GuideEvent& e) {
    if (const std::optional<UIPanel> panel = PanelNumbered(e.p))
        UIManager::Open(*panel);
    else
        LogStep(e, "no such panel");
    return 0;
}

float GuideManager::StepCloseUI(const GuideEvent& e) {
    if (const std::optional<UIPanel> panel = PanelNumbered(e.p))
        UIManager::Close(*panel);
    else
        LogStep(e, "no such panel");
    return 0;
}

float GuideManager::StepCreatObj(const GuideEvent& e) {
    const auto keys = base::Split(e.p, ',');
    const std::string* names[4] = {};
    // All four keys go through the name table, the coordinates too: x and z are names that must
    // read as integers, not numbers written in the step itself.
    for (size_t i = 0; i < 4; ++i)
        if (!(names[i] = i < keys.size() ? GetNameByKey(keys[i]) : nullptr)) {
            LogStep(e, "needs a template, a reference object, x and z");
            return 0;
        }
    int32_t x = 0;
    int32_t z = 0;
    if (base::ParseInt32(*names[2], x) != base::IntParse::Ok || base::ParseInt32(*names[3], z) != base::IntParse::Ok) {
        LogStep(e, "x and z are no integers");
        return 0;
    }
    // The engine's own search (shown objects only), not the guide's cached lookup.
    engine::GameObject* reference = engine::GameObject::Find(*names[1]);
    if (!reference) {
        LogStep(e, "no reference object " + *names[1]);
        return 0;
    }
    engine::GameObject* prefab = Template(*names[0]);
    if (!prefab) return 0;
    // The copy becomes a sibling of the reference object, not its child, so its position is
    // measured in the space of the reference's parent.
    engine::GameObject* copy = engine::Object::Instantiate(prefab, reference->transform()->parent());
    // The height is fixed at 0: names "3" and "-2" give the local position (3, 0, -2).
    copy->transform()->SetLocalPosition({static_cast<float>(x), 0, static_cast<float>(z)});
    copy->transform()->SetLocalScale(engine::Vector3::one());
    return 0;
}

float GuideManager::StepPlayStartMovie(const GuideEvent& e) {
    engine::GameObject* go = GetObj(kMoviePath);
    auto* movie = go ? go->GetComponent<StartMovie>() : nullptr;
    if (movie)
        movie->StartPlayMovie(nullptr);
    else
        LogStep(e, "no opening movie");
    return 0;
}

float GuideManager::StepText(const GuideEvent& e) {
    // Only the first comma divides, so "12,a,b" gives the object key "12" and the text key "a,b".
    // Without a comma the whole parameter is the object key and the text key is empty.
    const size_t comma = e.p.find(',');
    const std::string_view key = std::string_view(e.p).substr(0, comma);
    const std::string textKey = comma == std::string::npos ? std::string() : e.p.substr(comma + 1);
    engine::GameObject* go = GetObjByKey(key);
    if (!go) return 0;
    // The localising widget is asked first and gets the key itself; a plain text gets the string
    // already looked up, so it keeps that string until something sets it again.
    if (auto* localization = go->GetComponent<Corvane::UILocalization>())
        localization->SetKey(textKey);
    else if (auto* text = go->GetComponent<engine::Text>())
        text->SetText(Corvane::UILocalize::Get(textKey));
    else
        LogStep(e, "the object shows no text");
    return 0;
}

float GuideManager::StepCreateGameObject(const GuideEvent& e) {
    const auto parts = base::Split(e.p, '|');
    engine::GameObject* prefab = Template(Part(parts, 0));
    if (!prefab) return 0;
    const std::string* parentPath = GetNameByKey(Part(parts, 1));
    // The parent is optional: with no name, an empty one or one that finds no object, the copy is
    // made without a parent.
    engine::GameObject* parent = parentPath && !parentPath->empty() ? GetObj(*parentPath) : nullptr;
    engine::GameObject* made = engine::Object::Instantiate(prefab, parent ? parent->transform() : nullptr);
    // Only the position is set; rotation and scale stay as the template has them, unlike in
    // StepCreatObj, which sets the scale to one.
    made->transform()->SetLocalPosition(Vec(Part(parts, 2)));
    return 0;
}

float GuideManager::StepRemoveGameObject(const GuideEvent& e) {
    if (engine::GameObject* go = GetObjByKey(e.p)) engine::Object::Destroy(go);
    return 0;
}

float GuideManager::StepPositionAddition(const GuideEvent& e) {
    const auto parts = base::Split(e.p, '|');
    engine::GameObject* go = GetObjByKey(Part(parts, 0));
    // The vector is added to the current position, so running the step again, in a loop for
    // example, moves the object further: (0, 5, 0) run three times adds up to 15.
    if (go) go->transform()->SetLocalPosition(go->transform()->localPosition() + Vec(Part(parts, 1)));
    return 0;
}

float GuideManager::StepMoveTargetUIToWorld(const GuideEvent& e) {
    const auto parts = base::Split(e.p, '|');
    engine::GameObject* ui = GetObjByKey(Part(parts, 0));
    engine::GameObject* world = ui ? GetObjByKey(Part(parts, 1)) : nullptr;
    if (!ui || !world) return 0;
    // The camera is the fourth part, after the offset. It is the one that draws the world object;
    // the UI camera comes from the UI manager.
    engine::GameObject* cameraGo = GetObjByKey(Part(parts, 3));
    const engine::Camera* camera = cameraGo ? cameraGo->GetComponent<engine::Camera>() : nullptr;
    const engine::Camera* uiCamera = UIManager::Instance ? UIManager::Instance->UICamera() : nullptr;
    if (!camera || !uiCamera) {
        LogStep(e, camera ? "no UI camera" : "the camera object has no camera");
        return 0;
    }
    const engine::Vector3 offset = Vec(Part(parts, 2));
    engine::Transform* t = ui->transform();
    // The world point goes to the screen through the world's camera and back into the world
    // through the UI camera, so both objects appear at the same spot on the screen. It is worked
    // out once; if the camera or the object moves afterwards, the UI object stays behind.
    t->SetPosition(uiCamera->ScreenToWorldPoint(camera->WorldToScreenPoint(world->transform()->position())));
    t->SetEulerAngles({0, 0, offset.z});
    // As in Follow, the shift is local and comes last, and the offset's z has already been used as
    // the angle.
    t->SetLocalPosition(t->localPosition() + engine::Vector3{offset.x, offset.y, 0});
    return 0;
}
