/*
 * Runs the weapon forging page: a bar of slots, a three-reel machine, the costs, automatic
 * spinning and the unlocking of further slots. InitMyWeapon loads the weapon and fills the bar,
 * whose selection callback sets costs and buttons; Show then makes the page visible. A spin takes
 * its costs, sends the request and waits for the reply, a refusal or the time limit. The reply
 * stops the reels, and FinishSpin stores the value, refreshes the texts and may start the next
 * automatic spin. The page works on a copy of the tech model, so the copy is read again after each
 * unlock or forge.
 */
#include "commerce/panels/WeaponInfo.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/ShopToggle.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Waits.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/PossessionRules.h"
#include "player/TechSystem.h"
#include "screens/heroes/InfoTowerController.h"
#include "screens/heroes/ScreenParts.h"
#include "screens/heroes/ShareLink.h"
#include "screens/heroes/TechController.h"
#include "services/FBManager.h"
#include "tutorial/GuideManager.h"

namespace {

using IconState = WeaponValueIcon::IconState;

// The symbol all three reels stop on when the reply grants an extra roll; the real symbols follow
// in a second spin.
constexpr int32_t kExtraRollSymbol = 6;
// The level of the base checkpoint that must be passed before the weapon tips may show, unless
// Setting::CloseGuide is set.
constexpr int32_t kWeaponCheckPointLevel = 202;
constexpr const char* kModelFolder = "UI/3dicon/";
// The page's clips; the lengths of the built layout, which assets may change.
constexpr const char* kSkullClip = "Tips3Skull";
// Used twice: as the length of the built clip, and as the wait when the object has no such clip to
// play.
constexpr float kSkullSeconds = 1.0f;
constexpr const char* kFlyClip = "WeaponSlotSave";
constexpr float kFlySeconds = 0.5f;
constexpr const char* kAddedAttackClip = "WeaponSlotSave2";
constexpr const char* kValueClip = "WeaponValue";
constexpr const char* kGrowClip = "Grow";
constexpr const char* kUnlockOut = "1stSpinOut";
constexpr const char* kUnlockIn = "1stSpinIn";
constexpr const char* kUnlockInNow = "1stSpinInNow";
constexpr const char* kUnlockOutNow = "1stSpinOutNow";
constexpr float kUnlockOffX = 1200;

using accessors::Tables;

std::string Loc(const std::string& key) { return Corvane::UILocalize::Get(key); }

using accessors::TipsRed;

// The element at `index` of a list read by level or tier; nothing, logged, past its end.
std::optional<int32_t> At(const std::vector<int32_t>& list, int64_t index, const char* what) {
    // Negative indexes come from callers that subtract one from a level, such as level 0. In a
    // list of three, 2 is the last index that reads; 3 is logged and gives nothing, and the caller
    // decides what that means.
    if (index < 0 || static_cast<uint64_t>(index) >= list.size()) {
        base::LogWarning(std::string("forge: ") + what + " has no element " + std::to_string(index));
        return std::nullopt;
    }
    return list[static_cast<size_t>(index)];
}

void SetShownGo(engine::GameObject* go, bool shown) { screenparts::SetShown(go, shown); }

void AddClips(engine::UINode& node, std::initializer_list<std::pair<const char*, float>> clips) {
    // An Animation already on the node is kept and gains the clips, so a node can be given clips
    // more than once.
    auto* anim = node.gameObject()->GetComponent<engine::Animation>();
    if (!anim) anim = node.Add<engine::Animation>();
    for (const auto& [name, length] : clips) {
        engine::AnimationClip clip;
        clip.name = name;
        clip.length = length;
        anim->AddClip(std::move(clip));
    }
}

// The tower screen's switch to the page (forward from its start) or back (backwards from its end).
void PlaySwitch(engine::Animation& anim, bool backwards) {
    // Both directions use the same clip. Play comes first and speed and time are set afterwards,
    // so a backwards run begins at the clip's end with speed -1.
    if (!anim.Play(InfoTowerController::kSwitchClip)) return;
    engine::AnimationState* state = anim.GetState(InfoTowerController::kSwitchClip);
    if (!state) return;
    state->speed = backwards ? -1.0f : 1.0f;
    state->time = backwards ? state->length : 0.0f;
    if (!backwards) return;
    // A clip played backwards does not end by itself at its start: it is stopped there.
    engine::Ref<engine::Animation> target(&anim);
    // The call comes after the clip's whole length, by which time the animation may be destroyed;
    // the Ref is checked for that before it is used.
    engine::Tweens::DelayedCall(state->length, [target] {
        if (target) target->Stop(InfoTowerController::kSwitchClip);
    }).SetTarget(&anim);
}

// Plays the clip of the object's animation; its length, or `fallback` when the object has none.
float PlayClip(engine::GameObject* go, const char* clip, float fallback = 0) {
    auto* anim = go ? go->GetComponent<engine::Animation>() : nullptr;
    // An object that is inactive in the hierarchy plays nothing and returns the fallback, so
    // callers that wait for the clip show the object first.
    engine::AnimationState* state = anim && go->activeInHierarchy() ? anim->GetState(clip) : nullptr;
    if (!state) return fallback;
    anim->Play(clip);
    return state->length;
}

}  // namespace

// ---- one slot icon ----------------------------------------------------------------------------

void WeaponValueIcon::Build(engine::UINode& node) {
    node.Size(110, 110);
    // All pictures start hidden; Init and SetValue show the one that fits. The RealLocked button
    // lies over the whole icon, so its click can explain why the slot is closed.
    for (const char* name : {"Locked", "Unlock"}) node.Image(name).Stretch().Raycast(false).Active(false);
    for (const char* name : {"Value1", "Value2", "Value3"}) {
        engine::UINode v = node.Image(name);
        v.Stretch().Raycast(false).Active(false);
        v.Text("Text", "", 24).Stretch().Raycast(false);
        AddClips(v, {{kValueClip, 0.5f}});
    }
    engine::UINode locked = node.Button("RealLocked");
    locked.Stretch().Active(false);
    locked.Text("Info", "", 18).Stretch().Raycast(false);
}

void WeaponValueIcon::Awake() {
    if (RealLockedStateGo) RealLockedStateGo->onClick.AddListener([this] { OnClickRealLocked(); }, Life());
}

// Init and SetValue both start here, so at most one picture is left showing whatever the icon
// showed before.
void WeaponValueIcon::HideStates() {
    for (engine::GameObject* go :
         {LockedStateGo.get(), UnlockStateGo.get(), ValueState1Go.get(), ValueState2Go.get(), ValueState3Go.get()})
        SetShownGo(go, false);
    screenparts::SetShown(RealLockedStateGo.get(), false);
}

// Sets the state and its picture. Forged shows nothing by itself: the caller follows with
// SetValue, which picks the picture for the number. Hide switches off the whole object, and any
// later Init switches it on again first.
void WeaponValueIcon::Init(IconState iconState) {
    state = iconState;
    HideStates();
    gameObject()->SetActive(true);
    if (m_toggle) m_toggle->SetInteractable(true);
    switch (iconState) {
        case IconState::RealLocked:
        // Both closed states look the same; they differ only in the tip OnClickRealLocked gives.
        case IconState::PreLocked:
            screenparts::SetShown(RealLockedStateGo.get(), true);
            screenparts::SetText(InfoText, Loc("Fight_Tip_Info_Lock"));
            break;
        case IconState::Locked: SetShownGo(LockedStateGo, true); break;
        case IconState::Unlocked: SetShownGo(UnlockStateGo, true); break;
        case IconState::Forged: break;
        case IconState::Hide: gameObject()->SetActive(false); break;
    }
}

// Changes the number and picture but not `state`. A slot forged for the first time therefore stays
// Unlocked until the bar is filled again, which does no harm to callers because they treat
// Unlocked and Forged alike.
void WeaponValueIcon::SetValue(int32_t value) {
    Value = value;
    HideStates();
    // Zero is an open slot with no value yet and -1 a locked one; neither has a percentage to
    // show.
    if (value == 0) {
        SetShownGo(UnlockStateGo, true);
        return;
    }
    if (value == -1) {
        SetShownGo(LockedStateGo, true);
        return;
    }
    const std::string text = std::to_string(value) + "%";
    // The picture follows the size of the value: 150 still takes the first, larger values the
    // second, and from kMaxValue on the third.
    if (value <= 150) {
        SetShownGo(ValueState1Go, true);
        screenparts::SetText(Value1Text, text);
    } else if (value < WeaponInfo::kMaxValue) {
        SetShownGo(ValueState2Go, true);
        screenparts::SetText(Value2Text, text);
    } else {
        SetShownGo(ValueState3Go, true);
        screenparts::SetText(Value3Text, text);
    }
}

