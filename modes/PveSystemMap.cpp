// The campaign world map of PveSystem: its build at entry into the game, the icons of the
// levels and the side-mode entrances on it, and the short camera sequences of a level won, a
// crystal check point cleared and a chapter unlocked. The map's components (modes/map/) are added
// by their registered names and reached through modes/PveMapViews.h.
#include <memory>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"
#include "config/gen/TableEnums.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ImageEffects.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"

namespace {

using accessors::Tables;

// The component names the map's floor registers (modes/map/CampaignMapAssets.h).
constexpr const char* kCloudComponent = "PveMapCloud";
constexpr const char* kTouchComponent = "PveMapTouch";
constexpr const char* kIconComponent = "CheckPointIcon";

// Returns the packaged prefab itself, not an instance, so callers must instantiate it before
// changing anything on it. A failed load is logged here and comes back as null, which the callers
// treat as "leave this piece out".
engine::GameObject* PackagedTemplate(const std::string& path) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    engine::GameObject* found = prefab ? prefab->gameObject() : nullptr;
    if (!found) base::LogError("the campaign map lacks the template \"" + path + "\"");
    return found;
}

// A copy of a template under the anchor, at its position, with no local rotation.
engine::GameObject* PlaceUnder(engine::GameObject* body, engine::Transform& anchor, const std::string& name) {
    // A null body is accepted so that the result of PackagedTemplate can be passed straight in; a
    // missing template then yields null and no object.
    if (!body) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(body, &anchor);
    copy->transform()->SetPosition(anchor.position());
    copy->transform()->SetLocalRotation(engine::Quaternion::identity());
    copy->SetName(name);
    return copy;
}

}  // namespace

// Builds the map at most once. The prefab arrives through a callback while this routine polls;
// then the root is instantiated, PlaceIcons fills it and InitedMap opens it to SetMapVisible. A
// failed load leaves both m_map_root null and m_map_loading false, so a later call tries again.
engine::Routine PveSystem::LoadMap() {
    // The map stands for the whole client: a second entry into the game builds no second one.
    if (m_map_root || m_map_loading) co_return;
    ResManager* res = ResManager::Instance;
    if (!res) {
        base::LogError("the campaign map cannot load without the resource manager");
        co_return;
    }
    // Set before the first wait, so a second call made while the prefab is still loading returns
    // at the guard above.
    m_map_loading = true;
    // The entry into the game awaits this routine on its own runner, so the system (or the resource
    // manager, a restart of the client frees both with their scene) may be gone after any wait.
    const engine::LifeToken life = Life();
    // The result lives on the heap and is shared with the callback. The callback may run after
    // this routine has ended, so it must not write to the routine's locals or to the system.
    struct Load {
        bool done = false;
        engine::Ref<engine::GameObject> prefab;
    };
    auto load = std::make_shared<Load>();
    res->LoadPrefabAsync(kMapAsset, [load](engine::GameObject* prefab) {
        load->done = true;
        load->prefab = prefab;
    });
    // The order of the checks matters: the instance is compared before res is dereferenced,
    // because after a wait the pointer may be stale. Leaving the loop by either break without a
    // delivered prefab ends in the null check below.
    while (!load->done) {
        // The resource manager's request goes with it.
        if (ResManager::Instance != res) break;
        // A bundle the loader cannot read drops the request without a call: the entry into the
        // game must not wait for it for ever.
        if (res->IsLoadFinish()) break;
        co_await engine::WaitForSeconds(kMapLoadPoll);
        // Must come straight after the wait: if the system is gone, even clearing m_map_loading
        // would write to freed memory.
        if (!life.Alive()) co_return;
    }
    m_map_loading = false;
    engine::GameObject* prefab = load->prefab.Get();
    if (!prefab) {
        base::LogError(std::string("the campaign map \"") + kMapAsset + "\" cannot be loaded: no map is built");
        co_return;
    }
    m_map_root = engine::Object::Instantiate(prefab);
    // Keeps the root alive across scene changes, which the single build relies on.
    engine::Object::DontDestroyOnLoad(m_map_root);
    m_built_map = m_map_root;
    PlaceIcons();
    // Set last, so SetMapVisible ignores requests until the icons are in place.
    InitedMap = true;
}

