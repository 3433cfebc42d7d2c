/*
 * Finds assets by path in two layers: entries added in code, then a JSON index in the package
 * folder. The index is parsed into entries up front, and an asset is built from its entry on the
 * first Load that asks for it, then kept so that later loads share it. All of this lives in one
 * process-wide state, whose index part is reset when the package folder changes.
 */
#include "engine/Resources.h"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/Files.h"
#include "engine/Paths.h"

namespace engine {
namespace {

struct State {
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> added;
    std::string indexFolder;  // the package folder the index was read from
    bool indexRead = false;
    std::map<std::string, AssetEntry, std::less<>> index;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> made;
    int32_t unloadUnusedCalls = 0;
};

// 16 MiB (16 * 1,048,576 bytes), the limit handed to both reads of an index file.
constexpr size_t kMaxIndexBytes = size_t{16} << 20;

State& S() {
    static State state;
    return state;
}

void ReadIndex(State& s) {
    // Looked at on every load: compared in place, so that a load costs no copy of the path.
    if (s.indexRead && Paths::StreamingAssetsPathIs(s.indexFolder)) return;
    const std::string folder = Paths::StreamingAssetsPath();
    // Set before anything can fail, so a missing or broken index is not read and logged again on
    // every load, but only after a folder change or Clear.
    s.indexRead = true;
    s.indexFolder = folder;
    s.index.clear();
    // Assets built from the old folder's entries must not answer for the new one; holders keep
    // theirs through their own pointers.
    s.made.clear();
    if (folder.empty() || !Files::Exists(Folder::Package, Resources::IndexFileName)) return;
    FileResult<std::string> path = Paths::InFolder(Folder::Package, Resources::IndexFileName);
    FileResult<std::string> text = path ? Files::ReadText(*path, kMaxIndexBytes) : path;
    if (!text) {
        base::LogError("Resources index: " + text.Error());
        return;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        base::LogError("Resources index " + std::string(Resources::IndexFileName) + " is not a JSON object");
        return;
    }
    for (const auto& [path, value] : doc.items()) {
        nlohmann::json withPath = value;
        // The key supplies the path, replacing any "path" member inside the entry.
        if (withPath.is_object()) withPath["path"] = path;
        base::Result<AssetEntry> entry = ParseAssetEntry(withPath);
        if (!entry) {
            base::LogError("Resources index: " + entry.Error());
            // One bad entry costs only itself here, whereas CheckIndexFile fails at the first.
            continue;
        }
        s.index.emplace(path, std::move(entry).Value());
    }
}

}  // namespace

base::Status Resources::CheckIndexFile(const std::string& path) {
    FileResult<std::string> text = Files::ReadText(path, kMaxIndexBytes);
    if (!text) return base::Status::Fail(text.Error());
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return base::Status::Fail(path + ": not a JSON object");
    for (const auto& [name, value] : doc.items()) {
        nlohmann::json withPath = value;
        if (withPath.is_object()) withPath["path"] = name;
        if (base::Result<AssetEntry> entry = ParseAssetEntry(withPath); !entry)
            return base::Status::Fail(path + ": " + entry.Error());
    }
    return {};
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, AssetKind kind) {
    State& s = S();
    // An added entry hides the index even when its kind is wrong: the result is then nullptr, not
    // the indexed asset.
    if (auto it = s.added.find(path); it != s.added.end()) return it->second->Is(kind) ? it->second : nullptr;
    ReadIndex(s);
    auto entry = s.index.find(path);
    if (entry == s.index.end() || !(kind == AssetKind::Any || entry->second.kind == kind)) return nullptr;
    auto made = s.made.find(path);
    if (made == s.made.end() || !made->second) {
        std::shared_ptr<Asset> asset = MakeAsset(entry->second);
        if (!asset) return nullptr;
        made = s.made.insert_or_assign(std::string(path), std::move(asset)).first;
    }
    return made->second;
}

// The asset must not be null, since Load calls Is on whatever it finds here.
void Resources::Add(std::string path, std::shared_ptr<Asset> asset) {
    S().added.insert_or_assign(std::move(path), std::move(asset));
}

void Resources::Clear() {
    State& s = S();
    s.added.clear();
    s.index.clear();
    s.made.clear();
    s.indexRead = false;
    s.indexFolder.clear();
}

void Resources::UnloadUnusedAssets() { ++S().unloadUnusedCalls; }

int32_t Resources::unloadUnusedAssetsCalls() { return S().unloadUnusedCalls; }

}  // namespace engine
