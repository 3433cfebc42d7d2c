// The panel manager's services: canvas and camera, sprite, texture and material lookups, grey
// images, list items, delayed callbacks and the map previews.
#include <algorithm>
#include <string>

#include "base/Log.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/map/MapMerge.h"
#include "config/Lzf.h"
#include "core/ResManager.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using engine::GameObject;

// ---- canvas, sprites, materials ---------------------------------------------------------

engine::Canvas* UIManager::Canvas() {
    // Kept once found. While the root or its canvas is missing the field stays null, so the next
    // call tries again.
    if (!m_canvas) {
        // The scene search serves calls made before LoadPanel has set UIRoot.
        GameObject* root = UIRoot ? UIRoot : GameObject::Find("UIRoot");
        if (root) m_canvas = root->GetComponent<engine::Canvas>();
    }
    return m_canvas;
}

engine::Camera* UIManager::UICamera() {
    // Cached like the canvas: a null camera is not remembered as an answer, and a later call asks
    // the canvas again.
    if (!m_uicamera) {
        engine::Canvas* canvas = Canvas();
        if (canvas) m_uicamera = canvas->worldCamera.Get();
    }
    return m_uicamera;
}

namespace {

// A prefix and a name in one string of their size: icons are looked up many times a battle.
std::string Joined(std::string_view prefix, std::string_view name) {
    std::string out;
    out.reserve(prefix.size() + name.size());
    out += prefix;
    out += name;
    return out;
}

}  // namespace

std::shared_ptr<engine::Sprite> UIManager::GetSprite(std::string_view sprite_name) const {
    constexpr std::string_view prefix = "UI/Sprite/";
    // The path of an icon's usual length is put together on the stack: a battle shows icons at
    // every kill.
    char path[128];
    std::shared_ptr<engine::Sprite> sprite;
    // The prefix takes 10 bytes, so names of up to 118 bytes use the buffer and one of 119 goes to
    // the heap. The length is in bytes, not characters.
    if (prefix.size() + sprite_name.size() <= sizeof path) {
        char* end = std::copy(prefix.begin(), prefix.end(), path);
        end = std::copy(sprite_name.begin(), sprite_name.end(), end);
        // No terminator is written, so the path is valid only together with its length, and only
        // while this call's buffer lives.
        sprite = engine::Resources::Load<engine::Sprite>(std::string_view(path, static_cast<size_t>(end - path)));
    } else {
        sprite = engine::Resources::Load<engine::Sprite>(Joined(prefix, sprite_name));
    }
    // A missing sprite is logged and comes back as null, which callers must expect.
    if (!sprite) base::LogWarning(Joined("没有找到Sprite: ", sprite_name));
    return sprite;
}

namespace {

// The name serves only the warning; the path alone decides what is loaded. A missing texture
// returns null.
std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& path, std::string_view name) {
    auto texture = engine::Resources::Load<engine::Texture2D>(path);
    if (!texture) base::LogWarning("没有找到texture: " + std::string(name));
    return texture;
}

}  // namespace

std::shared_ptr<engine::Texture2D> UIManager::GetSpritePlayerIcon() const {
    return LoadTexture("UI/Texture/playerdefault", "");
}

std::shared_ptr<engine::Texture2D> UIManager::GetTextureByPropName(std::string_view name) const {
    return LoadTexture("UI/Texture/pvp/" + std::string(name), name);
}

std::shared_ptr<engine::Texture2D> UIManager::GetTextureByTowerSkillName(std::string_view name) const {
    return LoadTexture("UI/Texture/towerskill/" + std::string(name), name);
}

std::shared_ptr<engine::Material> UIManager::GetMeaterial(std::string_view name) const {
    // Materials are plain data: a packaged entry of that path names one.
    const std::string path = "PveMap/Models/Materials/" + std::string(name);
    auto asset = engine::Resources::Load(path);
    // Unlike the sprite and texture lookups, a missing material is not logged.
    if (!asset) return nullptr;
    // A new object is made on each call and takes over nothing but the asset's name, so two
    // callers asking for one name do not share a material.
    auto material = std::make_shared<engine::Material>();
    material->name = asset->name();
    return material;
}

