#pragma once
// Packaged resources by path ("Audio/Music/music_login", "UI/Texture/logo_en"): the assets that
// ship inside the client rather than in bundles. They are listed in one index file in the package
// folder, an object from path (without extension) to the asset's readable form (engine/Asset.h,
// without "path"):
//
//   {"Audio/Music/music_login": {"type": "AudioClip", "length": 95.5},
//    "UI/Texture/logo_en": {"type": "Texture2D"}}
//
// The index is read on the first load after the package folder was set or changed; a broken index
// is logged and lists nothing. Tests and tools add entries in code. Loading the same path again
// gives the same asset.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "engine/Asset.h"

namespace engine {

class Resources {
public:
    static constexpr std::string_view IndexFileName = "Resources.json";

    // Reads an index file as the first load reads it, without keeping it: the error names the file
    // and the first thing wrong (not readable, not a JSON object, an entry that is not an asset).
    static base::Status CheckIndexFile(const std::string& path);
    // nullptr when the path lists nothing of that kind.
    static std::shared_ptr<Asset> Load(std::string_view path, AssetKind kind = AssetKind::Any);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(Load(path, T::Kind));
    }
    // Adds or replaces an entry, ahead of the index.
    static void Add(std::string path, std::shared_ptr<Asset> asset);
    // Forgets the added entries and the index read so far.
    static void Clear();
    // Frees assets nothing refers to any more. Headless, assets are freed when their last holder
    // lets go, so this only counts the requests (read by tests).
    static void UnloadUnusedAssets();
    static int32_t unloadUnusedAssetsCalls();
};

}  // namespace engine
