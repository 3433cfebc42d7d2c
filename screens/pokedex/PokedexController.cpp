/*
 * Fills the encyclopedia's pages with icons copied from hidden templates and keeps tabs, icon
 * toggles and detail views in step. Table rows decide which icons exist, and the player's status
 * map decides which entries are locked. Open takes the arguments, refreshes the icons and calls
 * ShowView, which applies the jump once and lets the tab that is on choose the page; SelectOnPage
 * then picks an icon and opens a detail. A click reaches the same detail views through the icon's
 * owner pointer. Icons have to be refreshed before a selection, because Locked reads the lock
 * picture that Init sets.
 */
#include "screens/pokedex/PokedexController.h"

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "player/PlayerSystem.h"
#include "screens/heroes/ScreenParts.h"

using screenparts::SetShown;

namespace {

// The encyclopedia's kinds (table PokedexDefine, Type) and pages (PageNumber).
constexpr int32_t kEnemy = 1;
constexpr int32_t kTerrain = 2;
// Pages and kinds share the values 1 and 2 but come from different columns: PageNumber decides
// which page gets an icon, Type decides which table and detail view serve it.
constexpr int32_t kMonsterPage = 1;
constexpr int32_t kTerrainPage = 2;
// Jump codes above this select the requested icon during the visit too.
constexpr int32_t kSelectingJumps = 10;

const table::PokedexDefine* Entry(int32_t pokedexId) {
    const table::Config* config = ResManager::Config.get();
    return config ? config->GetPokedexById(pokedexId, nullptr) : nullptr;
}

// The player's status of the entry, if the map holds it.
const int64_t* Status(int32_t pokedexId) {
    // The result points into the player's own map, so callers read it at once and do not keep it.
    // Null means no player manager or no such entry, which is different from a stored 0.
    if (!PlayerSystem::Instance) return nullptr;
    auto it = PlayerSystem::Instance->PokedexDic.find(pokedexId);
    return it == PlayerSystem::Instance->PokedexDic.end() ? nullptr : &it->second;
}

void SetToggle(engine::Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}

// Shows the hidden objects between a template and the panel (the panel too) for the life of the
// scope, so that the copies made inside wake with their parts bound.
class ShownWhileBuilding {
public:
    // Walks from the template's parent up to the panel and leaves the template itself hidden. For
    // a terrain icon in a closed panel the parents are List, TerrainView, Window and the panel;
    // only the inactive ones, TerrainView and the panel, are switched on and remembered.
    ShownWhileBuilding(engine::GameObject* from, engine::GameObject* panel) {
        for (engine::Transform* t = from->transform()->parent(); t; t = t->parent()) {
            if (!t->gameObject()->activeSelf()) {
                m_hidden.push_back(t->gameObject());
                t->gameObject()->SetActive(true);
            }
            // Tested after the activation above, so the panel itself is included before the walk
            // ends.
            if (t->gameObject() == panel) break;
        }
    }
    // Hides just what the constructor showed; parents that were already active stay active.
    ~ShownWhileBuilding() {
        for (engine::GameObject* go : m_hidden) go->SetActive(false);
    }
    // A copy would hide the same objects a second time, at the end of its own scope.
    ShownWhileBuilding(const ShownWhileBuilding&) = delete;
    ShownWhileBuilding& operator=(const ShownWhileBuilding&) = delete;

private:
    std::vector<engine::GameObject*> m_hidden;
};

// Puts the copy beside its template with the same scale and position, and activates it last.
// Callers set owner and id only after this returns, so an icon's Awake must not depend on them.
template <class T>
T* CopyOf(T* model) {
    engine::GameObject* source = model->gameObject();
    engine::GameObject* copy = engine::Object::Instantiate(source, source->transform()->parent());
    copy->transform()->SetLocalScale(source->transform()->localScale());
    copy->transform()->SetLocalPosition(source->transform()->localPosition());
    copy->SetActive(true);
    return copy->GetComponent<T>();
}

}  // namespace

// ---- entry icon ----