void UIManager::GrayTo(engine::Image* image) const {
    // Every greyed image is given the same m_material_gray, so a change to that material concerns
    // them all.
    if (image) image->material = m_material_gray;
}

void UIManager::GrayBack(engine::Image* image) const {
    // Clears the material instead of restoring an earlier one; an image that had its own before
    // GrayTo does not get it back.
    if (image) image->material = nullptr;
}

// ---- list items -------------------------------------------------------------------------

GameObject* UIManager::CloneChildrenActive(GameObject* model, bool active) {
    if (!model) return nullptr;
    engine::Transform* parent = model->transform()->parent();
    // The copy starts without a parent, is placed in world space and then moved under the model's
    // parent with its world placement kept.
    GameObject* copy = engine::Object::Instantiate(model, nullptr);
    copy->transform()->SetPosition(model->transform()->position());
    // The model's own rotation is deliberately not copied: the clone starts unrotated in world
    // space.
    copy->transform()->SetRotation(engine::Quaternion::identity());
    copy->transform()->SetParent(parent, true);
    // Set after the parenting, since a move that keeps the world placement may rewrite the local
    // scale.
    copy->transform()->SetLocalScale(model->transform()->localScale());
    copy->SetActive(active);
    return copy;
}

GameObject* UIManager::CloneChildren(GameObject* model) { return CloneChildrenActive(model, true); }

void UIManager::DestroyObject(GameObject* go) {
    if (go) engine::Object::Destroy(go);
}

void UIManager::ClearChildren(std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        if (!go) continue;
        // Detached before it is destroyed, so the parent's child count drops at once. The
        // ClonePrefab methods reuse children by index and would otherwise still count this one.
        go->transform()->SetParent(nullptr, true);
        engine::Object::Destroy(go);
    }
    // Leaves no pointers to destroyed objects in the caller's list.
    objects.clear();
}

void UIManager::ClonePrefab(GameObject* prefab, int32_t count) {
    if (!prefab) return;
    engine::Transform* parent = prefab->transform()->parent();
    // The prefab is itself a child of this parent, so it counts as one of the items. A prefab
    // without a parent passes null, and the overload below then does nothing.
    ClonePrefab(parent ? parent->gameObject() : nullptr, prefab, count);
}

void UIManager::ClonePrefab(GameObject* parentObject, GameObject* prefab, int32_t count) {
    if (!parentObject || !prefab) return;
    engine::Transform* parent = parentObject->transform();
    // Covers both growing and shrinking. With 3 children and a count of 5, indexes 0 to 2 are
    // reused and two are added; with 5 children and a count of 2, indexes 2 to 4 are hidden.
    // Hidden children stay for the next call to reuse.
    const int32_t total = std::max(parent->childCount(), count);
    for (int32_t i = 0; i < total; ++i) {
        if (i < count) {
            GameObject* item =
                i < parent->childCount() ? parent->GetChild(i)->gameObject() : XUtility::AddChild(parentObject, prefab);
            item->SetActive(true);
        } else {
            parent->GetChild(i)->gameObject()->SetActive(false);
        }
    }
}

std::vector<GameObject*> UIManager::ClonePrefab(GameObject* prefab, int32_t count, int32_t startCount) {
    std::vector<GameObject*> items;
    // Bad input gives an empty list and leaves the children as they were.
    if (!prefab || count < 0 || startCount < 0) return items;
    engine::Transform* parentT = prefab->transform()->parent();
    if (!parentT) return items;
    GameObject* parentObject = parentT->gameObject();
    while (parentT->childCount() < startCount + count) XUtility::AddChild(parentObject, prefab)->SetActive(true);
    // Children before startCount are left alone. With startCount 1, count 3 and 2 children, two
    // are added above to make 4, and indexes 1 to 3 are returned; any from index 4 on would be
    // hidden here.
    for (int32_t i = startCount + count; i < parentT->childCount(); ++i)
        parentT->GetChild(i)->gameObject()->SetActive(false);
    for (int32_t i = startCount; i < startCount + count; ++i) {
        GameObject* item = parentT->GetChild(i)->gameObject();
        item->SetActive(true);
        items.push_back(item);
    }
    return items;
}