// Fills a freshly instantiated root, and expects m_map_root to be set. The cloud and touch
// components go on first because later steps use the views they provide; a missing part is logged
// and the rest of the map is still built.
void PveSystem::PlaceIcons() {
    const table::Config* config = Tables();
    engine::Transform& root = *m_map_root->transform();

    engine::GameObject* normal = PackagedTemplate(kNormalIcon);
    engine::GameObject* boss = PackagedTemplate(kBossIcon);
    engine::GameObject* branch = PackagedTemplate(kBranchIcon);
    engine::GameObject* temple = PackagedTemplate(kTempleIcon);
    // The tips marker starts hidden under the root; SetTips later moves it to an icon's anchor and
    // shows it.
    if (engine::GameObject* tips = PackagedTemplate(kTipsAsset)) {
        m_tips_model = engine::Object::Instantiate(tips, &root);
        m_tips_model->SetActive(false);
    }
    if (engine::GameObject* tips = PackagedTemplate(kTipsBigAsset)) {
        m_tips_big_model = engine::Object::Instantiate(tips, &root);
        m_tips_big_model->transform()->SetLocalPosition(engine::Vector3{});
        m_tips_big_model->SetActive(false);
    }

    // The cloud layer offers itself when it wakes, at once.
    m_map_root->AddComponent(kCloudComponent);
    if (PveMapCloudView* cloud = m_cloud_view.get()) {
        cloud->Load(*m_map_root);
    } else {
        base::LogError("the campaign map has no cloud layer: every chapter above 1 stays closed");
    }

    // Both subscriptions are bound to this system's Life(), since the handlers capture this and
    // the museum system is a separate object.
    on_pve_changed.Add([this](int32_t level) { OnPveChanged(level); }, Life());
    if (MuseumSystem::Instance)
        MuseumSystem::Instance->onLevelChanged.Add([this](int32_t from, int32_t to) { OnMuseumLevelChanged(from, to); },
                                                   Life());

    if (m_map_root->AddComponent(kTouchComponent) == nullptr) base::LogError("the campaign map has no camera control");

    engine::Transform* icons = root.Find(kIconRoot);
    if (icons) {
        icons->gameObject()->SetActive(true);
        m_icon_root = icons->gameObject();
    } else {
        base::LogError(std::string("the campaign map has no \"") + kIconRoot + "\": no level icons");
    }

    if (config && icons) {
        // Decides which levels get an icon, using the first row of each. Level 10000 still passes
        // the first test and 10001 does not; rows whose Level is below 100 and endless levels are
        // skipped as well.
        for (const auto& [level, rows] : config->_check_point_levels) {
            // Levels above 10000 are the season levels of the crystal check points.
            if (level > 10000 || rows.empty() || rows.front() == nullptr) continue;
            const table::CheckPointDefine& row = *rows.front();
            if (row.Level < 100 || row.is_endless_level()) continue;
            // Anchors and roads are matched by the level number in their names: level 101 needs a
            // child "101" under the icon root and a road named kRoadPrefix followed by "101" under
            // the map root.
            engine::Transform* anchor = icons->Find(std::to_string(level));
            if (!anchor) {
                base::LogWarning(base::Format("the campaign map has no anchor for level {0}: no icon", level));
                continue;
            }
            // The first match wins, so a level that is both an entrance and a boss level gets the
            // branch body, and a boss level that is also a crystal level gets the boss body.
            engine::GameObject* body = row.IsEnter()                ? branch
                                       : row.is_boss_level(*config) ? boss
                                       : row.is_crystal_level()     ? temple
                                                                    : normal;
            PlaceUnder(body, *anchor, "checkpoint");
            engine::Transform* road = root.Find(kRoadPrefix + std::to_string(level));
            if (!road) base::LogWarning(base::Format("the campaign map has no road to level {0}", level));
            // The cast gives null both when the component could not be added and when it is not an
            // icon view. The level then stays out of m_icons, and later lookups for it return
            // null.
            auto* icon = dynamic_cast<PveCheckPointIconView*>(anchor->gameObject()->AddComponent(kIconComponent));
            if (!icon) {
                base::LogError("check point icons are not registered: no icon for level " + std::to_string(level));
                continue;
            }
            // The road is optional: an icon without one is still loaded, with a null road.
            icon->LoadIcon(level, road ? road->gameObject() : nullptr);
            m_icons[level] = icon;
        }
    }

    // Either effect may be absent from the camera; SetCameraBlur checks its pointer before use.
    if (engine::Camera* camera = m_touch_view ? m_touch_view->MapCamera() : nullptr) {
        m_camera_blur = camera->gameObject()->GetComponent<engine::BlurEffect>();
        m_camera_anjiao = camera->gameObject()->GetComponent<engine::VignetteEffect>();
    }
    // Must be set before UpdateGamePlayEnterIcon below, which returns at once while it is false.
    // PointCameraAt likewise needs m_icons to be filled already.
    m_loaded_map = true;
    ApplyHeldInvasion();
    PointCameraAt(GetTartgetLevel());
    UpdateGamePlayEnterIcon();
}

