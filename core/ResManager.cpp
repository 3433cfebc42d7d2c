// The resource manager's life, where files are read from, and its asset bundles.
#include "core/ResManager.h"

#include <algorithm>
#include <set>

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "core/Setting.h"
#include "core/XFile.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/WebRequest.h"

namespace {

std::string Replaced(std::string_view text, char from, char to) {
    std::string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

// The cast gives null for a null asset and for one that is not a prefab, and both are left out.
// The result can be shorter than `assets`, so positions in the two need not match.
std::vector<engine::GameObject*> GameObjectsOf(const ResManager::Assets& assets) {
    std::vector<engine::GameObject*> objects;
    for (const auto& asset : assets)
        if (auto* prefab = dynamic_cast<engine::PrefabAsset*>(asset.get()))
            if (engine::GameObject* go = prefab->gameObject()) objects.push_back(go);
    return objects;
}

}  // namespace

void ResManager::Awake() { Instance = this; }

void ResManager::OnDestroy() {
    UnLoadAllAssetBundle(true);
    if (Instance == this) Instance = nullptr;
}

// --- file location -----------------------------------------------------------------------------

bool ResManager::IsReadFromDownload(std::string_view filename) const {
    // Without a data list, or with version checks off, files come from the package. Otherwise a
    // file is read from the download folder only if the list holds its name with the value true;
    // an entry with false counts like a missing one.
    if (!m_dataListSource || !m_dataListSource->GetDataList() || Setting::NoCheckVersion) return false;
    const DownloadMap& map = m_dataListSource->GetResDic();
    auto it = map.find(std::string(filename));
    return it != map.end() && it->second;
}

std::string ResManager::GetBoundlePath(std::string_view abName) const {
    // The path and the list key differ: "ui/hall" is loaded from "Res/ui/hall" but looked up as
    // "Res~ui~hall".
    const std::string relative = "Res/" + std::string(abName);
    // The list names a bundle in a sub-folder with "~" for each "/".
    const engine::Folder folder =
        IsReadFromDownload("Res~" + Replaced(abName, '/', '~')) ? engine::Folder::Persistent : engine::Folder::Package;
    engine::FileResult<std::string> path = engine::Paths::InFolder(folder, relative);
    if (!path) {
        base::LogError("Bundle path refused: " + path.Error());
        return std::string();
    }
    return std::move(path).Value();
}

std::string ResManager::GetFilePath(std::string_view fileName) const {
    // The lookup uses the name as given, with its "~"; only the path below turns each "~" into
    // "/". Unlike GetBoundlePath, the result is a file URI, or empty when the path is refused.
    const engine::Folder folder = IsReadFromDownload(fileName) ? engine::Folder::Persistent : engine::Folder::Package;
    engine::FileResult<std::string> path = engine::Paths::InFolder(folder, Replaced(fileName, '~', '/'));
    if (!path) {
        base::LogError("Data file path refused: " + path.Error());
        return std::string();
    }
    return engine::Paths::ToFileUri(*path);
}

// --- names -------------------------------------------------------------------------------------

std::optional<std::string> ResManager::GetRealAssetPath(std::string_view abName) const {
    // Answered before lower-casing, which would turn the manifest bundle's name into "res".
    if (abName == "Res") return std::string("Res");
    const std::string lower = base::AsciiLower(abName);
    // A name with a slash is taken as a full bundle name and is not checked against the manifest.
    if (lower.find('/') != std::string::npos) return lower;
    for (const std::string& entry : m_AllManifest) {
        size_t slash = entry.find_last_of('/');
        // A short name is compared with the part after the last slash, so "Hall" finds "ui/hall".
        // The first match wins when two folders hold the same name. Entries are compared as they
        // stand, so one with capitals is not found by its short name.
        if ((slash == std::string::npos ? entry : entry.substr(slash + 1)) == lower) return entry;
    }
    base::LogError("GetRealAssetPath Error:>>" + lower);
    return std::nullopt;
}

std::string ResManager::GetPrefabPath(const std::vector<std::string>& allAssetNames, std::string_view name) {
    for (const std::string& path : allAssetNames) {
        if (!base::AsciiLower(path).ends_with(".prefab")) continue;
        // Only the path's side is lower-cased, so `name` has to be lower case already to match.
        if (base::AsciiLower(engine::AssetNameOf(path)) == name) return path;
    }
    // With no matching prefab the name goes on unchanged, which lets LoadAsset ask for things that
    // are not prefabs, such as "AssetBundleManifest".
    return std::string(name);
}

// --- synchronous loads -------------------------------------------------------------------------

void ResManager::LoadAssetBundleMainfest() {
    // The manifest kind makes LoadAssetBundle skip the dependency step, since the dependency lists
    // come from this very manifest.
    Assets found = LoadAsset("Res", {"AssetBundleManifest"}, false, engine::AssetKind::AssetBundleManifest);
    m_AssetBundleManifest = found.empty() ? nullptr : std::dynamic_pointer_cast<engine::AssetBundleManifest>(found[0]);
    if (!m_AssetBundleManifest) {
        base::LogError("No bundle manifest in \"Res\": bundles load without dependencies");
        // With the list empty, GetRealAssetPath resolves only "Res" and names that contain a
        // slash.
        m_AllManifest.clear();
        return;
    }
    m_AllManifest = m_AssetBundleManifest->GetAllAssetBundles();
}

engine::GameObject* ResManager::LoadPrefab(std::string_view assetName) {
    base::LogInfo("----- LoadPrefab " + std::string(assetName));
    // The one name serves as the bundle's name and as the name of the prefab inside it.
    std::vector<engine::GameObject*> objects =
        GameObjectsOf(LoadAsset(assetName, {std::string(assetName)}, false, engine::AssetKind::GameObject));
    return objects.empty() ? nullptr : objects.front();
}

std::vector<engine::GameObject*> ResManager::LoadAllPrefab(std::string_view assetName) {
    return GameObjectsOf(LoadAsset(assetName, {}, true, engine::AssetKind::GameObject));
}

void ResManager::RecordDependencies(const std::string& abName, const std::vector<std::string>& dependencies) {
    // The first list recorded for a bundle stays until UnloadDependencies erases it;
    // GetLoadedAssetBundle and the unload methods read it.
    if (!m_Dependencies.count(abName)) m_Dependencies.emplace(abName, dependencies);
}

std::shared_ptr<engine::AssetBundle> ResManager::LoadAssetBundle(std::string_view abName, engine::AssetKind kind) {
    const std::string name(abName);
    const std::string path = GetBoundlePath(name);
    if (kind != engine::AssetKind::AssetBundleManifest && m_AssetBundleManifest) {
        std::vector<std::string> dependencies = m_AssetBundleManifest->GetAllDependencies(name);
        if (!dependencies.empty()) {
            RecordDependencies(name, dependencies);
            // Marks the bundle as being opened so that circular dependencies end. If a needs b and
            // b needs a, opening a goes on to b, b finds a marked and skips it, and then b and a
            // are opened in that order.
            m_OpeningBundles.insert(name);
            for (const std::string& dependency : dependencies) {
                if (auto it = m_LoadedAssetBundles.find(dependency); it != m_LoadedAssetBundles.end())
                    ++it.value().m_ReferencedCount;
                else if (!m_LoadRequests.count(dependency) && !m_OpeningBundles.count(dependency))
                    LoadAssetBundle(dependency, kind);
                // A dependency loading asynchronously is skipped: the bundle may then count as absent.
            }
            m_OpeningBundles.erase(name);
        }
    }
    // Dependencies are opened before the bundle itself. A refused path gives no bundle here,
    // though its dependencies have been opened by then.
    std::shared_ptr<engine::AssetBundle> bundle = path.empty() ? nullptr : engine::AssetBundle::LoadFromFile(path);
    // An entry already registered keeps its bundle and its count; a new one starts with no
    // references.
    if (bundle && !m_LoadedAssetBundles.count(name)) m_LoadedAssetBundles.emplace(name, AssetBundleInfo{bundle, 0});
    return bundle;
}

ResManager::Assets ResManager::LoadAsset(std::string_view abName, const std::vector<std::string>& assetNames,
                                         bool loadAll, engine::AssetKind kind) {
    const std::string name(abName);
    AssetBundleInfo* info = GetLoadedAssetBundle(name);
    if (!info) {
        LoadAssetBundle(name, kind);
        // Looked up again instead of using LoadAssetBundle's result, because the bundle counts as
        // loaded only when its recorded dependencies are loaded too.
        info = GetLoadedAssetBundle(name);
    }
    if (!info) {
        m_LoadRequests.erase(name);
        base::LogError("OnLoadAsset--->>>" + name);
        return {};
    }
    engine::AssetBundle& bundle = *info->m_AssetBundle;
    if (loadAll) return bundle.LoadAllAssets(kind);
    const std::vector<std::string> paths = bundle.GetAllAssetNames();
    Assets out;
    // Gives one entry for each wanted name, in the order asked. With `loadAll` the names are
    // ignored.
    for (const std::string& wanted : assetNames) out.push_back(bundle.LoadAsset(GetPrefabPath(paths, wanted), kind));
    return out;
}

// --- asynchronous loads ------------------------------------------------------------------------

void ResManager::LoadPrefabAsync(std::string_view assetName, std::function<void(engine::GameObject*)> callback) {
    LoadAssetAsync(assetName, {std::string(assetName)}, false, engine::AssetKind::GameObject,
                   [callback = std::move(callback)](const Assets& assets) {
                       if (!callback) return;
                       // An empty result or an asset that is not a prefab reaches the callback as
                       // nullptr, so callers have to test for it.
                       auto* prefab = assets.empty() ? nullptr : dynamic_cast<engine::PrefabAsset*>(assets[0].get());
                       callback(prefab ? prefab->gameObject() : nullptr);
                   });
}

void ResManager::LoadAllPrefabAsync(std::string_view assetName,
                                    std::function<void(const std::vector<engine::GameObject*>&)> callback) {
    LoadAssetAsync(assetName, {}, true, engine::AssetKind::GameObject,
                   [callback = std::move(callback)](const Assets& assets) {
                       if (callback) callback(GameObjectsOf(assets));
                   });
}

void ResManager::PreLoadRes() {
    // The callback runs later and writes through `this`, replacing whatever CommonGameObjects
    // held.
    LoadAllPrefabAsync("common",
                       [this](const std::vector<engine::GameObject*>& objects) { CommonGameObjects = objects; });
}

void ResManager::LoadAssetAsync(std::string_view abName, std::vector<std::string> assetNames, bool loadAllAsset,
                                engine::AssetKind kind, std::function<void(const Assets&)> action) {
    std::optional<std::string> real = GetRealAssetPath(abName);
    if (!real) return;
    LoadAssetRequest request{*real, kind, std::move(assetNames), loadAllAsset, std::move(action)};
    // At most one bundle name is registered in m_LoadRequests at a time. While "ui/a" loads, a
    // further request for "ui/a" joins its list and is served by the same coroutine, while one for
    // "ui/b" waits in m_LoadQueue.
    if (auto it = m_LoadRequests.find(*real); it != m_LoadRequests.end()) {
        it->second->push_back(std::move(request));
    } else if (!m_LoadRequests.empty()) {
        m_LoadQueue.push_back(std::move(request));
    } else {
        // Registered before the coroutine starts, because OnLoadAsset finds its requests and their
        // asset kind through this entry.
        m_LoadRequests.emplace(*real, std::make_shared<std::vector<LoadAssetRequest>>(1, std::move(request)));
        StartCoroutine(OnLoadAsset(*real));
    }
}

void ResManager::StartNextQueued() {
    // Does nothing while a name is registered, so callers erase their own entry first. This check
    // keeps the loads one at a time.
    if (!m_LoadRequests.empty() || m_LoadQueue.empty()) return;
    LoadAssetRequest next = std::move(m_LoadQueue.front());
    m_LoadQueue.pop_front();
    // Copied before `next` is moved into the list, as the name is needed again to start the
    // coroutine.
    const std::string name = next.abName;
    m_LoadRequests[name] = std::make_shared<std::vector<LoadAssetRequest>>(1, std::move(next));
    StartCoroutine(OnLoadAsset(name));
}

// Serves the requests registered under one bundle name, after loading the bundle if need be. The
// name is taken by value because the coroutine can outlive the caller's string.
engine::Routine ResManager::OnLoadAsset(std::string abName) {
    if (!GetLoadedAssetBundle(abName)) {
        engine::AssetKind kind = engine::AssetKind::GameObject;
        // The first request's kind stands for the whole list here; it only decides whether
        // dependencies are looked up. Each request still loads its assets with its own kind.
        if (auto it = m_LoadRequests.find(abName); it != m_LoadRequests.end() && !it->second->empty())
            kind = it->second->front().assetType;
        co_await OnLoadAssetBundle(abName, kind);
    }
    if (!GetLoadedAssetBundle(abName)) {
        m_LoadRequests.erase(abName);
        base::LogError("OnLoadAsset--->>>" + abName);
        StartNextQueued();
        co_return;
    }
    auto found = m_LoadRequests.find(abName);
    if (found == m_LoadRequests.end()) co_return;
    // Sharing ownership keeps the list alive after its entry is erased from m_LoadRequests in the
    // loop below.
    std::shared_ptr<std::vector<LoadAssetRequest>> list = found->second;
    // Goes by index and reads the size on each turn, because LoadAssetAsync can append to the list
    // while the coroutine waits, which would invalidate iterators and references.
    for (size_t i = 0; i < list->size(); ++i) {
        // Looked up for each request, as the bundle may have been unloaded during an earlier wait
        // or callback; the request then gets an empty result. The shared pointer keeps the bundle
        // object alive across the waits below.
        AssetBundleInfo* info = GetLoadedAssetBundle(abName);
        std::shared_ptr<engine::AssetBundle> bundle = info ? info->m_AssetBundle : nullptr;
        Assets result;
        if (bundle) {
            const engine::AssetKind kind = (*list)[i].assetType;
            if ((*list)[i].loadAllAsset) {
                auto request = bundle->LoadAllAssetsAsync(kind);
                co_await *request;
                result = request->allAssets;
            } else {
                const std::vector<std::string> paths = bundle->GetAllAssetNames();
                // A copy, because the request it comes from can move in memory when the list grows
                // during a wait.
                const std::vector<std::string> names = (*list)[i].assetNames;
                for (const std::string& wanted : names) {
                    auto request = bundle->LoadAssetAsync(GetPrefabPath(paths, wanted), kind);
                    co_await *request;
                    result.push_back(request->asset);
                }
            }
        }
        // The entry has to go before StartNextQueued, which returns at once while a name is
        // registered. From here on, new requests for this bundle no longer join the list.
        m_LoadRequests.erase(abName);
        StartNextQueued();
        // Moved out and cleared so that it runs once, and what it captured is released right after
        // the call.
        if (auto callback = std::move((*list)[i].sharpFunc)) {
            (*list)[i].sharpFunc = nullptr;
            callback(result);
        }
        // Counts one reference for each request served, which a later UnloadAssetBundle takes off
        // again. The lookup is repeated because the callback may have unloaded the bundle.
        if (AssetBundleInfo* served = GetLoadedAssetBundle(abName)) ++served->m_ReferencedCount;
    }
}

// Follows the steps of LoadAssetBundle but waits for each dependency in turn, so they load one
// after another and before the bundle itself. The outcome is seen through m_LoadedAssetBundles, as
// nothing is returned.
engine::Routine ResManager::OnLoadAssetBundle(std::string abName, engine::AssetKind kind) {
    const std::string path = GetBoundlePath(abName);
    std::vector<std::string> dependencies;
    if (kind != engine::AssetKind::AssetBundleManifest && m_AssetBundleManifest)
        dependencies = m_AssetBundleManifest->GetAllDependencies(abName);
    if (!dependencies.empty()) {
        RecordDependencies(abName, dependencies);
        m_OpeningBundles.insert(abName);
        for (const std::string& dependency : dependencies) {
            if (auto it = m_LoadedAssetBundles.find(dependency); it != m_LoadedAssetBundles.end())
                ++it.value().m_ReferencedCount;
            else if (!m_LoadRequests.count(dependency) && !m_OpeningBundles.count(dependency))
                co_await OnLoadAssetBundle(dependency, kind);
        }
        m_OpeningBundles.erase(abName);
    }
    if (path.empty()) co_return;
    auto request = engine::AssetBundle::LoadFromFileAsync(path);
    co_await *request;
    // Checked after the wait, since a synchronous load may have registered the same bundle in the
    // meantime; that entry and its count are kept.
    if (request->assetBundle && !m_LoadedAssetBundles.count(abName))
        m_LoadedAssetBundles.emplace(abName, AssetBundleInfo{request->assetBundle, 0});
}

// --- registry and release ----------------------------------------------------------------------

ResManager::AssetBundleInfo* ResManager::GetLoadedAssetBundle(std::string_view abName) {
    auto it = m_LoadedAssetBundles.find(std::string(abName));
    if (it == m_LoadedAssetBundles.end()) return nullptr;
    // A bundle whose recorded dependencies are not all loaded is reported as absent, even though
    // it has an entry. A bundle with no record needs only its own entry.
    if (auto deps = m_Dependencies.find(std::string(abName)); deps != m_Dependencies.end())
        for (const std::string& dependency : deps->second)
            if (!m_LoadedAssetBundles.count(dependency)) return nullptr;
    return &it.value();
}

void ResManager::UnloadAssetBundle(std::string_view abName, bool isThorough) {
    std::optional<std::string> name = GetRealAssetPath(abName);
    if (!name) return;
    base::LogInfo(std::to_string(m_LoadedAssetBundles.size()) + " assetbundle(s) in memory before unloading " + *name);
    // The bundle goes before its dependencies: once one of those is gone, GetLoadedAssetBundle
    // would report the bundle as absent and it would not be unloaded.
    UnloadAssetBundleInternal(*name, isThorough);
    UnloadDependencies(*name, isThorough);
    base::LogInfo(std::to_string(m_LoadedAssetBundles.size()) + " assetbundle(s) in memory after unloading " + *name);
}

void ResManager::UnloadAssetBundleInternal(const std::string& abName, bool isThorough) {
    AssetBundleInfo* info = GetLoadedAssetBundle(abName);
    if (!info) return;
    // A count of 2 drops to 1 and the bundle stays. A count of 1 drops to 0, and one still at 0
    // drops to -1; both go on to the unload.
    if (--info->m_ReferencedCount > 0) return;
    // A bundle whose name still has requests registered stays loaded whatever its count.
    if (m_LoadRequests.count(abName)) return;
    info->m_AssetBundle->Unload(isThorough);
    m_LoadedAssetBundles.erase(abName);
    base::LogInfo(abName + " has been unloaded successfully");
}

void ResManager::UnloadDependencies(const std::string& abName, bool isThorough) {
    auto it = m_Dependencies.find(abName);
    if (it == m_Dependencies.end()) return;
    const std::vector<std::string> dependencies = it->second;
    for (const std::string& dependency : dependencies) UnloadAssetBundleInternal(dependency, isThorough);
    m_Dependencies.erase(abName);
}

void ResManager::UnLoadAllAssetBundle(bool isThorough) {
    for (auto& [name, info] : m_LoadedAssetBundles) info.m_AssetBundle->Unload(isThorough);
    m_LoadedAssetBundles.clear();
}

void ResManager::UnLoadAllAssetBundleWithoutMainfestAndCommonMap(bool isThorough) {
    std::set<std::string> keep = {"Res", "common"};
    // The bundles "common" depends on must stay as well, or GetLoadedAssetBundle would report
    // "common" as absent. They are known only if its dependencies were recorded when it was
    // loaded.
    if (auto it = m_Dependencies.find("common"); it != m_Dependencies.end())
        keep.insert(it->second.begin(), it->second.end());
    base::OrderedMap<std::string, AssetBundleInfo> kept;
    for (auto& [name, info] : m_LoadedAssetBundles) {
        if (keep.count(name))
            kept.emplace(name, info);
        else
            info.m_AssetBundle->Unload(isThorough);
    }
    m_LoadedAssetBundles = std::move(kept);
    // Raised last, when the registry already holds only the kept bundles, so handlers that look up
    // or load bundles see the new state.
    CleanedAllBundle.Raise();
}
