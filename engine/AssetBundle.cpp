/*
 * Loads asset bundles from JSON files and hands out their assets on request. LoadFromFile checks
 * the whole file and stores the entries, but an asset is made only when first asked for and then
 * kept, so later requests share it. A process-wide set of open paths stops a file from being
 * loaded twice until its bundle is unloaded or destroyed. The async calls do the same work later
 * from MainThreadQueue and report through a request object. A bundle may also carry a manifest
 * listing bundles and their dependencies.
 */
#include "engine/AssetBundle.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "engine/Files.h"
#include "engine/MainThreadQueue.h"

namespace engine {
namespace {

// Serves as the manifest's asset name, its entry in GetAllAssetNames and the name LoadAsset finds
// it by.
constexpr std::string_view kManifestName = "AssetBundleManifest";
// A bundle is a list of assets in text; one this large is not a bundle of ours.
constexpr size_t kMaxBundleBytes = size_t{256} << 20;

// Holds the path texts exactly as given to LoadFromFile, so two spellings of one file count as two
// bundles.
std::set<std::string>& OpenPaths() {
    static std::set<std::string> paths;
    return paths;
}

// Reads a list such as [{"name": "ui", "dependencies": ["common"]}, {"name": "common"}]. Missing
// dependencies mean none, and when a name is repeated the later list replaces the earlier one. One
// bad entry fails the whole manifest.
base::Result<base::OrderedMap<std::string, std::vector<std::string>>> ParseManifest(const nlohmann::json& list) {
    if (!list.is_array()) return base::Status::Fail("\"manifest\" is not a list");
    base::OrderedMap<std::string, std::vector<std::string>> bundles;
    for (const auto& b : list) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
            return base::Status::Fail("a manifest entry without a name");
        std::vector<std::string> deps;
        if (auto it = b.find("dependencies"); it != b.end()) {
            if (!it->is_array())
                return base::Status::Fail("the dependencies of " + b["name"].get<std::string>() + " are not a list");
            for (const auto& d : *it) {
                if (!d.is_string())
                    return base::Status::Fail("a dependency of " + b["name"].get<std::string>() + " is not a name");
                deps.push_back(d.get<std::string>());
            }
        }
        bundles.insert_or_assign(b["name"].get<std::string>(), std::move(deps));
    }
    return bundles;
}

}  // namespace

AssetBundleManifest::AssetBundleManifest(base::OrderedMap<std::string, std::vector<std::string>> bundles)
    : Asset(Kind, std::string(kManifestName)), m_bundles(std::move(bundles)) {}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& [name, deps] : m_bundles) names.push_back(name);
    return names;
}

// An unknown bundle gives the same empty list as one without dependencies.
std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    auto it = m_bundles.find(std::string(bundle));
    return it == m_bundles.end() ? std::vector<std::string>{} : it->second;
}

// Walks the dependencies breadth first, with the result list doubling as the queue. The bundle
// itself starts out as seen, so it is never in its own list and circular dependencies end. If a
// needs b and c, b needs d, and c needs d and a, the result for a is b, c, d.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    std::vector<std::string> all;
    std::set<std::string> seen{std::string(bundle)};
    auto add = [&](std::string_view of) {
        for (const std::string& d : GetDirectDependencies(of))
            if (seen.insert(d).second) all.push_back(d);
    };
    add(bundle);
    // Goes by index and reads the size anew each round, because add appends to the list being
    // walked and that can invalidate iterators.
    for (size_t i = 0; i < all.size(); ++i) add(std::string(all[i]));
    return all;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(std::string_view path) {
    const std::string key(path);
    if (OpenPaths().count(key)) {
        base::LogError("The AssetBundle " + key + " can't be loaded because it is already loaded.");
        return nullptr;
    }
    FileResult<std::string> text = Files::ReadText(path, kMaxBundleBytes);
    if (!text) {
        base::LogError("Unable to open archive file: " + text.Error());
        return nullptr;
    }
    auto fail = [&](const std::string& why) -> std::shared_ptr<AssetBundle> {
        base::LogError("Not an asset bundle: " + key + ": " + why);
        return nullptr;
    };
    // The false turns exceptions off: broken JSON comes back as a discarded value, tested next,
    // instead of throwing.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    // The bundle must be owned by a shared_ptr, since the async loads take weak_from_this().
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->m_path = key;
    // Both "assets" and "manifest" may be missing. Entries are stored with a null asset, which
    // Take fills in later, so loading a bundle builds no templates.
    if (auto it = doc.find("assets"); it != doc.end()) {
        if (!it->is_array()) return fail("\"assets\" is not a list");
        for (const auto& a : *it) {
            base::Result<AssetEntry> entry = ParseAssetEntry(a);
            if (!entry) return fail(entry.Error());
            bundle->m_items.push_back({std::move(entry).Value(), nullptr});
        }
    }
    if (auto it = doc.find("manifest"); it != doc.end()) {
        auto bundles = ParseManifest(*it);
        if (!bundles) return fail(bundles.Error());
        bundle->m_manifest = std::make_shared<AssetBundleManifest>(std::move(bundles).Value());
    }
    // The path is entered only after everything has parsed, so a file that failed can be tried
    // again.
    OpenPaths().insert(key);
    return bundle;
}