void PveSystem::HideMap() { SetMapVisible(false); }

void PveSystem::SetMapVisible(bool flag) {
    if (!InitedMap || !m_map_root) return;
    engine::Debug::Log(std::string("SetMapVisible : ") + (flag ? "True" : "False"));
    m_map_root->SetActive(flag);
}

// Null is a normal answer, for levels that were filtered out or lack an anchor, so callers have to
// check it.
PveCheckPointIconView* PveSystem::GetIconByPveLevel(int32_t level) const {
    auto it = m_icons.find(level);
    return it == m_icons.end() ? nullptr : it->second;
}

// Moves the tips to an icon and makes that icon's level the target. The big tips model is only
// repositioned; whether it is active is left as it was.
void PveSystem::SetTips(PveCheckPointIconView& icon) {
    engine::Transform& anchor = icon.Anchor();
    if (m_tips_model) {
        engine::Transform* tips = m_tips_model->transform();
        tips->SetParent(&anchor);
        tips->SetPosition(anchor.position());
        tips->SetLocalRotation(engine::Quaternion::identity());
    }
    if (m_tips_big_model) m_tips_big_model->transform()->SetPosition(anchor.position());
    // Finds the level by searching for the view's address, since the map is keyed the other way
    // round. An icon that is not in m_icons leaves m_target_level unchanged.
    for (const auto& [level, placed] : m_icons)
        if (placed == &icon) m_target_level = level;
    showTips = true;
    if (m_tips_model) m_tips_model->SetActive(true);
}

// Returns whether the request was applied. Asking for blur while it is already on gives false,
// whereas switching it off gives true even if it was off already.
bool PveSystem::SetCameraBlur(bool blur) {
    if (!m_camera_blur) return false;
    if (blur && m_camera_blur->enabled()) return false;
    m_camera_blur->SetEnabled(blur);
    return true;
}

