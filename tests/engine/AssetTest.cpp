// Asset bundles, packaged resources and audio sources of the headless engine.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "base/Log.h"
#include "engine/AssetBundle.h"
#include "engine/AudioSource.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "support/TempFolder.h"

namespace {

using engine::AssetBundle;
using engine::AssetKind;

// Marks the templates it builds, so that tests see which builder ran.
class Marker : public engine::MonoBehaviour {
public:
    explicit Marker(std::string tag = "") : tag(std::move(tag)) {}
    // The copy takes the flag over too. A template is never awoken, so a copy whose flag is true
    // must have run its own Awake.
    Marker(const Marker&) = default;
    std::string tag;
    bool awoken = false;

protected:
    void Awake() override { awoken = true; }
};

// Works in a temporary folder that stands in for the packaged assets; bundles and the resource
// index are written there as JSON text.
class AssetTest : public EngineTest {
protected:
    void SetUp() override {
        // A bundle's prefab entry names its builder, and an entry without one does not open, so
        // the name is registered before any test writes a bundle.
        engine::TemplateBuilders::Register("Tree", [](engine::GameObject& go) { go.AddComponent<Marker>("tree"); });
        engine::Paths::SetStreamingAssetsPath(m_folder.Path());
    }
    // The path and the loaded resources are shared by the whole process; left alone, they would
    // reach the next test.
    void TearDown() override {
        engine::Paths::SetStreamingAssetsPath("");
        engine::Resources::Clear();
    }
    // Returns the full path even when the write failed, since the expectation only records the
    // failure.
    std::string Write(const std::string& name, const std::string& text) {
        EXPECT_TRUE(
            engine::Files::WriteText(m_folder.File(name), text, engine::Bom::Without, engine::MissingFolders::Create));
        return m_folder.File(name);
    }
    // Tree.prefab and tree.png share a short name apart from case, so a lookup by name has to be
    // settled by kind.
    std::string CommonBundle() {
        return Write("Res/common", R"({"assets": [
            {"path": "Assets/Res/common/Tree.prefab", "type": "GameObject", "builder": "Tree"},
            {"path": "Assets/Res/common/help.txt", "type": "TextAsset", "text": "hello"},
            {"path": "Assets/Res/common/tree.png", "type": "Sprite"}]})");
    }
    testsupport::TempFolder m_folder;
};