void WeaponValueIcon::PlayAnim() {
    // Only the value picture now showing is played; a slot without a value has none active, so
    // nothing happens.
    for (engine::GameObject* go : {ValueState1Go.get(), ValueState2Go.get(), ValueState3Go.get()})
        if (go && go->activeSelf()) PlayClip(go, kValueClip);
}

void WeaponValueIcon::OnClickRealLocked() {
    if (state == IconState::RealLocked) TipsRed("UI_Weapon_Unlock1");
    if (state == IconState::PreLocked) TipsRed("UI_Weapon_Unlock2");
}

// ---- the bar ----------------------------------------------------------------------------------

void WeaponValueBar::Build(engine::UINode& node) {
    engine::UINode mask = node.Child("Mask");
    mask.Stretch();
    engine::UINode layout = mask.Child("Layout");
    layout.Size(120.0f * kIcons, 120).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f});
    // The group keeps one toggle on, so the bar has a selection once a slot was chosen. Init has
    // to allow for this when it clears the toggles.
    layout.Add<engine::ToggleGroup>()->allowSwitchOff = false;
    for (int32_t i = 0; i < kIcons; ++i) {
        engine::UINode icon = layout.Toggle(i == 0 ? "Clone" : "Clone (" + std::to_string(i) + ")");
        // Icons are 120 apart with their centres at 60, 180, 300 and so on from the left edge of
        // the layout.
        icon.Pos(60.0f + 120.0f * static_cast<float>(i), 0);
        WeaponValueIcon::Build(icon);
        icon.Add<WeaponValueIcon>();
    }
}

void WeaponValueBar::TakeIcons() {
    // Collects the icons once, on the first Init; later calls keep the list, so the icon pointers
    // and levels stay the same for the life of the bar.
    if (!WeaponValueIconList.empty() || !contentPanel) return;
    engine::Transform* content = contentPanel->transform();
    for (int32_t i = 0; i < content->childCount() && i < kIcons; ++i)
        if (auto* icon = content->GetChild(i)->gameObject()->GetComponent<WeaponValueIcon>()) {
            // Levels start at 1 and follow the order of the children. A child without the
            // component is skipped and uses up no level, so the icon of level n is always at list
            // index n - 1.
            icon->Level = static_cast<int32_t>(WeaponValueIconList.size()) + 1;
            WeaponValueIconList.push_back(icon);
        }
}

// Gives each slot its state from left to right, then selects the last usable one, which runs
// `toggleChanged` before this returns. Whatever that callback reads must be set beforehand. It may
// be called again at any time, as after an unlock.
void WeaponValueBar::Init(const TechModel& techModel, int32_t maxLevel, std::function<void(bool)> toggleChanged) {
    TakeIcons();
    engine::ToggleGroup* group = contentPanel ? contentPanel->GetComponent<engine::ToggleGroup>() : nullptr;
    const WeaponValueIcon* previous = nullptr;
    for (size_t i = 0; i < WeaponValueIconList.size(); ++i) {
        WeaponValueIcon* icon = WeaponValueIconList[i];
        // Slot n opens at tech level n + 1, because level 1 is a weapon with no open slot. With
        // maxLevel 4 and tech level 2, slot 1 is Unlocked, slot 2 Locked, slot 3 PreLocked and the
        // rest hidden.
        const int32_t level = static_cast<int32_t>(i) + 1;
        // Icons beyond the model's slots count as empty instead of reading past the array.
        const int32_t value = i < TechModel::kSlots ? techModel.m_tech_value[i] : 0;
        const IconState p = previous ? previous->state : IconState::Unlocked;
        icon->Value = value;
        // After the first closed slot everything is hidden, so the bar ends with one slot that
        // says why it cannot be opened yet.
        if (previous && (p == IconState::RealLocked || p == IconState::PreLocked || p == IconState::Hide)) {
            icon->Init(IconState::Hide);
        } else if (value >= 1) {
            // Init must come before SetValue: it hides every picture, so the other way round the
            // value would vanish again.
            icon->Init(IconState::Forged);
            icon->SetValue(value);
        } else if (maxLevel < level + 1) {
            // The tower's level does not allow this slot at all. This is tested before the tech
            // level, so the icon's tip names the tower limit and not the slot before it.
            icon->Init(IconState::RealLocked);
        } else if (techModel.m_tech_level < level + 1) {
            // Only the first slot still to be opened is Locked and can be unlocked; the one after
            // it is PreLocked until then.
            icon->Init(previous && p == IconState::Locked ? IconState::PreLocked : IconState::Locked);
        } else {
            icon->Init(IconState::Unlocked);
        }
        if (icon->state != IconState::Hide && icon->m_toggle) {
            // The listeners of the last fill are removed first; without this, each new Init would
            // make one selection run the callback once more.
            icon->m_toggle->onValueChanged.RemoveAllListeners();
            icon->m_toggle->onValueChanged.AddListener([toggleChanged](bool on) { toggleChanged(on); }, icon->Life());
        }
        previous = icon;
    }
    for (WeaponValueIcon* icon : WeaponValueIconList)
        if (icon->m_toggle) {
            // Toggles are switched off silently while they join the group, so no callback runs
            // before all the slots have their states.
            icon->m_toggle->SetGroup(group);
            icon->m_toggle->SetIsOnWithoutNotify(false);
        }
    WeaponValueIcon* last = nullptr;
    // The last usable slot wins, which is the Locked one when there is one, so the page opens on
    // the next thing to do.
    for (WeaponValueIcon* icon : WeaponValueIconList)
        if (icon->state == IconState::Locked || icon->state == IconState::Unlocked || icon->state == IconState::Forged)
            last = icon;
    if (group) group->SetAllTogglesOff(false);
    if (last && last->m_toggle) {
        // A group that keeps one toggle on may have kept this one: the selection runs all the same.
        if (last->m_toggle->isOn())
            toggleChanged(true);
        else
            last->m_toggle->SetIsOn(true);
        // Runs after the selection, when the states and the visible icons are final.
        SnapTo(last);
    }
}

WeaponValueIcon* WeaponValueBar::Selected() const {
    // A hidden icon is not a selection even if its toggle is still on; callers get nullptr and do
    // nothing.
    for (WeaponValueIcon* icon : WeaponValueIconList)
        if (icon->m_toggle && icon->m_toggle->isOn() && icon->gameObject()->activeSelf()) return icon;
    return nullptr;
}

void WeaponValueBar::SnapTo(const WeaponValueIcon* icon) {
    if (!icon || !contentPanel) return;
    auto* content = contentPanel->GetComponent<engine::RectTransform>();
    if (!content) return;
    // Both places are taken in the bar's own space, so their difference does not depend on how far
    // the bar is scrolled. The third icon, 300 to the right of the content's origin, gives x =
    // -300, which brings it to the content's anchor.
    const engine::Vector3 contentAt = transform()->InverseTransformPoint(contentPanel->transform()->position());
    const engine::Vector3 iconAt = transform()->InverseTransformPoint(icon->transform()->position());
    content->SetAnchoredPosition({contentAt.x - iconAt.x, contentAt.y - iconAt.y});
}

// ---- the page: layout and life -------------------------------------------------------------