// Can be run again at any time: an entrance is created once per battle type and reused, while its
// effect and flow are updated on each run. It is called at the map's build and after a chapter
// unlock.
void PveSystem::UpdateGamePlayEnterIcon() {
    const table::Config* config = Tables();
    if (!m_loaded_map || !config || !m_icon_root) return;
    for (const table::GamePlayEnterDefine& enter : config->GamePlayEnter) {
        const table::CheckPointDefine* condition = config->GetBaseCheckPointDefine(enter.PveCondition);
        if (!condition) {
            base::LogWarning(
                base::Format("the entrance of battle type {0} names level {1}, which has no row: not placed",
                             static_cast<int32_t>(enter.BattleType), enter.PveCondition));
            continue;
        }
        // Two separate conditions: the level's chapter must be open for the entrance to be placed
        // at all, and the level itself must be passed for it to count as opened. In an open
        // chapter with the level unpassed, the entrance stands there with its "fx" child off.
        const bool opened = IsPassedPve(condition->id);
        if (!IsOpenedBigLevel(condition->big_level())) continue;
        const int32_t type = static_cast<int32_t>(enter.BattleType);
        auto placed = OpenedGamePlayEnter.find(type);
        engine::GameObject* entrance = placed == OpenedGamePlayEnter.end() ? nullptr : placed->second;
        if (!entrance) {
            engine::Transform* anchor = m_icon_root->transform()->Find(enter.MapLocation);
            if (!anchor) {
                base::LogWarning("the campaign map has no anchor \"" + enter.MapLocation + "\": no entrance");
                continue;
            }
            entrance = PlaceUnder(PackagedTemplate(kBranchIcon), *anchor, table::EnumName(enter.BattleType));
            if (!entrance) continue;
            OpenedGamePlayEnter[type] = entrance;
        }
        if (engine::Transform* fx = entrance->transform()->Find("fx")) fx->gameObject()->SetActive(opened);
        if (m_enter_view) m_enter_view->SetupFlow(type, entrance, opened);
    }
}

// Picks the reaction by the level's difficulty: 0 just redraws the icon, 1 to 4 play the star
// sequence, 5 the crystal one. Other values, or a level without an icon or a row, do nothing.
void PveSystem::OnPveChanged(int32_t level) {
    PveCheckPointIconView* icon = GetIconByPveLevel(level);
    const table::Config* config = Tables();
    const table::CheckPointDefine* row = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    if (!icon || !row) return;
    if (row->Difficult == 0)
        icon->Refresh();
    else if (row->Difficult >= 1 && row->Difficult <= 4)
        StartCoroutine(GetStar(level));
    else if (row->Difficult == 5)
        StartCoroutine(PassCrystal(level));
}

void PveSystem::ShowBlocker(bool show) {
    if (m_main_map_view) m_main_map_view->BlockBg(show);
}

// Starts the camera move and returns at once. Sequences that need the camera to arrive first wait
// kCameraWait afterwards, the same time that is passed to LookAt.
void PveSystem::PointCameraAt(int32_t level) {
    PveCheckPointIconView* icon = GetIconByPveLevel(level);
    if (!icon) {
        base::LogWarning(base::Format("level {0} has no icon: the map camera stays", level));
        return;
    }
    if (m_touch_view) m_touch_view->LookAt(icon->Anchor(), kCameraWait);
}

void PveSystem::RefreshIcon(int32_t level) {
    if (PveCheckPointIconView* icon = GetIconByPveLevel(level)) icon->Refresh();
}

// Plays one after another: the icon's star, a chapter unlock if one is due, then the move to the
// next level. Difficulty 4 skips the chapter unlock and the crystal refresh but still moves on to
// the next level.
engine::Routine PveSystem::GetStar(int32_t level) {
    ShowBlocker(true);
    const table::Config* config = Tables();
    const table::CheckPointDefine* row = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    const int32_t difficulty = row ? row->Difficult : 0;
    if (row && difficulty >= 1 && difficulty <= 4) {
        if (PveCheckPointIconView* icon = GetIconByPveLevel(level)) {
            engine::Routine star = icon->GetStar();
            co_await std::move(star);
        }
        if (difficulty <= 3 && m_cloud_view) {
            if (std::optional<int32_t> chapter = m_cloud_view->GetCanUnlockCloud()) {
                engine::Routine unlock = UnlockBigLevel(*chapter);
                co_await std::move(unlock);
            }
        }
        // Progress is read after the waits above, so it is current. The camera moves on only at
        // exactly one star; with m_star at 2 or 3 it stays where the earlier steps left it.
        const CheckPointModel* progress = CheckPointOf(level);
        if (row->HasNextLevel(*config) && progress && progress->m_star == 1) {
            const int32_t next = row->next_level(*config);
            PointCameraAt(next);
            co_await engine::WaitForSeconds(kCameraWait);
            RefreshIcon(next);
        }
    }
    if (difficulty <= 3) {
        if (config)
            for (int32_t crystal : config->_CrystalLevelList) RefreshIcon(crystal);
    }
    // Two sequences may overlap (a museum unlock during a star sequence); each hides the blocker
    // when it ends, as the game has always done.
    ShowBlocker(false);
}

