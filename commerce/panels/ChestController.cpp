/*
 * Presents a queue of chests one at a time and credits what they hold. Open fills the queue,
 * ShowNext takes the front chest, a tap starts the timed opening routine, and GetAndExit credits
 * the contents and either goes back to ShowNext or ends in Finish. The optional curChestData is
 * the shared state that holds this together: it is set while a chest is on display and empty
 * otherwise, and both the tap and the OK handler do nothing without it. The routine works directly
 * on that data, so it has to be stopped before the chest is given up.
 */
#include "commerce/panels/ChestController.h"

#include <memory>
#include <utility>

#include "base/Log.h"
#include "commerce/ChestHelper.h"
#include "config/Config.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/ItemPicture.h"
#include "core/ui/PanelWake.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "player/ItemSystem.h"
#include "player/TechSystem.h"

namespace {

constexpr const char* kEffectFolder = "Treasure/eff/";

engine::AnimationClip Clip(std::string name, float seconds) {
    engine::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = seconds;
    return clip;
}

void Show(engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}

bool IsStarHero(int32_t itemId) {
    const table::ItemDefine* row = ItemRowOf(itemId);
    return row && static_cast<ItemType>(row->item_type) == ItemType::StarHero;
}

// Only the bits of this one layer change, so the camera's other layers keep their state and
// repeated calls do no harm. A mask of 0 means the layer is not defined, and there is nothing to
// switch.
void SwitchLensFlare(bool on) {
    engine::Camera* camera = UIManager::Instance ? UIManager::Instance->UICamera() : nullptr;
    const int32_t mask = engine::LayerMask::GetMask({ChestController::kLensFlareLayer});
    if (!camera || mask == 0) return;
    camera->cullingMask = on ? (camera->cullingMask | mask) : (camera->cullingMask & ~mask);
}

// The opening effect of that name, copied from its resource under the anchor; nullptr (logged)
// without the resource.
engine::GameObject* MakeEffect(const std::string& name, engine::Transform* anchor) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(kEffectFolder + name);
    engine::GameObject* source = asset ? asset->gameObject() : nullptr;
    if (!source) {
        base::LogWarning("chest screen: no effect " + std::string(kEffectFolder) + name);
        return nullptr;
    }
    engine::GameObject* effect = engine::Object::Instantiate(source, anchor);
    // A project without this layer leaves the copy on the layers of its source.
    if (engine::LayerMask::NameToLayer(ChestController::kEffectLayer) >= 0)
        XUtility::SetLayerRecursively(effect, ChestController::kEffectLayer);
    effect->transform()->SetLocalPosition(engine::Vector3::zero());
    effect->transform()->SetLocalScale(engine::Vector3::one());
    // FindOrMakeEffects looks for exactly this name when a later chest has the same suffix; under
    // another name the effect would be copied again.
    effect->SetName(name);
    return effect;
}

}  // namespace

// ---- ChestIcon --------------------------------------------------------------------------------

void ChestIcon::InitIcon(int32_t itemId, int32_t count) {
    ShowItemPicture(*this, {m_image_icon, Image_God, Image_Quality, HeroStarGo, HeadImage}, ItemRowOf(itemId));
    if (m_text_value) m_text_value->SetText(std::to_string(count));
}

void ChestIcon::Play() {
    if (m_animation) m_animation->Play("Chest");
}

void ChestIcon::Build(engine::UINode& cell) {
    cell.Size(140, 140);
    cell.Image("Icon").Size(120, 120).Raycast(false);
    cell.Image("God").Size(120, 120).Raycast(false);
    engine::UINode stars = cell.Child("Stars").Size(120, 24).Pos(0, -50);
    stars.Image("Star").Size(24, 24).Raycast(false);
    cell.Image("Quality").Size(130, 130).Raycast(false);
    cell.Image("Head").Size(120, 120).Raycast(false);
    cell.Text("Value").Size(140, 30).Pos(0, -80).Raycast(false);
    // The clip name must stay equal to the one Play asks for.
    cell.Add<engine::Animation>()->AddClip(Clip("Chest", 0.3f));
    cell.Add<::ChestIcon>();
}

// ---- the screen -------------------------------------------------------------------------------

void ChestController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.85f});
    engine::UINode model = root.Child("Model").Stretch();
    engine::UINode modelRoot = model.Child("ModelRoot").Size(600, 600);
    modelRoot.Child("Point");
    engine::UINode models = modelRoot.Child("Models");
    for (const char* name : {"cans1", "cans2", "cans3"}) {
        engine::UINode chest = models.Child(name).Active(false);
        // The clip lasts 0.4 s, the same as kEffectDelay plus kBreakDelay (0.1 + 0.3), so the
        // window appears as the model finishes breaking.
        chest.Add<engine::Animation>()->AddClip(Clip("death", 0.4f));
    }
    model.Text("Name").Size(700, 80).Pos(0, 300).Raycast(false);
    // Fully transparent: it only catches the tap over the model.
    model.Button("Tap").Size(600, 500).Tint({1, 1, 1, 0});
    model.Text("TapHint", "UI_Chest_Tap").Size(700, 60).Pos(0, -290).Raycast(false);
    engine::UINode window = root.Child("Window").Stretch().Active(false);
    window.Child("IconRoot").Size(1100, 160).Pos(0, 40);
    // The template stays inactive and serves as the source of the slots cloned under "IconRoot".
    // The type is written with a leading :: below because the member ChestIcon hides it inside
    // this class.
    engine::UINode slot = window.Child("ChestIcon").Active(false);
    ::ChestIcon::Build(slot);
    window.Button("ButtonOK", "btn_yellow", "Common_Button_Yes").Size(240, 90).Pos(0, -250);
}