// ---- delayed callbacks ------------------------------------------------------------------

void UIManager::WaitByTime(float time, std::function<void()> action) {
    // One action is held per slot, so a second call before the first has fired replaces it.
    // WaitByTime2 has a slot of its own, and the two do not disturb each other.
    m_wait_action = std::move(action);
    StartCoroutine(WaitRoutine(time, 1));
}

void UIManager::WaitByTime2(float time, std::function<void()> action) {
    m_wait_action_2 = std::move(action);
    StartCoroutine(WaitRoutine(time, 2));
}

engine::Routine UIManager::WaitRoutine(float time, int32_t slot) {
    co_await engine::WaitForSeconds(time);
    // Read after the wait, so the routine runs whatever action the slot holds by then, not
    // necessarily the one it was started with.
    std::function<void()>& pending = slot == 1 ? m_wait_action : m_wait_action_2;
    // An earlier timer may already have taken the action; this one then ends quietly.
    if (!pending) co_return;
    auto action = std::move(pending);
    // Emptied before the call, so an action that calls WaitByTime again stores its successor
    // without having it wiped afterwards.
    pending = nullptr;
    action();
}

// ---- map previews -----------------------------------------------------------------------

MapInfoLoad* UIManager::GetMapInfoLoad() {
    const table::Config* config = ResManager::Config.get();
    if (!config) return nullptr;
    // A reload of the tables makes a new configuration; the reader follows it.
    if (!m_map_load || m_map_load_config != config) {
        m_map_load = std::make_unique<MapInfoLoad>(*config);
        m_map_load_config = config;
    }
    return m_map_load.get();
}

void UIManager::LoadMapText(const std::string& map_name, std::function<void(const std::string&)> done) {
    ResManager* res = ResManager::Instance;
    if (!res) {
        base::LogError("LoadMapInfo: no resource manager for " + map_name);
        // Failure is reported through on_map_failed alone; done is not called on this path.
        on_map_failed.Raise(map_name);
        return;
    }
    // The reply may come after the manager is gone, so the failure handler checks the token before
    // touching this. The done callback is passed on unguarded, which is why the callers in this
    // group make the same check themselves.
    engine::LifeToken life = Life();
    res->LoadTextUri(
        res->GetFilePath(map_name), std::move(done),
        [this, life, map_name](const std::string&) {
            if (life.Alive()) on_map_failed.Raise(map_name);
        },
        true);
}

