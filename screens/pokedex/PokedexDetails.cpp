/*
 * Looks up one encyclopedia entry or battle item in the config tables, writes its texts and puts
 * its model on the view's stage. Control runs from Open to UpdateShowInfo, which resolves the
 * table row, fills the labels and then swaps the model; a missing row is logged and ends the
 * update early. Monster and terrain views share a pool cycle in which ReadyPool must come before
 * any spawn and Place after it, because Place records the model that the next ReadyPool hands
 * back. Battle items skip that pool and keep their models in a map of their own. Build lays out
 * the nodes under the names that the header's slots look up by path.
 */
#include "screens/pokedex/PokedexDetails.h"

#include <algorithm>

#include "base/Log.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "screens/heroes/ScreenParts.h"

using screenparts::SetShown;
using screenparts::SetText;

namespace {

// A monster of this tag flies.
constexpr int32_t kFlyingTag = 22;

std::string Localized(std::string_view key) { return Corvane::UILocalize::Get(key); }

// A copy of a hidden template beside it, shown.
template <class T>
T* CopyBeside(T* model) {
    // The copy gets the same parent and the template's local scale and position, and it is
    // activated here because the callers keep their templates inactive. The caller owns the result
    // and has to list it, since the next refresh destroys only what is in its list.
    engine::GameObject* source = model->gameObject();
    engine::Transform* parent = source->transform()->parent();
    engine::GameObject* copy = engine::Object::Instantiate(source, parent);
    copy->transform()->SetLocalScale(source->transform()->localScale());
    copy->transform()->SetLocalPosition(source->transform()->localPosition());
    copy->SetActive(true);
    return copy->GetComponent<T>();
}

}  // namespace

// ---- skill cell ----

void PokedexTipIcon::Init(const std::string& icon, const std::string& name, const std::string& des) {
    if (Image_Icon) Image_Icon->SetSpriteName(icon);
    SetText(Text_Name.get(), Localized(name));
    SetText(Text_Des.get(), des);
}

// ---- shared staging ----

void PokedexSceneView::BuildStage(engine::UINode& view) {
    // The slots find these nodes by path, such as "Stage/Light", so renaming one here means
    // changing its slot in the header as well.
    view.Child("Touch").Size(400, 400).Add<ModelTouch>();
    engine::UINode stage = view.Child("Stage");
    stage.Child("Light");
    stage.Child("BG");
    stage.Child("Model");
}

void PokedexSceneView::SpawnScene(std::string_view light, std::string_view background) {
    // A filled field returns at once, so opening the view again adds no second piece. When there
    // is no UI pool or the spawn gives nothing, the field stays empty and the next Open tries
    // again.
    auto spawn = [](engine::Ref<engine::Transform>& field, std::string_view name, engine::Transform* parent) {
        if (field || !UIPool::Instance) return;
        engine::Transform* piece = UIPool::Instance->Spawn(name, parent);
        if (!piece) return;
        piece->SetLocalScale({1, 1, 1});
        piece->SetLocalPosition({0, 0, 0});
        field = piece;
    };
    spawn(Trans_SenseLight, light, Trans_Light.get());
    spawn(Trans_SenseBg, background, Trans_BG.get());
}

void PokedexSceneView::RefreshRotate() {
    if (ModelRotate)
        ModelRotate->RefreshRotateObj();
    else
        base::LogWarning("modelrotate is null");
}

void PokedexSceneView::Place(engine::GameObject* model) {
    // A pooled model comes through here on each showing, so the spawner is added only when the
    // model has none.
    if (!model->GetComponent<EffectSpawn>()) model->AddComponent<EffectSpawn>();
    XUtility::SetLayerRecursively(model, kLayer);
    // The false keeps the model's local transform instead of its world one. Rotation and scale are
    // not set here: callers set what they need after Place, when the parent is already right.
    model->transform()->SetParent(ModelParent.get(), false);
    model->transform()->SetLocalPosition({0, 0, 0});
    Model = model;
}

