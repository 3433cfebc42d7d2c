// The bundle side of the resource manager: names, loads, sharing, the queue, reference counts
// and unloading.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "FakeLogin.h"

namespace {

using engine::AssetKind;

// A manifest and small JSON bundle files are written to the package folder, and one ResManager is
// driven over them through its synchronous and asynchronous loads. The tests read its tables
// directly: the loaded bundles with their counts, the requests of the load in flight and the queue
// behind it. Asynchronous results need the engine to run, so callbacks record what they receive
// and RunUntil goes on until the record is complete. Tag is put on by the template builder Plain,
// so finding it on a loaded object shows that the builder made it.
class Tag : public engine::MonoBehaviour {};

using coretest::FakeLogin;

// The manifest names eleven bundles and ten files are written. The entry called missing has no
// file, which makes it the load that fails after its name has resolved.
class ResBundles : public CoreTest {
protected:
    ResBundles() {
        engine::TemplateBuilders::Register("Plain", [](engine::GameObject& go) { go.AddComponent<Tag>(); });
        Manifest(R"([{"name": "common", "dependencies": ["shared"]},
                     {"name": "shared", "dependencies": []},
                     {"name": "a/ranger", "dependencies": []},
                     {"name": "ranger", "dependencies": []},
                     {"name": "hero/archer", "dependencies": ["fx"]},
                     {"name": "fx", "dependencies": []},
                     {"name": "tower", "dependencies": []},
                     {"name": "missing", "dependencies": []},
                     {"name": "ring/a", "dependencies": ["ring/b"]},
                     {"name": "ring/b", "dependencies": ["ring/c"]},
                     {"name": "ring/c", "dependencies": ["ring/a"]}])");
        Bundle("common", {"tree", "rock"});
        Bundle("shared", {"stone"});
        Bundle("a/ranger", {"ranger"});
        Bundle("ranger", {"ranger"});
        Bundle("hero/archer", {"archer"});
        Bundle("fx", {"spark"});
        Bundle("ring/a", {"a"});
        Bundle("ring/b", {"b"});
        Bundle("ring/c", {"c"});
        // Written out by hand because Bundle makes templates only, and the tests also need a text
        // asset beside one.
        WriteFile(package.File("Res/tower"), std::string_view(R"({"assets": [
            {"path": "Assets/Res/tower/tower.prefab", "type": "GameObject", "builder": "Plain"},
            {"path": "Assets/Res/tower/info.txt", "type": "TextAsset", "text": "tall"}]})"));
        res = Add<ResManager>();
        res->SetDataListSource(&login);
        // Manifest must have written Res/Res before this call. The manifest stays registered as a
        // bundle named Res, which is why Res heads the lists the tests expect.
        res->LoadAssetBundleMainfest();
    }
    void Manifest(const std::string& list) {
        WriteFile(package.File("Res/Res"), std::string_view(R"({"manifest": )" + list + "}"));
    }
    // Every name becomes a template under the bundle's own folder: Bundle("fx", {"spark"}) lists
    // Assets/Res/fx/spark.prefab.
    void Bundle(const std::string& name, const std::vector<std::string>& prefabs) {
        std::string assets;
        for (const std::string& p : prefabs)
            assets += std::string(assets.empty() ? "" : ",") + R"({"path": "Assets/Res/)" + name + "/" + p +
                      R"(.prefab", "type": "GameObject", "builder": "Plain"})";
        WriteFile(package.File("Res/" + name), std::string_view(R"({"assets": [)" + assets + "]}"));
    }
    // -99 stands for a bundle that is not registered. Real counts can fall below zero (one test
    // reaches -1), so neither 0 nor -1 could serve as the mark.
    int32_t Count(const std::string& name) {
        auto it = res->m_LoadedAssetBundles.find(name);
        return it == res->m_LoadedAssetBundles.end() ? -99 : it->second.m_ReferencedCount;
    }
    // A template of a bundle, loaded synchronously.
    engine::GameObject* LoadSync(const std::string& bundle, const std::string& prefab) {
        ResManager::Assets assets = res->LoadAsset(bundle, {prefab}, false, AssetKind::GameObject);
        // Null for an empty result, for an empty first element and for an asset of another kind,
        // since dynamic_cast turns a null pointer into null.
        auto* p = assets.empty() ? nullptr : dynamic_cast<engine::PrefabAsset*>(assets[0].get());
        return p ? p->gameObject() : nullptr;
    }
    // Names in the table's own order, which the tests compare as the order of registration. Sorted
    // names would not do: the ring test expects ring/c before ring/a.
    std::vector<std::string> Registered() {
        std::vector<std::string> names;
        for (const auto& [name, info] : res->m_LoadedAssetBundles) names.push_back(name);
        return names;
    }
    FakeLogin login;
    ResManager* res = nullptr;
};

