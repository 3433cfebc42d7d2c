#pragma once
// The client's one resource manager: where a data file or bundle is read from (the download
// folder or the package), the registry of loaded asset bundles with their reference counts and
// dependencies, synchronous and asynchronous loads out of bundles, and, on the data side, the
// table file, the server configuration, text loading and the hot update of data files.
//
// Every loading operation starts a routine of this component and returns at once; its callback
// runs on a later frame, and only on success (failures are logged "Loading error : " + address).
//
// Hooks, inert while unset: the login manager's data list and download map (DataListSource,
// installed by the login manager), the analytics reports of the hot update (LoadingReports).
// The manager itself fills Setting::CheckVersionUrlOfChannel while it lives.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/OrderedMap.h"
#include "config/Config.h"
#include "core/ChannelType.h"
#include "core/DataUpdateList.h"
#include "core/LoadingStage.h"
#include "core/ServerConf.h"
#include "engine/AssetBundle.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class WebRequest;
}  // namespace engine

// What the hot update tells the analytics (the services layer implements it).
class LoadingReports {
public:
    virtual ~LoadingReports() = default;
    virtual void LoadingPass(int32_t stage, float progress) = 0;
    virtual void NewAccoutStatistic(LoadingStage stage, std::string_view text) = 0;
    // false: the loading began now; true: it finished (the time it took is reported).
    virtual void LoadingTime(bool finished) = 0;
};

class ResManager : public engine::MonoBehaviour {
public:
    using Assets = std::vector<std::shared_ptr<engine::Asset>>;

    struct AssetBundleInfo {
        std::shared_ptr<engine::AssetBundle> m_AssetBundle;
        int32_t m_ReferencedCount = 0;
    };
    struct LoadAssetRequest {
        std::string abName;
        engine::AssetKind assetType = engine::AssetKind::GameObject;
        std::vector<std::string> assetNames;
        bool loadAllAsset = false;
        std::function<void(const Assets&)> sharpFunc;
    };

    static inline ResManager* Instance = nullptr;

    // --- data side -------------------------------------------------------------------------
    // The configuration of the last successful LoadConfig; nullptr before. A later load replaces
    // it only once it has been read and prepared whole; holders of the old one keep it alive.
    static inline std::shared_ptr<const table::Config> Config;
    // The MD5 of the "Config.bin" bytes behind Config; "" before.
    static inline std::string ConfigMD5;

    ServerConfFile ServerConf;
    std::map<ChannelType, table::ServerPartitionDefine> ChannelPartitionDict;
    base::OrderedMap<int32_t, table::ServerPartitionDefine> ServerPartitionDict;
    std::function<void()> on_update_resources_finish;
    int32_t update_number = 0;
    int32_t update_number_total = 0;
    // Tries of one download before the hot update gives up on it, and the real seconds between.
    // One by default: a failed hot-update download is not tried again.
    int32_t DownloadAttempts = 1;
    float DownloadRetryDelay = 1.0f;

    // --- bundle side -----------------------------------------------------------------------
    std::shared_ptr<engine::AssetBundleManifest> m_AssetBundleManifest;
    std::vector<std::string> m_AllManifest;
    std::map<std::string, std::vector<std::string>> m_Dependencies;
    base::OrderedMap<std::string, AssetBundleInfo> m_LoadedAssetBundles;
    // One list per bundle name in flight; the routine serving it keeps the list while it runs.
    std::map<std::string, std::shared_ptr<std::vector<LoadAssetRequest>>> m_LoadRequests;
    std::deque<LoadAssetRequest> m_LoadQueue;
    // Bundles whose dependencies are being opened: a manifest whose bundles depend on each other
    // would otherwise recurse without end; a bundle met again on its own chain is left to the open
    // already under way.
    std::set<std::string> m_OpeningBundles;
    // Every template of the bundle "common", once the preload is done.
    std::vector<engine::GameObject*> CommonGameObjects;
    base::Event<> CleanedAllBundle;

    // --- hooks -----------------------------------------------------------------------------
    void SetDataListSource(DataListSource* source) { m_dataListSource = source; }
    DataListSource* dataListSource() const { return m_dataListSource; }
    // The maker of the set-up heroes' models that the tables' presets use (the player layer's
    // hero model); without one a set-up keeps the plain record.
    table::HeroModelMaker heroModelMaker;
    void SetLoadingReports(LoadingReports* reports) { m_reports = reports; }
    LoadingReports* loadingReports() const { return m_reports; }