// Must run before Pool is used, since it is null until the first call and again after DropPool.
// The first call creates the pool on the parent of the model place, or on the view's own object
// when there is no such parent; later calls hand back the model on show.
UISpawnPool* PokedexSceneView::ReadyPool() {
    if (Pool) {
        if (engine::GameObject* shown = Model.Get()) Pool->Despawn(shown->transform());
    } else {
        engine::Transform* place = ModelParent ? ModelParent->parent() : nullptr;
        Pool = UISpawnPool::CreatePool(kPoolName, place ? place->gameObject() : gameObject());
    }
    // Cleared on both paths, so if the following spawn fails, the next call does not despawn the
    // same model a second time.
    Model = nullptr;
    for (const auto& [name, obj] : Pool->m_objs)
        if (engine::GameObject* go = obj.Get()) go->SetActive(false);
    return Pool;
}

void PokedexSceneView::PlayStand(engine::GameObject* model) {
    auto* animation = model->GetComponent<engine::Animation>();
    const char* stand = table::EnumName(table::AnimState::stand);
    // A model without an Animation component, or without a state of that name, is shown as it is
    // and plays nothing.
    if (!animation || !stand || !animation->GetState(stand)) return;
    XUtility::Play(animation, stand, engine::Time::timeScale() > 0);
}

// Leaves Pool null, which makes the next ReadyPool create a new pool. Model is cleared too,
// because it came from the pool just emptied.
void PokedexSceneView::DropPool() {
    if (!Pool) return;
    Pool->Clear();
    Pool = nullptr;
    Model = nullptr;
}

// ---- monster ----

void PokedexEnemyController::Awake() {
    // The subscription is tied to the view's Life and also held in m_cleaned. Without it the pool
    // would go on holding models whose bundles have been cleaned away.
    if (ResManager::Instance)
        m_cleaned = ResManager::Instance->CleanedAllBundle.Subscribe([this] { DropPool(); }, Life());
}

void PokedexEnemyController::Build(engine::UINode& view) {
    engine::UINode info = view.Child("Info");
    for (const char* name : {"Name", "Info", "Hp", "Level", "Speed", "MoveType", "Damage"}) info.Text(name);
    info.Child("Physic").Text("Value");
    info.Child("Magic").Text("Value");
    engine::UINode skills = view.Child("Skills");
    skills.Child("None");
    engine::UINode cell = skills.Child("List").Child("Cell");
    cell.Image("Icon");
    cell.Text("Name");
    cell.Text("Des");
    cell.Add<PokedexTipIcon>();
    view.Child("Towers").Image("Icon");
    BuildStage(view);
    view.Add<PokedexEnemyController>();
}

std::string PokedexEnemyController::DisplayModelName(std::string_view model) {
    if (model.empty()) return {};
    // For example "wolf1" loses its last character and becomes "wolf200". The cut takes exactly
    // one character whatever it is, so "wolf12" gives "wolf1200".
    return std::string(model.substr(0, model.size() - 1)) + "200";
}

void PokedexEnemyController::Open(int32_t pokedexId) {
    gameObject()->SetActive(true);
    PokedexId = pokedexId;
    UpdateShowInfo(pokedexId);
    SpawnScene("cameraandlight1", "characterscene2");
}

