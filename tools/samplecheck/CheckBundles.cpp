// The sample set's asset bundles, opened with the engine's own reader, so that a bundle the client
// would refuse (or a manifest naming bundles that are not there) never gets published.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "base/Log.h"
#include "engine/AssetBundle.h"
#include "tools/samplecheck/SampleCheck.h"

namespace samplecheck {
namespace {

// These go into a refusal as its check name and tell a bad or repeated name, an unreadable file
// and a manifest mismatch apart.
constexpr const char* kBundleName = "bundle-name";
constexpr const char* kBundleRead = "bundle-read";
constexpr const char* kBundleManifest = "bundle-manifest";
// The bundle that carries the manifest, and the one the start-up preloads.
constexpr const char* kManifestBundle = "Res";
constexpr const char* kCommonBundle = "common";

// "Res" is the one name allowed a capital. Others are lower-case folders and names joined by
// single slashes: "ui/main" passes, while "UI/main", "/ui" and "ui//main" do not.
bool IsBundleName(const std::string& name) {
    if (name == kManifestBundle) return true;
    // The empty test comes first because front() and back() need at least one character.
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
    });
}

// What is kept of a bundle once its file is closed. source points into the caller's vector, and
// the manifest members are filled only when hasManifest is set.
struct Opened {
    const BundleSource* source = nullptr;
    bool hasManifest = false;
    std::map<std::string, std::vector<std::string>> manifest;  // name -> dependencies
    std::vector<std::string> order;                            // the manifest's names in order
};

}  // namespace

std::string BundleNameOf(const std::string& folder, const std::string& path) {
    namespace fs = std::filesystem;
    // For folder "data/b" and path "data/b/ui/main.json" this gives "ui/main.json", and the name
    // becomes "ui/main". Normalising first keeps "./" and the like from spoiling the comparison.
    const fs::path relative = fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
    // An empty name tells the caller that the path lies outside the folder or is not a .json file.
    if (relative.empty() || relative.native().starts_with("..") || relative.extension() != ".json")
        return std::string();
    return relative.parent_path().empty() ? relative.stem().string()
                                          : (relative.parent_path() / relative.stem()).generic_string();
}

std::string BundlePublishedPath(const std::string& name) { return std::string(kManifestBundle) + "/" + name; }

// "ui/main" becomes "Res~ui~main". Names that pass IsBundleName hold no '~', so two of them cannot
// end up the same.
std::string BundleListName(const std::string& name) {
    std::string listed = BundlePublishedPath(name);
    std::replace(listed.begin(), listed.end(), '/', '~');
    return listed;
}

// Works in two passes: each bundle is opened by itself, then the manifest of "Res" is compared
// with the set in both directions. Faults are gathered instead of ending the run, so one call can
// report many.
std::vector<Refusal> CheckBundles(const std::vector<BundleSource>& bundles) {
    std::vector<Refusal> refusals;
    // A set without bundles has nothing to check (the tool's other uses pass none).
    if (bundles.empty()) return refusals;
    std::vector<Opened> opened;
    std::set<std::string> names;
    for (const BundleSource& b : bundles) {
        const std::string row = "bundle " + b.name;
        if (!IsBundleName(b.name)) {
            refusals.push_back({b.path, row, kBundleName, "\"" + b.name + "\" is not a bundle name"});
            continue;
        }
        // The name is noted before the file is opened, so a bundle that cannot be read is not
        // reported again as missing when the manifest lists it.
        if (!names.insert(b.name).second) {
            refusals.push_back({b.path, row, kBundleName, "a second bundle of that name"});
            continue;
        }
        // The reader logs why it refuses a file; that line is the refusal's text.
        base::LogCapture capture;
        std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(b.path);
        if (!bundle) {
            std::string why = "the bundle reader refuses it";
            // With several error lines the last one is used; the general text stands when there is
            // none.
            for (const auto& line : capture.Lines())
                if (line.level == base::LogLevel::Error) why = line.text;
            refusals.push_back({b.path, row, kBundleRead, why});
            continue;
        }
        Opened o;
        o.source = &b;
        auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(
            bundle->LoadAsset("AssetBundleManifest", engine::AssetKind::AssetBundleManifest));
        // The cast gives null when the bundle has no such asset, which is normal for every bundle
        // but "Res".
        if (manifest) {
            o.hasManifest = true;
            o.order = manifest->GetAllAssetBundles();
            for (const std::string& name : o.order) o.manifest[name] = manifest->GetDirectDependencies(name);
        }
        // The file closes when `bundle` goes, so that the client's own open is never refused.
        opened.push_back(std::move(o));
    }

    // Points into opened, which must not grow from here on.
    const Opened* res = nullptr;
    for (const Opened& o : opened) {
        if (o.source->name == kManifestBundle) {
            if (!o.hasManifest)
                refusals.push_back(
                    {o.source->path, "bundle Res", kBundleManifest, "the \"Res\" bundle has no manifest"});
            else
                res = &o;
        } else if (o.hasManifest) {
            refusals.push_back({o.source->path, "bundle " + o.source->name, kBundleManifest,
                                "only the \"Res\" bundle carries the manifest"});
        }
    }
    // The none_of test keeps a "Res" that opened without a manifest from being reported twice, as
    // the loop above has done so already.
    if (!res) {
        if (std::none_of(opened.begin(), opened.end(),
                         [](const Opened& o) { return o.source->name == kManifestBundle; }))
            refusals.push_back({bundles.front().path, "bundle Res", kBundleManifest,
                                "no \"Res\" bundle carrying the manifest among the bundles"});
        // Without a manifest the comparisons below have nothing to work on.
        return refusals;
    }
    const std::string manifestPath = res->source->path;
    for (const std::string& listed : res->order) {
        const std::string row = "bundle Res manifest " + listed;
        if (listed == kManifestBundle || !names.count(listed))
            refusals.push_back({manifestPath, row, kBundleManifest,
                                listed == kManifestBundle ? "the manifest lists its own bundle"
                                                          : "lists a bundle that is not among the bundles"});
        // at() cannot fail, since the map was filled from the same list of names. Dependencies are
        // looked up in the manifest alone: if "a" needs an unlisted "c", the refusal stands on the
        // row of "a".
        for (const std::string& dependency : res->manifest.at(listed))
            if (dependency == listed || !res->manifest.count(dependency))
                refusals.push_back({manifestPath, row, kBundleManifest,
                                    dependency == listed
                                        ? "depends on itself"
                                        : "depends on \"" + dependency + "\", which the manifest does not list"});
    }
    // The other direction: a bundle that opened but that the manifest leaves out. Those refused
    // earlier are not in opened and get no second line here.
    for (const Opened& o : opened)
        if (o.source->name != kManifestBundle && !res->manifest.count(o.source->name))
            refusals.push_back(
                {o.source->path, "bundle " + o.source->name, kBundleManifest, "the manifest does not list it"});
    // Asks the manifest, not the files; a listed "common" without a file was already refused in
    // the loop over res->order.
    if (!res->manifest.count(kCommonBundle))
        refusals.push_back(
            {manifestPath, "bundle Res", kBundleManifest, "no \"common\" bundle, which the start-up loads"});
    return refusals;
}

}  // namespace samplecheck
