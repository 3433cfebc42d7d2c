#pragma once
// Asset bundles: one JSON file per bundle, so that one digest covers the whole bundle.
//
//   {"assets": [ <asset>, ... ],                       // engine/Asset.h gives the asset form
//    "manifest": [{"name": "common", "dependencies": []},
//                 {"name": "hero/ranger", "dependencies": ["common"]}]}
//
// "manifest" is only in the bundle that lists all others; it gives that bundle the asset
// "AssetBundleManifest". Bundle names are lower case and may have folder parts.
//
// A bundle file can be open once at a time: opening the same path again fails (logged) until the
// first is unloaded. Assets are made on first load and the same asset is handed out again.
// Asynchronous opens and loads complete on the main thread in a later frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Asset.h"
#include "engine/AsyncOperation.h"

namespace engine {

class AssetBundle;

class AssetBundleManifest : public Asset {
public:
    static constexpr AssetKind Kind = AssetKind::AssetBundleManifest;
    explicit AssetBundleManifest(base::OrderedMap<std::string, std::vector<std::string>> bundles);
    // Every bundle, in the order listed.
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    // Direct and indirect, each once: the direct ones in order, then theirs, breadth first.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

private:
    base::OrderedMap<std::string, std::vector<std::string>> m_bundles;
};

class AssetBundleCreateRequest : public AsyncOperation {
public:
    // nullptr until done, and after a failed open.
    std::shared_ptr<AssetBundle> assetBundle;
};

class AssetBundleRequest : public AsyncOperation {
public:
    // The first of allAssets, or nullptr.
    std::shared_ptr<Asset> asset;
    std::vector<std::shared_ptr<Asset>> allAssets;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    // nullptr (logged) for a file that cannot be read or is not a bundle, or a path open already.
    static std::shared_ptr<AssetBundle> LoadFromFile(std::string_view path);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string path);
    // Bundles open now, for tests.
    static size_t OpenCount();

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& path() const { return m_path; }
    bool isLoaded() const { return m_loaded; }
    // The assets' paths in file order (the manifest's name last, when there is one).
    std::vector<std::string> GetAllAssetNames() const;
    // By path, or by name without folders and extension, any case; nullptr when the bundle has no
    // such asset of that kind.
    std::shared_ptr<Asset> LoadAsset(std::string_view name, AssetKind kind = AssetKind::Any);
    std::vector<std::shared_ptr<Asset>> LoadAllAssets(AssetKind kind = AssetKind::Any);
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string name, AssetKind kind = AssetKind::Any);
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(AssetKind kind = AssetKind::Any);
    // Closes the bundle; with unloadAllLoadedObjects the templates made from it are destroyed
    // too. Assets stay alive with their holders; no more loads.
    void Unload(bool unloadAllLoadedObjects);

private:
    struct Item {
        AssetEntry entry;
        std::shared_ptr<Asset> asset;  // made on first load
    };
    AssetBundle() = default;
    std::shared_ptr<Asset> Take(Item& item);

    std::string m_path;
    bool m_loaded = true;
    std::vector<Item> m_items;
    std::shared_ptr<AssetBundleManifest> m_manifest;
};

}  // namespace engine