// The next icon's state is read before it is refreshed. If it still shows kUnpass, the camera
// travels there first, so the change happens in view; otherwise the icon is refreshed without a
// pause.
engine::Routine PveSystem::PassCrystal(int32_t level) {
    ShowBlocker(true);
    RefreshIcon(level);
    const table::Config* config = Tables();
    const table::CheckPointDefine* row = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    if (row && row->HasNextLevel(*config)) {
        const int32_t next = row->next_level(*config);
        PveCheckPointIconView* icon = GetIconByPveLevel(next);
        if (icon && icon->State() == PveCheckPointIconView::kUnpass) {
            PointCameraAt(next);
            co_await engine::WaitForSeconds(kCameraWait);
        }
        RefreshIcon(next);
    }
    ShowBlocker(false);
}

// Runs either awaited inside GetStar or on its own after a museum level change. It does not touch
// the blocker itself, so in the second case this sequence does not raise it.
engine::Routine PveSystem::UnlockBigLevel(int32_t chapter) {
    for (;;) {
        // Holds the sequence until the main panel is open and the loading panel is closed, polling
        // without a time limit.
        if (UIManager::IsOpened(UIPanel::Main) && !UIManager::IsOpened(UIPanel::ScenesLoad)) break;
        co_await engine::WaitForSeconds(kPanelPoll);
    }
    if (m_cloud_view) m_cloud_view->UnlockBigLevel(chapter);
    const table::Config* config = Tables();
    if (config) {
        if (auto it = config->_chapterLevelDict.find(chapter); it != config->_chapterLevelDict.end())
            for (int32_t level : it->second) RefreshIcon(level);
    }
    if (m_touch_view && !m_touch_view->LooAtLandCenter(chapter, kCameraWait))
        base::LogWarning(base::Format("chapter {0} has no land centre: the map camera stays", chapter));
    // This pause runs even if the camera had no land centre to go to, so the timing of the later
    // steps does not depend on it.
    co_await engine::WaitForSeconds(kCameraWait);
    if (m_main_map_view) {
        engine::Routine shown = m_main_map_view->BigLevelUnlock(chapter);
        co_await std::move(shown);
    }
    if (m_cloud_view) m_cloud_view->MoveCloud(chapter, kCloudMove);
    // Waits as long as the glide lasts, so the camera leaves for the first level only once the fog
    // has arrived.
    co_await engine::WaitForSeconds(kCloudMove);
    const int32_t first = table::Config::GetFirstLevel(chapter);
    PointCameraAt(first);
    co_await engine::WaitForSeconds(kCameraWait);
    RefreshIcon(first);
    // The chapter is open by now, so entrances that were skipped while it was closed can be
    // placed.
    UpdateGamePlayEnterIcon();
}

// The two level values are not needed: the cloud layer is asked directly whether a chapter can be
// unlocked, and nothing happens if it names none.
void PveSystem::OnMuseumLevelChanged(int32_t, int32_t) {
    if (!m_cloud_view) return;
    if (std::optional<int32_t> chapter = m_cloud_view->GetCanUnlockCloud()) StartCoroutine(UnlockBigLevel(*chapter));
}