void ChestController::Awake() {
    if (engine::Transform* models = chestModelRoot ? chestModelRoot->transform()->Find("Models") : nullptr)
        for (int32_t i = 0; i < models->childCount(); ++i) ChestModels.push_back(models->GetChild(i)->gameObject());
    if (OKButton) OKButton->onClick.AddListener([this] { GetAndExit(); }, Life());
    if (ClickButton) ClickButton->onClick.AddListener([this] { OnClickChest(); }, Life());
}

void ChestController::Open() {
    ArgsPanel::Open();
    // An opening still running from an earlier use would otherwise go on against the new chests.
    StopAllCoroutines();
    SwitchLensFlare(false);
    chests = args.chests;
    addToItemSystem = args.addToItemSys.value_or(true);
    // Absent, it stays as the last opening left it: a mail after a battle end shows no gain tips.
    if (args.showTips) showTips = *args.showTips;
    // Stored before the check for an empty list, so that Finish runs the callback even when there
    // was nothing to show.
    openComplete = args.callback;
    curChestData.reset();
    if (chests.empty()) {
        base::LogError("chest screen: opened without chests, closed");
        Finish();
        return;
    }
    ShowNext();
}

void ChestController::Close() {
    ArgsPanel::Close();
    SwitchLensFlare(true);
}

void ChestController::OnClickEscape() {
    // Tests the hierarchy and not the button's own flag: after one chest the flag can still be on
    // while the hidden window keeps the button out of sight.
    if (OKButton && OKButton->gameObject()->activeInHierarchy()) GetAndExit();
}

void ChestController::ShowNext() {
    while (!chests.empty()) {
        ::Chest chest = std::move(chests.front());
        // Taken off the queue before it is shown, so an emptied queue means that the chest on
        // display is the last one.
        chests.erase(chests.begin());
        if (const table::ItemDefine* row = ItemRowOf(chest.id)) {
            ShowChest(std::move(chest), *row);
            return;
        }
        // Nothing to show it by; what the server put in it is still the player's.
        base::LogError("chest screen: chest " + std::to_string(chest.id) + " has no item row, skipped");
        if (addToItemSystem && ItemSystem::Instance)
            for (const ItemModel& item : chest.items) ItemSystem::Instance->AddItem(item, showTips);
    }
    Finish();
}

void ChestController::ShowChest(::Chest chest, const table::ItemDefine& row) {
    Show(WindowGo, false);
    Show(ModelGo, true);
    if (ClickButton) ClickButton->SetInteractable(true);
    Show(TextNode, true);
    curChest = nullptr;
    // Every model is switched off, which also clears the one of the previous chest; if two share a
    // name, the first is used. Without a match the chest still opens, just with no model.
    for (engine::GameObject* model : ChestModels) {
        model->SetActive(false);
        if (!curChest && model->name() == row.Model) curChest = model;
    }
    if (curChest)
        curChest->SetActive(true);
    else
        base::LogWarning("chest screen: no chest model \"" + row.Model + "\" for chest " + std::to_string(row.id));
    if (ChestNameText) ChestNameText->SetText(Corvane::UILocalize::Get(row.Name));
    // Stored last: from here on a tap is accepted.
    curChestData = std::move(chest);
}

void ChestController::OnClickChest() {
    if (!curChestData || !ClickButton || !ClickButton->interactable()) return;
    Show(TextNode, false);
    // Switched off before the routine starts, so a second tap cannot start a second opening.
    // ShowChest switches it on again for the next chest.
    ClickButton->SetInteractable(false);
    StartCoroutine(OpeningSequence());
}

void ChestController::FindOrMakeEffects(const std::string& suffix) {
    const std::string line = "line" + suffix, broken = "cansbroken" + suffix;
    effect1 = XUtility::FindGameObjectInChildrenRecursively(chestModelRoot, line);
    effect2 = XUtility::FindGameObjectInChildrenRecursively(chestModelRoot, broken);
    // Finding the first effect is taken as proof that this suffix was prepared before, and nothing
    // is loaded again.
    if (effect1) return;
    engine::GameObject* point = XUtility::FindGameObjectInChildren(chestModelRoot, "Point");
    engine::Transform* anchor = (point ? point : chestModelRoot.get())->transform();
    effect1 = MakeEffect(line, anchor);
    if (!effect2) effect2 = MakeEffect(broken, anchor);
}

