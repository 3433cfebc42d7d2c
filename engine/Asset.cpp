/*
 * Turns the JSON description of an asset into a live Asset object. ParseAssetEntry checks one JSON
 * object and yields an AssetEntry; MakeAsset then creates the matching type, named by AssetNameOf.
 * For a template it calls TemplateBuilders::Build, which needs a builder registered beforehand and
 * a running engine. Templates hang under one shared inactive holder, and a PrefabAsset refers to
 * its root without keeping it alive.
 */
#include "engine/Asset.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NameRegistry.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Read in both directions, by AssetKindName and AssetKindFromName. The names are also the "type"
// values accepted in asset files, so changing one makes existing files fail to parse.
constexpr std::array<std::pair<AssetKind, std::string_view>, 7> kKindNames = {{
    {AssetKind::Any, "Object"},
    {AssetKind::GameObject, "GameObject"},
    {AssetKind::TextAsset, "TextAsset"},
    {AssetKind::Sprite, "Sprite"},
    {AssetKind::Texture2D, "Texture2D"},
    {AssetKind::AudioClip, "AudioClip"},
    {AssetKind::AssetBundleManifest, "AssetBundleManifest"},
}};

// Created on first use, so a Register call made during static initialisation finds it ready
// whatever the order of the source files.
NameRegistry<TemplateBuilders::Builder>& Builders() {
    static NameRegistry<TemplateBuilders::Builder> registry;
    return registry;
}

// The inactive root that keeps templates out of the running scene; one per engine.
GameObject* TemplateHolder() {
    // The Ref reads as null once the holder has been destroyed, and the next call then makes a new
    // one instead of using a dead pointer.
    static Ref<GameObject> holder;
    if (GameObject* go = holder.Get()) return go;
    GameObject* go = GameObject::Create("[Templates]");
    go->SetActive(false);
    Object::DontDestroyOnLoad(go);
    holder = Ref<GameObject>(go, go->Life());
    return go;
}

}  // namespace

std::string_view AssetKindName(AssetKind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind) return name;
    return "Object";
}

// The match is exact, case included: "sprite" gives nothing. "Object" gives Any, which
// ParseAssetEntry turns down.
std::optional<AssetKind> AssetKindFromName(std::string_view name) {
    for (const auto& [k, n] : kKindNames)
        if (n == name) return k;
    return std::nullopt;
}

// A null root is accepted and gets an empty life token; gameObject() then has nothing to return.
PrefabAsset::PrefabAsset(std::string name, GameObject* root)
    : Asset(Kind, std::move(name)), m_root(root, root ? root->Life() : LifeToken()) {}

PrefabAsset::~PrefabAsset() = default;

GameObject* PrefabAsset::gameObject() const { return m_root.Get(); }

// Does nothing when the template is already gone.
void PrefabAsset::DestroyTemplate() {
    if (GameObject* go = m_root.Get()) Object::Destroy(go);
}

void TemplateBuilders::Register(std::string name, Builder builder) {
    Builders().Register(std::move(name), std::move(builder));
}

bool TemplateBuilders::Has(std::string_view name) { return Builders().Has(name); }

// Both checks come before anything is created, so a failed build leaves no half-made object in the
// scene tree.
GameObject* TemplateBuilders::Build(std::string_view builder, std::string_view objectName) {
    const Builder* make = Builders().Find(builder);
    if (!make) {
        base::LogError("No template builder \"" + std::string(builder) + "\" for " + std::string(objectName));
        return nullptr;
    }
    if (!Engine::Current()) {
        base::LogError("Templates need a running engine: " + std::string(objectName));
        return nullptr;
    }
    GameObject* root = GameObject::Create(std::string(objectName));
    // The parent is set before the builder runs, so components it adds to the root are under the
    // inactive holder from the start.
    root->transform()->SetParent(TemplateHolder()->transform(), false);
    (*make)(*root);
    return root;
}

// The dot is looked for in the file part only, so a dot in a folder name cuts nothing. Only the
// last extension goes: "a/b.tar.gz" gives "b.tar". A leading dot is kept, so ".config" stays
// whole, and a path ending in "/" gives an empty name.
std::string AssetNameOf(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

// Stops at the first wrong member. The path is read first because later errors quote it.
base::Result<AssetEntry> ParseAssetEntry(const nlohmann::json& value) {
    if (!value.is_object()) return base::Status::Fail("an asset is not an object");
    AssetEntry entry;
    // Reads one text member into out. A missing optional member succeeds and leaves the default in
    // place, but a member that is present must be a text even when it is optional.
    auto text = [&](const char* member, std::string& out, bool required) -> base::Status {
        auto it = value.find(member);
        if (it == value.end())
            return required ? base::Status::Fail(std::string("asset without \"") + member + "\"") : base::Status();
        if (!it->is_string()) return base::Status::Fail(std::string("asset member \"") + member + "\" is not a text");
        out = it->get<std::string>();
        return base::Status();
    };
    if (auto s = text("path", entry.path, true); !s) return s;
    if (entry.path.empty()) return base::Status::Fail("asset with an empty path");
    std::string type;
    if (auto s = text("type", type, true); !s) return s;
    std::optional<AssetKind> kind = AssetKindFromName(type);
    // Any is only a search filter and a manifest comes from the bundle's own "manifest" member, so
    // neither may be listed as an asset.
    if (!kind || *kind == AssetKind::Any || *kind == AssetKind::AssetBundleManifest)
        return base::Status::Fail("asset " + entry.path + " has the unknown type \"" + type + "\"");
    entry.kind = *kind;
    // Required for templates only, since MakeAsset has no other way to fill them.
    if (auto s = text("builder", entry.builder, entry.kind == AssetKind::GameObject); !s) return s;
    if (auto s = text("text", entry.text, false); !s) return s;
    // Checked for every kind, though only audio clips use it. Zero is allowed, a negative number
    // fails the entry, and a missing member leaves 0.
    if (auto it = value.find("length"); it != value.end()) {
        if (!it->is_number() || it->get<double>() < 0)
            return base::Status::Fail("asset " + entry.path + ": \"length\" is not a length");
        entry.length = it->get<float>();
    }
    return entry;
}

std::shared_ptr<Asset> MakeAsset(const AssetEntry& entry) {
    std::string name = AssetNameOf(entry.path);
    switch (entry.kind) {
        case AssetKind::GameObject: {
            GameObject* root = TemplateBuilders::Build(entry.builder, name);
            // Build has already logged the reason.
            if (!root) return nullptr;
            return std::make_shared<PrefabAsset>(std::move(name), root);
        }
        case AssetKind::TextAsset: return std::make_shared<TextAsset>(std::move(name), entry.text);
        case AssetKind::Sprite: return std::make_shared<Sprite>(std::move(name));
        case AssetKind::Texture2D: return std::make_shared<Texture2D>(std::move(name));
        case AssetKind::AudioClip: return std::make_shared<AudioClip>(std::move(name), entry.length);
        // These kinds are listed rather than caught by a default, so a compiler that warns about
        // unhandled enum values can point here when a kind is added.
        case AssetKind::Any:
        case AssetKind::AssetBundleManifest: break;
    }
    return nullptr;
}

}  // namespace engine