TEST_F(ResBundles, NamesResolveThroughTheManifest) {
    EXPECT_EQ(res->m_AllManifest.size(), 11u);
    EXPECT_EQ(res->GetRealAssetPath("Res"), "Res");
    EXPECT_EQ(res->GetRealAssetPath("Hero/Archer"), "hero/archer");
    // The manifest lists a/ranger before ranger, so it wins even over the entry that matches
    // exactly.
    EXPECT_EQ(res->GetRealAssetPath("RANGER"), "a/ranger") << "the first entry ending in the name, folders included";
    EXPECT_EQ(res->GetRealAssetPath("Archer"), "hero/archer");
    base::LogCapture log;
    EXPECT_EQ(res->GetRealAssetPath("Nothing"), std::nullopt);
    EXPECT_TRUE(log.Contains("GetRealAssetPath Error:>>nothing"));

    // Tower.png comes first and has the right name but the wrong extension. Gun.PREFAB shows that
    // case is ignored in the comparison and kept in the returned path.
    const std::vector<std::string> paths = {"Assets/x/Tower.png", "Assets/x/tower.prefab", "Assets/x/Gun.PREFAB"};
    EXPECT_EQ(ResManager::GetPrefabPath(paths, "tower"), "Assets/x/tower.prefab");
    EXPECT_EQ(ResManager::GetPrefabPath(paths, "gun"), "Assets/x/Gun.PREFAB");
    EXPECT_EQ(ResManager::GetPrefabPath(paths, "info"), "info") << "no template of that name";
}

TEST_F(ResBundles, SynchronousLoadsOpenTheBundleAndItsDependencies) {
    base::LogCapture log;
    EXPECT_EQ(res->LoadPrefab("hero/archer"), nullptr) << "the template must be named as its bundle";
    EXPECT_TRUE(log.Contains("----- LoadPrefab hero/archer"));
    engine::GameObject* archer = LoadSync("hero/archer", "archer");
    ASSERT_NE(archer, nullptr);
    EXPECT_NE(archer->GetComponent<Tag>(), nullptr);
    // fx comes before hero/archer because a bundle is registered after the ones it depends on.
    EXPECT_EQ(Registered(), (std::vector<std::string>{"Res", "fx", "hero/archer"}));
    EXPECT_EQ(res->m_Dependencies.at("hero/archer"), std::vector<std::string>{"fx"});
    EXPECT_EQ(Count("hero/archer"), 0) << "the synchronous path never counts";

    // A text asset by its plain name: no template of that name, so the name itself is asked for.
    ResManager::Assets texts = res->LoadAsset("tower", {"info", "none"}, false, AssetKind::TextAsset);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_NE(texts[0], nullptr);
    EXPECT_EQ(std::static_pointer_cast<engine::TextAsset>(texts[0])->text(), "tall");
    EXPECT_EQ(texts[1], nullptr) << "one element per name, empty where there is none";
    EXPECT_EQ(res->LoadAllPrefab("common").size(), 2u);
    // 0 and not -99: opening common registered shared as well, without counting a reference.
    EXPECT_EQ(Count("shared"), 0);

    EXPECT_EQ(res->LoadPrefab("missing"), nullptr);
    EXPECT_TRUE(log.Contains("OnLoadAsset--->>>missing"));
}

// A manifest is outside data: bundles that depend on each other in a ring open once each.
TEST_F(ResBundles, BundlesDependingOnEachOtherOpenOnceEach) {
    ASSERT_NE(LoadSync("ring/a", "a"), nullptr);
    // ring/a needs ring/b, which needs ring/c, which needs ring/a again. The walk has to stop on
    // meeting ring/a a second time, and registering dependencies first gives c, b, a.
    EXPECT_EQ(Registered(), (std::vector<std::string>{"Res", "ring/c", "ring/b", "ring/a"}));
    // This removes Res too, so the second list below has no manifest in it. ring/b still resolves
    // afterwards, so the manifest's entries outlive its bundle.
    res->UnLoadAllAssetBundle(false);

    std::vector<std::string> served;
    res->LoadAssetAsync("ring/b", {"b"}, false, AssetKind::GameObject, [&](const ResManager::Assets& a) {
        served.push_back(a.size() == 1 && a[0] ? a[0]->name() : "none");
    });
    ASSERT_TRUE(RunUntil([&] { return !served.empty(); }));
    EXPECT_EQ(served, std::vector<std::string>{"b"});
    // The walk now starts at ring/b and goes on to ring/c and ring/a, so the order of registration
    // is a, c, b.
    EXPECT_EQ(Registered(), (std::vector<std::string>{"ring/a", "ring/c", "ring/b"}));
    EXPECT_TRUE(res->IsLoadFinish());
}