// The path is taken by value and moved into the task, which runs after the caller has returned.
// The bundle is set before Complete, so whoever sees the request finished finds the result there;
// Complete gets true when loading failed.
std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string path) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    MainThreadQueue::Post([request, path = std::move(path)] {
        request->assetBundle = LoadFromFile(path);
        request->Complete(request->assetBundle == nullptr);
    });
    return request;
}

size_t AssetBundle::OpenCount() { return OpenPaths().size(); }

// Frees the path of a bundle dropped without Unload. After Unload the path must be left alone: a
// newer bundle may have opened the same file, and erasing its entry would let the file be loaded
// twice.
AssetBundle::~AssetBundle() {
    if (m_loaded) OpenPaths().erase(m_path);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const Item& item : m_items) names.push_back(item.entry.path);
    if (m_manifest) names.emplace_back(kManifestName);
    return names;
}

// Makes the asset on first use and returns the same one afterwards. A failed attempt stores null,
// so the next request tries again, for example once the builder has been registered.
std::shared_ptr<Asset> AssetBundle::Take(Item& item) {
    if (!item.asset) item.asset = MakeAsset(item.entry);
    return item.asset;
}

// Finds an asset by its full path or by its bare name, ignoring ASCII case: "TREE" and
// "assets/res/common/tree.prefab" both find Assets/Res/common/tree.prefab, but "tree.prefab" does
// not. The first match in file order wins.
std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name, AssetKind kind) {
    if (!m_loaded) return nullptr;
    const std::string wanted = base::AsciiLower(name);
    if (m_manifest && wanted == base::AsciiLower(kManifestName) && m_manifest->Is(kind)) return m_manifest;
    for (Item& item : m_items) {
        // The kind is filtered before the name, so a text and a sprite that share a name can each
        // be reached by asking for their kind.
        if (!(kind == AssetKind::Any || item.entry.kind == kind)) continue;
        const std::string& path = item.entry.path;
        if (base::AsciiLower(path) == wanted || base::AsciiLower(AssetNameOf(path)) == wanted) return Take(item);
    }
    return nullptr;
}

// Makes whatever has not been made yet. Assets that can't be made are left out, so the list may be
// shorter than GetAllAssetNames; the manifest comes last.
std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets(AssetKind kind) {
    std::vector<std::shared_ptr<Asset>> all;
    if (!m_loaded) return all;
    for (Item& item : m_items)
        if (kind == AssetKind::Any || item.entry.kind == kind)
            if (auto asset = Take(item)) all.push_back(std::move(asset));
    if (m_manifest && m_manifest->Is(kind)) all.push_back(m_manifest);
    return all;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string name, AssetKind kind) {
    auto request = std::make_shared<AssetBundleRequest>();
    // The bundle may be unloaded meanwhile; the request then ends with nothing.
    MainThreadQueue::Post([request, self = weak_from_this(), name = std::move(name), kind] {
        // Covers both ways of losing the bundle: lock() gives null when it was destroyed, and
        // LoadAsset returns null when it was unloaded but is still held.
        if (auto bundle = self.lock()) request->asset = bundle->LoadAsset(name, kind);
        if (request->asset) request->allAssets.push_back(request->asset);
        request->Complete();
    });
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(AssetKind kind) {
    auto request = std::make_shared<AssetBundleRequest>();
    MainThreadQueue::Post([request, self = weak_from_this(), kind] {
        if (auto bundle = self.lock()) request->allAssets = bundle->LoadAllAssets(kind);
        // With nothing loaded the list is empty and front() would be undefined, so asset keeps its
        // initial value.
        if (!request->allAssets.empty()) request->asset = request->allAssets.front();
        request->Complete();
    });
    return request;
}

// A second call does nothing. Afterwards the load methods return nothing and the file may be
// opened again. The bundle gives up its share of each asset in either mode; with false, templates
// stay in the tree and assets held elsewhere remain usable.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!m_loaded) return;
    m_loaded = false;
    OpenPaths().erase(m_path);
    for (Item& item : m_items) {
        // Only templates need destroying, as other assets go with their last owner. This comes
        // before the reset, which may free the PrefabAsset and with it the way to the template.
        if (unloadAllLoadedObjects && item.asset)
            if (auto* prefab = dynamic_cast<PrefabAsset*>(item.asset.get())) prefab->DestroyTemplate();
        item.asset.reset();
    }
}

}  // namespace engine