TEST_F(AssetTest, ABundleHandsOutItsAssetsByPathOrNameOfTheirKind) {
    auto bundle = AssetBundle::LoadFromFile(CommonBundle());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"Assets/Res/common/Tree.prefab", "Assets/Res/common/help.txt",
                                        "Assets/Res/common/tree.png"}));
    // Found in spite of the capitals and without folder or extension.
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(bundle->LoadAsset("HELP"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(bundle->LoadAsset("assets/res/common/help.txt"), text) << "the same asset again";
    // Two assets named "tree": the kind decides.
    EXPECT_EQ(bundle->LoadAsset("tree", AssetKind::Sprite)->kind(), AssetKind::Sprite);
    auto prefab = std::dynamic_pointer_cast<engine::PrefabAsset>(bundle->LoadAsset("tree", AssetKind::GameObject));
    ASSERT_NE(prefab, nullptr);
    // The name exists but not in that kind, which gives null instead of the text asset.
    EXPECT_EQ(bundle->LoadAsset("help", AssetKind::Sprite), nullptr);
    EXPECT_EQ(bundle->LoadAsset("nothing"), nullptr);
    EXPECT_EQ(bundle->LoadAllAssets(AssetKind::Sprite).size(), 1u);
    EXPECT_EQ(bundle->LoadAllAssets().size(), 3u);

    // The template stays out of the scene; its copies live.
    engine::GameObject* templ = prefab->gameObject();
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(templ->name(), "Tree");
    // The template exists as an object, but it is inactive, has not been awoken and cannot be
    // found by name, so holding it does not disturb a scene.
    EXPECT_FALSE(templ->activeInHierarchy());
    EXPECT_FALSE(templ->GetComponent<Marker>()->awoken);
    EXPECT_EQ(engine::GameObject::Find("Tree"), nullptr);
    // Copying is what brings the object to life: the copy runs Awake and keeps the tag its builder
    // set.
    engine::GameObject* copy = engine::Object::Instantiate(templ);
    EXPECT_EQ(copy->name(), "Tree(Clone)");
    EXPECT_TRUE(copy->GetComponent<Marker>()->awoken);
    EXPECT_EQ(copy->GetComponent<Marker>()->tag, "tree");

    // Unloading with the objects destroys the template, not the copy.
    bundle->Unload(true);
    // The objects are looked at after a frame, when the destruction has taken effect. The asset
    // itself stays with its holder and answers null for its template.
    Tick();
    EXPECT_EQ(prefab->gameObject(), nullptr);
    EXPECT_NE(engine::GameObject::Find("Tree(Clone)"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("help"), nullptr) << "an unloaded bundle hands out nothing";
    EXPECT_EQ(text->text(), "hello") << "assets live on with their holders";
}

TEST_F(AssetTest, OpeningFailsForMissingBrokenAndAlreadyOpenBundles) {
    base::LogCapture log;
    const std::string common = CommonBundle();
    EXPECT_EQ(AssetBundle::LoadFromFile(m_folder.File("Res/none")), nullptr);
    // Four ways to be broken: text that is no JSON, a type that is not known, a GameObject without
    // a builder, and a manifest that is an object where a list belongs.
    for (const char* broken : {"not json", R"({"assets": [{"path": "a", "type": "Shader"}]})",
                               R"({"assets": [{"path": "a", "type": "GameObject"}]})", R"({"manifest": {}})"})
        EXPECT_EQ(AssetBundle::LoadFromFile(Write("Res/broken", broken)), nullptr) << broken;
    auto first = AssetBundle::LoadFromFile(common);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AssetBundle::LoadFromFile(common), nullptr) << "the same bundle twice";
    // One open bundle after five failed openings and a refused second one: a failure leaves
    // nothing counted as open.
    EXPECT_EQ(AssetBundle::OpenCount(), 1u);
    // Unloading, even without destroying the objects, frees the file to be opened again.
    first->Unload(false);
    EXPECT_NE(AssetBundle::LoadFromFile(common), nullptr) << "again once unloaded";
    EXPECT_TRUE(log.Contains("already loaded"));
    EXPECT_TRUE(log.Contains("unknown type \"Shader\""));
}

TEST_F(AssetTest, AsynchronousOpensAndLoadsCompleteInALaterFrame) {
    auto open = AssetBundle::LoadFromFileAsync(CommonBundle());
    // Not done in the frame that asked, even for a small local file, so callers can't rely on an
    // immediate result.
    EXPECT_FALSE(open->isDone());
    Tick();
    ASSERT_TRUE(open->isDone());
    ASSERT_NE(open->assetBundle, nullptr);
    auto load = open->assetBundle->LoadAssetAsync("help", AssetKind::TextAsset);
    // Started in the same frame as the single load; one tick completes both.
    auto all = open->assetBundle->LoadAllAssetsAsync(AssetKind::GameObject);
    EXPECT_FALSE(load->isDone());
    Tick();
    ASSERT_TRUE(load->isDone() && all->isDone());
    EXPECT_NE(load->asset, nullptr);
    EXPECT_EQ(all->allAssets.size(), 1u);
    auto missing = AssetBundle::LoadFromFileAsync(m_folder.File("Res/none"));
    Tick();
    // A missing file still finishes its request and marks it failed, so a routine waiting on
    // isDone does not wait for ever.
    EXPECT_TRUE(missing->isDone() && missing->failed());
}

TEST_F(AssetTest, TheManifestListsEveryDependencyOnceBreadthFirst) {
    // "hero/ranger" and "shared" depend on each other, so the walk must remember what it has
    // visited to come to an end.
    auto bundle = AssetBundle::LoadFromFile(Write("Res/Res", R"({"manifest": [
        {"name": "common", "dependencies": []},
        {"name": "fx/spark", "dependencies": ["common"]},
        {"name": "hero/ranger", "dependencies": ["fx/spark", "shared"]},
        {"name": "shared", "dependencies": ["common", "hero/ranger"]}]})"));
    ASSERT_NE(bundle, nullptr);
    auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(bundle->LoadAsset("AssetBundleManifest"));
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllAssetBundles(),
              (std::vector<std::string>{"common", "fx/spark", "hero/ranger", "shared"}));
    // Direct dependencies come first, then "common", reached through both but listed once. Going
    // depth first would put "common" before "shared". The bundle asked about is left out although
    // the circle leads back to it.
    EXPECT_EQ(manifest->GetAllDependencies("hero/ranger"), (std::vector<std::string>{"fx/spark", "shared", "common"}));
    EXPECT_TRUE(manifest->GetAllDependencies("unknown").empty());
    EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"AssetBundleManifest"});
}