TEST_F(ResBundles, TwoRequestsForOneBundleShareItsLoad) {
    std::vector<std::string> calls;
    res->LoadPrefabAsync("Tower", [&](engine::GameObject* go) { calls.push_back(go ? go->name() : "none"); });
    res->LoadAssetAsync("tower", {"info"}, false, AssetKind::TextAsset, [&](const ResManager::Assets& a) {
        calls.push_back(a.size() == 1 && a[0] ? a[0]->name() : "none");
    });
    EXPECT_FALSE(res->IsLoadFinish());
    // One request asked for Tower and the other for tower. Both are filed under the resolved name,
    // so the second joins the first one's list instead of starting a load.
    EXPECT_EQ(res->m_LoadRequests.at("tower")->size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"tower", "info"}));
    // The count follows served requests and not loads: one load, two requests, count 2.
    EXPECT_EQ(Count("tower"), 2);
    EXPECT_TRUE(res->IsLoadFinish());

    // Two releases for two served requests.
    res->UnloadAssetBundle("tower", false);
    EXPECT_EQ(Count("tower"), 1);
    res->UnloadAssetBundle("tower", false);
    // A release that brings the count to 0 takes the entry out of the table. A bundle whose load
    // left it at 0 stays registered, as the synchronous tests show.
    EXPECT_EQ(Count("tower"), -99);
}

TEST_F(ResBundles, ARequestForAnotherBundleWaitsForTheFirstToBeServed) {
    std::vector<std::string> calls;
    res->LoadAllPrefabAsync("common", [&](const std::vector<engine::GameObject*>& all) {
        calls.push_back("common " + std::to_string(all.size()));
        EXPECT_TRUE(res->m_LoadRequests.count("tower")) << "the queued load starts before this callback";
    });
    res->LoadPrefabAsync("tower", [&](engine::GameObject* go) { calls.push_back(go ? "tower" : "none"); });
    // While common is in flight a request for another bundle is put in the queue, and it gets no
    // request list until its turn comes.
    EXPECT_EQ(res->m_LoadQueue.size(), 1u);
    EXPECT_FALSE(res->m_LoadRequests.count("tower"));
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"common 2", "tower"}));
    EXPECT_EQ(Count("shared"), 0) << "loaded as common's dependency";
    EXPECT_EQ(Count("common"), 1);
}

TEST_F(ResBundles, AMissingBundleDropsItsRequestsAndTheQueueMovesOn) {
    int missingCalls = 0;
    bool towerServed = false;
    base::LogCapture log;
    // missing fails when its file is opened, while nothing fails earlier, as no manifest entry
    // matches it. Neither callback may run, and neither failure may hold up tower between them.
    res->LoadPrefabAsync("missing", [&](engine::GameObject*) { ++missingCalls; });
    res->LoadPrefabAsync("tower", [&](engine::GameObject* go) { towerServed = go != nullptr; });
    res->LoadPrefabAsync("nothing", [&](engine::GameObject*) { ++missingCalls; });
    ASSERT_TRUE(RunUntil([&] { return towerServed; }));
    EXPECT_EQ(missingCalls, 0);
    EXPECT_TRUE(log.Contains("OnLoadAsset--->>>missing"));
    EXPECT_TRUE(res->IsLoadFinish());
}

TEST_F(ResBundles, ReleasingCountsDownAndUnloadsAtZeroOrBelow) {
    base::LogCapture log;
    ASSERT_NE(res->LoadPrefab("tower"), nullptr);
    // The synchronous load left the count at 0, so this release takes it to -1. That is why the
    // limit for unloading is zero or below and not exactly zero.
    res->UnloadAssetBundle("tower", true);
    EXPECT_EQ(Count("tower"), -99) << "a synchronous load goes with the first release";
    // The two are the manifest Res and tower; the manifest is the one left after.
    EXPECT_TRUE(log.Contains("2 assetbundle(s) in memory before unloading tower"));
    EXPECT_TRUE(log.Contains("1 assetbundle(s) in memory after unloading tower"));
    EXPECT_TRUE(log.Contains("tower has been unloaded successfully"));

    // A released dependency makes its dependant absent; the next load brings it back.
    ASSERT_NE(LoadSync("hero/archer", "archer"), nullptr);
    // fx is dropped directly, without a release of hero/archer, to leave the dependant without its
    // dependency.
    res->UnloadAssetBundleInternal("fx", false);
    EXPECT_EQ(res->GetLoadedAssetBundle("hero/archer"), nullptr);
    EXPECT_NE(LoadSync("hero/archer", "archer"), nullptr);
    EXPECT_NE(res->GetLoadedAssetBundle("hero/archer"), nullptr);
    // The load above opened fx again, and as a dependency it starts at 0.
    EXPECT_EQ(Count("fx"), 0);
}