void WeaponInfo::Build(engine::UINode& node) {
    node.Stretch();
    engine::UINode info = node.Child("Info");
    info.Size(500, 500).Pos(-360, 60);
    info.Image("Icon").Size(160, 160).Pos(-140, 140);
    for (const char* name :
         {"Name", "Level", "ForgeLevel", "ForgeLevelPlus", "AddedAttack", "SumValue", "Desc", "SkillDesc", "Standard"})
        info.Text(name, "", 22).Size(300, 36);
    info.Button("ButtonPrev", "btn_left").Size(60, 60).Pos(-200, -200);
    info.Button("ButtonNext", "btn_right").Size(60, 60).Pos(200, -200);

    engine::UINode roll = node.Child("Roll");
    roll.Size(760, 520).Pos(200, 80);
    engine::UINode machine = roll.Child("SlotMachine");
    machine.Size(720, 400);
    SlotMachineNode::Build(machine);
    machine.Add<SlotMachineNode>();
    engine::UINode values = roll.Child("Values");
    values.Size(720, 40).Pos(0, -230);
    // Awake finds this node by the path "Roll/Values" and takes its texts in child order;
    // InitMyWeapon fills them from SlotValues by the same index, so the order here matters.
    for (int32_t i = 1; i <= 6; ++i) values.Text("Value" + std::to_string(i), "", 20).Size(100, 40);
    AddClips(roll, {{kGrowClip, 0.5f}});
    engine::UINode head = roll.Child("Weapon");
    head.Size(300, 80).Pos(0, 300);
    head.Image("Icon").Size(70, 70).Pos(-110, 0);
    head.Text("Name", "", 24).Size(200, 36).Pos(40, 16);
    head.Text("Level", "", 20).Size(200, 30).Pos(40, -20);
    roll.Text("Grow", "", 28).Size(200, 40).Pos(-200, 230);
    roll.Text("GrowReal", "", 28).Size(200, 40).Pos(200, 230);
    engine::UINode skull = roll.Child("Tips3Skull");
    skull.Size(400, 200).Active(false);
    AddClips(skull, {{kSkullClip, kSkullSeconds}});
    roll.Child("Tips3Crow").Size(400, 200).Active(false);
    roll.Button("ButtonShare", "btn_share").Size(120, 60).Pos(300, 230).Active(false);
    roll.Button("ButtonIntro", "btn_intro").Size(60, 60).Pos(-340, 230);

    engine::UINode buttons = node.Child("Buttons");
    buttons.Size(600, 100).Pos(200, -230);
    buttons.Button("ButtonFunction", "btn_spin", "UI_Reset").Size(200, 80).Pos(100, 0);
    buttons.Button("ButtonAuto", "btn_auto", "UI_Automatic").Size(200, 80).Pos(-140, 0);
    node.Button("ButtonClose", "btn_close").Size(80, 80).Pos(580, 310);

    engine::UINode costs = node.Child("Costs");
    costs.Size(600, 60).Pos(200, -300);
    for (const char* name : {"Cost1", "Cost2"}) costs.Image(name).Size(140, 50).Text("Count", "", 20).Stretch();
    for (const char* name : {"Own1", "Own2", "Crystal"}) costs.Text(name, "", 20).Size(120, 50);
    costs.Button("ButtonCrystal", "btn_add").Size(50, 50).Pos(280, 0);

    // The bar's cover while a spin runs (the bar itself is beside the page, drawn below it).
    node.Button("ListBlock").Size(1200, 130).Pos(0, -380).Tint({0, 0, 0, 0.01f}).Active(false);

    engine::UINode unlock = node.Child("UnlockInfo");
    // In at x 0, out at kUnlockOffX; its clips are the slides.
    unlock.Size(500, 300).Pos(kUnlockOffX, 80);
    // These clips carry only a name and a length here; MoveUnlockInfo sets the panel's final
    // position itself.
    AddClips(unlock, {{kUnlockOut, 0.3f}, {kUnlockIn, 0.3f}, {kUnlockInNow, 0.3f}, {kUnlockOutNow, 0.3f}});
    unlock.Text("Now", "", 22).Size(480, 100).Pos(0, 60);
    unlock.Text("Next", "", 22).Size(480, 100).Pos(0, -60);

    engine::UINode africa = node.Child("Africa");
    africa.Size(400, 60).Pos(-360, -300);
    africa.Slider("Slider").Size(300, 30);
    africa.Text("Value", "", 20).Size(100, 30).Pos(200, 0);

    engine::UINode fly = node.Child("FlyAnim");
    fly.Size(200, 60).Active(false);
    fly.Text("Text", "", 30).Stretch();
    AddClips(fly, {{kFlyClip, kFlySeconds}});
    engine::UINode added = node.Child("AddedAttackAnim");
    added.Size(10, 10);
    AddClips(added, {{kAddedAttackClip, 0.5f}});
    node.Child("Model").Size(300, 300).Pos(-360, 140);

    engine::UINode autoSpin = node.Child("AutoSpin");
    autoSpin.Stretch().Active(false);
    autoSpin.Button("ButtonStop", "btn_stop", "UI_AutomaticStop").Size(200, 80).Pos(200, -230);

    engine::UINode setting = node.Child("AutoSetting");
    setting.Size(500, 560).Active(false);
    AutoSpinSetting::Build(setting);
    setting.Add<AutoSpinSetting>();
    setting.Button("ButtonStart", "btn_ok", "UI_OK").Size(160, 70).Pos(-100, -240);
    setting.Button("ButtonCancel", "btn_cancel", "UI_Cancel").Size(160, 70).Pos(100, -240);

    engine::UINode tips = node.Child("Tips");
    tips.Size(60, 60).Pos(-560, 300).Active(false);
    tips.Child("Unlock").Size(60, 60);
    tips.Child("Slot").Size(60, 60);
    engine::UINode hot = node.Child("TipsHot");
    hot.Size(400, 60).Pos(200, -160).Active(false);
    hot.Text("Text", "", 20).Stretch();
}

void WeaponInfo::BuildBar(engine::UINode& holder) {
    holder.Stretch();
    engine::UINode list = holder.Child("List");
    list.Size(1200, 130).Pos(0, -380);
    WeaponValueBar::Build(list);
    list.Add<WeaponValueBar>();
}

// The bar lives outside the page's node, so it is handed over here and not found as a child. With
// no holder or no "List" the part is null, and the page runs without a bar.
void WeaponInfo::SetBar(engine::GameObject* holder) {
    BarHolder = holder;
    engine::GameObject* list = holder ? engine::FindByPath(*holder, "List") : nullptr;
    WeaponValueBarPart = list ? list->GetComponent<WeaponValueBar>() : nullptr;
}

void WeaponInfo::Awake() {
    // Ties a button to a method for the life of the page; a button missing from the layout is
    // passed over.
    auto bind = [this](engine::Button* button, void (WeaponInfo::*action)()) {
        if (button) button->onClick.AddListener([this, action] { (this->*action)(); }, Life());
    };
    bind(SpinButton.get(), &WeaponInfo::OnClickSpin);
    bind(CloseButton.get(), &WeaponInfo::OnClickClose);
    bind(AutoSettingButton.get(), &WeaponInfo::OnClickAutoSetting);
    bind(AutoSpinButton.get(), &WeaponInfo::OnClickAutoSpin);
    bind(GetCrystalButton.get(), &WeaponInfo::OnClickGetCrystal);
    bind(PrevGradeButton.get(), &WeaponInfo::OnClickPrevGrade);
    bind(NextGradeButton.get(), &WeaponInfo::OnClickNextGrade);
    bind(Button_Share.get(), &WeaponInfo::OnClickShare);
    if (AutoSettingCancelButton)
        AutoSettingCancelButton->onClick.AddListener(
            [this] { screenparts::SetShown(AutoSpinSettingPart.get(), false); }, Life());
    if (AutoSpinStopButton) AutoSpinStopButton->onClick.AddListener([this] { SetAutoSpin(false); }, Life());
    if (WeaponValueBarBlock) WeaponValueBarBlock->onClick.AddListener([] { TipsRed("UI_Invalid_1"); }, Life());
    // Collected once in child order, so that index i here is index i of SlotValues.
    if (engine::GameObject* values = engine::FindByPath(*gameObject(), "Roll/Values"))
        for (int32_t i = 0; i < values->transform()->childCount(); ++i)
            if (auto* text = values->transform()->GetChild(i)->gameObject()->GetComponent<engine::Text>())
                SlotValueTexts.push_back(text);
    // Replies reach the page even while it is hidden, since these subscriptions last as long as
    // the page and not only while it is enabled. The handlers check m_awaited themselves.
    if (TechSystem::Instance) {
        m_spined = TechSystem::Instance->OnSpined.Subscribe(
            [this](std::vector<int32_t> symbols, std::vector<::Chest> chests, int32_t extra) {
                OnSpined(std::move(symbols), std::move(chests), extra);
            },
            Life());
        m_refused = TechSystem::Instance->OnForgeRefused.Subscribe([this](int64_t) { OnForgeRefused(); }, Life());
    }
    // Looks upwards for the nearest tower screen, so the page can sit at any depth below it.
    // Without one the page still works, only without the switch animation and the return to the
    // attack view.
    for (engine::Transform* t = transform()->parent(); t && !m_tower; t = t->parent())
        m_tower = t->gameObject()->GetComponent<InfoTowerController>();
    // Over a copied template's page, never over another page a caller set.
    if (m_tower && (!m_tower->WeaponPage() || dynamic_cast<WeaponInfo*>(m_tower->WeaponPage())))
        m_tower->SetWeaponPage(this);
    // Built shown so that it wakes with the screen; the weapon button shows it.
    gameObject()->SetActive(false);
    SetShownGo(BarHolder.get(), false);
}