TEST_F(AssetTest, PackagedResourcesComeFromTheIndexOrFromCode) {
    // The index lies in the folder set as the streaming assets path. Its keys are paths without
    // extension, and the last part becomes the asset's name.
    Write("Resources.json", R"({"Audio/Music/music_login": {"type": "AudioClip", "length": 95.5},
                                "UI/Texture/logo_en": {"type": "Texture2D"}})");
    auto clip = engine::Resources::Load<engine::AudioClip>("Audio/Music/music_login");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 95.5f);
    EXPECT_EQ(clip->name(), "music_login");
    // The same pointer comes back, so the asset is kept after the first load and not built anew.
    EXPECT_EQ(engine::Resources::Load<engine::AudioClip>("Audio/Music/music_login"), clip);
    EXPECT_EQ(engine::Resources::Load<engine::AudioClip>("UI/Texture/logo_en"), nullptr) << "another kind";
    // The entry does exist, which makes the null above a matter of kind and not of a missing path.
    EXPECT_NE(engine::Resources::Load("UI/Texture/logo_en"), nullptr);
    EXPECT_EQ(engine::Resources::Load("Audio/Music/none"), nullptr);
    auto added = std::make_shared<engine::AudioClip>("click", 0.2f);
    // An asset added from code needs no entry in the index and is returned as the very object
    // handed in.
    engine::Resources::Add("UI/Sound/click", added);
    EXPECT_EQ(engine::Resources::Load<engine::AudioClip>("UI/Sound/click"), added);
}

TEST_F(AssetTest, AnAudioSourcePlaysUntilItsClipEndsUnlessLooping) {
    auto go = engine::GameObject::Create("Music");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "nothing without a clip";
    source->clip = std::make_shared<engine::AudioClip>("theme", 2.0f);
    // Drops the sound data so that the next Play has to load it again by itself.
    source->clip->UnloadAudioData();
    source->Play();
    EXPECT_EQ(source->clip->loadState(), engine::AudioDataLoadState::Loaded);
    EXPECT_TRUE(source->isPlaying());
    // 2.5 seconds run past the clip's 2.0, so playing ends without a call to Stop.
    Tick(2.5);
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->Play();
    // Five times the clip's length.
    Tick(10);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // A volume above the range is cut to 1 rather than stored as given.
    source->SetVolume(3);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(0.5f);
    source->PlayOneShot(std::make_shared<engine::AudioClip>("click", 0.1f), 0.5f);
    // Two plays with a clip and the one-shot make three; the first Play, which had no clip, left
    // no entry.
    ASSERT_EQ(source->history().size(), 3u);
    EXPECT_EQ(source->history().back().clip, "click");
    EXPECT_TRUE(source->history().back().oneShot);
    // The one-shot's own 0.5 is multiplied by the source's 0.5.
    EXPECT_FLOAT_EQ(source->history().back().volume, 0.25f);
}

}  // namespace