    // --- file location ---------------------------------------------------------------------
    // True only with a data list, a true download-map entry for the name and version checks on.
    bool IsReadFromDownload(std::string_view filename) const;
    // The bundle file: the download folder's "Res/<name>" when the hot update fetched it (its
    // list name is "Res~" + the name with "/" as "~"), else the package's. "" for a name that
    // is not a relative path.
    std::string GetBoundlePath(std::string_view abName) const;
    // The address of a data file for the web reader, from the download folder or the package.
    // "" for a name that is not a relative path.
    std::string GetFilePath(std::string_view fileName) const;

    // --- data operations -------------------------------------------------------------------
    void LoadConfig(std::function<void()> loadOK);
    void LoadServerConf(std::function<void()> loadOK);
    // `load_finish` once every entry is settled and current; when some file could not be had
    // after its tries, `load_failed` with their names instead (nothing else is called).
    void UpdateResources(std::function<void()> load_finish,
                         std::function<void(const std::vector<std::string>&)> load_failed = {});
    void LoadTextUrl(std::string url, std::function<void(const std::string&)> success,
                     std::function<void(int32_t, const std::string&)> failed = {});
    void LoadTextUri(std::string uri, std::function<void(const std::string&)> success,
                     std::function<void(const std::string&)> failed, bool needDecrypt);

    // --- bundle operations -----------------------------------------------------------------
    void LoadAssetBundleMainfest();
    engine::GameObject* LoadPrefab(std::string_view assetName);
    std::vector<engine::GameObject*> LoadAllPrefab(std::string_view assetName);
    // One element per requested name (nullptr where the bundle has none), or with loadAll every
    // asset of the kind; nothing when the bundle cannot be had.
    Assets LoadAsset(std::string_view abName, const std::vector<std::string>& assetNames, bool loadAll,
                     engine::AssetKind kind);
    std::shared_ptr<engine::AssetBundle> LoadAssetBundle(std::string_view abName, engine::AssetKind kind);

    void LoadPrefabAsync(std::string_view assetName, std::function<void(engine::GameObject*)> callback);
    void LoadAllPrefabAsync(std::string_view assetName,
                            std::function<void(const std::vector<engine::GameObject*>&)> callback);
    void LoadAssetAsync(std::string_view abName, std::vector<std::string> assetNames, bool loadAllAsset,
                        engine::AssetKind kind, std::function<void(const Assets&)> action);
    void PreLoadRes();
    bool IsLoadFinish() const { return m_LoadRequests.empty(); }

    std::optional<std::string> GetRealAssetPath(std::string_view abName) const;
    static std::string GetPrefabPath(const std::vector<std::string>& allAssetNames, std::string_view name);

    AssetBundleInfo* GetLoadedAssetBundle(std::string_view abName);
    void UnloadAssetBundle(std::string_view abName, bool isThorough);
    void UnloadAssetBundleInternal(const std::string& abName, bool isThorough);
    void UnloadDependencies(const std::string& abName, bool isThorough);
    void UnLoadAllAssetBundle(bool isThorough);
    void UnLoadAllAssetBundleWithoutMainfestAndCommonMap(bool isThorough);
    bool HasCleanedAllBundle() const { return m_LoadedAssetBundles.size() < 2; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine LoadConfigRoutine(std::function<void()> loadOK);
    engine::Routine LoadServers(std::function<void()> loadOK);
    engine::Routine HotUpdate(std::function<void(const std::vector<std::string>&)> load_failed);
    engine::Routine LoadHttpText(std::string url, std::function<void(const std::string&)> success,
                                 std::function<void(int32_t, const std::string&)> failed);
    engine::Routine LoadLocalText(std::string uri, std::function<void(const std::string&)> success,
                                  std::function<void(const std::string&)> failed, bool needDecrypt);
    // Settles one entry of the data list; false when it could not be had. `package`: the package
    // copy's read when it was started ahead (nullptr: read here, if needed).
    engine::Routine SettleEntry(const std::string& name, const std::string& md5,
                                std::shared_ptr<engine::WebRequest> package, bool& ok);
    // A localisation file of a language other than the device's: never read or downloaded.
    static bool IsOtherLanguageFile(const std::string& name);
    // Starts reading the package copy of a listed file; nullptr when the entry never reads it.
    static std::shared_ptr<engine::WebRequest> StartPackageRead(const std::string& name);
    // How many entries ahead of the one being settled have their package copy read already.
    static constexpr size_t kPackageReadAhead = 16;
    engine::Routine OnLoadAsset(std::string abName);
    engine::Routine OnLoadAssetBundle(std::string abName, engine::AssetKind kind);
    void StartNextQueued();
    void RecordDependencies(const std::string& abName, const std::vector<std::string>& dependencies);

    DataListSource* m_dataListSource = nullptr;
    LoadingReports* m_reports = nullptr;
};