void WeaponInfo::OnDestroy() {
    // Clears the screen's pointer only if it still names this page, so a page that took its place
    // is left alone.
    if (m_tower && m_tower->WeaponPage() == this) m_tower->SetWeaponPage(nullptr);
}

void WeaponInfo::OnEnable() {
    if (!ItemSystem::Instance) return;
    // Follows the item stacks while the page is enabled, so the counts, the red numbers and
    // enoughItemToSpin stay right when items are won or spent elsewhere.
    m_items = ItemSystem::Instance->m_item_change_event.Subscribe(
        [this](int32_t id) {
            if (slotMachineDef && (id == slotMachineDef->CostItemId || id == slotMachineDef->CostItemId2))
                UpdateResource();
        },
        Life());
}

// Drops the subscription taken in OnEnable; the next OnEnable takes a new one.
void WeaponInfo::OnDisable() { m_items = base::Subscription{}; }

bool WeaponInfo::IsShown() const { return gameObject()->activeSelf(); }

// ---- derived values --------------------------------------------------------------------------

int64_t WeaponInfo::MuseumLevel() const { return accessors::MuseumLevel(); }

// The index of the tier the museum level has reached, never negative. It picks both the value
// ceiling and the hint text, so the two always speak of the same tier.
int32_t WeaponInfo::TierOfOpenSlotMax() const {
    if (!slotMachineDef) return 0;
    const int32_t tier = player::ForgeTier(slotMachineDef->OpenSlotMax, MuseumLevel());
    if (tier < 0) {
        // The list starts above the player's museum level: the first tier rather than none.
        base::LogWarning("forge: no OpenSlotMax element at museum level " + std::to_string(MuseumLevel()) + ": tier 0");
        return 0;
    }
    return tier;
}

// The highest value a slot may be forged to at this tier. Nothing means that the table has no such
// entry: OnClickSpin then refuses to spin, while the greying code treats it as no ceiling reached.
std::optional<int32_t> WeaponInfo::WeaponMaxValue() const {
    if (!slotMachineDef) return std::nullopt;
    return At(slotMachineDef->AutoSpin, TierOfOpenSlotMax(), "AutoSpin");
}

std::string WeaponInfo::WeaponHotTips() const {
    // Tiers count from 0 and the text keys from 1: tier 0 reads "UI_Strengthen_Tips_Hot1".
    return "UI_Strengthen_Tips_Hot" + std::to_string(TierOfOpenSlotMax() + 1);
}

std::optional<int64_t> WeaponInfo::MaxForgeAfrica() const {
    const table::Config* config = Tables();
    return config ? player::ForgeBonusTarget(*config, MuseumLevel()) : std::nullopt;
}

// The highest tech level the weapon can reach at the current tower level, so `towerLevel` must be
// set first. The table counts slots, and one is added for the starting level: an entry of 4 gives
// 5. Without an entry the result is 1, a weapon with no slot to open.
int32_t WeaponInfo::maxWeaponLevel() const {
    if (!slotMachineDef) return 1;
    const std::optional<int32_t> slots = At(slotMachineDef->MaxUpgradeByTowerLv, towerLevel - 1, "MaxUpgradeByTowerLv");
    return slots ? *slots + 1 : 1;
}

// The growth from all slots together, through `weaponValue`; curWeaponGrowValue does the same sum
// with the value of the latest spin alone. Both give 0 without a weapon type or a row for the
// grade.
double WeaponInfo::weaponGrowValue() const {
    const table::Config* config = Tables();
    const table::TowerDefine* row = config && towerType ? config->GetTowerByTypeAndLevel(towerType, curGrade) : nullptr;
    return row ? player::WeaponGrowValue(row->WeaponFocus, weaponValue) : 0.0;
}

double WeaponInfo::curWeaponGrowValue() const {
    const table::Config* config = Tables();
    const table::TowerDefine* row = config && towerType ? config->GetTowerByTypeAndLevel(towerType, curGrade) : nullptr;
    return row ? player::WeaponGrowValue(row->WeaponFocus, curWeaponValue) : 0.0;
}

int32_t WeaponInfo::SelectedLevel() const {
    const WeaponValueIcon* icon = WeaponValueBarPart ? WeaponValueBarPart->Selected() : nullptr;
    return icon ? icon->Level : 0;
}

// Only tints the image. The button can still be clicked, and this is wanted: the click handlers
// then show the tip that says why nothing happens.
void WeaponInfo::SetGreyed(engine::Button* button, bool greyed) {
    if (!button) return;
    if (auto* image = button->gameObject()->GetComponent<engine::Image>())
        image->color = greyed ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color::white();
}

bool WeaponInfo::IsGreyed(const engine::Button* button) const {
    const auto* image = button ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
    // The colour itself is the record of being greyed: 0.5 red when greyed, 1 when white.
    return image && image->color.r < 1;
}

int64_t WeaponInfo::ForgeAfrica() const {
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player || !player->playerData || !player->playerData->basic()) return 0;
    return player->playerData->basic()->forge_africa();
}

// Writes into the loaded player's own data; without a loaded player the count is dropped.
void WeaponInfo::SetForgeAfrica(int64_t value) {
    PlayerModel* player = accessors::LoadedPlayer();
    if (!player || !player->playerData) return;
    player->playerData->mutable_basic().forge_africa(value);
}

// ---- filling the page ------------------------------------------------------------------------

std::string WeaponInfo::WeaponSkillText(int32_t level) const {
    const table::Config* config = Tables();
    if (!config || !weaponDefine) return std::string();
    const int32_t skill = weaponDefine->GetWeaponSkill(curGrade);
    // The skill id alone does not say which kind it is, so the active skills are asked first and
    // anything else is described as a passive one.
    if (config->GetActiveSkillByid(skill)) return config->GetActiveSkillDesc(skill, level);
    return config->GetPassiveSkillDesc(skill, level);
}

// Redraws the texts that depend on the grade. It reads `weaponValue`, `curWeaponValue` and
// `weaponModel`, so it has to run after these change; with no type or no row the old texts stay.
void WeaponInfo::SwitchGrade() {
    if (towerType == 0) return;
    base::LogInfo("weapon " + std::to_string(towerType) + " " + std::to_string(curGrade));
    const table::Config* config = Tables();
    const table::TowerDefine* row = config ? config->GetTowerByTypeAndLevel(towerType, curGrade) : nullptr;
    if (!row) return;
    screenparts::SetText(AddedAttackText, base::Format("{0}", weaponGrowValue()));
    screenparts::SetText(StandardText, std::to_string(row->WeaponFocus));
    screenparts::SetText(GrowRealValueText, base::Format("{0}", curWeaponGrowValue()));
    screenparts::SetText(WeaponValueInfoText, WeaponSkillText(weaponModel.m_tech_level));
}

void WeaponInfo::SetCurGrade(int32_t grade) {
    curGrade = grade;
    SwitchGrade();
}

void WeaponInfo::SetCurWeaponValue(int32_t value) {
    curWeaponValue = value;
    // Zero stands for not spun yet, as when the page opens: the percentage is blank and the growth
    // shows "?" in place of 0.
    if (value != 0) {
        screenparts::SetText(GrowRealValueText, base::Format("{0}", curWeaponGrowValue()));
        screenparts::SetText(GrowText, std::to_string(value) + "%");
    } else {
        screenparts::SetText(GrowText, std::string());
        screenparts::SetText(GrowRealValueText, "?");
    }
}

// Sets the flag and its overlay but does not touch a spin under way. That spin runs to its end,
// and FinishSpin then reads the flag to decide whether another follows.
void WeaponInfo::SetAutoSpin(bool on) {
    m_autoSpin = on;
    screenparts::SetShown(AutoSpinGo.get(), on);
}