void PokedexEnemyController::UpdateShowInfo(int32_t pokedexId) {
    const table::Config* config = ResManager::Config.get();
    const table::PokedexDefine* entry = config ? config->GetPokedexById(pokedexId, nullptr) : nullptr;
    // A non-null entry implies a non-null config, so the single check of monster below covers all
    // three pointers for the rest of the method.
    const table::MonsterDefine* monster = entry ? config->GetMonsterByid(entry->MonsterId, nullptr) : nullptr;
    if (!monster) {
        base::LogWarning("encyclopedia entry " + std::to_string(pokedexId) + " has no monster row: nothing shown");
        // Returning here leaves the texts, cells and model of the entry shown before untouched,
        // because nothing has been cleared yet.
        return;
    }
    SetText(Text_Name.get(), Localized(monster->Name));
    SetText(Text_Info.get(), Localized(monster->Desc));
    const char* hp = table::EnumName(monster->HPLevel);
    // EnumName can give null for a value without a name, and a string must not be built from null.
    SetText(Text_Hp.get(), Localized(hp ? hp : ""));
    SetText(Text_Speed.get(), Localized(Common::GetMoveSpeedTextKey(monster->MoveSpeed)));
    SetText(Text_Level.get(), Localized(Common::GetMonsterTypeKey(monster->MonsterType)));
    const bool flies = std::find(monster->Tag.begin(), monster->Tag.end(), kFlyingTag) != monster->Tag.end();
    SetText(Text_MoveType.get(), Localized(Common::GetMonsterAirKey(flies ? 1 : 0)));
    SetText(Text_Damage.get(), std::to_string(monster->Damage));

    // The view is reused between monsters, so both blocks are hidden before either is shown. With
    // PDEF 30 and MDEF 0 only the physical block appears, reading "30%".
    SetShown(Obj_Magic.get(), false);
    SetShown(Obj_Physic.get(), false);
    if (monster->PDEF > 0) {
        SetShown(Obj_Physic.get(), true);
        SetText(Text_PhysicDefense.get(), std::to_string(monster->PDEF) + "%");
    }
    if (monster->MDEF > 0) {
        SetShown(Obj_Magic.get(), true);
        SetText(Text_MagicDefense.get(), std::to_string(monster->MDEF) + "%");
    }

    // Only the copies are destroyed; the templates are never put in these lists, so they remain
    // for the next monster. The lists must be cleared as well, or the next refresh would touch
    // destroyed cells.
    for (PokedexTipIcon* cell : PokedexTipList) engine::Object::Destroy(cell->gameObject());
    PokedexTipList.clear();
    for (engine::Image* icon : TowerImageList) engine::Object::Destroy(icon->gameObject());
    TowerImageList.clear();
    if (Image_Tower) {
        Image_Tower->gameObject()->SetActive(false);
        for (int32_t type : entry->Nemesis) {
            engine::Image* icon = CopyBeside(Image_Tower.get());
            // The tower row is found from its type: type 3 reads row 301. If there is no such row,
            // the copy keeps the template's sprite and is still listed for removal.
            if (const table::TowerDefine* tower = config->GetTowerByid(type * 100 + 1, nullptr))
                icon->SetSpriteName(tower->Icon);
            TowerImageList.push_back(icon);
        }
    }

    if (TipsModel) {
        TipsModel->gameObject()->SetActive(false);
        // CopyBeside shows each copy, so a hidden skill's cell has to be switched off afterwards.
        // It is listed all the same, so that the next refresh destroys it with the others.
        auto cell = [&](const std::string& icon, const std::string& name, bool hide, std::string des) {
            PokedexTipIcon* copy = CopyBeside(TipsModel.get());
            copy->gameObject()->SetActive(!hide);
            copy->Init(icon, name, des);
            PokedexTipList.push_back(copy);
        };
        for (int32_t id : monster->ActiveSkill)
            if (const table::ActiveSkillDefine* skill = config->GetActiveSkillByid(id, nullptr))
                cell(skill->Icon, skill->Name, skill->Hide, config->GetActiveSkillDesc(id, 1));
        for (int32_t id : monster->PassiveSkill)
            if (const table::PassiveSkillDefine* skill = config->GetPassiveSkillByid(id, nullptr))
                cell(skill->Icon, skill->Name, skill->Hide, config->GetPassiveSkillDesc(id, 1));
    }
    // Decided by the id lists and not by the cells made, so a monster whose skills are all hidden
    // does not get the "none" note.
    SetShown(Obj_None.get(), monster->ActiveSkill.empty() && monster->PassiveSkill.empty());

    ReadyPool();
    // Only the first model name in the row is displayed, and in its display version.
    const std::string name = monster->Model.empty() ? std::string() : DisplayModelName(monster->Model.front());
    if (name.empty())
        base::LogWarning("monster " + std::to_string(monster->id) + " names no model: none shown");
    else
        ShowModel(name, entry->Size);
    RefreshRotate();
}

void PokedexEnemyController::ShowModel(const std::string& name, int32_t size) {
    // The prefab is loaded only while the pool does not know the name, which is the case on first
    // showing and again after DropPool. The pool must exist by now; UpdateShowInfo sees to that by
    // calling ReadyPool first.
    if (!Pool->m_objs.contains(name) && ResManager::Instance)
        if (engine::GameObject* loaded = ResManager::Instance->LoadPrefab(name)) Pool->Create(loaded);
    engine::GameObject* model = Pool->Spawn(name);
    if (!model) return;
    Place(model);
    // The size is a percentage: 150 gives a scale of 1.5. The cast comes before the division, as
    // integer division would turn 150 into 1.
    const float scale = static_cast<float>(size) / 100.0f;
    model->transform()->SetLocalScale({scale, scale, scale});
    PlayStand(model);
}

// ---- terrain ----

