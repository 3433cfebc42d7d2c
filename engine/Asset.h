#pragma once
// Assets: what asset bundles and the packaged resources hold. An asset is plain data (a text, a
// sprite name, an audio clip's length) or an object template, which a C++ builder registered by
// name makes. Assets are shared: whoever loaded one keeps it alive; templates live in the scene
// tree under an inactive holder that survives scene loads, so their components never run.
//
// The readable form of one asset, as bundle files and the resource index write it:
//
//   {"path": "Assets/Res/common/tree.prefab", "type": "GameObject", "builder": "MapTree"}
//   {"path": "Assets/Res/common/help.txt", "type": "TextAsset", "text": "..."}
//   {"path": "Assets/Res/common/icon.png", "type": "Sprite"}
//   {"path": "Audio/Sound/click", "type": "AudioClip", "length": 1.5}
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "base/Result.h"
#include "engine/LifeToken.h"

namespace engine {

class GameObject;

enum class AssetKind : int32_t { Any, GameObject, TextAsset, Sprite, Texture2D, AudioClip, AssetBundleManifest };

std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(std::string_view name);

class Asset {
public:
    Asset(AssetKind kind, std::string name) : m_kind(kind), m_name(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    AssetKind kind() const { return m_kind; }
    // Any matches every kind.
    bool Is(AssetKind kind) const { return kind == AssetKind::Any || kind == m_kind; }
    // The file name without folders and extension ("tree" for ".../tree.prefab").
    const std::string& name() const { return m_name; }

private:
    AssetKind m_kind;
    std::string m_name;
};

class TextAsset : public Asset {
public:
    static constexpr AssetKind Kind = AssetKind::TextAsset;
    TextAsset(std::string name, std::string text) : Asset(Kind, std::move(name)), m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Pictures are names only: the screens that show them set the name on their images.
class Sprite : public Asset {
public:
    static constexpr AssetKind Kind = AssetKind::Sprite;
    explicit Sprite(std::string name) : Asset(Kind, std::move(name)) {}
};

class Texture2D : public Asset {
public:
    static constexpr AssetKind Kind = AssetKind::Texture2D;
    explicit Texture2D(std::string name) : Asset(Kind, std::move(name)) {}
};

enum class AudioDataLoadState { Unloaded, Loaded };

class AudioClip : public Asset {
public:
    static constexpr AssetKind Kind = AssetKind::AudioClip;
    AudioClip(std::string name, float length) : Asset(Kind, std::move(name)), m_length(length) {}
    // Seconds.
    float length() const { return m_length; }
    AudioDataLoadState loadState() const { return m_state; }
    // Playing loads the data again when it was released.
    void LoadAudioData() { m_state = AudioDataLoadState::Loaded; }
    void UnloadAudioData() { m_state = AudioDataLoadState::Unloaded; }

private:
    float m_length;
    AudioDataLoadState m_state = AudioDataLoadState::Loaded;
};

// An object template: Object::Instantiate copies it into the scene.
class PrefabAsset : public Asset {
public:
    static constexpr AssetKind Kind = AssetKind::GameObject;
    PrefabAsset(std::string name, GameObject* root);
    ~PrefabAsset() override;
    // nullptr once destroyed.
    GameObject* gameObject() const;
    // Destroys the template (a bundle unloaded with its objects does this).
    void DestroyTemplate();

private:
    Ref<GameObject> m_root;
};

// Builders of templates by name. A builder fills a fresh, empty object named after the asset.
class TemplateBuilders {
public:
    using Builder = std::function<void(GameObject& root)>;
    static void Register(std::string name, Builder builder);
    static bool Has(std::string_view name);
    // A new template under the holder; nullptr (logged) for an unknown builder or without an
    // engine.
    static GameObject* Build(std::string_view builder, std::string_view objectName);
};

// The file name of a path without folders and extension.
std::string AssetNameOf(std::string_view path);

// One asset of a bundle or the resource index, as read from its JSON object.
struct AssetEntry {
    std::string path;
    AssetKind kind = AssetKind::TextAsset;
    std::string builder;  // templates
    std::string text;     // text assets
    float length = 0;     // audio clips
};

// Checks the members and their types; the error says which member is wrong.
base::Result<AssetEntry> ParseAssetEntry(const nlohmann::json& value);
// Makes the asset of an entry (a template is built now); nullptr (logged) when its builder is
// unknown. Manifests are not made here.
std::shared_ptr<Asset> MakeAsset(const AssetEntry& entry);

}  // namespace engine