void WeaponInfo::ShowWeaponHead() {
    if (!weaponDefine) return;
    for (engine::Text* name : {WeaponNameText.get(), WeaponNameText2.get()})
        screenparts::SetText(name, Loc(weaponDefine->Name));
    if (UIManager::Instance)
        for (engine::Image* icon : {WeaponIcon.get(), WeaponIcon2.get()})
            if (icon) icon->SetSprite(UIManager::Instance->GetSprite(weaponDefine->Icon));
    screenparts::SetText(WeaponInfoText, Loc(weaponDefine->Desc));
}

void WeaponInfo::ShowWeaponLevel(int32_t level) {
    for (engine::Text* text : {WeaponLevel.get(), WeaponLevel2.get()})
        screenparts::SetText(text, Corvane::UILocalize::Get("Tech_U_level", level));
}

void WeaponInfo::ShowWeaponModel() {
    // All models are hidden first, so that only the current weapon's model shows, or none if there
    // is no weapon row.
    HideWeaponModels();
    if (!weaponDefine) return;
    const int32_t type = weaponDefine->TechType;
    // Each tech type's model is created once and afterwards only shown and hidden. A null entry is
    // a model that could not be loaded, and it ends the search here too.
    if (auto kept = ModelDic.find(type); kept != ModelDic.end()) {
        if (kept->second) kept->second->SetActive(true);
        return;
    }
    const std::string path = kModelFolder + weaponDefine->Model;
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->gameObject() || !ModelParent) {
        // Tried once: a missing model is not looked for at every show.
        base::LogWarning("weapon model " + path + " is missing");
        ModelDic[type] = nullptr;
        return;
    }
    engine::GameObject* model = engine::Object::Instantiate(asset->gameObject(), ModelParent.get());
    model->transform()->SetLocalPosition({0, 0, 0});
    model->transform()->SetLocalScale({1, 1, 1});
    model->SetActive(true);
    ModelDic[type] = model;
}

void WeaponInfo::HideWeaponModels() {
    for (auto& [type, model] : ModelDic)
        if (model) model->SetActive(false);
}

// Loads everything the page needs for one of the player's own weapons. The order matters: the
// bar's Init selects a slot, and that selection already reads slotMachineDef, towerLevel,
// weaponDefine, curGrade and weaponModel.
void WeaponInfo::InitMyWeapon(int32_t type, int32_t grade) {
    screenparts::SetShown(FlyAnimGo.get(), false);
    screenparts::SetShown(Tips3Crow.get(), false);
    const table::Config* config = Tables();
    slotMachineDef = config ? config->GetSlotMachine() : nullptr;
    if (!config || !slotMachineDef) {
        base::LogWarning("forge: no SlotMachine row");
        return;
    }
    for (size_t i = 0; i < SlotValueTexts.size() && i < slotMachineDef->SlotValues.size(); ++i)
        screenparts::SetText(SlotValueTexts[i], std::to_string(slotMachineDef->SlotValues[i]) + "%");
    towerType = type;
    auto tower = config->_tech_towers.find(type);
    auto weapon = config->_tech_skill.find(type);
    techDefine = tower == config->_tech_towers.end() ? nullptr : tower->second;
    weaponDefine = weapon == config->_tech_skill.end() ? nullptr : weapon->second;
    const TechModel* towerTech =
        techDefine && TechSystem::Instance ? TechSystem::Instance->GetTechByType(techDefine->TechType) : nullptr;
    // A tower with no tech model counts as level 1, which reads the first entry of
    // MaxUpgradeByTowerLv.
    towerLevel = towerTech ? towerTech->m_tech_level : 1;
    curGrade = grade;
    const TechModel* owned =
        weaponDefine && TechSystem::Instance ? TechSystem::Instance->GetTechByType(weaponDefine->TechType) : nullptr;
    // A copy, not a pointer: changes TechSystem makes later are not seen until the copy is taken
    // again. A weapon the player does not own is shown as a fresh model at level 1.
    weaponModel = owned ? *owned : TechModel(weaponDefine ? weaponDefine->TechType : 0, 1);
    weaponValue = weaponModel.SumTechValue();
    // The number of tower rows of this type is taken as its highest grade.
    maxGrade = 0;
    for (const auto& row : config->Tower)
        if (row.TowerType == type) ++maxGrade;
    screenparts::SetText(SumWeaponValueText, std::to_string(weaponValue) + "%");
    ShowWeaponHead();
    ShowWeaponLevel(weaponModel.m_tech_level);
    SwitchGrade();
    if (WeaponValueBarPart)
        WeaponValueBarPart->Init(weaponModel, maxWeaponLevel(), [this](bool on) { OnToggleChanged(on); });
    RefreshLevelTexts();
    RefreshWeaponTips();
    RefreshAfrica();
}

void WeaponInfo::InitOtherWeapon(int32_t type, int32_t techId, int32_t level, int32_t value,
                                 const std::vector<int32_t>& values, int32_t grade) {
    (void)values;
    // Fills only the texts and icons for a weapon described by the arguments. The slot bar is not
    // filled, and neither are the level count, the tips nor the forge counter.
    screenparts::SetShown(Tips3Crow.get(), false);
    const table::Config* config = Tables();
    towerType = type;
    curGrade = grade;
    slotMachineDef = config ? config->GetSlotMachine() : nullptr;
    auto weapon = config ? config->_tech_skill.find(type) : decltype(config->_tech_skill.end()){};
    weaponDefine = config && weapon != config->_tech_skill.end() ? weapon->second : nullptr;
    weaponModel = TechModel(techId, 1);
    SwitchGrade();
    weaponValue = weaponModel.SumTechValue();
    ShowWeaponHead();
    screenparts::SetText(WeaponLevelPlusText, base::Format("+{0}", level - 1));
    // Must follow SwitchGrade, which writes its own growth figure into the same text.
    screenparts::SetText(AddedAttackText, std::to_string(value));
    ShowWeaponLevel(1);
}

// Shows the weapon chosen by the last InitMyWeapon, which has to run first because it sets
// weaponDefine and slotMachineDef; the argument is not used to choose one. The page is activated
// before anything else, so that clips and models on it can run.
void WeaponInfo::Show(int32_t type) {
    (void)type;
    gameObject()->SetActive(true);
    SetShownGo(BarHolder.get(), true);
    if (m_tower && m_tower->m_anim) PlaySwitch(*m_tower->m_anim, false);
    if (GuideManager::Instance) GuideManager::Instance->OnClickWeapon();
    ShowWeaponModel();
    SetCurWeaponValue(0);
    if (SlotMachine && slotMachineDef)
        SlotMachine->InitSlot({slotMachineDef->Slot1, slotMachineDef->Slot2, slotMachineDef->Slot3});
}

void WeaponInfo::OnClickClose() {
    // Automatic spinning is tested first because it usually has a spin running as well, and the
    // player should be told about the automatic run, not just the spin.
    if (m_autoSpin) {
        TipsRed("UI_Automaticing");
        return;
    }
    // Leaving is refused until FinishSpin or EndAwaitedSpin has cleared the flag, so the reels,
    // the costs and the stored value are settled before the page closes.
    if (spinning) {
        TipsRed("UI_Invalid");
        return;
    }
    if (IsShown()) Exit();
}

// Undoes Show: the screen's switch runs backwards and the page, bar and models are hidden. The
// tips are worked out again at the end, as the forging may have opened or filled slots.
void WeaponInfo::Exit() {
    if (m_tower && m_tower->m_anim) PlaySwitch(*m_tower->m_anim, true);
    gameObject()->SetActive(false);
    SetShownGo(BarHolder.get(), false);
    screenparts::SetShown(FlyAnimGo.get(), false);
    if (m_tower) m_tower->ShowAttack();
    HideWeaponModels();
    RefreshWeaponTips();
}

void WeaponInfo::OnClickGetCrystal() { UIManager::Open(ShopArgs{.toggle = ShopToggle::Crystal}); }

void WeaponInfo::RefreshLevelTexts() {
    const int32_t forged = weaponModel.ForgeLevel();
    // Filled slots against slots that can be opened at this tower level. Level 1 has no slot,
    // hence the minus one: a highest level of 5 reads "2/4" with two slots forged.
    const std::string both = base::Format("{0}/{1}", forged, maxWeaponLevel() - 1);
    screenparts::SetText(WeaponLevelText, Corvane::UILocalize::Get("UI_StrengthenLV", both));
    screenparts::SetText(WeaponLevelPlusText, both);
}