TEST_F(ResBundles, ABundleInFlightIsNotReleased) {
    bool served = false;
    ASSERT_NE(res->LoadPrefab("tower"), nullptr);
    res->LoadPrefabAsync("tower", [&](engine::GameObject*) { served = true; });
    res->UnloadAssetBundle("tower", false);
    EXPECT_EQ(Count("tower"), -1) << "counted down but kept while a load of it runs";
    ASSERT_TRUE(RunUntil([&] { return served; }));
    // Serving the request adds one to -1. The bundle is still registered, although its release
    // came while the load was running.
    EXPECT_EQ(Count("tower"), 0);
}

TEST_F(ResBundles, CleaningAfterABattleKeepsTheManifestCommonAndItsDependencies) {
    ASSERT_EQ(res->LoadAllPrefab("common").size(), 2u);
    ASSERT_NE(res->LoadPrefab("tower"), nullptr);
    ASSERT_NE(LoadSync("hero/archer", "archer"), nullptr);
    int first = 0, second = 0;
    res->CleanedAllBundle.Add([&] { ++first; });
    res->CleanedAllBundle.Add([&] { ++second; });
    EXPECT_FALSE(res->HasCleanedAllBundle());
    res->UnLoadAllAssetBundleWithoutMainfestAndCommonMap(true);
    // tower, hero/archer and its dependency fx are gone. shared stays because common needs it, and
    // it stands first because it was registered first.
    EXPECT_EQ(Registered(), (std::vector<std::string>{"Res", "shared", "common"}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The engine's own count is checked beside the manager's table: a bundle erased from the table
    // but left open would show up here.
    EXPECT_EQ(engine::AssetBundle::OpenCount(), 3u);
    res->UnLoadAllAssetBundle(true);
    EXPECT_TRUE(res->HasCleanedAllBundle());
    EXPECT_EQ(engine::AssetBundle::OpenCount(), 0u);
}

TEST_F(ResBundles, ThePreloadKeepsEveryTemplateOfCommon) {
    res->PreLoadRes();
    ASSERT_TRUE(RunUntil([&] { return !res->CommonGameObjects.empty(); }));
    ASSERT_EQ(res->CommonGameObjects.size(), 2u);
    // The order of the bundle's file, where tree is written before rock.
    EXPECT_EQ(res->CommonGameObjects[0]->name(), "tree");
}

TEST_F(ResBundles, FilesAreReadFromTheDownloadFolderOnlyWithAListAMarkAndVersionChecks) {
    const std::string packaged = engine::Paths::ToFileUri(package.File("Config.bin"));
    const std::string downloaded = engine::Paths::ToFileUri(persistent.File("Config.bin"));
    login.map["Config.bin"] = true;
    login.map["Res~hero~archer"] = true;
    // The mark for Config.bin is already set, so this shows that a mark without a list does not
    // redirect the read.
    EXPECT_FALSE(res->IsReadFromDownload("Config.bin")) << "no data list yet";
    EXPECT_EQ(res->GetFilePath("Config.bin"), packaged);
    login.list = DataUpdateList{};
    EXPECT_TRUE(res->IsReadFromDownload("Config.bin"));
    EXPECT_EQ(res->GetFilePath("Config.bin"), downloaded);
    // A plain path, unlike GetFilePath, which gives a file URI.
    EXPECT_EQ(res->GetBoundlePath("hero/archer"), persistent.File("Res/hero/archer")) << "the list writes / as ~";
    EXPECT_EQ(res->GetBoundlePath("fx"), package.File("Res/fx"));
    // Here ~ in the name becomes a folder separator. The file has no mark, so it comes from the
    // package although a list is present.
    EXPECT_EQ(res->GetFilePath("localize~en.json"), engine::Paths::ToFileUri(package.File("localize/en.json")));
    Setting::NoCheckVersion = true;
    // The list and the mark are both still set; turning version checks off is enough to send reads
    // back to the package.
    EXPECT_FALSE(res->IsReadFromDownload("Config.bin"));
    EXPECT_EQ(res->GetFilePath("Config.bin"), packaged);
    EXPECT_EQ(res->GetFilePath("../Config.bin"), "") << "not a file of the folder";
}

}  // namespace