void PokedexIcon::Build(engine::UINode& icon) {
    // The child names have to match the Slot paths of PokedexIcon. The lock starts shown and the
    // mark and highlight start hidden, so an icon counts as locked until a status says otherwise.
    icon.Image("Icon").Size(90, 90);
    icon.Image("Lock", "icon_lock").Size(90, 90);
    icon.Button("HaveNo").Size(90, 90);
    icon.Child("New").Size(20, 20).Pos(40, 40).Active(false);
    icon.Child("High").Size(100, 100).Active(false);
    icon.Add<PokedexIcon>();
}

void PokedexIcon::Awake() {
    if (Toggle_Introduce)
        Toggle_Introduce->onValueChanged.AddListener([this](bool on) { OnClickIntroduce(on); }, Life());
    if (Button_HaveNo) Button_HaveNo->onClick.AddListener([this] { OnClickHaveNo(); }, Life());
}

// Reads the lock picture's own active flag and not the player's status, so it also works while the
// page is hidden. An icon without a lock picture counts as unlocked.
bool PokedexIcon::Locked() const { return Image_LockIcon && Image_LockIcon->gameObject()->activeSelf(); }

// Runs again at later openings, so selection and mark are reset before anything can return early.
// Without a usable row the picture and the lock stay as they were.
void PokedexIcon::Init() {
    SetToggle(Toggle_Introduce.get(), false);
    SetShown(Obj_new.get(), false);
    const table::PokedexDefine* row = Entry(PokedexID);
    if (!row) {
        base::LogWarning("encyclopedia entry " + std::to_string(PokedexID) + " has no row: no icon");
        return;
    }
    // Entry found a row, so the configuration is known to exist and needs no null check here.
    const table::Config* config = ResManager::Config.get();
    if (row->Type == kEnemy) {
        const table::MonsterDefine* monster = config->GetMonsterByid(row->MonsterId, nullptr);
        if (!monster) {
            base::LogWarning("encyclopedia entry " + std::to_string(PokedexID) + " has no monster row: no icon");
            return;
        }
        if (Image_Icon) Image_Icon->SetSpriteName(monster->Icon);
    } else if (row->Type == kTerrain) {
        // Terrain finds its picture by Typeid, while a monster uses the separate MonsterId column.
        const table::BrushDefine* brush = config->GetBrushByid(row->Typeid, nullptr);
        if (!brush) {
            base::LogWarning("encyclopedia entry " + std::to_string(PokedexID) + " has no brush row: no icon");
            return;
        }
        if (Image_Icon) Image_Icon->SetSpriteName(brush->Picture);
    } else {
        return;
    }
    // Status 0 shows the lock and any other value hides it. An entry absent from the map leaves
    // the lock as it is.
    if (const int64_t* status = Status(PokedexID)) SetShown(Image_LockIcon.get(), *status == 0);
}

void PokedexIcon::OnClickIntroduce(bool on) {
    base::LogInfo("encyclopedia icon " + std::to_string(PokedexID) + (on ? " on" : " off"));
    const int64_t* status = Status(PokedexID);
    // Only status 1 opens a detail, so switching on a locked icon from code opens nothing here.
    // Switching off ends here too, which lets Init and SelectOnPage clear toggles freely.
    if (!on || !status || *status != 1) return;
    SetShown(Obj_new.get(), false);
    if (owner) owner->OpenDetail(PokedexID);
}

void PokedexIcon::OnClickHaveNo() { screenparts::TipsRedText(Corvane::UILocalize::Get("Pokedex_Tip_Lock")); }

// ---- battle-item icon ----

void PropIcon::Build(engine::UINode& icon) {
    icon.Image("Icon").Size(90, 90);
    icon.Child("High").Size(100, 100).Active(false);
    icon.Add<PropIcon>();
}

void PropIcon::Awake() {
    if (Toggle_Icon) Toggle_Icon->onValueChanged.AddListener([this](bool on) { OnClickButton(on); }, Life());
}

void PropIcon::Init(int32_t propId) {
    // Switched off before PropId changes; the listener ignores an off, so no item opens during the
    // setup.
    SetToggle(Toggle_Icon.get(), false);
    PropId = propId;
    const table::Config* config = ResManager::Config.get();
    if (const table::PropDefine* row = config ? config->GetPropById(propId, nullptr) : nullptr)
        if (Image_Icon) Image_Icon->SetSpriteName(row->Icon);
}