engine::Routine ChestController::OpeningSequence() {
    const table::ItemDefine* row = ItemRowOf(curChestData->id);
    // The model on display decides the effects, with the item row as a substitute when no model
    // matched. "cans2" gives the suffix "2" and so the effects "line2" and "cansbroken2"; only the
    // length of the name is checked, not its beginning.
    const std::string model = curChest ? curChest->name() : row ? row->Model : std::string();
    std::string suffix;
    if (model.size() >= kModelPrefix.size())
        suffix = model.substr(kModelPrefix.size());
    else
        base::LogWarning("chest screen: chest model name \"" + model + "\" is shorter than \"cans\"");
    FindOrMakeEffects(suffix);
    // Effects found from an earlier opening may still be active, so both are switched off first
    // and then shown at their own moments.
    Show(effect1, false);
    Show(effect2, false);
    if (auto* animation = curChest ? curChest->GetComponent<engine::Animation>() : nullptr) animation->Play("death");
    Show(effect1, true);
    co_await engine::WaitForSeconds(kEffectDelay);
    Show(effect2, true);
    co_await engine::WaitForSeconds(kBreakDelay);

    // Hidden before the window appears, because it may still be on from the previous chest and
    // would allow OK before the contents are listed.
    if (OKButton) OKButton->gameObject()->SetActive(false);
    Show(WindowGo, true);
    // (Looked up again: the tables may have been reloaded during the waits.)
    row = ItemRowOf(curChestData->id);
    // A reference into curChestData, so contents filled in for a fixed chest are also what
    // GetAndExit credits later.
    std::vector<ItemModel>& contents = curChestData->items;
    if (contents.empty()) {
        if (!row || static_cast<ItemType>(row->item_type) != ItemType::Chest) {
            // Nothing is listed or credited; OK lets the player go on.
            base::LogError("chest data is error!");
            if (OKButton) OKButton->gameObject()->SetActive(true);
            co_return;
        }
        contents = ChestHelper::FixedChestContents(*row);
    }
    // A lone star hero skips the slots and the OK button. GetAndExit empties curChestData, which
    // leaves the reference above dangling, so the routine must return straight after it.
    if (contents.size() == 1 && IsStarHero(contents.front().m_id)) {
        // The new-hero pop-up comes from crediting the hero.
        GetAndExit();
        co_return;
    }
    const int32_t count = static_cast<int32_t>(contents.size());
    UIManager::ClonePrefab(IconRoot, ChestIcon->gameObject(), count);
    engine::Transform* slots = IconRoot->transform();
    // All slots go dark first, so those used by a fuller chest before do not linger, and the
    // needed ones then appear in turn.
    for (int32_t i = 0; i < slots->childCount(); ++i) slots->GetChild(i)->gameObject()->SetActive(false);
    for (int32_t i = 0; i < count; ++i) {
        engine::GameObject* slot = slots->GetChild(i)->gameObject();
        slot->SetActive(true);
        if (auto* icon = slot->GetComponent<::ChestIcon>()) {
            icon->Play();
            icon->InitIcon(contents[static_cast<size_t>(i)]);
        }
        // The wait follows each slot, the last one included: three items appear at 0, 0.2 and 0.4
        // s, and OK at 0.6 s.
        co_await engine::WaitForSeconds(kSlotDelay);
    }
    if (OKButton) OKButton->gameObject()->SetActive(true);
}

void ChestController::GetAndExit() {
    if (!curChestData) return;
    // Whatever of the opening still runs belongs to the chest that is now done.
    StopAllCoroutines();
    ::Chest shown = std::move(*curChestData);
    // Moving out of an optional does not empty it. The reset comes before crediting, so a repeated
    // call finds no chest and cannot credit the contents twice.
    curChestData.reset();
    if (addToItemSystem && ItemSystem::Instance)
        for (const ItemModel& item : shown.items) ItemSystem::Instance->AddItem(item, showTips);
    Show(effect1, false);
    Show(effect2, false);
    Show(ModelGo, false);
    if (!chests.empty()) {
        ShowNext();
        return;
    }
    Finish();
}

void ChestController::Finish() {
    UIManager::Close(this);
    if (openComplete) {
        // Taken out of the member before it runs: the callback may open this screen again and set
        // a new one, which must not be cleared afterwards. It also keeps the callback from running
        // twice.
        std::function<void()> done = std::move(openComplete);
        openComplete = nullptr;
        done();
    }
    UIManager* ui = UIManager::Instance;
    // The tower page is opened only where the Tech panel is registered; otherwise the screen's
    // work ends here.
    if (!ui || !ui->IsRegistered(UIPanel::Tech) || !TechSystem::Instance) return;
    WakePanel(UIPanel::Tech);
    if (TowerPageView* towers = TechSystem::Instance->m_towerPage.get()) towers->OpenTowerPage();
}