void WeaponInfo::RefreshAfrica() {
    const int64_t count = ForgeAfrica();
    const std::optional<int64_t> target = MaxForgeAfrica();
    // No target: an empty slider rather than a division by zero.
    const float fill = target && *target > 0 ? static_cast<float>(count) / static_cast<float>(*target) : 0.0f;
    if (ForgeAfricaSlider) ForgeAfricaSlider->SetValueWithoutNotify(fill);
    screenparts::SetText(ForgeAfricaValueText, base::Format("{0}/{1}", count, target.value_or(0)));
}

void WeaponInfo::RefreshWeaponTips() {
    const table::Config* config = Tables();
    const table::CheckPointDefine* point = config ? config->GetBaseCheckPointDefine(kWeaponCheckPointLevel) : nullptr;
    const bool passed = point && PveSystem::Instance && PveSystem::Instance->IsPassedPve(point->id);
    // Until the checkpoint is passed the tips stay hidden; Setting::CloseGuide lifts that
    // condition.
    if (!passed && !Setting::CloseGuide) {
        screenparts::SetShown(WeaponTips.get(), false);
        return;
    }
    const int32_t maxLevel = maxWeaponLevel();
    bool emptySlot = false;
    // Looks through the slots that can be opened at this tower level, from 1 to maxLevel - 1, and
    // never past the model's array.
    for (int32_t level = 1; level < maxLevel && level <= static_cast<int32_t>(TechModel::kSlots); ++level)
        if (weaponModel.m_tech_value[static_cast<size_t>(level - 1)] == 0) emptySlot = true;
    const bool unlock = weaponModel.m_tech_level < maxLevel;
    // A slot to unlock goes before an empty one, so only one of the two marks shows. With maxLevel
    // 4, level 4 and values 120, 0 and 90, nothing is left to unlock and the second slot raises
    // the empty-slot mark.
    const bool slot = !unlock && emptySlot;
    screenparts::SetShown(WeaponTips.get(), unlock || slot);
    screenparts::SetShown(WeaponTipsUnlock.get(), unlock);
    screenparts::SetShown(WeaponTipsSlot.get(), slot);
}

// ---- selection and costs ---------------------------------------------------------------------

void WeaponInfo::OnToggleChanged(bool on) {
    // Choosing a slot also reports the old toggle going off; only the one going on is handled.
    if (!on) return;
    screenparts::SetShown(Tips3Crow.get(), false);
    // Runs before the check for an icon, so that without a selection the old costs are cleared and
    // cannot be spent.
    UpdateResource();
    const WeaponValueIcon* icon = WeaponValueBarPart ? WeaponValueBarPart->Selected() : nullptr;
    if (!icon) return;
    // An open slot can be forged, so the unlock panel moves out; for a closed one it moves in and
    // compares the skill at this level with the next.
    const bool open = icon->state == IconState::Unlocked || icon->state == IconState::Forged;
    MoveUnlockInfo(!open, !open ? kUnlockInNow : kUnlockOutNow);
    if (!open) {
        screenparts::SetText(NowWeaponInfo, WeaponSkillText(weaponModel.m_tech_level));
        screenparts::SetText(NextWeaponInfo, WeaponSkillText(weaponModel.m_tech_level + 1));
    }
    const int32_t v = icon->Value;
    const std::optional<int32_t> ceiling = WeaponMaxValue();
    // Greying covers both limits, but the hint is only for the tier's ceiling. At kMaxValue a
    // higher tier would not help, so the hint stays hidden.
    const bool atCeiling = ceiling && v >= *ceiling;
    SetGreyed(SpinButton.get(), atCeiling || v == kMaxValue);
    SetGreyed(AutoSettingButton.get(), atCeiling || v == kMaxValue);
    screenparts::SetShown(TipsHotGo.get(), atCeiling && v != kMaxValue);
    screenparts::SetText(TipsHotText, Loc(WeaponHotTips()));
}

void WeaponInfo::UpdateResource() {
    // Cleared before the checks, so each early return below leaves a state in which OnClickSpin
    // refuses to spin.
    needItemDict.clear();
    enoughItemToSpin = false;
    const WeaponValueIcon* icon = WeaponValueBarPart ? WeaponValueBarPart->Selected() : nullptr;
    if (!slotMachineDef || !icon) return;
    // A Locked slot is paid for from the StartCost lists and turned to open it; the other states
    // use the forging lists. The button text and the automatic button follow the same choice.
    const bool forging = icon->state != IconState::Locked;
    // Cost lists are read by slot level, counted from 1: slot 3 reads element 2.
    const int32_t index = icon->Level - 1;
    const std::optional<int32_t> count1 = forging ? At(slotMachineDef->CostItems2, index, "CostItems2")
                                                  : At(slotMachineDef->StartCostItems2, index, "StartCostItems2");
    const std::optional<int32_t> count2 = forging ? At(slotMachineDef->CostItems, index, "CostItems")
                                                  : At(slotMachineDef->StartCostItems, index, "StartCostItems");
    const int32_t id1 = forging ? slotMachineDef->CostItemId2 : slotMachineDef->StartCostItemId2;
    const int32_t id2 = forging ? slotMachineDef->CostItemId : slotMachineDef->StartCostItemId;
    screenparts::SetText(SpinText, Loc(forging ? "UI_Reset" : "UI_Turn"));
    screenparts::SetShown(AutoSettingButton.get(), forging);
    auto held = [](int32_t id) { return accessors::Held(id); };
    screenparts::SetText(OwnRes1, std::to_string(held(slotMachineDef->CostItemId2)));
    screenparts::SetText(OwnRes2, std::to_string(held(slotMachineDef->CostItemId)));
    screenparts::SetText(CrystalItemIcon, std::to_string(held(1)));
    auto showCost = [&](engine::GameObject* cost, engine::Text* text, const std::optional<int32_t>& count,
                        int32_t ownedId) {
        const int32_t n = count.value_or(0);
        // A cost of zero is hidden, but it still counts as a valid cost below; only a missing
        // table entry blocks the action.
        SetShownGo(cost, n != 0);
        if (text) {
            text->SetText(std::to_string(n));
            text->color = held(ownedId) < n ? engine::Color{1, 0, 0, 1} : engine::Color::white();
        }
    };
    showCost(CostRes1.get(), CostRes1Text.get(), count1, slotMachineDef->CostItemId2);
    showCost(CostRes2.get(), CostRes2Text.get(), count2, slotMachineDef->CostItemId);
    // A cost list too short for the slot refuses the action rather than forging for nothing.
    if (!count1 || !count2) return;
    needItemDict = {ItemModel(id1, *count1), ItemModel(id2, *count2)};
    enoughItemToSpin = held(slotMachineDef->CostItemId2) >= *count1 && held(slotMachineDef->CostItemId) >= *count2;
}

// ---- spinning --------------------------------------------------------------------------------

void WeaponInfo::OnClickSpin() {
    if (spinning) return;
    WeaponValueIcon* icon = WeaponValueBarPart ? WeaponValueBarPart->Selected() : nullptr;
    if (!icon || !slotMachineDef) return;
    WeaponValueBarPart->SnapTo(icon);
    const int32_t level = icon->Level;
    // Tested before the tier's ceiling, because at the absolute maximum the tip about a higher
    // tier would be wrong.
    if (icon->Value == kMaxValue) {
        TipsRed("UI_MagnificationMax");
        return;
    }
    const std::optional<int32_t> ceiling = WeaponMaxValue();
    // With no known ceiling there is no way to tell when to stop, so neither this spin nor an
    // automatic run goes on.
    if (!ceiling) {
        SetAutoSpin(false);
        return;
    }
    if (icon->Value >= *ceiling) {
        TipsRed(WeaponHotTips());
        return;
    }
    if (level <= maxWeaponLevel()) {
        // Both values come from the last UpdateResource, which runs on selection, on a change of
        // the cost items and at the end of each spin.
        if (enoughItemToSpin && !needItemDict.empty()) {
            StartSpin();
        } else {
            TipsRed("Shop_Goods1");
            SetAutoSpin(false);
        }
        return;
    }
    // Finds the lowest tower level whose entry covers this slot. With entries 1, 1, 2, 3 and slot
    // 2, index 2 is the first that fits, so the tip asks for tower level 3.
    int32_t needed = 0;
    for (size_t i = 0; i < slotMachineDef->MaxUpgradeByTowerLv.size(); ++i)
        if (slotMachineDef->MaxUpgradeByTowerLv[i] >= level) {
            needed = static_cast<int32_t>(i) + 1;
            break;
        }
    screenparts::TipsRedText(Corvane::UILocalize::Get("UI_StrengWeapon_NeedLv", needed));
    SetAutoSpin(false);
}