void PropIcon::OnClickButton(bool on) {
    // Battle items have no lock or status, so any switch to on opens the item.
    if (on && owner && owner->PokedexProp) owner->PokedexProp->Open(PropId);
}

// ---- tower page ----

void PokedexTowerController::Awake() {
    if (Button_Close) Button_Close->onClick.AddListener([] { UIManager::Close(UIPanel::Pokedex); }, Life());
}

// ---- the panel ----

bool PokedexArgs::FromObjects(const UIObjects& objs, PokedexArgs& out, std::string& why) {
    out = {};
    // Fewer than two arguments is a valid plain opening and leaves the defaults: [7] gives the
    // same result as no arguments, while [7, 15] asks for entry 7 with jump code 15.
    if (objs.size() < 2) return true;
    if (!panelargs::Take(objs[0], out.pokedexId) || !panelargs::Take(objs[1], out.jumpId)) {
        why = "expected two whole numbers: entry id and jump code";
        // The first number may already have been stored when the second fails, so the result is
        // reset instead of being left half filled.
        out = {};
        return false;
    }
    return true;
}

// Child names and nesting must match the Slot paths in the class. The tab that starts on and the
// page that starts shown must also agree, here both the monsters'.
void PokedexController::Build(engine::UINode& root) {
    root.Image("Bg", "common_bg").Stretch();
    engine::UINode window = root.Child("Window").Stretch();
    window.Button("Button_Close", "btn_close").Size(80, 80).Pos(580, 320);
    engine::UINode tabs = window.Child("Tabs").Size(800, 60).Pos(0, 300);
    auto* group = tabs.Add<engine::ToggleGroup>();
    // Four tabs 200 apart, centred on the row: -300, -100, 100 and 300.
    float x = -300;
    for (const char* tab : {"Toggle_Enemy", "Toggle_Terrain", "Toggle_Tower", "Toggle_Prop"}) {
        engine::UINode toggle = tabs.Toggle(tab, std::string_view(tab) == "Toggle_Enemy").Size(160, 50).Pos(x, 0);
        // One shared group makes the tabs exclusive, and ShowView relies on that when it asks
        // which tab is on.
        toggle.Get<engine::Toggle>()->SetGroup(group);
        if (std::string_view(tab) == "Toggle_Enemy" || std::string_view(tab) == "Toggle_Terrain")
            toggle.Child("New").Size(20, 20).Pos(70, 20).Active(false);
        x += 200;
    }
    auto page = [&](const char* name, bool shown) {
        engine::UINode view = window.Child(name).Size(1200, 560).Pos(0, -40).Active(shown);
        view.Child("List").Size(500, 560).Pos(-350, 0);
        return view;
    };
    engine::UINode enemies = page("EnemyView", true);
    engine::UINode enemyIcon = enemies.Find("List").Toggle("Icon").Size(100, 100).Active(false);
    PokedexIcon::Build(enemyIcon);
    engine::UINode enemyDetail = enemies.Child("Detail").Size(650, 560).Pos(250, 0).Active(false);
    PokedexEnemyController::Build(enemyDetail);

    engine::UINode terrains = page("TerrainView", false);
    engine::UINode terrainIcon = terrains.Find("List").Toggle("Icon").Size(100, 100).Active(false);
    PokedexIcon::Build(terrainIcon);
    engine::UINode terrainDetail = terrains.Child("Detail").Size(650, 560).Pos(250, 0).Active(false);
    PokedexTerrainController::Build(terrainDetail);

    engine::UINode towers = page("TowerView", false);
    towers.Button("Button_Close", "btn_close").Size(80, 80);
    towers.Add<PokedexTowerController>();

    engine::UINode props = page("PropView", false);
    engine::UINode propIcon = props.Find("List").Toggle("Icon").Size(100, 100).Active(false);
    PropIcon::Build(propIcon);
    // Unlike the other two detail views this one starts shown, since ShowView and PropIcon only
    // call Open on it and do not activate its object.
    engine::UINode propDetail = props.Child("Detail").Size(650, 560).Pos(250, 0);
    PokedexPropController::Build(propDetail);
}