namespace {

// A parse that fails is logged and answers nothing, like a file that cannot be read.
std::unique_ptr<MapInfo> Parse(MapInfoLoad* loader, const std::string& name, const std::string& text, int32_t side,
                               bool forUi) {
    if (!loader) {
        base::LogError("LoadMapInfo: no configuration for " + name);
        return nullptr;
    }
    try {
        // The side matters only to the full parse; the one for the UI ignores it.
        return forUi ? loader->StringToDataForUI(text) : loader->StringToData(text, side);
    } catch (const std::exception& e) {
        base::LogError("LoadMapInfo: " + name + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

void UIManager::LoadMapInfo(const std::string& map_name, MapAction action, bool full) {
    base::LogInfo("LoadMapInfo : " + map_name + "(" + (full ? "True" : "False") + ")");
    // Held in a member, not captured by the reply: a newer call replaces it, and the reply runs
    // the one stored when it arrives.
    m_action_load_map_info = std::move(action);
    // Full and UI parses of one map are kept apart, so a preview is never handed out where the
    // full data was asked for.
    auto& cache = full ? m_map_infoes : m_map_ui_infoes;
    if (auto it = cache.find(map_name); it != cache.end()) {
        // A cached map answers at once, before this method returns; otherwise the action runs from
        // the load's callback.
        if (m_action_load_map_info) m_action_load_map_info(it->second.get());
        return;
    }
    engine::LifeToken life = Life();
    LoadMapText(map_name, [this, life, map_name, full](const std::string& text) {
        if (!life.Alive()) return;
        auto info = Parse(GetMapInfoLoad(), map_name, text, 0, !full);
        if (!info) {
            on_map_failed.Raise(map_name);
            return;
        }
        auto& into = full ? m_map_infoes : m_map_ui_infoes;
        // The cache owns the map, and the pointer given to the action lasts as long as that entry
        // does.
        const MapInfo* kept = (into[map_name] = std::move(info)).get();
        if (m_action_load_map_info) m_action_load_map_info(kept);
    });
}

// Bypasses both caches and keeps the action with its own request. The parsed map is freed when the
// action returns, so a caller that needs it longer must clone it.
void UIManager::LoadMapInfo(const std::string& map_name, MapAction action) {
    engine::LifeToken life = Life();
    LoadMapText(map_name, [this, life, map_name, action = std::move(action)](const std::string& text) {
        if (!life.Alive()) return;
        auto info = Parse(GetMapInfoLoad(), map_name, text, 0, false);
        if (!info) on_map_failed.Raise(map_name);
        if (info && action) action(info.get());
    });
}

void UIManager::LoadPvpMapInfo(const std::string& map_name, std::function<void(const MapInfo*, const MapInfo*)> action,
                               bool full) {
    (void)full;
    engine::LifeToken life = Life();
    LoadMapText(map_name, [this, life, map_name, action = std::move(action)](const std::string& text) {
        if (!life.Alive()) return;
        // The same text is parsed twice, as side 0 and as side 1, giving two independent maps. The
        // action runs only if both succeed, and both are freed once it returns.
        auto own = Parse(GetMapInfoLoad(), map_name, text, 0, false);
        auto other = Parse(GetMapInfoLoad(), map_name, text, 1, false);
        if (own && other && action) action(own.get(), other.get());
    });
}

void UIManager::LoadMapInfo(const std::string& pveId, const std::string& monsterId, int32_t difficultValue,
                            std::vector<int32_t> limits, int32_t doorId, MapAction callback, int32_t bossId) {
    // Uses the uncached overload, which calls back only with a parsed map and only while the
    // manager is alive, so neither loaded nor this needs a check here.
    LoadMapInfo(pveId, [this, monsterId, difficultValue, limits, doorId, callback, bossId](const MapInfo* loaded) {
        const table::Config* config = ResManager::Config.get();
        if (!config) return;
        // The loaded map is const and gone after this callback. The merge needs a copy it can
        // change, and shared ownership lets the second load's callback keep that copy alive.
        std::shared_ptr<MapInfo> map = loaded->Clone();
        // Without a monster map there is nothing more to load, so the merge runs at once with no
        // invader.
        if (monsterId.empty()) {
            MapMerge::MergeMap(*map, nullptr, difficultValue, limits, bossId, doorId, *config);
            if (callback) callback(map.get());
            return;
        }
        LoadMapInfo(monsterId, [map, difficultValue, limits, doorId, callback, bossId](const MapInfo* invade) {
            // Fetched again, since the tables may have been reloaded while the second map was
            // loading.
            const table::Config* cfg = ResManager::Config.get();
            if (!cfg) return;
            MapMerge::MergeMap(*map, invade, difficultValue, limits, bossId, doorId, *cfg);
            // The merged map is held by this callback, so the pointer is good for the length of
            // the call; a receiver that keeps it must clone it.
            if (callback) callback(map.get());
        });
    });
}

void UIManager::MapGenerate(MapInfo& map, engine::Transform* root, std::function<void()> finish) {
    if (m_mapBuilder) {
        m_mapBuilder->MapGenerate(map, root, std::move(finish));
        return;
    }
    base::LogError("MapGenerate: no map builder installed");
    // Still called without a builder, so a caller waiting for the end is not left hanging; finish
    // therefore does not prove that a map was built.
    if (finish) finish();
}