// Needs a bar with a selected icon, which OnClickSpin has checked. It takes the costs, sends the
// request and then either opens the slot or starts the reels and waits.
void WeaponInfo::StartSpin() {
    WeaponValueIcon* icon = WeaponValueBarPart->Selected();
    spinning = true;
    // Costs are added up by item id, so two costs in the same item become one entry: 2 and 3 of
    // one id are taken as 5.
    ItemSystem::ItemMap cost;
    for (const ItemModel& item : needItemDict) {
        ItemModel& entry = cost[item.m_id];
        entry.m_id = item.m_id;
        entry.m_count += item.m_count;
    }
    if (ItemSystem::Instance && !ItemSystem::Instance->UseItems(cost)) {
        // Counted as enough a moment ago: the stacks changed under the page.
        spinning = false;
        TipsRed("Shop_Goods1");
        SetAutoSpin(false);
        return;
    }
    const bool forging = icon->state == IconState::Unlocked || icon->state == IconState::Forged;
    // Remembered here because the result is stored by this level when the reels stop, not by
    // whatever is selected then.
    m_spinLevel = icon->Level;
    if (TechSystem::Instance) TechSystem::Instance->CSForgeWeapon(weaponModel.m_tech_type, m_spinLevel, forging);
    // Unlocking has no symbols to wait for: the routine plays the slide and finishes on its own,
    // and m_awaited stays as it is.
    if (!forging) {
        StartCoroutine(UnlockRoutine());
        return;
    }
    // Kept so that a refusal can give back exactly what was taken.
    m_taken = needItemDict;
    // Each forge gets its own number, and 0 means that none is awaited. If spin 1 is answered and
    // spin 2 is running when the time limit of spin 1 ends, 2 differs from 1 and spin 2 is left
    // alone.
    m_awaited = ++m_spinCount;
    SetGreyed(SpinButton.get(), true);
    if (SlotMachine) SlotMachine->Spin();
    if (AudioManager::Instance) {
        AudioManager::Instance->PlayUISound("slot_button");
        AudioManager::Instance->PlayUISound("slot_spin");
    }
    // Covers the bar so the selected slot cannot change while the reels run; a tap on the cover
    // gives a tip.
    screenparts::SetShown(WeaponValueBarBlock.get(), true);
    StartCoroutine(ReplyLimitRoutine(m_awaited));
}