void PokedexController::Wake() {
    // Only Awake sets m_awake, so if the object could not wake this time, the next call tries
    // again.
    if (m_awake) return;
    engine::GameObject* self = gameObject();
    const bool shown = self->activeSelf();
    self->SetActive(true);
    self->SetActive(shown);
}

void PokedexController::Awake() {
    UIModelController::Awake();
    m_awake = true;
    DoOnceSymbol = false;
    if (Button_Close) Button_Close->onClick.AddListener([] { UIManager::Close(UIPanel::Pokedex); }, Life());
    if (Toggle_Enemy) Toggle_Enemy->onValueChanged.AddListener([this](bool on) { ShowEnemy(on); }, Life());
    if (Toggle_Terrain) Toggle_Terrain->onValueChanged.AddListener([this](bool on) { ShowTerrain(on); }, Life());
    if (Toggle_Prop) Toggle_Prop->onValueChanged.AddListener([this](bool on) { ShowProp(on); }, Life());
}

void PokedexController::OnDestroy() { UIModelController::OnDestroy(); }

// Makes one icon for each table row of the page. The map is keyed by Typeid and not by entry id,
// because ShowNewEnemy and ShowNewTerrain look icons up by type.
void PokedexController::BuildPage(int32_t page, PokedexIcon* model, base::OrderedMap<int32_t, PokedexIcon*>& icons) {
    const table::Config* config = ResManager::Config.get();
    if (!model || !config) return;
    model->gameObject()->SetActive(false);
    ShownWhileBuilding shown(model->gameObject(), gameObject());
    for (const table::PokedexDefine& row : config->Pokedex) {
        if (row.PageNumber != page) continue;
        PokedexIcon* icon = CopyOf(model);
        // Owner and id come before Init, which reads PokedexID to find the row and the status.
        icon->owner = this;
        icon->PokedexID = row.Id;
        icon->Init();
        icons[row.Typeid] = icon;
    }
    // Sibling positions are set once all copies exist, so that Order can refer to places among the
    // full set of children.
    for (const auto& [typeId, icon] : icons)
        if (const table::PokedexDefine* row = Entry(icon->PokedexID)) icon->transform()->SetSiblingIndex(row->Order);
}

void PokedexController::RefreshPage(int32_t page, PokedexIcon* model, base::OrderedMap<int32_t, PokedexIcon*>& icons) {
    // An empty map means the page has not been built yet, for example because Init has not run.
    // BuildPage initialises its icons itself, so the refresh below is only for existing ones.
    if (icons.empty()) {
        BuildPage(page, model, icons);
        return;
    }
    for (const auto& [typeId, icon] : icons) icon->Init();
}

void PokedexController::Init() {
    // Has to come before the flag is tested, because Awake clears DoOnceSymbol; waking later would
    // undo the flag set at the end.
    Wake();
    if (DoOnceSymbol) return;
    if (MonsterPokedexDic.empty()) BuildPage(kMonsterPage, ModelMonster.get(), MonsterPokedexDic);
    if (TerrainPokedexDic.empty()) BuildPage(kTerrainPage, ModelTerrain.get(), TerrainPokedexDic);
    const table::Config* config = ResManager::Config.get();
    if (PropIconDic.empty() && ModelProp && config) {
        ModelProp->gameObject()->SetActive(false);
        ShownWhileBuilding shown(ModelProp->gameObject(), gameObject());
        for (const table::PropDefine& row : config->Prop) {
            PropIcon* icon = CopyOf(ModelProp.get());
            icon->owner = this;
            icon->Init(row.Id);
            PropIconDic[row.Id] = icon;
        }
    }
    DoOnceSymbol = true;
}