void PokedexTerrainController::Awake() {
    if (ResManager::Instance)
        m_cleaned = ResManager::Instance->CleanedAllBundle.Subscribe([this] { DropPool(); }, Life());
}

void PokedexTerrainController::Build(engine::UINode& view) {
    engine::UINode info = view.Child("Info");
    for (const char* name : {"Name", "Info", "Intro"}) info.Text(name);
    BuildStage(view);
    view.Add<PokedexTerrainController>();
}

void PokedexTerrainController::Open(int32_t pokedexId) {
    PokedexId = pokedexId;
    UpdateShowInfo(pokedexId);
    RefreshRotate();
    SpawnScene("cameraandlight3", "characterscene3");
}

void PokedexTerrainController::UpdateShowInfo(int32_t pokedexId) {
    const table::Config* config = ResManager::Config.get();
    const table::PokedexDefine* entry = config ? config->GetPokedexById(pokedexId, nullptr) : nullptr;
    const table::BrushDefine* brush = entry ? config->GetBrushByid(entry->Typeid, nullptr) : nullptr;
    if (!brush) {
        base::LogWarning("encyclopedia entry " + std::to_string(pokedexId) + " has no brush row: nothing shown");
        return;
    }
    SetText(Text_Name.get(), Localized(brush->Name));
    SetText(Text_Info.get(), Localized(brush->Info));
    SetText(Text_Intro.get(), Localized(brush->Tip));
    UISpawnPool* pool = ReadyPool();
    // Terrain models are not loaded by name but picked from the resource manager's common objects,
    // again only when the pool does not have the model yet.
    if (!pool->m_objs.contains(brush->Model) && ResManager::Instance)
        for (engine::GameObject* common : ResManager::Instance->CommonGameObjects)
            if (common && common->name() == brush->Model) pool->Create(common);
    engine::GameObject* model = pool->Spawn(brush->Model);
    if (!model) return;
    Place(model);
    // Place leaves rotation and scale alone, so both are reset here for a model that may have been
    // shown before.
    model->transform()->SetLocalRotation(engine::Quaternion::identity());
    model->transform()->SetLocalScale({1, 1, 1});
    PlayStand(model);
}

// ---- battle item ----

void PokedexPropController::Build(engine::UINode& view) {
    engine::UINode info = view.Child("Info");
    for (const char* name : {"Name", "Info", "Des"}) info.Text(name);
    BuildStage(view);
    view.Add<PokedexPropController>();
}

void PokedexPropController::Open(int32_t propId) {
    PropId = propId;
    UpdateShowInfo();
    RefreshRotate();
    SpawnScene("cameraandlight3", "characterscene3");
}

void PokedexPropController::UpdateShowInfo() {
    // Done before the row lookup, so an item without a row leaves an empty stage and not the model
    // of the item before it.
    for (const auto& [id, model] : PoolDic)
        if (engine::GameObject* go = model.Get()) go->SetActive(false);
    const table::Config* config = ResManager::Config.get();
    const table::PropDefine* prop = config ? config->GetPropById(PropId, nullptr) : nullptr;
    if (!prop) {
        base::LogWarning("battle item " + std::to_string(PropId) + " has no row: nothing shown");
        return;
    }
    SetText(Text_Name.get(), Localized(prop->Name));
    SetText(Text_Info.get(), Localized(prop->Label));
    SetText(Text_Des.get(), config->GetPropDesc(prop->Id, 1));
    auto kept = PoolDic.find(PropId);
    // The second test matters when the map still has the id but the reference no longer holds an
    // object; the model is then loaded again and the entry replaced below.
    if (kept != PoolDic.end() && kept->second) {
        kept->second->SetActive(true);
        return;
    }
    // Counted before the result is known, so an attempt that finds no asset counts as well.
    // Showing a kept model returns above and does not count.
    ++loads;
    auto asset = engine::Resources::Load<engine::PrefabAsset>(std::string(kIconFolder) + prop->Model);
    if (!asset || !asset->gameObject()) {
        base::LogWarning("battle item model " + std::string(kIconFolder) + prop->Model + " is missing");
        return;
    }
    engine::GameObject* model = engine::Object::Instantiate(asset->gameObject(), ModelParent.get());
    model->transform()->SetLocalPosition({0, 0, 0});
    model->transform()->SetLocalScale({1, 1, 1});
    model->SetActive(true);
    PoolDic[prop->Id] = model;
}