void WeaponInfo::MoveUnlockInfo(bool in, const char* clip) {
    engine::GameObject* panel = UnlockInfo.get();
    if (!panel) return;
    PlayClip(panel, clip);
    // The place is set directly, so the panel ends where it belongs even if the clip could not
    // play. The height is left as it is.
    if (auto* rect = panel->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({in ? 0.0f : kUnlockOffX, rect->anchoredPosition().y});
}

bool WeaponInfo::UnlockInfoIn() const {
    const auto* rect = UnlockInfo ? UnlockInfo->GetComponent<engine::RectTransform>() : nullptr;
    // An exact comparison works because MoveUnlockInfo writes exactly 0 for the inner position.
    return rect && rect->anchoredPosition().x == 0.0f;
}

engine::Routine WeaponInfo::UnlockRoutine() {
    MoveUnlockInfo(false, kUnlockOut);
    co_await engine::WaitForSeconds(kUnlockSeconds);
    if (TechSystem::Instance) TechSystem::Instance->WeaponUnlocked(weaponModel.m_tech_type);
    // weaponModel is a copy, so it must be taken again before the bar is filled, or the new slot
    // would still show as locked.
    if (const TechModel* owned =
            TechSystem::Instance ? TechSystem::Instance->GetTechByType(weaponModel.m_tech_type) : nullptr)
        weaponModel = *owned;
    if (WeaponValueBarPart)
        WeaponValueBarPart->Init(weaponModel, maxWeaponLevel(), [this](bool on) { OnToggleChanged(on); });
    // Comes after the bar's Init, whose selection has already placed the panel: if there is still
    // a slot to open, the panel now slides in for it.
    if (weaponModel.m_tech_level < maxWeaponLevel()) MoveUnlockInfo(true, kUnlockIn);
    ShowWeaponLevel(weaponModel.m_tech_level);
    RefreshLevelTexts();
    // Cleared last, so another spin or closing the page is refused until the new slot is in place.
    spinning = false;
}

engine::Routine WeaponInfo::ReplyLimitRoutine(int32_t spin) {
    co_await engine::WaitForSeconds(ReplyLimit);
    // The forge was answered or refused in the meantime, or a newer one is waiting, so this limit
    // no longer applies.
    if (m_awaited != spin) co_return;
    base::LogWarning("forge: no reply in " + std::to_string(ReplyLimit) + " s; the spin ends, the costs stay taken");
    EndAwaitedSpin(false);
}

void WeaponInfo::EndAwaitedSpin(bool giveBack) {
    // Cleared first, so that a reply arriving after this point is ignored by OnSpined and cannot
    // finish the spin a second time.
    m_awaited = 0;
    if (SlotMachine) {
        // Stop where they are: a target none of the strips holds makes each reel stop after a pass.
        SlotMachine->StopSpin({-2, -2, -2}, nullptr);
    }
    // A refusal returns the items; after a timeout they stay taken. This must come before m_taken
    // is cleared and before UpdateResource, which counts the stacks again.
    if (giveBack && ItemSystem::Instance) ItemSystem::Instance->AddItems(m_taken, false);
    m_taken.clear();
    spinning = false;
    screenparts::SetShown(WeaponValueBarBlock.get(), false);
    SetGreyed(SpinButton.get(), false);
    // A failed forge also ends an automatic run, so it does not go on spending against a server
    // that refuses or is silent.
    SetAutoSpin(false);
    UpdateResource();
}

void WeaponInfo::OnForgeRefused() {
    // Only a forge waits for symbols; an unlock's reply means nothing here.
    if (m_awaited == 0) return;
    base::LogWarning("forge: the server refused the forge; the costs are given back");
    EndAwaitedSpin(true);
}

void WeaponInfo::OnSpined(std::vector<int32_t> symbols, std::vector<::Chest> chests, int32_t extraRolls) {
    if (m_awaited == 0) {
        base::LogWarning("forge: a reply with no forge waiting for it: ignored");
        return;
    }
    // From here the time limit and a late refusal have no effect. `spinning` stays true until
    // FinishSpin, so no new spin can start while the reels slow down.
    m_awaited = 0;
    // The forge is accepted, so there is nothing left to give back.
    m_taken.clear();
    if (!SlotMachine) {
        FinishSpin(symbols, chests);
        return;
    }
    // The symbols are held back: the reels first stop on the extra-roll symbol, and the routine
    // then spins again and shows the real result.
    if (extraRolls >= 1) {
        SlotMachine->StopSpin({kExtraRollSymbol, kExtraRollSymbol, kExtraRollSymbol},
                              [this, symbols, chests] { StartCoroutine(ExtraRollRoutine(symbols, chests)); });
        return;
    }
    if (symbols.size() < 3) base::LogWarning("forge: fewer than three symbols; the others stop where they are");
    std::vector<int32_t> targets = symbols;
    // Makes exactly three targets: symbols 3, 5 become 3, 5, -2, and anything past the third is
    // cut off. FinishSpin still gets the list as it came.
    targets.resize(3, -2);
    SlotMachine->StopSpin(targets, [this, symbols, chests] { FinishSpin(symbols, chests); });
}

engine::Routine WeaponInfo::ExtraRollRoutine(std::vector<int32_t> symbols, std::vector<::Chest> chests) {
    // Shown before the clip is asked for, since PlayClip does nothing on an inactive object; the
    // wait is the clip's length, or kSkullSeconds if it has none.
    screenparts::SetShown(Tips3Skull.get(), true);
    co_await engine::WaitForSeconds(PlayClip(Tips3Skull.get(), kSkullClip, kSkullSeconds));
    if (SlotMachine) SlotMachine->Spin();
    screenparts::SetShown(Tips3Skull.get(), false);
    // OnSpined ignores a reply when nothing is awaited, so the second pass needs a number again.
    // It is given 0 extra rolls, which makes it end in FinishSpin and keeps it from looping here.
    m_awaited = ++m_spinCount;
    OnSpined(std::move(symbols), std::move(chests), 0);
}

// Settles a forge once the reels have stopped. The value is worked out from the symbols, limits
// and rewards are applied, the result is stored and the page is redrawn; the next automatic spin
// starts only after all that.
void WeaponInfo::FinishSpin(const std::vector<int32_t>& symbols, const std::vector<::Chest>& chests) {
    SetGreyed(SpinButton.get(), false);
    SetCurWeaponValue(static_cast<int32_t>(player::ForgeSpinValue(*slotMachineDef, symbols)));
    if (GrowText && GrowText->transform()->parent()) PlayClip(GrowText->transform()->parent()->gameObject(), kGrowClip);
    // Three symbols of 1 are the big win: it shows its banner, plays a sound and greys the spin
    // button, and on certain channels offers the share button.
    if (symbols.size() == 3 && std::all_of(symbols.begin(), symbols.end(), [](int32_t s) { return s == 1; })) {
        screenparts::SetShown(Tips3Crow.get(), true);
        if (AudioManager::Instance) AudioManager::Instance->PlayUISound("slot_bigwin");
        SetGreyed(SpinButton.get(), true);
        const ::ChannelType channel = Setting::ChannelType;
        if (channel == ::ChannelType::Lan || channel == ::ChannelType::KelpraHTM_Android ||
            channel == ::ChannelType::KelpraHTM_Ios)
            screenparts::SetShown(Button_Share.get(), true);
    }
    spinning = false;
    screenparts::SetShown(WeaponValueBarBlock.get(), false);
    // Each finished forge counts towards the bonus chest; the count is compared with its target
    // below.
    SetForgeAfrica(ForgeAfrica() + 1);
    const std::optional<int32_t> ceiling = WeaponMaxValue();
    // At the tier's ceiling automatic spinning ends and both buttons are greyed. The hint is left
    // out at kMaxValue, as in OnToggleChanged.
    if (ceiling && curWeaponValue >= *ceiling) {
        SetAutoSpin(false);
        screenparts::SetShown(TipsHotGo.get(), curWeaponValue != kMaxValue);
        screenparts::SetText(TipsHotText, Loc(WeaponHotTips()));
        SetGreyed(SpinButton.get(), true);
        SetGreyed(AutoSettingButton.get(), true);
    }
    const std::optional<int64_t> target = MaxForgeAfrica();
    // With a target of 50, the forge that raises the count from 49 to 50 takes the other branch:
    // the count returns to 0 and the chests from the reply are opened. Without a target that never
    // happens.
    if (!target || ForgeAfrica() < *target) {
        const int32_t pause = AutoSpinSettingPart ? AutoSpinSettingPart->PauseCondition() : 0;
        // An automatic run ends once the value reaches the one set by the player. Without the
        // settings part the limit is 0, so the run ends after this spin.
        if (curWeaponValue >= pause) SetAutoSpin(false);
    } else {
        // The chest view would be covered by further spins, so the run ends here whatever the
        // value was.
        SetAutoSpin(false);
        SetForgeAfrica(0);
        chestHelper.SetItems({}, {}, chests, false);
        chestHelper.OpenChest(true, nullptr, true);
    }
    // Save before the next spin reads the slot.
    const int32_t level = m_spinLevel;
    if (TechSystem::Instance) TechSystem::Instance->WeaponUpgrade(weaponModel.m_tech_type, level, curWeaponValue);
    // Taken again after WeaponUpgrade so that the sum, the level texts and the tips below are
    // worked out from the new value.
    if (const TechModel* owned =
            TechSystem::Instance ? TechSystem::Instance->GetTechByType(weaponModel.m_tech_type) : nullptr)
        weaponModel = *owned;
    weaponValue = weaponModel.SumTechValue();
    screenparts::SetText(SumWeaponValueText, std::to_string(weaponValue) + "%");
    // m_spinLevel counts from 1, so both ends are checked before it is turned into a list index.
    if (WeaponValueBarPart && level >= 1 &&
        level <= static_cast<int32_t>(WeaponValueBarPart->WeaponValueIconList.size()))
        WeaponValueBarPart->WeaponValueIconList[static_cast<size_t>(level - 1)]->SetValue(curWeaponValue);
    // The tech screen's tower cells show the weapon's value too.
    if (auto* tech = UIManager::Instance ? UIManager::Instance->GetUI<TechController>(UIPanel::Tech) : nullptr)
        if (tech->TowerPage)
            for (const auto& [type, cell] : tech->TowerPage->m_unlock_techs)
                if (cell) cell->UpdateInfo();
    SwitchGrade();
    RefreshLevelTexts();
    // Has to come before the automatic spin below, which relies on fresh costs and on
    // enoughItemToSpin as it is after this forge.
    UpdateResource();
    StartCoroutine(FlyIn());
    RefreshAfrica();
    // The last step on purpose: it may start the next spin at once, and that spin reads the
    // values, costs and flags set above.
    if (m_autoSpin) OnClickSpin();
}

engine::Routine WeaponInfo::FlyIn() {
    screenparts::SetShown(FlyAnimGo.get(), true);
    screenparts::SetText(FlyValueText, "+" + std::to_string(curWeaponValue) + "%");
    // The object is already active here; hidden, it would play nothing and only the fallback wait
    // would pass.
    co_await engine::WaitForSeconds(PlayClip(FlyAnimGo.get(), kFlyClip, kFlySeconds));
    screenparts::SetShown(FlyAnimGo.get(), false);
    const int32_t level = m_spinLevel;
    // The slot and the attack figure play their clips only after the flying number has gone, as if
    // it had landed on them.
    if (WeaponValueBarPart && level >= 1 &&
        level <= static_cast<int32_t>(WeaponValueBarPart->WeaponValueIconList.size()))
        WeaponValueBarPart->WeaponValueIconList[static_cast<size_t>(level - 1)]->PlayAnim();
    PlayClip(AddedAttackAnim.get(), kAddedAttackClip);
}

// ---- automatic spinning and the share --------------------------------------------------------

void WeaponInfo::OnClickAutoSetting() {
    const WeaponValueIcon* icon = WeaponValueBarPart ? WeaponValueBarPart->Selected() : nullptr;
    if (!icon) return;
    // The same two limits as in OnClickSpin, tested before the settings open, so no automatic run
    // is set up for a slot that cannot rise further.
    if (icon->Value == kMaxValue) {
        TipsRed("UI_MagnificationMax");
        return;
    }
    const std::optional<int32_t> ceiling = WeaponMaxValue();
    if (ceiling && icon->Value >= *ceiling) {
        TipsRed(WeaponHotTips());
        return;
    }
    screenparts::SetShown(AutoSpinSettingPart.get(), true);
    if (AutoSpinSettingPart) AutoSpinSettingPart->Init();
}

void WeaponInfo::OnClickAutoSpin() {
    screenparts::SetShown(AutoSpinSettingPart.get(), false);
    SetAutoSpin(true);
    // During a running spin the flag is enough: FinishSpin sees it and goes on. Otherwise the
    // first spin is started here.
    if (!spinning) OnClickSpin();
}

void WeaponInfo::OnClickShare() {
    const table::Config* config = Tables();
    const table::TowerDefine* row = config ? config->GetTowerByTypeAndLevel(towerType, curGrade) : nullptr;
    const std::optional<ShareLink> link = ShareLink::Make(kShareRow, towerType, row ? Loc(row->Name) : std::string());
    if (!link) return;
    base::LogInfo("Link:" + link->link);
    // Copied for the callback, which runs once sharing has ended; by then the page may show
    // another weapon or be gone.
    const int32_t weaponType = weaponModel.m_tech_type;
    if (!FBManager::Instance) return;
    FBManager::Instance->LinkImage(link->link, "测试Title", "测试内容", link->image, [weaponType](bool shared) {
        base::LogInfo(std::string("分享武器返回结果") + (shared ? "True" : "False"));
        // The share is reported to the server only when it really took place; a cancelled one is
        // just logged.
        if (shared && PlayerSystem::Instance) PlayerSystem::Instance->CSShareGame(kShareRow, weaponType);
    });
}