void PokedexController::Open() {
    UIModelController::Open();
    // Each opening may apply its jump once. The arguments are copied next because ShowView reads
    // JumpId, and Close needs it again at the end of the visit.
    JumpOnceSymbol = false;
    PokedexId = args.pokedexId;
    JumpId = args.jumpId;
    SetShown(Obj_EnemyNew.get(), false);
    RefreshPage(kMonsterPage, ModelMonster.get(), MonsterPokedexDic);
    RefreshPage(kTerrainPage, ModelTerrain.get(), TerrainPokedexDic);
    ShowView(PokedexId);
}

void PokedexController::Close() {
    UIModelController::Close();
    // JumpId still holds the code of this opening, so the level window is shown again only if this
    // visit hid it.
    if (JumpId == pokedexjump::kLevelWindow) HideLevelWindow(false);
}

void PokedexController::HideLevelWindow(bool hidden) {
    if (!UIManager::Instance || !UIManager::Instance->IsRegistered(UIPanel::Pve)) return;
    // Switches the window's object off and on without closing the panel. GetUI may return null
    // even for a registered panel, hence the second test.
    if (UIController* level = UIManager::Instance->GetUI(UIPanel::Pve)) level->gameObject()->SetActive(!hidden);
}

void PokedexController::OpenDetail(int32_t pokedexId) {
    const table::PokedexDefine* row = Entry(pokedexId);
    if (!row) {
        base::LogWarning("encyclopedia entry " + std::to_string(pokedexId) + " has no row: no detail");
        return;
    }
    if (row->Type == kTerrain && PokedexTerrain) PokedexTerrain->Open(pokedexId);
    if (row->Type == kEnemy && PokedexEnemy) PokedexEnemy->Open(pokedexId);
}

// Selects one entry on a page, where pokedexid 0 means no particular request. The first unlocked
// icon in map order triggers the opening, but a nonzero pokedexid decides what is shown. With A
// locked and B and C unlocked, 0 opens B; C's id also triggers at B but opens C. If every icon is
// locked, no detail is opened here.
void PokedexController::SelectOnPage(int32_t pokedexid, base::OrderedMap<int32_t, PokedexIcon*>& icons, bool terrain) {
    if (icons.empty()) return;
    const int32_t kind = terrain ? kTerrain : kEnemy;
    bool selected = false;
    for (const auto& [typeId, icon] : icons) {
        if (!selected && !icon->Locked()) {
            selected = true;
            SetShown(terrain ? Obj_Terrain.get() : Obj_Enemy.get(), true);
            // Comes before the Open calls below: the toggle's listener can open this icon's own
            // entry, and a requested entry must be opened after it to stay on view.
            SetToggle(icon->Toggle_Introduce.get(), true);
            const int32_t shown = pokedexid != 0 ? pokedexid : icon->PokedexID;
            const table::PokedexDefine* row = Entry(shown);
            // An entry of another kind (a tower asked for from a battle tip) has no detail here.
            if (!row || row->Type != kind) {
                base::LogWarning("encyclopedia entry " + std::to_string(shown) + " has no detail on this page");
                continue;
            }
            if (terrain)
                PokedexTerrain->Open(shown);
            else
                PokedexEnemy->Open(shown);
            // The entry shown may belong to another icon than the one that triggered, so its icon
            // is found through the row's type.
            auto owner = icons.find(row->Typeid);
            if (owner != icons.end()) {
                SetShown(owner->second->Obj_new.get(), false);
                if (terrain) SetShown(owner->second->Obj_High.get(), true);
            }
            continue;
        }
        SetToggle(icon->Toggle_Introduce.get(), false);
        // Terrain jump code 16 passes this test and level window code 5 does not. It follows the
        // switch to off, so the requested icon ends up on even if it is locked.
        if (JumpId > kSelectingJumps && icon->PokedexID == pokedexid) SetToggle(icon->Toggle_Introduce.get(), true);
    }
    // Terrain keeps the toggles as the loop left them. For a requested monster one more pass
    // leaves only its own icon on, which also clears the first unlocked icon chosen above.
    if (terrain || pokedexid == 0) return;
    for (const auto& [typeId, icon] : icons) SetToggle(icon->Toggle_Introduce.get(), icon->PokedexID == pokedexid);
}

void PokedexController::ShowView(int32_t pokedexid) {
    if (!JumpOnceSymbol) {
        if (JumpId == pokedexjump::kMonster || JumpId == pokedexjump::kLevelWindow) {
            // Set before the tab is switched: the tab's listener can call back into ShowView with
            // 0, and that nested call must skip the jump. The outer call then goes on and selects
            // the requested entry over the nested choice.
            JumpOnceSymbol = true;
            SetShown(Obj_EnemyView.get(), true);
            SetShown(Obj_TerrainView.get(), false);
            SetShown(Obj_EnemyNew.get(), false);
            SetShown(Obj_PropView.get(), false);
            SetToggle(Toggle_Enemy.get(), true);
            if (JumpId == pokedexjump::kLevelWindow) HideLevelWindow(true);
        } else if (JumpId == pokedexjump::kTerrain) {
            JumpOnceSymbol = true;
            SetShown(Obj_TerrainView.get(), true);
            SetShown(Obj_EnemyView.get(), false);
            SetShown(Obj_TerrainNew.get(), false);
            SetShown(Obj_PropView.get(), false);
            SetToggle(Toggle_Terrain.get(), true);
        }
    }
    // The tab toggles pick the page, not the visible views, so the jump above has to switch its
    // tab first. Without a jump, the tab that was last on receives the id.
    if (Toggle_Enemy && Toggle_Enemy->isOn()) {
        SelectOnPage(pokedexid, MonsterPokedexDic, false);
    } else if (Toggle_Terrain && Toggle_Terrain->isOn()) {
        SelectOnPage(pokedexid, TerrainPokedexDic, true);
    } else {
        // Neither of the first two tabs is on: the first battle item is opened and its icon is the
        // only one left on.
        bool first = true;
        for (const auto& [id, icon] : PropIconDic) {
            if (first && PokedexProp) PokedexProp->Open(icon->PropId);
            SetToggle(icon->Toggle_Icon.get(), first);
            first = false;
        }
    }
}

void PokedexController::ShowEnemy(bool on) {
    // Changing tabs also reports the tab that goes off; only the one going on may switch views.
    // ShowView then gets 0, so a tab change picks the first unlocked entry and not the one the
    // panel was opened for.
    if (!on) return;
    ShowView(0);
    SetShown(Obj_EnemyView.get(), true);
    SetShown(Obj_TerrainView.get(), false);
    SetShown(Obj_EnemyNew.get(), false);
    SetShown(Obj_PropView.get(), false);
}

void PokedexController::ShowTerrain(bool on) {
    if (!on) return;
    ShowView(0);
    SetShown(Obj_TerrainView.get(), true);
    SetShown(Obj_EnemyView.get(), false);
    SetShown(Obj_TerrainNew.get(), false);
    SetShown(Obj_PropView.get(), false);
}

void PokedexController::ShowProp(bool on) {
    if (!on) return;
    ShowView(0);
    SetShown(Obj_PropView.get(), true);
    SetShown(Obj_EnemyView.get(), false);
    SetShown(Obj_TerrainView.get(), false);
}

void PokedexController::ShowTower(bool on) {
    if (!on) return;
    ShowView(0);
    SetShown(Obj_TowerView.get(), true);
    SetShown(Obj_EnemyView.get(), false);
    SetShown(Obj_TerrainView.get(), false);
    SetShown(Obj_PropView.get(), false);
}

void PokedexController::ShowNewEnemy(int32_t typeId) {
    // Unlocks can arrive before the first opening, so the panel is woken before its parts are
    // used. A type without an icon still marks the tab.
    Wake();
    SetShown(Obj_EnemyNew.get(), true);
    auto icon = MonsterPokedexDic.find(typeId);
    if (icon != MonsterPokedexDic.end()) SetShown(icon->second->Obj_new.get(), true);
}

void PokedexController::ShowNewTerrain(int32_t typeId) {
    Wake();
    SetShown(Obj_TerrainNew.get(), true);
    // The terrain map is keyed by Typeid as well, so the type is looked up directly and not as an
    // entry id.
    auto icon = TerrainPokedexDic.find(typeId);
    if (icon != TerrainPokedexDic.end()) SetShown(icon->second->Obj_new.get(), true);
}
